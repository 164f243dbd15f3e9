// Bowling, ball flight and projection of the match engine (the engine-free half).
#include "game/match/match_core.h"

#include <algorithm>
#include <cstdint>

namespace {

// Camera slot 0: behind the bowler's end, looking along +x, tilted down by about 11 degrees.
constexpr int kCameraMatrix[4][4] = {
    {21, 0, 8193, -234},
    {1380, 6976, -3, -177},
    {-6976, 1380, 18, -2747422},
    {0, 0, 0, 8192},
};

// The loops that grow a path stop at the last slot of the array whatever the numbers do.
constexpr int kLastPathIndex = MatchCore::kMaxPathPoints - 1;

}  // namespace

MatchCore::MatchCore(MatchServices& services) : m_services(&services) {
  m_camera.matrix.Identity();
  m_camera2.matrix.Identity();
}

// ---- Hooks ----------------------------------------------------------------------------------

void MatchCore::SetLevelState(const int& state) { m_levelState = state; }
int MatchCore::UpdateOver() { return 0; }
bool MatchCore::isWorldMirrored() const { return false; }
void MatchCore::showBallTrail() {}
void MatchCore::playMatchEffect(const std::string& file) { m_services->playEffect(file); }

// ---- Cameras and projection -----------------------------------------------------------------

void MatchCore::SetCamera(const int& slot) {
  if (slot == 0) {
    m_focal = static_cast<int>(frameHeight() * 0.7f);
    m_projScale = 150;
    m_camera.SetMatrix(kCameraMatrix);
  } else if (slot == 1) {
    m_focal2 = 800;
    m_projScale2 = 100;
  }
}

void MatchCore::SetCamMatrix(Matrix& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.m[r][c] = kCameraMatrix[r][c];
}

Point2D MatchCore::Find2DProjectionPoint(const int& slot, const Vec3& p) const {
  const bool second = slot == 1;
  const GameCamera& cam = second ? m_camera2 : m_camera;
  const int64_t f = second ? m_focal2 : m_focal;
  const int64_t s = second ? m_projScale2 : m_projScale;
  const Vec3 v = cam.matrix * p;
  const int64_t X = FXTOI(v.x), Y = FXTOI(v.y), Z = FXTOI(v.z);
  int64_t d = f - Z;
  if (d == 0) d = 1;
  // The products are taken in 64 bits so that a far point cannot overflow; the two truncating
  // divisions keep their order.
  const int x = static_cast<int>(s * X * f / d / 100);
  const int y = static_cast<int>(-s * Y * f / d / 100);
  return {static_cast<int>(x + frameWidth() * 0.5f), static_cast<int>(y + frameHeight() * 0.5f)};
}

void MatchCore::SetPitchCorners() {
  m_pitchCorners[0] = {ITOFX(338), 0, ITOFX(58)};
  m_pitchCorners[1] = {ITOFX(-338), 0, ITOFX(58)};
  m_pitchCorners[2] = {ITOFX(-338), 0, ITOFX(-58)};
  m_pitchCorners[3] = {ITOFX(338), 0, ITOFX(-58)};
}

void MatchCore::Find2DProjectionPoints(const int& slot) {
  for (int s = 0; s < 2; ++s) {
    if (slot != 2 && slot != s) continue;
    for (int c = 0; c < 4; ++c) m_pitchCorners2D[s][c] = Find2DProjectionPoint(s, m_pitchCorners[c]);
  }
  Find2DTrajectoryProjectionPoints(slot);
}

void MatchCore::Find2DTrajectoryProjectionPoints(const int& slot) {
  // The last point of a path is projected too: the ball can rest on it for a tick when a ball
  // ends there, and it must never show a stale point.
  const int count = std::min<int>(m_trajCount + 1, kMaxPathPoints);
  for (int s = 0; s < 2; ++s) {
    if (slot != 2 && slot != s) continue;
    for (int j = 0; j < count; ++j) {
      const Vec3& p = m_trajectory[j];
      m_ballPoints2D[s][j] = Find2DProjectionPoint(s, p);
      m_shadowPoints2D[s][j] = Find2DProjectionPoint(s, Vec3{p.x, 0, p.z});
    }
  }
  m_bounce2D = Find2DProjectionPoint(0, m_bouncePoint);
}

// ---- Bowler -----------------------------------------------------------------------------------

void MatchCore::chooseNextBowler(bool newOver) {
  if (newOver) {
    if (m_bowlerType == 2 || m_bowlerType == 3)
      m_bowlerType = static_cast<int>(randomNo() & 1u);
    else
      m_bowlerType = (randomNo() & 1u) ? 3 : 2;
  }
  m_isRoundtheWicket = m_bowlerType == 1 || m_bowlerType == 3;
  m_spinBowling = m_bowlerType <= 1;
  if (!m_spinBowling) {
    m_bolwer_index_fast = m_bolwer_index_fast == 0 ? 1 : 0;
    m_fastFrameCount = 9;
  } else {
    // A restored index outside 0..2 starts the cycle again instead of indexing past a table.
    m_bolwer_index_slow = (m_bolwer_index_slow >= 0 && m_bolwer_index_slow < 2) ? m_bolwer_index_slow + 1 : 0;
    static constexpr int kSpinFrames[3] = {13, 17, 15};
    m_spinFrameCount = kSpinFrames[m_bolwer_index_slow];
  }
}

int MatchCore::currentBowlerFrameCount() const {
  return m_spinBowling ? m_spinFrameCount : m_fastFrameCount;
}

int MatchCore::currentBowlerWaitCount() const {
  if (m_spinBowling) {
    static constexpr int kSpinWait[3] = {8, 10, 12};
    return kSpinWait[std::clamp(m_bolwer_index_slow, 0, 2)];
  }
  return m_bolwer_index_fast == 0 ? 3 : 6;
}

// ---- Delivery -----------------------------------------------------------------------------

void MatchCore::SetBowlingTrajectory(const int&, const int&) {
  m_ballRanOut = false;
  const FX base = m_creaseX - ITOFX(5);
  FX d = 0;
  uint32_t range = 8;
  if (m_isRoundtheWicket && randomNo() % 3 == 1) {
    d = ITOFX(static_cast<int>(scaledX(20)));
    range = 5;
  }
  const uint32_t first = randomNo();
  const uint32_t second = randomNo();
  int length, line;
  if (myPowerup.type == POWERUP_EASY_OVER) {
    length = 3;
    line = 4;
  } else {
    length = static_cast<int>(first & 3u);
    line = static_cast<int>(second % range);
  }
  m_lineIdx = line;
  m_lengthIdx = length;
  m_bouncePoint = {base - ITOFX(static_cast<int>(scaledY(static_cast<float>(length * 80)))), 0,
                   d - ITOFX(static_cast<int>(scaledX(static_cast<float>(line * 5))))};
  const FX time = m_spinBowling ? ITOFX(34) : ITOFX(26);
  FX u;
  if (m_spinBowling)
    u = Div(Mul(5, ITOFX(static_cast<int>(scaledX(24)))), 3);
  else
    u = ITOFX(static_cast<int>(scaledX(30)));
  const int side = m_isRoundtheWicket ? 1 : -1;
  const Vec3 release{ITOFX(-436), ITOFX(31), u * side};
  ConstructTrajectory(release, m_bouncePoint, time);
  ConstructBouncingTrajectory();
}

void MatchCore::ConstructTrajectory(const Vec3& fromIn, const Vec3& toIn, FX time) {
  // Copies: callers pass points of the path that is about to be overwritten.
  const Vec3 from = fromIn;
  const Vec3 to = toIn;
  const FX g = m_gravity;
  m_swing = 0;
  m_swingOn = randomNo() % 10 > 2;
  m_swingLeft = randomNo() % 10 > 5;
  m_trajectory[0] = from;
  const FX h = from.y - to.y;

  // A negative root means no real flight time: lengthen the flight until there is one. The
  // bound only matters for absurd inputs (the squares wrap beyond 500 ticks).
  FX t1 = Sqrt(Div(Mul(time, time), ITOFX(4)) - Div(Mul(ITOFX(2), h), g));
  for (int guard = 0; t1 < FX::Zero && guard < 400; ++guard) {
    time += ITOFX(1);
    t1 = Sqrt(Div(Mul(time, time), ITOFX(4)) - Div(Mul(ITOFX(2), h), g));
  }
  const FX vy = Sqrt(Div(Mul(Mul(g, g), Mul(time, time)), ITOFX(4)) - Mul(ITOFX(2), Mul(g, h)));

  // Heights until the first point below the ground. At least one step is taken, so a path
  // that starts on or under the ground still has a point to move to.
  int i = 0;
  do {
    ++i;
    m_trajectory[i].y = from.y + Mul(vy, ITOFX(i)) - Div(Mul(g, Mul(ITOFX(i), ITOFX(i))), ITOFX(2));
  } while (m_trajectory[i].y >= FX::Zero && i < kLastPathIndex);
  m_trajCount = static_cast<uint16_t>(i);

  m_savedVel = {m_ballVel.x, Div(Mul(g, time), ITOFX(2)), m_ballVel.z};
  m_ballVel.x = Div(to.x - from.x, ITOFX(m_trajCount));
  m_ballVel.y = vy;
  m_ballVel.z = Div(to.z - from.z, ITOFX(m_trajCount));

  const bool swings = (m_levelState == LS_NEW_BALL || m_levelState == LS_BALL_MISSED) &&
                      m_swingOn && !m_spinBowling;
  for (int j = 1; j <= m_trajCount; ++j) {
    m_trajectory[j].x = from.x + Mul(m_ballVel.x, ITOFX(j));
    m_trajectory[j].z = from.z + Mul(m_ballVel.z, ITOFX(j));
    if (swings) {
      m_trajectory[j].z = m_swingLeft ? m_trajectory[j].z - m_swing : m_trajectory[j].z + m_swing;
      m_swing += 500;
    }
  }
  m_trajectory[m_trajCount] = to;
  m_ballStep = 0;
}

void MatchCore::ConstructBouncingTrajectory() {
  const FX g = m_gravity;
  const int n = std::max<int>(m_trajCount, 1);
  m_ballVel = m_trajectory[n] - m_trajectory[n - 1];
  m_ballVel.y = static_cast<int>(scaledY(59170.65f));
  const FX hs = Sqrt(Mul(m_ballVel.x, m_ballVel.x) + Mul(m_ballVel.z, m_ballVel.z));
  Vec3 p = Normalize(Vec3{-m_ballVel.z, 0, m_ballVel.x});
  const FX k = static_cast<int>(randomNo() % 8000) - 4000;
  p = {Mul(p.x, k), 0, Mul(p.z, k)};
  const Vec3 dir = Normalize(Vec3{m_ballVel.x + p.x, 0, m_ballVel.z + p.z});
  m_ballVel.x = Mul(dir.x, hs);
  m_ballVel.z = Mul(dir.z, hs);

  FX vy = m_ballVel.y - g;
  const bool swings = m_swingOn && !m_spinBowling;
  int idx = n;
  for (;;) {
    m_trajectory[idx] = m_trajectory[idx - 1] + Vec3{m_ballVel.x, vy, m_ballVel.z};
    if (swings) {
      m_trajectory[idx].z = m_swingLeft ? m_trajectory[idx].z - m_swing : m_trajectory[idx].z + m_swing;
      m_swing += 100;
    }
    if ((vy < FX::Zero && m_trajectory[idx].y <= FX::Zero) || idx >= kLastPathIndex) break;
    ++idx;
    vy -= g;
  }
  m_trajCount = static_cast<uint16_t>(idx);
  m_ballVel.y = vy;
}

void MatchCore::ConstructReboundTrajectory() {
  const FX g = m_gravity;
  const int n = std::max<int>(m_trajCount, 1);
  const Vec3 last = m_trajectory[n];
  const Vec3 prev = m_trajectory[n - 1];
  const FX vx = last.x - prev.x;
  const FX vz = last.z - prev.z;
  FX vy = Mul(prev.y - last.y, 5192);
  m_trajectory[0] = last;
  int k = 0;
  do {
    vy -= g;
    m_trajectory[k + 1] = m_trajectory[k] + Vec3{vx, vy, vz};
    ++k;
  } while ((vy >= FX::Zero || m_trajectory[k].y > FX::Zero) && k < kLastPathIndex);
  m_trajCount = static_cast<uint16_t>(k);
  m_ballStep = 0;
  Find2DTrajectoryProjectionPoints(0);
}

void MatchCore::ConstructBlockedTrajectory() {
  const FX g = m_gravity;
  m_trajectory[0] = m_trajectory[std::clamp(m_ballStep, 0, kLastPathIndex)];
  const FX vx = -16000;
  FX vy = 30353;
  int k = 0;
  do {
    vy -= g;
    m_trajectory[k + 1] = m_trajectory[k] + Vec3{vx, vy, 0};
    ++k;
  } while ((vy >= FX::Zero || m_trajectory[k].y > FX::Zero) && k < kLastPathIndex);
  m_trajCount = static_cast<uint16_t>(k);
  Find2DTrajectoryProjectionPoints(0);
  m_ballStep = 0;
  m_ballBlocked = true;
}

bool MatchCore::AdvanceBall() {
  ++m_ballStep;
  if (m_ballStep < m_trajCount) return false;
  ++m_pathEnds;
  if (m_pathEnds >= 8) {
    m_pathEnds = 0;
    if (m_ballBlocked) {
      UpdateOver();
      SetLevelState(LS_NEW_BALL);
      return false;
    }
    if (m_levelState == LS_BALL_HIT || m_levelState == LS_BALL_MISSED) {
      UpdateOver();
      SetLevelState(LS_NEW_BALL);
      return false;
    }
    // Still in the delivery after eight paths: the ball never reached the bat. It counts as
    // having passed, and bounces on so that its index stays inside the path.
    m_ballRanOut = true;
  }
  ConstructReboundTrajectory();
  return true;
}

uint64_t MatchCore::StateHash() const {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](int64_t v) {
    for (int b = 0; b < 8; ++b) {
      h ^= static_cast<uint64_t>(v >> (8 * b)) & 0xFFu;
      h *= 1099511628211ull;
    }
  };
  const int count = std::min<int>(m_trajCount + 1, kMaxPathPoints);
  mix(m_trajCount);
  for (int i = 0; i < count; ++i) {
    mix(m_trajectory[i].x.raw());
    mix(m_trajectory[i].y.raw());
    mix(m_trajectory[i].z.raw());
    mix(m_ballPoints2D[0][i].x);
    mix(m_ballPoints2D[0][i].y);
  }
  for (FX v : {m_ballVel.x, m_ballVel.y, m_ballVel.z, m_savedVel.x, m_savedVel.y, m_savedVel.z,
               m_swing, m_bouncePoint.x, m_bouncePoint.z, m_creaseX, m_gravity})
    mix(v.raw());
  for (int v : {m_ballStep, m_pathEnds, m_lineIdx, m_lengthIdx, m_hitStep, m_shotType, m_ballRuns,
                m_batsman2D.x, m_batsman2D.y, m_levelState, m_bowlerType, m_bolwer_index_fast,
                m_bolwer_index_slow, m_batFrame, m_batFramesPlayed, m_curScore, m_numBalls,
                m_wicket, static_cast<int>(m_isWide), static_cast<int>(m_ballBlocked),
                static_cast<int>(m_swingOn), static_cast<int>(m_swingLeft)})
    mix(v);
  return h;
}
