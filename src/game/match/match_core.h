// The match engine's numbers: every member of the match layer that is not a node of the scene
// graph, and the pure parts of bowling, ball flight, projection and batting that work on them
// (camera slots and projection, the choice of bowler, line and length, the flight and bounce
// paths, the shot tables and the shot choice, the batsman's swing counters, the timing window
// and the hit). GameLayer_Cric derives from MatchCore, so all of these are the layer's own
// members; keeping them free of the engine lets the ball physics run and be tested without a
// scene.
// Owns: every member by value (no pointers, nothing shared).
// Depends on match/fx_math.h, match/game_camera.h, match/fx_layer_math.h, match/match_codes.h
// and MatchServices (frame size, scaling, random numbers, sound; the game manager's unless a
// test hands in its own); never on the engine nor on GameManager.
#pragma once

#include <cstdint>
#include <string>

#include "game/match/ball_outcome.h"
#include "game/match/fx_layer_math.h"
#include "game/match/fx_math.h"
#include "game/match/game_camera.h"
#include "game/match/match_codes.h"

/// A projected point: integer screen pixels, origin top-left, y growing downwards.
struct Point2D {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(const Point2D&, const Point2D&) = default;
};

/// One batsman's figures in the innings (`myPlayScoreData`).
struct PlayScoreData {
  int total_runs = 0;
  int total6s = 0;
  int total4s = 0;
  int total_balls = 0;
  int bonusTarget = 0;
  int bonusRuns = 0;
  int bonusRuns_c = 0;
  /// Runs of consecutive boundaries (not persisted).
  int m_boundaryRun = 0;
};

/// The power-up in force (`myPowerup`): kind 0 = none.
struct Powerup {
  int type = 0;
  int amount = 0;
  /// Completed overs when the last power-up ended or an instant prize was paid.
  int lastOver = 0;
};

/// One segment of the spin wheel (`wheelItems`).
struct WheelItem {
  int type = 0;
  int amount = 0;
};

/// One mini-challenge record (`m_challenges`).
struct MiniChallenge {
  int type = 0;
  int ballsLeft = 0;
  int targetLeft = 0;
  int target = 0;
  int balls = 0;
  int reward = 0;
  int progress = 0;
};

/// What the match's numbers take from the game around them: the frame size and the design
/// scaling, random numbers and sound. The layer runs on the game manager's; a test can hand
/// in its own.
class MatchServices {
 public:
  virtual ~MatchServices() = default;
  virtual float frameWidth() const = 0;
  virtual float frameHeight() const = 0;
  /// The 640 x 960 design's x, y and mixed scaling to the frame.
  virtual float scaledX(float v) const = 0;
  virtual float scaledY(float v) const = 0;
  virtual float scaledMix(float v) const = 0;
  /// An unsigned 32-bit random value (the game's random source).
  virtual uint32_t randomNo() const = 0;
  /// Plays a sound effect once (silent while the sound is off).
  virtual void playEffect(const std::string& file) = 0;
};

/// The game manager's services (the manager is created on first use). Lives for the process.
MatchServices& gameManagerServices();

/// The engine-free half of the match layer. Every array index is kept inside its array: a
/// path never grows past kMaxPathPoints points whatever the numbers do.
class MatchCore : public FxLayerMath {
 public:
  static constexpr int kMaxPathPoints = 100;
  static constexpr int kShotCount = 19;
  /// Shot id meaning "no shot can reach the ball".
  static constexpr int kNoShot = 23;
  static constexpr int kBatsmanFrames = 54;
  static constexpr int kStanceAnim = 21;

  /// Both camera matrices cleared; every other member at its initialiser. `services` must
  /// outlive the core (the game manager's by default).
  explicit MatchCore(MatchServices& services = gameManagerServices());
  virtual ~MatchCore() = default;
  MatchCore(const MatchCore&) = delete;
  MatchCore& operator=(const MatchCore&) = delete;

  // ---- Hooks into the layer (the layer overrides them; the core alone does nothing) ------------

  /// Enters a level state (the layer runs the state's entry actions). Core: stores the id.
  virtual void SetLevelState(const int& state);
  /// Counts the ball and the over (returns completed overs). Core: nothing, returns 0.
  virtual int UpdateOver();
  /// The world layer is mirrored (a left-handed batsman). Core: false.
  virtual bool isWorldMirrored() const;
  /// A hit is going for four or six: the ball's trail becomes visible. Core: nothing.
  virtual void showBallTrail();
  /// Plays a sound effect once. Core: through GameManager too (silent with the sound off).
  virtual void playMatchEffect(const std::string& file);

  // ---- Screen, random and sound (through the services handed in) --------------------------------

  float frameWidth() const { return m_services->frameWidth(); }
  float frameHeight() const { return m_services->frameHeight(); }
  float scaledX(float v) const { return m_services->scaledX(v); }
  float scaledY(float v) const { return m_services->scaledY(v); }
  float scaledMix(float v) const { return m_services->scaledMix(v); }
  uint32_t randomNo() const { return m_services->randomNo(); }

  // ---- Cameras and projection --------------------------------------------------------------

  /// Slot 0: focal = frame height x 0.7, scale 150, the fixed matrix. Slot 1: 800 and 100.
  void SetCamera(const int& slot);
  /// Copies the fixed slot-0 matrix into `m`.
  void SetCamMatrix(Matrix& m);
  /// Projects one world point with camera slot 0 or 1 (screen pixels, y down).
  Point2D Find2DProjectionPoint(const int& slot, const Vec3& p) const;
  /// Projects the pitch corners, then the path (slot 0, 1, or 2 for both).
  void Find2DProjectionPoints(const int& slot);
  /// Projects every point of the path and its shadow, then the bounce point (slot 0).
  void Find2DTrajectoryProjectionPoints(const int& slot);
  /// The four pitch corners on the ground.
  void SetPitchCorners();

  // ---- Bowler and delivery -----------------------------------------------------------------

  /// Steps 1 to 3 of the choice of bowler: the kind (alternating fast and spin by over when
  /// `newOver`), the flags, the bowler index and its frame count. The layer adds the sprites.
  void chooseNextBowler(bool newOver);
  /// Run-up frames of the current bowler.
  int currentBowlerFrameCount() const;
  /// Frame at which the current bowler lets go (3, 6 fast; 8, 10, 12 spin).
  int currentBowlerWaitCount() const;
  /// Chooses line and length, builds the flight and the first bounce (arguments unused).
  void SetBowlingTrajectory(const int& a, const int& b);
  /// A parabolic path from `from` to `to` with flight time `time` (FX ticks).
  void ConstructTrajectory(const Vec3& from, const Vec3& to, FX time);
  /// Appends the bounce after the pitch point.
  void ConstructBouncingTrajectory();
  /// The ball bounces on from the end of its path (damped), one path.
  void ConstructReboundTrajectory();
  /// The ball is blocked back from its current point (sets `m_ballBlocked`).
  void ConstructBlockedTrajectory();
  /// One tick of ball movement: advances `m_ballStep`; at the end of the path counts
  /// `m_pathEnds` and either ends the ball (8th arrival) or bounces it on. True when the path
  /// was rebuilt by a bounce.
  bool AdvanceBall();

  // ---- Shots ---------------------------------------------------------------------------------

  /// Shot id at index 0..18; kNoShot for any other index.
  static int GetShotToPlay(const int& index);
  /// Index 0..18 of a shot id; -1 for an id that does not exist.
  static int GetShotIndex(const int& id);
  /// `m_batFramesPlayed` at which contact happens for shot `id` (1, or 3 for 18, 19, 20).
  static int ContactFrameCount(int id);
  /// First frame number of batsman animation `anim` (0..22).
  static int AnimStartFrame(int anim);
  /// Chooses `m_shotType` and `m_hitStep` for the delivery just built.
  void FindShotToPlay();
  /// At the tap: recomputes `m_hitStep` and the batsman's reach, keeping `shot`.
  void FindShotToPlay2(int shot);
  /// Settles the final shot id, its look and its animation.
  void SetShotImageID();
  /// Starts the swing.
  void PlayShot();
  /// The tap that plays a shot (the touch handler's third branch).
  void TapToPlay();
  /// One tick of the batsman's swing counters.
  void StepBatsmanAnimation();
  /// The frame number (0..53, or above when not drawn) the batsman shows now.
  int CurrentBatsmanFrame() const;
  /// Vertical design offset of the batsman sprite for `frame` (-35, or -26..-28 for 41..48).
  static int BatsmanFrameYOffset(int frame);
  /// `m_hitStep` - window <= `m_ballStep` <= `m_hitStep` + window.
  bool IsBallInTime() const;
  /// A swing meets the ball now: it just reached its contact frame, in time, not wide, not
  /// blocked.
  bool IsContactNow() const;
  /// The ball has gone past the bat without a hit (beyond the late end of the window).
  bool HasBallPassed() const;
  /// Shot id blocks the ball back when it passes (2, 4, 5, 9, 11, 13).
  static bool IsBlockingShot(int id);
  /// Builds the hit ball's path and decides its runs (`timed` is unused); settles the ball as
  /// a hit for those runs.
  void HitBall(bool timed);
  /// Settles how the ball in play ended (m_ballOutcome); m_ballRuns and m_isWide follow it.
  void settleBall(const BallOutcome& ball);
  /// Direction centre and spread (degrees) of a hit by shot id.
  void HitDirection(int id, int& centre, int& spread) const;
  /// Runs of a hit by shot id for the draw r (0..9).
  static int HitRuns(int id, int r);

  /// A hash of the fixed-point state of the ball and the batting numbers, for replays.
  uint64_t StateHash() const;

  /// 1: every tick counts as one time unit.
  int LastFrameDuration() const { return 1; }

  /// Not owned: the services handed in at construction.
  MatchServices* m_services;

  // ======== Members (the layer's; the names are the system's) ==================================

  // clock
  float m_tickAccum = 0.031f;
  float m_minuteClock = 60.0f;
  int m_minutsTaken = 0;

  // cameras
  GameCamera m_camera;
  int m_focal = 0;
  int m_projScale = 0;
  GameCamera m_camera2;
  int m_focal2 = 0;
  int m_projScale2 = 0;
  Vec3 m_pitchCorners[4] = {};
  Point2D m_pitchCorners2D[2][4] = {};

  // path
  FX m_gravity = 0;
  FX m_creaseX = 0;
  Vec3 m_trajectory[kMaxPathPoints] = {};
  uint16_t m_trajCount = 0;
  int m_ballStep = 0;
  int m_pathEnds = 0;
  Vec3 m_ballVel = {};
  Vec3 m_savedVel = {};
  FX m_swing = 0;
  bool m_swingOn = false;
  bool m_swingLeft = false;
  Vec3 m_bouncePoint = {};
  Point2D m_bounce2D;
  int m_lineIdx = 0;
  int m_lengthIdx = 0;
  Point2D m_ballPoints2D[2][kMaxPathPoints] = {};
  Point2D m_shadowPoints2D[2][kMaxPathPoints] = {};
  Point2D m_release2D;
  int m_hitStep = 0;

  // bowler and keeper
  int m_bowlerType = 2;
  bool m_spinBowling = false;
  bool m_isRoundtheWicket = false;
  int m_bolwer_index_fast = 0;
  int m_bolwer_index_slow = 0;
  int m_spinFrameCount = 13;
  int m_fastFrameCount = 9;
  int m_bowlerFrame = 0;
  float m_bowlerFrameTimer = 0;
  float m_newBallDelay = 0;
  /// Keeper home position (engine coordinates), set at match start.
  float m_keeperHomeX = 0;
  float m_keeperHomeY = 0;

  // ball sprites' state
  bool m_markerAnimated = false;
  bool m_ballOffScreen = false;

  // batting
  int m_shotType = kNoShot;
  bool m_shotStarted = false;
  int m_batFrame = 0;
  int m_batFramesPlayed = 0;
  /// The swing moved to its next frame on this tick (contact happens at that moment only).
  bool m_batFrameChanged = false;
  int m_batAnimTimer = 0;
  int m_batAnimStep = 55;
  int m_batFrameTime = 200;
  uint8_t m_leadInAnim = 0;
  uint8_t m_mainAnim = 0;
  int m_leadInFrames = 0;
  int m_mainFrames = 0;
  bool m_altFrames = false;
  bool m_revFrames = false;
  Vec3 m_batsmanWorld = {};
  Point2D m_batsman2D;
  float m_timingWindow = 3.0f;
  int m_ballRuns = 0;
  bool m_isWide = false;
  bool m_ballBlocked = false;
  /// The ball ran out of path eight times without passing the bat: it counts as passed.
  bool m_ballRanOut = false;
  /// How the ball in play ended, once settled (None until then and on every new ball).
  BallOutcome m_ballOutcome;

  // innings
  int m_levelState = LS_START;
  int m_stateTimer = 0;
  int m_curScore = 0;
  int m_wicket = 0;
  int m_numBalls = 0;
  int m_wideRuns = 0;
  int m_extraRuns = 0;
  int runs_in_over = 0;
  int m_target = 0;
  uint16_t m_maxBalls = 0;
  bool m_overEndPending = false;
  bool m_extraBallDelay = false;
  int m_batsmanType = 0;
  int m_sixCount = 0;
  int m_fourCount = 0;
  int m_sixCountInOver = 0;
  int m_fourCountInOver = 0;
  int runs_for_ball[6] = {-1, -1, -1, -1, -1, -1};
  int boundries_on_ball[6] = {-1, -1, -1, -1, -1, -1};
  int m_prevRunsForBall[6] = {-1, -1, -1, -1, -1, -1};
  int m_prevBoundries[6] = {-1, -1, -1, -1, -1, -1};
  char m_prevBallText[6][3] = {};
  PlayScoreData myPlayScoreData[5] = {};
  bool is100Done = false;
  bool is500Done = false;
  bool is1000Done = false;
  bool is2000Done = false;
  bool is5000Done = false;
  int cindex_batsman = 0;
  int cindex_bowler = 0;
  /// A four, six or out animation was shown for this ball: `LS_BALL_DONE` waits 10 more ticks.
  bool m_ballAnimShown = false;

  // features (message screens, mini challenges, no-ball review, spin wheel, add-ons)
  bool isPWShownFirstTime = false;
  Powerup myPowerup;
  bool isExWDone = false;
  /// Completed overs whose end-of-over checks have run. A dismissal undone on an over's sixth
  /// ball (the review's NOT OUT, the extra wicket) has had them run once already; the over's
  /// sixth ball bowled again does not run them a second time.
  int m_overChecksDone = 0;
  int errorCount = 0;
  int index_nbr = 0;
  int m_energyRetryAction = -1;
  int m_batsmanColorChoice = 0;
  int m_bowlerColorChoice = 0;
  /// The shot panel: kind shown (ShotInfoKind) and phase (ShotInfoPhase).
  int m_shotInfoKind = 0;
  int m_shotInfoPhase = 4;
  /// Mini challenges.
  MiniChallenge m_challenges[50] = {};
  int m_challengeIndex = 0;
  bool m_challengeActive = false;
  int m_challengeGap = 0;
  int m_challengeBaseBalls = 0;
  /// No-ball review.
  bool m_nbrAvailable = false;
  bool m_nbrNotOut = false;
  /// Spin wheel.
  WheelItem wheelItems[6] = {};
  float m_wheelAngle = 0;
  int m_wheelResult = -1;
  int m_wheelState = 0;
};
