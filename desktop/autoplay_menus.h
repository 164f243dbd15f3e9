// What the autoplay bot reads from the menu screens and what it presses on them: the
// screen of the game state now on stage (not fading), the pop-ups and panels over it, and
// the one place that maps a menu screen to the bot's next step for its mode.
//
// Owns nothing: every node returned points into the running scene (not owned; valid until
// the next frame changes the scene). Depends on: the engine's nodes, menus, labels and
// director; GameManager and the menu layers.
#pragma once

#include <string>

#include "desktop/autoplay.h"

namespace engine {
class MenuItem;
class Node;
}  // namespace engine

namespace desktop::autoplay_menus {

/// The layer of game state `state` (main menu, help, mode screen, intro) when it is the
/// running scene's and on stage; null while it fades in or out, or for other states.
engine::Node* screenOnStage(int state);

/// The bot's next step on a menu screen.
struct MenuStep {
  enum class Kind {
    /// Nothing to press yet (look again next frame).
    Wait,
    /// Tap `item` where it is drawn.
    Tap,
    /// Press the back key.
    BackKey,
    /// The run cannot go on from here (`why` says what stands in the way).
    GiveUp,
  };
  Kind kind = Kind::Wait;
  engine::MenuItem* item = nullptr;
  /// What is pressed (for the report and the log), or why the bot gives up.
  std::string what;
};

/// The step on the screen of `state` (its layer `screen`, on stage) for a bot playing
/// `mode` (`resume`: continue the saved tournament).
MenuStep menuStepFor(int state, engine::Node* screen, AutoplayMode mode, bool resume);

}  // namespace desktop::autoplay_menus
