// The underscore wrappers through which the game calls the host activity. Each is
// a thin forward to one host call; a host that lacks the method skips it (and a
// Boolean answer is then false).
#include "engine/log.h"
#include "host/analytics.h"
#include "host/host_calls.h"
#include "game/manager/game_manager.h"

// The amount is fixed here at 10, so callers cannot vary it. The logged text says checkDailyBonus,
// so that entry in a log can come from this call.
void GameManager::_openReward() {
  engine::log("checkDailyBonus called");
  host::openReward(10);
}

void GameManager::_showDidozShop() { host::showDidozShop(); }
void GameManager::_fbSendGameRequestButtonPressed() { host::fbSendGameRequestButtonPressed(); }
void GameManager::_fbLogOutButtonPressed() { host::fbLogOutButtonPressed(); }
// The host's method is spelled with a capital I (LogIn), unlike this wrapper.
void GameManager::_fbLoginButtonPressed() { host::fbLogInButtonPressed(); }
void GameManager::_closeBee7OnBackButton() { host::closeBee7OnBackButton(); }
void GameManager::_showBee7GameWallImpression() { host::showBee7GameWallImpression(); }
// A false answer may mean only that the host has no such method. The dismissal arrives later as a
// notification, which onInterstitialDismiss passes to the recorded menu or match layer; with
// neither recorded, as on the first main menu, it goes no further.
bool GameManager::_showFullScreenAd(const std::string& placement) {
  return host::showFullScreenAd(placement);
}
// The host closes its interstitials itself and reports it ("onInterstitialDismiss").
void GameManager::_hideFullScreenAd() {}

// All ten values are plain ints passed on by position, so the compiler would not notice two
// swapped arguments.
void GameManager::submitScoresToSocWrapper(int v0, int v1, int v2, int v3, int v4, int v5, int v6,
                                           int v7, int v8, int v9) {
  // Both entries are written before the host call, so they show that a post was attempted, not
  // that it succeeded.
  engine::log("socialWrapper_scorePost1");
  engine::log("socialWrapper_scorePost2");
  host::socialWrapper_scorePost(v0, v1, v2, v3, v4, v5, v6, v7, v8, v9);
}

void GameManager::showLeaderBoard(int board) { host::socialWrapper_openLeaderboard(board); }
// Reaches the same host call as showLeaderBoard, so a change to one usually belongs in both.
void GameManager::openLeaderboard(int board) { host::socialWrapper_openLeaderboard(board); }
bool GameManager::_isRewardCampaignActive() { return host::isRewardCampaignActive(); }
void GameManager::_detectGameLaunchSource() { host::detectGameLaunchSource(); }
void GameManager::_doShareText() { host::shareText(); }
void GameManager::_doPurchase(int pack) { host::doPurchase(pack); }
void GameManager::_giveFTB() { host::giveFTB(); }
void GameManager::_showMessages() { host::showMessages(); }
void GameManager::_passTurnToFriend(int runs) { host::passTurnToFriend(runs); }
void GameManager::_decideChallengeResult(int runs) { host::decideChallengeResult(runs); }
void GameManager::_showInvRefTab() { host::showInvRefTab(); }
void GameManager::_getRandomBuddy() { host::getRandomBuddy(); }
void GameManager::_editProfile() { host::editProfile(); }
void GameManager::_showWinnersTab() { host::showWinnersTab(); }
// Returns nothing and does not ask _isVideoAvailableToPlay first; a caller that needs to know must
// ask it separately.
void GameManager::_playIncentVideo(const std::string& placement) { host::playIncentVideo(placement); }
void GameManager::_showPOKKTOfferWall() { host::showPOKKTOfferWall(); }
void GameManager::_showTNC() { host::showTNC(); }
bool GameManager::_isBrandingEnabled() { return host::isBrandingEnabled(); }
// On a host without this method the answer is the same false as a failed check.
bool GameManager::_checkNetworkWithMsg(bool showMessage) {
  return host::checkNetworkWithMsg(showMessage);
}
bool GameManager::_isVideoAvailableToPlay() { return host::isVideoAvailableToPlay(); }
void GameManager::_openMyUrl(const std::string& link) { host::openMyUrl(link); }
void GameManager::_FlurryWithEventParam(const std::string& category, const std::string& key,
                                        const std::string& value) {
  host::FlurryWithEventParam(category, key, value);
}

// Unlike _FlurryWithEventParam, this goes through the analytics object, whose session ExitGame
// ends.
void GameManager::_flurryLogEvent(const std::string& name) { host::analytics().logEvent(name); }
