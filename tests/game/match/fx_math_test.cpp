// The fixed-point arithmetic: the documented values that gameplay depends on, and properties
// checked against independent 64-bit and floating-point models over seeded random inputs.
#include "game/match/fx_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct KnownValue {
  const char* what;
  int32_t actual;
  int32_t expected;
};

// Values other parts of the match engine were tuned against; each must hold bit for bit.
const std::vector<KnownValue> kKnownValues = {
    {"Div(x, 0) for x > 0", Div(5, 0).raw(), 2147483647},
    {"Div(x, 0) for large x > 0", Div(ITOFX(1000), 0).raw(), 2147483647},
    {"Div(x, 0) for x < 0", Div(-5, 0).raw(), -2147483647 - 1},
    {"Div(0, 0)", Div(0, 0).raw(), 0},
    {"Div(ITOFX(1000), 1) wraps", Div(ITOFX(1000), 1).raw(), -1610612736},
    {"Mul(0, x)", Mul(0, ITOFX(7)).raw(), 0},
    {"Mul(x, 0)", Mul(-123456, 0).raw(), 0},
    {"Mul(0, most negative)", Mul(0, FX::Min).raw(), 0},
    {"Mul(ITOFX(3), ITOFX(-2))", Mul(ITOFX(3), ITOFX(-2)).raw(), -49152},
    {"FXTOI(-1)", FXTOI(-1), 0},
    {"FXTOI(-8192)", FXTOI(-8192), -1},
    {"FXTOI(-8193)", FXTOI(-8193), -1},
    {"FXTOI(8191)", FXTOI(8191), 0},
    {"FXTOI(8192)", FXTOI(8192), 1},
    {"ITOFX(1)", ITOFX(1).raw(), 8192},
    {"ITOFX(-1)", ITOFX(-1).raw(), -8192},
    {"Sqrt(0)", Sqrt(0).raw(), 16},
    {"Sqrt(1.0)", Sqrt(ITOFX(1)).raw(), 8192},
    {"Sqrt(ITOFX(4))", Sqrt(ITOFX(4)).raw(), 16384},
    {"Sqrt(ITOFX(10000))", Sqrt(ITOFX(10000)).raw(), 819187},
    {"Sin(0)", Sin(0).raw(), 0},
    {"Sin(25735)", Sin(25735).raw(), 0},
    {"Sin(25736)", Sin(25736).raw(), -1},
    {"Sin(-1)", Sin(-1).raw(), -1},
    {"Sin(12867)", Sin(12867).raw(), 8186},
    {"Sin(38602)", Sin(38602).raw(), -8186},
    {"Sin(38603)", Sin(38603).raw(), -8186},
    {"Sin(51470) wraps to Sin(0)", Sin(51470).raw(), 0},
    {"Cos(0) = Sin(12867)", Cos(0).raw(), 8186},
    {"Deg2Rad factor Div(25735, ITOFX(180))", Div(FX::Pi, ITOFX(180)).raw(), 142},
    {"Rad2Deg factor Div(ITOFX(180), 25735)", Div(ITOFX(180), FX::Pi).raw(), 469376},
    {"Deg2Rad(ITOFX(90))", Deg2Rad(ITOFX(90)).raw(), 12780},
    {"Deg2Rad(ITOFX(30))", Deg2Rad(ITOFX(30)).raw(), 4260},
    {"Rad2Deg(ITOFX(1))", Rad2Deg(ITOFX(1)).raw(), 469376},
    {"Abs(-8192)", Abs(-8192).raw(), 8192},
    {"Abs(8192)", Abs(8192).raw(), 8192},
    {"Abs(most negative) stays itself", Abs(FX::Min).raw(), INT32_MIN},
};

TEST(FxMath, DocumentedValuesHoldBitForBit) {
  for (const KnownValue& v : kKnownValues) EXPECT_EQ(v.actual, v.expected) << v.what;
}

TEST(FxMath, ConstantsAreTheTruncatedPiFamily) {
  EXPECT_EQ(FX::One.raw(), 8192);
  EXPECT_EQ(FX::Half.raw(), 4096);
  EXPECT_EQ(FX::Pi.raw(), 25735);
  EXPECT_EQ(FX::TwoPi.raw(), 51470);
  EXPECT_EQ(FX::HalfPi.raw(), 12867);
  EXPECT_EQ(FX::ThreeHalfPi.raw(), 38602);
  // Truncated, so each lies just below the true value.
  EXPECT_LT(FX::Pi.toDouble(), M_PI);
  EXPECT_GT(FX::Pi.toDouble(), M_PI - 1.0 / 8192);
}

TEST(FxMath, LargeSquareRootsHaveNotConvergedAfterEightSteps) {
  // Newton's steps come down from above; beyond ~10000.0 eight are not enough.
  EXPECT_NEAR(Sqrt(ITOFX(100000)).toDouble(), 341.79, 0.005);
  EXPECT_NEAR(Sqrt(ITOFX(250000)).toDouble(), 647.45, 0.005);
  EXPECT_GT(Sqrt(ITOFX(100000)).toDouble(), std::sqrt(100000.0) + 10);
  EXPECT_GT(Sqrt(ITOFX(250000)).toDouble(), std::sqrt(250000.0) + 100);
}

TEST(FxMath, SineOfThirtyDegreesIsJustUnderAHalf) {
  EXPECT_NEAR(Sin(Deg2Rad(ITOFX(30))).toDouble(), 0.49695, 0.00005);
}

TEST(FxMath, NegativeSquareRootIsAlwaysNegativeAsNoRealRootSignal) {
  // The flight code raises the flight time while the root is negative; a positive answer for a
  // negative input would end that search with no real solution.
  struct Case {
    int32_t input, root;
  };
  const Case cases[] = {
      {-1, -129},               // the iteration's own negative value is kept
      {-8192, -8388606},        // Sqrt(-1.0): a large negative value
      {-16384, -7994},
      {ITOFX(-4).raw(), INT32_MIN},  // the iteration ends on +0.39 here
      {-4096, INT32_MIN},            // and on +0.48 here
      {ITOFX(-10000).raw(), INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(Sqrt(c.input).raw(), c.root) << c.input;
  std::mt19937 rng(10);
  for (int n = 0; n < 20000; ++n) {
    const int32_t a = -static_cast<int32_t>(rng() & 0x7FFFFFFF) - 1;
    ASSERT_LT(Sqrt(a).raw(), 0) << a;
  }
}

// ---- Independent models ----------------------------------------------------------------------

uint32_t magnitude(int32_t v) { return v < 0 ? 0u - static_cast<uint32_t>(v) : uint32_t(v); }

int32_t applySign(uint64_t mag, bool negative) {
  const uint32_t low = static_cast<uint32_t>(mag);
  return static_cast<int32_t>(negative ? 0u - low : low);
}

// Mul is the truncated product of the magnitudes, sign applied, reduced modulo 2^32.
int32_t referenceMul(int32_t a, int32_t b) {
  if (a == 0 || b == 0) return 0;
  const uint64_t p = (uint64_t(magnitude(a)) * magnitude(b)) >> 13;
  return applySign(p, (a < 0) != (b < 0));
}

// Div is the truncated quotient |a|*8192/|b| with the low bits that the normalisation cannot
// carry cleared: e = 13 - (30 - top bit of |a|) - trailing zeros of |b| of them, when e > 0.
int32_t referenceDiv(int32_t a, int32_t b) {
  if (a == 0) return 0;
  if (b == 0) return a > 0 ? INT32_MAX : INT32_MIN;
  const uint64_t A = magnitude(a), B = magnitude(b);
  const int top = 63 - std::countl_zero(A);
  const int e = 13 - (30 - top) - std::countr_zero(B);
  uint64_t q = (A << 13) / B;
  if (e > 0) q = (q >> e) << e;
  return applySign(q, (a < 0) != (b < 0));
}

// Inputs that reach the corners: zero, ones, powers of two, both extremes, and random values
// of every magnitude.
std::vector<int32_t> sampleInputs(uint32_t seed, int randomCount) {
  std::vector<int32_t> v = {0,         1,          -1,         8191,      8192,     -8192,
                            8193,      12867,      25735,      51470,     INT32_MAX, INT32_MIN,
                            INT32_MIN + 1, 1 << 30, -(1 << 30), 0x7FFFE000, 3,        -3};
  std::mt19937 rng(seed);
  for (int i = 0; i < randomCount; ++i) {
    const uint32_t r = rng();
    const int bits = static_cast<int>(rng() % 33);
    const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    v.push_back(static_cast<int32_t>(r & mask) * ((rng() & 1) ? -1 : 1));
  }
  return v;
}

TEST(FxMath, MulEqualsTruncatedWideProductModulo32Bits) {
  const auto in = sampleInputs(11, 400);
  for (int32_t a : in)
    for (int32_t b : in) {
      ASSERT_EQ(Mul(a, b).raw(), referenceMul(a, b)) << a << " * " << b;
      ASSERT_EQ(Mul(a, b), Mul(b, a)) << a << " * " << b;
    }
}

TEST(FxMath, DivEqualsNormalisedWideQuotient) {
  const auto in = sampleInputs(12, 400);
  for (int32_t a : in)
    for (int32_t b : in) ASSERT_EQ(Div(a, b).raw(), referenceDiv(a, b)) << a << " / " << b;
}

TEST(FxMath, DivIsExactWhenTheQuotientNeedsNoLeftShift) {
  // Dividing by whole numbers up to 2^13 keeps the full precision of |a|*8192/|b|.
  std::mt19937 rng(13);
  for (int n = 0; n < 20000; ++n) {
    const int32_t a = static_cast<int32_t>(rng());
    if (a == INT32_MIN) continue;  // its magnitude needs bit 31: one bit less of precision
    const int32_t b = ITOFX(static_cast<int32_t>(rng() % 8192) + 1).raw();
    const int64_t exact = (int64_t(a) * 8192) / b;  // truncates toward zero, like Div
    ASSERT_EQ(Div(a, b).raw(), exact) << a << " / " << b;
  }
}

TEST(FxMath, ConversionsAbsAndOperatorsWrapWithoutOverflowTraps) {
  // Run under the undefined-behaviour sanitizer too: every extreme must wrap quietly.
  const auto in = sampleInputs(14, 300);
  for (int32_t a : in) {
    ASSERT_EQ(FXTOI(a), a / 8192) << a;  // rounding toward zero, extremes included
    ASSERT_EQ(ITOFX(a).raw(), static_cast<int32_t>(static_cast<uint32_t>(a) * 8192u)) << a;
    ASSERT_EQ(Abs(a).raw(), static_cast<int32_t>(magnitude(a))) << a;
    for (int32_t b : in) {
      const FX x = a, y = b;
      ASSERT_EQ((x + y).raw(), static_cast<int32_t>(uint32_t(a) + uint32_t(b)));
      ASSERT_EQ((x - y).raw(), static_cast<int32_t>(uint32_t(a) - uint32_t(b)));
      ASSERT_EQ((x * b).raw(), static_cast<int32_t>(uint32_t(a) * uint32_t(b)));
    }
    ASSERT_EQ((-FX(a)).raw(), static_cast<int32_t>(0u - uint32_t(a)));
    ASSERT_EQ((FX(a) >> 1).raw(), a >> 1);
    (void)Sqrt(a);
    (void)Sin(a);
    (void)Cos(a);
    (void)Deg2Rad(a);
    (void)Rad2Deg(a);
  }
}

TEST(FxMath, SqrtAccuracyByRange) {
  // Bounds measured over every input of each range; the division's dropped low bits dominate
  // above 1000.0.
  struct Range {
    double lo, hi, tolerance;
  };
  const Range ranges[] = {{0, 1, 0.002}, {1, 100, 0.0004}, {100, 1000, 0.0021},
                          {1000, 10000, 0.03}};
  std::mt19937 rng(15);
  for (const Range& r : ranges) {
    const int32_t lo = static_cast<int32_t>(r.lo * 8192), hi = static_cast<int32_t>(r.hi * 8192);
    std::vector<int32_t> in = {lo, lo + 1, hi - 1, hi};
    for (int n = 0; n < 20000; ++n) in.push_back(lo + static_cast<int32_t>(rng() % uint32_t(hi - lo)));
    for (int32_t a : in)
      ASSERT_NEAR(Sqrt(a).toDouble(), std::sqrt(a / 8192.0), r.tolerance) << a;
  }
}

TEST(FxMath, SineStaysWithinEightTenThousandthsOverTwoTurns) {
  // Against the true sine of the same radian value; the truncated 2*pi keeps the error this small
  // only within the first turns, which is where the game's angles live.
  double worst = 0;
  for (int32_t a = -FX::TwoPi.raw(); a <= FX::TwoPi.raw(); ++a) {
    const double err = std::fabs(Sin(a).toDouble() - std::sin(a / 8192.0));
    if (err > worst) worst = err;
    ASSERT_LE(err, 0.0009) << a;
  }
  EXPECT_GT(worst, 0.0005);  // the polynomial's own error, not a table lookup
}

TEST(FxMath, SineIsOddAndCosineIsTheShiftedSine) {
  for (int32_t a : sampleInputs(16, 5000)) {
    if (a == INT32_MIN) continue;  // -a does not exist
    ASSERT_EQ(Sin(-a).raw(), -Sin(a).raw()) << a;
    ASSERT_EQ(Cos(a), Sin(FX(12867) - FX(a))) << a;
    ASSERT_LE(Abs(Sin(a)).raw(), 8192) << a;
  }
}

TEST(FxMath, SineAndCosineOfDegreeAnglesStayOnTheUnitCircle) {
  // The shot code builds directions from Sin/Cos of Deg2Rad of whole degrees.
  for (int deg = -360; deg <= 720; ++deg) {
    const FX r = Deg2Rad(ITOFX(deg));
    const double s = Sin(r).toDouble(), c = Cos(r).toDouble();
    ASSERT_NEAR(s * s + c * c, 1.0, 0.004) << deg;
    // The two truncated factors make the round trip land 0.68% short, not on deg.
    ASSERT_NEAR(Rad2Deg(r).toDouble(), deg * (142 / 8192.0) * (469376 / 8192.0), 0.001) << deg;
  }
}

// ---- Vectors and matrices --------------------------------------------------------------------

TEST(FxVector, DotAndCrossProductsFollowTheRightHandRule) {
  const Vec3 x{ITOFX(1), 0, 0}, y{0, ITOFX(1), 0}, z{0, 0, ITOFX(1)};
  EXPECT_EQ(CrossProd(x, y), z);
  EXPECT_EQ(CrossProd(y, z), x);
  EXPECT_EQ(CrossProd(z, x), y);
  EXPECT_EQ(CrossProd(y, x), -z);
  EXPECT_EQ(DotProd(x, y), FX(0));
  const Vec3 a{ITOFX(2), ITOFX(-3), ITOFX(4)}, b{ITOFX(5), ITOFX(6), ITOFX(-7)};
  EXPECT_EQ(DotProd(a, b), ITOFX(10 - 18 - 28));
  EXPECT_EQ(CrossProd(a, b), (Vec3{ITOFX(21 - 24), ITOFX(20 + 14), ITOFX(12 + 15)}));
  EXPECT_EQ(DotProd(CrossProd(a, b), a), FX(0));
}

TEST(FxVector, DivisionGoesThroughDivPerComponent) {
  const Vec3 v{ITOFX(9), ITOFX(-3), 5};
  EXPECT_EQ(v / ITOFX(3), (Vec3{ITOFX(3), ITOFX(-1), Div(5, ITOFX(3))}));
  EXPECT_EQ(v / 0, (Vec3{FX::Max, FX::Min, FX::Max}));
}

TEST(FxVector, NormalizeGivesUnitLengthAndKeepsTheZeroVector) {
  EXPECT_EQ(Normalize(Vec3{}), Vec3{});
  EXPECT_EQ(Normalize(Vec3{ITOFX(3), 0, ITOFX(4)}), (Vec3{Div(ITOFX(3), Sqrt(ITOFX(25))), 0,
                                                         Div(ITOFX(4), Sqrt(ITOFX(25)))}));
  std::mt19937 rng(17);
  for (int n = 0; n < 2000; ++n) {
    // Components up to +-60.0 keep the squared length inside Sqrt's accurate range.
    auto c = [&] { return FX(static_cast<int32_t>(rng() % ITOFX(120).raw()) - ITOFX(60).raw()); };
    const Vec3 v{c(), c(), c()};
    if (DotProd(v, v) < ITOFX(1)) continue;
    const Vec3 u = Normalize(v);
    ASSERT_NEAR(DotProd(u, u).toDouble(), 1.0, 0.003) << v;
  }
}

TEST(FxMatrix, IdentityClearsEveryEntrySoAnyPointMapsToZero) {
  Matrix m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.m[r][c] = r * 4 + c + 1;
  m.Identity();
  for (const auto& row : m.m)
    for (FX e : row) EXPECT_EQ(e, FX(0));
  EXPECT_EQ(m * (Vec3{ITOFX(5), ITOFX(-7), ITOFX(9)}), Vec3{});
}

TEST(FxMatrix, TransformUsesTheFirstThreeRowsAndTheTranslationColumn) {
  Matrix m;
  // A 90-degree turn about y plus a translation; row 3 is garbage that must not be read.
  m.m[0][2] = ITOFX(1);
  m.m[0][3] = ITOFX(10);
  m.m[1][1] = ITOFX(1);
  m.m[1][3] = ITOFX(-2);
  m.m[2][0] = ITOFX(-1);
  m.m[3][0] = m.m[3][1] = m.m[3][2] = m.m[3][3] = 12345;
  EXPECT_EQ(m * (Vec3{ITOFX(3), ITOFX(4), ITOFX(5)}), (Vec3{ITOFX(15), ITOFX(2), ITOFX(-3)}));
  // Each term truncates separately through the fixed-point product.
  m.m[0][0] = 1;
  EXPECT_EQ((m * Vec3{8191, 0, 0}).x, FX(Mul(1, 8191) + ITOFX(10)));
}

TEST(FxMath, PrintsRawAndRealValue) {
  std::ostringstream os;
  os << FX(ITOFX(-3) - FX::Half) << " " << Vec3{FX::One, 0, 2};
  EXPECT_EQ(os.str(), "-28672 (-3.5) {8192 (1), 0 (0), 2 (0.000244141)}");
}

}  // namespace
