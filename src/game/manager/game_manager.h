// GameManager: the one global object of the game. It outlives every scene and
// carries what the screens hand to each other: the game state and its layers,
// the play mode and match settings, the flags that tie a host request to its
// answer, the per-mode match records, the sound switch and the screen-size
// helpers. It also wraps the user-default store, the energy clock and daily
// bonus, coins, toasts, titles, banners and sound, and every call to the host.
//
// Source files: game_manager.cpp (core, states, scale and random helpers,
// configuration), game_manager_store.cpp (store access, first-run defaults,
// match records), game_manager_energy.cpp (energy, clock, daily bonus),
// game_manager_host.cpp (underscore host wrappers), game_manager_coins.cpp
// (coins, toasts, titles, banners, sound).
//
// Time and chance are injectable: setClock() replaces the phone clock and
// setRandomSources() / useSeededRandomSources() replace both random sources,
// for tests and the autoplay bot.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <typeinfo>
#include <string>

#include "engine/ref.h"
#include "engine/types.h"
#include "manager/store_keys.h"

namespace engine {
class Node;
class Scene;
class MenuItem;
}  // namespace engine

class MainMenuLayer;
class GameLayer_Cric;

/// State ids held in `GameManager::currentState`. 3, 5, 6 and 8 name no state.
enum GameStateId : int {
  STATE_START = 0,
  STATE_MAIN_MENU = 1,
  STATE_HELP = 2,
  STATE_GAME_SETTINGS = 4,
  STATE_IN_GAME = 7,
  STATE_INTRO_ANIM = 9,
};

/// Rows and counters of `GameManager::matchRecords`.
inline constexpr int kMatchRecordRows = 2;
inline constexpr int kMatchRecordCount = 13;

/// One pending toast: built on the next frame by GameManager::drawAlert.
struct AlertData {
  /// The node the toast goes on; not owned (the toast's caller keeps it on the stage).
  engine::Node* node = nullptr;
  /// The message text (own copy).
  std::string message;
  /// Remove the toast node from its parent when its animation ends.
  bool autoRemove = true;
};

class GameManager : public engine::Ref {
 public:
  // ---- Lifetime ------------------------------------------------------------

  /// The single manager, created on first use (after the view exists); it lives until
  /// the process ends. Never null. The manager owns itself; callers never release it.
  static GameManager* sharedGameManager();
  /// Drops the single manager (its observers too) so the next sharedGameManager() builds
  /// a fresh one. For tests and for an orderly shutdown of the desktop runner only.
  static void purgeSharedGameManager();
  /// The static pointer to the single manager (null before the first call).
  static GameManager* m_mySingleton;

  // ---- Injection of time and chance -----------------------------------------

  /// Replaces the phone clock (seconds since the epoch). An empty function restores the
  /// system clock. May be set before the manager exists (the constructor seeds with it).
  static void setClock(std::function<long()> clock);
  /// Replaces the two random sources: `linear` stands for the 48-bit linear generator
  /// (non-negative values below 2^31) and `secure` for the cryptographic source. An empty
  /// function restores that production source.
  static void setRandomSources(std::function<long()> linear, std::function<uint32_t()> secure);
  /// Both random sources replaced by deterministic generators derived from `seed`.
  static void useSeededRandomSources(uint64_t seed);

  // ---- Fields (the names are the system's) ---------------------------------

  /// Type name of a screen class -> short screen code for analytics.
  std::map<std::string, std::string> classNameDict;
  /// A social invite was sent to the host and its answer has not arrived.
  bool isFBInviteInProgress = false;
  /// The main menu opened the mode screen through its Versus button.
  bool isVersusSelected = false;
  /// 0 quick play (and versus), 1 tournament; selects the row of matchRecords.
  int playType = 0;
  /// Per play type, the 13 match counters persisted under "GDS_mr_%d_%d".
  int matchRecords[kMatchRecordRows][kMatchRecordCount] = {};
  /// Quick-play level: 0 easy, 1 medium, 2 hard.
  int difficulty = 0;
  int totalOvers = 0;
  int oversChoice = 0;
  /// Runs to reach; -1 = no target.
  int targetRuns = 10;
  int totalWickets = 3;
  /// The running match layer; not owned (its scene owns it). Null outside state 7.
  GameLayer_Cric* gameLayer = nullptr;
  /// The main menu made by entering state 1; not owned (its scene owns it).
  MainMenuLayer* mainMenuLayer = nullptr;
  /// Sound switch for music and effects, persisted as "bEffect".
  bool isSoundOn = false;
  int currentState = STATE_START;
  /// Id of the message screen over the match, 0 = none.
  int ingame_msg_state = 0;
  /// Came back to the foreground while the mode screen was showing.
  bool isBackFromBackground = false;
  bool isChallengeWithFriend = false;
  /// 0 the player sets a score, 1 the player chases the opponent's score.
  int challengeTurn = 0;
  /// Design resolution handed to the view at launch.
  engine::Size designSize;
  /// The view's frame size in pixels, read once in the constructor.
  engine::Size frameSize;
  /// The host signalled a coin change; the screens' per-frame update consumes it.
  bool isCoinsUpdated = false;
  /// The social-login prompt is due this launch.
  bool showFBLoginPromptDue = false;

  // ---- States and scenes ----------------------------------------------------

  /// Leaves the current state and enters `newState` (scene switch, music, flags).
  void SwitchState(int newState);
  /// Observer of "onInterstitialDismiss": forwards to the main menu (state 1) or the match
  /// layer (state 7) when that pointer is set; otherwise nothing.
  void onInterstitialDismiss(engine::Ref* object);
  /// Observer of "ingameAnimationRemoved" (registered on entering state 9): stops
  /// observing it and switches to state 7.
  void ingameAnimationRemoved(engine::Ref* object);
  /// The player confirmed leaving the game: host reminders and exit ad, save the sound
  /// switch, stop the sound, end the main loop and the analytics session.
  void ExitGame();
  /// Writes the fixed line "Cricket GameManager logMatchSavedData 1" to the log.
  void logMatchSavedData();

  // ---- Match settings presets (written together by whoever starts a match) ----

  /// Tournament, new or resumed: playType 1, 100 overs, oversChoice 1, no target, 5 wickets.
  void setTournamentPreset();
  /// Quick play: overs, level, run rate and wickets drawn with getRandomNo().
  void setQuickPlayPreset();
  /// Versus first turn: 3 overs, target 10000, 5 wickets, challengeTurn 0.
  void setVersusFirstTurnPreset();
  /// Versus chase: 3 overs, target opponentScore + 1, 5 wickets, challengeTurn 1.
  void setVersusChasePreset(int opponentScore);

  // ---- Screen-code dictionary ---------------------------------------------

  /// Fills classNameDict with the four screen codes.
  void createClassNameDictionary();
  /// The code of a screen type name (a leading '*' is ignored). Throws std::out_of_range
  /// ("map::at") for a name that is not in the dictionary.
  std::string getValueForKey(const std::string& typeName);
  /// The code of an object's dynamic type, for screens that log with their own code.
  template <class T>
  std::string getValueForObject(const T& screen) { return getValueForKey(typeid(screen).name()); }

  // ---- Configuration accessors (read from the store) -----------------------

  bool isFBEnabled();
  bool isGreedyGameEnabled();
  bool isBee7Enabled();
  /// Always false.
  bool isBranchEnabled();
  /// The energy ceiling, 100.
  int GET_MAX_LIVES();
  int GET_ENERGY_PER_REFILL();
  int GET_TIME_FOR_ONE_ENERGY_REFILL();
  int GET_ENERGY_PER_LIFE_TR();
  int GET_ENERGY_PER_LIFE_QP();
  int GET_ENERGY_PER_LIFE_CH();
  int GET_DEFAULT_COLOR_BATSMAN();
  int GET_DEFAULT_COLOR_BOWLER();
  int GET_COINS_FOR_NBR_START();
  int GET_COINS_FOR_NBR_MULTIPLIER();

  // ---- Screen-size helpers (design 640 x 960 -> frameSize) ------------------

  float getScaledX(float x);
  float getScaledY(float y);
  float getScaledMix(float v);
  float getScaleXFactorFromScaleY(engine::Size s);
  float getScaleYFactorFromScaleX(engine::Size s);

  // ---- Random helpers -------------------------------------------------------

  /// lo + (r mod (hi - lo + 1)) with r from the linear generator; hi < lo returns lo.
  static int getRandomNumber(int lo, int hi);
  /// A fresh unsigned 32-bit value from the cryptographic source.
  static uint32_t getRandomNo();

  // ---- Store access (typed, with defaults) ---------------------------------

  bool getBoolForKey(const std::string& key, bool def = false);
  int getIntegerForKey(const std::string& key, int def = 0);
  float getFloatForKey(const std::string& key, float def = 0);
  double getDoubleForKey(const std::string& key, double def = 0);
  std::string getStringForKey(const std::string& key, const std::string& def = "");
  void setBoolForKey(const std::string& key, bool value);
  void setIntegerForKey(const std::string& key, int value);
  void setFloatForKey(const std::string& key, float value);
  void setDoubleForKey(const std::string& key, double value);
  void setStringForKey(const std::string& key, const std::string& value);
  /// Catalogue keys carry their own defaults (store_keys.h).
  bool getBoolForKey(const keys::BoolKey& key) { return getBoolForKey(key.name, key.def); }
  int getIntegerForKey(const keys::IntKey& key) { return getIntegerForKey(key.name, key.def); }
  std::string getStringForKey(const keys::TextKey& key) { return getStringForKey(key.name, key.def); }
  /// A point in time stored as "%li" text; absent, empty or non-numeric text reads 0.
  long getTimeForKey(const std::string& key);
  /// True when the time key was never written (absent or empty text).
  bool isTimeKeyEmpty(const std::string& key);
  void setTimeForKey(const std::string& key, long seconds);

  // ---- Lifecycle of the saved state and match records ----------------------

  /// First-run defaults, the sound switch and the match-settings defaults.
  void loadGameData();
  /// Writes isSoundOn to "bEffect".
  void saveGameData();
  /// Counter i of the current play type's row (0 for i outside 0..12).
  int getMatchRecords(int i);
  /// Adds delta to counter i of the current row, keeps the bests (5 for 2, 7 for 1) and
  /// writes counters 0, 3 and 4 through at once.
  void updateMatchRecords(int i, int delta);
  void saveMatchRecords(int i);
  int getSavedMatchRecords(int i);
  void saveAllMatchRecords();
  void loadAllMatchRecords();
  void resetAllMatchRecords();
  /// "GDS_IS_DATA_SAVED": a tournament innings is saved.
  static bool IsTournamentSaved();
  /// Writes "GDS_IS_DATA_SAVED", only while playType is 1.
  void setTournamentFlagData(bool flag);
  /// The launch counter of the social-login prompt (run by the launch when "isFBEnabled"):
  /// counts this launch and sets showFBLoginPromptDue on every p-th launch.
  void countLaunchForFBLoginPrompt();

  // ---- Energy, clock and daily bonus ----------------------------------------

  /// Brings the energy up to date with the clock: -2 full (or just initialised), 1 just
  /// filled to the ceiling, else the seconds elapsed in the running refill period.
  int checkMyDateTime();
  /// Energy + delta, capped at the ceiling.
  void updateEnergy(int delta);
  /// Pays `cost` energy (not below 0), restarts the refill period, then checkMyDateTime().
  int consumeTournamentEnergy(int cost);
  /// Now, in whole seconds, from the (injectable) phone clock.
  static long getServerTimeStamp();
  /// Calendar days from the local date of a to the local date of b.
  static int getDateDiff(long a, long b);
  /// Advances the daily-bonus day (once per launch, on entering the start state).
  void checkDailyBonus();

  // ---- Coins, toasts, titles, banners and sound (game_manager_coins.cpp) ---

  int getMyVuduDarav();
  void updateMyVuduDaravBy(engine::Node* node, int delta);
  void updateCoinsAndPowerUp(engine::Node* node);
  void showAlert(engine::Node* node, const std::string& message, bool autoRemove);
  void drawAlert(engine::Node* node, const AlertData& data);
  void addTitleToNode(engine::Node* node, const std::string& text, engine::Color3B color);
  void addTitleToNodeWithSize(engine::Node* node, const std::string& text, engine::Color3B color,
                              float fontSize);
  void addTitleToNodeYS(engine::Node* node, const std::string& text, engine::Color3B color,
                        float fontSize, float y);
  /// The social-invite image button at `position`; autoreleased, the caller adds it to a menu.
  engine::MenuItem* createFBInviteButton(engine::Vec2 position, const std::string& caption,
                                         engine::Ref* target,
                                         std::function<void(engine::Ref*)> callback);
  void showVB(engine::Node* node, int screenNumber);
  void setupSound();
  void playEffect(const std::string& file, bool loop);
  void playBackgroundMusic(const std::string& file, bool loop);
  void stopBackgroundMusic();
  void stopAllEffects();

  // ---- Host wrappers (game_manager_host.cpp) -------------------------------

  void _openReward();
  void _showDidozShop();
  void _fbSendGameRequestButtonPressed();
  void _fbLogOutButtonPressed();
  void _fbLoginButtonPressed();
  void _closeBee7OnBackButton();
  void _showBee7GameWallImpression();
  bool _showFullScreenAd(const std::string& placement);
  void _hideFullScreenAd();
  void submitScoresToSocWrapper(int v0, int v1, int v2, int v3, int v4, int v5, int v6, int v7,
                                int v8, int v9);
  void showLeaderBoard(int board);
  void openLeaderboard(int board);
  bool _isRewardCampaignActive();
  void _detectGameLaunchSource();
  void _doShareText();
  void _doPurchase(int pack);
  void _giveFTB();
  void _showMessages();
  void _passTurnToFriend(int runs);
  void _decideChallengeResult(int runs);
  void _showInvRefTab();
  void _getRandomBuddy();
  void _editProfile();
  void _showWinnersTab();
  void _playIncentVideo(const std::string& placement);
  void _showPOKKTOfferWall();
  void _showTNC();
  bool _isBrandingEnabled();
  bool _checkNetworkWithMsg(bool showMessage);
  bool _isVideoAvailableToPlay();
  void _openMyUrl(const std::string& link);
  void _FlurryWithEventParam(const std::string& category, const std::string& key,
                             const std::string& value);
  void _flurryLogEvent(const std::string& name);

 private:
  GameManager();
  ~GameManager() override;
  /// The construction steps, run once m_mySingleton is set (so they may reach the manager).
  void init();

  bool m_observingIntro = false;
};
