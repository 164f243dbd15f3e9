// The message screens over the match: addMsgScreen builds screen `id` (1 to 17) on a screen
// layer of its own (tag 1111, z 6) with its menu (tag 1000) and pauses the match while it is
// up; removeMsgScreen takes it down and resumes. The spin wheel, the mini-challenge cards,
// the no-ball review and the extra-wicket offer are built by their features' own files.
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/actions_interval.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "game/manager/game_manager.h"
#include "game/manager/greedy_game_sdk.h"
#include "game/manager/store_keys.h"
#include "game/match/features/match_results.h"
#include "game/match/features/msg_layout.h"
#include "game/match/features/msg_screens.h"
#include "game/match/game_layer_cric.h"
#include "game/match/game_layer_hud.h"
#include "game/match/game_layer_sprites.h"
#include "game/text_format.h"

namespace {

const engine::Color3B kWhite = engine::Color3B::WHITE;
// Text on the light scoreboard rows.
const engine::Color3B kRowInk{28, 44, 92};
const char* const kCaptionFont = "fonts/Eurostar Black Extended.ttf";

// The friend flag counts only together with playType 0; in other play types it is ignored.
bool isVersus(GameManager* g) { return g->playType == 0 && g->isChallengeWithFriend; }

using Handler = void (GameLayer_Cric::*)(engine::Ref*);
// Wraps a member function of the layer as a button callback. Layer pointer and handler are
// captured by value, so the callback still works after the builder is gone, but the layer must
// outlive the button.
msg::Layout::Callback call(GameLayer_Cric* layer, Handler h) {
  return [layer, h](engine::Ref* sender) { (layer->*h)(sender); };
}

// Takes the pointer by reference, so the layer's member itself becomes null. A repeated call, or
// one on a member that was never set, does nothing.
template <class T>
void dropNode(T*& node) {
  if (node) node->removeFromParent();
  node = nullptr;
}

}  // namespace

namespace msg {

/// Builds the contents of every screen. A friend of nothing: the match layer's members are
/// public, so the builders are plain functions over it. A builder lives only while its screen
/// is built: callbacks it hands to buttons capture the layer, never the builder.
class Screens {
 public:
  Screens(GameLayer_Cric& layer, Layout& layout) : L(layer), lay(layout), g(gm()) {}

  // The two settle functions receive just the screen node and fetch the menu from its user object,
  // which addMsgScreen sets before calling build. An id without a case adds nothing.
  void build(int id) {
    switch (id) {
      case MSG_MATCH_SETUP: setup(false); break;
      case MSG_MATCH_SETUP_ADDONS: setup(true); break;
      case MSG_RESTART: restart(); break;
      case MSG_MATCH_WON: L.settleMatchWon(lay.screen()); break;
      case MSG_MATCH_OVER: L.settleMatchOver(lay.screen()); break;
      case MSG_OVER_UP: overUp(); break;
      case MSG_MILESTONE: milestone(); break;
      case MSG_SPIN_WHEEL: spinWheel(); break;
      case MSG_SCOREBOARD: scoreboard(); break;
      case MSG_MINI_CH_OFFER: challengeOffer(); break;
      case MSG_MINI_CH_PASSED: challengeResult(true); break;
      case MSG_MINI_CH_FAILED: challengeResult(false); break;
      case MSG_NB_REVIEW: noBallReview(); break;
      case MSG_EXTRA_WICKET: extraWicket(); break;
      case MSG_ADDONS: addOns(); break;
      case MSG_PAUSED: paused(); break;
      default: break;
    }
  }

 private:
  // ---- shared parts ---------------------------------------------------------------------------

  /// The two team plates with their swatches and flags, and "Vs" between them, at design y.
  void teamColours(float y) {
    // Both choices are written to the layer from the stored defaults whenever the plates are
    // built, replacing whatever an earlier screen left there.
    L.m_batsmanColorChoice = g->GET_DEFAULT_COLOR_BATSMAN();
    L.m_bowlerColorChoice = g->GET_DEFAULT_COLOR_BOWLER();
    // The two sides can never be the same team.
    if (L.m_bowlerColorChoice == L.m_batsmanColorChoice)
      L.m_bowlerColorChoice = GameLayer_Cric::nextSide(L.m_bowlerColorChoice, L.m_batsmanColorChoice);
    // The swatch takes the plate's position on the screen layer, while frame and flag are its
    // children, centred in the swatch's own coordinates with the flag on top. The last two
    // parameters are references to the layer's pointers, so the new nodes are kept there until
    // removeMsgScreen clears them. The flag is not kept in a member and is reachable by its tag.
    auto swatch = [&](float x, const std::string& piece2, const std::string& piece1, int side,
                      int flagTag, engine::Sprite*& swatchMember, engine::Sprite*& frameMember) {
      engine::Sprite* plate = lay.sprite("bg_color_change.png", x, y, 2);
      swatchMember = matchsprites::make(piece2);
      swatchMember->setPosition(plate->getPosition());
      swatchMember->setColor(matchsprites::kitColour(side));
      lay.add(swatchMember, 3);
      const engine::Size ss = swatchMember->getContentSize();
      frameMember = matchsprites::make(piece1);
      frameMember->setPosition(engine::Vec2(ss.width * 0.5f, ss.height * 0.5f));
      swatchMember->addChild(frameMember, 1);
      engine::Sprite* flag = matchsprites::make(assets::sideFlag(side));
      flag->setScale(0.5f);
      flag->setPosition(engine::Vec2(ss.width * 0.5f, ss.height * 0.5f));
      swatchMember->addChild(flag, 2, flagTag);
    };
    swatch(190, assets::batsmanSwatchFrame(2), assets::batsmanSwatchFrame(1), L.m_batsmanColorChoice,
           hud::kBatsmanFlagTag, L.m_batsmanSwatch, L.m_batsmanSwatchFrame);
    // The plates stand 130 design points either side of the centre line at 320, where "Vs" goes.
    swatch(450, assets::bowlerSwatchFrame(2), assets::bowlerSwatchFrame(1), L.m_bowlerColorChoice,
           hud::kBowlerFlagTag, L.m_bowlerSwatch, L.m_bowlerSwatchFrame);
    lay.label("Vs", 34, kWhite, 320, y, 3, 0, kCaptionFont);
  }

  /// Rates of quick play and versus (0 when no ball was bowled / none is left).
  float runRate() const {
    // Runs per ball times six: 45 runs off 30 balls gives 9.00. The cast comes before the
    // division, otherwise 45 / 30 would be cut to 1.
    return L.m_numBalls == 0 ? 0.0f : static_cast<float>(L.m_curScore) / L.m_numBalls * 6.0f;
  }
  float requiredRate() const {
    const int left = static_cast<int>(L.m_maxBalls) - L.m_numBalls;
    // With 60 balls in the innings, 30 bowled, a target of 120 and 75 scored, 45 runs off 30 balls
    // are needed, which gives 9.00.
    return left <= 0 ? 0.0f : static_cast<float>(L.m_target - L.m_curScore) / left * 6.0f;
  }
  float strikeRate() const {
    // Runs per hundred balls: 45 off 30 gives 150.00.
    return L.m_numBalls == 0 ? 0.0f : static_cast<float>(L.m_curScore) / L.m_numBalls * 100.0f;
  }
  std::string scoreText() const { return formatText("%d/%d", L.m_curScore, L.m_wicket); }
  // The digit after the point counts balls, not tenths: 27 balls are "4.3", and it runs from 0 to
  // 5.
  std::string oversText() const { return formatText("%d.%d", L.m_numBalls / 6, L.m_numBalls % 6); }
  std::string wicketsLeft() const { return msg::intText(g->totalWickets - L.m_wicket); }

  // ---- 1 and 17: match set-up -----------------------------------------------------------------

  void setup(bool withAddOns) {
    const bool versus = isVersus(g);
    // The side batting first in a versus match has no target yet. This flag therefore picks the
    // title, leaves out the big target number and moves the rows up into the space it would take.
    const bool firstTurn = versus && g->challengeTurn == 0;
    const char* title = !versus ? "TARGET RUNS" : (firstTurn ? "SET TARGET" : "CHASE TARGET");
    // With the add-ons panel below, the set-up panel is shorter and higher.
    const float centre = withAddOns ? 640 : 470;
    const float heightScale = withAddOns ? 0.70f : 1.0f;
    lay.standardPanel(title, centre, heightScale, withAddOns ? 0.8f : 1.0f);
    const float top = lay.panelTop();
    if (!firstTurn) L.drawBigNumbersAt(lay.screen(), lay.at(320, top - 85), g->targetRuns, 1);
    const float rowsTop = firstTurn ? top - 95 : top - 165;
    // With two rows, the distance between top and bottom is also the spacing: 64 design points on
    // the shortened panel, 80 on the full one.
    lay.rows({{"Overs available", msg::intText(g->totalOvers)},
              {"Wicket(s) available", msg::intText(g->totalWickets)}},
             rowsTop, rowsTop - (withAddOns ? 64 : 80));
    // Placed from the panel's lower edge, so the plates follow its changed height and centre;
    // standardPanel must already have run.
    teamColours(withAddOns ? lay.panelBottom() + 92 : lay.panelBottom() + 150);
    if (withAddOns) {
      // Clears the choices of an earlier match. The ticks start out hidden, so a flag left on
      // would select an add-on without showing it. This screen offers 1 and 2, so just those two
      // are reset.
      for (int k : {1, 2}) g->setBoolForKey(keys::GDS_iSpend_isOn(k), false);
      addOnsPanelQuickPlay();
    }
    lay.button("GO", call(&L, &GameLayer_Cric::cb_go), 320, withAddOns ? 55 : 95);
    g->showVB(lay.screen(), withAddOns ? MSG_MATCH_SETUP_ADDONS : MSG_MATCH_SETUP);
  }

  /// The add-on item `k` (tagged `k`) at design (x, y) with its icon, tick and price label.
  void addOnItem(int k, float x, float y, int price, bool tournament) {
    // The layer's address is copied into the callback because this builder is gone by the time the
    // item is tapped. The item arrives as the sender, and its tag k tells which add-on it is.
    engine::MenuItemImage* item = engine::MenuItemImage::create(
        "bg_item_icon.png", "bg_item_icon.png", [layer = &L](engine::Ref* s) { layer->cb_addon(s); });
    item->setTag(k);
    item->setPosition(lay.at(x, y));
    const engine::Size is = item->getContentSize();
    engine::Sprite* icon = engine::Sprite::create(assets::addonIcon(k));
    icon->setPosition(engine::Vec2(is.width * 0.5f, is.height * 0.5f));
    item->addChild(icon, 1, hud::kAddOnIconTag);
    engine::Sprite* tick = engine::Sprite::create("icon_tick.png");
    tick->setPosition(engine::Vec2(is.width * 0.82f, is.height * 0.82f));
    // Created hidden and given a tag, so it can be found on the item and shown later without
    // building it again.
    tick->setVisible(false);
    item->addChild(tick, 2, hud::kAddOnTickTag);
    const bool owned = g->getIntegerForKey(keys::GDS_iSpend(k), keys::kAddOnDefaultCount) > 0;
    std::string text = "Tap to select";
    // An add-on with none in stock gets a grey icon and its price instead of "Tap to select". The
    // item stays enabled, so a tap on it still reaches cb_addon.
    if (!owned) {
      icon->setColor(engine::Color3B(150, 150, 150));
      text = tournament ? formatText("Get for \n%d VuduDarav", price) : formatText("%d VuduDarav", price);
    }
    const float size = g->getScaledY(tournament ? 12 : 19);
    engine::Label* label = engine::Label::create(text, "fonts/Modern Grotesk.ttf", size);
    // A negative y in the item's own coordinates puts the text under its lower edge.
    label->setPosition(engine::Vec2(is.width * 0.5f, -g->getScaledY(16)));
    item->addChild(label, 1, hud::kAddOnPriceTag);
    lay.menu()->addChild(item);
  }

  /// Quick play and versus: add-ons 1 and 2 on their own panel under the set-up panel.
  void addOnsPanelQuickPlay() {
    engine::Sprite* panel = lay.sprite("n_bg_challenge_top.png", 320, 245, 1);
    // Pixel height divided by the scale gives design units: 400 pixels at scale 2 put the top edge
    // at 245 + 100 = 345. The layout's stored panel edges are not touched and still describe the
    // set-up panel.
    const float top = 245 + panel->getContentSize().height / lay.scale() * 0.5f;
    engine::Sprite* tab = lay.sprite("n_btn_tab.png", 320, top, 2);
    tab->setScale(0.8f);
    g->addTitleToNodeWithSize(tab, "ADD ONS", kWhite, g->getScaledY(30));
    lay.label("Choose your add-ons", 21, kWhite, 320, top - 52, 3);
    addOnItem(1, 200, 225, msg::addOnPrice(1, false), false);
    addOnItem(2, 440, 225, msg::addOnPrice(2, false), false);
  }

  // ---- 14: tournament add-ons -----------------------------------------------------------------

  void addOns() {
    // Unlike match set-up, this screen offers the whole range starting at 0, so each flag in that
    // range is cleared before the items appear without ticks.
    for (int k = 0; k < keys::kAddOnCount; ++k) g->setBoolForKey(keys::GDS_iSpend_isOn(k), false);
    lay.standardPanel("ADD ONS");
    const float top = lay.panelTop();
    lay.label("Choose your add-ons", 20, kWhite, 320, top - 60, 3);
    for (int k = 0; k < keys::kAddOnCount; ++k) {
      // Design x is 160, 320 and 480 for k 0, 1 and 2. The item is then looked up in the menu by
      // the tag addOnItem gave it and placed by frame width.
      addOnItem(k, 160 + 160 * k, top - 155, msg::addOnPrice(k, true), true);
      // A quarter, a half and three quarters of the frame width.
      if (auto* item = lay.menu()->getChildByTag(k)) item->setPositionX(lay.frameWidth() * (0.25f + 0.25f * k));
    }
    teamColours(lay.panelBottom() + 200);
    lay.button("GO", call(&L, &GameLayer_Cric::cb_go), 320, 95);
    g->showVB(lay.screen(), MSG_ADDONS);
  }

  // ---- 2: restart -----------------------------------------------------------------------------

  void restart() {
    lay.standardPanel("RESTART");
    std::string text = "Do you want\nto restart\nthe game?";
    g->checkMyDateTime();
    const int energy = g->getIntegerForKey(keys::GDS_TR_LIVES2V19);
    const int cost = msg::matchEnergyCost(*g);
    // Hung from the panel's top edge, so the panel has to be built first. The energy figure is
    // written on the icon itself.
    engine::Sprite* icon = lay.sprite("energy_icon.png", 320, lay.panelTop() - 95, 2);
    icon->setScale(0.75f);
    char pct[32];
    std::snprintf(pct, sizeof pct, "%d%s", energy, "%");
    g->addTitleToNodeWithSize(icon, pct, kWhite, g->getScaledY(20));
    char consume[128];
    std::snprintf(consume, sizeof consume, "This will consume\n%d%s energy.\n\nDo you want\nto restart?",
                  cost, "%");
    text = consume;
    // With no energy left the question is replaced by an apology and the left button ends the game
    // instead of starting a new one. In both cases the right button goes back to the match through
    // cb_resume.
    if (energy < 1) {
      text = "Sorry\nNo energy to\nplay a new match";
      lay.buttonPair("END GAME", call(&L, &GameLayer_Cric::cb_menu), "RESUME",
                     call(&L, &GameLayer_Cric::cb_resume), 95);
    } else {
      lay.buttonPair("YES", call(&L, &GameLayer_Cric::cb_play_again), "NO",
                     call(&L, &GameLayer_Cric::cb_resume), 95);
    }
    lay.label(text, 30, kWhite, 320, 430, 3);
  }

  // ---- 5: over up -----------------------------------------------------------------------------

  void overUp() {
    // Tournament play and quick play against no friend may show the ad; versus matches do not.
    const bool adsAllowed = g->playType == 1 || (g->playType == 0 && !g->isChallengeWithFriend);
    // Counted in balls bowled: a gap of 18 lets the ad come at 18, 36 and 54 balls.
    const int gap = g->getIntegerForKey(keys::BallGapBetweenIngameAds);
    // A missing or zero gap would divide by zero: no over-end interstitial then.
    if (adsAllowed && gap > 0 && L.m_numBalls % gap == 0 &&
        !g->getBoolForKey(keys::GDS_iSpend_isOn(ADDON_NO_ADS), keys::kAddOnDefaultOn)) {
      g->setIntegerForKey(keys::isAd_After_halfcentury.name, 0);
      g->_showFullScreenAd("after_3_over");
    }
    lay.standardPanel("OVER UP");
    const float top = lay.panelTop();
    lay.label("Runs scored in last over", 26, kWhite, 320, top - 75, 3);
    L.drawBigNumbersAt(lay.screen(), lay.at(320, top - 150), L.runs_in_over, 1);
    std::vector<ResultRow> rows;
    // Play type 1 shows a strike rate in place of the run rates. The first versus turn leaves out
    // the required rate because no target exists yet; the remaining modes are chases and show both
    // rates.
    if (g->playType == 1) {
      rows = {{"Current Strike Rate", msg::rateText(strikeRate())}, {"Wicket(s) remaining", wicketsLeft()}};
    } else if (isVersus(g) && g->challengeTurn == 0) {
      rows = {{"Current Run Rate", msg::rateText(runRate())}, {"Wicket(s) remaining", wicketsLeft()}};
    } else {
      rows = {{"Current Run Rate", msg::rateText(runRate())},
              {"Required Run Rate", msg::rateText(requiredRate())},
              {"Wicket(s) remaining", wicketsLeft()}};
    }
    // The bottom is worked out from the row count so that rows() arrives back at a spacing of 85:
    // three rows span 170, and 170 / 2 is 85. Each branch above yields at least two rows, so the
    // unsigned subtraction cannot wrap.
    lay.rows(rows, top - 250, top - 250 - 85.0f * (rows.size() - 1));
    // Tested from the highest limit down, so one over counts once: 250 runs add 10, not 10 + 1.
    // Exactly 65 runs add nothing.
    if (L.runs_in_over > 1000) {
      g->_flurryLogEvent("RIO_1000+");
      L.errorCount += 100;
    } else if (L.runs_in_over > 200) {
      g->_flurryLogEvent("RIO_200+");
      L.errorCount += 10;
    } else if (L.runs_in_over > 65) {
      g->_flurryLogEvent("RIO_65+");
      L.errorCount += 1;
    }
    lay.button("RESUME", call(&L, &GameLayer_Cric::cb_resume), 320, 95);
    g->showVB(lay.screen(), MSG_OVER_UP);
    if (g->isGreedyGameEnabled()) GreedyGameSDK::fetchAdHead("float-1223");
  }

  // ---- 6: milestone ---------------------------------------------------------------------------

  void milestone() {
    // Wickets fallen is also the index of the batsman at the crease. The clamp keeps it within the
    // five entries, so a fifth wicket still shows the last batsman instead of reading past them.
    const int i = std::clamp(L.m_wicket, 0, 4);
    const PlayScoreData& bat = L.myPlayScoreData[i];
    lay.backdrop(true);
    lay.card(500);
    engine::Sprite* label = lay.sprite("n_ach_label.png", 320, 812, 3);
    g->addTitleToNodeWithSize(label, hud::batsmanName(L.cindex_batsman, i), kWhite, g->getScaledY(28));
    engine::Sprite* shield = lay.sprite("n_shield.png", 190, 680, 2);
    shield->setScale(0.8f);
    engine::Sprite* base = lay.sprite("n_pic_base.png", 190, 680, 3);
    base->setScale(0.75f);
    base->setColor(matchsprites::kitColour(L.cindex_batsman));
    // The picture is a child of the base, centred in its unscaled size, so it shrinks along with
    // the base's 0.75.
    engine::Sprite* pic = engine::Sprite::create(assets::batsmanPicture(i));
    pic->setPosition(engine::Vec2(base->getContentSize().width * 0.5f, base->getContentSize().height * 0.5f));
    base->addChild(pic);
    lay.sprite("n_icon_bat_circle.png", 345, 712, 3)->setScale(0.8f);
    L.drawBigNumbersAt(lay.screen(), lay.at(475, 712), bat.total_runs, 1);
    lay.sprite("n_text_runs.png", 450, 642, 3);
    // Four rows, 90 design points apart. The trailing true on the last one asks row() for the coin
    // picture beside the value.
    lay.rows({{"Balls faced", msg::intText(bat.total_balls + 1)},
              {"Fours", msg::intText(bat.total4s)},
              {"Sixes", msg::intText(bat.total6s)},
              {"You earned", msg::intText(bat.bonusRuns_c), true}},
             555, 285);
    lay.button("RESUME", call(&L, &GameLayer_Cric::cb_resume), 320, 110);
    g->showVB(lay.screen(), MSG_MILESTONE);
  }

  // ---- 8: scoreboard --------------------------------------------------------------------------

  void scoreboard() {
    lay.sprite("bg_score_board.png", 320, 505, 1);
    engine::Sprite* title = lay.sprite("bg_score_board_title.png", 320, 882, 2);
    g->addTitleToNodeWithSize(title, "SCORE BOARD", kWhite, g->getScaledY(32));
    // Heads and cells share these x positions, which keeps the columns aligned. The icon order
    // here must match the order of values further down: runs, balls, fours, sixes.
    const float cols[4] = {330, 405, 480, 555};
    const char* icons[4] = {"icon_bat.png", "icon_ball.png", "icon_4s.png", "icon_6s.png"};
    for (int c = 0; c < 4; ++c) {
      engine::Sprite* head = lay.sprite("bg_scorecard_2.png", cols[c], 805, 2);
      engine::Sprite* icon = engine::Sprite::create(icons[c]);
      icon->setPosition(engine::Vec2(head->getContentSize().width * 0.5f, head->getContentSize().height * 0.5f));
      head->addChild(icon);
    }
    for (int k = 0; k < 5; ++k) {
      // Rows are centred at 712, 600, 488, 376 and 264.
      const float y = 712 - 112.0f * k;
      const PlayScoreData& bat = L.myPlayScoreData[k];
      lay.sprite("bg_scorecard_1.png", 320, y, 2);
      // The green dot marks the batsman whose index equals the wickets fallen; the others get a
      // red dot, dimmed to 150 of 255. After five wickets no row matches and no dot is green.
      engine::Sprite* dot = lay.sprite(k == L.m_wicket ? "icon_green_dot.png" : "icon_red_dot.png", 48, y + 20, 3);
      if (k != L.m_wicket) dot->setOpacity(150);
      engine::Label* name = engine::Label::create(hud::batsmanName(L.cindex_batsman, k),
                                                  "fonts/Modern Grotesk.ttf", g->getScaledY(22));
      name->setColor(kRowInk);
      name->setAnchorPoint(engine::Vec2(0, 0.5f));
      name->setPosition(lay.at(66, y + 20));
      lay.add(name, 3);
      lay.sprite("img_cric_coins_small.png", 82, y - 22, 3)->setScale(0.7f);
      // Takes bonusRuns, whereas the milestone card shows bonusRuns_c; the two are separate
      // fields.
      engine::Label* bonus = engine::Label::create(msg::intText(bat.bonusRuns),
                                                   "fonts/Modern Grotesk.ttf", g->getScaledY(22));
      bonus->setColor(kRowInk);
      bonus->setAnchorPoint(engine::Vec2(0, 0.5f));
      bonus->setPosition(lay.at(106, y - 22));
      lay.add(bonus, 3);
      // A ball count below zero is shown as 0.
      const int values[4] = {bat.total_runs, std::max(0, bat.total_balls), bat.total4s, bat.total6s};
      for (int c = 0; c < 4; ++c) {
        engine::Sprite* cell = lay.sprite("bg_scorecard_3.png", cols[c], y, 3);
        g->addTitleToNodeWithSize(cell, msg::intText(values[c]), kWhite, g->getScaledY(25));
      }
      if (k > L.m_wicket) {
        // Not batted yet: the row is greyed over.
        engine::Sprite* cover = lay.sprite("bg_scorecard_1.png", 320, y, 4);
        cover->setOpacity(240);
        cover->setColor(engine::Color3B(166, 166, 166));
      }
    }
    // This screen leaves through cb_resume_gameover, not the cb_resume used by the other RESUME
    // buttons here.
    lay.button("RESUME", call(&L, &GameLayer_Cric::cb_resume_gameover), 320, 72);
  }

  // ---- 15: paused -----------------------------------------------------------------------------

  void paused() {
    lay.standardPanel("PAUSED");
    std::vector<ResultRow> rows;
    // Same three cases as in overUp, with score and overs added. Target and required rate appear
    // just in the last case, where a target is being chased.
    if (g->playType == 1) {
      rows = {{"Current Score", scoreText()}, {"Over(s)", oversText()},
              {"Current Strike Rate", msg::rateText(strikeRate())}};
    } else if (isVersus(g) && g->challengeTurn == 0) {
      rows = {{"Current Score", scoreText()}, {"Over(s)", oversText()},
              {"Current Run Rate", msg::rateText(runRate())}, {"Wicket(s) remaining", wicketsLeft()}};
    } else {
      rows = {{"Target", msg::intText(g->targetRuns)},
              {"Current Score", scoreText()},
              {"Over(s)", oversText()},
              {"Current Run Rate", msg::rateText(runRate())},
              {"Required Run Rate", msg::rateText(requiredRate())},
              {"Wicket(s) remaining", wicketsLeft()}};
    }
    const float top = lay.panelTop() - 90;
    // Keeps the spacing at 88 for any of the row counts above: three rows span 176, four span 264
    // and six span 440.
    lay.rows(rows, top, top - 88.0f * (rows.size() - 1));
    lay.buttonPair("END GAME", call(&L, &GameLayer_Cric::cb_menu), "RESUME",
                   call(&L, &GameLayer_Cric::cb_resume), 95);
    g->showVB(lay.screen(), MSG_PAUSED);
    if (g->isGreedyGameEnabled()) GreedyGameSDK::fetchAdHead("float-1223");
  }

  // ---- the feature screens -------------------------------------------------------------------

  void spinWheel() { buildSpinWheel(L, lay); }
  void challengeOffer() { buildChallengeOffer(L, lay); }
  void challengeResult(bool won) { buildChallengeResult(L, lay, won); }

  void noBallReview() { L.buildNoBallReviewScreen(lay); }

  void extraWicket() { L.buildExtraWicketScreen(lay); }

  // These members are borrowed. The layout sits on the stack of addMsgScreen, so a button callback
  // must not capture it or this builder; the layer is what callbacks may hold.
  GameLayer_Cric& L;
  Layout& lay;
  GameManager* g;
};

}  // namespace msg

// ---- addMsgScreen / removeMsgScreen ----------------------------------------------------------------

void GameLayer_Cric::addMsgScreen(int id) {
  GameManager* g = gm();
  // One screen at a time: ingame_msg_state holds the id of the screen that is up, or 0 for none.
  // This check and the id check return before anything is paused, so a refused call leaves the
  // match running.
  if (g->currentState != STATE_IN_GAME || g->ingame_msg_state != 0) return;
  if (id < MSG_MATCH_SETUP || id > MSG_MATCH_SETUP_ADDONS) return;
  // A four lets play run on under its caption: the over summary, a milestone card or the win
  // screen can come before the caption is done. It ends first (before the pause, since its end
  // resumes the match), so it neither covers the screen nor resumes play behind it.
  hud::endFourCaption(*this);
  // Only the clock stops: the layer's touch and back-key listeners stay live, since the back
  // key and the video banner of the screen go through them.
  pauseSchedulerAndActions();
  // Set before the screen is built, so code called by the builders already sees this id, and a
  // nested addMsgScreen is turned away until removeMsgScreen sets it back to 0.
  g->ingame_msg_state = id;

  engine::Layer* screen = engine::Layer::create();
  // Switched off for whichever screen comes up, then on again for the four result screens below.
  enableBubble(false);
  if (id == MSG_MATCH_WON || id == MSG_MATCH_OVER || id == MSG_MINI_CH_PASSED ||
      id == MSG_MINI_CH_FAILED) {
    enableBubble(true);
    showFBLoginPromptIfDue();
  }
  // This message has its own layer and skips the menu and builders below. The id and the pause set
  // above stay in force after the return, until removeMsgScreen undoes them.
  if (id == MSG_OUT_OF_ENERGY) {
    createOutOfEnergyLayer();
    return;
  }
  engine::Menu* menu = engine::Menu::create();
  // The result screens are built from the screen node alone; they find the menu here.
  screen->setUserObject(menu);
  // The layout must outlive the builder that refers to it. The builder is a temporary that ends
  // with the next statement, by which time the contents hang on the screen and menu.
  msg::Layout layout(*g, screen, menu);
  msg::Screens(*this, layout).build(id);

  // Buttons are placed at frame points, so the menu's origin has to coincide with the screen's;
  // another position would shift all of them.
  menu->setPosition(engine::Vec2(0, 0));
  screen->addChild(menu, 0, hud::kMsgMenuTag);
  // The user object was a link for the builders. It is dropped after the screen has taken the menu
  // as a child, and from then on the menu is found by its tag.
  screen->setUserObject(nullptr);
  // Attached last, when its contents are complete. The tag is how removeMsgScreen finds it again.
  addChild(screen, hud::kMsgScreenZ, hud::kMsgScreenTag);
}

void GameLayer_Cric::removeMsgScreen() {
  GameManager* g = gm();
  // Reset first and without checking that a screen is up, so addMsgScreen accepts the next one.
  // The steps below check their pointers and do nothing for parts the screen did not have.
  g->ingame_msg_state = 0;
  resumeSchedulerAndActions();

  if (m_nbrFootAnim) {
    m_nbrFootAnim->setVisible(false);
    m_nbrFootAnim->removeAllChildren();
    m_nbrFootAnim->removeFromParent();
    m_nbrFootAnim = nullptr;
  }
  // The frames are children of the swatches: they go first.
  for (engine::Sprite** swatch : {&m_batsmanSwatchFrame, &m_bowlerSwatchFrame, &m_batsmanSwatch, &m_bowlerSwatch}) {
    // Emptying a swatch releases its frame, so the frame pointers must be handled and cleared
    // while the frames still exist. The swatches themselves are not detached here; they go with
    // the screen below.
    if (*swatch) (*swatch)->removeAllChildren();
    *swatch = nullptr;
  }
  // These members have to be dropped before the screen is removed. Removing it first could free
  // the nodes that are its descendants, and removeFromParent would then run on dangling pointers.
  dropNode(m_nbrSkipItem);
  dropNode(m_nbrResumeItem);
  dropNode(m_nbrVideoItem);
  dropNode(m_nbrCoinsItem);
  dropNode(m_nbrVideoText);
  dropNode(m_nbrCoinsText);
  dropNode(m_nbrDivider);
  dropNode(m_signalOut);
  dropNode(m_signalNotOut);
  dropNode(m_decisionPending);
  dropNode(m_decisionSpinner);
  dropNode(m_umpireOut);
  dropNode(m_umpireNotOut);
  dropNode(m_fbInviteButton);
  dropNode(m_msgLabel);
  // Touched only while the isHonorOn flag is set; otherwise the badge and its pointer stay as they
  // are.
  if (g->getBoolForKey(keys::isHonorOn) && m_honourBadge) {
    m_honourBadge->removeFromParent();
    m_honourBadge = nullptr;
  }

  if (engine::Node* screen = getChildByTag(hud::kMsgScreenTag)) {
    // Disabled before removal so it takes no more taps. The cast gives null when the tagged child
    // is missing or is not a menu, and the step is then skipped.
    if (auto* menu = dynamic_cast<engine::Menu*>(screen->getChildByTag(hud::kMsgMenuTag)))
      menu->setEnabled(false);
    // Cleanup also stops the actions and scheduled calls of the screen and its children.
    screen->removeFromParentAndCleanup(true);
  }
  // The balance may have changed while the screen was up, so the label is written afresh from the
  // current amount.
  if (coinLabel) coinLabel->setString(formatText("%d", g->getMyVuduDarav()));
}
