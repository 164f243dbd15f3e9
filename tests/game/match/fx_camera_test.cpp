// The look-at camera: the geometry of the view matrix, the raw-table form used by the match's
// fixed camera, and a pinned hash of a seeded camera/flight/projection workload so that any
// change in the arithmetic (or a build-dependent result) is caught.
#include "game/match/game_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

constexpr Vec3 P(int x, int y, int z) { return {ITOFX(x), ITOFX(y), ITOFX(z)}; }

void expectNear(const Vec3& actual, const Vec3& expected, double tol, const char* what) {
  EXPECT_NEAR(actual.x.toDouble(), expected.x.toDouble(), tol) << what;
  EXPECT_NEAR(actual.y.toDouble(), expected.y.toDouble(), tol) << what;
  EXPECT_NEAR(actual.z.toDouble(), expected.z.toDouble(), tol) << what;
}

TEST(GameCamera, LookingDownMinusZFromTheAxisIsAPureTranslation) {
  const GameCamera cam(P(0, 0, 10), P(0, 0, 0));
  // Sqrt(ITOFX(100)) is exact, so the axes are exact unit vectors.
  const FX expected[4][4] = {{ITOFX(1), 0, 0, 0},
                             {0, ITOFX(1), 0, 0},
                             {0, 0, ITOFX(1), ITOFX(-10)},
                             {0, 0, 0, 0}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(cam.matrix.m[r][c], expected[r][c]) << r << "," << c;
  EXPECT_EQ(cam.matrix * P(0, 0, 0), P(0, 0, -10));
  EXPECT_EQ(cam.matrix * P(3, 4, 10), P(3, 4, 0));
}

TEST(GameCamera, MapsEyeToOriginAndTargetStraightAhead) {
  struct Case {
    const char* what;
    Vec3 eye, target;
  };
  const Case cases[] = {
      // Within 100 units, where the normalisation is accurate.
      {"behind the bowler, above the pitch", P(-60, 12, 0), P(30, 0, 0)},
      {"from the side, looking across", P(0, 20, 45), P(0, 0, -30)},
      {"high and oblique", P(12, 50, -9), P(-40, 10, 30)},
      {"near the ground, short distance", P(-5, 1, 3), P(2, 0, -1)},
  };
  for (const Case& c : cases) {
    const GameCamera cam(c.eye, c.target);
    const Vec3 d = c.target - c.eye;
    const double dist = std::sqrt(DotProd(d, d).toDouble());
    expectNear(cam.matrix * c.eye, Vec3{}, 0.05, c.what);
    const Vec3 t = cam.matrix * c.target;
    EXPECT_NEAR(t.x.toDouble(), 0, 0.05) << c.what;
    EXPECT_NEAR(t.y.toDouble(), 0, 0.05) << c.what;
    EXPECT_NEAR(t.z.toDouble(), -dist, 0.01 * dist) << c.what;
    // The camera's x axis stays horizontal, so world "up" never tilts the picture sideways.
    EXPECT_EQ(cam.matrix.m[0][1], FX(0)) << c.what;
    // Up in the world is up on the picture; the row 3 stays clear.
    EXPECT_GT((cam.matrix * (c.target + P(0, 10, 0))).y, t.y) << c.what;
    for (int col = 0; col < 4; ++col) EXPECT_EQ(cam.matrix.m[3][col], FX(0)) << c.what;
  }
}

TEST(GameCamera, LookingAlongThePitchPutsPlusZToTheRight) {
  // As with the match's fixed camera, whose first row is about (0, 0, 1).
  const GameCamera cam(P(-100, 0, 0), P(0, 0, 0));
  EXPECT_GT((cam.matrix * P(0, 0, 10)).x, FX(0));
  EXPECT_LT((cam.matrix * P(0, 0, -10)).x, FX(0));
  EXPECT_EQ(cam.matrix.m[0][2], ITOFX(1));
}

TEST(GameCamera, SetCameraRebuildsLikeTheConstructor) {
  GameCamera cam;
  EXPECT_EQ(cam.matrix, Matrix{});
  cam.SetCamera(P(-60, 12, 0), P(30, 0, 0));
  const GameCamera built(P(-60, 12, 0), P(30, 0, 0));
  EXPECT_EQ(cam.matrix, built.matrix);
  EXPECT_EQ(cam.eye, built.eye);
  EXPECT_EQ(cam.target, built.target);
  // A second SetCamera replaces everything from the first.
  cam.SetCamera(P(0, 0, 10), P(0, 0, 0));
  EXPECT_EQ(cam.matrix, GameCamera(P(0, 0, 10), P(0, 0, 0)).matrix);
}

TEST(GameCamera, EyeOnTheTargetGivesTheZeroMatrixWithoutFaulting) {
  const GameCamera cam(P(5, 5, 5), P(5, 5, 5));
  EXPECT_EQ(cam.matrix, Matrix{});
  // Looking straight down leaves no horizontal axis either: x and y collapse to zero.
  const GameCamera down(P(0, 50, 0), P(0, 0, 0));
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(down.matrix.m[0][c], FX(0));
    EXPECT_EQ(down.matrix.m[1][c], FX(0));
  }
  EXPECT_EQ(down.matrix * P(7, 0, 7), (Vec3{0, 0, down.matrix.m[2][3]}));
}

// The match's fixed camera behind the bowler's end, as raw FX rows.
const int kBowlingEndCamera[4][4] = {{21, 0, 8193, -234},
                                     {1380, 6976, -3, -177},
                                     {-6976, 1380, 18, -2747422},
                                     {0, 0, 0, 8192}};

TEST(GameCamera, RawTableIsCopiedEntryForEntry) {
  GameCamera cam(P(1, 2, 3), P(4, 5, 6));
  cam.SetMatrix(kBowlingEndCamera);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(cam.matrix.m[r][c].raw(), kBowlingEndCamera[r][c]);
  // Copying leaves eye and target alone.
  EXPECT_EQ(cam.eye, P(1, 2, 3));
  EXPECT_EQ(cam.target, P(4, 5, 6));
}

// The pixel projection as the match layer does it (focal 0.7 x height, scale 150), engine y up.
struct Pixel {
  int x, y;
};
Pixel project(const Matrix& m, const Vec3& p, int width, int height) {
  const Vec3 v = m * p;
  const int X = FXTOI(v.x), Y = FXTOI(v.y), Z = FXTOI(v.z);
  const int F = static_cast<int>(height * 0.7), S = 150;
  int D = F - Z;
  if (D == 0) D = 1;
  const int sx = S * X * F / D / 100, sy = -S * Y * F / D / 100;
  return {static_cast<int>(sx + width * 0.5), height - static_cast<int>(sy + height * 0.5)};
}

TEST(GameCamera, BowlingEndCameraPlacesThePitchEndsWhereTheSpritesAre) {
  GameCamera cam;
  cam.SetMatrix(kBowlingEndCamera);
  const Pixel bowler = project(cam.matrix, P(-436, 0, 0), 640, 960);
  const Pixel batsman = project(cam.matrix, P(729, 0, 0), 640, 960);
  EXPECT_EQ(bowler.y, 365);
  EXPECT_EQ(batsman.y, 555);
  EXPECT_NEAR(bowler.x, 320, 1);
  EXPECT_NEAR(batsman.x, 320, 1);
}

// ---- Determinism -----------------------------------------------------------------------------

struct Hash {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  void add(int32_t v) {
    for (int b = 0; b < 4; ++b) {
      h ^= (static_cast<uint32_t>(v) >> (8 * b)) & 0xFFu;
      h *= 1099511628211ull;
    }
  }
  void add(FX v) { add(v.raw()); }
  void add(const Vec3& v) { add(v.x), add(v.y), add(v.z); }
};

// One step: a random camera, a parabolic flight between two random points under gravity,
// a shot direction from a random angle, and every point projected to pixels.
uint64_t runWorkload(uint32_t seed, int steps) {
  std::mt19937 rng(seed);
  auto range = [&](int lo, int hi) { return lo + static_cast<int>(rng() % uint32_t(hi - lo + 1)); };
  Hash hash;
  GameCamera cam;
  for (int s = 0; s < steps; ++s) {
    cam.SetCamera(P(range(-70, -30), range(2, 15), range(-8, 8)), P(range(0, 40), 0, range(-4, 4)));
    hash.add(cam.matrix.m[0][0]), hash.add(cam.matrix.m[1][3]), hash.add(cam.matrix.m[2][3]);

    const Vec3 from = P(-436, 31, range(-30, 30));
    const Vec3 to = P(range(200, 700), 0, range(-60, 60));
    const FX g = range(2300, 4200);
    FX T = ITOFX(range(20, 40));
    const FX h = from.y - to.y;
    FX t1 = Sqrt(Div(Mul(T, T), ITOFX(4)) - Div(Mul(ITOFX(2), h), g));
    for (int guard = 0; t1 < 0 && guard < 100; ++guard) {
      T += ITOFX(1);
      t1 = Sqrt(Div(Mul(T, T), ITOFX(4)) - Div(Mul(ITOFX(2), h), g));
    }
    const FX vy = Sqrt(Div(Mul(Mul(g, g), Mul(T, T)), ITOFX(4)) - Mul(ITOFX(2), Mul(g, h)));
    hash.add(t1), hash.add(vy);
    int n = 0;
    FX y = from.y;
    while (y >= 0 && n < 99) {
      ++n;
      y = from.y + Mul(vy, ITOFX(n)) - Div(Mul(g, Mul(ITOFX(n), ITOFX(n))), ITOFX(2));
    }
    const Vec3 vel = Vec3{Div(to.x - from.x, ITOFX(n)), vy, Div(to.z - from.z, ITOFX(n))};
    for (int j = 0; j <= n; ++j) {
      const Vec3 p{from.x + Mul(vel.x, ITOFX(j)), from.y, from.z + Mul(vel.z, ITOFX(j))};
      const Pixel px = project(cam.matrix, p, 640, 960);
      hash.add(px.x), hash.add(px.y);
    }

    const FX a = Deg2Rad(ITOFX(range(0, 359)));
    const Vec3 dir = Normalize(Vec3{Sin(a), 0, Cos(a)});
    const Vec3 shot = Vec3{Mul(dir.x, ITOFX(1600)), 0, Mul(dir.z, ITOFX(1600))} + to;
    hash.add(dir), hash.add(shot), hash.add(Rad2Deg(a)), hash.add(Abs(shot.z));
    hash.add(FXTOI(shot.x));
  }
  return hash.h;
}

TEST(FxDeterminism, SeededCameraAndFlightWorkloadHashIsPinned) {
  // Pinned once; identical in every build type and under the sanitizers. A change here means
  // a changed result somewhere in the arithmetic, which would shift every ball of a replay.
  EXPECT_EQ(runWorkload(20241, 500), 0x995ff13d539ecffaull);
  EXPECT_EQ(runWorkload(20241, 500), runWorkload(20241, 500));
  EXPECT_NE(runWorkload(20241, 500), runWorkload(20242, 500));
}

}  // namespace
