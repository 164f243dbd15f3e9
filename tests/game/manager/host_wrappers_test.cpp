// The manager's underscore wrappers reach the host methods with the right
// arguments, return the host's answers, and are skipped quietly without a host.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/hosted_fixture.h"

using testsupport::HostedGameTest;

namespace {

// The desktop host records its calls as text, and the tests compare that record. The long delay
// keeps answers from arriving while a test runs.
class HostWrappersTest : public HostedGameTest {
 protected:
  // Answers are not under test here.
  void prepareHost(host::DesktopHost::Config& config) override { config.answerDelayFrames = 1000; }
};

TEST_F(HostWrappersTest, EachWrapperCallsItsHostMethod) {
  GameManager* gm = manager();
  const struct {
    std::function<void()> call;
    // Holds the host method's name and arguments as recorded, with strings in quotes. Some differ
    // from the wrapper: _openReward supplies the 10 itself, and showLeaderBoard and
    // openLeaderboard reach the same host method.
    const char* expect;
  } cases[] = {
      {[gm] { gm->_openReward(); }, "openReward(10)"},
      {[gm] { gm->_showDidozShop(); }, "showDidozShop()"},
      {[gm] { gm->_fbSendGameRequestButtonPressed(); }, "fbSendGameRequestButtonPressed()"},
      {[gm] { gm->_fbLogOutButtonPressed(); }, "fbLogOutButtonPressed()"},
      {[gm] { gm->_fbLoginButtonPressed(); }, "fbLogInButtonPressed()"},
      {[gm] { gm->_closeBee7OnBackButton(); }, "closeBee7OnBackButton()"},
      {[gm] { gm->_showBee7GameWallImpression(); }, "showBee7GameWallImpression()"},
      {[gm] { gm->_showFullScreenAd("after_50_runs"); }, "showFullScreenAd(\"after_50_runs\")"},
      {[gm] { gm->submitScoresToSocWrapper(1, 2, 3, 4, 5, 6, 7, 8, 9, 10); },
       "socialWrapper_scorePost(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)"},
      {[gm] { gm->showLeaderBoard(-1); }, "socialWrapper_openLeaderboard(-1)"},
      {[gm] { gm->openLeaderboard(2); }, "socialWrapper_openLeaderboard(2)"},
      {[gm] { gm->_isRewardCampaignActive(); }, "isRewardCampaignActive()"},
      {[gm] { gm->_detectGameLaunchSource(); }, "detectGameLaunchSource()"},
      {[gm] { gm->_doShareText(); }, "shareText()"},
      {[gm] { gm->_doPurchase(3); }, "doPurchase(3)"},
      {[gm] { gm->_giveFTB(); }, "giveFTB()"},
      {[gm] { gm->_showMessages(); }, "showMessages()"},
      {[gm] { gm->_passTurnToFriend(44); }, "passTurnToFriend(44)"},
      {[gm] { gm->_decideChallengeResult(45); }, "decideChallengeResult(45)"},
      {[gm] { gm->_showInvRefTab(); }, "showInvRefTab()"},
      {[gm] { gm->_getRandomBuddy(); }, "getRandomBuddy()"},
      {[gm] { gm->_editProfile(); }, "editProfile()"},
      {[gm] { gm->_showWinnersTab(); }, "showWinnersTab()"},
      {[gm] { gm->_playIncentVideo("no_ball_video"); }, "playIncentVideo(\"no_ball_video\")"},
      {[gm] { gm->_showPOKKTOfferWall(); }, "showPOKKTOfferWall()"},
      {[gm] { gm->_showTNC(); }, "showTNC()"},
      {[gm] { gm->_isBrandingEnabled(); }, "isBrandingEnabled()"},
      {[gm] { gm->_checkNetworkWithMsg(true); }, "checkNetworkWithMsg(true)"},
      {[gm] { gm->_isVideoAvailableToPlay(); }, "isVideoAvailableToPlay()"},
      {[gm] { gm->_openMyUrl("https://example.test/x"); }, "openMyUrl(\"https://example.test/x\")"},
      {[gm] { gm->_FlurryWithEventParam("CC_ECONOMY", "CC_EARN", "DAILY_BONUS_25"); },
       "FlurryWithEventParam(\"CC_ECONOMY\", \"CC_EARN\", \"DAILY_BONUS_25\")"},
      {[gm] { gm->_flurryLogEvent("BTN_MM_PLAY"); }, "analytics.logEvent(\"BTN_MM_PLAY\")"},
  };
  for (const auto& c : cases) {
    // Without clearing, calls from the row before would still be in the record.
    hostSide->clearCalls();
    c.call();
    // Comparing the whole list also catches a wrapper that calls the host twice or makes an
    // additional call.
    EXPECT_EQ(callLog(), std::vector<std::string>{c.expect});
  }
}

// The test does not call checkDailyBonus itself; the line with that name comes with _openReward.
TEST_F(HostWrappersTest, OpenRewardAndScorePostWriteTheirLogLines) {
  manager()->_openReward();
  manager()->submitScoresToSocWrapper(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_TRUE(logged("checkDailyBonus called"));
  EXPECT_TRUE(logged("socialWrapper_scorePost1"));
  EXPECT_TRUE(logged("socialWrapper_scorePost2"));
}

// The configuration changes while the host is installed, so the host has to read it at the time of
// the call. Running with true and then false rules out a wrapper that returns a constant. These
// answers are direct return values, so the answer delay does not hold them back.
TEST_F(HostWrappersTest, BooleanWrappersReturnTheHostsAnswers) {
  GameManager* gm = manager();
  for (bool on : {true, false}) {
    hostSide->config().videoAvailable = on;
    hostSide->config().networkAvailable = on;
    hostSide->config().brandingEnabled = on;
    hostSide->config().rewardCampaignActive = on;
    hostSide->config().interstitialAvailable = on;
    EXPECT_EQ(gm->_isVideoAvailableToPlay(), on);
    EXPECT_EQ(gm->_checkNetworkWithMsg(false), on);
    EXPECT_EQ(gm->_isBrandingEnabled(), on);
    EXPECT_EQ(gm->_isRewardCampaignActive(), on);
    EXPECT_EQ(gm->_showFullScreenAd("x"), on);
  }
}

TEST_F(HostWrappersTest, WithoutAHostEveryCallIsSkippedAndAnswersFalse) {
  // Uninstalling comes first, so that the calls below find no host. The host object itself lives
  // on, and its record can still be checked at the end.
  hostSide->uninstall();
  GameManager* gm = manager();
  gm->_doPurchase(1);
  gm->_openReward();
  EXPECT_FALSE(gm->_isVideoAvailableToPlay());
  EXPECT_FALSE(gm->_checkNetworkWithMsg(true));
  EXPECT_FALSE(gm->_showFullScreenAd("x"));
  EXPECT_TRUE(hostSide->calls().empty());
}

// The stored index 3 steps to 4, and the event name carries the new index, not the old one.
TEST_F(HostWrappersTest, DailyBonusStepIsLoggedAsAnAnalyticsEvent) {
  store().setString("GDS_TODAY_SERVER_TIMESTAMP", std::to_string(now - 24 * 3600));
  store().setInt("GDS_DAILY_BONUS_INDEX", 3);
  manager()->checkDailyBonus();
  EXPECT_EQ(callLog(), std::vector<std::string>{"analytics.logEvent(\"DAILY_BONUS_DAY_4\")"});
  // Same day again, and a reset by a clock set back, log nothing.
  hostSide->clearCalls();
  manager()->checkDailyBonus();
  // The first check stored the current time, so going back three days puts the clock on an earlier
  // date and restarts the run.
  now -= 3 * 24 * 3600;
  manager()->checkDailyBonus();
  EXPECT_TRUE(callLog().empty());
  // An index of 1 proves that the reset took place, so the empty log is not the result of a
  // skipped check.
  EXPECT_EQ(store().getInt("GDS_DAILY_BONUS_INDEX"), 1);
}

}  // namespace
