// Inbound callbacks from the host activity: each turns its argument into a text
// object and posts a fixed notification on the engine's notification centre.
//
// Owns: the table of callbacks and the notification names they post.
// Depends on: engine/notification_center.h, engine/text_object.h, engine/log.h.
//
// The JNI entry points (host/jni/) and the desktop host call these functions; both
// must do so on the game thread. The posted text object is autoreleased: an observer
// that keeps it past the current frame retains it.
#pragma once

#include <span>
#include <string>

namespace host {

/// Notification names posted by the callbacks (the observers use the same texts).
namespace notify {
inline constexpr const char* kRewardCampaignActive = "onRewardCampaignActive";
inline constexpr const char* kFriendList = "cppAfterFrndList";
inline constexpr const char* kFriendList2 = "cppAfterFrndList2";
inline constexpr const char* kResultInApp = "onResultInApp";
inline constexpr const char* kIncentVideoPlayed = "onIncentVideoPlayed";
inline constexpr const char* kCoinsUpdated = "onCoinsUpdatedByBranchOrBee7";
inline constexpr const char* kBee7OffersAvailable = "isBee7OffersAvailable";
inline constexpr const char* kFBLoggedInStatus = "isFBLoggedInStatus";
inline constexpr const char* kFBInviteResponse = "onFBInviteResponse";
inline constexpr const char* kInterstitialDismiss = "onInterstitialDismiss";
}  // namespace notify

/// The longest text a callback passes on (longer ones are cut at a character boundary).
inline constexpr std::size_t kMaxCallbackText = 4096;

/// What a callback receives besides the JNI environment and class.
enum class CallbackArgument { None, Text, Boolean };

/// One inbound callback: its name (the JNI entry point is
/// Java_com_tavrin_wicketquest_MainActivity_<name>), its argument and its notification.
struct HostCallback {
  const char* name;
  CallbackArgument argument;
  const char* notification;
};

/// Every inbound callback. The table lives for the process.
std::span<const HostCallback> hostCallbacks();

/// Posts "onRewardCampaignActive" with no object.
void onRewardCampaignActive();
/// Logs "ABCD:<text>" and posts "cppAfterFrndList" with the text.
void cppAfterFrndList(const std::string& text);
/// Logs "ABCD:<text>" and posts "cppAfterFrndList2" with the text.
void cppAfterFrndList2(const std::string& text);
/// Posts "onResultInApp" with the purchase result text.
void onResultInApp(const std::string& text);
/// Posts "onIncentVideoPlayed" with no object.
void onIncentVideoPlayed();
/// Posts "onCoinsUpdatedByBranchOrBee7" with no object.
void onUpdateMyVuduDarav();
/// Posts "isBee7OffersAvailable" with the text "true" or "false".
void onBee7OffersAvailable(bool available);
/// Posts "isFBLoggedInStatus" with the text ("false" = logged out, anything else = in).
void onFBButtonClicked(const std::string& text);
/// Posts "onFBInviteResponse" with the text (the number of invites sent).
void onFBInviteResponse(const std::string& text);
/// Posts "onInterstitialDismiss" with no object.
void onInterstitialDismiss();

/// Calls the callback named `name` with `text` as its argument (ignored by callbacks
/// without one; Boolean callbacks take "true" as true and anything else as false).
/// Returns false when no callback has that name. Used by the desktop host and tests.
bool deliverCallback(const std::string& name, const std::string& text = std::string());

}  // namespace host
