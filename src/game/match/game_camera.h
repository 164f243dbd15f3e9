// The match engine's look-at camera: a view matrix built from an eye point and a target point,
// plus the fixed-point helpers as members, for code that works through a camera object.
// Owns: its matrix, eye and target by value. Depends on match/fx_math.h only; the projection to
// screen pixels belongs to the match layer.
#pragma once

#include "game/match/fx_math.h"

/// A look-at camera. Members in this order: the view transform, the eye, the target.
/// A plain value type without virtual operations.
class GameCamera {
 public:
  Matrix matrix;
  Vec3 eye;
  Vec3 target;

  /// An unset camera: all-zero matrix, eye and target (a slot that is filled in later).
  constexpr GameCamera() = default;
  /// Clears the matrix, stores eye and target, then builds the view matrix (SetMatrix()).
  constexpr GameCamera(const Vec3& eyeAt, const Vec3& lookAt) : eye(eyeAt), target(lookAt) {
    matrix.Identity();
    SetMatrix();
  }

  /// Stores eye and target and rebuilds the view matrix.
  constexpr void SetCamera(const Vec3& newEye, const Vec3& newTarget) {
    eye = newEye;
    target = newTarget;
    SetMatrix();
  }

  /// Builds the look-at matrix: z = Normalize(eye - target), x = Normalize(up x z) with
  /// up = (0, 1.0, 0), y = z x x (not normalised again); rows 0..2 are (x, -x.eye), (y, -y.eye),
  /// (z, -z.eye) and row 3 is zero. It maps world points to camera space (camera at the origin
  /// looking along -z, y up; world +z is to the right when looking along +x). Eye equal to
  /// target, or looking straight down, leaves the x and y rows zero. The axes are unit length
  /// only while eye and target are within about 100 units (Sqrt's accurate range); beyond about
  /// 500 units the squared distance wraps.
  constexpr void SetMatrix() {
    const Vec3 z = ::Normalize(eye - target);
    const Vec3 x = ::Normalize(::CrossProd(Vec3{0, ::ITOFX(1), 0}, z));
    const Vec3 y = ::CrossProd(z, x);
    matrix.Identity();
    setRow(0, x);
    setRow(1, y);
    setRow(2, z);
  }

  /// Copies the sixteen raw FX entries of m, row by row, into the view matrix.
  constexpr void SetMatrix(const int m[4][4]) {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) matrix.m[r][c] = m[r][c];
  }

  // The fixed-point helpers as members; each behaves exactly as the free function of that name.
  static constexpr FX ITOFX(int32_t i) { return ::ITOFX(i); }
  static constexpr int32_t FXTOI(FX a) { return ::FXTOI(a); }
  static constexpr FX Div(FX a, FX b) { return ::Div(a, b); }
  /// The same as Div.
  static constexpr FX MyDiv(FX a, FX b) { return ::Div(a, b); }
  static constexpr FX Mul(FX a, FX b) { return ::Mul(a, b); }
  static constexpr FX Deg2Rad(FX a) { return ::Deg2Rad(a); }
  static constexpr FX Rad2Deg(FX a) { return ::Rad2Deg(a); }
  static constexpr FX Abs(FX a) { return ::Abs(a); }
  static constexpr FX Sqrt(FX a) { return ::Sqrt(a); }
  static constexpr FX Sin(FX a) { return ::Sin(a); }
  static constexpr FX Cos(FX a) { return ::Cos(a); }
  static constexpr FX DotProd(const Vec3& a, const Vec3& b) { return ::DotProd(a, b); }
  static constexpr Vec3 Normalize(const Vec3& v) { return ::Normalize(v); }
  static constexpr Vec3 CrossProd(const Vec3& a, const Vec3& b) { return ::CrossProd(a, b); }
  /// The member form of Vec3 / FX: each component through Div.
  static constexpr Vec3 MyVecDiv(const Vec3& v, FX d) { return v / d; }

 private:
  constexpr void setRow(int r, const Vec3& axis) {
    matrix.m[r][0] = axis.x;
    matrix.m[r][1] = axis.y;
    matrix.m[r][2] = axis.z;
    matrix.m[r][3] = -::DotProd(axis, eye);
  }
};
