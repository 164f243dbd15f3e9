#include "desktop/autoplay.h"

#include <cmath>
#include <cstdio>

#include "desktop/autoplay_match.h"
#include "desktop/autoplay_menus.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/renderer.h"
#include "engine/view.h"
#include "game/manager/game_manager.h"
#include "game/manager/store_keys.h"
#include "game/match/features/extra_wicket.h"
#include "game/match/features/no_ball_review.h"
#include "game/match/match_core.h"

namespace desktop {

namespace {

constexpr int kNewBall = LS_NEW_BALL;
constexpr int kDelivery = LS_DELIVERY;
constexpr int kBallHit = LS_BALL_HIT;

constexpr int kSetup = MSG_MATCH_SETUP, kRestart = MSG_RESTART, kWon = MSG_MATCH_WON,
              kOver = MSG_MATCH_OVER, kOverUp = MSG_OVER_UP, kMilestone = MSG_MILESTONE,
              kWheel = MSG_SPIN_WHEEL, kScoreboard = MSG_SCOREBOARD,
              kChallengeOffer = MSG_MINI_CH_OFFER, kChallengePassed = MSG_MINI_CH_PASSED,
              kChallengeFailed = MSG_MINI_CH_FAILED, kReview = MSG_NB_REVIEW,
              kExtraWicket = MSG_EXTRA_WICKET, kAddOns = MSG_ADDONS, kPaused = MSG_PAUSED,
              kOutOfEnergy = MSG_OUT_OF_ENERGY, kSetupAddOns = MSG_MATCH_SETUP_ADDONS;

constexpr int kReviewOffered = static_cast<int>(nbr::Phase::Offered);
constexpr int kReviewDecided = static_cast<int>(nbr::Phase::Decided);
// Frames the bot waits for a rewarded video it asked for before it answers the review again.
constexpr int kVideoWaitFrames = 180;

// A press that has not changed anything after this many frames is made again.
constexpr int kPressRetryFrames = 20;
// Taps on a button that change nothing before the bot gives up on it.
constexpr int kTapsBeforeGivingUp = 3;
// Frames a screen may show no button the bot is looking for before it gives up.
constexpr int kMissingButtonFrames = 30;
// Frames between two attempts at opening the pause screen to leave.
constexpr int kLeaveRetryFrames = 30;

// The bot's own generator (splitmix64): its choices repeat with the seed and do not draw
// from the game's sources, so the game sees the same numbers whatever the bot decides.
std::uint64_t nextRandom(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

GameManager* manager() { return GameManager::m_mySingleton; }

}  // namespace

// ---- Modes and options ------------------------------------------------------------------------

std::optional<AutoplayMode> parseAutoplayMode(const std::string& name) {
  if (name == "quick") return AutoplayMode::Quick;
  if (name == "versus") return AutoplayMode::Versus;
  if (name == "chase") return AutoplayMode::Chase;
  if (name == "tournament") return AutoplayMode::Tournament;
  return std::nullopt;
}

const char* autoplayModeName(AutoplayMode mode) {
  switch (mode) {
    case AutoplayMode::Quick: return "quick";
    case AutoplayMode::Versus: return "versus";
    case AutoplayMode::Chase: return "chase";
    case AutoplayMode::Tournament: return "tournament";
  }
  return "quick";
}

int defaultSkill(AutoplayMode mode) { return mode == AutoplayMode::Tournament ? 60 : 90; }

AutoplayConfig autoplayConfigFrom(const RunnerOptions& o) {
  AutoplayConfig c;
  c.mode = parseAutoplayMode(o.autoplay).value_or(AutoplayMode::Quick);
  c.seed = o.seed.value_or(1);
  c.leaveAfterBalls = o.autoplayBalls;
  c.resume = o.autoplayResume;
  c.overs = o.autoplayOvers;
  c.skill = o.autoplaySkill.value_or(defaultSkill(c.mode));
  c.screenshotDir = o.screenshotDir;
  c.reportPath = o.reportPath;
  return c;
}

RunnerOptions autoplayRunnerOptions(RunnerOptions o) {
  if (!o.seed) o.seed = 1;
  if (!o.frames) o.frames = kAutoplayFrameCap;
  // The bot pictures its screens; the match in between only when asked (--screenshot-every).
  if (!o.screenshotEveryGiven) o.screenshotDir.clear();
  return o;
}

// ---- Decisions --------------------------------------------------------------------------------

int tapLeadTicks(int shotId) {
  constexpr int kAnimStep = 55;
  const bool leadIn = shotId >= 18 && shotId <= 20;
  const int frameTime = leadIn ? 100 : 200;
  const int contactFrames = leadIn ? 3 : 1;
  const int ticksPerFrame = (frameTime + kAnimStep - 1) / kAnimStep;
  return contactFrames * ticksPerFrame;
}

bool shouldTap(const MatchSnapshot& s, const BallPlan& plan, bool tappedThisBall) {
  if (tappedThisBall || s.levelState != kDelivery || s.ballBlocked) return false;
  const int lead = tapLeadTicks(s.shotType);
  if (plan.timed) return s.ballStep >= s.hitStep - lead;
  // Too early: the contact frame must come before the window opens, or the bot leaves it.
  const int margin = static_cast<int>(std::ceil(s.timingWindow)) + 2;
  return s.hitStep - lead - margin >= s.ballStep;
}

ScreenAnswer answerFor(int screenId, const MatchSnapshot& s, bool leaving, std::uint32_t choice) {
  using K = ScreenAnswer::Kind;
  auto press = [](const char* button, const char* alternative = "") {
    ScreenAnswer a;
    a.kind = K::Press;
    a.button = button;
    a.alternative = alternative;
    return a;
  };
  auto pressTag = [](int tag) {
    ScreenAnswer a;
    a.kind = K::PressTag;
    a.itemTag = tag;
    return a;
  };
  switch (screenId) {
    case kSetup:
    case kAddOns:
    case kSetupAddOns: return press("GO");
    case kRestart: return press("NO");
    case kWon:
    case kOver: return press("MENU");
    case kOverUp:
    case kMilestone:
    case kChallengePassed:
    case kChallengeFailed: return press("RESUME");
    case kScoreboard: return press("RESUME");
    case kChallengeOffer: return press("ACCEPT");
    case kReview: {
      if (s.reviewPhase == kReviewDecided) return press("RESUME");
      if (s.reviewPhase != kReviewOffered) return ScreenAnswer{};  // the umpire decides: wait
      if (!leaving && choice % 3 == 0 && s.reviewVideoOffered) return pressTag(nbr::kVideoBoxTag);
      if (!leaving && choice % 3 == 1 && s.coins >= s.reviewCost) return pressTag(nbr::kCoinsBoxTag);
      return press("SKIP");
    }
    // An owned extra wicket is taken (only RESUME is shown); one for the price sometimes.
    case kExtraWicket:
      if (s.extraWicketOwned) return press("RESUME");
      if (!leaving && choice % 2 == 0 && exw::canBuy(s.coins)) return press("GET");
      return press("END GAME");
    case kPaused: return leaving ? press("END GAME") : press("RESUME");
    case kWheel: {
      ScreenAnswer a;
      if (s.wheelState == WHEEL_READY) {
        a.kind = K::PressTag;
        a.itemTag = hud::kWheelSpinTag;
      } else if (s.wheelState == WHEEL_SHOWS_RESULT) {
        a.kind = K::TapAnywhere;
      }
      return a;
    }
    case kOutOfEnergy:
    default: {
      ScreenAnswer a;
      a.kind = K::GiveUp;
      return a;
    }
  }
}

std::optional<std::string> resultFor(int screenId, AutoplayMode mode, const MatchSnapshot& s) {
  if (screenId == kWon) return std::string(results::kWon);
  if (screenId != kOver) return std::nullopt;
  switch (mode) {
    case AutoplayMode::Tournament: return std::string(results::kInningsOver);
    case AutoplayMode::Versus: return std::string(results::kTurnPassed);
    case AutoplayMode::Quick:
    case AutoplayMode::Chase:
      // One run short of the target is a tie (the target is the score to beat plus one).
      return std::string(s.score == s.target - 1 ? results::kTied : results::kLost);
  }
  return std::nullopt;
}

// ---- The driver -------------------------------------------------------------------------------

Autoplay::Autoplay(AutoplayConfig config) : m_config(std::move(config)) {
  m_rng = m_config.seed ^ 0xA5A5F00DCAFEull;
  // The screens' choices draw from a generator of their own: the swings stay as they were.
  m_choiceRng = m_config.seed ^ 0x5EEDC401CEull;
  m_report.mode = autoplayModeName(m_config.mode);
  m_report.seed = m_config.seed;
}

RunnerHooks Autoplay::hooks() {
  RunnerHooks h;
  h.beforeLaunch = [this](RunContext& c) { beforeLaunch(c); };
  h.beforeFrame = [this](RunContext& c) { beforeFrame(c); };
  h.afterFrame = [this](RunContext& c) { afterFrame(c); };
  h.atEnd = [this](RunContext& c) { atEnd(c); };
  return h;
}

void Autoplay::beforeLaunch(RunContext& c) {
  // Match-making answers a first turn with a new opponent and a chase with a friend's score.
  host::DesktopHostConfig& hc = c.host.config();
  if (m_config.mode == AutoplayMode::Versus) {
    hc.opponentScore = -1;
    hc.offerPendingChallenge = false;
  }
  // A chase takes the friend's answer to a turn passed earlier, or a fixed score.
  if (m_config.mode == AutoplayMode::Chase && hc.opponentScore < 0 && !host::DesktopHost::pendingChallenge())
    hc.opponentScore = kDefaultChaseScore;
  if (!m_config.screenshotDir.empty()) engine::FileUtils::createDirectories(m_config.screenshotDir);
}

void Autoplay::noteState() {
  GameManager* g = manager();
  if (!g) return;
  if (m_report.states.empty() || m_report.states.back() != g->currentState)
    m_report.states.push_back(g->currentState);
}

void Autoplay::adjustMatchSettings() {
  if (m_settingsAdjusted) return;
  m_settingsAdjusted = true;
  GameManager* g = GameManager::sharedGameManager();
  if (m_config.mode == AutoplayMode::Quick && m_config.overs) {
    // The drawn run rate kept over the overs asked for.
    const int rate = g->totalOvers > 0 ? g->targetRuns / g->totalOvers : 0;
    g->totalOvers = *m_config.overs;
    g->targetRuns = rate * g->totalOvers;
  }
  if (m_config.adjustSettings) m_config.adjustSettings(*g);
}

void Autoplay::walkMenus(RunContext& c) {
  GameManager* g = GameManager::sharedGameManager();
  const int state = g->currentState;
  if (state == STATE_IN_GAME) {
    m_phase = Phase::Playing;
    return;
  }
  engine::Node* screen = autoplay_menus::screenOnStage(state);
  if (!screen) return;  // fading in or out
  if (state != m_menuState || screen != m_menuScreen) {
    m_menuState = state;
    m_menuScreen = screen;
    m_menuSince = c.frame;
    m_menuLastPress = -1;
    m_menuPresses = 0;
    m_menuShot = false;
    m_menuLastStep.clear();
  }
  // The mode screen has written the settings by the time the intro runs.
  if (state == STATE_INTRO_ANIM) adjustMatchSettings();
  // Look (and take the screen's picture) first, as with the message screens.
  if (c.frame - m_menuSince < m_config.thinkFrames) return;
  if (!m_config.screenshotDir.empty() && !m_menuShot) return;
  autoplay_menus::MenuStep step = autoplay_menus::menuStepFor(state, screen, m_config.mode, m_config.resume);
  // A press that changed the screen leads to the next step at once; the same step again
  // waits, in case the first press is still on its way.
  if (step.what != m_menuLastStep) {
    m_menuLastStep = step.what;
    m_menuPresses = 0;
  } else if (m_menuLastPress >= 0 && c.frame - m_menuLastPress < kPressRetryFrames) {
    return;
  }
  switch (step.kind) {
    case autoplay_menus::MenuStep::Kind::Wait: return;
    case autoplay_menus::MenuStep::Kind::GiveUp: finish(c, kAutoplayUnfinished, step.what); return;
    case autoplay_menus::MenuStep::Kind::BackKey: backKey(); break;
    case autoplay_menus::MenuStep::Kind::Tap: {
      if (m_menuPresses >= kTapsBeforeGivingUp) {
        finish(c, kAutoplayUnfinished, "the " + step.what + " button does not answer taps");
        return;
      }
      // The balance and energy the match starts from, as at the last press on the way (the
      // one that leads into the match: nothing changes them after it).
      m_report.coinsBefore = g->getMyVuduDarav();
      m_report.energyBefore = g->getIntegerForKey(keys::GDS_TR_LIVES2V19);
      engine::Vec2 p = autoplay_match::worldCentre(step.item);
      tapAt(p.x, p.y);
      break;
    }
  }
  ++m_menuPresses;
  m_menuLastPress = c.frame;
}

void Autoplay::finish(RunContext& c, int status, const std::string& error) {
  if (!error.empty() && m_report.error.empty()) m_report.error = error;
  if (!error.empty()) engine::log("autoplay: %s", error.c_str());
  m_phase = Phase::Done;
  c.exitStatus = status;
  c.stopRequested = true;
}

void Autoplay::tapAt(float x, float y) {
  engine::View* view = engine::Director::shared().getView();
  if (!view) return;
  engine::Vec2 p = view->designToFramePixels(engine::Vec2(x, y));
  view->queueTouchBegan(0, p.x, p.y);
  view->queueTouchEnded(0, p.x, p.y);
}

void Autoplay::screenshot(const std::string& name) {
  if (m_config.screenshotDir.empty()) return;
  engine::Director& director = engine::Director::shared();
  engine::Renderer* renderer = director.getRenderer();
  if (!renderer) return;
  // Should the frame not have been asked for in time, its scene as it stands is the nearest.
  if (!director.isPictureUpToDate() && director.getRunningScene()) {
    engine::log("autoplay: frame %ld was not drawn in time for %s; drawn now", m_frame + 1, name.c_str());
    director.drawNow();
  }
  std::string path = m_config.screenshotDir + "/" + name;
  if (!renderer->saveScreenshot(path)) engine::log("autoplay: cannot write %s", path.c_str());
}

void Autoplay::beforeFrame(RunContext& c) {
  decide(c);
  // The picture is of the frame as drawn in its own step, so it is asked for beforehand.
  if (pictureMayFollow(c.frame + 1)) engine::Director::shared().requestDraw();
}

bool Autoplay::pictureMayFollow(long frame) const {
  if (m_config.screenshotDir.empty() || m_phase == Phase::Done) return false;
  // A screen noted after this frame could have its picture taken at once.
  if (m_config.thinkFrames <= 1) return true;
  if (m_phase == Phase::Menus || m_phase == Phase::Launching)
    return m_menuState >= 0 && !m_menuShot && frame - m_menuSince >= m_config.thinkFrames - 1;
  return m_screen != 0 && !m_screenShot && frame - m_screenSince >= m_config.thinkFrames - 1;
}

void Autoplay::decide(RunContext& c) {
  m_frame = c.frame;
  if (m_phase == Phase::Done) return;
  if (m_phase == Phase::Launching) {
    m_phase = Phase::Menus;
    noteState();
  }
  if (m_phase == Phase::Menus) {
    walkMenus(c);
    if (m_phase != Phase::Playing) return;
  }

  MatchSnapshot s = autoplay_match::snapshot();
  if (s.gameState != STATE_IN_GAME) {
    // The match was left: through a result screen, by the bot leaving, or otherwise.
    if (m_leftAt < 0) m_leftAt = c.frame;
    if (c.frame - m_leftAt >= m_config.settleFrames) {
      if (m_resultSeen || m_leaving)
        finish(c, 0);
      else
        finish(c, kAutoplayUnfinished, "the match was left before a result");
    }
    return;
  }
  if (!s.layerOnStage) return;  // still fading in
  if (!m_matchNoted) {
    m_matchNoted = true;
    GameManager* g = GameManager::sharedGameManager();
    m_report.target = g->targetRuns;
    m_report.overs = g->totalOvers;
    m_report.wicketsAvailable = g->totalWickets;
  }
  m_report.runs = s.score;
  m_report.wickets = s.wickets;
  m_report.balls = s.balls;
  m_report.resumed = s.matchResumed;

  if (s.msgState != 0) {
    answerScreen(c, s);
    return;
  }
  if (m_config.leaveAfterBalls && s.balls >= *m_config.leaveAfterBalls && s.levelState == kNewBall) {
    // Leave between balls, the way a player does: the back key opens the pause screen,
    // whose END GAME then takes the match to the main menu.
    if (!m_leaving || c.frame - m_lastPress >= kLeaveRetryFrames) {
      m_leaving = true;
      m_lastPress = c.frame;
      backKey();
    }
    return;
  }
  if (s.challengeAlertShown && s.levelState == kNewBall &&
      (m_lastAlertTap < 0 || c.frame - m_lastAlertTap >= kPressRetryFrames)) {
    // A challenge on offer is taken: its alert is tapped between balls (the offer's ACCEPT
    // follows as a screen answer).
    m_lastAlertTap = c.frame;
    tapAt(s.alertX, s.alertY);
    return;
  }
  bat(s);
}

void Autoplay::bat(const MatchSnapshot& s) {
  if (s.levelState != m_lastLevelState) {
    if (s.levelState == kNewBall) {
      m_plan.timed = static_cast<int>(nextRandom(m_rng) % 100) < m_config.skill;
      m_tapped = false;
      m_tapPointKnown = false;
    }
    if (s.levelState == kBallHit && m_lastLevelState == kDelivery) ++m_report.hits;
    m_lastLevelState = s.levelState;
  }
  if (!shouldTap(s, m_plan, m_tapped)) return;
  if (!m_tapPointKnown) {
    engine::Vec2 p = autoplay_match::freeTapPoint();
    m_tapX = p.x;
    m_tapY = p.y;
    m_tapPointKnown = true;
  }
  tapAt(m_tapX, m_tapY);
  m_tapped = true;
  ++m_report.swings;
}

void Autoplay::backKey() {
  if (engine::View* view = engine::Director::shared().getView()) {
    view->queueKeyPressed(engine::KeyCode::Back);
    view->queueKeyReleased(engine::KeyCode::Back);
  }
}

void Autoplay::answerScreen(RunContext& c, const MatchSnapshot& s) {
  if (m_screen != s.msgState) return;  // not yet noted (it opened during this frame's update)
  if (c.frame - m_screenSince < m_config.thinkFrames) return;
  if (!m_config.screenshotDir.empty() && !m_screenShot) return;  // look (and take its picture) first
  if (m_lastPress >= 0 && c.frame - m_lastPress < kPressRetryFrames) return;

  if (s.overlayUp) {
    // A prompt or popup over the screen: its back key closes it (the screen's buttons do
    // nothing until then).
    backKey();
    m_lastPress = c.frame;
    return;
  }
  // A video asked for on the review: its reward starts the review; until then, wait.
  if (s.msgState == kReview && s.reviewPhase == kReviewOffered && m_videoPressedAt >= 0 &&
      c.frame - m_videoPressedAt < kVideoWaitFrames)
    return;
  ScreenAnswer a = answerFor(s.msgState, s, m_leaving, m_screenChoice);
  if (s.msgState == kReview && a.kind == ScreenAnswer::Kind::PressTag && a.itemTag == nbr::kVideoBoxTag)
    m_videoPressedAt = c.frame;
  engine::MenuItem* item = nullptr;
  switch (a.kind) {
    case ScreenAnswer::Kind::Wait: return;
    case ScreenAnswer::Kind::GiveUp: {
      char why[64];
      std::snprintf(why, sizeof why, "no answer to message screen %d", s.msgState);
      finish(c, kAutoplayUnfinished, why);
      return;
    }
    case ScreenAnswer::Kind::TapAnywhere:
      // Where the screen's screen-wide item is drawn and none of its buttons is: a fixed
      // point fell on a button on some frames (or off the screen), and the run hung there.
      if (std::optional<engine::Vec2> p = autoplay_match::tapAnywherePoint()) {
        if (m_tapsAnywhere >= kTapsBeforeGivingUp) {
          char why[96];
          std::snprintf(why, sizeof why, "message screen %d does not close on a tap", s.msgState);
          finish(c, kAutoplayUnfinished, why);
          return;
        }
        tapAt(p->x, p->y);
        ++m_tapsAnywhere;
      } else if (c.frame - m_screenSince >= m_config.thinkFrames + kMissingButtonFrames) {
        char why[96];
        std::snprintf(why, sizeof why, "message screen %d shows nowhere to tap", s.msgState);
        finish(c, kAutoplayUnfinished, why);
        return;
      }
      m_lastPress = c.frame;
      return;
    case ScreenAnswer::Kind::Press:
      item = autoplay_match::findScreenItem(a.button);
      if (!item && !a.alternative.empty()) item = autoplay_match::findScreenItem(a.alternative);
      break;
    case ScreenAnswer::Kind::PressTag: item = autoplay_match::findScreenItemByTag(a.itemTag); break;
  }
  if (!item) {
    if (c.frame - m_screenSince < m_config.thinkFrames + kMissingButtonFrames) return;
    if ((s.msgState == kReview || s.msgState == kExtraWicket) && m_pressesOnScreen < kTapsBeforeGivingUp) {
      // Their back key declines, as SKIP and END GAME do.
      backKey();
      ++m_pressesOnScreen;
      ++m_report.forcedPresses;
      m_lastPress = c.frame;
      return;
    }
    char why[96];
    std::snprintf(why, sizeof why, "message screen %d shows no \"%s\" button", s.msgState,
                  a.kind == ScreenAnswer::Kind::PressTag ? "tagged" : a.button.c_str());
    finish(c, kAutoplayUnfinished, why);
    return;
  }
  if (m_pressesOnScreen >= kTapsBeforeGivingUp) {
    // A button that takes no taps is a fault a player would meet: the run ends on it.
    char why[128];
    std::snprintf(why, sizeof why, "the \"%s\" button of message screen %d does not answer taps",
                  a.kind == ScreenAnswer::Kind::PressTag ? "tagged" : a.button.c_str(), s.msgState);
    finish(c, kAutoplayUnfinished, why);
    return;
  }
  engine::Vec2 p = autoplay_match::worldCentre(item);
  tapAt(p.x, p.y);
  ++m_pressesOnScreen;
  m_lastPress = c.frame;
}

void Autoplay::noteScreen(RunContext& c, const MatchSnapshot& s) {
  if (s.gameState != STATE_IN_GAME || s.msgState == m_screen) return;
  m_screen = s.msgState;
  m_screenSince = c.frame;
  m_screenChoice = static_cast<std::uint32_t>(nextRandom(m_choiceRng) >> 32);
  m_videoPressedAt = -1;
  m_pressesOnScreen = 0;
  m_tapsAnywhere = 0;
  m_lastPress = -1;
  m_screenShot = false;
  if (m_screen == 0) return;
  m_report.screens.push_back(m_screen);
  if (std::optional<std::string> result = resultFor(m_screen, m_config.mode, s)) {
    m_report.result = *result;
    m_report.runs = s.score;
    m_report.wickets = s.wickets;
    m_report.balls = s.balls;
    m_resultSeen = true;
  }
}

void Autoplay::afterFrame(RunContext& c) {
  if (m_phase == Phase::Done) return;
  noteState();
  if (m_phase == Phase::Menus) {
    // The menu screen as the bot is about to press on it.
    if (m_menuState >= 0 && !m_menuShot && c.frame - m_menuSince >= m_config.thinkFrames - 1 &&
        autoplay_menus::screenOnStage(m_menuState) == m_menuScreen && m_menuScreen) {
      m_menuShot = true;
      char name[64];
      std::snprintf(name, sizeof name, "%03d_menu_state%d_f%06ld.png", ++m_shots, m_menuState, c.frame);
      screenshot(name);
    }
    return;
  }
  if (m_phase != Phase::Playing) return;
  MatchSnapshot s = autoplay_match::snapshot();
  noteScreen(c, s);
  // The screen as the bot is about to answer it: drawn by now, and on stage (the match's
  // scene has finished fading in).
  if (m_screen != 0 && !m_screenShot && s.msgState == m_screen && s.layerOnStage &&
      c.frame - m_screenSince >= m_config.thinkFrames - 1) {
    m_screenShot = true;
    char name[64];
    std::snprintf(name, sizeof name, "%03d_screen%02d_f%06ld.png", ++m_shots, m_screen, c.frame);
    screenshot(name);
  }
}

void Autoplay::atEnd(RunContext& c) {
  m_report.frames = c.frame;
  // A stop asked for by a signal is a clean end: the report says "stopped" and the run exits 0.
  if (c.stopSignal && m_phase != Phase::Done) m_report.result = results::kStopped;
  if (m_phase != Phase::Done && c.exitStatus == 0 && !c.stopSignal) {
    c.exitStatus = kAutoplayUnfinished;
    if (m_report.error.empty())
      m_report.error = m_phase == Phase::Launching || m_phase == Phase::Menus
                           ? "the game ended before the match began"
                           : "the run ended before a result";
  }
  if (m_leaving && !m_resultSeen) m_report.result = results::kStopped;
  if (GameManager* g = manager()) {
    m_report.coinsAfter = g->getMyVuduDarav();
    m_report.energyAfter = g->getIntegerForKey(keys::GDS_TR_LIVES2V19);
    m_report.highScoreQuickPlay = g->getIntegerForKey(keys::GDS_HIGHSCORE_QUICK_PLAY);
    m_report.highScoreTournament = g->getIntegerForKey(keys::GDS_HIGHSCORE_TOURNAMENT);
    m_report.tournamentSaved = GameManager::IsTournamentSaved();
    const int row = m_config.mode == AutoplayMode::Tournament ? 1 : 0;
    m_report.matchRecords.assign(std::begin(g->matchRecords[row]), std::end(g->matchRecords[row]));
  }
  takeCallLog(c.host.calls(), m_report);
  char name[48];
  std::snprintf(name, sizeof name, "end_f%06ld.png", c.frame);
  screenshot(name);
  if (!m_config.reportPath.empty()) {
    std::string error;
    if (!writeReportFile(m_config.reportPath, m_report, &error)) {
      std::fprintf(stderr, "tavrin-cricket: %s\n", error.c_str());
      if (c.exitStatus == 0) c.exitStatus = 1;
    }
  }
}

}  // namespace desktop
