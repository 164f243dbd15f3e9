// Records and replays: the record's file form, a seeded bot match recorded and played back
// on a fresh data directory (the same ball-by-ball hashes, score and coins), and a record
// edited by one tap, which leaves the record's path at that tap's ball and says so.
#include "desktop/replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "desktop/autoplay.h"
#include "desktop/runner.h"
#include "engine/store.h"

namespace {

using desktop::RunRecord;

// Checks run records in three ways: as text, as refused text, and by playing a recorded match
// again. The text tests go through recordToText and recordFromText alone, with no game behind
// them. The match tests let a bot play with a RunRecorder wrapped round its hooks, then hand the
// record to a RunReplayer on another data directory, where the checkpoints taken after each ball
// are compared. The engine's store is one shared object, so a run and the reads after it depend on
// which directory it was last pointed at.
TEST(RunRecordText, EveryKindOfLineRoundTrips) {
  RunRecord r;
  r.seed = 77;
  r.startTime = 1767225600;
  r.frameWidth = 160;
  r.frameHeight = 240;
  r.frames = 99;
  // One value of each type: true or false, a number and a string. The quotes inside the string
  // make the writer escape and the reader unescape. The types count as well, because the
  // comparison below fails if 300 comes back as text.
  r.remoteConfig = {{"IncentOn", true}, {"CoinsOnVideoWatch", 300}, {"fb_login_button_str", std::string("LOG \"IN\"")}};
  r.host.opponentScore = 12;
  r.host.networkAvailable = false;
  r.host.purchaseOutcome = host::PurchaseOutcome::Cancel;
  using K = engine::InputEvent::Kind;
  for (K k : {K::TouchBegan, K::TouchMoved, K::TouchEnded, K::TouchCancelled}) {
    desktop::RecordedEvent e;
    e.frame = 3;
    e.kind = "input";
    // Neither position has a short exact decimal form: 100/3 is stored as roughly 33.333332.
    // Writing too few digits would return a neighbouring float, and the exact comparison below
    // would fail.
    e.input = {k, 0, 12.345678f, 100.0f / 3.0f, engine::KeyCode::None};
    r.events.push_back(e);
  }
  for (K k : {K::KeyPressed, K::KeyReleased, K::EnterBackground, K::EnterForeground}) {
    desktop::RecordedEvent e;
    e.frame = 5;
    e.kind = "input";
    e.input.kind = k;
    // Only the two key kinds carry a key. The background and foreground events keep the defaults
    // for key and position, and the reader must give those defaults back.
    if (k == K::KeyPressed || k == K::KeyReleased) e.input.key = engine::KeyCode::Back;
    r.events.push_back(e);
  }
  desktop::RecordedEvent settings;
  settings.frame = 6;
  settings.kind = "settings";
  settings.settings = {1, 14, 2, 1, 0};
  r.events.push_back(settings);
  desktop::RecordedEvent quit;
  quit.frame = 98;
  quit.kind = "quit";
  r.events.push_back(quit);
  // The hash has its top bit set, so it fits neither a signed 64-bit integer nor, exactly, a
  // double. It survives only if it travels as text and is read as unsigned.
  r.checkpoints.push_back({4, 1, 6, 0, 1, 0, 0xfedcba9876543210ull});
  r.checkpoints.push_back({50, 2, 10, 1, 2, 25, 42});

  std::string error;
  std::optional<RunRecord> back = desktop::recordFromText(desktop::recordToText(r), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->seed, 77u);
  EXPECT_EQ(back->startTime, r.startTime);
  EXPECT_EQ(back->frameWidth, 160);
  EXPECT_EQ(back->frameHeight, 240);
  EXPECT_EQ(back->frames, 99);
  EXPECT_EQ(back->remoteConfig, r.remoteConfig);
  EXPECT_EQ(back->host.opponentScore, 12);
  EXPECT_FALSE(back->host.networkAvailable);
  EXPECT_EQ(back->host.purchaseOutcome, host::PurchaseOutcome::Cancel);
  EXPECT_EQ(back->checkpoints, r.checkpoints);
  // Stops here on a differing count, since the loop indexes both lists by the same number.
  ASSERT_EQ(back->events.size(), r.events.size());
  for (std::size_t i = 0; i < r.events.size(); ++i) {
    // Every field is compared for every kind of event, so an input line must also come back with
    // default settings, and a settings or quit line with a default input.
    const desktop::RecordedEvent &a = r.events[i], &b = back->events[i];
    EXPECT_EQ(a.frame, b.frame) << i;
    EXPECT_EQ(a.kind, b.kind) << i;
    EXPECT_EQ(a.input.kind, b.input.kind) << i;
    EXPECT_EQ(a.input.key, b.input.key) << i;
    EXPECT_EQ(a.input.x, b.input.x) << i << ": positions come back to the bit";
    EXPECT_EQ(a.input.y, b.input.y) << i;
    EXPECT_EQ(a.settings, b.settings) << i;
  }
}

// One text the reader must refuse. The says field is a fragment to look for in the error, not the
// whole message.
struct BadRecord {
  const char* name;
  std::string text;
  const char* says;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadRecord. Without it a failing case would be shown as the raw bytes of the struct instead of
// its name.
void PrintTo(const BadRecord& c, std::ostream* os) { *os << c.name; }

class RunRecordRefused : public ::testing::TestWithParam<BadRecord> {};

TEST_P(RunRecordRefused, NamesTheLine) {
  std::string error;
  EXPECT_FALSE(desktop::recordFromText(GetParam().text, &error));
  EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

const char* const kHead =
    "{\"tavrin_record\":1,\"seed\":1,\"start_time\":0,\"frame_size\":[160,240],\"remote_config\":{},\"host\":{}}\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, RunRecordRefused,
    ::testing::Values(BadRecord{"Empty", "", "empty"},
                      BadRecord{"NotARecord", "{\"report\":1}\n", "line 1: not a TavrinCricket record"},
                      BadRecord{"NotJson", "tavrin\n", "line 1: not a JSON object"},
                      BadRecord{"UnknownInput", std::string(kHead) + "{\"frame\":3,\"input\":\"wink\"}\n",
                                "line 2: unknown input \"wink\""},
                      BadRecord{"NoFrame", std::string(kHead) + "{\"input\":\"touch_began\"}\n", "line 2"},
                      BadRecord{"Nothing", std::string(kHead) + "{\"frame\":3}\n",
                                "line 2: neither an input"},
                      // Numbers are refused unless whole and in range (a huge one was converted
                      // with undefined results), and a hash that is no number no longer throws
                      // past the reader.
                      BadRecord{"HashNotHex",
                                std::string(kHead) + "{\"frame\":9,\"ball\":1,\"hash\":\"zz\",\"score\":0,"
                                                     "\"wickets\":0,\"balls\":0,\"coins\":0}\n",
                                "line 2: hash \"zz\" is not a hexadecimal number"},
                      BadRecord{"HugeFrames",
                                "{\"tavrin_record\":1,\"seed\":1,\"start_time\":0,\"frame_size\":[160,240],"
                                "\"frames\":1e300,\"remote_config\":{},\"host\":{}}\n",
                                "line 1: frames is not a whole number"},
                      BadRecord{"FractionalFrame", std::string(kHead) + "{\"frame\":2.5,\"quit\":true}\n",
                                "line 2: frame is not a whole number"},
                      BadRecord{"FarTouch",
                                std::string(kHead) + "{\"frame\":3,\"input\":\"touch_began\",\"x\":1e300}\n",
                                "line 2: x is not a position"},
                      BadRecord{"FrameTooLarge",
                                "{\"tavrin_record\":1,\"seed\":1,\"start_time\":0,\"frame_size\":[160,99999],"
                                "\"remote_config\":{},\"host\":{}}\n",
                                "line 1: frame_size is not WIDTH, HEIGHT within 1..8192"},
                      BadRecord{"UnknownPurchaseOutcome",
                                "{\"tavrin_record\":1,\"seed\":1,\"start_time\":0,\"frame_size\":[160,240],"
                                "\"remote_config\":{},\"host\":{\"purchase_outcome\":7}}\n",
                                "line 1: purchase_outcome is not one of 0, 1, 2"}));

// Gives each test its own directory, named after the test, with separate data directories inside
// it for the recorded and the replayed run.
class RecordAndReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::path(std::getenv("TC_DATA_DIR")) / "replay" / info->name();
    // Leftovers of an earlier run would give the recording a store with coins in it, while the
    // replay is meant to start from nothing.
    std::filesystem::remove_all(dir);
    options.headless = true;
    options.frameSize = engine::Size(160, 240);
    options.seed = 5;
    options.autoplay = "quick";
    options.autoplayOvers = 1;
  }

  // Records a bot match on a fresh data directory; returns the record.
  RunRecord recordMatch(int* coinsAtEnd) {
    options.dataDir = (dir / "recorded").string();
    // The recorder's wrap takes the bot's hooks and returns the ones the run uses, so both follow
    // the same match. Both are read after the run: the bot for the coins, the recorder for the
    // record.
    desktop::Autoplay bot(desktop::autoplayConfigFrom(options));
    desktop::RunRecorder recorder((dir / "match.record").string());
    // An EXPECT because this method returns a value; the ASSERT macros work only in functions
    // returning void.
    EXPECT_EQ(desktop::runGame(desktop::autoplayRunnerOptions(options), recorder.wrap(bot.hooks())), 0);
    *coinsAtEnd = bot.report().coinsAfter;
    return recorder.record();
  }

  struct Replayed {
    int status;
    std::string divergence;
    int matched;
    int coins;
  };
  // Plays a record on the data directory called name. The base options hold only the headless
  // switch and that directory; the seed and frame size are left for replayer.options to fill in.
  Replayed replay(const RunRecord& record, const std::string& name) {
    desktop::RunnerOptions base;
    base.headless = true;
    base.dataDir = (dir / name).string();
    desktop::RunReplayer replayer(record);
    const int status = desktop::runGame(replayer.options(base), replayer.hooks());
    // Points the shared store at the replay's directory before the coins are read, so the number
    // cannot come from the recorded run's store.
    engine::Store::shared().setLocation(base.dataDir);
    return {status, replayer.divergence(), replayer.ballsMatched(), engine::Store::shared().getInt("GDS_MyVuduDarav")};
  }

  std::filesystem::path dir;
  desktop::RunnerOptions options;
};

TEST_F(RecordAndReplay, APlayedBackMatchReachesTheSameStateAfterEveryBall) {
  int coins = 0;
  RunRecord record = recordMatch(&coins);
  // Without this a match with no balls would pass the count below as 0 equals 0.
  ASSERT_GE(record.checkpoints.size(), 2u) << "balls were bowled";
  EXPECT_FALSE(record.remoteConfig.count(host::kAnalyticsAppKeySetting)) << "no credential in a bug report";
  // Shows that the settings were recorded at all; with an empty map the check above would pass for
  // the wrong reason.
  EXPECT_TRUE(record.remoteConfig.count("CoinsOnVideoWatch"));
  ASSERT_TRUE(std::filesystem::exists(dir / "match.record"));
  // Through the file, as a bug report travels.
  std::string error;
  std::optional<RunRecord> fromFile = desktop::readRecordFile((dir / "match.record").string(), &error);
  ASSERT_TRUE(fromFile) << error;
  Replayed r = replay(*fromFile, "replayed");
  EXPECT_EQ(r.status, 0) << r.divergence;
  EXPECT_EQ(r.divergence, "");
  EXPECT_EQ(r.matched, static_cast<int>(record.checkpoints.size()));
  // Also covers coins that change after the last checkpoint, which the ball-by-ball comparison
  // does not reach.
  EXPECT_EQ(r.coins, coins);
}

TEST_F(RecordAndReplay, ARecordEditedByOneTapLeavesThePathAtThatTapsBall) {
  int coins = 0;
  RunRecord record = recordMatch(&coins);
  // The edit concerns the second ball, and a third makes sure that ball is not the end of the
  // match.
  ASSERT_GE(record.checkpoints.size(), 3u);
  // The batting tap of the second ball: the last touch between the first and second checkpoints.
  const desktop::BallCheckpoint& first = record.checkpoints[0];
  // Both references stay valid through the edit, because only the events are erased, not the
  // checkpoints.
  const desktop::BallCheckpoint& second = record.checkpoints[1];
  auto isTap = [&](const desktop::RecordedEvent& e) {
    return e.kind == "input" && e.input.kind == engine::InputEvent::Kind::TouchBegan && e.frame > first.frame &&
           e.frame < second.frame;
  };
  // Searching from the back finds the latest matching touch first.
  auto tap = std::find_if(record.events.rbegin(), record.events.rend(), isTap);
  ASSERT_NE(tap, record.events.rend()) << "the bot swung at the second ball";
  // Copied before the erase, which invalidates the iterator.
  const long tapFrame = tap->frame;
  // Takes out the press and the release on that frame together, so the replay does not get a
  // release whose press is gone.
  record.events.erase(std::remove_if(record.events.begin(), record.events.end(),
                                     [&](const desktop::RecordedEvent& e) {
                                       return e.kind == "input" && e.frame == tapFrame &&
                                              (e.input.kind == engine::InputEvent::Kind::TouchBegan ||
                                               e.input.kind == engine::InputEvent::Kind::TouchEnded);
                                     }),
                      record.events.end());
  Replayed r = replay(record, "edited");
  EXPECT_EQ(r.status, desktop::kReplayDiverged);
  EXPECT_EQ(r.matched, 1) << "the first ball is as recorded";
  // The colon closes the number: a search for "at ball 2:" does not accept "at ball 20:".
  EXPECT_NE(r.divergence.find("at ball " + std::to_string(second.ball) + ":"), std::string::npos) << r.divergence;
}

}  // namespace
