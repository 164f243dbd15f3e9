// Fixed-point arithmetic of the match engine: the number type FX (signed 32 bits, 13 fraction
// bits), the 3-vector Vec3, the 4x4 Matrix and the free arithmetic functions that the ball
// flight, the shot code and the camera build on.
// Owns: value types only (no state). Depends on nothing but the standard library; never
// touches the engine or the screen.
//
// Every result is defined bit for bit: there is no overflow detection, so sums, products and
// quotients that leave the 32-bit range wrap (two's complement). The wrapping is done in
// unsigned arithmetic, so no input is undefined behaviour. The trigonometry uses the truncated
// pi constants below on purpose: saved paths, tests and tuned gameplay numbers depend on them.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>

/// A fixed-point number: the real value times 8192, held in a signed 32-bit integer.
/// Built implicitly from any integer, which is taken as the raw value (so `Mul(62, c)` and
/// `FX x = 8192` mean 62/8192 and 1.0); use ITOFX for whole numbers. Floating-point values do
/// not convert (a silent truncation would hide a missing ITOFX). All operators wrap.
class FX {
 public:
  static constexpr int kFracBits = 13;

  constexpr FX() = default;
  template <std::integral I>
  constexpr FX(I raw) : raw_(static_cast<int32_t>(raw)) {}  // NOLINT: raw units by design
  template <std::floating_point F>
  FX(F) = delete;

  /// The raw 32-bit value (real value times 8192).
  constexpr int32_t raw() const { return raw_; }
  /// The real value, for logs and tests only; the match code never computes in floating point.
  constexpr double toDouble() const { return raw_ / 8192.0; }

  // Named constants (defined below the class). The pi family is truncated, not rounded.
  static const FX Zero;         ///< 0.0
  static const FX One;          ///< 1.0 = 8192
  static const FX Half;         ///< 0.5 = 4096
  static const FX Pi;           ///< 25735 (3.1414795)
  static const FX TwoPi;        ///< 51470 (6.2829590)
  static const FX HalfPi;       ///< 12867 (1.5706787): quadrant test in Sin and offset in Cos
  static const FX ThreeHalfPi;  ///< 38602 (4.7121582)
  static const FX Max;          ///< 2147483647, what a positive number divided by zero gives
  static const FX Min;          ///< -2147483648, what a negative number divided by zero gives

  friend constexpr bool operator==(const FX&, const FX&) = default;
  friend constexpr auto operator<=>(const FX&, const FX&) = default;

  /// Wrapping sum, difference and negation.
  friend constexpr FX operator+(FX a, FX b) { return wrap(u(a) + u(b)); }
  friend constexpr FX operator-(FX a, FX b) { return wrap(u(a) - u(b)); }
  friend constexpr FX operator-(FX a) { return wrap(0u - u(a)); }
  friend constexpr FX operator+(FX a) { return a; }
  constexpr FX& operator+=(FX b) { return *this = *this + b; }
  constexpr FX& operator-=(FX b) { return *this = *this - b; }

  /// Raw scaling by a plain integer (wrapping), e.g. a side factor of +1 or -1.
  /// There is deliberately no FX * FX operator: fixed-point products go through Mul.
  friend constexpr FX operator*(FX a, int32_t k) { return wrap(u(a) * static_cast<uint32_t>(k)); }
  friend constexpr FX operator*(int32_t k, FX a) { return a * k; }

  /// Arithmetic right shift (rounds toward minus infinity) and wrapping left shift.
  /// The count must be 0..31.
  friend constexpr FX operator>>(FX a, int n) { return FX(a.raw_ >> n); }
  friend constexpr FX operator<<(FX a, int n) { return wrap(u(a) << n); }

 private:
  static constexpr uint32_t u(FX a) { return static_cast<uint32_t>(a.raw_); }
  // Conversion of an out-of-range unsigned value to int32_t is modular since C++20.
  static constexpr FX wrap(uint32_t v) { return FX(static_cast<int32_t>(v)); }

  int32_t raw_ = 0;
};

inline constexpr FX FX::Zero{0};
inline constexpr FX FX::One{8192};
inline constexpr FX FX::Half{4096};
inline constexpr FX FX::Pi{25735};
inline constexpr FX FX::TwoPi{51470};
inline constexpr FX FX::HalfPi{12867};
inline constexpr FX FX::ThreeHalfPi{38602};
inline constexpr FX FX::Max{INT32_MAX};
inline constexpr FX FX::Min{INT32_MIN};

/// A point or direction: x along the pitch, y height above the ground, z across the pitch.
struct Vec3 {
  FX x;
  FX y;
  FX z;

  friend constexpr bool operator==(const Vec3&, const Vec3&) = default;
  /// Component-wise wrapping sum and difference.
  friend constexpr Vec3 operator+(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
  }
  friend constexpr Vec3 operator-(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
  }
  friend constexpr Vec3 operator-(const Vec3& a) { return {-a.x, -a.y, -a.z}; }
};

// ---- Free functions ---------------------------------------------------------------------------

/// Whole number to FX: left shift by 13 (wrapping beyond +-262143).
constexpr FX ITOFX(int32_t i) { return FX(static_cast<int32_t>(static_cast<uint32_t>(i) << 13)); }

/// FX to whole number, rounding toward zero (-1 gives 0, -8193 gives -1).
constexpr int32_t FXTOI(FX a) {
  // Negate, shift, negate back; done in 64 bits so that the most negative value keeps its sign.
  const int64_t v = a.raw();
  return static_cast<int32_t>(v < 0 ? -((-v) >> 13) : v >> 13);
}

/// Absolute value, branch-free: (a + s) xor s with s the sign mask. The most negative value
/// stays itself (it has no positive counterpart in 32 bits).
constexpr FX Abs(FX a) {
  const uint32_t s = static_cast<uint32_t>(a.raw() >> 31);
  return FX(static_cast<int32_t>((static_cast<uint32_t>(a.raw()) + s) ^ s));
}

namespace fx_detail {
// The magnitude of a 32-bit value as unsigned (the most negative value gives 2^31).
constexpr uint32_t magnitude(int32_t v) {
  return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
}
constexpr FX signedResult(uint32_t mag, bool negative) {
  return FX(static_cast<int32_t>(negative ? 0u - mag : mag));
}
}  // namespace fx_detail

/// Product a*b. The magnitudes are split into integer and 13-bit fraction parts and the four
/// partial products summed in 32 bits (wrapping); the fraction-by-fraction part is truncated,
/// so the magnitude rounds down. Either factor 0 gives 0.
constexpr FX Mul(FX a, FX b) {
  if (a.raw() == 0 || b.raw() == 0) return FX::Zero;
  const bool negative = (a.raw() < 0) != (b.raw() < 0);
  const uint32_t ma = fx_detail::magnitude(a.raw());
  const uint32_t mb = fx_detail::magnitude(b.raw());
  const uint32_t ai = ma >> 13, af = ma & 0x1FFFu;
  const uint32_t bi = mb >> 13, bf = mb & 0x1FFFu;
  const uint32_t p = ((ai * bi) << 13) + ai * bf + af * bi + ((af * bf) >> 13);
  return fx_detail::signedResult(p, negative);
}

/// Quotient a/b, i.e. (a*8192)/b by a normalised integer division: the dividend is shifted so
/// its top bit sits at bit 30, the divisor loses its trailing zeros, and the quotient is shifted
/// back. 0/anything is 0; x/0 is FX::Max for x > 0 and FX::Min for x < 0. A quotient outside the
/// 32-bit range wraps (Div(ITOFX(1000), 1) does not saturate).
constexpr FX Div(FX a, FX b) {
  if (a.raw() == 0) return FX::Zero;
  if (b.raw() == 0) return a.raw() > 0 ? FX::Max : FX::Min;
  const bool negative = (a.raw() < 0) != (b.raw() < 0);
  const uint32_t ma = fx_detail::magnitude(a.raw());
  const uint32_t mb = fx_detail::magnitude(b.raw());
  // i = 30 - index of the top bit. Only a dividend of -2^31 has its top bit at 31 (i = -1):
  // it is shifted right by one, which loses nothing since its other bits are zero.
  const int i = 30 - (std::bit_width(ma) - 1);
  const int j = std::countr_zero(mb);
  const uint32_t d = mb >> j;
  const uint32_t n = i >= 0 ? ma << i : ma >> 1;  // below 2^31: a signed division in effect
  uint32_t q = n / d;
  const int e = 13 - (i + j);
  if (e > 0) {
    q <<= e;  // e <= 14
  } else {
    q = -e >= 32 ? 0u : q >> -e;  // q is non-negative, so this is the arithmetic shift
  }
  return fx_detail::signedResult(q, negative);
}

/// Square root by exactly eight Newton steps from (a + 1.0) / 2, with no convergence test.
/// Sqrt(0) is 16, Sqrt(1.0) is exactly 1.0. Accurate to about 0.002 up to 1000.0 and to 0.03 up
/// to 10000.0 (Div drops low bits of large quotients); beyond that not yet converged and above
/// the root (Sqrt(100000.0) ~ 341.79). The top 8192 raw values wrap in the first step.
/// A negative input always gives a negative result, which callers read as "no real root".
constexpr FX Sqrt(FX a) {
  FX r = (a + FX::One) >> 1;
  for (int step = 0; step < 8; ++step) r = (r + Div(a, r)) >> 1;
  // For a negative input the iteration does not converge and ends on either sign (Sqrt(-4.0)
  // would give +0.39). Keep its value when negative; otherwise give the most negative value,
  // so that the "no real root" signal cannot be lost.
  if (a < FX::Zero && r >= FX::Zero) r = FX::Min;
  return r;
}

/// Sine of an angle in FX radians: reduced modulo the truncated 2*pi, folded into [0, pi/2] and
/// evaluated as x - 0.166015625 x^3 + 0.007568359375 x^5. Sin(HalfPi) is 8186, not 8192.
constexpr FX Sin(FX a) {
  int32_t x = a.raw() % FX::TwoPi.raw();
  if (x < 0) x += FX::TwoPi.raw();
  bool negate = false;
  if (x <= FX::HalfPi.raw()) {
  } else if (x <= FX::Pi.raw()) {
    x = FX::Pi.raw() - x;
  } else if (x <= FX::ThreeHalfPi.raw()) {
    x = x - FX::Pi.raw();
    negate = true;
  } else {
    x = FX::TwoPi.raw() - x;
    negate = true;
  }
  const FX v = x;
  const FX c = Mul(v, v);
  FX p = Mul(62, c) - 1360;
  p = Mul(p, c) + 8192;
  p = Mul(p, v);
  return negate ? -p : p;
}

/// Cosine: Sin(HalfPi - a).
constexpr FX Cos(FX a) { return Sin(FX::HalfPi - a); }

/// Degrees to radians by the factor Div(Pi, ITOFX(180)) = 142, so 90 degrees give 12780.
constexpr FX Deg2Rad(FX degrees) { return Mul(degrees, Div(FX::Pi, ITOFX(180))); }

/// Radians to degrees by the factor Div(ITOFX(180), Pi) = 469376 (57.296875).
constexpr FX Rad2Deg(FX radians) { return Mul(radians, Div(ITOFX(180), FX::Pi)); }

/// Dot product, each term through Mul, summed with wrapping.
constexpr FX DotProd(const Vec3& a, const Vec3& b) {
  return Mul(a.x, b.x) + Mul(a.y, b.y) + Mul(a.z, b.z);
}

/// Each component through Div(component, d).
constexpr Vec3 operator/(const Vec3& v, FX d) { return {Div(v.x, d), Div(v.y, d), Div(v.z, d)}; }

/// v / Sqrt(DotProd(v, v)). The zero vector stays the zero vector (0 / Sqrt(0) = 0 / 16).
constexpr Vec3 Normalize(const Vec3& v) { return v / Sqrt(DotProd(v, v)); }

/// Cross product a x b, each term through Mul.
constexpr Vec3 CrossProd(const Vec3& a, const Vec3& b) {
  return {Mul(a.y, b.z) - Mul(b.y, a.z), Mul(a.z, b.x) - Mul(a.x, b.z),
          Mul(a.x, b.y) - Mul(b.x, a.y)};
}

/// The multiplication that Matrix::operator* uses; identical to Mul.
constexpr FX _Mul(FX a, FX b) { return Mul(a, b); }

/// A 4x4 matrix of FX, row-major (m[row][column]). Only rows 0..2 transform a point; column 3
/// holds the translation. Row 3 is stored but never read.
struct Matrix {
  FX m[4][4] = {};

  /// Sets all sixteen entries to 0 (no ones on the diagonal): callers fill the rows afterwards.
  constexpr void Identity() {
    for (auto& row : m)
      for (auto& e : row) e = FX::Zero;
  }

  /// The affine transform of a point: component r = m[r][0]*x + m[r][1]*y + m[r][2]*z + m[r][3].
  constexpr Vec3 operator*(const Vec3& p) const {
    return {row(0, p), row(1, p), row(2, p)};
  }

  friend constexpr bool operator==(const Matrix&, const Matrix&) = default;

 private:
  constexpr FX row(int r, const Vec3& p) const {
    return _Mul(m[r][0], p.x) + _Mul(m[r][1], p.y) + _Mul(m[r][2], p.z) + m[r][3];
  }
};

/// Text forms for logs and test messages: the raw value and its real value, e.g. "8192 (1)".
std::ostream& operator<<(std::ostream& os, FX a);
std::ostream& operator<<(std::ostream& os, const Vec3& v);
