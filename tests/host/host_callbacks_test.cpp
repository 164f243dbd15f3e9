// The inbound callbacks: each posts exactly its notification, with the right text.
#include "host/host_callbacks.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/ref.h"
#include "engine/text_object.h"

namespace {

// Calls the inbound host callbacks, either directly or by name through deliverCallback, and checks
// what reaches the shared notification center. PostRecorder observes the notification names listed
// by hostCallbacks(), so an exact count of one post also rules out a stray post under another
// listed name. The cases pair a call with the name, text and log lines it must produce. The
// center, the log sink and the autorelease pool are shared by the process, so what a test
// registers has to be taken down again before it ends.
struct Posted {
  std::string name;
  bool hasObject = false;
  std::optional<std::string> text;  // set when the object is a text object
};

// Observes every name the callbacks post and records what arrives.
class PostRecorder {
 public:
  // The observers and the log sink capture this, so the recorder must stay at one address while it
  // is registered. m_target serves as the handle under which the destructor removes all these
  // observers at once.
  PostRecorder() {
    m_target = new engine::Ref();
    for (const host::HostCallback& cb : host::hostCallbacks()) {
      // Captured by the closure because an observer is handed only the object, not the name it was
      // posted under.
      std::string name = cb.notification;
      engine::NotificationCenter::shared().addObserver(
          m_target,
          [this, name](engine::Ref* object) {
            Posted p{name, object != nullptr, std::nullopt};
            // The cast gives null both for a missing object and for one that is not a text,
            // leaving text unset; hasObject tells the two apart.
            if (auto* t = dynamic_cast<engine::TextObject*>(object)) p.text = t->getText();
            posted.push_back(p);
          },
          name);
    }
    engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
  }
  // The sink and the observers go first, since they point into this recorder. The target is
  // released only once it is no longer registered, and the drain drops autoreleased objects so
  // that none carry over into the next test.
  ~PostRecorder() {
    engine::setLogSink(nullptr);
    engine::NotificationCenter::shared().removeAllObservers(m_target);
    m_target->release();
    engine::AutoreleasePool::shared().drain();
  }

  std::vector<Posted> posted;
  std::vector<std::string> logLines;

 private:
  engine::Ref* m_target;
};

struct CallbackCase {
  const char* label;
  std::function<void()> invoke;
  // Kept apart from the callback's own name because the two can differ: onFBButtonClicked posts
  // isFBLoggedInStatus.
  const char* notification;
  std::optional<std::string> text;  // nullopt: posted with no object
  std::vector<std::string> log;
};

// GoogleTest finds this overload by argument lookup and prints the label for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const CallbackCase& c, std::ostream* os) { *os << c.label; }

std::vector<CallbackCase> callbackCases() {
  const std::string utf8 = "Ravi \xe2\x9c\x93 | 1234 | score=57";
  return {
      {"onRewardCampaignActive", host::onRewardCampaignActive, "onRewardCampaignActive",
       std::nullopt, {}},
      {"cppAfterFrndList", [utf8] { host::cppAfterFrndList(utf8); }, "cppAfterFrndList", utf8,
       {"ABCD:" + utf8}},
      {"cppAfterFrndList2", [] { host::cppAfterFrndList2("Asha|88"); }, "cppAfterFrndList2",
       std::string("Asha|88"), {"ABCD:Asha|88"}},
      {"cppAfterFrndList with a percent sign", [] { host::cppAfterFrndList("100%s%d"); },
       "cppAfterFrndList", std::string("100%s%d"), {"ABCD:100%s%d"}},
      {"onResultInApp", [] { host::onResultInApp("success"); }, "onResultInApp",
       std::string("success"), {}},
      {"onResultInApp empty", [] { host::onResultInApp(""); }, "onResultInApp", std::string(""),
       {}},
      {"onIncentVideoPlayed", host::onIncentVideoPlayed, "onIncentVideoPlayed", std::nullopt, {}},
      {"onUpdateMyVuduDarav", host::onUpdateMyVuduDarav, "onCoinsUpdatedByBranchOrBee7",
       std::nullopt, {}},
      {"onBee7OffersAvailable true", [] { host::onBee7OffersAvailable(true); },
       "isBee7OffersAvailable", std::string("true"), {}},
      {"onBee7OffersAvailable false", [] { host::onBee7OffersAvailable(false); },
       "isBee7OffersAvailable", std::string("false"), {}},
      {"onFBButtonClicked false", [] { host::onFBButtonClicked("false"); }, "isFBLoggedInStatus",
       std::string("false"), {}},
      {"onFBButtonClicked token", [] { host::onFBButtonClicked("user-42"); },
       "isFBLoggedInStatus", std::string("user-42"), {}},
      {"onFBInviteResponse", [] { host::onFBInviteResponse("3"); }, "onFBInviteResponse",
       std::string("3"), {}},
      {"onInterstitialDismiss", host::onInterstitialDismiss, "onInterstitialDismiss",
       std::nullopt, {}},
  };
}

class HostCallbackPost : public ::testing::TestWithParam<CallbackCase> {};

TEST_P(HostCallbackPost, PostsOnlyItsNotificationWithTheText) {
  const CallbackCase& c = GetParam();
  PostRecorder rec;
  c.invoke();
  // An assertion rather than an expectation, because the lines below index posted[0].
  ASSERT_EQ(rec.posted.size(), 1u);
  EXPECT_EQ(rec.posted[0].name, c.notification);
  EXPECT_EQ(rec.posted[0].hasObject, c.text.has_value());
  EXPECT_EQ(rec.posted[0].text, c.text);
  EXPECT_EQ(rec.logLines, c.log);
}

INSTANTIATE_TEST_SUITE_P(EveryCallback, HostCallbackPost, ::testing::ValuesIn(callbackCases()));

// The observer stores the text in a RefPtr, which takes a reference of its own. After the drain
// that is the only one left, hence the count of 1.
TEST(HostCallbackText, ObserverKeepingTheTextPastTheFrameHoldsItsOwnReference) {
  engine::Ref* target = new engine::Ref();
  engine::RefPtr<engine::TextObject> kept;
  engine::NotificationCenter::shared().addObserver(
      target, [&](engine::Ref* o) { kept = dynamic_cast<engine::TextObject*>(o); },
      "onFBInviteResponse");
  host::onFBInviteResponse("2");
  engine::AutoreleasePool::shared().drain();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->getText(), "2");
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  // The observer captures kept by reference, so it has to be gone before this function returns.
  engine::NotificationCenter::shared().removeAllObservers(target);
  target->release();
}

TEST(DeliverCallback, ReachesEachCallbackByNameAndRefusesUnknownNames) {
  for (const host::HostCallback& cb : host::hostCallbacks()) {
    // A fresh recorder for each callback: the previous one has unregistered itself, so the count
    // starts from zero.
    PostRecorder rec;
    const std::string arg = cb.argument == host::CallbackArgument::Boolean ? "true" : "payload";
    ASSERT_TRUE(host::deliverCallback(cb.name, arg)) << cb.name;
    ASSERT_EQ(rec.posted.size(), 1u) << cb.name;
    EXPECT_EQ(rec.posted[0].name, cb.notification);
    switch (cb.argument) {
      case host::CallbackArgument::None: EXPECT_FALSE(rec.posted[0].hasObject); break;
      case host::CallbackArgument::Text: EXPECT_EQ(rec.posted[0].text, "payload"); break;
      case host::CallbackArgument::Boolean: EXPECT_EQ(rec.posted[0].text, "true"); break;
    }
  }
  PostRecorder rec;
  EXPECT_FALSE(host::deliverCallback("onSomethingElse", "x"));
  EXPECT_FALSE(host::deliverCallback("isFBLoggedInStatus", "true"));  // a notification, not a callback
  // Text other than "true" arrives as "false". The single post counted below is this one, which
  // also shows that the two refused names posted nothing.
  host::deliverCallback("onBee7OffersAvailable", "yes");
  ASSERT_EQ(rec.posted.size(), 1u);
  EXPECT_EQ(rec.posted[0].text, "false");
}

}  // namespace
