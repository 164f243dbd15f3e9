// The desktop host's versus match-making: a turn passed to a friend comes back as that
// friend's chase, once, and survives in the store until the chase is decided.
#include "host/desktop_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/store.h"
#include "host/host_calls.h"

namespace {

// Plays the desktop host's side of a versus match and of the tournament leaderboard, through the
// same outbound wrappers the game calls. passTurnToFriend leaves a pending challenge,
// getRandomBuddy is answered from it or with a new opponent, and decideChallengeResult ends it.
// Answers are read from the host's list of delivered callbacks after a flush. The pending
// challenge and the best score live in the shared store, so the tests remove the keys they depend
// on before they start.
class PendingChallenge : public ::testing::Test {
 protected:
  // A challenge left in the store by an earlier test would be offered at once, where these tests
  // expect a new opponent first.
  void SetUp() override {
    engine::Store& s = engine::Store::shared();
    for (const char* key : {"desktop_host.pending_challenge.name", "desktop_host.pending_challenge.score",
                            "FRND_CH_DATA_NAME", "FRND2_CH_DATA_NAME", "FRND2_CH_DATA_SCORE"})
      s.removeKey(key);
  }
  // What match-making answers now.
  std::string matchMaking(host::DesktopHost& h) {
    // The list keeps earlier callbacks, so the size before the request tells a new answer from an
    // old one. Without it, an offline request would report the previous answer instead of
    // "nothing".
    const std::size_t before = h.deliveredCallbacks().size();
    host::getRandomBuddy();
    h.flush();
    return h.deliveredCallbacks().size() > before ? h.deliveredCallbacks().back() : "nothing";
  }
};

TEST(FriendScore, StaysWithinTenRunsOfTheTurnAndRepeats) {
  // The low values test the floor: for 5 runs the friend's score must lie in 0 to 15, while for 42
  // it lies in 32 to 52.
  for (int runs : {0, 1, 5, 9, 10, 42, 99, 150, 1000}) {
    const int s = host::DesktopHost::friendScoreAgainst(runs);
    EXPECT_GE(s, 0) << runs;
    EXPECT_GE(s, runs - 10) << runs;
    EXPECT_LE(s, runs + 10) << runs;
    // The same turn has to give the same score, since the match tests below call the function
    // again to work out what they expect.
    EXPECT_EQ(s, host::DesktopHost::friendScoreAgainst(runs));
  }
  // Negative runs count as 0.
  EXPECT_EQ(host::DesktopHost::friendScoreAgainst(-5), host::DesktopHost::friendScoreAgainst(0));
}

TEST_F(PendingChallenge, APassedTurnComesBackAsTheFriendsChaseUntilItIsDecided) {
  host::DesktopHost::Config config;
  config.opponentName = "Rahul";
  host::DesktopHost h(config);
  h.install();
  EXPECT_EQ(matchMaking(h), "cppAfterFrndList(Rahul)") << "nothing waits: a new opponent";

  // Set before the turn is passed, because the pending challenge takes its friend's name from this
  // key.
  engine::Store::shared().setString("FRND_CH_DATA_NAME", "Meera");
  host::passTurnToFriend(42);
  const int friendScore = host::DesktopHost::friendScoreAgainst(42);
  ASSERT_TRUE(host::DesktopHost::pendingChallenge());
  EXPECT_EQ(host::DesktopHost::pendingChallenge()->friendName, "Meera");
  EXPECT_EQ(host::DesktopHost::pendingChallenge()->friendScore, friendScore);

  // Asked again before the chase is played (the player backed out): still the same chase.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(matchMaking(h), "cppAfterFrndList2(Meera|" + std::to_string(friendScore) + ")");
    EXPECT_EQ(engine::Store::shared().getInt("FRND2_CH_DATA_SCORE"), friendScore);
    EXPECT_EQ(engine::Store::shared().getString("FRND2_CH_DATA_NAME"), "Meera");
  }
  // One run more than the friend. Deciding the chase is what removes the pending challenge, so
  // match-making then goes back to the configured opponent.
  host::decideChallengeResult(friendScore + 1);
  EXPECT_FALSE(host::DesktopHost::pendingChallenge());
  EXPECT_EQ(matchMaking(h), "cppAfterFrndList(Rahul)");
}

TEST_F(PendingChallenge, AFirstTurnOnlyHostOrAFixedChaseLeaveThePendingOneWaiting) {
  host::DesktopHost h;
  h.install();
  host::passTurnToFriend(30);
  // config() changes the installed host in place, and the next request already follows it.
  h.config().offerPendingChallenge = false;
  // rfind with position 0 is a test for a prefix. The opening parenthesis matters: without it,
  // cppAfterFrndList2 would match too.
  EXPECT_EQ(matchMaking(h).rfind("cppAfterFrndList(", 0), 0u);
  h.config().offerPendingChallenge = true;
  // A fixed opponent score takes precedence over the pending challenge: the answer is Rahul with
  // 77 and the waiting one is left untouched.
  h.config().opponentScore = 77;
  const std::string fixed = matchMaking(h);
  EXPECT_NE(fixed.find("cppAfterFrndList2(Rahul|77)"), std::string::npos) << fixed;
  EXPECT_TRUE(host::DesktopHost::pendingChallenge()) << "still waiting for its own chase";
}

TEST_F(PendingChallenge, OfflineThereIsNoAnswerAndNothingIsLost) {
  host::DesktopHost h;
  h.install();
  host::passTurnToFriend(12);
  h.config().networkAvailable = false;
  EXPECT_EQ(matchMaking(h), "nothing");
  EXPECT_TRUE(host::DesktopHost::pendingChallenge());
}

}  // namespace

namespace {

TEST(DesktopLeaderboard, ShowsTheBestTournamentScorePostedWithAnInnings) {
  // The best score is kept in the store, so one left from an earlier run would replace the "no
  // score yet" line.
  engine::Store::shared().removeKey("desktop_host.leaderboard.best");
  host::DesktopHost h;
  h.install();
  std::vector<std::string> lines;
  engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
  host::socialWrapper_openLeaderboard(-1);
  // Points, then the stored high score after the innings, then the innings' figures.
  host::socialWrapper_scorePost(1, 600, 800, 40, 30, 0, 0, 5, 5, 0);
  // The points drop from 600 to 500 but the stored high score stays at 800, and the board must
  // show 800, not either of the points.
  host::socialWrapper_scorePost(1, 500, 800, 35, 30, 0, 0, 5, 5, 0);
  host::socialWrapper_openLeaderboard(-1);
  host::socialWrapper_scorePost(1, 950, 950, 50, 30, 0, 0, 5, 5, 0);
  host::socialWrapper_openLeaderboard(1);
  engine::setLogSink(nullptr);
  std::vector<std::string> boards;
  // The sink receives every log line while it is set, including those of the score posts, so only
  // the leaderboard lines are kept for the comparison.
  for (const std::string& l : lines)
    if (l.find("leaderboard:") != std::string::npos) boards.push_back(l);
  EXPECT_EQ(boards, (std::vector<std::string>{"DesktopHost: leaderboard: no tournament score posted yet",
                                              "DesktopHost: leaderboard: your best tournament score is 800 points",
                                              "DesktopHost: leaderboard: your best tournament score is 950 points"}));
}

}  // namespace
