// Tags, z-orders and small shared helpers of the match HUD and the message screens laid over
// the match (not part of the match layer's interface; its own source files share them).
//
// Owns nothing (constants and free functions). Depends on GameLayer_Cric (game_layer_cric.h)
// only through the helpers' declarations.
#pragma once

#include <string>

class GameLayer_Cric;

namespace hud {

// z-orders on the match layer
inline constexpr int kShotPanelZ = 2;
inline constexpr int kHudZ = 4;
inline constexpr int kTapHintZ = 5;
inline constexpr int kMsgScreenZ = 6;
inline constexpr int kAnimationZ = 8;
inline constexpr int kFBLoginZ = 400;

// tags
inline constexpr int kMsgScreenTag = 1111;
inline constexpr int kMsgMenuTag = 1000;
inline constexpr int kAnimationTag = 7070;
inline constexpr int kScoreButtonTag = 11;
inline constexpr int kReplayButtonTag = 12;
inline constexpr int kPauseButtonTag = 13;
inline constexpr int kPanelHeaderTag = 100;
inline constexpr int kPanelRunsTag = 101;
inline constexpr int kPanelOutTag = 102;
inline constexpr int kPanelRectTag = 103;
inline constexpr int kWideLabelTag = 104;
inline constexpr int kDigitTag = 5050;
inline constexpr int kBatsmanFlagTag = 111;
inline constexpr int kBowlerFlagTag = 222;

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
