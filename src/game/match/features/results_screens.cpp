// The two result screens of an innings: the win screen (3) and the innings-over screen (4).
// The match layer hands its figures to the settlement (match_results.h), which pays, keeps
// the records, tells the host and chooses the texts; here they are laid out.
#include <algorithm>

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "game/manager/game_manager.h"
#include "game/match/features/match_results.h"
#include "game/match/features/msg_layout.h"
#include "game/match/game_layer_cric.h"
#include "game/match/game_layer_hud.h"

namespace {

InningsFigures figuresOf(const GameLayer_Cric& l) {
  InningsFigures f;
  f.curScore = l.m_curScore;
  f.numBalls = l.m_numBalls;
  f.wicket = l.m_wicket;
  f.target = l.m_target;
  f.maxBalls = l.m_maxBalls;
  f.minutsTaken = l.m_minutsTaken;
  f.errorCount = l.errorCount;
  for (const PlayScoreData& bat : l.myPlayScoreData) f.bonusSum += bat.bonusRuns;
  return f;
}

/// The screen layer's menu (made by addMsgScreen before the contents).
engine::Menu* menuOf(engine::Node* screen) {
  return screen ? dynamic_cast<engine::Menu*>(screen->getUserObject()) : nullptr;
}

void resultButtons(GameLayer_Cric& layer, msg::Layout& lay, bool newGame) {
  auto menu = [&layer](engine::Ref* s) { layer.cb_menu(s); };
  if (newGame)
    lay.buttonPair("MENU", menu, "NEW GAME", [&layer](engine::Ref* s) { layer.cb_new_game(s); }, 75);
  else
    lay.button("MENU", menu, 320, 75);
}

}  // namespace

void GameLayer_Cric::settleMatchWon(engine::Node* screen) {
  auto* layer = dynamic_cast<engine::Layer*>(screen);
  engine::Menu* menu = menuOf(screen);
  if (!layer || !menu) return;
  GameManager* g = gm();
  const MatchResult r = results::settleMatchWon(*g, figuresOf(*this), this);

  msg::Layout lay(*g, layer, menu);
  lay.backdrop(true);
  // The card stands a little higher than on the other screens: the result line goes below it.
  lay.card(540);
  engine::Sprite* bed = lay.sprite("n_bg_runs_combined.png", 320, 520, 2);
  bed->setScale(1.35f, 1.12f);
  lay.sprite(r.heading, 320, 852, 3);
  lay.rows(r.rows, 655, 385);
  lay.label(r.message, r.messageDesignSize, r.messageColor, 320, 178, 3);
  resultButtons(*this, lay, r.showNewGame);
  g->showVB(screen, MSG_MATCH_WON);
}

void GameLayer_Cric::settleMatchOver(engine::Node* screen) {
  auto* layer = dynamic_cast<engine::Layer*>(screen);
  engine::Menu* menu = menuOf(screen);
  if (!layer || !menu) return;
  GameManager* g = gm();
  const MatchResult r = results::settleMatchOver(*g, figuresOf(*this));

  msg::Layout lay(*g, layer, menu);
  lay.backdrop(!r.headingBackdrop.empty());
  lay.card(500);
  if (!r.heading.empty()) lay.sprite(r.heading, 320, 812, 3);
  lay.label(r.message, r.messageDesignSize, r.messageColor, 320, 660, 3, 480);
  lay.rows(r.rows, 520, 320);
  resultButtons(*this, lay, r.showNewGame);
}
