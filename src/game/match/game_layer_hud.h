// Small shared helpers of the match HUD and the message screens laid over the match (not part
// of the match layer's interface; its own source files share them). Their tags and z-orders
// are in match/match_codes.h.
//
// Owns nothing (constants and free functions). Depends on GameLayer_Cric (game_layer_cric.h)
// only through the helpers' declarations.
#pragma once

#include <string>

#include "game/match/match_codes.h"

class GameLayer_Cric;

namespace hud {

/// Name of batsman `batsman` (0..4) of side `side` from the player-name table.
std::string batsmanName(int side, int batsman);
/// The wicket whose OUT panel was just tapped away goes on (review, next batsman, extra
/// wicket or the end of the innings).
void continueWicket(GameLayer_Cric& layer);
/// A four's caption still playing over the match ends now (its usual end: removed, its
/// notification posted). Sixes and dismissals hold the match while theirs play, so only a
/// four's can still be up when the flow opens a message screen; it must not cover it.
void endFourCaption(GameLayer_Cric& layer);

}  // namespace hud
