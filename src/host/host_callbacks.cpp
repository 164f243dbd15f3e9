/*
 * Relays events from the host to the game's observers as notifications. A typed function receives
 * the event and goes through post when there is no argument, or through postText when there is
 * one, which wraps a bounded copy in a text object. Two paths lead to these functions: a direct
 * call, and deliverCallback, which picks the function by its name at run time. The table describes
 * the same set as data and takes no part in the dispatch.
 */
#include "host/host_callbacks.h"

#include <array>

#include "engine/bounded.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/text_object.h"

namespace host {

namespace {

// The functions and the if chain in deliverCallback do not read this table, so a new or renamed
// callback has to be changed in all three places. The name and the notification may differ:
// onUpdateMyVuduDarav posts kCoinsUpdated.
constexpr std::array kCallbacks = {
    HostCallback{"onRewardCampaignActive", CallbackArgument::None, notify::kRewardCampaignActive},
    HostCallback{"cppAfterFrndList", CallbackArgument::Text, notify::kFriendList},
    HostCallback{"cppAfterFrndList2", CallbackArgument::Text, notify::kFriendList2},
    HostCallback{"onResultInApp", CallbackArgument::Text, notify::kResultInApp},
    HostCallback{"onIncentVideoPlayed", CallbackArgument::None, notify::kIncentVideoPlayed},
    HostCallback{"onUpdateMyVuduDarav", CallbackArgument::None, notify::kCoinsUpdated},
    HostCallback{"onBee7OffersAvailable", CallbackArgument::Boolean, notify::kBee7OffersAvailable},
    HostCallback{"onFBButtonClicked", CallbackArgument::Text, notify::kFBLoggedInStatus},
    HostCallback{"onFBInviteResponse", CallbackArgument::Text, notify::kFBInviteResponse},
    HostCallback{"onInterstitialDismiss", CallbackArgument::None, notify::kInterstitialDismiss},
};

void post(const char* name) { engine::NotificationCenter::shared().postNotification(name); }

void postText(const char* name, const std::string& text) {
  // The host's texts are bounded where they enter: no observer sees more than kMaxCallbackText.
  engine::NotificationCenter::shared().postNotification(
      name, engine::TextObject::create(engine::boundedText(text, kMaxCallbackText)));
}

}  // namespace

std::span<const HostCallback> hostCallbacks() { return kCallbacks; }

void onRewardCampaignActive() { post(notify::kRewardCampaignActive); }

void cppAfterFrndList(const std::string& text) {
  // The text is cut here as well because postText bounds only the copy it posts. It goes in as an
  // argument to %s, so a percent sign in it is printed and not read as a format.
  engine::log("ABCD:%s", engine::boundedText(text, kMaxCallbackText).c_str());
  postText(notify::kFriendList, text);
}

void cppAfterFrndList2(const std::string& text) {
  engine::log("ABCD:%s", engine::boundedText(text, kMaxCallbackText).c_str());
  postText(notify::kFriendList2, text);
}

void onResultInApp(const std::string& text) { postText(notify::kResultInApp, text); }
void onIncentVideoPlayed() { post(notify::kIncentVideoPlayed); }
void onUpdateMyVuduDarav() { post(notify::kCoinsUpdated); }

void onBee7OffersAvailable(bool available) {
  // The flag travels as text, so observers compare it with "true" or "false" instead of receiving
  // a Boolean object.
  postText(notify::kBee7OffersAvailable, available ? "true" : "false");
}

void onFBButtonClicked(const std::string& text) { postText(notify::kFBLoggedInStatus, text); }
void onFBInviteResponse(const std::string& text) { postText(notify::kFBInviteResponse, text); }
void onInterstitialDismiss() { post(notify::kInterstitialDismiss); }

// Names are matched exactly, including case. A Boolean callback compares its text the same way, so
// "True" or "1" arrives as false. A true result says the name was known, not that an observer
// reacted.
bool deliverCallback(const std::string& name, const std::string& text) {
  if (name == "onRewardCampaignActive") onRewardCampaignActive();
  else if (name == "cppAfterFrndList") cppAfterFrndList(text);
  else if (name == "cppAfterFrndList2") cppAfterFrndList2(text);
  else if (name == "onResultInApp") onResultInApp(text);
  else if (name == "onIncentVideoPlayed") onIncentVideoPlayed();
  else if (name == "onUpdateMyVuduDarav") onUpdateMyVuduDarav();
  else if (name == "onBee7OffersAvailable") onBee7OffersAvailable(text == "true");
  else if (name == "onFBButtonClicked") onFBButtonClicked(text);
  else if (name == "onFBInviteResponse") onFBInviteResponse(text);
  else if (name == "onInterstitialDismiss") onInterstitialDismiss();
  else return false;
  return true;
}

}  // namespace host
