// The autoplay driver: a bot that plays one match of the game through the runner, the way a
// player would, so an innings can be watched (screenshots) and checked (the JSON report)
// from outside the tests.
//
// Owns: the bot (its plan for each ball, its answers to the message screens), the mode's
// match settings it writes before entering the match, the screenshots it takes at each
// message screen and the report. Depends on: desktop/runner.h (hooks), desktop/report.h,
// the engine (director, view input queue, nodes, menus, labels, renderer), GameManager and
// the match layer (read through desktop/autoplay_match.h).
//
// How it plays: like a player, from the main menu. It reads the screen on stage and
// presses its buttons by taps at the positions where they are drawn, and the back key, all
// queued on the view (the same path as the window's mouse and Esc), never through a
// handler: the day's bonus panel is closed, the mode button taken, START (RESUME, RANDOM
// for a versus match) pressed on the mode screen and SKIP on the intro (autoplay_menus.h
// maps each menu screen to its step). In the match, every frame: while a message screen is
// up it presses that screen's button (answerFor maps each screen to its answer), otherwise
// it taps to swing, timed from the ball's path index against the index where the ball
// meets the bat; between balls it takes the mini-challenge offer from its alert; after a
// wicket it asks for the no-ball review by video or with coins, or skips it, by a seeded draw
// of its own, and on the extra-wicket offer it takes an owned wicket and sometimes buys one
// when it can pay. The run ends a few frames after a result screen was answered, or after the
// bot left the match (--balls). The report lists the game states passed through.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "desktop/report.h"
#include "desktop/runner.h"

class GameManager;

namespace engine {
class Node;
class MenuItem;
}  // namespace engine

namespace desktop {

enum class AutoplayMode { Quick, Versus, Chase, Tournament };

/// "quick", "versus", "chase" or "tournament"; nullopt for any other text.
std::optional<AutoplayMode> parseAutoplayMode(const std::string& name);
const char* autoplayModeName(AutoplayMode mode);

/// The share of balls (percent) the bot times well when --skill is not given: enough to win
/// most chases; a tournament bot misses more often so its innings ends.
int defaultSkill(AutoplayMode mode);
/// The score the match-making answer carries in a chase when --opponent-score is not given
/// and no friend has answered a passed turn (DesktopHost::pendingChallenge).
inline constexpr int kDefaultChaseScore = 40;

struct AutoplayConfig {
  AutoplayMode mode = AutoplayMode::Quick;
  /// Seeds the bot's own choices (the game's sources are seeded by the runner).
  std::uint64_t seed = 1;
  /// Leave the match (pause screen, END GAME) once this many balls are bowled.
  std::optional<long> leaveAfterBalls;
  /// Continue the saved tournament.
  bool resume = false;
  /// Quick play over this many overs (the drawn run rate kept).
  std::optional<int> overs;
  /// Percent of balls timed well; the rest are swung at too early.
  int skill = 90;
  /// PNGs at every message screen and at the end (empty: none).
  std::string screenshotDir;
  /// The report file (empty: none).
  std::string reportPath;
  /// Frames the bot looks at a message screen before answering it.
  int thinkFrames = 6;
  /// Frames the run goes on after the match was left (the main menu fades in).
  int settleFrames = 40;
  /// Runs once the mode screen has written the match settings, during the intro, before
  /// the match is entered (tests shorten matches or change settings here; a resumed
  /// tournament goes straight in and skips it). May be empty.
  std::function<void(GameManager&)> adjustSettings;
};

/// The autoplay configuration for the runner's options (mode, seed, --balls, --resume,
/// --overs, --skill, --screenshots, --report).
AutoplayConfig autoplayConfigFrom(const RunnerOptions& options);
/// The runner options an autoplay run needs: the seed given (or 1), no frame limit of the
/// plain headless run (a generous cap instead) and periodic screenshots only when
/// --screenshot-every was given (the bot takes its own at every screen).
RunnerOptions autoplayRunnerOptions(RunnerOptions options);
/// Frames after which a bot run gives up (about four hours of play at 60 frames a second).
inline constexpr long kAutoplayFrameCap = 1000000;
/// Exit status of a run that ended without reaching a result or leaving as asked.
inline constexpr int kAutoplayUnfinished = 3;

// ---- What the bot reads ---------------------------------------------------------------------

/// The part of the game the bot looks at each frame.
struct MatchSnapshot {
  int gameState = 0;
  int msgState = 0;
  /// A match layer exists and is the running scene's (not fading in or out).
  bool layerOnStage = false;
  int levelState = 0;
  int ballStep = 0;
  int hitStep = 0;
  int shotType = 23;
  float timingWindow = 3.0f;
  bool ballBlocked = false;
  int score = 0;
  int wickets = 0;
  int balls = 0;
  int target = 0;
  int wheelState = 0;
  bool matchResumed = false;
  /// A modal layer (coin shop, social-login prompt, information popup) sits over the match.
  bool overlayUp = false;
  /// The mini-challenge alert is shown on the HUD, centred at (alertX, alertY) in design
  /// coordinates.
  bool challengeAlertShown = false;
  float alertX = 0, alertY = 0;
  /// The player's VuduDarav.
  int coins = 0;
  /// The no-ball review on screen 12: where it stands (0 offered, 1 deciding, 2 decided), the
  /// price of a coin review, and whether its video box is offered.
  int reviewPhase = 0;
  int reviewCost = 0;
  bool reviewVideoOffered = false;
  /// Screen 13 offers the wicket of an owned add-on (only RESUME shows).
  bool extraWicketOwned = false;
};

/// Ticks from the tap to the bat's contact frame for shot `shotId`: the swing's first
/// frame change (4 ticks at frame time 200, step 55), or three lead-in frames at frame time
/// 100 for shots 18 to 20.
int tapLeadTicks(int shotId);

/// The bot's plan for one ball.
struct BallPlan {
  /// Swing in time (true) or too early (false, a swing and a miss).
  bool timed = true;
};

/// Whether the bot taps now: in the delivery, once per ball, at the path index that puts
/// the contact frame on the ball's meeting index (a timed plan), or as soon as the ball is
/// out of the bowler's hand when that is safely early (a mistimed plan; otherwise it
/// leaves the ball).
bool shouldTap(const MatchSnapshot& s, const BallPlan& plan, bool tappedThisBall);

/// What the bot does on a message screen.
struct ScreenAnswer {
  enum class Kind {
    /// Look again next frame (e.g. the wheel is spinning).
    Wait,
    /// Press the menu item whose caption reads `button` (the first of `button` and
    /// `alternative` that is shown).
    Press,
    /// Press the menu item with tag `itemTag`.
    PressTag,
    /// Tap the middle of the screen.
    TapAnywhere,
    /// Nothing the bot can answer: stop the run.
    GiveUp,
  };
  Kind kind = Kind::Wait;
  std::string button;
  std::string alternative;
  int itemTag = -1;
};

/// The answer to screen `screenId`; `leaving` while the bot is on its way out (--balls).
/// `choice` is the bot's own draw for the screen (seeded): on the review it picks the video
/// (0 of 3) or the coins (1 of 3, when it can pay) over SKIP; on the paid extra-wicket offer
/// it takes the wicket for the price on an even draw when it can pay, else declines.
ScreenAnswer answerFor(int screenId, const MatchSnapshot& s, bool leaving, std::uint32_t choice = 0);

/// The result a result screen stands for (screen 3 or 4), or nullopt for other screens.
std::optional<std::string> resultFor(int screenId, AutoplayMode mode, const MatchSnapshot& s);

// ---- The driver ---------------------------------------------------------------------------

class Autoplay {
 public:
  explicit Autoplay(AutoplayConfig config);

  /// Hooks for runGame; they refer to this object, which must outlive the run.
  RunnerHooks hooks();
  /// The report so far (complete once the run has ended).
  const AutoplayReport& report() const { return m_report; }
  const AutoplayConfig& config() const { return m_config; }

 private:
  enum class Phase { Launching, Menus, Playing, Leaving, Done };

  void beforeLaunch(RunContext& c);
  void beforeFrame(RunContext& c);
  /// What the bot does before frame c.frame + 1 (beforeFrame, less the drawing request).
  void decide(RunContext& c);
  /// Whether afterFrame may take a screen's picture once frame `frame` has been stepped
  /// (that frame is then asked to be drawn: a headless run draws no other).
  bool pictureMayFollow(long frame) const;
  void afterFrame(RunContext& c);
  void atEnd(RunContext& c);

  /// One step through the menus toward the match (a tap or the back key), or the run's end
  /// with an error when the menus stand in the way.
  void walkMenus(RunContext& c);
  /// The settings the mode screen wrote, changed as --overs and adjustSettings ask.
  void adjustMatchSettings();
  /// The game state now, added to the report's list when it changed.
  void noteState();
  void bat(const MatchSnapshot& s);
  void answerScreen(RunContext& c, const MatchSnapshot& s);
  void noteScreen(RunContext& c, const MatchSnapshot& s);
  void finish(RunContext& c, int status, const std::string& error = std::string());
  /// Queues a tap (touch down and up) at the design point `p`.
  void tapAt(float x, float y);
  /// Queues a press and release of the back key.
  void backKey();
  void screenshot(const std::string& name);

  AutoplayConfig m_config;
  AutoplayReport m_report;
  Phase m_phase = Phase::Launching;
  std::uint64_t m_rng = 0;
  std::uint64_t m_choiceRng = 0;
  // per ball
  BallPlan m_plan;
  bool m_tapped = false;
  int m_lastLevelState = -1;
  bool m_tapPointKnown = false;
  float m_tapX = 0, m_tapY = 0;
  // per screen
  int m_screen = 0;
  long m_screenSince = 0;
  long m_lastPress = -1;
  int m_pressesOnScreen = 0;
  int m_tapsAnywhere = 0;
  bool m_screenShot = false;
  int m_shots = 0;
  // per menu screen
  int m_menuState = -1;
  const engine::Node* m_menuScreen = nullptr;  // not owned; compared, never used
  long m_menuSince = 0;
  long m_menuLastPress = -1;
  int m_menuPresses = 0;
  std::string m_menuLastStep;
  bool m_menuShot = false;
  bool m_settingsAdjusted = false;
  bool m_matchNoted = false;
  bool m_resultSeen = false;
  long m_lastAlertTap = -1;
  /// The bot's draw for the screen now up.
  std::uint32_t m_screenChoice = 0;
  /// Frame of the press on the review's video box (-1: none on this screen).
  long m_videoPressedAt = -1;
  bool m_leaving = false;
  long m_leftAt = -1;
  long m_frame = 0;
};

}  // namespace desktop
