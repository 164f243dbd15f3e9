// GameLayer_Cric: the layer that plays a match. It owns every member of the match engine (the
// numbers through its MatchCore base, the scene-graph nodes here), loads and drops the match
// sprite sheets, runs the fixed-rate logic tick from the per-frame update and redraws the
// moving figures after each tick. Message screens are laid over it and freeze the tick.
//
// Source files, by concern:
//   game_layer_cric.cpp      construction, sheets, entry, scene building, the logic tick,
//                            Render, match start (StartGame, cb_start_game, cb_go)
//   game_layer_states.cpp    the level-state machine: entries and per-tick steps of the states
//                            that drive the ball (new ball, delivery, hit, missed, done)
//   game_layer_bowling.cpp   bowler, keeper, ball, shadow, trail and bounce-marker sprites
//   game_layer_batting.cpp   touches, the batsman's frames and placement, passing and bowled
//   game_layer_stubs.cpp     first bodies of the match flow, scoring, save/resume, HUD and
//                            message screens, to be replaced file by file by their owners
//
// Depends on BaseLayer, the engine (nodes, sprites, labels, menus, actions, scheduler, director, input),
// GameManager and match/match_core.h. Every node pointer member points into this layer's own
// subtree: not owned (the scene graph owns the nodes), valid while the layer lives, null until
// built.
#pragma once

#include <string>

#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/types.h"
#include "match/match_core.h"
#include "menus/base_layer.h"

namespace engine {
class Sprite;
class Label;
class MotionStreak;
class Menu;
class MenuItem;
class Touch;
class Event;
}  // namespace engine

class FBLoginScreen;

/// The match layer. Build it with create() (or scene()); it runs inside a scene of its own.
class GameLayer_Cric : public BaseLayer, public MatchCore {
 public:
  // ---- Building -------------------------------------------------------------------------------

  /// A scene holding a new match layer (of type L, GameLayer_Cric or a subclass); when the
  /// layer's initialisation fails the layer is gone and the scene is returned empty.
  /// Autoreleased; null only when no scene can be made.
  template <class L = GameLayer_Cric>
  static engine::Scene* scene() {
    engine::Scene* s = engine::Scene::create();
    if (!s) return nullptr;
    if (L* layer = engine::createAutoreleased<L>()) s->addChild(layer);
    return s;
  }
  /// A new initialised match layer, autoreleased; null when its initialisation fails.
  static GameLayer_Cric* create();

  /// Clears the two position pairs and both camera matrices, adds the six match sprite sheets
  /// to the frame cache and starts observing (addObservers).
  GameLayer_Cric();
  /// Stops observing and drops the six sheets' frames and textures.
  ~GameLayer_Cric() override;

  /// Entry: base layer, timing window, gravity, world layers, shot panel, energy, then the
  /// match start (cb_start_game). False when the base initialisation fails.
  bool init() override;
  /// Leaving the stage (observers of the match's features).
  void onExit() override;
  /// The logic tick: at most one tick per frame once 0.031 s have gone by; nothing while a
  /// message screen is up.
  void update(float dt) override;

  // ---- Input ------------------------------------------------------------------------------------

  /// Colour swatches on the set-up screens, the shot panel, or a swing. Claims every touch.
  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
  /// The back key of the match.
  void onKeyReleased(engine::KeyCode code, engine::Event* event) override;

  // ---- Base-layer hooks -----------------------------------------------------------------------

  /// The out-of-energy layer closed (replay or new game retried per m_energyRetryAction).
  void onOutOfEnergyRemoved(engine::Ref* object) override;
  /// Starts and stops observing the host and feature notifications of the match.
  void addObservers() override;
  void removeObservers() override;

  // ---- Hooks of MatchCore -------------------------------------------------------------------

  void SetLevelState(const int& state) override;
  int UpdateOver() override;
  bool isWorldMirrored() const override;
  void showBallTrail() override;
  void playMatchEffect(const std::string& file) override;

  // ---- Tick and drawing -----------------------------------------------------------------------

  /// One logic tick (what update runs when a tick is due).
  void LogicTick();
  /// Draws the figures: bowler, batsman and ball, bowled test and keeper, bounce marker.
  void Render();
  /// Builds the match scene: ground, pitch, crease lines, stumps, figures, umpire, HUD.
  void LoadLevelImages();
  /// Places keeper, pitch lines, umpire and batsman once the camera and crease are known.
  void PlaceFiguresAtMatchStart();
  void HandleKeyPress();
  void DrawShotMessage();
  void DrawMatchResultMessage();
  void ReleaseLevelImages();
  void CleanLevel();
  void CleanUp();
  void ResumeGame();
  void PauseGame();
  void GameOver();

  // ---- Level states (entries and per-tick steps) ---------------------------------------------

  /// Runs the per-tick step of the current level state. False when the rest of the tick must
  /// not run (the run-up is waiting).
  bool StepLevelState();
  void enterNewBall();
  void enterBallHit();
  void enterBallMissed();
  void enterBallDone();
  void enterMatchWon();
  void enterMatchLost();
  void enterOverEnd();
  void enterWicket();
  bool stepNewBall();
  void stepDelivery();
  void stepBallHit();
  void stepBallMissed();
  void stepBallDone();
  void stepMatchWon();
  void stepMatchLost();
  void stepOverEnd();
  void stepWicket();
  /// Quick play and versus: the score passed the target, or the balls ran out below it.
  void checkQuickPlayEnd();

  // ---- Bowling and ball sprites ----------------------------------------------------------------

  /// Chooses the next bowler (alternating kinds by over when newOver) and shows its sprites.
  void getNextBowler(bool newOver);
  void resetBowlerPos();
  void setBowlerFrame(int frame);
  void setBowlerPos(engine::Vec2 pos);
  void setKeeperFrame(int frame);
  void setKeeperPos(engine::Vec2 pos);
  void resetBallMarker();
  void showBallDeliveryTrajectory();
  /// Places the current bowler for run-up frame `frame` (offset tables by kind).
  void placeBowler(int frame);
  /// Ball, shadow and trail at the current path point, and their visibility.
  void placeBall();
  void updateBallVisibility();
  /// Ball, shadow and trail hidden (every new ball), keeper ready to take the next one.
  void hideBallSprites();
  /// Standing stumps shown and broken ones hidden, or the other way round.
  void showStumps(bool standing);
  void updateBallMarker();
  void updateKeeper();
  /// The top edge of the pitch sprite's bounding box (engine y), from which the crease is set.
  float pitchTopEdge() const;
  /// Shows the icon of add-on `addon` as the `slot`-th from the right edge.
  void showAddonIcon(int addon, int slot);
  /// Tints the bowlers' and keeper's kit with side `bowlingSide`, the batsman's with `battingSide`.
  void tintKits(int battingSide, int bowlingSide);

  // ---- Batting ----------------------------------------------------------------------------------

  void setBatsmanFrame(int frame);
  void drawPartFrameBatsman(const char* name);
  void setBatsmanPos(engine::Vec2 pos);
  /// Frame and position of the batsman for this tick.
  void placeBatsman();
  /// The timing and passing tests of a tick in LS_DELIVERY.
  void checkTimingAndPassing();
  /// The ball went past the bat: blocked back, or missed (and maybe wide).
  void ballPassed();
  /// The bowled test of LS_BALL_MISSED; true when the batsman is out.
  bool checkBowled();
  /// The touch handler's work on a tap at `location` (design coordinates).
  void handleTap(engine::Vec2 location);
  /// A message screen's own item under the touch (the video banner) took the tap.
  bool tapOnMessageScreen(engine::Vec2 location);
  /// Swatch taps on the set-up screens: the side after `side`, skipping `other`.
  static int nextSide(int side, int other);

  // ---- Match flow and scoring ---------------------------------------------------------------

  void StartGame(const int& mode, bool resumed);
  void cb_start_game();
  void cb_go(engine::Ref* sender);
  void UpdateRunsBy(int runs);
  void updateScore(bool flag);
  void afterWicket();
  void checkForSpMoments(int unused);
  void updatePlayerScore(int i);
  void getNextBatsMan();
  /// The innings' first-ball, after-wicket and normal waits before the run-up.
  void setNewBallDelay();
  /// The wicket goes on once its OUT panel is done: the no-ball review, the next batsman, the
  /// extra-wicket offer or the end of the innings. Runs once per wicket, from the end of the
  /// wicket timer or from the tap that hides the OUT panel (hideShotInfo2), whichever is first.
  void continueAfterWicket();
  /// Runs as credited to the score for `runs` hit: x 1.5 truncated under the 1.5x add-on or
  /// power-up.
  int creditedRuns(int runs) const;
  /// Innings bands (match records 8..12) and milestone rewards of batsman `bat` after his runs
  /// grew; opens the milestone card when a reward was paid.
  void countMilestones(PlayScoreData& bat);
  /// The checks at the end of an over: 1.5x add-on expiry, special moment, power-up end.
  void endOfOverChecks();
  /// "%s: %d(%d)": name, runs and balls of batsman i (0..4); empty for another i.
  std::string playerScoreText(int i) const;
  /// Sets the text of indicator slot 0..5 (its label when the HUD has built it).
  void setBallScoreText(int slot, const std::string& text);
  /// The text of indicator slot 0..5: its label's, or the last one set before the HUD exists.
  std::string ballScoreText(int slot) const;
  /// All six indicator slots read " ".
  void clearBallScoreTexts();

  // ---- Save and resume --------------------------------------------------------------------------

  void saveVariables();
  void loadVariables();

  // ---- HUD ----------------------------------------------------------------------------------------

  void initHUD();
  /// Score, overs and target labels from the innings numbers.
  void updateScoreLabels();
  void showTapToPlay();
  void hideTapToPlay();
  void showShotInfo(int kind);
  void showShotInfo2();
  void hideShotInfo();
  void hideShotInfo2();
  void initShotInfoLayer();
  /// True while the shot panel is on screen (the run-up waits).
  bool isShotInfoVisible() const;
  /// Hides the shot panel at once (a new ball).
  void hideShotPanelNow();
  void drawBigNumbersAt(engine::Node* parent, engine::Vec2 pos, int n, int style);
  /// "ingameAnimationRemoved" after a four, six or out animation.
  void onIngameAnimationRemoved(engine::Ref* object);

  // ---- Message screens and their buttons ----------------------------------------------------------

  void addMsgScreen(int id);
  void removeMsgScreen();
  void cb_resume(engine::Ref* sender);
  void cb_resume_gameover(engine::Ref* sender);
  void cb_menu(engine::Ref* sender);
  void cb_play_again(engine::Ref* sender);
  void cb_new_game(engine::Ref* sender);
  void cb_replay(engine::Ref* sender);
  void cb_score(engine::Ref* sender);
  void cb_pause(engine::Ref* sender);
  void SwitchToOther(int state);
  bool isEnergyLessThanRequired();
  void onInterstitialDismiss(engine::Ref* object);
  void resetUserdefault(float dt);
  /// The result logic of screens 3 and 4 (rewards, points, events, texts) on `screen`.
  void settleMatchWon(engine::Node* screen);
  void settleMatchOver(engine::Node* screen);
  /// An add-on item of a set-up screen was pressed: buy it, or switch it on or off.
  void cb_addon(engine::Ref* item);
  /// The coin shop over the match (only in the match and with no overlay up).
  void showInApp();
  /// Too few VuduDarav: the coin shop.
  void showNoCoinsPopup();

  // ---- Features called from the match flow -----------------------------------------------------

  void initChallange();
  void checkChallangePopup();
  void showChallangeMsg(engine::Ref* sender);
  void removeChallange();
  void backButtonOnNoBallReview();
  /// Entry points of the features the match flow hands over to. Each returns (or does)
  /// nothing while its feature is not built, and the flow then goes on as without it.
  /// The spin wheel after a special moment.
  void openSpinWheel();
  /// The no-ball review after a wicket with wickets left; false when it did not open.
  bool openNoBallReview();
  /// The extra-wicket offer after the last wicket; false when it did not open.
  bool openExtraWicketOffer();
  /// A running mini challenge counts a scoring ball: `runs` as hit, `credited` as scored.
  void countChallengeRuns(int runs, int credited);
  /// A running mini challenge counts a ball that counts (not a wide).
  void countChallengeBall();
  void onIsFBLoggedInStatusChange(engine::Ref* object);
  void fBLoginScreenRemoved(engine::Ref* object);

  // ======== Node members (not owned; children of this layer's subtree) ==========================

  // scene
  engine::Layer* m_worldLayer = nullptr;
  engine::Layer* m_innerLayer = nullptr;
  engine::Layer* m_backgroundLayer = nullptr;
  engine::Sprite* m_pitch = nullptr;
  engine::Sprite* m_pitchLineDown = nullptr;
  engine::Sprite* m_pitchLineUp = nullptr;
  engine::Sprite* m_umpire = nullptr;

  // bowler and keeper
  engine::Sprite* m_fastBowler = nullptr;
  engine::Sprite* m_fastBowlerSkin = nullptr;
  engine::Sprite* m_spinBowler = nullptr;
  engine::Sprite* m_spinBowlerSkin = nullptr;
  engine::Sprite* m_keeper = nullptr;
  engine::Sprite* m_keeperSkin = nullptr;

  // ball sprites
  engine::Sprite* m_ball = nullptr;
  engine::Sprite* m_ballShadow = nullptr;
  engine::MotionStreak* m_ballTrail = nullptr;
  engine::Sprite* m_ballMarker = nullptr;

  // batting
  engine::Sprite* m_batsmanSprite = nullptr;
  engine::Sprite* m_batsmanSkin = nullptr;
  engine::Sprite* m_stumps = nullptr;
  engine::Sprite* m_stumpsBroken = nullptr;
  engine::Sprite* m_bowlerStumps = nullptr;

  // HUD
  engine::Label* m_scoreLabel = nullptr;
  engine::Label* m_oversLabel = nullptr;
  engine::Label* m_targetLabel = nullptr;
  engine::Label* m_playerScoreLabel = nullptr;
  engine::Label* m_modeLabel = nullptr;
  engine::Label* lbl_ball_score[6] = {};
  engine::Menu* m_hudMenu = nullptr;
  engine::Layer* m_shotInfoLayer = nullptr;
  engine::Label* m_tapHint = nullptr;
  engine::Sprite* m_addonIcons[3] = {};
  engine::Sprite* m_powerUpIcon = nullptr;

  /// This match continues a saved tournament innings (set at match start).
  bool m_matchResumed = false;
  /// The current wicket has gone on (continueAfterWicket ran).
  bool m_wicketSettled = false;
  /// The six indicator texts, kept beside the labels (read while the labels do not exist).
  std::string m_ballScoreText[6] = {" ", " ", " ", " ", " ", " "};

  // features: message screens, mini challenges, no-ball review, spin wheel
  // (isCoinPurchaseOn, the overlay-up flag, and coinLabel are the base layer's.)
  FBLoginScreen* m_fbLoginScreen = nullptr;
  engine::Sprite* m_batsmanSwatch = nullptr;
  engine::Sprite* m_bowlerSwatch = nullptr;
  engine::Sprite* m_batsmanSwatchFrame = nullptr;
  engine::Sprite* m_bowlerSwatchFrame = nullptr;
  engine::Label* m_msgLabel = nullptr;
  engine::MenuItem* m_challengeAlert = nullptr;
  engine::Sprite* m_challengeAlertShadow = nullptr;
  engine::Sprite* m_challengePanel = nullptr;
  engine::Label* m_challengeTargetLabel = nullptr;
  engine::Label* m_challengeBallsLabel = nullptr;
  engine::MenuItem* m_nbrSkipItem = nullptr;
  engine::MenuItem* m_nbrResumeItem = nullptr;
  engine::MenuItem* m_nbrVideoItem = nullptr;
  engine::MenuItem* m_nbrCoinsItem = nullptr;
  engine::Sprite* m_nbrVideoText = nullptr;
  engine::Sprite* m_nbrCoinsText = nullptr;
  engine::Sprite* m_nbrDivider = nullptr;
  engine::Sprite* m_signalOut = nullptr;
  engine::Sprite* m_signalNotOut = nullptr;
  engine::Sprite* m_decisionPending = nullptr;
  engine::Sprite* m_decisionSpinner = nullptr;
  engine::Sprite* m_umpireOut = nullptr;
  engine::Sprite* m_umpireNotOut = nullptr;
  engine::Sprite* m_honourBadge = nullptr;
  engine::Sprite* m_nbrFootAnim = nullptr;
  engine::MenuItem* m_fbInviteButton = nullptr;

 protected:
  /// Logic ticks run (for tests and replays).
  unsigned long m_ticksRun = 0;

 public:
  /// Times cb_pause ran (the application's background handling is tested with it).
  int pauseCount = 0;

 public:
  /// Logic ticks run since the layer was built.
  unsigned long ticksRun() const { return m_ticksRun; }
};
