// Every number code of the match in one place: level states, message-screen ids, shot-panel
// kinds and phases, add-on numbers, power-up kinds, match-record indices, and the tags and
// z-orders of the nodes the match lays on its layer. Stored and persisted numbers keep their
// values; code, tests and tools name them from here instead of writing the number.
//
// Owns nothing (constants only). Depends on nothing, so any match file, test or tool can use it.
#pragma once

/// The level state of the ball (`m_levelState`).
enum LevelState : int {
  LS_START = 0,
  LS_NEW_BALL = 1,
  LS_DELIVERY = 2,
  LS_BALL_HIT = 3,
  LS_BALL_MISSED = 4,
  LS_BALL_DONE = 5,
  LS_MATCH_WON = 6,
  LS_MATCH_LOST = 7,
  LS_OVER_END = 8,
  LS_WICKET = 9,
};

/// The message screens laid over a match; the value is held in `ingame_msg_state` while shown.
enum MsgScreenId : int {
  MSG_MATCH_SETUP = 1,
  MSG_RESTART = 2,
  MSG_MATCH_WON = 3,
  MSG_MATCH_OVER = 4,
  MSG_OVER_UP = 5,
  MSG_MILESTONE = 6,
  MSG_SPIN_WHEEL = 7,
  MSG_SCOREBOARD = 8,
  MSG_MINI_CH_OFFER = 9,
  MSG_MINI_CH_PASSED = 10,
  MSG_MINI_CH_FAILED = 11,
  MSG_NB_REVIEW = 12,
  MSG_EXTRA_WICKET = 13,
  MSG_ADDONS = 14,
  MSG_PAUSED = 15,
  MSG_OUT_OF_ENERGY = 16,
  MSG_MATCH_SETUP_ADDONS = 17,
};

/// What the shot panel shows (`m_shotInfoKind`).
enum ShotInfoKind : int {
  SHOT_INFO_NONE = 0,
  SHOT_INFO_FOUR = 3,
  SHOT_INFO_SIX = 4,
  SHOT_INFO_OUT = 5,
  SHOT_INFO_WIDE = 6,
};

/// Where the shot panel is (`m_shotInfoPhase`).
enum ShotInfoPhase : int {
  /// Sliding out after a tap.
  SHOT_PHASE_LEAVING = 1,
  /// Fully up: a tap hides it.
  SHOT_PHASE_WAITING = 3,
  /// Hidden off screen.
  SHOT_PHASE_HIDDEN = 4,
};

/// Add-on numbers: the "%d" of "GDS_iSpend_%d" (owned count) and "GDS_iSpend_%d_isOn"
/// (keys::kAddOnCount of them).
enum AddOn : int {
  ADDON_NO_ADS = 0,
  ADDON_RUNS_15X = 1,
  ADDON_EXTRA_WICKET = 2,
};

/// Power-up kinds (`myPowerup.type`, persisted); 0 is none. There is no kind 4.
enum PowerupKind : int {
  POWERUP_NONE = 0,
  POWERUP_RUNS_15X = 1,
  POWERUP_EXTRA_RUNS = 2,
  POWERUP_COINS = 3,
  POWERUP_EASY_OVER = 5,
  POWERUP_NOT_OUT = 6,
};

/// Where the spin wheel is (`m_wheelState`).
enum WheelState : int {
  WHEEL_IDLE = 0,
  WHEEL_READY = 1,
  WHEEL_SPINNING = 2,
  WHEEL_SHOWS_RESULT = 3,
};

/// Indices of the per-mode match records (GameManager::matchRecords, "GDS_mr_%d_%d").
enum MatchRecord : int {
  MR_MATCHES_STARTED = 0,
  MR_OVERS = 1,
  MR_RUNS = 2,
  MR_MATCHES_WON = 3,
  MR_MATCHES_NOT_WON = 4,
  MR_BEST_RUNS = 5,
  MR_BEST_INNINGS = 6,
  MR_BEST_OVERS = 7,
  /// Innings by the highest band of runs the batsman passed (a band up moves the innings up).
  MR_BAND_100 = 8,
  MR_BAND_500 = 9,
  MR_BAND_1000 = 10,
  MR_BAND_2000 = 11,
  MR_BAND_5000 = 12,
};

/// Tags and z-orders of the nodes on the match layer and on its message screens.
namespace hud {

// z-orders on the match layer
inline constexpr int kShotPanelZ = 2;
inline constexpr int kHudZ = 4;
inline constexpr int kTapHintZ = 5;
inline constexpr int kMsgScreenZ = 6;
inline constexpr int kAnimationZ = 8;
inline constexpr int kFBLoginZ = 400;

// tags on the match layer
inline constexpr int kMsgScreenTag = 1111;
inline constexpr int kAnimationTag = 7070;
// tags on a message screen
inline constexpr int kMsgMenuTag = 1000;
inline constexpr int kDigitTag = 5050;
inline constexpr int kBatsmanFlagTag = 111;
inline constexpr int kBowlerFlagTag = 222;
// on the spin wheel's screen: the wheel (the same number as the screen), SPIN (an item of the
// screen's menu) and the footer's text
inline constexpr int kWheelTag = 1111;
inline constexpr int kWheelSpinTag = 2222;
inline constexpr int kWheelResultTag = 3333;
// the HUD's buttons
inline constexpr int kScoreButtonTag = 11;
inline constexpr int kReplayButtonTag = 12;
inline constexpr int kPauseButtonTag = 13;
// the shot panel's pieces
inline constexpr int kPanelHeaderTag = 100;
inline constexpr int kPanelRunsTag = 101;
inline constexpr int kPanelOutTag = 102;
inline constexpr int kPanelRectTag = 103;
inline constexpr int kWideLabelTag = 104;
// an add-on item of the set-up and add-on screens (its own tag is its add-on number)
inline constexpr int kAddOnIconTag = 111;
inline constexpr int kAddOnTickTag = 222;
inline constexpr int kAddOnPriceTag = 333;
// pop-ups laid over the match by the social features (login answer, invite answer)
inline constexpr int kFBLoginResponseTag = 95126;
inline constexpr int kFBInviteResponseTag = 95127;

}  // namespace hud
