// The match layer's seams for the in-match features not built yet. The match flow already
// calls each of them at its moment; each does (or returns) nothing for now, and the flow then
// goes on as if the feature were absent. Whoever builds a feature replaces its bodies here with
// the real ones in a file of the feature's own (as match/features/ holds the message screens)
// and deletes them from this file.
//
//   Social login over a result screen (addMsgScreen shows the prompt once it exists):
//     onIsFBLoggedInStatusChange  "isFBLoggedInStatus": store the log-in, pay its reward,
//                                 refresh the coin label.
//     fBLoginScreenRemoved        "FBLoginScreenRemoved": back key and touches on again,
//                                 isCoinPurchaseOn cleared, m_fbLoginScreen null.
#include "game/match/game_layer_cric.h"

// ==== Social login over a result screen ===========================================================

void GameLayer_Cric::onIsFBLoggedInStatusChange(engine::Ref*) {}
void GameLayer_Cric::fBLoginScreenRemoved(engine::Ref*) {}
