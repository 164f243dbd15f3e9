// Outbound calls to the host activity: one free function per static method of the
// host's Java activity class that the game calls.
//
// Owns: the host class name and the table of host methods with their JNI signatures.
// Depends on: engine/java_call.h (lookup and call), engine/log.h.
//
// Every function looks its method up by name and exact signature through the engine's
// Java-call helper. A host that lacks the method is skipped silently: nothing happens and
// a Boolean function returns false. Answers that the host sends later arrive as
// notifications (see host_callbacks.h). Game thread only.
#pragma once

#include <span>
#include <string>

namespace host {

/// The host activity class all outbound methods are static members of.
inline constexpr const char* kHostClass = "com/tavrin/wicketquest/MainActivity";

/// One outbound host method: its Java name and JNI signature.
struct HostMethod {
  const char* name;
  const char* signature;
};

/// Every outbound method the game calls, in a fixed order. The table lives for the process.
std::span<const HostMethod> hostMethods();

/// Opens the host's reward screen; the game always passes 10.
void openReward(int value);
/// Shows the maker's own shop.
void showDidozShop();
/// Sends social game requests; the answer arrives as "onFBInviteResponse".
void fbSendGameRequestButtonPressed();
/// Logs out of the social service; the answer arrives as "isFBLoggedInStatus".
void fbLogOutButtonPressed();
/// Logs in to the social service; the answer arrives as "isFBLoggedInStatus".
void fbLogInButtonPressed();
/// Closes the host's offer wall (back key while it shows).
void closeBee7OnBackButton();
/// Shows the host's offer wall.
void showBee7GameWallImpression();
/// Shows the interstitial for `placement`; true when one is shown (its closing arrives
/// as "onInterstitialDismiss"). False when the host lacks the method.
bool showFullScreenAd(const std::string& placement);
/// Shows the host's exit advertisement.
void showAdsAtExit();
/// Posts the ten score values of a finished match to the social wrapper. Logs
/// "socialWrapper_scorePost3" first.
void socialWrapper_scorePost(int v0, int v1, int v2, int v3, int v4, int v5, int v6, int v7, int v8,
                             int v9);
/// Opens leaderboard `board` (-1 from the main menu).
void socialWrapper_openLeaderboard(int board);
/// Schedules the return-reminder notification.
void setNotificationAlarm();
/// True when a reward campaign runs (the main menu then shows its win banner).
bool isRewardCampaignActive();
/// Asks the host where the game was launched from (the answer is not used natively).
void detectGameLaunchSource();
/// Shares the game's text.
void shareText();
/// Buys coin pack `pack` (0..5); the answer arrives as "onResultInApp".
void doPurchase(int pack);
/// Hands out the host's first-time bonus.
void giveFTB();
/// Shows the host's messages.
void showMessages();
/// Passes a versus first turn with `runs` to the friend.
void passTurnToFriend(int runs);
/// Decides a versus chase that ended with `runs`.
void decideChallengeResult(int runs);
/// Shows the invite/refer tab.
void showInvRefTab();
/// Asks for a random opponent; the answer arrives as "cppAfterFrndList" or "cppAfterFrndList2".
void getRandomBuddy();
/// Opens the player's profile.
void editProfile();
/// Shows the tournament winners tab.
void showWinnersTab();
/// Plays a rewarded video for `placement`; completion arrives as "onIncentVideoPlayed".
void playIncentVideo(const std::string& placement);
/// Shows the host's offer wall of the video network.
void showPOKKTOfferWall();
/// Shows the terms and conditions.
void showTNC();
/// True when video banners may show.
bool isBrandingEnabled();
/// True when connected; with `showMessage` the host tells the player when it is not.
/// False when the host lacks the method.
bool checkNetworkWithMsg(bool showMessage);
/// True when a rewarded video can be played.
bool isVideoAvailableToPlay();
/// Opens `url` in the host's browser.
void openMyUrl(const std::string& url);
/// Logs the analytics event (category, key, value) through the host.
void FlurryWithEventParam(const std::string& category, const std::string& key,
                          const std::string& value);

}  // namespace host
