// The fixed-point helpers under the names the match layer's bowling and batting code uses
// (double-underscore prefix). A match layer mixes FxLayerMath in as a base to call them as its
// own members; each is a forward to the free function of match/fx_math.h, so every family of
// helpers gives bit-identical results. Owns nothing. Depends on match/fx_math.h only.
#pragma once

#include "game/match/fx_math.h"

/// Empty mixin: no state, no virtual operations, so it adds nothing to a deriving layer.
struct FxLayerMath {
  static constexpr FX __ITOFX(int32_t i) { return ITOFX(i); }
  static constexpr int32_t __FXTOI(FX a) { return FXTOI(a); }
  static constexpr FX __Div(FX a, FX b) { return Div(a, b); }
  static constexpr FX __Mul(FX a, FX b) { return Mul(a, b); }
  static constexpr FX __Deg2Rad(FX a) { return Deg2Rad(a); }
  static constexpr FX __Rad2Deg(FX a) { return Rad2Deg(a); }
  static constexpr FX __Abs(FX a) { return Abs(a); }
  static constexpr FX __Sqrt(FX a) { return Sqrt(a); }
  static constexpr FX __Sin(FX a) { return Sin(a); }
  static constexpr FX __Cos(FX a) { return Cos(a); }
  static constexpr FX __DotProd(const Vec3& a, const Vec3& b) { return DotProd(a, b); }
  static constexpr Vec3 __CrossProd(const Vec3& a, const Vec3& b) { return CrossProd(a, b); }
  static constexpr Vec3 __Normalize(const Vec3& v) { return Normalize(v); }
  /// Vec3 / FX: each component through Div.
  static constexpr Vec3 MyVecDiv(const Vec3& v, FX d) { return v / d; }
};
