// The desktop host: answers every host method like the phone's host, on the frame
// it is told to, and records every call.
#include "host/desktop_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/ref.h"
#include "engine/store.h"
#include "engine/text_object.h"
#include "host/advertising_kit.h"
#include "host/analytics.h"
#include "host/host_callbacks.h"
#include "host/host_calls.h"

namespace {

// One notification as the fixture's observer saw it. Values are copied at arrival, so a test can
// check afterwards what was already true at the moment of posting.
struct Posted {
  std::string name;
  // Stays empty when the notification carries no text object, which keeps "no text" distinct from
  // an empty text.
  std::optional<std::string> text;
  int balanceAtPost;  // the stored coin balance when the notification arrived
};

// Listens to the notifications named in the host callback table and records them in arrival order.
// The tests drive the host through the same free functions the game calls, then compare what was
// posted, and when, with what they expect.
class DesktopHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store is shared by the whole process, so a balance, opponent or wall flag left by an
    // earlier test would still be readable here. Clearing comes first, before the observers are
    // added.
    for (const char* key : {"GDS_MyVuduDarav", "FRND_CH_DATA_NAME", "FRND2_CH_DATA_NAME",
                            "FRND2_CH_DATA_SCORE", "FRND2_CH_DATA_WIN_REWARD",
                            "isBee7WallVisible"}) {
      engine::Store::shared().removeKey(key);
    }
    m_target = new engine::Ref();
    for (const host::HostCallback& cb : host::hostCallbacks()) {
      // The lambda outlives this loop pass, so it captures its own string and not a reference to
      // the table entry.
      std::string name = cb.notification;
      engine::NotificationCenter::shared().addObserver(
          m_target,
          [this, name](engine::Ref* object) {
            // The balance is read inside the delivery, not after update() returns. That is what
            // lets the purchase test prove that coins are credited before the result is posted.
            Posted p{name, std::nullopt, engine::Store::shared().getInt("GDS_MyVuduDarav")};
            // dynamic_cast gives null both for a null object and for one of another type, so
            // either case leaves the text unset.
            if (auto* t = dynamic_cast<engine::TextObject*>(object)) p.text = t->getText();
            // Recording comes before the hook, so if the hook triggers another post at once, the
            // outer notification still stands first in the list.
            posted.push_back(p);
            if (onPost) onPost(name);
          },
          name);
    }
  }
  // The observers capture this fixture, so they must go before it is destroyed. They were all
  // added under m_target, so one call removes them; only then is the reference taken by new in
  // SetUp given up. Draining the pool frees autoreleased objects before the next test.
  void TearDown() override {
    engine::NotificationCenter::shared().removeAllObservers(m_target);
    m_target->release();
    engine::AutoreleasePool::shared().drain();
  }

  std::vector<std::string> postedNames() const {
    std::vector<std::string> names;
    for (const Posted& p : posted) names.push_back(p.name);
    return names;
  }

  std::vector<Posted> posted;
  // Optional hook run in the middle of a delivery. Tests use it to look at the store at that
  // instant or to make a new request from inside an answer.
  std::function<void(const std::string&)> onPost;

 private:
  engine::Ref* m_target = nullptr;
};

TEST_F(DesktopHostTest, RegistersEveryHostMethodAndRecordsEachCallWithItsArguments) {
  host::DesktopHost desktop;
  desktop.install();
  // Walking the method table means that an entry added there without a matching handler, or with a
  // different signature, fails here by name.
  for (const host::HostMethod& m : host::hostMethods()) {
    EXPECT_TRUE(engine::JavaCall::shared().registry().hasStaticMethod(host::kHostClass, m.name,
                                                                      m.signature))
        << m.name;
  }
  host::doPurchase(2);
  host::playIncentVideo("in_app_video");
  host::socialWrapper_scorePost(1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
  host::checkNetworkWithMsg(false);
  host::FlurryWithEventParam("GS", "BTN", "PLAY");
  std::vector<std::string> log;
  for (const host::HostCallRecord& c : desktop.calls()) log.push_back(c.toString());
  // The text form puts quotes around strings and writes booleans as words, and the records stand
  // in call order. The ten different numbers in the score post would expose swapped arguments.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "doPurchase(2)", "playIncentVideo(\"in_app_video\")",
                     "socialWrapper_scorePost(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)",
                     "checkNetworkWithMsg(false)",
                     "FlurryWithEventParam(\"GS\", \"BTN\", \"PLAY\")"}));
  EXPECT_EQ(desktop.callCount("doPurchase"), 1);
  ASSERT_EQ(desktop.callsTo("playIncentVideo").size(), 1u);
  // The record also keeps the arguments as typed values, so the string is compared here without
  // the quotes that toString adds.
  EXPECT_EQ(desktop.callsTo("playIncentVideo")[0].args,
            engine::JavaArgs{std::string("in_app_video")});
  desktop.clearCalls();
  EXPECT_TRUE(desktop.calls().empty());
}

// A question the host answers at once through its return value, so no frame has to pass. The
// members are plain function pointers, so the lambdas in the table cannot capture anything.
struct QueryCase {
  const char* label;
  void (*configure)(host::DesktopHost::Config&);
  bool (*query)();
  bool expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a failing case in
// place of the raw bytes of the struct.
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.label; }

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class DesktopHostQuery : public DesktopHostTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(DesktopHostQuery, AnswersAsConfigured) {
  const QueryCase& c = GetParam();
  host::DesktopHost::Config config;
  c.configure(config);
  host::DesktopHost desktop(config);
  desktop.install();
  EXPECT_EQ(c.query(), c.expected);
}

// Each question appears twice, once with an untouched Config and once with its one setting
// flipped, so the defaults are pinned too: video and network are available, while interstitial,
// reward campaign and branding are off.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopHostQuery,
    ::testing::Values(
        QueryCase{"video available by default", [](auto&) {}, host::isVideoAvailableToPlay, true},
        QueryCase{"video unavailable", [](auto& c) { c.videoAvailable = false; },
                  host::isVideoAvailableToPlay, false},
        QueryCase{"network up by default", [](auto&) {},
                  [] { return host::checkNetworkWithMsg(true); }, true},
        QueryCase{"network down", [](auto& c) { c.networkAvailable = false; },
                  [] { return host::checkNetworkWithMsg(true); }, false},
        QueryCase{"no interstitial by default", [](auto&) {},
                  [] { return host::showFullScreenAd("after_3_over"); }, false},
        QueryCase{"interstitial shown", [](auto& c) { c.interstitialAvailable = true; },
                  [] { return host::showFullScreenAd("after_3_over"); }, true},
        QueryCase{"no reward campaign by default", [](auto&) {}, host::isRewardCampaignActive,
                  false},
        QueryCase{"reward campaign", [](auto& c) { c.rewardCampaignActive = true; },
                  host::isRewardCampaignActive, true},
        QueryCase{"branding off by default", [](auto&) {}, host::isBrandingEnabled, false},
        QueryCase{"branding on", [](auto& c) { c.brandingEnabled = true; },
                  host::isBrandingEnabled, true}));

// A request whose answer comes later as a notification. The two lists run in parallel: texts[i]
// belongs to notifications[i], and two empty lists mean that the host stays silent.
struct AnswerCase {
  const char* label;
  void (*configure)(host::DesktopHost::Config&);
  void (*request)();
  std::vector<std::string> notifications;  // posted after one frame, in order
  std::vector<std::optional<std::string>> texts;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.label; }

class DesktopHostAnswer : public DesktopHostTest,
                          public ::testing::WithParamInterface<AnswerCase> {};

// None of the cases changes the delay, so this pins the default of one frame. Nothing may be
// posted inside the request, because the game would then be re-entered before its own call
// returned. The first update delivers the answer and empties the queue.
TEST_P(DesktopHostAnswer, ArrivesOnTheNextFrameNotInsideTheCall) {
  const AnswerCase& c = GetParam();
  host::DesktopHost::Config config;
  c.configure(config);
  host::DesktopHost desktop(config);
  desktop.install();
  c.request();
  EXPECT_TRUE(posted.empty());
  desktop.update();
  EXPECT_EQ(postedNames(), c.notifications);
  std::vector<std::optional<std::string>> texts;
  for (const Posted& p : posted) texts.push_back(p.text);
  EXPECT_EQ(texts, c.texts);
  EXPECT_EQ(desktop.pendingAnswers(), 0u);
  // A second frame must add nothing, which catches an answer that is delivered twice or arrives
  // late in a case that expects silence.
  desktop.update();
  EXPECT_EQ(posted.size(), c.notifications.size());
}

using S = std::string;
// Being offline does not mean the same for each request: login still answers "false" and invites
// answer "0", but match-making sends nothing. A video that is unavailable or abandoned is silent
// as well, so the game gets no notification to wait for in those cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopHostAnswer,
    ::testing::Values(
        AnswerCase{"video completes", [](auto&) {}, [] { host::playIncentVideo("in_app_video"); },
                   {"onIncentVideoPlayed"}, {std::nullopt}},
        AnswerCase{"video unavailable sends nothing", [](auto& c) { c.videoAvailable = false; },
                   [] { host::playIncentVideo("in_app_video"); }, {}, {}},
        AnswerCase{"video abandoned sends nothing", [](auto& c) { c.videoCompletes = false; },
                   [] { host::playIncentVideo("no_ball_video"); }, {}, {}},
        AnswerCase{"interstitial closes", [](auto& c) { c.interstitialAvailable = true; },
                   [] { host::showFullScreenAd("after_50_runs"); }, {"onInterstitialDismiss"},
                   {std::nullopt}},
        AnswerCase{"no interstitial, no dismissal", [](auto&) {},
                   [] { host::showFullScreenAd("after_50_runs"); }, {}, {}},
        AnswerCase{"login succeeds", [](auto&) {}, host::fbLogInButtonPressed,
                   {"isFBLoggedInStatus"}, {S("true")}},
        AnswerCase{"login refused", [](auto& c) { c.loginSucceeds = false; },
                   host::fbLogInButtonPressed, {"isFBLoggedInStatus"}, {S("false")}},
        AnswerCase{"login offline", [](auto& c) { c.networkAvailable = false; },
                   host::fbLogInButtonPressed, {"isFBLoggedInStatus"}, {S("false")}},
        AnswerCase{"logout", [](auto&) {}, host::fbLogOutButtonPressed, {"isFBLoggedInStatus"},
                   {S("false")}},
        AnswerCase{"invites sent", [](auto&) {}, host::fbSendGameRequestButtonPressed,
                   {"onFBInviteResponse"}, {S("3")}},
        AnswerCase{"one invite", [](auto& c) { c.invitesSent = 1; },
                   host::fbSendGameRequestButtonPressed, {"onFBInviteResponse"}, {S("1")}},
        AnswerCase{"invites offline", [](auto& c) { c.networkAvailable = false; },
                   host::fbSendGameRequestButtonPressed, {"onFBInviteResponse"}, {S("0")}},
        AnswerCase{"new opponent", [](auto&) {}, host::getRandomBuddy, {"cppAfterFrndList"},
                   {S("Rahul")}},
        AnswerCase{"friend's challenge",
                   [](auto& c) {
                     c.opponentName = "Asha";
                     // Setting a score is what turns a new opponent into a challenge. The answer
                     // then uses the second notification, with name and score joined by a bar:
                     // "Asha" and 41 give "Asha|41", where the default gives just "Rahul".
                     c.opponentScore = 41;
                   },
                   host::getRandomBuddy, {"cppAfterFrndList2"}, {S("Asha|41")}},
        AnswerCase{"match-making offline", [](auto& c) { c.networkAvailable = false; },
                   host::getRandomBuddy, {}, {}},
        AnswerCase{"purchase cancelled",
                   [](auto& c) { c.purchaseOutcome = host::PurchaseOutcome::Cancel; },
                   [] { host::doPurchase(0); }, {"onResultInApp"}, {S("CANCELLED")}},
        AnswerCase{"purchase failed",
                   [](auto& c) { c.purchaseOutcome = host::PurchaseOutcome::Fail; },
                   [] { host::doPurchase(0); }, {"onResultInApp"}, {S("FAILED")}},
        AnswerCase{"unknown pack fails", [](auto&) {}, [] { host::doPurchase(6); },
                   {"onResultInApp"}, {S("FAILED")}}));

struct PackCase {
  int pack;
  int coins;
};

class DesktopHostPurchase : public DesktopHostTest, public ::testing::WithParamInterface<PackCase> {};

// The balance starts at 40 and must still be 40 after the request, since credit belongs to the
// delivery. For pack 0 the observer must then read 40 + 1000 = 1040 when the result arrives, so a
// game that refreshes its coin display on that notification shows the new total.
TEST_P(DesktopHostPurchase, SuccessCreditsThePackBeforeTheResultArrives) {
  host::DesktopHost::Config config;
  // The host credits coins only under the key named here; the next test shows what happens without
  // it.
  config.coinBalanceKey = "GDS_MyVuduDarav";
  host::DesktopHost desktop(config);
  desktop.install();
  engine::Store::shared().setInt("GDS_MyVuduDarav", 40);
  host::doPurchase(GetParam().pack);
  EXPECT_EQ(engine::Store::shared().getInt("GDS_MyVuduDarav"), 40);
  desktop.update();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].name, "onResultInApp");
  EXPECT_EQ(posted[0].text, "SUCCESS");
  EXPECT_EQ(posted[0].balanceAtPost, 40 + GetParam().coins);
}

// With no balance key configured the purchase still reports SUCCESS, but the stored 40 is left
// alone. A game that omits the key therefore sees successful purchases that add no coins.
TEST_F(DesktopHostTest, APurchaseCreditsNothingUntilTheGameNamesItsBalanceKey) {
  host::DesktopHost desktop;
  desktop.install();
  engine::Store::shared().setInt("GDS_MyVuduDarav", 40);
  host::doPurchase(0);
  desktop.update();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].text, "SUCCESS");
  EXPECT_EQ(engine::Store::shared().getInt("GDS_MyVuduDarav"), 40);
}

// The valid pack indexes run from 0 to 5. Index 6, used in the answer table above, is the first
// one past the end and fails.
INSTANTIATE_TEST_SUITE_P(EveryPack, DesktopHostPurchase,
                         ::testing::Values(PackCase{0, 1000}, PackCase{1, 2500}, PackCase{2, 6000},
                                           PackCase{3, 15000}, PackCase{4, 50000},
                                           PackCase{5, 100000}));

// Three purchases go wrong in different ways, and each is still answered, hence three
// notifications. The balance must remain 7 throughout.
TEST_F(DesktopHostTest, FailedOrCancelledPurchaseLeavesTheBalance) {
  host::DesktopHost desktop;
  desktop.install();
  engine::Store::shared().setInt("GDS_MyVuduDarav", 7);
  for (auto outcome : {host::PurchaseOutcome::Cancel, host::PurchaseOutcome::Fail}) {
    // config() gives access to the live settings, so an installed host can be changed between
    // requests without building a new one.
    desktop.config().purchaseOutcome = outcome;
    host::doPurchase(3);
    desktop.update();
  }
  // The outcome goes back to Succeed so that the pack index -1 is the only possible reason for the
  // last purchase to credit nothing.
  desktop.config().purchaseOutcome = host::PurchaseOutcome::Succeed;
  host::doPurchase(-1);
  desktop.update();
  EXPECT_EQ(posted.size(), 3u);
  EXPECT_EQ(engine::Store::shared().getInt("GDS_MyVuduDarav"), 7);
}

TEST_F(DesktopHostTest, MatchMakingWritesTheOpponentBeforePosting) {
  host::DesktopHost desktop;
  desktop.install();
  std::vector<std::string> seen;
  // Reading the store from inside the delivery proves the order: the opponent's data must already
  // be written when the notification goes out, because the game reads it from there in its
  // handler.
  onPost = [&](const std::string& name) {
    engine::Store& s = engine::Store::shared();
    if (name == "cppAfterFrndList") seen.push_back(s.getString("FRND_CH_DATA_NAME"));
    if (name == "cppAfterFrndList2") {
      seen.push_back(s.getString("FRND2_CH_DATA_NAME") + " " +
                     std::to_string(s.getInt("FRND2_CH_DATA_SCORE")) + " " +
                     std::to_string(s.getInt("FRND2_CH_DATA_WIN_REWARD")));
    }
  };
  host::getRandomBuddy();
  desktop.update();
  desktop.config().opponentName = "Vikram";
  // Zero is a real score and not a sign for "none": it still selects the challenge notification.
  // The hook then reads "Vikram 0 250", made of name, score and win reward.
  desktop.config().opponentScore = 0;
  desktop.config().chaseWinReward = 250;
  host::getRandomBuddy();
  desktop.update();
  EXPECT_EQ(seen, (std::vector<std::string>{"Rahul", "Vikram 0 250"}));
}

// With a delay of 3, the first two updates deliver nothing and leave one answer pending; the third
// delivers it. With a delay of 0 the answer is posted before the request returns, so no update is
// needed.
TEST_F(DesktopHostTest, DelayCountsFramesAndZeroAnswersInsideTheCall) {
  host::DesktopHost::Config config;
  config.answerDelayFrames = 3;
  host::DesktopHost desktop(config);
  desktop.install();
  host::playIncentVideo("out_of_energy_video");
  desktop.update();
  desktop.update();
  EXPECT_TRUE(posted.empty());
  EXPECT_EQ(desktop.pendingAnswers(), 1u);
  desktop.update();
  EXPECT_EQ(postedNames(), std::vector<std::string>{"onIncentVideoPlayed"});

  desktop.config().answerDelayFrames = 0;
  host::fbSendGameRequestButtonPressed();
  EXPECT_EQ(postedNames(), (std::vector<std::string>{"onIncentVideoPlayed", "onFBInviteResponse"}));
}

// An answer requested during a delivery must not be served in the same update; otherwise a game
// that replays from its own handler could keep one frame busy without end. The count must
// therefore grow by exactly one per update.
TEST_F(DesktopHostTest, RequestMadeWhileAnAnswerIsDeliveredWaitsForALaterFrame) {
  host::DesktopHost desktop;
  desktop.install();
  int replays = 0;
  onPost = [&](const std::string& name) {
    // The counter goes up only for this notification. It reads 0, then 1, and so allows two
    // replays; at the third answer it reads 2 and the chain stops. That makes three posts in
    // total, and the fourth update adds none.
    if (name == "onIncentVideoPlayed" && replays++ < 2) host::playIncentVideo("again");
  };
  host::playIncentVideo("first");
  desktop.update();
  EXPECT_EQ(posted.size(), 1u);
  desktop.update();
  EXPECT_EQ(posted.size(), 2u);
  desktop.update();
  EXPECT_EQ(posted.size(), 3u);
  desktop.update();
  EXPECT_EQ(posted.size(), 3u);
}

TEST_F(DesktopHostTest, AnswersKeepTheOrderOfTheRequestsAndFlushDeliversAll) {
  host::DesktopHost desktop;
  desktop.install();
  desktop.config().interstitialAvailable = true;
  host::showFullScreenAd("transition_from_game_to_mainmenu");
  // A callback can also be queued directly, without a request from the game, and it keeps its
  // place among the answers to requests.
  desktop.sendCallback("onBee7OffersAvailable", "true", 5);
  host::doPurchase(1);
  host::fbLogInButtonPressed();
  desktop.flush();
  EXPECT_EQ(postedNames(), (std::vector<std::string>{"onInterstitialDismiss",
                                                     "isBee7OffersAvailable", "onResultInApp",
                                                     "isFBLoggedInStatus"}));
  // The host logs deliveries under the callback's own name, which can differ from the notification
  // the game observes: onFBButtonClicked arrives as isFBLoggedInStatus, and onBee7OffersAvailable
  // as isBee7OffersAvailable.
  EXPECT_EQ(desktop.deliveredCallbacks(),
            (std::vector<std::string>{"onInterstitialDismiss()", "onBee7OffersAvailable(true)",
                                      "onResultInApp(SUCCESS)", "onFBButtonClicked(true)"}));
}

// The visibility flag is written to the store inside the call itself, so it can be read straight
// away with no update in between.
TEST_F(DesktopHostTest, OfferWallVisibilityFollowsOpenAndClose) {
  host::DesktopHost desktop;
  desktop.install();
  host::showBee7GameWallImpression();
  EXPECT_TRUE(engine::Store::shared().getBool("isBee7WallVisible"));
  host::closeBee7OnBackButton();
  EXPECT_FALSE(engine::Store::shared().getBool("isBee7WallVisible"));
}

// Leaving the inner scope destroys the host, and that alone must take its methods out of the
// registry. The check inside the scope shows that the host was answering, so the later false
// results come from its removal.
TEST_F(DesktopHostTest, UninstallLeavesTheGameWithoutAHost) {
  {
    host::DesktopHost desktop;
    desktop.install();
    EXPECT_TRUE(host::isVideoAvailableToPlay());
  }
  EXPECT_FALSE(host::isVideoAvailableToPlay());
  EXPECT_FALSE(host::checkNetworkWithMsg(true));
  for (const host::HostMethod& m : host::hostMethods()) {
    EXPECT_FALSE(engine::JavaCall::shared().registry().hasStaticMethod(host::kHostClass, m.name,
                                                                       m.signature));
  }
}

TEST_F(DesktopHostTest, KitsAreRecordedWhileInstalledAndRestoredAfter) {
  // The addresses of the current kits are kept from before the install, so the end of the test can
  // tell that the very same objects are back and not merely similar ones.
  host::AdvertisingKit* defaultKit = &host::advertisingKit();
  host::AnalyticsBridge* defaultBridge = &host::analytics();
  {
    host::DesktopHost desktop;
    desktop.install();
    EXPECT_NE(&host::advertisingKit(), defaultKit);
    // Kit calls go into the same call list as host methods, with an "ads." or "analytics." prefix.
    // The two callbacks passed here do not appear in the record.
    host::advertisingKit().initialize([](int) {}, [](float) {});
    host::advertisingKit().fetchAdHead("float-1223");
    host::advertisingKit().removeAdHead();
    host::analytics().setEventLoggingEnabled(true);
    host::analytics().setDebugLogEnabled(true);
    host::analytics().startSession(host::analyticsAppKey());
    host::analytics().logEvent("BTN_PLAY_RANDOM");
    host::analytics().endSession();
    std::vector<std::string> log;
    for (const host::HostCallRecord& c : desktop.calls()) log.push_back(c.toString());
    // The expected session line is built from analyticsAppKey() itself, so it matches whichever
    // key is in force when the test runs.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "ads.initialize()", "ads.fetchAdHead(\"float-1223\")", "ads.removeAdHead()",
                       "analytics.setEventLoggingEnabled(true)",
                       "analytics.setDebugLogEnabled(true)",
                       "analytics.startSession(\"" + host::analyticsAppKey() + "\")",
                       "analytics.logEvent(\"BTN_PLAY_RANDOM\")", "analytics.endSession()"}));
  }
  EXPECT_EQ(&host::advertisingKit(), defaultKit);
  EXPECT_EQ(&host::analytics(), defaultBridge);
}

TEST_F(DesktopHostTest, CallObserverSeesEachCallAsItHappens) {
  host::DesktopHost desktop;
  desktop.install();
  std::vector<std::string> live;
  desktop.setCallObserver([&](const host::HostCallRecord& c) { live.push_back(c.toString()); });
  host::openReward(10);
  host::showTNC();
  // Passing nullptr detaches the observer, so the second showTNC is missing from the live list.
  desktop.setCallObserver(nullptr);
  host::showTNC();
  EXPECT_EQ(live, (std::vector<std::string>{"openReward(10)", "showTNC()"}));
}

TEST_F(DesktopHostTest, RemoteConfigIsWrittenWithItsTypes) {
  host::DesktopHost::Config config;
  // The strings are wrapped in std::string because a bare literal is a pointer, which can convert
  // to the bool alternative of the variant instead.
  config.remoteConfig = {{"IncentOn", true},
                         {"CoinsOnVideoWatch", 300},
                         {"fb_invite_button_str", std::string("INVITE")}};
  host::DesktopHost desktop(config);
  // The settings reach the store although this host was never installed, so applying them does not
  // depend on install().
  desktop.applyRemoteConfig();
  engine::Store& s = engine::Store::shared();
  EXPECT_TRUE(s.getBool("IncentOn"));
  EXPECT_EQ(s.getInt("CoinsOnVideoWatch"), 300);
  EXPECT_EQ(s.getString("fb_invite_button_str"), "INVITE");
}

TEST(DesktopRemoteConfig, ReachesTheEnergyAndAdvertisingScreens) {
  // Non-zero divisors and prices: the game divides by the ad gap and the refill period.
  host::RemoteConfig rc = host::desktopRemoteConfig();
  for (const char* key : {"EnergyRefillSecondsV19", "EnergyRefillAmountV19",
                          "BallGapBetweenIngameAds", "fb_login_show_probability",
                          "EnergylossperplayV19_qp", "CoinsOnVideoWatch"}) {
    // This has to be an ASSERT: at() on the next line throws for a missing key. std::get<int>
    // throws as well when the value has another type, so the loop also checks that these settings
    // are integers.
    ASSERT_TRUE(rc.count(key)) << key;
    EXPECT_GT(std::get<int>(rc.at(key)), 0) << key;
  }
  EXPECT_TRUE(std::get<bool>(rc.at("IncentOn")));
}

// A key given to the setter wins over the environment variable: with ENVKEY in the environment,
// setting SETKEY yields SETKEY. Both sources belong to the process and outlive the test, so they
// are reset at the start and again at the end.
TEST(AnalyticsAppKey, ConfiguredThenEnvironmentThenNone) {
  unsetenv(host::kAnalyticsAppKeyEnv);
  host::setAnalyticsAppKey("");
  EXPECT_EQ(host::analyticsAppKey(), "") << "no key is built into the code";
  setenv(host::kAnalyticsAppKeyEnv, "", 1);
  EXPECT_EQ(host::analyticsAppKey(), "");
  // The variable already exists from the step before, so the overwrite flag of 1 is needed for
  // ENVKEY to replace it.
  setenv(host::kAnalyticsAppKeyEnv, "ENVKEY", 1);
  EXPECT_EQ(host::analyticsAppKey(), "ENVKEY");
  host::setAnalyticsAppKey("SETKEY");
  EXPECT_EQ(host::analyticsAppKey(), "SETKEY");
  host::setAnalyticsAppKey("");
  unsetenv(host::kAnalyticsAppKeyEnv);
  EXPECT_EQ(host::analyticsAppKey(), "");
}

// Of the remote settings, the analytics key takes a path of its own: it goes to the analytics code
// and is not written to the store with the rest. The inner scope ends the host's life so that the
// last check can see its key withdrawn.
TEST_F(DesktopHostTest, TheConfiguredAnalyticsKeyStartsTheSessionAndStaysOutOfTheStore) {
  host::DesktopHost::Config config;
  config.remoteConfig = {{host::kAnalyticsAppKeySetting, std::string("FILEKEY")}};
  {
    host::DesktopHost desktop(config);
    desktop.install();
    desktop.applyRemoteConfig();
    EXPECT_EQ(host::analyticsAppKey(), "FILEKEY");
    EXPECT_FALSE(engine::Store::shared().hasKey(host::kAnalyticsAppKeySetting));
  }
  EXPECT_EQ(host::analyticsAppKey(), "") << "the host takes its key with it";
}

// No host is installed here, so the calls reach the default kits. Six calls must give six log
// lines, neither callback may run, and the session key must not turn up in any line.
TEST(DefaultKits, LogAndDoNothingElse) {
  std::vector<std::string> lines;
  engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
  bool called = false;
  host::advertisingKit().initialize([&](int) { called = true; }, [&](float) { called = true; });
  host::advertisingKit().fetchAdHead("float-1223");
  host::advertisingKit().removeAdHead();
  host::analytics().startSession("SECRETKEY");
  host::analytics().logEvent("MM_PLAY");
  host::analytics().endSession();
  // The sink is global and writes into a local vector, so it must be detached before the test
  // returns.
  engine::setLogSink(nullptr);
  EXPECT_FALSE(called);
  EXPECT_EQ(lines.size(), 6u);
  for (const std::string& l : lines) EXPECT_EQ(l.find("SECRETKEY"), std::string::npos) << l;
  EXPECT_TRUE(host::advertisingKit().activeAssetFolder().empty());
}

}  // namespace
