// The three families of fixed-point helpers (free functions, GameCamera members, the match
// layer's double-underscore mixin) must agree bit for bit: the bowling, batting and camera code
// each use a different family on the same numbers.
#include "game/match/fx_layer_math.h"
#include "game/match/game_camera.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <type_traits>
#include <vector>

namespace {

// What the match layer does: derive from the mixin and call the helpers as its own members.
struct LayerLike : FxLayerMath {
  int payload = 0;
  FX flightHeight(FX vy, int tick, FX g) const {
    // Computes vy*t - g*t*t/2 with t = tick. Each product truncates, so the test's free-function
    // copy must keep this grouping. With vy 30353, g 2300 and tick 1 it gives 30353 - 1150 = 29203
    // raw.
    return __Mul(vy, __ITOFX(tick)) - __Div(__Mul(g, __Mul(__ITOFX(tick), __ITOFX(tick))), __ITOFX(2));
  }
};
static_assert(std::is_empty_v<FxLayerMath>);
static_assert(sizeof(LayerLike) == sizeof(int), "the mixin adds no storage");

std::vector<int32_t> inputs(uint32_t seed, int count) {
  std::vector<int32_t> v = {0, 1, -1, 8191, 8192, -8192, 12867, 25735, 51470, INT32_MAX, INT32_MIN};
  std::mt19937 rng(seed);
  for (int i = 0; i < count; ++i) {
    // Drawing the bit width first spreads the values over all magnitudes; plain 32-bit draws would
    // nearly all be huge.
    const int bits = static_cast<int>(rng() % 33);
    // Width 32 is handled apart because shifting a 32-bit value by 32 is undefined; width 3 gives
    // mask 7.
    const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    v.push_back(static_cast<int32_t>(rng() & mask) * ((rng() & 1) ? -1 : 1));
  }
  return v;
}

TEST(FxFamilies, ScalarHelpersAgreeBitForBit) {
  using L = FxLayerMath;
  using C = GameCamera;
  // The 11 fixed corner values plus 300 random ones make 311 inputs, so the inner loop below
  // compares 311 * 311 = 96721 ordered pairs.
  const auto in = inputs(31, 300);
  for (int32_t a : in) {
    ASSERT_EQ(C::ITOFX(a), ITOFX(a));
    ASSERT_EQ(L::__ITOFX(a), ITOFX(a));
    ASSERT_EQ(C::FXTOI(a), FXTOI(a));
    ASSERT_EQ(L::__FXTOI(a), FXTOI(a));
    ASSERT_EQ(C::Abs(a), Abs(a));
    ASSERT_EQ(L::__Abs(a), Abs(a));
    ASSERT_EQ(C::Sqrt(a), Sqrt(a));
    ASSERT_EQ(L::__Sqrt(a), Sqrt(a));
    ASSERT_EQ(C::Sin(a), Sin(a));
    ASSERT_EQ(L::__Sin(a), Sin(a));
    ASSERT_EQ(C::Cos(a), Cos(a));
    ASSERT_EQ(L::__Cos(a), Cos(a));
    ASSERT_EQ(C::Deg2Rad(a), Deg2Rad(a));
    ASSERT_EQ(L::__Deg2Rad(a), Deg2Rad(a));
    ASSERT_EQ(C::Rad2Deg(a), Rad2Deg(a));
    ASSERT_EQ(L::__Rad2Deg(a), Rad2Deg(a));
    // b also takes the value 0, so division by zero must agree across the families too.
    for (int32_t b : in) {
      ASSERT_EQ(C::Mul(a, b), Mul(a, b));
      ASSERT_EQ(L::__Mul(a, b), Mul(a, b));
      ASSERT_EQ(_Mul(a, b), Mul(a, b));
      ASSERT_EQ(C::Div(a, b), Div(a, b));
      ASSERT_EQ(C::MyDiv(a, b), Div(a, b));
      ASSERT_EQ(L::__Div(a, b), Div(a, b));
    }
  }
}

TEST(FxFamilies, VectorHelpersAgreeBitForBit) {
  using L = FxLayerMath;
  using C = GameCamera;
  const auto in = inputs(32, 3000);
  // Each pass reads seven values but advances by three, so b becomes the next pass's a. The bound
  // keeps in[i + 6] inside the vector: with 3011 inputs the last i is 3003.
  for (size_t i = 0; i + 6 < in.size(); i += 3) {
    const Vec3 a{in[i], in[i + 1], in[i + 2]}, b{in[i + 3], in[i + 4], in[i + 5]};
    const FX d = in[i + 6];
    ASSERT_EQ(C::DotProd(a, b), DotProd(a, b));
    ASSERT_EQ(L::__DotProd(a, b), DotProd(a, b));
    ASSERT_EQ(C::CrossProd(a, b), CrossProd(a, b));
    ASSERT_EQ(L::__CrossProd(a, b), CrossProd(a, b));
    ASSERT_EQ(C::Normalize(a), Normalize(a));
    ASSERT_EQ(L::__Normalize(a), Normalize(a));
    ASSERT_EQ(C::MyVecDiv(a, d), a / d);
    ASSERT_EQ(L::MyVecDiv(a, d), a / d);
  }
}

TEST(FxFamilies, MixinHelpersWorkAsTheLayersOwnMembers) {
  const LayerLike layer;
  // Raw values, about 0.28 and 3.7. The height turns negative from tick 27 on, so the 40 ticks
  // compare results of both signs.
  const FX g = 2300, vy = 30353;
  for (int tick = 0; tick < 40; ++tick)
    ASSERT_EQ(layer.flightHeight(vy, tick, g),
              Mul(vy, ITOFX(tick)) - Div(Mul(g, Mul(ITOFX(tick), ITOFX(tick))), ITOFX(2)));
}

}  // namespace
