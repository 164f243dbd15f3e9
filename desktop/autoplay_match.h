// What the autoplay bot reads from a running match and where it finds the buttons of the
// message screens: the match layer's numbers (through GameManager's pointer to it) and the
// scene graph of the screen laid over it.
//
// Owns nothing: every pointer returned points into the running scene (not owned; valid
// until the next frame changes the scene). Everything read here is scene state (visibility,
// captions, content sizes, transforms), the same whether frames are drawn or not: label
// sizes are measured when their text is set, never while drawing. Depends on: the engine's nodes, menus, labels and
// director, GameManager and the match layer.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "desktop/autoplay.h"
#include "engine/types.h"
#include "game/match/match_codes.h"

namespace engine {
class MenuItem;
class Node;
}  // namespace engine

namespace desktop::autoplay_match {

/// Tags of a message screen: the screen layer on the match layer, its menu on the screen.
inline constexpr int kScreenLayerTag = hud::kMsgScreenTag;
inline constexpr int kScreenMenuTag = hud::kMsgMenuTag;

/// The game as the bot sees it now.
MatchSnapshot snapshot();
/// The layer of the message screen now up, or null.
engine::Node* messageScreen();
/// The menu item of the message screen whose caption (a label anywhere inside the item)
/// reads `caption`, shown and enabled; null when there is none.
engine::MenuItem* findScreenItem(const std::string& caption);
/// The same by the item's tag.
engine::MenuItem* findScreenItemByTag(int tag);
/// True when `node` and all its parents are visible.
bool shownOnScreen(const engine::Node* node);
/// True when a visible label under `node` (or `node` itself) reads `caption`.
bool hasCaption(const engine::Node* node, const std::string& caption);
/// Calls `f` with every shown, enabled menu item under `root` (menus that are disabled
/// hold none; items inside items are not visited).
void forEachItem(const engine::Node* root, const std::function<void(engine::MenuItem*)>& f);
/// The first of those `match` accepts, or null.
engine::MenuItem* findItem(const engine::Node* root, const std::function<bool(engine::MenuItem*)>& match);
/// The centre of `node`'s content box in world (design) coordinates.
engine::Vec2 worldCentre(const engine::Node* node);
/// A design point for a batting tap that lies on no shown menu item of the running scene
/// (HUD buttons, the challenge alert), preferring the middle of the field.
engine::Vec2 freeTapPoint();
/// True when `point` (design) falls on a shown, enabled menu item of the running scene.
bool isOnMenuItem(engine::Vec2 point);
/// Where a tap anywhere on the message screen lands as a player's would: a design point on
/// one shown, enabled menu item of the running scene only, that item the screen's own
/// screen-wide one, so no button of the screen takes the tap. Low in the middle first,
/// then across the frame; nullopt when no such point is drawn.
std::optional<engine::Vec2> tapAnywherePoint();

}  // namespace desktop::autoplay_match
