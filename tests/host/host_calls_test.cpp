// The outbound wrappers: each reaches its host method with the right arguments,
// hands back the host's Boolean, and is skipped silently when the host lacks it.
#include "host/host_calls.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/java_call.h"
#include "engine/log.h"

using engine::JavaArgs;
using engine::JavaValue;

namespace {

// Drives the outbound wrappers against a fake host built in the shared Java call registry. A
// WrapperCase holds the method name, the signature, a call with fixed arguments and the arguments
// expected on the other side. The HostWrapper fixture registers a static method that records what
// it receives, and the tests compare that record and the returned value with the case. The same
// cases are then matched against the hostMethods() table, so a new wrapper needs a row here as
// well as an entry there.
struct Recorded {
  std::string name;
  JavaArgs args;
};

struct WrapperCase {
  const char* method;
  const char* signature;
  std::function<JavaValue()> invoke;  // calls the wrapper; returns its result (void: monostate)
  JavaArgs expectedArgs;
};

void PrintTo(const WrapperCase& c, std::ostream* os) { *os << c.method; }

// Lets void wrappers share the invoke type with those that return a Boolean: it runs the call and
// hands back an empty JavaValue.
JavaValue none(std::function<void()> f) {
  f();
  return JavaValue();
}

std::vector<WrapperCase> wrapperCases() {
  using S = std::string;
  // Signatures are in JNI form, with the argument types in parentheses and the result after them:
  // (Z)Z takes a Boolean and returns one, (I)V takes an int and returns nothing. The registered
  // signature must be the one the wrapper asks for, or the call is not delivered.
  return {
      {"openReward", "(I)V", [] { return none([] { host::openReward(10); }); }, {10}},
      {"showDidozShop", "()V", [] { return none(host::showDidozShop); }, {}},
      {"fbSendGameRequestButtonPressed", "()V",
       [] { return none(host::fbSendGameRequestButtonPressed); }, {}},
      {"fbLogOutButtonPressed", "()V", [] { return none(host::fbLogOutButtonPressed); }, {}},
      {"fbLogInButtonPressed", "()V", [] { return none(host::fbLogInButtonPressed); }, {}},
      {"closeBee7OnBackButton", "()V", [] { return none(host::closeBee7OnBackButton); }, {}},
      {"showBee7GameWallImpression", "()V",
       [] { return none(host::showBee7GameWallImpression); }, {}},
      {"showFullScreenAd", "(Ljava/lang/String;)Z",
       [] { return JavaValue(host::showFullScreenAd("after_3_over")); }, {S("after_3_over")}},
      {"showAdsAtExit", "()V", [] { return none(host::showAdsAtExit); }, {}},
      {"socialWrapper_scorePost", "(IIIIIIIIII)V",
       [] {
         // Ten different values, so two arguments passed in the wrong order would show. The -2 and
         // the 100000 also check that the sign and a value beyond 16 bits survive.
         return none([] { host::socialWrapper_scorePost(1, -2, 3, 4, 5, 6, 7, 8, 9, 100000); });
       },
       {1, -2, 3, 4, 5, 6, 7, 8, 9, 100000}},
      {"socialWrapper_openLeaderboard", "(I)V",
       [] { return none([] { host::socialWrapper_openLeaderboard(-1); }); }, {-1}},
      {"setNotificationAlarm", "()V", [] { return none(host::setNotificationAlarm); }, {}},
      {"isRewardCampaignActive", "()Z", [] { return JavaValue(host::isRewardCampaignActive()); },
       {}},
      {"detectGameLaunchSource", "()V", [] { return none(host::detectGameLaunchSource); }, {}},
      {"shareText", "()V", [] { return none(host::shareText); }, {}},
      {"doPurchase", "(I)V", [] { return none([] { host::doPurchase(5); }); }, {5}},
      {"giveFTB", "()V", [] { return none(host::giveFTB); }, {}},
      {"showMessages", "()V", [] { return none(host::showMessages); }, {}},
      {"passTurnToFriend", "(I)V", [] { return none([] { host::passTurnToFriend(37); }); }, {37}},
      {"decideChallengeResult", "(I)V",
       [] { return none([] { host::decideChallengeResult(0); }); }, {0}},
      {"showInvRefTab", "()V", [] { return none(host::showInvRefTab); }, {}},
      {"getRandomBuddy", "()V", [] { return none(host::getRandomBuddy); }, {}},
      {"editProfile", "()V", [] { return none(host::editProfile); }, {}},
      {"showWinnersTab", "()V", [] { return none(host::showWinnersTab); }, {}},
      {"playIncentVideo", "(Ljava/lang/String;)V",
       [] { return none([] { host::playIncentVideo("no_ball_video"); }); }, {S("no_ball_video")}},
      {"showPOKKTOfferWall", "()V", [] { return none(host::showPOKKTOfferWall); }, {}},
      {"showTNC", "()V", [] { return none(host::showTNC); }, {}},
      {"isBrandingEnabled", "()Z", [] { return JavaValue(host::isBrandingEnabled()); }, {}},
      {"checkNetworkWithMsg", "(Z)Z", [] { return JavaValue(host::checkNetworkWithMsg(true)); },
       {true}},
      {"isVideoAvailableToPlay", "()Z", [] { return JavaValue(host::isVideoAvailableToPlay()); },
       {}},
      {"openMyUrl", "(Ljava/lang/String;)V",
       [] { return none([] { host::openMyUrl("https://example.invalid/a?b=c&d=\xc3\xa9"); }); },
       {S("https://example.invalid/a?b=c&d=\xc3\xa9")}},
      {"FlurryWithEventParam", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
       [] {
         return none([] { host::FlurryWithEventParam("_ECONOMY", "_EARN", "DAILY_BONUS_100"); });
       },
       {S("_ECONOMY"), S("_EARN"), S("DAILY_BONUS_100")}},
  };
}

// Decides from the signature alone whether a result is to be checked: "()Z" gives true, "(I)V"
// gives false. A signature that does not parse also gives false, so its result would go unchecked.
bool returnsBoolean(const char* signature) {
  auto sig = engine::JavaSignature::parse(signature);
  return sig && sig->result == engine::JavaType::Boolean;
}

class HostWrapper : public ::testing::TestWithParam<WrapperCase> {
 protected:
  // The registry is shared by the whole process, so methods left by an earlier test must not
  // answer for this one.
  void SetUp() override { engine::JavaCall::shared().registry().clear(); }
  // The registered closures capture the fixture and must not outlive it.
  void TearDown() override { engine::JavaCall::shared().registry().clear(); }

  // Registers `method` under `className` and `signature`, recording its arguments and
  // answering `answer` when the signature returns a Boolean.
  void registerMethod(const char* className, const char* method, const char* signature,
                      bool answer) {
    // Worked out once here and captured by value; the closure then knows whether to answer with a
    // Boolean or with an empty value.
    bool boolean = returnsBoolean(signature);
    engine::JavaCall::shared().registry().registerStaticMethod(
        className, method, signature, [this, method, boolean, answer](const JavaArgs& args) {
          // Recorded before answering, so the test can see both how often the method was reached
          // and with what.
          calls.push_back({method, args});
          return boolean ? JavaValue(answer) : JavaValue();
        });
  }

  std::vector<Recorded> calls;
};

TEST_P(HostWrapper, ReachesItsMethodWithTheArgumentsAndReturnsTheHostsBoolean) {
  const WrapperCase& c = GetParam();
  // Both answers are tried so that a wrapper returning a fixed value would fail one of them. The
  // registry is not cleared between the rounds: the second registration has the same class, name
  // and signature, and it must replace the first for the false round to pass.
  for (bool answer : {true, false}) {
    calls.clear();
    registerMethod(host::kHostClass, c.method, c.signature, answer);
    JavaValue result = c.invoke();
    // Guards the calls[0] below, and also catches a wrapper that calls its host twice.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, c.expectedArgs);
    if (returnsBoolean(c.signature)) {
      EXPECT_EQ(result, JavaValue(answer));
    }
  }
}

// Lookup has to match class, name and signature together. Both decoys would answer true and record
// a call, so an empty record and a false result show that neither was taken.
TEST_P(HostWrapper, MissingMethodIsSkippedSilentlyAndBooleanIsFalse) {
  const WrapperCase& c = GetParam();
  // The same name under another signature or on another class must not be taken.
  registerMethod(host::kHostClass, c.method, "(Ljava/lang/String;I)Z", true);
  registerMethod("com/tavrin/wicketquest/Other", c.method, c.signature, true);
  JavaValue result = c.invoke();
  EXPECT_TRUE(calls.empty());
  if (returnsBoolean(c.signature)) {
    EXPECT_EQ(result, JavaValue(false));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryHostMethod, HostWrapper, ::testing::ValuesIn(wrapperCases()));

// Equal sizes together with exactly one match per case mean that the table has no entry without a
// case. A wrapper missing from both lists would not be noticed here.
TEST(HostMethodTable, ListsEveryWrapperWithItsSignatureOnce) {
  auto cases = wrapperCases();
  auto methods = host::hostMethods();
  ASSERT_EQ(methods.size(), cases.size());
  for (const WrapperCase& c : cases) {
    int found = 0;
    for (const host::HostMethod& m : methods) {
      // Turned into a std::string to compare the characters; two const char* would be compared by
      // address.
      if (std::string(m.name) == c.method) {
        ++found;
        EXPECT_STREQ(m.signature, c.signature) << c.method;
      }
    }
    EXPECT_EQ(found, 1) << c.method;
  }
}

TEST(ScorePost, LogsItsLineWhetherOrNotTheHostHasTheMethod) {
  // With no method registered, the line can only come from the wrapper itself and not from a host
  // that answered.
  engine::JavaCall::shared().registry().clear();
  std::vector<std::string> lines;
  engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
  host::socialWrapper_scorePost(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  // The sink refers to the local lines, so it is removed before they go out of scope.
  engine::setLogSink(nullptr);
  EXPECT_EQ(lines, std::vector<std::string>{"socialWrapper_scorePost3"});
}

}  // namespace
