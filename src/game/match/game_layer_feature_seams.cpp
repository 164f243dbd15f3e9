// The match layer's seams for the in-match features not built yet. The match flow already
// calls each of them at its moment; each does (or returns) nothing for now, and the flow then
// goes on as if the feature were absent. Whoever builds a feature replaces its bodies here with
// the real ones in a file of the feature's own (as match/features/ holds the message screens)
// and deletes them from this file.
//
//   No-ball review:
//     openNoBallReview      a wicket with wickets left: open screen 12 and return true, or
//                           false so the next batsman comes in (afterWicket).
//     backButtonOnNoBallReview   the back key on screen 12: as its RESUME.
//   Extra wicket:
//     openExtraWicketOffer  the last wicket: open screen 13 and return true, or false so the
//                           innings ends (LS_MATCH_LOST).
//   Social login over a result screen (addMsgScreen shows the prompt once it exists):
//     onIsFBLoggedInStatusChange  "isFBLoggedInStatus": store the log-in, pay its reward,
//                                 refresh the coin label.
//     fBLoginScreenRemoved        "FBLoginScreenRemoved": back key and touches on again,
//                                 isCoinPurchaseOn cleared, m_fbLoginScreen null.
//   Rewarded videos of the review and the extra wicket (base-layer hooks, also run while the
//   coin shop or the out-of-energy layer is up):
//     addObservers          observe "onIncentVideoPlayed".
//     removeObservers       stop observing it, and "onFBInviteResponse" for a logged-in player.
#include "game/match/game_layer_cric.h"

// ==== Rewarded videos =============================================================================

void GameLayer_Cric::addObservers() {}
void GameLayer_Cric::removeObservers() {}


// ==== No-ball review, extra wicket ==============================================================

bool GameLayer_Cric::openNoBallReview() { return false; }
void GameLayer_Cric::backButtonOnNoBallReview() {}
bool GameLayer_Cric::openExtraWicketOffer() { return false; }

// ==== Social login over a result screen ===========================================================

void GameLayer_Cric::onIsFBLoggedInStatusChange(engine::Ref*) {}
void GameLayer_Cric::fBLoginScreenRemoved(engine::Ref*) {}
