/*
 * Moves the caller's string into a new autoreleased text object.
 */
#include "engine/text_object.h"

namespace engine {

TextObject* TextObject::create(std::string text) {
  return createAutoreleased<TextObject>(std::move(text));
}

}  // namespace engine
