// The parts the full menu screens share: the common backdrop, the top bar and the info
// panel, each laid out for the current frame and added to the screen.
//
// Depends on: GameManager (frame size, scale helpers), the engine's sprite and node.
#pragma once

#include <string>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace screenparts {

/// The refill countdown as the energy screens show it: "00:00" at the very start of a
/// period (`remaining` equal to the whole `period`), else minutes and seconds "%.2ld:%.2ld".
std::string refillCountdownText(long remaining, long period);

/// Adds "n_bg_common.jpg" to `screen`, centred on the frame and stretched to its height.
/// Returns it; not owned (a child of `screen`).
engine::Sprite* addBackdrop(engine::Node* screen);
/// Adds the top bar "n_bg_top_bar.png" to `screen` along the frame's top edge. Returns it;
/// not owned (a child of `screen`).
engine::Sprite* addTopBar(engine::Node* screen);
/// Adds the info panel "n_bg_info_common.png" to `screen`, centred across and 0.63 of its
/// height above the bottom edge. Returns it; not owned (a child of `screen`).
engine::Sprite* addInfoPanel(engine::Node* screen);

}  // namespace screenparts
