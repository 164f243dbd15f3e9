#include "game/match/game_camera.h"

// The camera is header-only (constexpr); this unit checks at build time that the look-at
// construction stays usable in constant expressions and keeps its basic geometry.
namespace {
constexpr GameCamera kProbe(Vec3{0, 0, ITOFX(10)}, Vec3{0, 0, 0});
static_assert(kProbe.matrix * kProbe.eye == Vec3{0, 0, 0});
}  // namespace
