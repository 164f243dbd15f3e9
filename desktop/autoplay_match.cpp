/*
 * Reads the running match and its scene graph for the bot, changing neither. forEachItem is the
 * walk that the item searches and the tap-point searches are built on, and itemContains adds the
 * hit test. Searches on the message screen start from messageScreen and then test shownOnScreen,
 * because the walk itself looks no higher than its root. Match state comes through GameManager's
 * singleton and its gameLayer pointer, fetched afresh and tested for null on each call, so nothing
 * is remembered between calls.
 */
#include "desktop/autoplay_match.h"

#include <functional>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "game/manager/game_manager.h"
#include "game/match/game_layer_cric.h"

namespace desktop::autoplay_match {

namespace {

// The point is taken into the item's own space rather than the box into the world, so the
// transforms of the item and its parents count. There the box is plain: 0,0 to width,height.
bool itemContains(const engine::MenuItem* item, engine::Vec2 world) {
  engine::Vec2 local = item->convertToNodeSpace(world);
  engine::Size size = item->getContentSize();
  return engine::Rect(0, 0, size.width, size.height).containsPoint(local);
}

}  // namespace

// A null `n` skips the loop and gives true, so callers test the pointer first.
bool shownOnScreen(const engine::Node* n) {
  for (; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

bool hasCaption(const engine::Node* node, const std::string& caption) {
  if (const auto* label = dynamic_cast<const engine::Label*>(node))
    if (label->isVisible() && label->getString() == caption) return true;
  for (const engine::Node* child : node->getChildren())
    if (hasCaption(child, caption)) return true;
  return false;
}

// Visibility is checked on the way down, so a hidden node cuts off its whole subtree, but the
// root's own ancestors are not looked at. The root is never passed to `f`, even if it is a menu
// item.
void forEachItem(const engine::Node* root, const std::function<void(engine::MenuItem*)>& f) {
  if (!root->isVisible()) return;
  if (const auto* menu = dynamic_cast<const engine::Menu*>(root))
    if (!menu->isEnabled()) return;
  for (engine::Node* child : root->getChildren()) {
    if (auto* item = dynamic_cast<engine::MenuItem*>(child)) {
      if (item->isVisible() && item->isEnabled()) f(item);
      // Reached for hidden or disabled items too, so nothing inside those is visited either.
      continue;
    }
    forEachItem(child, f);
  }
}

engine::MenuItem* findItem(const engine::Node* root, const std::function<bool(engine::MenuItem*)>& match) {
  engine::MenuItem* found = nullptr;
  if (!root) return found;
  forEachItem(root, [&](engine::MenuItem* item) {
    // The walk cannot be stopped early, so the test on `found` keeps the first match and spares
    // further calls of `match`.
    if (!found && match(item)) found = item;
  });
  return found;
}

MatchSnapshot snapshot() {
  MatchSnapshot s;
  GameManager* g = GameManager::m_mySingleton;
  // Each early return leaves the remaining fields at their defaults: without a manager all of
  // them, without a match layer all but gameState and msgState.
  if (!g) return s;
  s.gameState = g->currentState;
  s.msgState = g->ingame_msg_state;
  GameLayer_Cric* layer = g->gameLayer;
  if (!layer) return s;
  engine::Scene* running = engine::Director::shared().getRunningScene();
  s.layerOnStage = running && layer->getParent() == running && layer->isRunning();
  s.levelState = layer->m_levelState;
  s.ballStep = layer->m_ballStep;
  s.hitStep = layer->m_hitStep;
  s.shotType = layer->m_shotType;
  s.timingWindow = layer->m_timingWindow;
  s.ballBlocked = layer->m_ballBlocked;
  s.score = layer->m_curScore;
  s.wickets = layer->m_wicket;
  s.balls = layer->m_numBalls;
  s.target = layer->m_target;
  s.wheelState = layer->m_wheelState;
  s.matchResumed = layer->m_matchResumed;
  s.overlayUp = layer->isCoinPurchaseOn;
  s.coins = g->getMyVuduDarav();
  s.reviewPhase = static_cast<int>(layer->m_nbrPhase);
  s.reviewCost = layer->nbrCost();
  s.reviewVideoOffered = layer->m_nbrVideoItem && layer->m_nbrVideoItem->isVisible();
  s.extraWicketOwned = layer->m_exWOwnedOffer;
  if (layer->m_challengeAlert && shownOnScreen(layer->m_challengeAlert)) {
    s.challengeAlertShown = true;
    const engine::Vec2 at = worldCentre(layer->m_challengeAlert);
    s.alertX = at.x;
    s.alertY = at.y;
  }
  return s;
}

engine::Node* messageScreen() {
  GameManager* g = GameManager::m_mySingleton;
  if (!g || !g->gameLayer) return nullptr;
  return g->gameLayer->getChildByTag(kScreenLayerTag);
}

engine::MenuItem* findScreenItem(const std::string& caption) {
  engine::Node* screen = messageScreen();
  if (!screen || !shownOnScreen(screen)) return nullptr;
  engine::MenuItem* found = nullptr;
  forEachItem(screen, [&](engine::MenuItem* item) {
    if (!found && hasCaption(item, caption)) found = item;
  });
  return found;
}

engine::MenuItem* findScreenItemByTag(int tag) {
  engine::Node* screen = messageScreen();
  if (!screen || !shownOnScreen(screen)) return nullptr;
  engine::MenuItem* found = nullptr;
  forEachItem(screen, [&](engine::MenuItem* item) {
    if (!found && item->getTag() == tag) found = item;
  });
  return found;
}

engine::Vec2 worldCentre(const engine::Node* node) {
  engine::Size size = node->getContentSize();
  return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

bool isOnMenuItem(engine::Vec2 point) {
  engine::Scene* scene = engine::Director::shared().getRunningScene();
  if (!scene) return false;
  bool on = false;
  forEachItem(scene, [&](engine::MenuItem* item) { on = on || itemContains(item, point); });
  return on;
}

std::optional<engine::Vec2> tapAnywherePoint() {
  engine::Scene* scene = engine::Director::shared().getRunningScene();
  engine::Node* screen = messageScreen();
  if (!scene || !screen || !shownOnScreen(screen)) return std::nullopt;
  const engine::Vec2 origin = engine::Director::shared().getVisibleOrigin();
  const engine::Size size = engine::Director::shared().getVisibleSize();
  // Shares of the visible frame: rows from low to high (low in the middle is clear of most
  // screens' pictures), each from the middle out.
  static constexpr float kRows[] = {0.125f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.04f, 0.96f};
  static constexpr float kColumns[] = {0.5f, 0.35f, 0.65f, 0.2f, 0.8f, 0.05f, 0.95f};
  // With a visible frame of 640 x 960 from 0,0 the first point tried is (320, 120), then (224,
  // 120) and (416, 120); a row's seven columns are done before the next row.
  for (float row : kRows) {
    for (float column : kColumns) {
      const engine::Vec2 p(origin.x + column * size.width, origin.y + row * size.height);
      int under = 0;
      bool onScreensItem = false;
      forEachItem(scene, [&](engine::MenuItem* item) {
        if (!itemContains(item, p)) return;
        ++under;
        for (const engine::Node* n = item; n; n = n->getParent())
          if (n == screen) onScreensItem = true;
      });
      // Exactly one item under the point means no other item can compete for the tap; the parent
      // walk above shows that this item belongs to the message screen.
      if (under == 1 && onScreensItem) return p;
    }
  }
  return std::nullopt;
}

engine::Vec2 freeTapPoint() {
  // Design coordinates (640 x 960, y up): the field below the middle first, where the
  // batsman stands, then further out.
  static constexpr float kCandidates[][2] = {{320, 400}, {320, 300}, {200, 400}, {440, 400},
                                             {320, 520}, {160, 250}, {480, 250}, {320, 160}};
  for (const auto& c : kCandidates) {
    engine::Vec2 p(c[0], c[1]);
    if (!isOnMenuItem(p)) return p;
  }
  // With items over all eight candidates the first is returned all the same, so the caller gets a
  // point either way.
  return engine::Vec2(kCandidates[0][0], kCandidates[0][1]);
}

}  // namespace desktop::autoplay_match
