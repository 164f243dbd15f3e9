// The one catalogue of every user-default store key the game reads or writes, each
// with its type and the default its reads use. "Host" keys are written only by the
// host (remote configuration, social and challenge data); the game reads them.
// Indexed families are functions that format the key ("%d" = decimal, no padding).
//
// Read a catalogue key through GameManager: getIntegerForKey(keys::GDS_MyVuduDarav).
//
// Owns: names and defaults only (compile-time constants and pure name builders, no
// state). Depends on: the standard library.
#pragma once

#include <climits>
#include <cstddef>
#include <string>

namespace keys {

/// A key and the default its reads use; `name` points at a string literal (static storage).
struct BoolKey {
  const char* name;
  bool def;
};
/// An int key also carries the range its reads are held within: every value the host, the
/// remote configuration or a damaged store file puts there reads within lo..hi.
/// `outsideReadsDefault`: a value outside the range is no value at all (an index into a
/// table) and reads as the default instead of the nearest bound.
struct IntKey {
  const char* name;
  int def;
  int lo = INT_MIN;
  int hi = INT_MAX;
  bool outsideReadsDefault = false;
};
/// A text key's reads are cut to maxBytes (at a character boundary).
struct TextKey {
  const char* name;
  const char* def;
  std::size_t maxBytes = 1024;
};

// ---- Ranges of outside values ----
/// The energy ceiling (GET_MAX_LIVES); energy, match costs and energy grants stay within it.
inline constexpr int kMaxEnergy = 100;
/// Coin amounts the configuration may set (prices, grants, rewards).
inline constexpr int kMaxCoinAmount = 1000000;
/// The longest refill period the configuration may set: 30 days.
inline constexpr int kMaxRefillSeconds = 30 * 24 * 3600;
/// Sides of the side table (kit colours 0..13).
inline constexpr int kSideCount = 14;
/// The most a versus opponent can have scored (the first turn's target is 10000).
inline constexpr int kMaxOpponentScore = 9999;
/// Counters and totals a saved innings or the records may hold: far beyond what play
/// reaches, far below what would wrap when a ball's runs are added.
inline constexpr int kMaxCount = 1000000000;
inline constexpr int kMaxInningsRuns = 1000000;
/// A tournament innings has at most 100 overs of 6 balls.
inline constexpr int kMaxInningsBalls = 600;
/// Names and short texts from the host.
inline constexpr std::size_t kMaxNameBytes = 64;
/// A point in time: decimal seconds since the epoch written with "%li"; "" = never written.
struct TimeKey {
  const char* name;
};

// ---- Settings, first run and hints ----
inline constexpr BoolKey IS_FIRST_TIME{"IS_FIRST_TIME", false};
inline constexpr BoolKey IS_FIRST_TIME_ALL_REC{"IS_FIRST_TIME_ALL_REC", false};
inline constexpr IntKey LEVEL{"LEVEL", 0, 0, kMaxCount};
inline constexpr BoolKey bMusic{"bMusic", false};
inline constexpr BoolKey bEffect{"bEffect", false};
inline constexpr TextKey Settings{"Settings", ""};
inline constexpr BoolKey GDS_IS_HINT_SHOWN{"GDS_IS_HINT_SHOWN", false};
inline constexpr BoolKey GDS_IS_HINT_SHOWN2{"GDS_IS_HINT_SHOWN2", false};
inline constexpr BoolKey GDS_babyTutorialPlayed{"GDS_babyTutorialPlayed", false};
inline constexpr BoolKey isHelpShown{"isHelpShown", false};
inline constexpr BoolKey IS_BBR_FIRST_TIME{"IS_BBR_FIRST_TIME", false};
inline constexpr IntKey GDS_HIGHSCORE_QUICK_PLAY{"GDS_HIGHSCORE_QUICK_PLAY", 0, 0, kMaxCount};
inline constexpr IntKey GDS_HIGHSCORE_TOURNAMENT{"GDS_HIGHSCORE_TOURNAMENT", 0, 0, kMaxCount};

// ---- Coins, add-ons, social login ----
inline constexpr IntKey GDS_MyVuduDarav{"GDS_MyVuduDarav", 0};
inline constexpr IntKey GDS_DAILY_BONUS{"GDS_DAILY_BONUS", 0, 0, kMaxCoinAmount};
inline constexpr BoolKey isFBLoggedIn{"isFBLoggedIn", false};
inline constexpr IntKey FB_LOGIN_POWERUP{"FB_LOGIN_POWERUP", 0, 0, 2};
inline constexpr BoolKey FB_SHOW_BUTTON_IN_SETTINGS{"FB_SHOW_BUTTON_IN_SETTINGS", false};
inline constexpr IntKey FB_LOGIN_SHOW_PROBABILITY_COUNTER{"FB_LOGIN_SHOW_PROBABILITY_COUNTER", 0, 0, kMaxCount};
inline constexpr IntKey isAd_After_halfcentury{"isAd_After_halfcentury", 0, 0, 1};

/// Add-on kinds: 0 no advertisements, 1 1.5x runs, 2 extra wicket.
inline constexpr int kAddOnCount = 3;
inline constexpr int kAddOnDefaultCount = 0;
inline constexpr bool kAddOnDefaultOn = false;
/// "GDS_iSpend_%d": add-ons of kind k owned and not yet used up (int, default 0).
inline std::string GDS_iSpend(int k) { return "GDS_iSpend_" + std::to_string(k); }
/// "GDS_iSpend_%d_isOn": add-on k switched on for the coming match (bool, default false).
inline std::string GDS_iSpend_isOn(int k) { return "GDS_iSpend_" + std::to_string(k) + "_isOn"; }

// ---- Energy, clock and daily bonus ----
inline constexpr IntKey GDS_TR_LIVES2V19{"GDS_TR_LIVES2V19", 0, 0, kMaxEnergy};
inline constexpr TimeKey GDS_START_NEW_TIMERV19{"GDS_START_NEW_TIMERV19"};
inline constexpr TimeKey GDS_CURR_TIMESTAMP_LOCAL{"GDS_CURR_TIMESTAMP_LOCAL"};
inline constexpr TimeKey GDS_TODAY_SERVER_TIMESTAMP{"GDS_TODAY_SERVER_TIMESTAMP"};
inline constexpr IntKey GDS_DAILY_BONUS_INDEX{"GDS_DAILY_BONUS_INDEX", 0, 0, kMaxCount};
inline constexpr BoolKey GDS_IS_DAILY_BONUS_SHOWN{"GDS_IS_DAILY_BONUS_SHOWN", false};

// ---- Tournament save (the match layer's save and resume) ----
inline constexpr BoolKey GDS_IS_DATA_SAVED{"GDS_IS_DATA_SAVED", false};
inline constexpr int kSavedBatsmen = 5;
inline constexpr int kBallsPerOver = 6;
/// "GDS_myPlayScoreData_%d_<field>" for batsman b (0 to 4); int, default 0. Fields:
/// "total_runs", "total6s", "total4s", "total_balls", "bonusTarget", "bonusRuns", "bonusRuns_c".
inline std::string GDS_myPlayScoreData(int b, const char* field) {
  return "GDS_myPlayScoreData_" + std::to_string(b) + "_" + field;
}
/// Per ball k (0 to 5) of the current over: ints, default 0.
inline std::string GDS_runs_for_ball(int k) { return "GDS_runs_for_ball_" + std::to_string(k); }
inline std::string GDS_boundries_on_ball(int k) { return "GDS_boundries_on_ball_" + std::to_string(k); }
/// Per ball k: text, default "".
inline std::string GDS_lbl_ball_score(int k) { return "GDS_lbl_ball_score_" + std::to_string(k); }
// Innings values (int, default 0 unless bool):
inline constexpr IntKey GDS_m_sixCount{"GDS_m_sixCount", 0, 0, kMaxInningsBalls};
inline constexpr IntKey GDS_m_fourCount{"GDS_m_fourCount", 0, 0, kMaxInningsBalls};
inline constexpr IntKey GDS_m_sixCountInOver{"GDS_m_sixCountInOver", 0, 0, 6};
inline constexpr IntKey GDS_m_fourCountInOver{"GDS_m_fourCountInOver", 0, 0, 6};
inline constexpr IntKey GDS_m_batsmanType{"GDS_m_batsmanType", 0, 0, kMaxInningsBalls};
inline constexpr IntKey GDS_runs_in_over{"GDS_runs_in_over", 0, 0, kMaxInningsRuns};
inline constexpr IntKey GDS_m_curScore{"GDS_m_curScore", 0, 0, kMaxInningsRuns};
inline constexpr IntKey GDS_m_wicket{"GDS_m_wicket", 0, 0, 10};
inline constexpr IntKey GDS_m_numBalls{"GDS_m_numBalls", 0, 0, kMaxInningsBalls};
inline constexpr IntKey GDS_m_bowlerType{"GDS_m_bowlerType", 0, 0, 3};
inline constexpr IntKey GDS_m_extraRuns{"GDS_m_extraRuns", 0, 0, kMaxInningsRuns};
inline constexpr IntKey GDS_m_wideRuns{"GDS_m_wideRuns", 0, 0, kMaxInningsRuns};
inline constexpr IntKey GDS_m_minutsTaken{"GDS_m_minutsTaken", 0, 0, kMaxCount};
inline constexpr BoolKey GDS_m_spinBowling{"GDS_m_spinBowling", false};
inline constexpr BoolKey GDS_isExWDone{"GDS_isExWDone", false};
inline constexpr BoolKey GDS_m_isRoundtheWicket{"GDS_m_isRoundtheWicket", false};
inline constexpr IntKey GDS_myPowerup_type{"GDS_myPowerup.type", 0, 0, 100};
inline constexpr IntKey GDS_myPowerup_lastOver{"GDS_myPowerup.lastOver", 0, -1, 1000};
inline constexpr BoolKey GDS_isPWShownFirstTime{"GDS_isPWShownFirstTime", false};
inline constexpr BoolKey GDS_is100Done{"GDS_is100Done", false};
inline constexpr BoolKey GDS_is500Done{"GDS_is500Done", false};
inline constexpr BoolKey GDS_is1000Done{"GDS_is1000Done", false};
inline constexpr BoolKey GDS_is2000Done{"GDS_is2000Done", false};
inline constexpr BoolKey GDS_is5000Done{"GDS_is5000Done", false};
inline constexpr IntKey GDS_errorCount{"GDS_errorCount", 0, 0, kMaxCount};
inline constexpr IntKey GDS_index_nbr{"GDS_index_nbr", 0, 0, 1000};
/// Completed overs whose end-of-over checks ran (an undone sixth ball must not run them twice).
inline constexpr IntKey GDS_m_overChecksDone{"GDS_m_overChecksDone", 0};
inline constexpr IntKey GDS_m_bolwer_index_fast{"GDS_m_bolwer_index_fast", 0, 0, 1};
inline constexpr IntKey GDS_m_bolwer_index_slow{"GDS_m_bolwer_index_slow", 0, 0, 2};
inline constexpr IntKey GDS_cindex_batsman{"GDS_cindex_batsman", 0};
inline constexpr IntKey GDS_cindex_bowler{"GDS_cindex_bowler", 0};

// ---- Match records ----
/// "GDS_mr_%d_%d": counter i (0 to 12) of play type p (0 to 1); int, default 0.
inline std::string GDS_mr(int p, int i) {
  return "GDS_mr_" + std::to_string(p) + "_" + std::to_string(i);
}

// ---- Values the host supplies ----
inline constexpr BoolKey isFBEnabled{"isFBEnabled", false};
inline constexpr BoolKey isGreedyGameOn{"isGreedyGameOn", false};
inline constexpr BoolKey isBee7SDKOn{"isBee7SDKOn", false};
inline constexpr BoolKey isBee7WallVisible{"isBee7WallVisible", false};
inline constexpr IntKey EnergyRefillAmountV19{"EnergyRefillAmountV19", 0, 0, kMaxEnergy};
inline constexpr IntKey EnergyRefillSecondsV19{"EnergyRefillSecondsV19", 0, 0, kMaxRefillSeconds};
inline constexpr IntKey EnergylossperplayV19_tr{"EnergylossperplayV19_tr", 0, 0, kMaxEnergy};
inline constexpr IntKey EnergylossperplayV19_qp{"EnergylossperplayV19_qp", 0, 0, kMaxEnergy};
inline constexpr IntKey EnergylossperplayV19_ch{"EnergylossperplayV19_ch", 0, 0, kMaxEnergy};
inline constexpr IntKey EnergyRefillOnVideo{"EnergyRefillOnVideo", 0, 0, kMaxEnergy};
inline constexpr IntKey fb_invite_energy_gain{"fb_invite_energy_gain", 0, 0, kMaxEnergy};
inline constexpr IntKey CoinsForFullEnergy{"CoinsForFullEnergy", 0, 0, kMaxCoinAmount};
inline constexpr IntKey CoinsOnVideoWatch{"CoinsOnVideoWatch", 0, 0, kMaxCoinAmount};
inline constexpr IntKey CoinsForNbrStart{"CoinsForNbrStart", 50, 0, kMaxCoinAmount};
inline constexpr IntKey CoinsForNbrMultiplier{"CoinsForNbrMultiplier", 2, 0, 100};
inline constexpr IntKey DefColorIndexBatsman{"DefColorIndexBatsman", 0, 0, kSideCount - 1, true};
inline constexpr IntKey DefColorIndexBowler{"DefColorIndexBowler", 1, 0, kSideCount - 1, true};
inline constexpr IntKey BallGapBetweenIngameAds{"BallGapBetweenIngameAds", 0, 0, kMaxCount};
inline constexpr BoolKey IncentOn{"IncentOn", false};
inline constexpr BoolKey isHonorOn{"isHonorOn", false};
inline constexpr BoolKey tournament_available{"tournament_available", false};
inline constexpr BoolKey isRewardOn{"isRewardOn", false};
inline constexpr BoolKey UserIsWinner{"UserIsWinner", false};
inline constexpr BoolKey rewardPushNotification{"rewardPushNotification", false};
inline constexpr IntKey bee7_bubble_index{"bee7_bubble_index", 1, 1, 1000};
inline constexpr IntKey fb_login_show_probability{"fb_login_show_probability", 0, 0, kMaxCount};
inline constexpr IntKey fb_login_coins_reward{"fb_login_coins_reward", 1000, 0, kMaxCoinAmount};
inline constexpr IntKey fb_invite_out_of_energy_probability{"fb_invite_out_of_energy_probability", 0, -1, kMaxCount};
inline constexpr TextKey fb_login_msg_str{"fb_login_msg_str", ""};
inline constexpr TextKey fb_login_button_str{"fb_login_button_str", ""};
inline constexpr TextKey fb_invite_button_str{"fb_invite_button_str", "INVITE FRIENDS"};
inline constexpr TextKey fb_invite_response_str_single{"fb_invite_response_str_single", ""};
inline constexpr TextKey fb_invite_response_str_multiple{"fb_invite_response_str_multiple", ""};
inline constexpr TextKey FRND_CH_DATA_NAME{"FRND_CH_DATA_NAME", "", kMaxNameBytes};
inline constexpr TextKey FRND2_CH_DATA_NAME{"FRND2_CH_DATA_NAME", "", kMaxNameBytes};
inline constexpr IntKey FRND2_CH_DATA_SCORE{"FRND2_CH_DATA_SCORE", 0, 0, kMaxOpponentScore};
inline constexpr IntKey FRND2_CH_DATA_WIN_REWARD{"FRND2_CH_DATA_WIN_REWARD", 0, INT_MIN, kMaxCoinAmount};

// ---- Video banners 1 to 3 (host) ----
inline constexpr int kVideoBannerCount = 3;
inline constexpr int kVbEnabledDefault = 0;
inline constexpr int kVbDurationDefault = 1;
inline constexpr const char* kVbTextDefault = "Nice one.";
inline constexpr const char* kVbLinkDefault = "";
inline constexpr int kVbBoxDefault = 0;
/// "vb_<field>%d" for banner i, e.g. vb("enabled", 2) = "vb_enabled2". Int fields: enabled
/// (default 0), duration (1), p1x, p1y, p2x, p2y, width, height (0); text fields: text
/// ("Nice one."), link ("").
inline std::string vb(const char* field, int i) {
  return std::string("vb_") + field + std::to_string(i);
}

}  // namespace keys
