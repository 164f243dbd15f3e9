// Batting of the match engine (the engine-free half): the shot tables, the shot choice, the
// batsman's swing counters, the timing window and the hit.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "game/match/match_core.h"

namespace {

// Shot id by shot index.
constexpr int kShotIds[MatchCore::kShotCount] = {1,  2,  3,  4,  5,  6,  8,  9,  10, 11,
                                                 12, 13, 14, 15, 16, 18, 19, 20, 22};
// Batsman frame whose bat position the contact points are measured from, by shot index.
constexpr int kReferenceFrame[MatchCore::kShotCount] = {2,  3,  5,  7,  9,  12, 15, 18, 20, 22,
                                                        24, 27, 30, 34, 37, 43, 45, 47, 52};
// Bat offset by frame number (design pixels).
constexpr int kBatOffsetX[MatchCore::kBatsmanFrames] = {
    -15, -17, -21, -10, -10, -10, -15, -12, -11, -11, -8,  -10, -22, -8,  -14, -15, -27, -10,
    -9,  -9,  -11, -14, -10, -9,  -14, -26, -11, -9,  -6,  -12, -22, -10, -17, -13, -5,  -9,
    -14, -22, -10, -17, -13, -13, -15, -9,  -22, -9,  -9,  -9,  -6,  -6,  -10, -13, -18, -8};
constexpr int kBatOffsetY[MatchCore::kBatsmanFrames] = {
    -48, -48, -48, -52, -52, -47, -47, -45, -45, -51, -51, -48, -48, -47, -42, -39, -39, -45,
    -45, -45, -41, -41, -38, -38, -39, -39, -43, -43, -43, -55, -55, -55, -55, -41, -41, -41,
    -50, -50, -50, -50, -51, -51, -49, -46, -46, -45, -45, -58, -58, -47, -47, -37, -37, -37};
// Three contact points per shot index.
constexpr int kContactX[MatchCore::kShotCount][3] = {
    {4, 6, 8},  {12, 12, 12}, {2, 2, 2}, {5, 6, 7},    {7, 7, 7}, {4, 5, 7}, {2, 4, 5},
    {8, 8, 8},  {1, 2, 4},    {6, 7, 8}, {1, 3, 5},    {5, 5, 5}, {1, 3, 6}, {22, 20, 18},
    {3, 5, 7},  {2, 3, 4},    {1, 3, 4}, {6, 6, 6},    {2, 5, 8}};
// Index k is a shot index, not a shot id. Each entry pairs with the same position in kContactX, so
// the two tables must be edited together.
constexpr int kContactY[MatchCore::kShotCount][3] = {
    {30, 29, 27}, {37, 33, 28}, {40, 37, 33}, {39, 36, 32}, {40, 37, 33}, {24, 23, 22},
    {35, 31, 27}, {46, 43, 38}, {34, 32, 28}, {38, 34, 30}, {35, 32, 29}, {44, 40, 35},
    {28, 27, 25}, {34, 31, 26}, {23, 22, 21}, {48, 44, 39}, {47, 44, 39}, {61, 58, 53},
    {35, 33, 29}};
// Frames per batsman animation number 0..22.
constexpr int kAnimFrames[23] = {1, 2, 2, 2, 2, 2, 3, 1, 2, 3, 2, 2, 2, 3, 4, 3, 4, 3, 2, 2, 2, 2, 3};

// The nearest ball reaches from the bat: within it the batsman steps across to the ball.
constexpr int kReachPixels = 11;
// A contact point this close (squared pixels) makes the shot a candidate.
constexpr long long kCandidateDistance = 4;

// Result of searchContact, read by both FindShotToPlay and FindShotToPlay2. While crossing is
// false the other fields still hold their defaults and must not be used.
struct ContactSearch {
  bool crossing = false;   // the path crosses the crease
  int hitStep = 0;         // last candidate point tried
  int chosenIndex = -1;    // shot index among the candidates (-1: none qualified)
  // Set whenever crossing is true, because the first distance measured beats the LLONG_MAX start
  // value.
  int nearestIndex = -1;   // shot index of the smallest distance
  int nearestDx = 0;       // its horizontal distance
};

}  // namespace

int MatchCore::GetShotToPlay(const int& index) {
  return index >= 0 && index < kShotCount ? kShotIds[index] : kNoShot;
}

// The ids have gaps (7, 17 and 21 do not occur), so index and id differ: id 8 sits at index 6.
int MatchCore::GetShotIndex(const int& id) {
  for (int i = 0; i < kShotCount; ++i)
    if (kShotIds[i] == id) return i;
  return -1;
}

// Indices 15 to 17 are ids 18, 19 and 20, whose three lead-in frames make the third advance the
// first main frame. An unknown id has index -1 and gets 1.
int MatchCore::ContactFrameCount(int id) {
  const int index = GetShotIndex(id);
  return index >= 15 && index <= 17 ? 3 : 1;
}

// Sums the lengths of the animations before this one. The lengths 1, 2, 2, 2, 2, 2, 3 put
// animation 7 at frame 14, and the whole table adds up to kBatsmanFrames (54), so a changed length
// shifts each later animation.
int MatchCore::AnimStartFrame(int anim) {
  int start = 0;
  for (int k = 0; k < anim && k < 23; ++k) start += kAnimFrames[k];
  return start;
}

bool MatchCore::IsBlockingShot(int id) {
  return id == 2 || id == 4 || id == 5 || id == 9 || id == 11 || id == 13;
}

// Steps 1 to 4 of the shot choice: where the ball crosses the crease, and which shots' contact
// points meet it there.
static ContactSearch searchContact(const MatchCore& c) {
  // Works on the projected points of slot 0, so the path must have been projected before the
  // search.
  ContactSearch r;
  int crossing = -1;
  // The ball travels towards growing x. The first step from at or before the crease to beyond it
  // counts, and k + 1 stays inside the path, so both points tried below exist.
  for (int k = 0; k + 1 < c.m_trajCount; ++k) {
    if (c.m_trajectory[k].x <= c.m_creaseX && c.m_trajectory[k + 1].x > c.m_creaseX) {
      crossing = k;
      break;
    }
  }
  if (crossing < 0) return r;
  r.crossing = true;
  // Kept outside the loop over the two points, so the nearest shot is the best over both of them.
  long long bestE = LLONG_MAX;
  for (int d = crossing; d <= crossing + 1; ++d) {
    struct Candidate {
      int index;
      long long e;
    };
    Candidate list[MatchCore::kShotCount];
    int listSize = 0;
    const Point2D ball = c.m_ballPoints2D[0][d];
    for (int k = 0; k < MatchCore::kShotCount; ++k) {
      // The bat's meeting point is the batsman's position plus bat offset plus contact point. Shot
      // index 0 uses frame 2: (-21, -48) + (4, 30) puts its first point 17 pixels left of and 18
      // above m_batsman2D.
      const int f = kReferenceFrame[k];
      const long long ox = c.m_batsman2D.x + kBatOffsetX[f];
      const long long oy = c.m_batsman2D.y + kBatOffsetY[f];
      bool joined = false;
      for (int p = 0; p < 3; ++p) {
        // Positive when the ball is to the right of the contact point, so adding dx to
        // m_batsman2D.x lines the two up horizontally.
        const long long dx = ball.x - kContactX[k][p] - ox;
        const long long dy = ball.y - kContactY[k][p] - oy;
        const long long e = dx * dx + dy * dy;
        if (e < bestE) {
          bestE = e;
          r.nearestIndex = k;
          r.nearestDx = static_cast<int>(dx);
        }
        // The limit is on the squared distance: an offset of (2, 0) gives 4 and qualifies, (2, 1)
        // gives 5 and does not. A shot joins once, with its first qualifying point, which keeps
        // the list within kShotCount entries.
        if (e <= kCandidateDistance && !joined) {
          list[listSize++] = {k, e};
          joined = true;
        }
      }
    }
    r.hitStep = d;
    if (listSize > 0) {
      int chosen = -1;
      if (listSize == 1) {
        chosen = list[0].index;
      } else {
        // With several candidates, ids 1, 18, 19 and 20 take precedence over a closer one, the
        // lowest index first. Without any of them the smallest distance wins, and the strict
        // comparison gives a tie to the lower index.
        for (int i = 0; i < listSize && chosen < 0; ++i) {
          const int id = kShotIds[list[i].index];
          if (id == 1 || id == 18 || id == 19 || id == 20) chosen = list[i].index;
        }
        if (chosen < 0) {
          long long e = LLONG_MAX;
          for (int i = 0; i < listSize; ++i)
            if (list[i].e < e) {
              e = list[i].e;
              chosen = list[i].index;
            }
        }
      }
      r.chosenIndex = chosen;
      // A candidate at the point before the crease ends the search, so the point after it is tried
      // only when the first has none.
      break;
    }
  }
  return r;
}

// If the path does not cross the crease, the shot type, hit step and batsman position stay as they
// were, and only the look is settled again.
void MatchCore::FindShotToPlay() {
  const ContactSearch r = searchContact(*this);
  if (r.crossing) {
    m_hitStep = r.hitStep;
    if (r.chosenIndex >= 0) {
      m_shotType = kShotIds[r.chosenIndex];
    } else if (std::abs(r.nearestDx) > kReachPixels) {
      m_shotType = kNoShot;
    } else {
      m_shotType = kShotIds[r.nearestIndex];
      // No shot matched closely, so the batsman is shifted sideways by at most kReachPixels. The
      // vertical gap is not checked here.
      m_batsman2D.x += r.nearestDx;
    }
  }
  SetShotImageID();
}

// The search decides only whether the ball can be reached. The shot kept is the caller's, even if
// another one is now nearer.
void MatchCore::FindShotToPlay2(int shot) {
  const ContactSearch r = searchContact(*this);
  if (r.crossing) {
    m_hitStep = r.hitStep;
    if (r.chosenIndex >= 0) {
      m_shotType = shot;
    } else if (std::abs(r.nearestDx) > kReachPixels) {
      m_shotType = kNoShot;
    } else {
      m_shotType = shot;
      m_batsman2D.x += r.nearestDx;
    }
  }
  SetShotImageID();
}

// Draws random numbers, so a second call can change the shot again. The id it stores is also the
// animation number, and the frame counts set here must agree with kAnimFrames.
void MatchCore::SetShotImageID() {
  int s = m_shotType;
  switch (s) {
    case 2: s = 9; break;
    case 3: s = 10; break;
    case 4: s = 11; break;
    case 5: s = 13; break;
    case 12: s = 6; break;
    default: break;
  }
  // Unless the length index is 3, shot 9 stays 9 about seven times in nine and otherwise becomes
  // 16. Shot 11 becomes 9 in about 3/9 of cases, 16 in 2/9, and stays 11 in 4/9.
  if (s == 9 || s == 11) {
    if (m_lengthIdx == 3) {
      s = 14;
    } else if (randomNo() % 3 == 0) {
      s = 9;
    } else if (randomNo() % 3 == 0) {
      s = 16;
    }
  }
  // Must follow the draw above, which can produce 16: that shot is kept only in a mirrored world.
  if (s == 16 && !isWorldMirrored()) s = 14;
  // kNoShot ends here: even an unreachable ball leaves the batsman with a swing to show, 6 about
  // one time in three and otherwise 1.
  if (s == kNoShot || s == 1) s = randomNo() % 3 == 0 ? 6 : 1;
  if (s == 15 && randomNo() % 3 == 0) s = 22;

  m_altFrames = false;
  m_revFrames = false;
  if (m_lineIdx <= 2) {
    const uint32_t r = randomNo() & 7u;
    if ((s == 9 && r <= 2) || (s == 11 && r <= 4) || (s == 15 && r <= 1) ||
        ((s == 16 || s == 19 || s == 22) && r <= 3))
      m_altFrames = true;
  }
  if (s == 6) m_revFrames = randomNo() % 3 == 1;

  // Cleared first because only some shots have a lead-in, and a leftover count would send
  // StepBatsmanAnimation through the wrong frames.
  m_leadInFrames = 0;
  m_batFrameTime = 200;
  switch (s) {
    case 8: case 10: case 11: case 12:
      m_leadInAnim = 7;
      m_leadInFrames = 1;
      m_mainFrames = 2;
      break;
    case 18: case 19: case 20:
      m_leadInAnim = 17;
      m_leadInFrames = 3;
      m_mainFrames = 2;
      m_batFrameTime = 100;
      break;
    case 6: case 9: case 13: case 15: case 22:
      m_mainFrames = 3;
      break;
    case 14: case 16:
      m_mainFrames = 4;
      break;
    case 1:
      m_mainFrames = 2;
      break;
    default:
      break;
  }
  m_mainAnim = static_cast<uint8_t>(s);
  m_shotType = s;
}

// Reads m_batFrameTime, so SetShotImageID must have run before. A positive timer is what sets
// StepBatsmanAnimation going.
void MatchCore::PlayShot() {
  m_batAnimTimer = m_batFrameTime;
  m_batFramesPlayed = 0;
}

void MatchCore::TapToPlay() {
  // Settles the shot once itself, and the call below settles it again, so the shot played can
  // differ from the one passed in.
  FindShotToPlay2(m_shotType);
  m_batFrame = 0;
  SetShotImageID();
  PlayShot();
  m_shotStarted = true;
}

// With a step of 55, a frame time of 200 lasts four ticks and 100 lasts two. Contact therefore
// comes four ticks after the tap for most shots, and six for 18, 19 and 20 with their three short
// lead-in frames.
void MatchCore::StepBatsmanAnimation() {
  m_batFrameChanged = false;
  if (m_batAnimTimer <= 0) return;
  m_batAnimTimer -= m_batAnimStep;
  if (m_batAnimTimer > 0) return;
  m_batFrameChanged = true;
  // Tested before the frame counter moves, so the 400 applies to the second main frame of shots 18
  // and 19, which is held for eight ticks.
  if ((m_shotType == 18 || m_shotType == 19) && m_batFrame == 0 && m_leadInFrames == 0)
    m_batAnimTimer = 400;
  else
    m_batAnimTimer = m_batFrameTime;
  ++m_batFrame;
  ++m_batFramesPlayed;
  if (m_leadInFrames == 0) {
    if (m_batFrame >= m_mainFrames) {
      // Relies on the numeric order of the level states. Holding the last frame leaves m_batFrame
      // above 0, by which CurrentBatsmanFrame still shows the main animation; 0 returns to the
      // stance.
      const bool keepLast = m_levelState >= LS_BALL_HIT || (m_levelState == LS_DELIVERY && m_ballBlocked);
      m_batFrame = keepLast ? std::max(m_mainFrames - 1, 0) : 0;
      m_mainFrames = 0;
      m_batAnimTimer = 0;
      m_shotStarted = false;
    }
  } else if (m_batFrame >= m_leadInFrames) {
    m_leadInFrames = 0;
    m_batFrame = 0;
  }
}

// For shot 18, lead-in frame 2 is 40 + 2 = 42 and main frame 1 is 43 + 1 = 44. The stance begins
// at 49.
int MatchCore::CurrentBatsmanFrame() const {
  int anim;
  if (!m_shotStarted && m_batFrame == 0)
    anim = kStanceAnim;
  else if (m_leadInFrames > 0)
    anim = m_leadInAnim;
  else if (m_mainFrames > 0 || m_batFrame > 0)
    anim = m_mainAnim;
  else
    anim = kStanceAnim;
  return AnimStartFrame(anim) + m_batFrame;
}

int MatchCore::BatsmanFrameYOffset(int frame) {
  static constexpr int kOffsets41to48[8] = {-27, -26, -28, -27, -28, -27, -28, -27};
  if (frame >= 41 && frame <= 48) return kOffsets41to48[frame - 41];
  return -35;
}

// Both ends count: with hit step 40 and a window of 3, steps 37 to 43 are in time, and
// HasBallPassed turns true from 44.
bool MatchCore::IsBallInTime() const {
  const float step = static_cast<float>(m_ballStep);
  const float hit = static_cast<float>(m_hitStep);
  return hit - m_timingWindow <= step && step <= hit + m_timingWindow;
}

bool MatchCore::IsContactNow() const {
  // Contact is the moment the swing reaches its contact frame, not the whole time that frame
  // is shown: otherwise an early tap would hit for as long as the frame lasts (four ticks)
  // and the window around the bat would not be the same on both sides.
  return m_shotStarted && m_batFrameChanged && IsBallInTime() &&
         m_batFramesPlayed == ContactFrameCount(m_shotType) && !m_isWide && !m_ballBlocked;
}

bool MatchCore::HasBallPassed() const {
  if (m_ballBlocked) return false;
  return m_ballRanOut || static_cast<float>(m_ballStep) > static_cast<float>(m_hitStep) + m_timingWindow;
}

// HitBall turns the angle into (sin, 0, cos), so 0 points along +z and 90 along +x. A centre of
// 270 sends the ball back towards where the delivery came from. The spread must stay above 0, as
// HitBall takes a remainder by twice its value.
void MatchCore::HitDirection(int id, int& centre, int& spread) const {
  switch (id) {
    case 1: centre = 120; spread = 10; break;
    case 2: case 9: case 16: case 22: centre = 0; spread = 30; break;
    case 3: case 10: centre = 225; spread = 5; break;
    case 4: case 11: centre = 315; spread = 5; break;
    case 5: centre = 270; spread = 15; break;
    case 6: case 12: centre = 180; spread = 10; break;
    case 8: centre = 210; spread = 5; break;
    case 13: centre = 270; spread = 15; break;
    case 14: centre = 0; spread = 20; break;
    case 15: centre = 80; spread = 5; break;
    case 18: centre = 230; spread = 5; break;
    case 19: centre = 310; spread = 5; break;
    case 20: centre = 270; spread = 5; break;
    default: centre = 0; spread = 30; break;
  }
  if ((id == 14 || id == 16) && !isWorldMirrored()) spread = 10;
}

// For an even draw of 0 to 9, r > 7 holds in two cases of ten. Shot 8 gives six for 7 to 9, four
// for 6 and three below that.
int MatchCore::HitRuns(int id, int r) {
  switch (id) {
    case 1: case 15: return 2;
    case 2: case 3: case 4: case 5: case 9: case 10: case 11: case 12: case 13:
      return r > 7 ? 4 : 3;
    case 6: case 16: case 22: return r > 7 ? 6 : 4;
    case 8: return r > 6 ? 6 : (r == 6 ? 4 : 3);
    case 14: return r > 6 ? 6 : 4;
    case 18: case 19: case 20: return 6;
    default: return 2;  // no shot id scores less than two
  }
}

void MatchCore::settleBall(const BallOutcome& ball) {
  m_ballOutcome = ball;
  m_ballRuns = ball.runs;
  m_isWide = ball.isWide();
}

void MatchCore::HitBall(bool) {
  int centre = 0, spread = 30;
  HitDirection(m_shotType, centre, spread);
  // The upper end is left out: centre 270 with spread 5 gives 265 to 274.
  const int a = centre - spread + static_cast<int>(randomNo() % static_cast<uint32_t>(2 * spread));
  const FX angle = Deg2Rad(ITOFX(a));
  const Vec3 dir = Normalize(Vec3{Sin(angle), 0, Cos(angle)});

  const int r = static_cast<int>(randomNo() % 10);
  // Must come before the distance is chosen, since the switch below and the trail test read the
  // m_ballRuns set here.
  settleBall(BallOutcome::hit(HitRuns(m_shotType, r)));
  playMatchEffect("hit.mp3");

  const FX m = ITOFX(static_cast<int>(scaledMix(800)));
  FX length = m;
  FX time = ITOFX(30);
  switch (m_ballRuns) {
    case 2: length = m; time = ITOFX(30); break;
    case 3: length = m * 2; time = ITOFX(30); break;
    case 4:
      length = m * 2;
      time = ITOFX(38);
      playMatchEffect("hitand4.mp3");
      break;
    case 6:
      length = m * 2;
      time = ITOFX(40);
      playMatchEffect("six.mp3");
      break;
    default: break;
  }
  // Shots 1 and 15 score two but travel further than the switch gives for two runs, so they
  // override it.
  if (m_shotType == 1) {
    length = m * 2;
    time = ITOFX(30);
  } else if (m_shotType == 15) {
    length = m * 4;
    time = ITOFX(25);
  }
  // Applied after the overrides, so to each shot alike. A six ends at 4m in 60 ticks, shot 15 at
  // 8m in 45.
  time += ITOFX(20);
  length = length * 2;

  const Vec3 target{Mul(dir.x, length) + m_batsmanWorld.x, 0, Mul(dir.z, length) + m_batsmanWorld.z};
  if (m_ballRuns == 4 || m_ballRuns == 6) showBallTrail();
  // Copied by value, because ConstructTrajectory takes a reference and rebuilds the path this
  // point lies in.
  const Vec3 from = m_trajectory[std::clamp(m_ballStep, 0, kMaxPathPoints - 1)];
  ConstructTrajectory(from, target, time);
  // The screen points are held apart from the path and must be projected anew once it changes.
  Find2DTrajectoryProjectionPoints(0);
}
