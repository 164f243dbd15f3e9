/*
 * Holds the target as a plain pointer, bound between start and stop.
 */
#include "engine/action.h"

namespace engine {

void Action::startWithTarget(Node* target) { m_target = target; }

void Action::stop() { m_target = nullptr; }

}  // namespace engine
