// The sides of a match: the 14 teams the player and the bowling side are picked from, each with
// its flag picture and kit colour, and the five batsmen of each side by name. The set-up
// screens, the kits, the HUD's batsman label, the out animation, the milestone card, the
// scoreboard and the no-ball review all read it; `cindex_batsman` and `cindex_bowler` index it.
//
// Flag pictures and kit colours come from the asset catalogue (assets/asset_names.h), which
// the asset generator also draws the flags from, so there is one copy of them; the names are
// kept here. Every lookup is safe for any index: a side outside 0..13 (a damaged saved match)
// reads as no flag, a white kit and an empty name.
//
// Owns: the name table (static, read-only). Depends on assets/asset_names.h and engine/types.h.
#pragma once

#include <string>

#include "engine/types.h"

namespace sides {

/// Sides in the table (index 0..13).
inline constexpr int kSideCount = 14;
/// Batsmen per side (the innings' five wickets).
inline constexpr int kBatsmenPerSide = 5;

/// True for a side index inside the table.
bool isValidSide(int side);
/// Flag picture of `side` ("flg_ind.png" ...); empty outside the table.
std::string flagImage(int side);
/// Kit colour of `side`; white outside the table.
engine::Color3B kitColour(int side);
/// Name of batsman `batsman` (0..4) of `side`: entry side x 5 + batsman of the name table.
/// Empty when either index lies outside the table.
std::string batsmanName(int side, int batsman);

}  // namespace sides
