/*
 * Gives each Java method of the host a typed C++ function. A function packs its parameters into
 * JavaArgs and hands them, with a method name and a JNI signature, to call, which goes through the
 * shared JavaCall. Functions with a Boolean answer use callBool, which folds a missing method into
 * false. The rest drop the result, so their callers cannot tell whether the host did anything.
 */
#include "host/host_calls.h"

#include <array>
#include <optional>

#include "engine/java_call.h"
#include "engine/log.h"

namespace host {

namespace {

// The functions below repeat these names and signatures as their own literals and do not read the
// table, so an edit to one must be made in the other. In a signature the parentheses hold the
// parameter types and the last part is the result: "(I)V" takes one int and returns nothing,
// "(Z)Z" takes and returns a Boolean.
constexpr std::array kMethods = {
    HostMethod{"openReward", "(I)V"},
    HostMethod{"showDidozShop", "()V"},
    HostMethod{"fbSendGameRequestButtonPressed", "()V"},
    HostMethod{"fbLogOutButtonPressed", "()V"},
    HostMethod{"fbLogInButtonPressed", "()V"},
    HostMethod{"closeBee7OnBackButton", "()V"},
    HostMethod{"showBee7GameWallImpression", "()V"},
    HostMethod{"showFullScreenAd", "(Ljava/lang/String;)Z"},
    HostMethod{"showAdsAtExit", "()V"},
    HostMethod{"socialWrapper_scorePost", "(IIIIIIIIII)V"},
    HostMethod{"socialWrapper_openLeaderboard", "(I)V"},
    HostMethod{"setNotificationAlarm", "()V"},
    HostMethod{"isRewardCampaignActive", "()Z"},
    HostMethod{"detectGameLaunchSource", "()V"},
    HostMethod{"shareText", "()V"},
    HostMethod{"doPurchase", "(I)V"},
    HostMethod{"giveFTB", "()V"},
    HostMethod{"showMessages", "()V"},
    HostMethod{"passTurnToFriend", "(I)V"},
    HostMethod{"decideChallengeResult", "(I)V"},
    HostMethod{"showInvRefTab", "()V"},
    HostMethod{"getRandomBuddy", "()V"},
    HostMethod{"editProfile", "()V"},
    HostMethod{"showWinnersTab", "()V"},
    HostMethod{"playIncentVideo", "(Ljava/lang/String;)V"},
    HostMethod{"showPOKKTOfferWall", "()V"},
    HostMethod{"showTNC", "()V"},
    HostMethod{"isBrandingEnabled", "()Z"},
    HostMethod{"checkNetworkWithMsg", "(Z)Z"},
    HostMethod{"isVideoAvailableToPlay", "()Z"},
    HostMethod{"openMyUrl", "(Ljava/lang/String;)V"},
    HostMethod{"FlurryWithEventParam",
               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
};

// Calls one host method; nullopt when the host lacks it.
std::optional<engine::JavaValue> call(const char* name, const char* signature,
                                      engine::JavaArgs args = {}) {
  // The class is fixed to kHostClass, so a method of another Java class cannot be reached through
  // this helper.
  return engine::JavaCall::shared().callStaticMethod(kHostClass, name, signature, args);
}

// False has three sources here: the host lacks the method, the result holds some type other than
// bool, or the host answered false. Callers that must tell these apart cannot do so from the
// return value.
bool callBool(const char* name, const char* signature, engine::JavaArgs args = {}) {
  auto result = call(name, signature, std::move(args));
  if (!result) return false;
  // The pointer form of get_if yields null when the value holds another type, where std::get would
  // throw.
  const bool* value = std::get_if<bool>(&*result);
  return value && *value;
}

}  // namespace

std::span<const HostMethod> hostMethods() { return kMethods; }

// The braces build a one-element argument list. Its element types must agree with the signature
// text: an int for I, a bool for Z, a string for Ljava/lang/String;. The compiler does not check
// that agreement.
void openReward(int value) { call("openReward", "(I)V", {value}); }
void showDidozShop() { call("showDidozShop", "()V"); }
void fbSendGameRequestButtonPressed() { call("fbSendGameRequestButtonPressed", "()V"); }
void fbLogOutButtonPressed() { call("fbLogOutButtonPressed", "()V"); }
void fbLogInButtonPressed() { call("fbLogInButtonPressed", "()V"); }
void closeBee7OnBackButton() { call("closeBee7OnBackButton", "()V"); }
void showBee7GameWallImpression() { call("showBee7GameWallImpression", "()V"); }

bool showFullScreenAd(const std::string& placement) {
  return callBool("showFullScreenAd", "(Ljava/lang/String;)Z", {placement});
}

void showAdsAtExit() { call("showAdsAtExit", "()V"); }

void socialWrapper_scorePost(int v0, int v1, int v2, int v3, int v4, int v5, int v6, int v7, int v8,
                             int v9) {
  // Written before the call, so the line appears in the log even when the host has no such method.
  engine::log("socialWrapper_scorePost3");
  call("socialWrapper_scorePost", "(IIIIIIIIII)V", {v0, v1, v2, v3, v4, v5, v6, v7, v8, v9});
}

void socialWrapper_openLeaderboard(int board) {
  call("socialWrapper_openLeaderboard", "(I)V", {board});
}

void setNotificationAlarm() { call("setNotificationAlarm", "()V"); }
bool isRewardCampaignActive() { return callBool("isRewardCampaignActive", "()Z"); }
void detectGameLaunchSource() { call("detectGameLaunchSource", "()V"); }
void shareText() { call("shareText", "()V"); }
void doPurchase(int pack) { call("doPurchase", "(I)V", {pack}); }
void giveFTB() { call("giveFTB", "()V"); }
void showMessages() { call("showMessages", "()V"); }
void passTurnToFriend(int runs) { call("passTurnToFriend", "(I)V", {runs}); }
void decideChallengeResult(int runs) { call("decideChallengeResult", "(I)V", {runs}); }
void showInvRefTab() { call("showInvRefTab", "()V"); }
void getRandomBuddy() { call("getRandomBuddy", "()V"); }
void editProfile() { call("editProfile", "()V"); }
void showWinnersTab() { call("showWinnersTab", "()V"); }

void playIncentVideo(const std::string& placement) {
  call("playIncentVideo", "(Ljava/lang/String;)V", {placement});
}

void showPOKKTOfferWall() { call("showPOKKTOfferWall", "()V"); }
void showTNC() { call("showTNC", "()V"); }
bool isBrandingEnabled() { return callBool("isBrandingEnabled", "()Z"); }

// False does not prove that the network is down: a host without this method gives the same answer,
// and then no message is shown either.
bool checkNetworkWithMsg(bool showMessage) {
  return callBool("checkNetworkWithMsg", "(Z)Z", {showMessage});
}

bool isVideoAvailableToPlay() { return callBool("isVideoAvailableToPlay", "()Z"); }

void openMyUrl(const std::string& url) { call("openMyUrl", "(Ljava/lang/String;)V", {url}); }

// The three texts share one type and are passed by position, so a swapped key and value would
// still compile and be logged under the wrong heading.
void FlurryWithEventParam(const std::string& category, const std::string& key,
                          const std::string& value) {
  call("FlurryWithEventParam", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
       {category, key, value});
}

}  // namespace host
