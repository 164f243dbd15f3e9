// Mini challenges on the match layer: the wait for an offer and the bouncing HUD alert, the
// offer card (screen 9) with ACCEPT and CANCEL, the HUD panel of a running challenge, the
// counting fed by the match flow, the result with its reward and cards (screens 10 and 11),
// and the end that restarts the wait. The rules come from mini_challenge.h; this file lays
// them out and applies them to the innings.
#include <string>

#include "engine/actions_interval.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "game/manager/game_manager.h"
#include "game/manager/store_keys.h"
#include "game/match/features/mini_challenge.h"
#include "game/match/features/msg_layout.h"
#include "game/match/features/msg_screens.h"
#include "game/match/game_layer_cric.h"
#include "game/match/game_layer_hud.h"
#include "game/text_format.h"

namespace mc = minichallenge;

namespace {

const char* const kCaptionFont = "fonts/Eurostar Black Extended.ttf";
const engine::Color3B kWhite = engine::Color3B::WHITE;
// A challenge that is not counting yet shows grey.
const engine::Color3B kNotCounting{166, 166, 166};

MiniChallenge& current(GameLayer_Cric& l) { return l.m_challenges[l.m_challengeIndex]; }

template <class T>
void dropNode(T*& node) {
  if (node) node->removeFromParent();
  node = nullptr;
}

msg::Layout::Callback call(GameLayer_Cric* layer, void (GameLayer_Cric::*h)(engine::Ref*)) {
  return [layer, h](engine::Ref* sender) { (layer->*h)(sender); };
}

}  // namespace

// ---- Waiting and the alert ----------------------------------------------------------------------

void GameLayer_Cric::initChallange() {
  GameManager* g = gm();
  m_challengeBaseBalls = 0;
  // Only a tournament offers challenges; elsewhere the gap is never read, and the draw is
  // left out so the other modes' deliveries come from the same draws as without it.
  if (g->playType == 1 && !g->isChallengeWithFriend) m_challengeGap = mc::drawGap([this] { return randomNo(); });
  m_challengeActive = false;
}

void GameLayer_Cric::checkChallangePopup() {
  GameManager* g = gm();
  mc::OfferCheck check;
  check.versus = g->isChallengeWithFriend;
  check.playType = g->playType;
  check.challengeActive = m_challengeActive;
  check.alertShown = m_challengeAlert && m_challengeAlert->isVisible();
  check.runsAddOnOn = m_runsAddOnOn;
  check.numBalls = m_numBalls;
  check.baseBalls = m_challengeBaseBalls;
  check.gap = m_challengeGap;
  if (mc::offerDue(check)) showChallangeAlert();
}

void GameLayer_Cric::showChallangeAlert() {
  if (!m_challengeAlert) return;
  // Every bounce starts from the alert's place on the HUD (a tap may stop it mid-way).
  if (!m_challengeAlertHomeKnown) {
    m_challengeAlertHome = m_challengeAlert->getPosition();
    m_challengeAlertHomeKnown = true;
  }
  m_challengeAlert->stopAllActions();
  m_challengeAlert->setPosition(m_challengeAlertHome);
  m_challengeAlert->setVisible(true);
  const float rise = m_challengeAlert->getContentSize().height * m_challengeAlert->getScaleY() / 10.0f;
  m_challengeAlert->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::MoveBy::create(0.5f, engine::Vec2(0, rise)), engine::MoveBy::create(0.5f, engine::Vec2(0, -rise)))));
  if (m_challengeAlertShadow) {
    m_challengeAlertShadow->stopAllActions();
    m_challengeAlertShadow->setScale(1.0f);
    m_challengeAlertShadow->setVisible(true);
    m_challengeAlertShadow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.5f, 1.35f, 1.0f), engine::ScaleTo::create(0.5f, 1.0f, 1.0f))));
  }
}

// ---- The offer -------------------------------------------------------------------------------------

void GameLayer_Cric::showChallangeMsg(engine::Ref*) {
  GameManager* g = gm();
  // Ignored while a shot panel, an overlay or another screen is up: the alert keeps bouncing.
  if (m_shotInfoKind != SHOT_INFO_NONE || m_shotInfoPhase == 0 || g->currentState != STATE_IN_GAME || isCoinPurchaseOn ||
      g->ingame_msg_state != 0)
    return;
  if (m_challengeAlert) {
    m_challengeAlert->stopAllActions();
    m_challengeAlert->setVisible(false);
    if (m_challengeAlertHomeKnown) m_challengeAlert->setPosition(m_challengeAlertHome);
  }
  if (m_challengeAlertShadow) {
    m_challengeAlertShadow->stopAllActions();
    m_challengeAlertShadow->setVisible(false);
    m_challengeAlertShadow->setScale(1.0f);
  }
  m_challengeIndex = 0;
  current(*this) = mc::drawChallenge([this] { return randomNo(); });
  addMsgScreen(MSG_MINI_CH_OFFER);
}

void GameLayer_Cric::acceptChallange(engine::Ref*) {
  GameManager* g = gm();
  if (g->currentState != STATE_IN_GAME || isCoinPurchaseOn) return;
  g->_flurryLogEvent("MINI_CH_ACCEPT");
  g->_FlurryWithEventParam("INGAME", "MINI_CH", "MINI_CH_ACCEPTED");
  g->_hideFullScreenAd();
  g->playEffect("click.mp3", false);
  removeMsgScreen();
  m_challengeActive = true;
  showChallangeData();
}

void GameLayer_Cric::cancelChallenge(engine::Ref* sender) {
  GameManager* g = gm();
  if (g->currentState != STATE_IN_GAME || isCoinPurchaseOn) return;
  g->_flurryLogEvent("MINI_CH_CANCEL");
  g->_FlurryWithEventParam("INGAME", "MINI_CH", "MINI_CH_CANCELLED");
  cb_resume(sender);
  removeChallange();
}

// ---- The running challenge -----------------------------------------------------------------------

void GameLayer_Cric::showChallangeData() {
  GameManager* g = gm();
  dropNode(m_challengeTargetLabel);
  dropNode(m_challengeBallsLabel);
  dropNode(m_challengePanel);
  const MiniChallenge& c = current(*this);
  m_challengePanel = engine::Sprite::create("n_ch_hud.png");
  const engine::Size ps = m_challengePanel->getContentSize();
  m_challengePanel->setPosition(engine::Vec2(ps.width * 0.5f, ps.height * 0.5f));
  m_challengePanel->setColor(kNotCounting);
  addChild(m_challengePanel, hud::kHudZ);

  // Three columns on the panel: what is counted, what is still needed, the balls left.
  auto label = [&](const std::string& text, float size, float x) {
    engine::Label* l = engine::Label::create(text, kCaptionFont, g->getScaledY(size));
    l->setColor(kWhite);
    l->setPosition(engine::Vec2(ps.width * x, ps.height * 0.5f));
    m_challengePanel->addChild(l, 1);
    return l;
  };
  label(mc::panelCaption(c.type), 15, 0.18f);
  m_challengeTargetLabel = label(formatText("%d", c.targetLeft), 16, 0.52f);
  m_challengeBallsLabel = label(formatText("%d", c.ballsLeft), 16, 0.84f);
}

namespace {

/// What the panel does after an event was counted.
void afterCount(GameLayer_Cric& l, mc::Count count) {
  if (count == mc::Count::StartsCounting && l.m_challengePanel) l.m_challengePanel->setColor(kWhite);
  if (count == mc::Count::Counted) l.updateChallangeData();
}

bool counting(const GameLayer_Cric& l) { return gm()->playType == 1 && l.m_challengeActive; }

}  // namespace

void GameLayer_Cric::countChallengeRuns(int runs, int credited) {
  if (counting(*this)) afterCount(*this, mc::countRuns(current(*this), runs, credited));
}

void GameLayer_Cric::countChallengeBall() {
  if (counting(*this)) afterCount(*this, mc::countBall(current(*this)));
}

void GameLayer_Cric::updateChallangeData() {
  GameManager* g = gm();
  const MiniChallenge c = current(*this);
  const mc::Standing s = mc::standing(c);
  if (m_challengePanel) m_challengePanel->setColor(kWhite);
  if (m_challengeTargetLabel) m_challengeTargetLabel->setString(formatText("%d", s.targetLeft));
  if (m_challengeBallsLabel) m_challengeBallsLabel->setString(formatText("%d", s.ballsLeft));
  if (s.outcome == mc::Outcome::Running) return;
  removeChallange();
  if (s.outcome == mc::Outcome::Won) {
    const int batsman = m_wicket < 0 ? 0 : (m_wicket > 4 ? 4 : m_wicket);
    myPlayScoreData[batsman].bonusRuns += c.reward;
    g->updateMyVuduDaravBy(this, c.reward);
    g->_FlurryWithEventParam("_ECONOMY", "_EARN", formatText("MINI_CH_WIN_%d", c.reward));
    addMsgScreen(MSG_MINI_CH_PASSED);
  } else {
    addMsgScreen(MSG_MINI_CH_FAILED);
  }
}

void GameLayer_Cric::removeChallange() {
  dropNode(m_challengeTargetLabel);
  dropNode(m_challengeBallsLabel);
  dropNode(m_challengePanel);
  m_challengeActive = false;
  m_challengeGap = mc::drawGap([this] { return randomNo(); });
  m_challengeBaseBalls = m_numBalls;
}

// ---- Screens 9 to 11 -----------------------------------------------------------------------------------

namespace msg {

void buildChallengeOffer(GameLayer_Cric& layer, Layout& lay) {
  GameManager* g = gm();
  const MiniChallenge& c = current(layer);
  g->_flurryLogEvent("MINI_CH_POPUP");
  g->_FlurryWithEventParam("INGAME", "MINI_CH", "MINI_CH_SHOWN");
  lay.standardPanel("CHALLENGE");
  const float top = lay.panelTop();
  lay.label("Are you ready?", 30, kWhite, 320, top - 95, 3);
  lay.rows({{mc::targetCaption(c.type), intText(c.targetLeft)},
            {"Balls", intText(c.ballsLeft)},
            {"Reward", intText(c.reward), true}},
           top - 200, top - 400);
  lay.buttonPair("ACCEPT", call(&layer, &GameLayer_Cric::acceptChallange), "CANCEL",
                 call(&layer, &GameLayer_Cric::cancelChallenge), 95);
}

void buildChallengeResult(GameLayer_Cric& layer, Layout& lay, bool won) {
  GameManager* g = gm();
  const MiniChallenge& c = current(layer);
  const char* result = won ? "MINI_CH_PASSED" : "MINI_CH_FAILED";
  g->_flurryLogEvent(result);
  g->_FlurryWithEventParam("INGAME", "MINI_CH_RESULT", result);
  lay.standardPanel("CHALLENGE");
  const float top = lay.panelTop();
  const uint32_t draw = layer.randomNo();
  lay.label(won ? mc::passedText(draw) : mc::failedText(draw), 30, kWhite, 320, won ? top - 170 : top - 250, 3,
            480);
  if (won) lay.row({"Reward", intText(c.reward), true}, top - 380);
  lay.button("RESUME", call(&layer, &GameLayer_Cric::cb_resume), 320, 95);
  g->showVB(lay.screen(), won ? MSG_MINI_CH_PASSED : MSG_MINI_CH_FAILED);
  g->_FlurryWithEventParam("PLAY_RES", result, mc::description(c));
}

}  // namespace msg
