// The no-ball review over the match (message screen 12): the offer after a wicket with
// wickets in hand, the coin review and the free one (a watched video or an accepted invite),
// the spinner and the foot replay while the third umpire decides, OUT or NOT OUT, and the ways
// out. The rules (price, decision, invite draw) are no_ball_review.h's; undoing the dismissal
// is dismissal_undo.h's.
#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/animation.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/sprite.h"
#include "game/assets/asset_names.h"
#include "game/manager/game_manager.h"
#include "game/manager/store_keys.h"
#include "game/match/features/msg_layout.h"
#include "game/match/features/no_ball_review.h"
#include "game/match/game_layer_cric.h"
#include "game/match/game_layer_hud.h"
#include "game/match/game_layer_sprites.h"
#include "game/text_format.h"

namespace {

const engine::Color3B kWhite = engine::Color3B::WHITE;

// Design positions of the screen's parts (the panel spans y 160..780).
constexpr float kBoxY = 580;
constexpr float kPlateY = 440;
constexpr float kVideoX = 180;
constexpr float kCoinsX = 460;
constexpr float kDecisionY = 430;
constexpr float kUmpireX = 140;
constexpr float kBadgeY = 330;
constexpr float kInviteY = 330;
constexpr float kMsgY = 235;
constexpr float kButtonY = 95;
// The television of the foot replay, over the upper half of the panel.
constexpr float kReplayY = 640;
constexpr float kReplayScale = 0.6f;
constexpr float kDecisionScale = 0.55f;
// The two foot pieces on the replay ground.
constexpr int kFootTags[2] = {111, 222};

/// A logged-in player's invite request is still out: the review's boxes and SKIP wait.
bool invitePending(GameManager* g) {
  return g->isFBEnabled() && g->getBoolForKey(keys::isFBLoggedIn) && g->isFBInviteInProgress;
}

bool buttonsLive(const GameLayer_Cric& layer) {
  return gm()->currentState == STATE_IN_GAME && !layer.isCoinPurchaseOn;
}

bool reviewOffered(const GameLayer_Cric& layer) {
  return gm()->ingame_msg_state == MSG_NB_REVIEW && layer.m_nbrPhase == nbr::Phase::Offered;
}

/// A design point of the 640 x 960 grid in the frame (the message screens' mapping).
engine::Vec2 designPoint(float x, float y) {
  const engine::Size f = gm()->frameSize;
  const float s = f.width / 640.0f;
  return engine::Vec2(x * s, (f.height - 960.0f * s) * 0.5f + y * s);
}

void setShown(engine::Node* node, bool shown) {
  if (node) node->setVisible(shown);
}

/// The events, the status line and the offer taken away: the review has begun.
void beginReview(GameLayer_Cric& L) {
  GameManager* g = gm();
  g->_FlurryWithEventParam("INGAME", "NBR", "NBR_REVIEWED");
  g->_flurryLogEvent("NB_REVIEW");
  g->_hideFullScreenAd();
  if (L.m_msgLabel) L.m_msgLabel->setString("Please wait...");
  for (engine::Node* n : std::initializer_list<engine::Node*>{L.m_nbrVideoItem, L.m_fbInviteButton, L.m_nbrCoinsItem,
                                                               L.m_nbrVideoText, L.m_nbrCoinsText, L.m_nbrDivider,
                                                               L.m_nbrSkipItem})
    setShown(n, false);
}

/// The decision is drawn now and shown when the spinner has turned; the replay plays meanwhile.
void decide(GameLayer_Cric& L) {
  GameManager* g = gm();
  for (engine::Sprite* s : {L.m_signalOut, L.m_signalNotOut}) {
    if (!s) continue;
    s->setVisible(true);
    s->runAction(engine::FadeOut::create(0.3f));
  }
  for (engine::Sprite* s : {L.m_decisionPending, L.m_decisionSpinner}) {
    if (!s) continue;
    s->setVisible(true);
    s->setOpacity(0);
    s->runAction(engine::FadeIn::create(0.1f));
  }
  const nbr::Decision d =
      nbr::decide(GameManager::getRandomNo(), L.index_nbr, g->getBoolForKey(keys::IS_BBR_FIRST_TIME));
  if (d.firstEverGranted) g->setBoolForKey(keys::IS_BBR_FIRST_TIME.name, true);
  L.m_nbrNotOut = d.notOut;
  L.m_nbrPhase = nbr::Phase::Deciding;
  if (L.m_decisionSpinner) {
    GameLayer_Cric* layer = &L;
    L.m_decisionSpinner->runAction(engine::Sequence::create(
        engine::Repeat::create(engine::RotateBy::create(nbr::kSpinTurnSeconds, 90), nbr::kSpinTurns),
        engine::CallFunc::create([layer] { layer->review_result(); })));
  }
  L.showNBRFootAnim(L.m_nbrNotOut);
}

/// RESUME, SKIP and the back key: the screen goes and the innings goes on. The next batsman's
/// set-up runs here, once, after the screen is down: the over summary of an over the wicket
/// ended can open, and an OUT does not set the next ball up twice.
void leaveReview(GameLayer_Cric& L) {
  L.m_nbrPhase = nbr::Phase::Offered;
  L.cb_resume(nullptr);
  L.removeChallange();
  L.afterWicket();
}

/// The box item of the offer with its picture `icon` in the upper part.
engine::MenuItemImage* reviewBox(msg::Layout& lay, float x, int tag, const std::string& icon, float iconY,
                                 std::function<void(engine::Ref*)> callback) {
  engine::MenuItemImage* item = engine::MenuItemImage::create("box-bg_1.png", "box-bg_2.png", std::move(callback));
  item->setTag(tag);
  item->setPosition(lay.at(x, kBoxY));
  const engine::Size size = item->getContentSize();
  engine::Sprite* picture = engine::Sprite::create(icon);
  picture->setPosition(engine::Vec2(size.width * 0.5f, size.height * iconY));
  item->addChild(picture, 1);
  lay.menu()->addChild(item);
  return item;
}

}  // namespace

// ---- Opening and building ------------------------------------------------------------------------------

bool GameLayer_Cric::openNoBallReview() {
  addMsgScreen(MSG_NB_REVIEW);
  return gm()->ingame_msg_state == MSG_NB_REVIEW;
}

int GameLayer_Cric::nbrCost() {
  GameManager* g = gm();
  return nbr::reviewCost(g->GET_COINS_FOR_NBR_START(), g->GET_COINS_FOR_NBR_MULTIPLIER(), index_nbr);
}

void GameLayer_Cric::buildNoBallReviewScreen(msg::Layout& lay) {
  GameManager* g = gm();
  g->_flurryLogEvent("MSG_NB_REVIEW_POPUP");
  g->_FlurryWithEventParam("INGAME", "NBR", "NBR_SHOWN");
  m_nbrPhase = nbr::Phase::Offered;
  m_nbrNotOut = false;

  lay.standardPanel("NO BALL REVIEW");
  m_nbrDivider = lay.sprite("white-line.png", 320, (kBoxY + kPlateY) * 0.5f, 2);
  m_nbrSkipItem = lay.button("SKIP", [this](engine::Ref* s) { cancelNBReview(s); }, 320, kButtonY);

  m_nbrVideoItem = reviewBox(lay, kVideoX, nbr::kVideoBoxTag, "video-icon.png", 0.5f,
                             [this](engine::Ref* s) { watchVideo(s); });
  m_nbrCoinsItem = reviewBox(lay, kCoinsX, nbr::kCoinsBoxTag, "img_cric_coins.png", 0.6f,
                             [this](engine::Ref* s) { nb_review(s); });
  const engine::Size box = m_nbrCoinsItem->getContentSize();
  engine::Label* price = engine::Label::create(formatText("%d Coins", nbrCost()), "fonts/Modern Grotesk.ttf",
                                               g->getScaledY(28));
  price->setColor(kWhite);
  price->setPosition(engine::Vec2(box.width * 0.5f, box.height * 0.2f));
  m_nbrCoinsItem->addChild(price, 2);

  m_nbrVideoText = lay.sprite("text-box.png", kVideoX, kPlateY, 2);
  g->addTitleToNodeWithSize(m_nbrVideoText, "WATCH VIDEO", kWhite, g->getScaledY(22));
  m_nbrCoinsText = lay.sprite("text-box.png", kCoinsX, kPlateY, 2);
  g->addTitleToNodeWithSize(m_nbrCoinsText, "USE COINS", kWhite, g->getScaledY(22));

  m_nbrResumeItem = lay.button("RESUME", [this](engine::Ref* s) { resumeAfterNBReview(s); }, 320, kButtonY);
  m_nbrResumeItem->setVisible(false);

  m_msgLabel = lay.label("", 30, kWhite, 320, kMsgY, 4, 540);

  m_decisionPending = lay.sprite("n_nbr_spr_dp1.png", 320, kDecisionY, 4);
  m_decisionPending->setScale(kDecisionScale);
  g->addTitleToNodeWithSize(m_decisionPending, "DECISION\nPENDING", kWhite, g->getScaledY(40));
  m_decisionSpinner = lay.sprite("n_nbr_spr_dp2.png", 320, kDecisionY, 5);
  m_decisionSpinner->setScale(kDecisionScale);
  m_umpireOut = lay.sprite("icon_umpire_out.png", kUmpireX, kDecisionY, 4);
  m_umpireNotOut = lay.sprite("icon_umpire_not_out.png", kUmpireX, kDecisionY, 4);
  for (engine::Sprite* s : {m_decisionPending, m_decisionSpinner, m_umpireOut, m_umpireNotOut}) s->setVisible(false);
  if (g->getBoolForKey(keys::isHonorOn)) {
    m_honourBadge = lay.sprite("third_umpire_honor.png", 320, kBadgeY, 4);
    m_honourBadge->setVisible(false);
  }
  m_signalOut = lay.sprite("signal_out.png", 320, kDecisionY, 3);
  m_signalNotOut = lay.sprite("signal_not_out.png", 320, kDecisionY, 3);
  for (engine::Sprite* s : {m_signalOut, m_signalNotOut}) {
    s->setOpacity(80);
    s->setVisible(false);
  }

  if (g->isFBEnabled() && g->getBoolForKey(keys::isFBLoggedIn)) {
    const int r = GameManager::getRandomNumber(0, 9);
    if (nbr::offersInvite(r, g->getIntegerForKey(keys::fb_invite_out_of_energy_probability))) {
      g->_FlurryWithEventParam("FB_INVITE", "EVENT", "NO_BALL_SHOW");
      engine::NotificationCenter::shared().addObserver(
          this, [this](engine::Ref* o) { onFBInviteResponse(o); }, "onFBInviteResponse");
      m_fbInviteButton = g->createFBInviteButton(lay.at(320, kInviteY), g->getStringForKey(keys::fb_invite_button_str),
                                                 this, [this](engine::Ref* s) { fbInvite(s); });
      lay.menu()->addChild(m_fbInviteButton);
    }
  }

  if (!g->getBoolForKey(keys::IncentOn)) {
    // No rewarded video to offer: the coins alone, in the middle.
    for (engine::Node* n : std::initializer_list<engine::Node*>{m_nbrVideoText, m_nbrDivider, m_nbrVideoItem})
      n->setVisible(false);
    m_nbrCoinsText->setPositionX(lay.at(320, 0).x);
    m_nbrCoinsItem->setPositionX(lay.at(320, 0).x);
  }
}

// ---- Paying for the review ------------------------------------------------------------------------------

void GameLayer_Cric::nb_review(engine::Ref*) {
  GameManager* g = gm();
  if (invitePending(g) || !buttonsLive(*this) || !reviewOffered(*this)) return;
  g->playEffect("click.mp3", false);
  const int cost = nbrCost();
  if (g->getMyVuduDarav() < cost) {
    showNoCoinsPopup();
    return;
  }
  beginReview(*this);
  ++index_nbr;
  engine::log("Cricket GameLayer nb_review. coins_for_nbr are %d ", cost);
  g->updateMyVuduDaravBy(this, -cost);
  g->_FlurryWithEventParam("_ECONOMY", "_SPEND", formatText("NBR_%d", cost));
  updateCoinLabel();
  decide(*this);
}

void GameLayer_Cric::watchVideo(engine::Ref*) {
  GameManager* g = gm();
  if (invitePending(g) || !buttonsLive(*this)) return;
  // A review already under way takes no second one.
  if (g->ingame_msg_state == MSG_NB_REVIEW && m_nbrPhase != nbr::Phase::Offered) return;
  g->playEffect("click.mp3", false);
  if (g->_isVideoAvailableToPlay()) g->_playIncentVideo("no_ball_video");
}

void GameLayer_Cric::nb_review_vid() {
  GameManager* g = gm();
  if (g->currentState != STATE_IN_GAME) return;
  // A video or invite that ends after the review was decided (or the screen closed) brings
  // nothing: one review per offer.
  if (!reviewOffered(*this)) return;
  g->playEffect("click.mp3", false);
  beginReview(*this);
  decide(*this);
}

// ---- The replay and the decision ---------------------------------------------------------------------

void GameLayer_Cric::showNBRFootAnim(bool notOut) {
  if (m_nbrFootAnim) {
    m_nbrFootAnim->removeAllChildren();
    m_nbrFootAnim->removeFromParent();
  }
  m_nbrFootAnim = matchsprites::make("n_nbr_ground.png");
  m_nbrFootAnim->setScale(kReplayScale);
  m_nbrFootAnim->setPosition(designPoint(320, kReplayY));
  // Over the screen's panel: the screen layer stands at kMsgScreenZ.
  addChild(m_nbrFootAnim, hud::kMsgScreenZ + 1);
  const engine::Size ground = m_nbrFootAnim->getContentSize();
  const engine::Vec2 centre(ground.width * 0.5f, ground.height * 0.5f);
  for (int piece = 0; piece < 2; ++piece) {
    engine::Sprite* foot = matchsprites::make(assets::footFrame(false, 0, 1));
    foot->setPosition(centre);
    m_nbrFootAnim->addChild(foot, 1, kFootTags[piece]);
    std::vector<std::string> frames;
    for (int step = 0; step < assets::kFootSteps; ++step) frames.push_back(assets::footFrame(notOut, step, piece + 1));
    foot->runAction(engine::Animate::create(engine::Animation::createWithFrameNames(frames, nbr::kFootFrameSeconds)));
    if (piece == 0) foot->setColor(matchsprites::kitColour(cindex_bowler));
  }
  engine::Sprite* tv = matchsprites::make("n_nbr_tv.png");
  tv->setPosition(centre);
  m_nbrFootAnim->addChild(tv, 2);
  engine::Sprite* shadow = matchsprites::make("n_nbr_tv_shadow.png");
  shadow->setPosition(engine::Vec2(centre.x, centre.y - tv->getContentSize().height * 0.5f));
  m_nbrFootAnim->addChild(shadow, 0);
}

void GameLayer_Cric::review_result() {
  GameManager* g = gm();
  if (g->ingame_msg_state != MSG_NB_REVIEW || m_nbrPhase != nbr::Phase::Deciding) return;
  m_nbrPhase = nbr::Phase::Decided;
  if (m_decisionSpinner) {
    m_decisionSpinner->runAction(engine::FadeOut::create(0.5f));
    const float height = m_decisionSpinner->getContentSize().height * m_decisionSpinner->getScaleY() * 0.81f;
    for (engine::Sprite* s : {m_signalOut, m_signalNotOut}) {
      if (!s || s->getContentSize().height <= 0) continue;
      s->setScale(height / s->getContentSize().height);
      s->setLocalZOrder(m_decisionSpinner->getLocalZOrder());
    }
  }
  // The batsman the reviewed ball dismissed.
  const std::string name = hud::batsmanName(cindex_batsman, std::clamp(m_wicket - 1, 0, 4));
  engine::Sprite* signal = m_nbrNotOut ? m_signalNotOut : m_signalOut;
  if (signal) {
    signal->setVisible(true);
    signal->setOpacity(0);
    signal->runAction(engine::FadeIn::create(0.5f));
  }
  if (m_nbrNotOut) {
    g->_flurryLogEvent("NB_REVIEW_NOT_OUT");
    g->_FlurryWithEventParam("INGAME", "NBR_RESULT", "NBR_NOT_OUT");
    setShown(m_umpireNotOut, true);
    if (m_msgLabel) m_msgLabel->setString(formatText("Hey %s,\nLuck favours you\nYou are safe", name.c_str()));
    undoDismissal(undo::Source::Review);
    resetBowlerPos();
    m_altFrames = false;
    m_revFrames = false;
    setBatsmanFrame(49);
    SetLevelState(LS_NEW_BALL);
  } else {
    setShown(m_umpireOut, true);
    g->_flurryLogEvent("NB_REVIEW_OUT");
    g->_FlurryWithEventParam("INGAME", "NBR_RESULT", "NBR_OUT");
    if (m_msgLabel) m_msgLabel->setString(formatText("Sorry %s,\nYou are out", name.c_str()));
  }
  if (g->getBoolForKey(keys::isHonorOn)) setShown(m_honourBadge, true);
  setShown(m_nbrResumeItem, true);
}

// ---- Leaving the screen --------------------------------------------------------------------------------

void GameLayer_Cric::resumeAfterNBReview(engine::Ref*) {
  GameManager* g = gm();
  if (!buttonsLive(*this) || g->ingame_msg_state != MSG_NB_REVIEW) return;
  g->_flurryLogEvent("NB_REVIEW_RESUME");
  g->_FlurryWithEventParam("INGAME", "NBR", "NBR_DONE");
  leaveReview(*this);
}

void GameLayer_Cric::cancelNBReview(engine::Ref*) {
  GameManager* g = gm();
  if (invitePending(g) || !buttonsLive(*this) || g->ingame_msg_state != MSG_NB_REVIEW) return;
  g->_flurryLogEvent("CANCEL_NB_REVIEW");
  g->_FlurryWithEventParam("INGAME", "NBR", "NBR_CANCELLED");
  leaveReview(*this);
}

void GameLayer_Cric::backButtonOnNoBallReview() {
  GameManager* g = gm();
  if (!buttonsLive(*this) || g->ingame_msg_state != MSG_NB_REVIEW) return;
  g->_flurryLogEvent("NB_REVIEW_RESUME");
  g->_FlurryWithEventParam("INGAME", "NBR", "NBR_BACK_BUTTON");
  // A decision still pending goes with the screen: the batsman is out.
  leaveReview(*this);
}
