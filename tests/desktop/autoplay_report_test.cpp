// The autoplay report's JSON: written, read back, refused when malformed, and filled from
// the desktop host's call log.
#include "desktop/report.h"
#include "desktop/report_json.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using desktop::AutoplayReport;
using desktop::Json;

// Takes a filled report through JSON text and files and back, builds its event and call lists from
// a host call log, and tries the JSON reader and writer by themselves. Parsing and reading give an
// empty optional on failure and put the reason in a string, which the refusal tests search for a
// telling phrase. This sample is the shared input: its fields mostly hold distinct values, so that
// two swapped fields show up in a comparison, and one event contains characters that JSON must
// escape.
AutoplayReport sampleReport() {
  AutoplayReport r;
  r.mode = "chase";
  // All 64 bits set, shifted right once, is 9223372036854775807, the largest value that still fits
  // a signed 64-bit integer. The seed test goes beyond it.
  r.seed = 18446744073709551615ull >> 1;
  r.result = desktop::results::kTied;
  r.runs = 40;
  r.wickets = 2;
  r.balls = 18;
  r.target = 41;
  r.overs = 3;
  r.wicketsAvailable = 5;
  r.coinsBefore = 500;
  r.coinsAfter = 600;
  r.energyBefore = 100;
  r.energyAfter = 90;
  r.highScoreQuickPlay = 12;
  r.highScoreTournament = 0;
  r.resumed = false;
  r.tournamentSaved = true;
  r.frames = 12345;
  r.swings = 17;
  r.hits = 15;
  r.forcedPresses = 1;
  r.screens = {17, 5, 5, 4};
  r.events = {"ACTUAL_INGAME/PLAY_TYPE/CHALLENGE_FRIENDS", "LEVEL_TIED_FRND_PLAY2",
              "quote \" backslash \\ tab \t newline \n"};
  r.hostCalls = {"decideChallengeResult(40)", "getRandomBuddy()"};
  // Thirteen entries, the same length the match tests require of a played report.
  r.matchRecords = {1, 18, 40, 0, 1, 0, 30, 0, 0, 0, 0, 0, 0};
  r.error = "";
  return r;
}

TEST(AutoplayReport, RoundTripsThroughItsJsonText) {
  const AutoplayReport r = sampleReport();
  const std::string text = desktop::dumpJson(desktop::reportToJson(r), 2);
  std::string error;
  std::optional<Json> parsed = desktop::parseJson(text, &error);
  ASSERT_TRUE(parsed) << error;
  std::optional<AutoplayReport> back = desktop::reportFromJson(*parsed, &error);
  ASSERT_TRUE(back) << error;
  // The whole report is compared, so a field that is written but not read back, or the reverse,
  // fails here when its sample value differs from the default.
  EXPECT_EQ(*back, r);
}

// These names are a contract with readers outside the program: renaming one in both writer and
// reader would still pass the round trip, but not this.
TEST(AutoplayReport, CarriesTheKeysOutsideToolsReadUnderTheirNames) {
  const Json j = desktop::reportToJson(sampleReport());
  for (const char* key : {"mode", "result", "runs", "wickets", "balls", "coins_before",
                          "coins_after", "events"})
    EXPECT_TRUE(j.contains(key)) << key;
  EXPECT_EQ(j["result"], "tied");
  EXPECT_EQ(j["coins_after"], 600);
  ASSERT_TRUE(j["events"].is_array());
  EXPECT_EQ(j["events"].front(), "ACTUAL_INGAME/PLAY_TYPE/CHALLENGE_FRIENDS");
}

TEST(AutoplayReport, WritesAnUnsignedSeedExactlyAndRefusesOneOutOfRange) {
  AutoplayReport r = sampleReport();
  // The largest unsigned 64-bit value does not fit a signed one, so a writer going through a
  // signed integer would print -1, and one going through a double would lose the last digits.
  r.seed = 18446744073709551615ull;
  const std::string text = desktop::dumpJson(desktop::reportToJson(r), 2);
  // The comma belongs to the search: it shows that the number ends there, with no fraction or
  // exponent.
  EXPECT_NE(text.find("\"seed\": 18446744073709551615,"), std::string::npos) << text;
  std::string error;
  auto back = desktop::reportFromJson(*desktop::parseJson(text, &error), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->seed, r.seed);
  // A negative seed, or runs beyond an int, is a mistyped value, not a wrapped one.
  for (const char* key : {"seed", "runs"}) {
    desktop::Json j = desktop::reportToJson(r);
    // Both values would slip through a plain cast: -1 would become the largest seed, and
    // 4294967296, which is 2 to the 32nd, would become 0 runs. Each round starts from a good
    // report, so only one key is wrong.
    j[key] = std::string(key) == "seed" ? desktop::Json(-1) : desktop::Json(4294967296LL);
    EXPECT_FALSE(desktop::reportFromJson(j, &error)) << key;
    EXPECT_NE(error.find(key), std::string::npos) << error;
  }
}

TEST(AutoplayReport, FileIsWrittenWithItsDirectoriesAndReadBack) {
  // Neither "a" nor "b" is made here, so the write has to create the directories itself.
  auto dir = std::filesystem::path(std::getenv("TC_DATA_DIR")) / "report_file" / "a" / "b";
  const std::string path = (dir / "r.json").string();
  std::string error;
  ASSERT_TRUE(desktop::writeReportFile(path, sampleReport(), &error)) << error;
  std::optional<AutoplayReport> back = desktop::readReportFile(path, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, sampleReport());

  EXPECT_FALSE(desktop::readReportFile((dir / "missing.json").string(), &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  // A directory where the file should go cannot be written.
  EXPECT_FALSE(desktop::writeReportFile(dir.string(), sampleReport(), &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

struct BadReport {
  const char* text;
  // A part of the expected reason, not the whole message, so the wording around it may change.
  const char* mentions;
};

// GoogleTest finds this by argument-dependent lookup and prints the JSON text for a failed case;
// without it the struct would appear as raw bytes.
void PrintTo(const BadReport& c, std::ostream* os) { *os << c.text; }

class AutoplayReportRefused : public ::testing::TestWithParam<BadReport> {};

TEST_P(AutoplayReportRefused, WithAReason) {
  std::string error;
  std::optional<Json> j = desktop::parseJson(GetParam().text, &error);
  // The refusal may come from either stage. "[1, 2]" is valid JSON and is refused as a report,
  // while an object without its closing brace stops in the parser. Both leave their reason in the
  // same string.
  if (j) {
    EXPECT_FALSE(desktop::reportFromJson(*j, &error));
  }
  EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

// The cases also fix the order of the checks: with a good mode the missing seed is named, but a
// mode of the wrong type is reported before the seed is missed.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoplayReportRefused,
    ::testing::Values(BadReport{"[1, 2]", "a report is a JSON object"},
                      BadReport{"{\"mode\": \"quick\"}", "missing \"seed\""},
                      BadReport{R"({"mode": 3})", "\"mode\" has the wrong type"},
                      BadReport{"{\"mode\": \"quick\"", "expected '}'"},
                      BadReport{"", "unexpected end"},
                      BadReport{"{} x", "expected end of input"}));

TEST(AutoplayReport, EventsAndHostCallsComeFromTheCallLog) {
  std::vector<host::HostCallRecord> calls = {
      {"analytics.startSession", {std::string("KEY")}},
      {"analytics.logEvent", {std::string("LEVEL_PASSED_QUICKPLAY")}},
      {"FlurryWithEventParam",
       {std::string("PLAY_RES"), std::string("QP_RES"), std::string("PASSED")}},
      {"passTurnToFriend", {42}},
      {"ads.fetchAdHead", {std::string("float-1223")}},
      {"analytics.endSession", {}},
  };
  AutoplayReport r;
  // An entry already in the list has to be gone afterwards: the call log replaces the lists and
  // does not add to them.
  r.events = {"stale"};
  desktop::takeCallLog(calls, r);
  // A plain event keeps its name and the parts of a parameter event are joined with slashes. The
  // session calls appear in neither list.
  EXPECT_EQ(r.events, (std::vector<std::string>{"LEVEL_PASSED_QUICKPLAY", "PLAY_RES/QP_RES/PASSED"}));
  // Arguments are written by type, numbers bare and strings in quotes, which is the form the match
  // tests compare against.
  EXPECT_EQ(r.hostCalls,
            (std::vector<std::string>{"passTurnToFriend(42)", "ads.fetchAdHead(\"float-1223\")"}));
}

struct JsonCase {
  const char* text;
  const char* compact;  // the value written back without indentation
};

void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.text; }

class JsonText : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JsonText, ParsesAndWritesBack) {
  std::string error;
  std::optional<Json> j = desktop::parseJson(GetParam().text, &error);
  ASSERT_TRUE(j) << error;
  EXPECT_EQ(desktop::dumpJson(*j), GetParam().compact);
}

// 1e2 comes back as 100.0, so it stays a floating-point number when read again. The pair d83d,
// de00 combines into code point 1F600, four bytes in UTF-8. Members keep their written order, b
// before a, and a control character is escaped again.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonText,
    ::testing::Values(JsonCase{" null ", "null"}, JsonCase{"[true,false]", "[true,false]"},
                      JsonCase{"-12", "-12"}, JsonCase{"2.5", "2.5"}, JsonCase{"1e2", "100.0"},
                      JsonCase{R"("a\u00e9\ud83d\ude00\/")", "\"a\xc3\xa9\xf0\x9f\x98\x80/\""},
                      JsonCase{R"({"b":1,"a":[{}]})", R"({"b":1,"a":[{}]})"},
                      JsonCase{"\"\\u0001\"", "\"\\u0001\""},
                      JsonCase{"9223372036854775807", "9223372036854775807"}));

TEST(JsonText, RefusesMalformedText) {
  // A raw control character inside a string is refused, although the same character written as an
  // escape is accepted above.
  for (const char* bad : {"[1,]", "{\"a\" 1}", "tru", "\"open", "01x", "[1 2]", "-", "1.",
                          "\"\x01\"", "\"\\q\"", "{1:2}"}) {
    std::string error;
    EXPECT_FALSE(desktop::parseJson(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  // Deep nesting is refused instead of exhausting the stack.
  std::string error;
  EXPECT_FALSE(desktop::parseJson(std::string(100000, '[') + std::string(100000, ']'), &error));
  EXPECT_NE(error.find("deeper than 64"), std::string::npos) << error;
  // The limit is inclusive: 64 nested arrays still parse. The error argument may be left out.
  EXPECT_TRUE(desktop::parseJson(std::string(64, '[') + std::string(64, ']')));
}

TEST(JsonText, IndentedObjectsPutOneMemberOnALineAndKeepPlainListsTogether) {
  Json j = Json::object();
  j["list"] = {1, 2};
  j["name"] = "x";
  // The member keeps its first place, between list and rows, and only its value changes.
  j["name"] = "y";  // replaced, not repeated
  // An array holding an object is spread over lines, unlike the list of plain numbers above.
  j["rows"] = Json::array({Json::object({{"a", 1}})});
  EXPECT_EQ(desktop::dumpJson(j, 2),
            "{\n  \"list\": [1, 2],\n  \"name\": \"y\",\n  \"rows\": [\n    {\n      \"a\": 1\n    }\n  ]\n}");
}

}  // namespace
