// First bodies of the match layer's operations that belong to the match flow and scoring,
// save and resume, the HUD and the message screens. They keep a match playable (balls are
// counted, overs end, screens freeze the tick) but do no more than that.
//
// For their owners: replace these bodies group by group, moving each group into its own file
// (game_layer_flow.cpp, game_layer_save.cpp, game_layer_hud.cpp, game_layer_msg.cpp,
// game_layer_results.cpp, ...) and deleting it here. The declarations and the member
// inventory are in game_layer_cric.h and match_core.h. The states that drive the ball
// (new ball, delivery, hit, missed, done) are built in game_layer_states.cpp; the entries and
// steps of the other states are here.
#include "engine/director.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "manager/game_manager.h"
#include "match/game_layer_cric.h"

// ==== Observers and leaving the stage ===============================================================

void GameLayer_Cric::addObservers() {}
void GameLayer_Cric::removeObservers() {}
void GameLayer_Cric::onExit() { BaseLayer::onExit(); }

// ==== Features called from the match flow ============================================================

void GameLayer_Cric::initChallange() {}
void GameLayer_Cric::checkChallangePopup() {}
void GameLayer_Cric::showChallangeMsg(engine::Ref*) {}
void GameLayer_Cric::removeChallange() {}
void GameLayer_Cric::backButtonOnNoBallReview() {}
void GameLayer_Cric::openSpinWheel() {}
bool GameLayer_Cric::openNoBallReview() { return false; }
bool GameLayer_Cric::openExtraWicketOffer() { return false; }
void GameLayer_Cric::countChallengeRuns(int, int) {}
void GameLayer_Cric::countChallengeBall() {}
void GameLayer_Cric::onIsFBLoggedInStatusChange(engine::Ref*) {}
void GameLayer_Cric::fBLoginScreenRemoved(engine::Ref*) {}
