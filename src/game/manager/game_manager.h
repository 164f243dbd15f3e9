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
//
// Owns: its own fields (state, settings, records, flags) and, through
// m_mySingleton, its own one reference. It owns no node: gameLayer and
// mainMenuLayer point into the running scene, and every engine::Node* parameter
// is the caller's. Persistent state lives in the engine's store, not here.
// Depends on: the engine (director, view, store, audio, notification centre,
// sprites, labels, menus, actions) and the host bridge (host calls, analytics,
// advertising kit); the screens it switches between (main menu, help, mode
// screen, intro, match).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <typeinfo>
#include <string>

#include "engine/ref.h"
#include "engine/types.h"
#include "game/manager/store_keys.h"

namespace assets {
enum class Screen;
}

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

/// The tag of a sponsor banner on the node it slides over (GameManager::showVB).
inline constexpr int kVideoBannerTag = 987654;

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
  /// The single manager; null before the first sharedGameManager() and after a purge.
  /// A raw pointer on purpose: it carries the manager's one reference, which only
  /// purgeSharedGameManager() releases. Read it directly (without creating the manager)
  /// only where a missing manager must stay missing, e.g. in destructors.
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
  /// Overs of the coming match (a tournament: 100, i.e. unlimited in practice).
  int totalOvers = 0;
  /// Over-label index 0..2 of the results' level names (10, 20, 50).
  int oversChoice = 0;
  /// Runs to reach; -1 = no target.
  int targetRuns = 10;
  /// Wickets of the coming match.
  int totalWickets = 3;
  /// The running match layer; not owned (its scene owns it). Set by SwitchState(7),
  /// cleared by every SwitchState and by the layer's destructor. Null outside state 7.
  GameLayer_Cric* gameLayer = nullptr;
  /// The main menu made by entering state 1; not owned (its scene owns it). Set by
  /// SwitchState(1), cleared by the next SwitchState and by the menu's destructor, so it
  /// never outlives the menu. Null for the launch's first menu, which state 0 does not record.
  MainMenuLayer* mainMenuLayer = nullptr;
  /// Sound switch for music and effects, persisted as "bEffect".
  bool isSoundOn = false;
  /// A GameStateId; written only by SwitchState (state 0 moves on to 1 at once).
  int currentState = STATE_START;
  /// The MsgScreenId over the match, 0 = none; while set, the match's logic tick waits.
  /// Cleared by every SwitchState.
  int ingame_msg_state = 0;
  /// Came back to the foreground while the mode screen was showing.
  bool isBackFromBackground = false;
  /// The coming or running match is a versus match (either turn).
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

  /// Leaves the current state and enters `newState` (scene switch, music, flags). The old
  /// scene may live on through the fade; gameLayer and mainMenuLayer are cleared first and
  /// point at the new screen (if any) on return. An id that names no state enters no screen.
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

  // Each reads the store on every call (the host may rewrite the values at any time);
  // an absent key reads the catalogue default of store_keys.h.

  /// "isFBEnabled": the social service is on.
  bool isFBEnabled();
  /// "isGreedyGameOn": the advertising kit is on.
  bool isGreedyGameEnabled();
  /// "isBee7SDKOn": the offer wall (and its bubble) is on.
  bool isBee7Enabled();
  /// Always false.
  bool isBranchEnabled();
  /// The energy ceiling, 100.
  int GET_MAX_LIVES();
  /// "EnergyRefillAmountV19": energy one refill period adds.
  int GET_ENERGY_PER_REFILL();
  /// "EnergyRefillSecondsV19": seconds of one refill period; 0 = no refill by time.
  int GET_TIME_FOR_ONE_ENERGY_REFILL();
  /// Energy one match costs: tournament, quick play, versus ("EnergylossperplayV19_*").
  int GET_ENERGY_PER_LIFE_TR();
  int GET_ENERGY_PER_LIFE_QP();
  int GET_ENERGY_PER_LIFE_CH();
  /// Side index (0..13, unchecked) the set-up screens start the batsman and bowler on.
  int GET_DEFAULT_COLOR_BATSMAN();
  int GET_DEFAULT_COLOR_BOWLER();
  /// Coin price of the first no-ball review, and the factor each later one multiplies by.
  int GET_COINS_FOR_NBR_START();
  int GET_COINS_FOR_NBR_MULTIPLIER();

  // ---- Screen-size helpers (design 640 x 960 -> frameSize) ------------------

  /// A design x, y or size in frame pixels: x by width / 640, y by height / 960, mix by
  /// the mean of the two.
  float getScaledX(float x);
  float getScaledY(float y);
  float getScaledMix(float v);
  /// For a picture of size `s`: its y scale that fills the frame height over its x scale
  /// that fills the width, (fh / sh) / (fw / sw); FromScaleX is that, FromScaleY the
  /// inverse. Meaningless for an empty size (0 or not finite): callers check.
  float getScaleXFactorFromScaleY(engine::Size s);
  float getScaleYFactorFromScaleX(engine::Size s);

  // ---- Random helpers -------------------------------------------------------

  /// lo + (r mod (hi - lo + 1)) with r from the linear generator; hi < lo returns lo.
  static int getRandomNumber(int lo, int hi);
  /// A fresh unsigned 32-bit value from the cryptographic source.
  static uint32_t getRandomNo();

  // ---- Store access (typed, with defaults) ---------------------------------

  /// The value stored under `key`, or `def` when it is absent or was written as another type.
  bool getBoolForKey(const std::string& key, bool def = false);
  int getIntegerForKey(const std::string& key, int def = 0);
  float getFloatForKey(const std::string& key, float def = 0);
  double getDoubleForKey(const std::string& key, double def = 0);
  std::string getStringForKey(const std::string& key, const std::string& def = "");
  /// Stores `value` under `key`: read back at once, on disk with the frame's commit.
  void setBoolForKey(const std::string& key, bool value);
  void setIntegerForKey(const std::string& key, int value);
  void setFloatForKey(const std::string& key, float value);
  void setDoubleForKey(const std::string& key, double value);
  void setStringForKey(const std::string& key, const std::string& value);
  /// Catalogue keys carry their own defaults (store_keys.h).
  /// Catalogue keys carry their own defaults and bounds (store_keys.h): an int reads within
  /// its key's range, a text is cut to its key's length, whatever the host or the file holds.
  bool getBoolForKey(const keys::BoolKey& key) { return getBoolForKey(key.name, key.def); }
  int getIntegerForKey(const keys::IntKey& key);
  std::string getStringForKey(const keys::TextKey& key);
  /// A point in time stored as "%li" text; absent, empty or non-numeric text reads 0.
  long getTimeForKey(const std::string& key);
  /// True when the time key was never written (absent or empty text).
  bool isTimeKeyEmpty(const std::string& key);
  /// Stores `seconds` as "%li" text.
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
  /// Writes counter i of the current row to "GDS_mr_<row>_<i>" (i outside 0..12: nothing).
  void saveMatchRecords(int i);
  /// Counter i of the current row as stored (0 for i outside 0..12).
  int getSavedMatchRecords(int i);
  /// Writes all 13 counters of the current row to the store / reads them back into it.
  void saveAllMatchRecords();
  void loadAllMatchRecords();
  /// Zeroes both rows in memory (the store keeps its copies).
  void resetAllMatchRecords();
  /// The player's one notice of store trouble (a toast): saving fails during play, or the
  /// saved game could not be read or written at launch. Shown on the running scene at once, or
  /// at the next screen when none is up; at most once per manager.
  void noticeStoreTrouble(const std::string& message);
  /// The notice waiting for a screen to show on (empty: none).
  const std::string& pendingStoreNotice() const { return m_storeNotice; }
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
  /// Energy + delta, capped at the ceiling (no floor: callers pass grants).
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
  // A `node` parameter is the caller's (not retained); what these add to it becomes its
  // child and goes with it. A null node adds nothing.

  /// The VuduDarav balance ("GDS_MyVuduDarav").
  int getMyVuduDarav();
  /// Balance + delta (saturating at the int range); a toast on `node` says how much was
  /// added or deducted, and a gain plays the coin sound. 0 does nothing.
  void updateMyVuduDaravBy(engine::Node* node, int delta);
  /// The social-login reward: "fb_login_coins_reward" coins (toast on `node`), one add-on of
  /// kind "FB_LOGIN_POWERUP", and the settings button of the login from now on.
  void updateCoinsAndPowerUp(engine::Node* node);
  /// Queues a toast on `node`, built on the next frame by an action of `node` itself, so a
  /// node that goes away first takes the pending toast with it. The action holds no manager:
  /// it builds with the manager alive when it fires, and builds nothing after a purge.
  void showAlert(engine::Node* node, const std::string& message, bool autoRemove);
  /// Builds the toast now: slides in at the bottom, holds 2 s, slides out; then leaves
  /// `node` (autoRemove) or stays hidden under tag 786.
  void drawAlert(engine::Node* node, const AlertData& data);
  /// The toast's font size for `message` in `textBox`: 22 scaled, less for a message whose
  /// lines would not fit the box (never below 11 scaled).
  float toastFontSize(const std::string& message, engine::Size textBox);
  /// A shadowed title centred on `node`: 0.35 of its height tall, at its middle.
  void addTitleToNode(engine::Node* node, const std::string& text, engine::Color3B color);
  /// As addTitleToNode with the font size given.
  void addTitleToNodeWithSize(engine::Node* node, const std::string& text, engine::Color3B color,
                              float fontSize);
  /// As addTitleToNode with font size and centre y (node space) given.
  void addTitleToNodeYS(engine::Node* node, const std::string& text, engine::Color3B color,
                        float fontSize, float y);
  /// The social-invite image button at `position`; autoreleased, the caller adds it to a
  /// menu. `target` is not used (the callback reaches its owner) and not retained.
  engine::MenuItem* createFBInviteButton(engine::Vec2 position, const std::string& caption,
                                         engine::Ref* target,
                                         std::function<void(engine::Ref*)> callback);
  /// Slides one of the host's sponsor banners ("v1.png".."v3.png" in the writable
  /// directory, picked at random) over `node` for its configured seconds, then removes it;
  /// only when branding is on, that banner is enabled and its picture exists. The banner
  /// carries its number as user data (for the tap). `screenNumber` is unused.
  void showVB(engine::Node* node, int screenNumber);
  /// Preloads the two music tracks. No effect is decoded at start-up: each is decoded at its
  /// first play, and the match decodes its own at entry (preloadMatchEffects).
  void setupSound();
  /// Decodes the effects of a match (hit, boundaries, wicket, run-up, coins), so that
  /// no ball waits for a sound file.
  void preloadMatchEffects();
  /// Loads every picture `screen` can show (assets::screenPictures), then lets go of the
  /// cached pictures that nothing shows now and `screen` cannot show (a screen left behind:
  /// reloaded at the entry of a screen that shows them). A screen calls it at its entry, so
  /// that its play never waits for a file and the screens before it do not stay in memory.
  static void loadScreenPictures(assets::Screen screen);
  /// Each does nothing while isSoundOn is false, except stopping the music.
  void playEffect(const std::string& file, bool loop);
  /// Replaces any music playing.
  void playBackgroundMusic(const std::string& file, bool loop);
  void stopBackgroundMusic();
  void stopAllEffects();

  // ---- Host wrappers (game_manager_host.cpp) -------------------------------
  // Each forwards to one host call (host/host_calls.h) and returns at once; answers come
  // later as notifications. A host without the method skips the call, and a Boolean
  // answer is then false.

  /// Opens the host's reward screen (always with 10).
  void _openReward();
  /// The maker's own shop.
  void _showDidozShop();
  /// Social game requests; answered by "onFBInviteResponse".
  void _fbSendGameRequestButtonPressed();
  /// Social log-out and log-in; answered by "isFBLoggedInStatus".
  void _fbLogOutButtonPressed();
  void _fbLoginButtonPressed();
  /// Closes the offer wall (back key while it shows).
  void _closeBee7OnBackButton();
  /// Shows the offer wall.
  void _showBee7GameWallImpression();
  /// The interstitial of `placement`; true when one shows (its end: "onInterstitialDismiss").
  bool _showFullScreenAd(const std::string& placement);
  /// Nothing: the host closes its interstitials itself.
  void _hideFullScreenAd();
  /// The ten score values of a finished match, to the social wrapper.
  void submitScoresToSocWrapper(int v0, int v1, int v2, int v3, int v4, int v5, int v6, int v7,
                                int v8, int v9);
  /// Both open leaderboard `board` (-1: the main menu's).
  void showLeaderBoard(int board);
  void openLeaderboard(int board);
  /// A reward campaign runs.
  bool _isRewardCampaignActive();
  /// Asks where the game was launched from (the answer is not used natively).
  void _detectGameLaunchSource();
  /// Shares the game's text.
  void _doShareText();
  /// Buys coin pack `pack` (0..5); answered by "onResultInApp".
  void _doPurchase(int pack);
  /// The host's first-time bonus.
  void _giveFTB();
  /// The host's messages.
  void _showMessages();
  /// Versus: hands a first turn of `runs` to the friend / decides a chase that made `runs`.
  void _passTurnToFriend(int runs);
  void _decideChallengeResult(int runs);
  /// The invite/refer tab.
  void _showInvRefTab();
  /// A random opponent; answered by "cppAfterFrndList" or "cppAfterFrndList2".
  void _getRandomBuddy();
  /// The player's profile.
  void _editProfile();
  /// The tournament winners tab.
  void _showWinnersTab();
  /// A rewarded video for `placement`; completion arrives as "onIncentVideoPlayed".
  void _playIncentVideo(const std::string& placement);
  /// The video network's offer wall.
  void _showPOKKTOfferWall();
  /// The terms and conditions.
  void _showTNC();
  /// Sponsor banners may show.
  bool _isBrandingEnabled();
  /// Connected; with `showMessage` the host tells the player when not.
  bool _checkNetworkWithMsg(bool showMessage);
  /// A rewarded video can be played now.
  bool _isVideoAvailableToPlay();
  /// Opens `link` in the host's browser (unchecked: the host owns what it opens).
  void _openMyUrl(const std::string& link);
  /// Analytics event (category, key, value) through the host.
  void _FlurryWithEventParam(const std::string& category, const std::string& key,
                             const std::string& value);
  /// Analytics event `name` through the analytics bridge.
  void _flurryLogEvent(const std::string& name);

 private:
  GameManager();
  ~GameManager() override;
  /// The construction steps, run once m_mySingleton is set (so they may reach the manager).
  void init();

  /// Not read anywhere (the intro observer is tracked by the notification centre).
  bool m_observingIntro = false;
  /// Store trouble: the notice not shown yet, and whether one was shown.
  std::string m_storeNotice;
  bool m_storeNoticeShown = false;
  /// Shows the pending store notice when a settled scene is running.
  void showStoreNotice();
  /// Listens to the store and turns its trouble into the player's notice.
  void watchStore();
};

/// The game manager, created on first use: the short form every game source file uses.
inline GameManager* gm() { return GameManager::sharedGameManager(); }
