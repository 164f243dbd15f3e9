/*
 * Streams an FX as raw then real value; Vec3 output reuses that per component.
 */
#include "game/match/fx_math.h"

#include <ostream>

std::ostream& operator<<(std::ostream& os, FX a) {
  return os << a.raw() << " (" << a.toDouble() << ")";
}

std::ostream& operator<<(std::ostream& os, const Vec3& v) {
  return os << "{" << v.x << ", " << v.y << ", " << v.z << "}";
}
