// The match HUD: the bars and buttons at the top, the mode banner, the coin plate, the score,
// overs, target and batsman labels, the six-slot indicator of the over, the tap hint shown
// once per installation, the shot-information panel with its kinds and phases, and the big
// digits the message screens draw numbers with.
#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "engine/action_ease.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/cached_node.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/motion_streak.h"
#include "engine/notification_center.h"
#include "engine/sprite.h"
#include "game/manager/game_manager.h"
#include "game/manager/store_keys.h"
#include "game/match/game_layer_cric.h"
#include "game/match/game_layer_hud.h"
#include "game/match/game_layer_sprites.h"
#include "game/match/side_table.h"
#include "game/menus/ingame_intro_anim.h"
#include "game/text_format.h"

namespace {

using matchsprites::make;

const char* const kLabelFont = "fonts/Modern Grotesk.ttf";
const char* const kCaptionFont = "fonts/Eurostar Black Extended.ttf";
// The same name is used to add and to remove the observer, so it has to equal the name under which
// the animation posts its end. With a mismatch onIngameAnimationRemoved would not run, and a match
// paused for a six or a dismissal would not be resumed by it.
const char* const kAnimationRemoved = "ingameAnimationRemoved";

engine::Label* makeLabel(const std::string& text, const char* font, float size,
                         engine::Color3B colour = engine::Color3B::WHITE) {
  engine::Label* label = engine::Label::create(text, font, size);
  label->setColor(colour);
  return label;
}

// Both edge helpers take the position as the centre of the node and count its vertical scale. A
// node at y 100, 40 high and scaled by 0.5, has its top at 110 and its bottom at 90. They give
// wrong edges for a node with another vertical anchor.
float topOf(const engine::Node* n) { return n->getPositionY() + n->getContentSize().height * n->getScaleY() * 0.5f; }
float bottomOf(const engine::Node* n) { return n->getPositionY() - n->getContentSize().height * n->getScaleY() * 0.5f; }

}  // namespace

// ---- Building ------------------------------------------------------------------------------------

void GameLayer_Cric::initHUD() {
  // The plates are laid out in a chain: each one is placed from the bottom edge of the plate above
  // it, so moving or resizing one shifts those that follow. Labels inside a plate use fractions of
  // that plate's size instead.
  GameManager* g = gm();
  const float w = g->frameSize.width;
  const float h = g->frameSize.height;
  const float gap = g->getScaledY(4);

  // The plates and their labels lie over the ground picture and change only with the score:
  // they are kept in one picture over it (the buttons stay in front of them, drawn as usual).
  m_hudPicture = engine::CachedNode::createOver(m_backPicture);
  // When the cached picture can't be created, the plates go straight onto the layer with the same
  // z-order, and the rest of the layout runs unchanged.
  engine::Node* plates = m_hudPicture ? static_cast<engine::Node*>(m_hudPicture) : this;
  if (m_hudPicture) addChild(m_hudPicture, hud::kHudZ);

  // Top-left bar: score over overs.
  engine::Sprite* bar3 = make("n_hud_3.png");
  const engine::Size s3 = bar3->getContentSize();
  // Using 0.51 of the size instead of half leaves a margin of one hundredth of the plate at the
  // left and top: a plate 200 wide has its centre at 102 and its left edge at 2.
  bar3->setPosition(engine::Vec2(0.51f * s3.width, h - 0.51f * s3.height));
  plates->addChild(bar3, hud::kHudZ);
  m_scoreLabel = makeLabel("0/0", kCaptionFont, g->getScaledY(34));
  m_scoreLabel->setPosition(engine::Vec2(s3.width * 0.5f, s3.height * 0.64f));
  bar3->addChild(m_scoreLabel);
  m_oversLabel = makeLabel("0.0", kLabelFont, g->getScaledY(22), engine::Color3B(255, 214, 90));
  m_oversLabel->setPosition(engine::Vec2(s3.width * 0.5f, s3.height * 0.24f));
  bar3->addChild(m_oversLabel);

  // The over indicator under it: six slots one sixth of the plate apart.
  engine::Sprite* over = make("n_bg_over_indicator.png");
  const engine::Size so = over->getContentSize();
  over->setPosition(engine::Vec2(bar3->getPositionX(), bottomOf(bar3) - gap - so.height * 0.5f));
  plates->addChild(over, hud::kHudZ);
  // Same condition as the one under which loadVariables restores an innings, so the slots show the
  // saved texts exactly when the other values are the saved ones.
  const bool resumed = g->playType == 1 && GameManager::IsTournamentSaved();
  for (int i = 0; i < 6; ++i) {
    engine::Sprite* slot = make("n_bg_ball_indicator.png");
    // Adding a half puts each slot in the middle of its sixth: on a plate 240 wide the centres run
    // from 20 for the first slot to 220 for the last.
    slot->setPosition(engine::Vec2(so.width * (i + 0.5f) / 6.0f, so.height * 0.5f));
    over->addChild(slot);
    std::string text = " ";
    if (resumed) text = g->getStringForKey(keys::GDS_lbl_ball_score(i), " ");
    lbl_ball_score[i] = makeLabel(text, kCaptionFont, g->getScaledY(20));
    const engine::Size ss = slot->getContentSize();
    lbl_ball_score[i]->setPosition(engine::Vec2(ss.width * 0.5f, ss.height * 0.5f));
    slot->addChild(lbl_ball_score[i]);
  }

  // Coin plate: the base layer's coin label.
  engine::Sprite* coins = make("img_coins_label.png");
  const engine::Size sc = coins->getContentSize();
  coins->setPosition(engine::Vec2(g->getScaledX(8) + sc.width * 0.5f,
                                  bottomOf(over) - gap - sc.height * 0.5f));
  plates->addChild(coins, hud::kHudZ);
  coinLabel = makeLabel(formatText("%d", g->getMyVuduDarav()), kLabelFont, g->getScaledY(24));
  coinLabel->setPosition(engine::Vec2(sc.width * 0.345f, sc.height * 0.45f));
  coins->addChild(coinLabel);

  // Batsman line under the coins.
  m_playerScoreLabel = makeLabel(" ", kLabelFont, g->getScaledY(24));
  // Anchored at its left edge, so a longer name or score grows to the right and the line keeps its
  // margin.
  m_playerScoreLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
  m_playerScoreLabel->setPosition(
      engine::Vec2(g->getScaledX(12), bottomOf(coins) - gap - g->getScaledY(16)));
  plates->addChild(m_playerScoreLabel, hud::kHudZ);

  // Top-right bar with the scoreboard, restart and pause buttons.
  engine::Sprite* bar1 = make("n_hud_1.png");
  const engine::Size s1 = bar1->getContentSize();
  bar1->setPosition(engine::Vec2(w - s1.width * 0.5f, h - s1.height * 0.5f - g->getScaledY(10)));
  plates->addChild(bar1, hud::kHudZ);
  // The inner lambda copies the handler pointer, because the parameter is gone by the time the
  // item is tapped.
  auto button = [this](const char* normal, const char* pressed, void (GameLayer_Cric::*handler)(engine::Ref*)) {
    return engine::MenuItemImage::create(normal, pressed, [this, handler](engine::Ref* sender) {
      (this->*handler)(sender);
    });
  };
  engine::MenuItem* score = button("n_btn_score_board.png", "n_btn_score_board_2.png", &GameLayer_Cric::cb_score);
  engine::MenuItem* replay = button("n_bn_replay.png", "n_bn_replay_2.png", &GameLayer_Cric::cb_replay);
  engine::MenuItem* pauseItem = button("n_bn_pause.png", "n_bn_pause_2.png", &GameLayer_Cric::cb_pause);
  const float step = s1.width / 3.0f;
  const float left = bar1->getPositionX() - s1.width * 0.5f;
  // The items belong to the menu and not to the bar, so their places are worked out from the bar's
  // left edge. With a bar 300 wide they stand 50, 150 and 250 from that edge.
  score->setPosition(engine::Vec2(left + step * 0.5f, bar1->getPositionY()));
  replay->setPosition(engine::Vec2(left + step * 1.5f, bar1->getPositionY()));
  pauseItem->setPosition(engine::Vec2(left + step * 2.5f, bar1->getPositionY()));
  score->setTag(hud::kScoreButtonTag);
  replay->setTag(hud::kReplayButtonTag);
  pauseItem->setTag(hud::kPauseButtonTag);
  m_hudMenu = engine::Menu::create(score, replay, pauseItem);
  if (g->playType == 1 && !g->isChallengeWithFriend) {
    // The mini-challenge alert: hidden until an offer is due, on the left under the batsman line.
    m_challengeAlertShadow = make("img_challange_alert_shadow.png");
    m_challengeAlert = button("img_challange_alert.png", "img_challange_alert.png",
                              &GameLayer_Cric::showChallangeMsg);
    const engine::Size sa = m_challengeAlert->getContentSize();
    const engine::Vec2 at(g->getScaledX(16) + sa.width * 0.5f, h * 0.62f);
    m_challengeAlert->setPosition(at);
    m_challengeAlertShadow->setPosition(engine::Vec2(at.x, at.y - sa.height * 0.55f));
    m_challengeAlert->setVisible(false);
    m_challengeAlertShadow->setVisible(false);
    plates->addChild(m_challengeAlertShadow, hud::kHudZ);
    // The alert goes into the menu to receive taps, while its shadow lies with the plates one
    // level below. They are separate nodes with separate visibility, so whoever shows or hides one
    // has to do the same with the other.
    m_hudMenu->addChild(m_challengeAlert);
  }
  // The item positions above are layer coordinates, so the menu's own origin has to coincide with
  // the layer's.
  m_hudMenu->setPosition(engine::Vec2(0, 0));
  addChild(m_hudMenu, hud::kHudZ + 1);

  // Right-edge bar under it: the target.
  engine::Sprite* bar2 = make("n_hud_2.png");
  const engine::Size s2 = bar2->getContentSize();
  bar2->setPosition(engine::Vec2(w - s2.width * 0.5f, bottomOf(bar1) - s2.height * 0.5f));
  plates->addChild(bar2, hud::kHudZ);
  m_targetLabel = makeLabel(" ", kLabelFont, g->getScaledY(26));
  m_targetLabel->setPosition(engine::Vec2(s2.width * 0.5f, s2.height * 0.5f));
  bar2->addChild(m_targetLabel);
  // A tournament has no target.
  bar2->setVisible(g->playType != 1);

  // Mode banner at the bottom of the screen, clear of the figures and the add-on icons.
  engine::Sprite* mode = make("bg_game_mode.png");
  const engine::Size sm = mode->getContentSize();
  mode->setPosition(engine::Vec2(w * 0.5f, g->getScaledY(8) + sm.height * 0.5f));
  plates->addChild(mode, hud::kHudZ);
  std::string modeText = "QUICK PLAY";
  // The tournament is tested first, so its banner wins even if the friend challenge flag is also
  // set.
  if (g->playType == 1) {
    modeText = "TOURNAMENT";
  } else if (g->isChallengeWithFriend) {
    const std::string name = g->challengeTurn == 1 ? g->getStringForKey(keys::FRND2_CH_DATA_NAME)
                                                   : g->getStringForKey(keys::FRND_CH_DATA_NAME);
    modeText = "Vs " + name;
  }
  m_modeLabel = makeLabel(modeText, kCaptionFont, g->getScaledY(25));
  m_modeLabel->setPosition(engine::Vec2(sm.width * 0.5f, sm.height * 0.5f));
  mode->addChild(m_modeLabel);

  (void)topOf;
  // Replaces the placeholder texts with the current members. The innings state therefore has to be
  // loaded before the HUD is built, or a resumed match would open with the wrong score.
  updateScoreLabels();
}

// Rewrites the three labels from the innings members and changes no state, so it can be called
// after any change to them. Each label is checked for null, which allows a call before the HUD
// exists.
void GameLayer_Cric::updateScoreLabels() {
  GameManager* g = gm();
  if (m_scoreLabel) m_scoreLabel->setString(formatText("%d/%d", m_curScore, m_wicket));
  if (m_oversLabel) {
    // Overs are whole sixes of balls and the rest after the dot: 27 balls give 4.3, and with a
    // limit of 30 balls the text is 4.3(5). A tournament shows no limit.
    char buf[48];
    if (g->playType == 1)
      std::snprintf(buf, sizeof buf, "%d.%d", m_numBalls / 6, m_numBalls % 6);
    else
      std::snprintf(buf, sizeof buf, "%d.%d(%d)", m_numBalls / 6, m_numBalls % 6, m_maxBalls / 6);
    m_oversLabel->setString(buf);
  }
  if (m_targetLabel) m_targetLabel->setString(formatText("Target %d", m_target));
}

// ---- Tap hint ------------------------------------------------------------------------------------

void GameLayer_Cric::showTapToPlay() {
  // Removing an earlier hint first keeps the layer to one hint, since m_tapHint can point to just
  // one label.
  hideTapToPlay();
  GameManager* g = gm();
  if (g->getBoolForKey(keys::isHelpShown)) return;
  // The flag is stored when the hint appears, not when it is tapped away, so a match left early
  // still counts as having shown it.
  g->setBoolForKey(keys::isHelpShown.name, true);
  m_tapHint = makeLabel("Tap anywhere\nto play the shot", kLabelFont, g->getScaledY(35));
  m_tapHint->setPosition(engine::Vec2(g->frameSize.width * 0.5f, g->frameSize.height * 0.5f));
  addChild(m_tapHint, hud::kTapHintZ);
}

void GameLayer_Cric::hideTapToPlay() {
  if (!m_tapHint) return;
  m_tapHint->removeFromParent();
  // Clearing the pointer makes a repeated call harmless; without it the next one would use a label
  // that has left the layer.
  m_tapHint = nullptr;
}

// ---- Shot panel ----------------------------------------------------------------------------------

void GameLayer_Cric::initShotInfoLayer() {
  GameManager* g = gm();
  const float w = g->frameSize.width;
  m_shotInfoLayer = engine::Layer::create();
  addChild(m_shotInfoLayer, hud::kShotPanelZ);

  engine::Sprite* rect = make("bg_lbl_rect.png");
  rect->setOpacity(220);
  // With a plate 100 high the centre is at 65, its bottom edge at 15 and its top at 115. The runs
  // and out plates both rest on that top edge, in the same place.
  rect->setPosition(engine::Vec2(w * 0.5f, 0.65f * rect->getContentSize().height));
  m_shotInfoLayer->addChild(rect, 1, hud::kPanelRectTag);

  engine::Sprite* combined = make("n_bg_runs_combined.png");
  combined->setPosition(
      engine::Vec2(rect->getPositionX(), topOf(rect) + combined->getContentSize().height * 0.5f));
  m_shotInfoLayer->addChild(combined, 0, hud::kPanelRunsTag);

  engine::Sprite* out = make("n_bg_runs_out.png");
  out->setPosition(
      engine::Vec2(rect->getPositionX(), topOf(rect) + out->getContentSize().height * 0.5f));
  m_shotInfoLayer->addChild(out, 0, hud::kPanelOutTag);

  engine::Sprite* header = make("bg_header.png");
  header->setOpacity(220);
  // The header's lower edge lies at 0.7 of the runs plate, covering its upper part thanks to the
  // higher z-order. With the panel's top at 115 and a runs plate 60 high, the header begins at 157
  // while the runs plate reaches 175.
  header->setPosition(engine::Vec2(rect->getPositionX(),
                                   topOf(rect) + 0.7f * combined->getContentSize().height +
                                       header->getContentSize().height * 0.5f));
  m_shotInfoLayer->addChild(header, 1, hud::kPanelHeaderTag);

  // Parks the panel one screen width to the left, where the slide-in starts. The kind must not be
  // SHOT_INFO_OUT at this moment, since hideShotInfo2 would then continue a wicket.
  hideShotInfo2();
}

// Reports the layer's own flag, not what is drawn: showShotInfo turns the layer on for a four, a
// six or a dismissal too, although all its plates are then hidden.
bool GameLayer_Cric::isShotInfoVisible() const {
  return m_shotInfoLayer && m_shotInfoLayer->isVisible();
}

void GameLayer_Cric::hideShotPanelNow() {
  // A new ball: whatever the panel showed is over (its wicket, if any, has gone on).
  if (!m_shotInfoLayer) return;
  // A slide still running ends in a callback that sets the phase, so it is stopped before the
  // state is reset. Unlike hideShotInfo2, this path drops the kind without continuing a wicket.
  m_shotInfoLayer->stopAllActions();
  m_shotInfoLayer->setVisible(false);
  m_shotInfoLayer->setPosition(engine::Vec2(-gm()->frameSize.width, 0));
  m_shotInfoPhase = SHOT_PHASE_HIDDEN;
  m_shotInfoKind = SHOT_INFO_NONE;
}

// Records the kind, blanks the panel and starts the display for it. Four, six and out play an
// animation and end through onIngameAnimationRemoved; a wide slides the panel in and ends in
// showShotInfo2.
void GameLayer_Cric::showShotInfo(int kind) {
  GameManager* g = gm();
  m_shotInfoKind = kind;
  if (m_shotInfoLayer) {
    m_shotInfoLayer->setVisible(true);
    for (int tag : {hud::kPanelHeaderTag, hud::kPanelRunsTag, hud::kPanelOutTag, hud::kPanelRectTag})
      if (engine::Node* child = m_shotInfoLayer->getChildByTag(tag)) child->setVisible(false);
  }
  const std::string bowler = m_spinBowling ? "SPIN" : "FAST";

  auto observeAnimationEnd = [this] {
    engine::NotificationCenter::shared().addObserver(
        this, [this](engine::Ref* o) { onIngameAnimationRemoved(o); }, kAnimationRemoved);
    m_ballAnimShown = true;
  };
  auto addAnimation = [this](AnimationType type, std::optional<std::string> caption) {
    auto* anim = new (std::nothrow) IngameIntroAnim(type, std::move(caption));
    if (!anim) return;
    if (!anim->init()) {
      delete anim;
      return;
    }
    // Until here the object is owned by this function, hence the plain delete when init fails.
    // From now on the autorelease pool and the parent keep it, and it must not be deleted by hand.
    anim->autorelease();
    addChild(anim, hud::kAnimationZ, hud::kAnimationTag);
  };

  switch (kind) {
    case SHOT_INFO_FOUR:
      ++m_fourCount;
      ++m_fourCountInOver;
      observeAnimationEnd();
      addAnimation(ANIM_FOUR, std::nullopt);
      break;
    case SHOT_INFO_SIX:
      ++m_sixCount;
      ++m_sixCountInOver;
      observeAnimationEnd();
      // The count was raised just above, so the third and the sixth six of an over get the
      // celebration.
      addAnimation(m_sixCountInOver % 3 == 0 ? ANIM_SIX_CELEBRATION : ANIM_SIX, std::nullopt);
      // A six and a dismissal pause the layer until the animation's notification arrives; a four
      // leaves the match running.
      pause();
      break;
    case SHOT_INFO_OUT: {
      g->_flurryLogEvent(bowler + "_OUT");
      observeAnimationEnd();
      char caption[128];
      // The wicket is counted before the panel opens: the dismissed batsman is the one
      // before the count (m_wicket names his successor, who has faced no ball yet).
      const int dismissed = m_wicket - 1;
      // A count outside the table falls back to the first batsman, so neither the name nor the
      // score is read out of range. With m_wicket at 3 the entry used is 2.
      const int i = (dismissed >= 0 && dismissed <= 4) ? dismissed : 0;
      std::snprintf(caption, sizeof caption, "%s: %d(%d)", hud::batsmanName(cindex_batsman, i).c_str(),
                    myPlayScoreData[i].total_runs, myPlayScoreData[i].total_balls);
      addAnimation(ANIM_OUT, std::string(caption));
      pause();
      break;
    }
    case SHOT_INFO_WIDE: {
      g->_flurryLogEvent(bowler + "_WIDE_BALL");
      if (!m_shotInfoLayer) break;
      if (auto* rect = dynamic_cast<engine::Sprite*>(m_shotInfoLayer->getChildByTag(hud::kPanelRectTag))) {
        rect->setVisible(true);
        // The plate is reused from one wide to the next, so the previous label is taken off before
        // a new one is added.
        rect->removeChildByTag(hud::kWideLabelTag);
        engine::Sprite* wide = make("lbl_wide_ball.png");
        wide->setPosition(engine::Vec2(rect->getContentSize().width * 0.5f, rect->getContentSize().height * 0.5f));
        rect->addChild(wide, 1, hud::kWideLabelTag);
      }
      // A slide-out still under way would finish by hiding the panel just opened, so it is
      // cancelled first.
      m_shotInfoLayer->stopAllActions();
      m_shotInfoLayer->runAction(engine::Sequence::create(
          engine::EaseElasticInOut::create(engine::MoveTo::create(0.4f, engine::Vec2(0, 0)), 0.4f),
          engine::CallFunc::create([this] { showShotInfo2(); })));
      break;
    }
    default:
      break;
  }
}

void GameLayer_Cric::showShotInfo2() {
  m_shotInfoPhase = SHOT_PHASE_WAITING;
  if (m_ballTrail && m_ballTrail->isVisible()) m_ballTrail->setVisible(false);
}

void GameLayer_Cric::hideShotInfo() {
  // A second call during the slide-out is ignored, otherwise it would restart the movement and
  // delay the callback that finishes it.
  if (m_shotInfoPhase == SHOT_PHASE_LEAVING || m_shotInfoKind == SHOT_INFO_NONE) return;
  m_shotInfoPhase = SHOT_PHASE_LEAVING;
  if (!m_shotInfoLayer) {
    hideShotInfo2();
    return;
  }
  m_shotInfoLayer->stopAllActions();
  m_shotInfoLayer->runAction(engine::Sequence::create(
      engine::EaseElasticInOut::create(
          engine::MoveTo::create(0.4f, engine::Vec2(gm()->frameSize.width, 0)), 0.4f),
      engine::CallFunc::create([this] { hideShotInfo2(); })));
}

void GameLayer_Cric::hideShotInfo2() {
  m_shotInfoPhase = SHOT_PHASE_HIDDEN;
  if (m_shotInfoLayer) {
    m_shotInfoLayer->setVisible(false);
    m_shotInfoLayer->setPosition(engine::Vec2(-gm()->frameSize.width, 0));
  }
  // The kind is copied and cleared before the wicket goes on. Clearing it afterwards would wipe
  // the kind of a panel opened from within that call.
  const int kind = m_shotInfoKind;
  m_shotInfoKind = SHOT_INFO_NONE;
  if (kind == SHOT_INFO_OUT) hud::continueWicket(*this);
}

void GameLayer_Cric::onIngameAnimationRemoved(engine::Ref*) {
  // Each four, six or dismissal registers anew, so the observer is removed after one notification.
  engine::NotificationCenter::shared().removeObserver(this, kAnimationRemoved);
  resume();
  // A dismissal now waits in the phase set by showShotInfo2, and its wicket goes on when
  // hideShotInfo2 runs. A four or a six needs nothing more here.
  if (m_shotInfoKind == SHOT_INFO_OUT) showShotInfo2();
}

// ---- Big digits ----------------------------------------------------------------------------------

void GameLayer_Cric::drawBigNumbersAt(engine::Node* parent, engine::Vec2 pos, int n, int style) {
  if (!parent) return;
  const std::string strip = assets::numbersStrip(style);
  // This sprite is created just to read the strip's size and is not added to any parent.
  engine::Sprite* probe = engine::Sprite::create(strip);
  const engine::Size size = probe->getContentSize();
  if (size.width <= 0 || size.height <= 0) return;
  // The strip holds the digits 0 to 9 side by side in equal widths: if it is 320 wide, each is 32
  // wide and the 7 starts at 224.
  const float digitWidth = size.width / 10.0f;
  const float stepWidth = style == 2 ? digitWidth * 0.95f : digitWidth;
  // Every digit of the number is drawn (a negative number shows as 0): a milestone of
  // 1000 runs must not read 0.
  const std::string digits = std::to_string(n < 0 ? 0 : n);
  // The last digit counts with its full width, the others with their step. For 1000 with digits 32
  // wide the total is 128 and the centres lie at -48, -16, 16 and 48 from pos.x; in style 2 the
  // step is 30.4 and the first centre is at -45.6.
  const float total = stepWidth * static_cast<float>(digits.size() - 1) + digitWidth;
  float x = pos.x - total * 0.5f + digitWidth * 0.5f;
  for (char c : digits) {
    const int d = c - '0';
    engine::Sprite* digit =
        engine::Sprite::create(strip, engine::Rect(d * digitWidth, 0, digitWidth, size.height));
    digit->setPosition(engine::Vec2(x, pos.y));
    digit->setTag(hud::kDigitTag);
    parent->addChild(digit);
    x += stepWidth;
  }
}

// ---- Shared helpers ------------------------------------------------------------------------------

namespace hud {

std::string batsmanName(int side, int batsman) { return sides::batsmanName(side, batsman); }

void continueWicket(GameLayer_Cric& layer) { layer.continueAfterWicket(); }

void endFourCaption(GameLayer_Cric& layer) {
  auto* anim = dynamic_cast<IngameIntroAnim*>(layer.getChildByTag(kAnimationTag));
  // All the captions share one tag, so the type decides: skipping a six or a dismissal here would
  // cut short an animation the match is paused for. With no caption up the cast gives null and
  // nothing happens.
  if (anim && anim->getType() == ANIM_FOUR) anim->cb_skip(nullptr);
}

}  // namespace hud
