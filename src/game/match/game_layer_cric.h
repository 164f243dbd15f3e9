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
//   game_layer_scene.cpp     the match scene's figures and their placement, kit colours
//   game_layer_flow.cpp      won and lost states, over end, wickets and the next batsman
//   game_layer_scoring.cpp   balls, overs, runs, batsman figures, milestones, indicator
//   game_layer_save.cpp      saving and resuming a tournament innings
//   game_layer_hud.cpp       HUD, shot panel, tap hint, boundary captions, big digits
//   features/                the message screens, results, add-ons, spin wheel, mini
//                            challenges, no-ball review, extra wicket (and the dismissal
//                            undone for both), the match's rewarded video and invite, the
//                            social login over a result (login_prompt.cpp)
//   match_core.{h,cpp}, match_shots.cpp  the engine-free numbers: flight, shots, the hit
//   match_services.cpp       the core's frame size, scaling, random numbers and sound from
//                            GameManager
//   match_codes.h            every number code of the match (states, screens, panel kinds,
//                            add-ons, power-ups, records, tags)
//   ball_outcome.h           how one delivery ended, the value scoring takes
//
// Owns: the match numbers (by value, MatchCore) and, through the scene graph, its own subtree;
// the six match sheets in the frame cache while a match layer lives (see the destructor).
// Depends on BaseLayer, the engine (nodes, sprites, labels, menus, actions, scheduler, director, input),
// GameManager and match/match_core.h. Every node pointer member points into this layer's own
// subtree: not owned (the scene graph owns the nodes), valid while the layer lives unless its
// comment says when it is cleared, null until built. The layer is the scene's child; GameManager
// keeps a raw pointer to it (gameLayer) that the destructor clears.
#pragma once

#include <string>

#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/types.h"
#include "game/match/features/dismissal_undo.h"
#include "game/match/features/no_ball_review.h"
#include "game/match/figure_frames.h"
#include "game/match/match_core.h"
#include "game/menus/base_layer.h"

namespace engine {
class CachedNode;
class Sprite;
class Label;
class MotionStreak;
class Menu;
class MenuItem;
class Touch;
class Event;
}  // namespace engine

/// The social-login prompt laid over a result screen (game/menus/fb_login_screen.h).
class FBLoginScreen;
namespace msg {
class Layout;
}  // namespace msg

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
  /// to the frame cache and starts observing (this class's addObservers, also for a subclass).
  GameLayer_Cric();
  /// Stops observing, clears GameManager::gameLayer when it is this layer, and drops the six
  /// sheets' frames and textures unless a newer match layer (play again) already uses them.
  ~GameLayer_Cric() override;

  /// The six match sheets into the frame cache / their frames and textures out of the caches.
  static void loadMatchSheets();
  static void dropMatchSheets();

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
  /// Passed on to the base layer for the first finger only (moved and ended in state 7 only).
  void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
  /// The back key of the match (state 7, no modal child, no invite in flight): closes the
  /// offer wall when it shows, else takes the way out of the screen that is up, else asks
  /// for the pause screen (refused while another screen is up).
  void onKeyReleased(engine::KeyCode code, engine::Event* event) override;

  // ---- Base-layer hooks -----------------------------------------------------------------------

  /// The out-of-energy layer closed (replay or new game retried per m_energyRetryAction).
  void onOutOfEnergyRemoved(engine::Ref* object) override;
  /// Starts and stops observing the host and feature notifications of the match.
  void addObservers() override;
  void removeObservers() override;

  // ---- Hooks of MatchCore -------------------------------------------------------------------

  /// Stores `state` and runs its entry (enter*; LS_DELIVERY has none, an unknown id none);
  /// leaving LS_DELIVERY takes the tap hint away.
  void SetLevelState(const int& state) override;
  /// Counts the ball just settled: a wide one extra run, any other ball one ball (the
  /// batsman's too, a completed over in the records); updates the indicator and marks the
  /// over end due. Returns completed overs. A ball without a settled shot counts nothing.
  int UpdateOver() override;
  /// The same for `ball` (UpdateOver() counts the ball in play, m_ballOutcome).
  int UpdateOver(const BallOutcome& ball);
  /// The world layer is flipped (a left-handed batsman).
  bool isWorldMirrored() const override;
  /// The trail restarts and shows.
  void showBallTrail() override;
  /// Plays `file` once through GameManager (silent while the sound is off).
  void playMatchEffect(const std::string& file) override;

  // ---- Tick and drawing -----------------------------------------------------------------------

  /// One logic tick (what update runs when a tick is due): the state's step, then (unless it
  /// says wait) ball visibility, the swing, the ball's move and timing test, the quick-play
  /// end test and Render. Counts m_ticksRun.
  void LogicTick();
  /// Draws the figures: bowler, batsman and ball, bowled test and keeper, bounce marker.
  void Render();
  /// Builds the match scene: ground, pitch, crease lines, stumps, figures, umpire, HUD.
  void LoadLevelImages();
  /// Places keeper, pitch lines, umpire and batsman once the camera and crease are known.
  void PlaceFiguresAtMatchStart();
  /// These nine do nothing: the scene graph releases the images, the message screens pause
  /// and end the match. They keep the match engine's full set of operations.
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
  /// enter*: the entry of a state (from SetLevelState); step*: its per-tick step (from
  /// StepLevelState). stepNewBall is false while the wait before the run-up lasts.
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
  /// The current bowler at run-up frame 0.
  void resetBowlerPos();
  /// Frame and position of the current bowler's two pieces (kit and rest).
  void setBowlerFrame(int frame);
  void setBowlerPos(engine::Vec2 pos);
  /// Frame (0 crouched, 1 standing) and position of the keeper's two pieces.
  void setKeeperFrame(int frame);
  void setKeeperPos(engine::Vec2 pos);
  /// The bounce marker back to its start look (red, full size, no action).
  void resetBallMarker();
  /// Does nothing (a drawing aid for the delivery path, not built).
  void showBallDeliveryTrajectory();
  /// Places the current bowler for run-up frame `frame` (offset tables by kind).
  void placeBowler(int frame);
  /// Ball, shadow and trail at the current path point, and their visibility.
  void placeBall();
  /// Ball and shadow shown only while the ball is in play and on screen.
  void updateBallVisibility();
  /// Ball, shadow and trail hidden (every new ball), keeper ready to take the next one.
  void hideBallSprites();
  /// Standing stumps shown and broken ones hidden, or the other way round.
  void showStumps(bool standing);
  /// The marker on the bounce point while a ball comes (shrinking and turning green over the
  /// delivery); hidden otherwise.
  void updateBallMarker();
  /// After a miss: once the shadow passes the batsman's crease the keeper moves across (once)
  /// and the ball is taken (ball and shadow hidden).
  void updateKeeper();
  /// The top edge of the pitch sprite's bounding box (engine y), from which the crease is set.
  float pitchTopEdge() const;
  /// Shows the icon of add-on `addon` as the `slot`-th from the right edge.
  void showAddonIcon(int addon, int slot);
  /// Tints the bowlers' and keeper's kit with side `bowlingSide`, the batsman's with `battingSide`.
  void tintKits(int battingSide, int bowlingSide);

  // ---- Batting ----------------------------------------------------------------------------------

  /// Shows batsman frame number `frame` (0..53; any other leaves the sprites as they are).
  void setBatsmanFrame(int frame);
  /// Shows name part `name` on both batsman pieces (the left-hander's look when mirrored).
  void drawPartFrameBatsman(const char* name);
  /// Moves both batsman pieces.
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

  /// The match start: settings from GameManager, the scene (LoadLevelImages), cameras and
  /// crease, the first batsman and bowler, LS_NEW_BALL; then the set-up screen (14 in a
  /// tournament, 17 otherwise) or, resuming a saved tournament, cb_go at once. Both
  /// arguments are unused. Once per layer: a second call would build the scene again.
  void StartGame(const int& mode, bool resumed);
  /// In state 7 only: loadVariables, then StartGame.
  void cb_start_game();
  /// GO (and a resume): in state 7, with no screen or a set-up screen up: closes it, fixes
  /// the sides and kits, logs the start, uses up the add-ons switched on (with their icons)
  /// and starts the tick.
  void cb_go(engine::Ref* sender);
  /// Credits `runs` hit (creditedRuns) to the team, the batsman and the over; a negative
  /// value is that many extras (a wide). Sets the timing window, counts records, milestones
  /// and the mini challenge.
  void UpdateRunsBy(int runs);
  /// After a ball: score labels, batsman line, the ball's indicator slot, the challenge
  /// check; the end-of-over checks on the over's last legal ball. `flag` is unused.
  void updateScore(bool flag);
  /// The same for `ball` (updateScore(bool) shows the ball in play, m_ballOutcome).
  void updateScore(const BallOutcome& ball);
  /// The next batsman comes in (stance, place, a longer wait, the over end if the wicket
  /// ended it), then LS_NEW_BALL.
  void afterWicket();
  /// A special moment (4 fours or 3 sixes running, or more than 4 boundaries in the over)
  /// opens the spin wheel; never in versus or under the 1.5x add-on. The argument is unused.
  void checkForSpMoments(int unused);
  /// The batsman line shows batsman i (0..4; any other: nothing).
  void updatePlayerScore(int i);
  /// The world mirrored for the batsman now in (odd wicket: a left-hander).
  void getNextBatsMan();
  /// The innings' first-ball, after-wicket and normal waits before the run-up.
  void setNewBallDelay();
  /// The wicket goes on once its OUT panel is done: the no-ball review, the next batsman, the
  /// extra-wicket offer or the end of the innings. Runs once per wicket, from the end of the
  /// wicket timer or from the tap that hides the OUT panel (hideShotInfo2), whichever is first.
  void continueAfterWicket();
  /// Runs as credited to the score for `runs` hit (scoring::creditedRuns with the add-on state
  /// this match holds and the power-up in force).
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

  /// A safe point: the match records always; in a tournament also the whole innings and the
  /// saved flag. One store commit either way.
  void saveVariables();
  /// Before the match start: clears the match state, then reads the saved tournament innings
  /// (a damaged value is put back in range) or sets up a new one. It forgets node pointers
  /// (indicator labels, add-on icons, feature nodes) without removing their nodes, so it
  /// must run before the scene is built, as cb_start_game does.
  void loadVariables();

  // ---- HUD ----------------------------------------------------------------------------------------

  /// Builds the HUD on this layer: score and overs bar, over indicator, coin plate (the base
  /// layer's coinLabel), batsman line, the three buttons, target bar, mode banner, and (a
  /// tournament, not versus) the hidden mini-challenge alert.
  void initHUD();
  /// Score, overs and target labels from the innings numbers.
  void updateScoreLabels();
  /// The tap hint, once per installation ("isHelpShown").
  void showTapToPlay();
  /// Removes the tap hint if it is up.
  void hideTapToPlay();
  /// The result of a ball: 3 four and 4 six (counted, with their caption), 5 out (caption
  /// with the batsman's line), 6 wide (the panel slides in). A six or an out pauses the
  /// layer until its caption ends.
  void showShotInfo(int kind);
  /// The panel is fully up (a tap now hides it); the trail stops showing.
  void showShotInfo2();
  /// Slides the panel out, then hideShotInfo2 (once; nothing while no kind is shown).
  void hideShotInfo();
  /// The panel hidden at once; an OUT panel lets the wicket go on (continueAfterWicket).
  void hideShotInfo2();
  /// Builds the hidden shot panel (m_shotInfoLayer).
  void initShotInfoLayer();
  /// True while the shot panel is on screen (the run-up waits).
  bool isShotInfoVisible() const;
  /// Hides the shot panel at once (a new ball).
  void hideShotPanelNow();
  /// Every digit of `n` (a negative n: 0) from digit strip `style`, centred at `pos` on
  /// `parent` (children tagged 5050, owned by `parent`); a null parent or a missing strip
  /// draws nothing.
  void drawBigNumbersAt(engine::Node* parent, engine::Vec2 pos, int n, int style);
  /// "ingameAnimationRemoved" after a four, six or out animation.
  void onIngameAnimationRemoved(engine::Ref* object);

  // ---- Message screens and their buttons ----------------------------------------------------------

  /// Lays message screen `id` (1..17) over the match (a child layer, tag 1111, held by no
  /// pointer) and pauses it; only in state 7 with no screen up. 16 opens the out-of-energy
  /// layer instead.
  void addMsgScreen(int id);
  /// Takes the screen down, removes and forgets the feature nodes laid on it, resumes the
  /// layer and refreshes the coin label. Safe with no screen up.
  void removeMsgScreen();
  // The buttons act only in state 7 with no coin shop up; the HUD's three also not while the
  // shot panel shows.
  /// RESUME: closes the screen (after a milestone of 50..60 runs an interstitial may hold
  /// the match until it is dismissed).
  void cb_resume(engine::Ref* sender);
  /// RESUME of the scoreboard.
  void cb_resume_gameover(engine::Ref* sender);
  /// MENU / END GAME: to the main menu.
  void cb_menu(engine::Ref* sender);
  /// YES of the restart screen: counts a match start, then a new match of the same kind.
  void cb_play_again(engine::Ref* sender);
  /// NEW GAME: to the mode screen, or the out-of-energy layer over the result when short.
  void cb_new_game(engine::Ref* sender);
  /// The HUD's restart, scoreboard and pause buttons. Restart opens the out-of-energy layer
  /// when energy is short; pause also runs for the background and counts every request in
  /// pauseCount.
  void cb_replay(engine::Ref* sender);
  void cb_score(engine::Ref* sender);
  void cb_pause(engine::Ref* sender);
  /// Leaves the match for `state`: stops observing the video reward, drops the sheets,
  /// switches state; going to the main menu may show an interstitial.
  void SwitchToOther(int state);
  /// The stored energy is below one more match of this kind.
  bool isEnergyLessThanRequired();
  /// An interstitial closed (forwarded by GameManager): resumes the layer and clears the
  /// half-century flag 1 s later.
  void onInterstitialDismiss(engine::Ref* object);
  /// Clears "isAd_After_halfcentury".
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

  /// Entry points of the features the match flow hands over to. Each returns (or does)
  /// nothing while its feature is not built, and the flow then goes on as without it.
  /// Mini challenges: set up at match start; the offer after a ball when due; the alert
  /// tapped; the running challenge ended (a wicket).
  void initChallange();
  void checkChallangePopup();
  void showChallangeMsg(engine::Ref* sender);
  void removeChallange();
  /// The spin wheel after a special moment (kept until no other screen is up).
  void openSpinWheel();
  /// A running mini challenge counts a scoring ball: `runs` as hit, `credited` as scored.
  void countChallengeRuns(int runs, int credited);
  /// A running mini challenge counts a ball that counts (not a wide).
  void countChallengeBall();
  /// Social login over a result screen (features/login_prompt.cpp). Z-order of the prompt,
  /// tag and z-order of the "Login successful" pop-up.
  static constexpr int kFBLoginScreenZ = 400;
  static constexpr int kLoginResponsePopupTag = 95126;
  static constexpr int kLoginResponsePopupZ = 400;
  /// Lays the login prompt over the result screen being built, when the social service is on,
  /// the login is not in the settings yet and the prompt is due this launch.
  void showFBLoginPromptIfDue();
  /// The host's log-in answer ("isFBLoggedInStatus"): stores it; a log-in pays the reward and
  /// shows the information pop-up (after the prompt has closed, when it is still closing).
  void onIsFBLoggedInStatusChange(engine::Ref* object);
  /// The "Login successful" pop-up (tag 95126); only in a match with no overlay up.
  void showFBLoginResponse();
  /// The pop-up's OKAY (tag 0): the match's touches, back key and bubble back; others nothing.
  void fbResponseButtonClick(engine::Node* button);
  /// The prompt closed ("FBLoginScreenRemoved"): touches and back key on, overlay flag clear.
  void fBLoginScreenRemoved(engine::Ref* object);

  // ---- Spin wheel (screen 7) and power-ups ---------------------------------------------------

  /// Fills `wheel` (not owned, the screen's) with six segments of a drawn layout; the wheel
  /// is ready to spin.
  void loadWheel(engine::Sprite* wheel);
  /// SPIN: turns the wheel once (only while it is ready); every press dims the button.
  void cb_spin_wheel(engine::Ref* sender);
  /// The wheel stopped: the prize of its segment is paid or put in force and shown.
  void rotationFinished(engine::Node* wheel);
  /// The screen's full-size button: once the prize is shown, a tap closes the screen.
  void wheelScreenTouched(engine::Ref* sender);
  /// The HUD icon of the power-up in force (kinds 1, 5, 6; nothing for others).
  void showPowerUpIcon();

  // ---- Mini challenges (screens 9 to 11) -----------------------------------------------------

  /// Shows the alert and starts its bounce.
  void showChallangeAlert();
  /// ACCEPT and CANCEL of the offer card (state 7, no overlay).
  void acceptChallange(engine::Ref* sender);
  void cancelChallenge(engine::Ref* sender);
  /// The HUD panel of the running challenge (grey until it counts).
  void showChallangeData();
  /// The panel shows what is left; a challenge won or lost ends with its card.
  void updateChallangeData();

  // ---- No-ball review (screen 12; no_ball_review_screen.cpp) ------------------------------------

  /// The review after a wicket with wickets left; false when its screen did not open (the
  /// next batsman then comes in).
  bool openNoBallReview();
  /// Builds screen 12 on `lay` (from addMsgScreen): offered with the video box, the coins box
  /// at the next price, SKIP and, for a logged-in player, sometimes the invite button.
  void buildNoBallReviewScreen(msg::Layout& lay);
  /// The coins box: pays the next price (or opens the coin shop when short) and decides.
  void nb_review(engine::Ref* sender);
  /// The video box: asks the host for a rewarded video; its end brings the free review.
  void watchVideo(engine::Ref* sender);
  /// SKIP, RESUME and the back key: the screen closes and the innings goes on with the
  /// batsman the review left at the crease.
  void cancelNBReview(engine::Ref* sender);
  void resumeAfterNBReview(engine::Ref* sender);
  void backButtonOnNoBallReview();
  /// The free review (a watched video or an accepted invite): decides without coins.
  void nb_review_vid();
  /// The foot replay on the television over the screen (NOT OUT or OUT frames).
  void showNBRFootAnim(bool notOut);
  /// The decision is due (end of the spinner's turns): OUT, or NOT OUT and the ball undone.
  void review_result();
  /// Coins the next coin review costs.
  int nbrCost();

  // ---- Extra wicket (screen 13; extra_wicket_screen.cpp) ----------------------------------------

  /// The extra-wicket offer after the last wicket; false when it did not open (the innings
  /// then ends).
  bool openExtraWicketOffer();
  /// Builds screen 13 on `lay`: spends an owned add-on's offer, shows RESUME for it, or GET
  /// and END GAME at the price.
  void buildExtraWicketScreen(msg::Layout& lay);
  /// RESUME: the last dismissal is undone and play goes on.
  void cb_extra_w(engine::Ref* sender);
  /// GET: pays the price and takes the wicket, or opens the coin shop when short.
  void cb_buy_extra_w(engine::Ref* sender);
  /// END GAME: the innings ends.
  void cb_end_game(engine::Ref* sender);
  /// The back key on screen 13: what the screen shows (RESUME for an owned add-on, else END GAME).
  void backButtonOnExtraWicket();

  /// Turns the dismissal ball into a no-ball and puts the dismissed batsman back (the review's
  /// NOT OUT and the extra wicket): balls, wicket, indicator, the no-ball's run, records, figures
  /// and the save. The state and the sprites are the caller's.
  void undoDismissal(undo::Source source);

  // ---- Rewarded video and invites (match_video_invite.cpp) --------------------------------------

  /// "onIncentVideoPlayed": the director resumes when it was paused; half a second later the
  /// video's reward (updateVideoWatched).
  void onIncentVideoPlayed(engine::Ref* sender);
  /// The reward: coins while the coin shop is up, else the free review on screen 12.
  void updateVideoWatched(float dt);
  /// The invite button of screen 12: asks the host to send game requests.
  void fbInvite(engine::Ref* sender);
  /// "onFBInviteResponse" with the number of invites sent (text).
  void onFBInviteResponse(engine::Ref* payload);
  /// The thank-you popup (tag hud::kFBInviteResponseTag) after `invites` invites, and its OKAY.
  void showFBInviteResponsePopup(engine::Ref* sender, int invites);
  void fbInviteButtonClicked(engine::Node* button);

  // ======== Node members (not owned; children of this layer's subtree) ==========================
  // Built once per layer (init and LoadLevelImages) and kept until the layer goes, unless a
  // comment says otherwise.

  // scene
  /// Not owned: child of this layer; flipped in x for a left-handed batsman.
  engine::Layer* m_worldLayer = nullptr;
  /// Not owned: child of m_worldLayer (scale 2.2); holds the crease lines, figures and ball.
  engine::Layer* m_innerLayer = nullptr;
  /// Not owned: child of this layer (z -2, behind all else), the one picture of the ground,
  /// title and pitch (null if it cannot be made: they are then the layer's own children).
  engine::CachedNode* m_backPicture = nullptr;
  /// Not owned: child of this layer (z of the HUD), the HUD's plates and labels kept over
  /// m_backPicture (null without it: they are then the layer's own children).
  engine::CachedNode* m_hudPicture = nullptr;
  /// Not owned: child of m_backPicture (z -1), the tiled ground patch.
  engine::Layer* m_backgroundLayer = nullptr;
  /// Not owned: child of m_backPicture.
  engine::Sprite* m_pitch = nullptr;
  /// Not owned: children of m_innerLayer, the bowler's and the batsman's crease lines.
  engine::Sprite* m_pitchLineDown = nullptr;
  engine::Sprite* m_pitchLineUp = nullptr;
  /// Not owned: child of m_innerLayer.
  engine::Sprite* m_umpire = nullptr;

  // bowler and keeper: not owned, children of m_innerLayer (the Skin sprite is the second piece)
  engine::Sprite* m_fastBowler = nullptr;
  engine::Sprite* m_fastBowlerSkin = nullptr;
  engine::Sprite* m_spinBowler = nullptr;
  engine::Sprite* m_spinBowlerSkin = nullptr;
  engine::Sprite* m_keeper = nullptr;
  engine::Sprite* m_keeperSkin = nullptr;
  /// The figures' frames by number (owned references), so a tick builds and hashes no name.
  matchsprites::FigureFrames m_bowlerFrames;
  matchsprites::FigureFrames m_keeperFrames;
  matchsprites::FigureFrames m_batsmanFrames;

  // ball sprites: not owned, children of m_innerLayer (m_ballTrail null if it cannot be made)
  engine::Sprite* m_ball = nullptr;
  engine::Sprite* m_ballShadow = nullptr;
  engine::MotionStreak* m_ballTrail = nullptr;
  engine::Sprite* m_ballMarker = nullptr;

  // batting
  /// Not owned: children of m_innerLayer (two pieces of the batsman).
  engine::Sprite* m_batsmanSprite = nullptr;
  engine::Sprite* m_batsmanSkin = nullptr;
  /// Not owned: children of m_pitchLineUp (standing and broken stumps).
  engine::Sprite* m_stumps = nullptr;
  engine::Sprite* m_stumpsBroken = nullptr;
  /// Not owned: child of m_pitchLineDown.
  engine::Sprite* m_bowlerStumps = nullptr;

  // HUD (not owned; all built by initHUD / initShotInfoLayer)
  /// Not owned: on the top-left bar, a child of this layer.
  engine::Label* m_scoreLabel = nullptr;
  engine::Label* m_oversLabel = nullptr;
  /// Not owned: on the target bar, a child of this layer.
  engine::Label* m_targetLabel = nullptr;
  /// Not owned: child of this layer.
  engine::Label* m_playerScoreLabel = nullptr;
  /// Not owned: on the mode banner, a child of this layer.
  engine::Label* m_modeLabel = nullptr;
  /// Not owned: each on its indicator slot (under the over plate, a child of this layer).
  engine::Label* lbl_ball_score[6] = {};
  /// Not owned: child of this layer; the three HUD buttons and the challenge alert.
  engine::Menu* m_hudMenu = nullptr;
  /// Not owned: child of this layer; its pieces are found by tag.
  engine::Layer* m_shotInfoLayer = nullptr;
  /// Not owned: child of this layer while the hint shows; null otherwise.
  engine::Label* m_tapHint = nullptr;
  /// Not owned: children of this layer, by add-on number; null for one not used this match.
  engine::Sprite* m_addonIcons[3] = {};
  /// Not owned: child of this layer while a power-up is in force (showPowerUpIcon builds it,
  /// endOfOverChecks removes and clears it).
  engine::Sprite* m_powerUpIcon = nullptr;

  /// A special moment's wheel could not open (another screen was up): it opens at the first
  /// frame with no screen up.
  bool m_wheelPending = false;
  /// The 1.5x add-on is on for this match: its on-flag as cb_go found it when the match
  /// started, until the end of the third over switches it off (with the store's flag).
  bool m_runsAddOnOn = false;
  /// This match continues a saved tournament innings (set at match start).
  bool m_matchResumed = false;
  /// The current wicket has gone on (continueAfterWicket ran).
  bool m_wicketSettled = false;
  /// The six indicator texts, kept beside the labels (read while the labels do not exist).
  std::string m_ballScoreText[6] = {" ", " ", " ", " ", " ", " "};

  // features: message screens, mini challenges, no-ball review, spin wheel
  // (isCoinPurchaseOn, the overlay-up flag, and coinLabel are the base layer's.)
  /// Not owned: the login prompt over a result screen (a child, z 400) while it is up;
  /// cleared by its removal notification.
  FBLoginScreen* m_fbLoginScreen = nullptr;
  /// The host reported a log-in while the prompt was still closing: the pop-up follows the close.
  bool m_loginResponsePending = false;
  /// Not owned: on the set-up screen's layer (tag 1111) while a set-up screen is up; the
  /// frames are children of the swatches. removeMsgScreen clears all four.
  engine::Sprite* m_batsmanSwatch = nullptr;
  engine::Sprite* m_bowlerSwatch = nullptr;
  engine::Sprite* m_batsmanSwatchFrame = nullptr;
  engine::Sprite* m_bowlerSwatchFrame = nullptr;
  /// Not owned: the status line of the no-ball review or the text of the extra-wicket offer,
  /// on that screen's layer while it is up; removeMsgScreen removes and clears it.
  engine::Label* m_msgLabel = nullptr;
  /// Not owned: the mini-challenge alert, an item of m_hudMenu, and its shadow, a child of
  /// this layer (a tournament that is not versus; null otherwise).
  engine::MenuItem* m_challengeAlert = nullptr;
  engine::Sprite* m_challengeAlertShadow = nullptr;
  /// Where the alert stands on the HUD when it is not bouncing (known from its first show).
  engine::Vec2 m_challengeAlertHome;
  bool m_challengeAlertHomeKnown = false;
  /// Not owned: the running challenge's panel (a child of this layer) and its two labels
  /// (children of the panel); built by showChallangeData, removed and cleared by
  /// removeChallange.
  engine::Sprite* m_challengePanel = nullptr;
  engine::Label* m_challengeTargetLabel = nullptr;
  engine::Label* m_challengeBallsLabel = nullptr;
  /// Not owned: parts of the no-ball review (screen 12): items of its menu, sprites of its
  /// layer, the foot replay a child of this layer (above the screen) and the invite button an
  /// item of the menu. Null while screen 12 is not up: removeMsgScreen removes and clears each
  /// (m_honourBadge only while "isHonorOn").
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
  /// Where the review on screen 12 stands (Offered while no screen 12 is up).
  nbr::Phase m_nbrPhase = nbr::Phase::Offered;
  /// Screen 13 offers the owned add-on's wicket (only RESUME shows).
  bool m_exWOwnedOffer = false;
  /// The wicket just reviewed was undone as a no-ball: the next batsman's set-up must not end
  /// an over that was ended before that ball (afterWicket clears it).
  bool m_dismissalUndone = false;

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
