// The autoplay bot's decisions: when it taps, what it presses on each message screen, what
// a result screen means, and how the runner's options become its configuration.
#include "desktop/autoplay.h"
#include "desktop/runner_options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using desktop::AutoplayMode;
using desktop::BallPlan;
using desktop::MatchSnapshot;
using desktop::ScreenAnswer;

// The levelState in which the bot may tap; the cases with 1 and 3 expect it to hold still.
constexpr int kDelivery = 2;

TEST(AutoplayTiming, LeadFromTapToContactFollowsTheShotsSwing) {
  // Most shots meet the ball on the first frame change (4 ticks of 55 from 200); shots 18
  // to 20 play three lead-in frames of 100 (2 ticks each) first.
  struct Case { int shot; int lead; };
  // At 55 a tick, 200 is passed on the fourth tick, since three make only 165, and 100 on the
  // second. Three lead-in frames of two ticks each make the 6 of shots 18 to 20.
  for (Case c : {Case{1, 4}, Case{6, 4}, Case{9, 4}, Case{14, 4}, Case{16, 4}, Case{22, 4},
                 Case{23, 4}, Case{18, 6}, Case{19, 6}, Case{20, 6}})
    EXPECT_EQ(desktop::tapLeadTicks(c.shot), c.lead) << "shot " << c.shot;
}

// One moment of a delivery and whether the bot should tap then. The steps left, hitStep minus
// ballStep, are weighed against the lead of the shot.
struct TapCase {
  const char* name;
  int levelState;
  int ballStep;
  int hitStep;
  int shot;
  // True when the plan is to meet the ball at hitStep, false when it is to swing too early on
  // purpose.
  bool timed;
  // Whether this ball has already had its tap; a second one must not follow.
  bool tapped;
  bool blocked;
  bool taps;
};

// GoogleTest finds this overload through the namespace of the type, so it has to stay beside
// TapCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class AutoplayTap : public ::testing::TestWithParam<TapCase> {};

TEST_P(AutoplayTap, Decides) {
  const TapCase& c = GetParam();
  MatchSnapshot s;
  s.levelState = c.levelState;
  s.ballStep = c.ballStep;
  s.hitStep = c.hitStep;
  s.shotType = c.shot;
  // The window matters to the early swings, which must miss it clearly. With the lead of 4, a tap
  // at step 11 makes contact at 15, five steps before the hit at 20, and is allowed; a tap at 12
  // makes contact at 16, only four before, and is refused. A hit at step 8 leaves the same four
  // steps even from step 0, so that ball is left alone.
  s.timingWindow = 3.0f;
  s.ballBlocked = c.blocked;
  BallPlan plan;
  plan.timed = c.timed;
  EXPECT_EQ(desktop::shouldTap(s, plan, c.tapped), c.taps);
}

// A timed tap is due when the steps left are no more than the lead: for shot 1 that is 20 - 4 =
// 16, for shot 19 it is 20 - 6 = 14. One step sooner the bot waits, while at 18 it still taps, so
// a moment noticed late does not cost the swing.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoplayTap,
    ::testing::Values(
        TapCase{"timed_waits_until_four_ticks_out", kDelivery, 15, 20, 1, true, false, false, false},
        TapCase{"timed_taps_four_ticks_out", kDelivery, 16, 20, 1, true, false, false, true},
        TapCase{"timed_taps_when_it_saw_the_moment_late", kDelivery, 18, 20, 1, true, false, false, true},
        TapCase{"lead_in_shots_tap_six_ticks_out", kDelivery, 14, 20, 19, true, false, false, true},
        TapCase{"lead_in_shots_wait_before", kDelivery, 13, 20, 19, true, false, false, false},
        TapCase{"once_per_ball", kDelivery, 16, 20, 1, true, true, false, false},
        TapCase{"not_during_the_run_up", 1, 16, 20, 1, true, false, false, false},
        TapCase{"not_after_the_hit", 3, 20, 20, 1, true, false, false, false},
        TapCase{"not_at_a_ball_blocked_back", kDelivery, 16, 20, 1, true, false, true, false},
        TapCase{"early_swing_at_the_release", kDelivery, 0, 20, 1, false, false, false, true},
        TapCase{"early_swing_while_still_clear_of_the_window", kDelivery, 11, 20, 1, false, false, false, true},
        TapCase{"early_swing_too_close_leaves_the_ball", kDelivery, 12, 20, 1, false, false, false, false},
        TapCase{"short_path_leaves_the_ball", kDelivery, 0, 8, 1, false, false, false, false}));

// A message screen with the state that can alter its answer, and the answer expected. The table
// covers the answers given without a choice argument.
struct AnswerCase {
  int screen;
  bool leaving;
  // Makes a difference in the rows of screen 7 only; the other rows leave it at 0.
  int wheelState;
  ScreenAnswer::Kind kind;
  const char* button;
  const char* alternative;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << "screen " << c.screen << (c.leaving ? " leaving" : "") << " wheel " << c.wheelState;
}

// The parameterised cases run as Cases/AutoplayScreenAnswer, while the plain tests further down
// run as AutoplayScreenAnswer, so they can share the name without sharing this fixture. A test
// filter has to cover both.
class AutoplayScreenAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AutoplayScreenAnswer, PressesTheScreensButton) {
  const AnswerCase& c = GetParam();
  MatchSnapshot s;
  s.wheelState = c.wheelState;
  ScreenAnswer a = desktop::answerFor(c.screen, s, c.leaving);
  EXPECT_EQ(a.kind, c.kind);
  EXPECT_EQ(a.button, c.button);
  EXPECT_EQ(a.alternative, c.alternative);
}

using K = ScreenAnswer::Kind;
// Two screens answer by more than their number. Screen 15 resumes unless the bot is leaving, when
// it ends the game. Screen 7 goes by the wheel state: 1 presses a button by tag, 2 waits and 3
// taps anywhere. Screen 16 makes the bot give up.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoplayScreenAnswer,
    ::testing::Values(AnswerCase{1, false, 0, K::Press, "GO", ""},
                      AnswerCase{14, false, 0, K::Press, "GO", ""},
                      AnswerCase{17, false, 0, K::Press, "GO", ""},
                      AnswerCase{2, false, 0, K::Press, "NO", ""},
                      AnswerCase{3, false, 0, K::Press, "MENU", ""},
                      AnswerCase{4, false, 0, K::Press, "MENU", ""},
                      AnswerCase{5, false, 0, K::Press, "RESUME", ""},
                      AnswerCase{6, false, 0, K::Press, "RESUME", ""},
                      AnswerCase{8, false, 0, K::Press, "RESUME", ""},
                      AnswerCase{9, false, 0, K::Press, "ACCEPT", ""},
                      AnswerCase{10, false, 0, K::Press, "RESUME", ""},
                      AnswerCase{11, false, 0, K::Press, "RESUME", ""},
                      AnswerCase{12, false, 0, K::Press, "SKIP", ""},
                      AnswerCase{13, false, 0, K::Press, "END GAME", ""},
                      AnswerCase{15, false, 0, K::Press, "RESUME", ""},
                      AnswerCase{15, true, 0, K::Press, "END GAME", ""},
                      AnswerCase{7, false, 1, K::PressTag, "", ""},
                      AnswerCase{7, false, 2, K::Wait, "", ""},
                      AnswerCase{7, false, 3, K::TapAnywhere, "", ""},
                      AnswerCase{16, false, 0, K::GiveUp, "", ""}));

// Screen 12 follows the review phase: 0 chooses, 1 waits and 2 resumes. In phase 0 the draws 3, 4
// and 5 lead to video, coins and skip, and a way that is not offered or can't be paid for falls
// back to SKIP. Screen 13 takes an owned wicket even with no coins; otherwise it buys only on an
// even draw with at least 1000 coins. The pairs 50 and 49, and 1000 and 999, pin both limits.
TEST(AutoplayScreenAnswer, ReviewsByVideoOrCoinsAndTakesTheExtraWicketWhenItCanPay) {
  const struct {
    const char* name;
    int screen;
    int phase, coins, cost;
    bool video, owned, leaving;
    // The random draw is passed in, so each outcome can be tested without a generator.
    std::uint32_t choice;
    K kind;
    const char* button;
    // Compared only when the answer is a press by tag; -1 fills the other rows.
    int tag;
  } cases[] = {
      {"review_by_video", 12, 0, 0, 50, true, false, false, 3, K::PressTag, "", 1201},
      {"no_video_offered_skips", 12, 0, 0, 50, false, false, false, 3, K::Press, "SKIP", -1},
      {"review_paid_with_coins", 12, 0, 50, 50, true, false, false, 4, K::PressTag, "", 1202},
      {"too_few_coins_skips", 12, 0, 49, 50, true, false, false, 4, K::Press, "SKIP", -1},
      {"the_third_choice_skips", 12, 0, 5000, 50, true, false, false, 5, K::Press, "SKIP", -1},
      {"leaving_skips", 12, 0, 5000, 50, true, false, true, 4, K::Press, "SKIP", -1},
      {"deciding_waits", 12, 1, 5000, 50, true, false, false, 4, K::Wait, "", -1},
      {"decided_resumes", 12, 2, 5000, 50, true, false, false, 4, K::Press, "RESUME", -1},
      {"owned_wicket_taken", 13, 0, 0, 0, false, true, false, 1, K::Press, "RESUME", -1},
      {"thousand_buys_on_an_even_draw", 13, 0, 1000, 0, false, false, false, 2, K::Press, "GET", -1},
      {"odd_draw_declines", 13, 0, 1000, 0, false, false, false, 1, K::Press, "END GAME", -1},
      {"nine_hundred_ninety_nine_declines", 13, 0, 999, 0, false, false, false, 2, K::Press, "END GAME", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh snapshot for each case keeps the coins or phase of one row from leaking into the
    // next.
    MatchSnapshot s;
    s.reviewPhase = c.phase;
    s.coins = c.coins;
    s.reviewCost = c.cost;
    s.reviewVideoOffered = c.video;
    s.extraWicketOwned = c.owned;
    const ScreenAnswer a = desktop::answerFor(c.screen, s, c.leaving, c.choice);
    EXPECT_EQ(a.kind, c.kind);
    EXPECT_EQ(a.button, c.button);
    if (c.kind == K::PressTag) {
      EXPECT_EQ(a.itemTag, c.tag);
    }
  }
}

// The wheel's answer has no button text, so the tag is all that tells what to press. The table
// above checks only the kind of that answer.
TEST(AutoplayScreenAnswer, SpinsTheWheelByItsButtonsTag) {
  MatchSnapshot s;
  s.wheelState = 1;
  EXPECT_EQ(desktop::answerFor(7, s, false).itemTag, 2222);
}

// A screen, the mode and the score, with the result they should be given.
struct ResultCase {
  int screen;
  AutoplayMode mode;
  int score;
  int target;
  const char* result;  // "" for none
};

void PrintTo(const ResultCase& c, std::ostream* os) {
  *os << "screen " << c.screen << " mode " << desktop::autoplayModeName(c.mode) << " "
      << c.score << "/" << c.target;
}

class AutoplayResult : public ::testing::TestWithParam<ResultCase> {};

TEST_P(AutoplayResult, NamesTheResultScreen) {
  const ResultCase& c = GetParam();
  MatchSnapshot s;
  s.score = c.score;
  s.target = c.target;
  std::optional<std::string> r = desktop::resultFor(c.screen, c.mode, s);
  // An empty expected string means that the screen ends nothing, so no result may be returned at
  // all, not even an empty one.
  if (*c.result == 0) {
    EXPECT_FALSE(r);
  } else {
    // Stops the test here when there is no result, because the next line dereferences it.
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, c.result);
  }
}

// The target is one more than the score to beat, so on screen 4 a quick or chase score one short
// is a tie: 59 of 60 ties and 58 loses. Versus and tournament have no such comparison there and
// report a passed turn or a finished innings whatever the score. Screens 5 and 15 interrupt a
// match without ending it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoplayResult,
    ::testing::Values(ResultCase{3, AutoplayMode::Quick, 61, 60, "won"},
                      ResultCase{3, AutoplayMode::Chase, 41, 41, "won"},
                      ResultCase{4, AutoplayMode::Quick, 59, 60, "tied"},
                      ResultCase{4, AutoplayMode::Quick, 58, 60, "lost"},
                      ResultCase{4, AutoplayMode::Chase, 40, 41, "tied"},
                      ResultCase{4, AutoplayMode::Chase, 12, 41, "lost"},
                      ResultCase{4, AutoplayMode::Versus, 35, 10000, "turn_passed"},
                      ResultCase{4, AutoplayMode::Tournament, 120, -1, "innings_over"},
                      ResultCase{5, AutoplayMode::Quick, 10, 60, ""},
                      ResultCase{15, AutoplayMode::Tournament, 10, -1, ""}));

// Each mode's name must parse back to the same mode, so a mode added to one direction and not the
// other fails here. Names are case sensitive, and the empty string is no mode.
TEST(AutoplayOptions, ModesByName) {
  for (AutoplayMode m : {AutoplayMode::Quick, AutoplayMode::Versus, AutoplayMode::Chase,
                         AutoplayMode::Tournament}) {
    EXPECT_EQ(desktop::parseAutoplayMode(desktop::autoplayModeName(m)), m);
    EXPECT_TRUE(desktop::isAutoplayMode(desktop::autoplayModeName(m)));
  }
  EXPECT_FALSE(desktop::parseAutoplayMode("Quick"));
  EXPECT_FALSE(desktop::isAutoplayMode(""));
}

TEST(AutoplayOptions, CommandLineBecomesTheBotsConfiguration) {
  auto r = desktop::parseRunnerOptions({"--headless", "--autoplay", "tournament", "--seed", "9",
                                        "--balls", "12", "--resume", "--skill", "35",
                                        "--screenshots", "shots", "--report", "r.json"});
  ASSERT_TRUE(r.ok()) << r.error;
  desktop::AutoplayConfig c = desktop::autoplayConfigFrom(r.options);
  EXPECT_EQ(c.mode, AutoplayMode::Tournament);
  EXPECT_EQ(c.seed, 9u);
  // The value of --balls is the number of balls after which the bot leaves the match.
  EXPECT_EQ(c.leaveAfterBalls, 12);
  EXPECT_TRUE(c.resume);
  EXPECT_EQ(c.skill, 35);
  EXPECT_EQ(c.screenshotDir, "shots");
  EXPECT_EQ(c.reportPath, "r.json");

  // The same options also yield the settings of the runner that hosts the bot. No --frames was
  // given, so the autoplay cap applies, and the screenshot folder is cleared there because it has
  // already gone to the bot.
  desktop::RunnerOptions run = desktop::autoplayRunnerOptions(r.options);
  EXPECT_EQ(run.frames, desktop::kAutoplayFrameCap);
  EXPECT_TRUE(run.screenshotDir.empty()) << "the bot takes its own screenshots";
  EXPECT_EQ(run.seed, 9u);
}

TEST(AutoplayOptions, DefaultsPerMode) {
  auto quick = desktop::parseRunnerOptions({"--autoplay", "quick", "--overs", "2"});
  ASSERT_TRUE(quick.ok()) << quick.error;
  desktop::AutoplayConfig c = desktop::autoplayConfigFrom(quick.options);
  EXPECT_EQ(c.overs, 2);
  // Without --seed the bot and the runner must both fall back to 1, which is why the runner's seed
  // is checked as well below.
  EXPECT_EQ(c.seed, 1u);
  EXPECT_EQ(c.skill, desktop::defaultSkill(AutoplayMode::Quick));
  // Without --balls no leaving point is set, so the bot plays on to the end.
  EXPECT_FALSE(c.leaveAfterBalls);
  EXPECT_EQ(desktop::autoplayRunnerOptions(quick.options).seed, 1u);
  // A tournament bot misses more, so its innings ends.
  EXPECT_LT(desktop::defaultSkill(AutoplayMode::Tournament), desktop::defaultSkill(AutoplayMode::Quick));
  // An explicit frame limit stays.
  auto limited = desktop::parseRunnerOptions({"--autoplay", "versus", "--frames", "50"});
  ASSERT_TRUE(limited.ok());
  EXPECT_EQ(desktop::autoplayRunnerOptions(limited.options).frames, 50);
}

// A command line that must be refused, with a part of the message that should explain why.
struct BadOptions {
  std::vector<std::string> args;
  const char* mentions;
};

void PrintTo(const BadOptions& c, std::ostream* os) {
  for (const auto& a : c.args) *os << a << ' ';
}

class AutoplayOptionsError : public ::testing::TestWithParam<BadOptions> {};

TEST_P(AutoplayOptionsError, IsRefusedWithAReason) {
  auto r = desktop::parseRunnerOptions(GetParam().args);
  // Stops on an accepted command line, since there would be no error text to search.
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error.find(GetParam().mentions), std::string::npos) << r.error;
}

// The rows cover four kinds of refusal: an unknown or absent value, a number out of range, a bot
// option without --autoplay, and an option that does not suit the chosen mode. Overs are tried
// just outside their range, at 0 and 101. Only part of each message is compared, so the rest of
// its wording can change freely.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoplayOptionsError,
    ::testing::Values(
        BadOptions{{"--autoplay", "cricket"}, "--autoplay wants quick, versus, chase or tournament"},
        BadOptions{{"--autoplay"}, "--autoplay needs a value"},
        BadOptions{{"--autoplay", "quick", "--balls", "-2"}, "--balls wants"},
        BadOptions{{"--autoplay", "quick", "--overs", "0"}, "--overs wants"},
        BadOptions{{"--autoplay", "quick", "--overs", "101"}, "--overs wants"},
        BadOptions{{"--autoplay", "quick", "--skill", "120"}, "--skill wants"},
        BadOptions{{"--balls", "3"}, "need --autoplay"},
        BadOptions{{"--report", "r.json"}, "need --autoplay"},
        BadOptions{{"--autoplay", "quick", "--resume"}, "--resume continues a tournament"},
        BadOptions{{"--autoplay", "versus", "--overs", "5"}, "--overs sets the overs of quick play"}));

}  // namespace
