// The remote configuration file: the catalogue of host-supplied keys, the project's own file,
// and what a designer's mistakes in a file lead to (the key and its line named, that key on
// its default, the rest of the file kept).
#include "host/remote_config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <set>
#include <string>

namespace {

using host::RemoteConfigValue;

// Checks how the remote configuration is read, from the project's file, from text given in the
// test and from single key=value settings. Parsing ends in one of two ways. A fault in one key
// adds a line to problems and the other keys are kept, while a fault in the syntax sets error and
// leaves the defaults in place. In both cases values holds the full catalogue, so a caller can
// look up any catalogue key.
TEST(RemoteConfigFile, TheProjectsFileGivesEveryCatalogueKeyAndNothingElse) {
  const std::string path = host::defaultRemoteConfigPath();
  ASSERT_FALSE(path.empty());
  host::RemoteConfigRead read = host::readRemoteConfigFile(path);
  ASSERT_TRUE(read.ok()) << read.error;
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(read.problems.empty()) << read.problems.front();
  // Every key written out, so a designer sees all there is to tune.
  std::ifstream in(path);
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration. The raw text is searched because a key left out of the file takes its default
  // without a problem line, so the parsed values could not show that it is missing.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const host::RemoteConfigKey& k : host::remoteConfigCatalogue())
    EXPECT_NE(text.find("\"" + k.name + "\":"), std::string::npos) << k.name << " is not in " << path;
  // The values the game divides by or needs to reach its screens.
  for (const char* key : {"EnergyRefillSecondsV19", "EnergyRefillAmountV19", "BallGapBetweenIngameAds",
                          "fb_login_show_probability", "EnergylossperplayV19_qp", "CoinsOnVideoWatch"})
    EXPECT_GT(std::get<int>(read.values.at(key)), 0) << key;
  EXPECT_FALSE(std::get<std::string>(read.values.at(host::kAnalyticsAppKeySetting)).empty())
      << "the analytics key's default lives in the file";
}

TEST(RemoteConfigFile, TheCatalogueNamesEachKeyOnceWithADefaultInsideItsRange) {
  std::set<std::string> names;
  for (const host::RemoteConfigKey& k : host::remoteConfigCatalogue()) {
    // insert().second is false when the name is already in the set, which is how a duplicate shows
    // up.
    EXPECT_TRUE(names.insert(k.name).second) << k.name << " twice";
    // checkRemoteValue returns an empty string for a value it accepts and the complaint otherwise.
    // A default outside its own range would be put in place of a refused value and be just as
    // wrong.
    EXPECT_EQ(host::checkRemoteValue(k, k.fallback), "") << k.name;
  }
  // The three video banners' ten keys each.
  for (const char* k : {"vb_enabled1", "vb_height2", "vb_text3", "vb_link3"})
    EXPECT_TRUE(host::findRemoteConfigKey(k)) << k;
  EXPECT_FALSE(host::findRemoteConfigKey("vb_enabled4"));
  EXPECT_FALSE(host::findRemoteConfigKey("GDS_MyVuduDarav")) << "the game's own keys are not the host's";
}

TEST(RemoteConfigFile, ReadsTheThreeKindsOfValueWithTheirEscapes) {
  host::RemoteConfigRead read = host::parseRemoteConfig(
      "{\n  \"IncentOn\": false,\n  \"CoinsForNbrStart\": -0,\n  \"EnergyRefillAmountV19\": 7,\n"
      "  \"fb_login_msg_str\": \"Log in\\nnow \\\"please\\\" \\u00e9\\ud83c\\udfcf\"\n}\n",
      "f.json");
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_TRUE(read.problems.empty());
  EXPECT_EQ(read.values.at("IncentOn"), RemoteConfigValue(false));
  EXPECT_EQ(read.values.at("CoinsForNbrStart"), RemoteConfigValue(0));
  EXPECT_EQ(read.values.at("EnergyRefillAmountV19"), RemoteConfigValue(7));
  EXPECT_EQ(read.values.at("fb_login_msg_str"),
            RemoteConfigValue(std::string("Log in\nnow \"please\" \xC3\xA9\xF0\x9F\x8F\x8F")));
  // Keys the file leaves out are on their defaults.
  EXPECT_EQ(read.values.at("CoinsForNbrMultiplier"), RemoteConfigValue(2));
  EXPECT_EQ(read.values.at("fb_invite_button_str"), RemoteConfigValue(std::string("INVITE FRIENDS")));
  // One entry per catalogue key, although the text names only four.
  EXPECT_EQ(read.values.size(), host::remoteConfigCatalogue().size());
}

TEST(RemoteConfigFile, HalfASurrogatePairReadsAsTheReplacementCharacter) {
  // Never as the bytes of a lone surrogate (or a code point past U+10FFFF), which are not UTF-8.
  const struct {
    const char* escaped;
    // Where the text goes on with A, the literal is split in two, because A is a hex digit and
    // would be taken as part of the escape before it.
    const char* text;
  } cases[] = {
      {"\\ud83c", "\xEF\xBF\xBD"},
      {"\\ud83cx", "\xEF\xBF\xBDx"},
      {"\\udfcf", "\xEF\xBF\xBD"},
      {"\\ud83c\\u0041", "\xEF\xBF\xBD" "A"},                 // the second escape is its own
      {"\\ud83c\\ud83c\\udfcf", "\xEF\xBF\xBD\xF0\x9F\x8F\x8F"},
      {"\\udfcf\\ud83c", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    // Adds the escape under test to any failure message, since all cases share the same lines.
    SCOPED_TRACE(c.escaped);
    const host::RemoteConfigRead read =
        host::parseRemoteConfig(std::string("{\"fb_login_msg_str\": \"") + c.escaped + "\"}", "f.json");
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.values.at("fb_login_msg_str"), RemoteConfigValue(std::string(c.text)));
  }
}

// A file that is sound JSON but has one fault in a key. For an unknown or repeated key there is no
// default to fall back to, so key names another one that the file leaves out and that must still
// have its default.
struct KeyProblem {
  const char* name;
  const char* text;       // the file
  const char* key;        // the key that falls back to its default
  RemoteConfigValue expected;
  const char* message;    // what the problem line says
};

void PrintTo(const KeyProblem& c, std::ostream* os) { *os << c.name; }

class RemoteConfigKeyProblem : public ::testing::TestWithParam<KeyProblem> {};

// Exactly one problem is expected, so a fault must not set off complaints about its neighbours.
// Each text also sets CoinsOnVideoWatch to 77, before or after the fault, to show that reading
// went on.
TEST_P(RemoteConfigKeyProblem, NamesTheKeyAndItsLineAndKeepsTheRestOfTheFile) {
  const KeyProblem& c = GetParam();
  host::RemoteConfigRead read = host::parseRemoteConfig(c.text, "designer.json");
  ASSERT_TRUE(read.ok()) << read.error;
  ASSERT_EQ(read.problems.size(), 1u);
  // A search for part of the line, so a case may give only the words that matter to it.
  EXPECT_NE(read.problems[0].find(c.message), std::string::npos) << read.problems[0];
  EXPECT_EQ(read.values.at(c.key), c.expected);
  // The line after the faulty one still counts.
  EXPECT_EQ(read.values.at("CoinsOnVideoWatch"), RemoteConfigValue(77));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteConfigKeyProblem,
    ::testing::Values(
        KeyProblem{"TextForANumber", "{\n\"CoinsForNbrStart\": \"60\",\n\"CoinsOnVideoWatch\": 77}",
                   "CoinsForNbrStart", 50,
                   "designer.json:2: CoinsForNbrStart: wants a whole number, not \"60\"; the default 50 is used"},
        KeyProblem{"NumberForABool", "{\"IncentOn\": 1,\n\"CoinsOnVideoWatch\": 77}", "IncentOn", false,
                   "designer.json:1: IncentOn: wants true or false, not 1"},
        KeyProblem{"Fraction", "{\n\n\"CoinsForNbrMultiplier\": 1.5, \"CoinsOnVideoWatch\": 77}",
                   "CoinsForNbrMultiplier", 2,
                   "designer.json:3: CoinsForNbrMultiplier: wants a whole number, not the number 1.5"},
        KeyProblem{"BelowItsRange", "{\"CoinsOnVideoWatch\": 77,\n \"CoinsForNbrMultiplier\": 0}",
                   "CoinsForNbrMultiplier", 2,
                   "designer.json:2: CoinsForNbrMultiplier: wants 1 to 100, not 0; the default 2 is used"},
        KeyProblem{"AboveItsRange", "{\"CoinsOnVideoWatch\": 77,\n\"DefColorIndexBowler\": 14}",
                   "DefColorIndexBowler", 1, "designer.json:2: DefColorIndexBowler: wants 0 to 13, not 14"},
        KeyProblem{"TooLargeForAnInt", "{\"EnergyRefillSecondsV19\": 99999999999,\n\"CoinsOnVideoWatch\": 77}",
                   "EnergyRefillSecondsV19", 0, "EnergyRefillSecondsV19: wants a whole number, not the number"},
        KeyProblem{"NullList", "{\"fb_login_msg_str\": [\"a\", {\"b\": 1}],\n\"CoinsOnVideoWatch\": 77}",
                   "fb_login_msg_str", std::string(), "fb_login_msg_str: wants a text, not a list"},
        KeyProblem{"Null", "{\"isFBEnabled\": null,\n\"CoinsOnVideoWatch\": 77}", "isFBEnabled", false,
                   "isFBEnabled: wants true or false, not null"},
        KeyProblem{"UnknownKey", "{\n\n\n\"CoinsForEverything\": 3,\n\"CoinsOnVideoWatch\": 77}",
                   "CoinsForNbrStart", 50,
                   "designer.json:4: CoinsForEverything: not a key of the remote configuration"},
        KeyProblem{"GivenTwice", "{\"CoinsOnVideoWatch\": 5,\n\"CoinsOnVideoWatch\": 77}", "CoinsForNbrStart",
                   50, "designer.json:2: CoinsOnVideoWatch: given again (first on line 1)"}));

// A text whose structure is broken, so that the parser cannot tell where the next key begins and
// gives up on the whole file.
struct FileProblem {
  const char* name;
  const char* text;
  const char* message;
};

void PrintTo(const FileProblem& c, std::ostream* os) { *os << c.name; }

class RemoteConfigFileProblem : public ::testing::TestWithParam<FileProblem> {};

TEST_P(RemoteConfigFileProblem, IsAnErrorOfTheWholeFileWithItsLine) {
  const FileProblem& c = GetParam();
  host::RemoteConfigRead read = host::parseRemoteConfig(c.text, "designer.json");
  ASSERT_FALSE(read.ok());
  EXPECT_NE(read.error.find(c.message), std::string::npos) << read.error;
  // In the Truncated case IncentOn has been read as true before the end is reached, yet values
  // must equal the defaults. Keys parsed before the error are thrown away.
  EXPECT_EQ(read.values, host::remoteConfigDefaults()) << "nothing half-read is used";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteConfigFileProblem,
    ::testing::Values(FileProblem{"Empty", "", "designer.json:1: expected the file to begin with {"},
                      FileProblem{"AList", "[1, 2]", "expected the file to begin with {, found '['"},
                      FileProblem{"MissingComma", "{\"IncentOn\": true\n\"isHonorOn\": true}",
                                  "designer.json:2: expected a , or the closing }"},
                      FileProblem{"TrailingComma", "{\"IncentOn\": true,\n}", "designer.json:2: expected a key"},
                      FileProblem{"UnquotedKey", "{IncentOn: true}", "expected a key in double quotes"},
                      FileProblem{"Unterminated", "{\n\"fb_login_msg_str\": \"Log in\n}",
                                  "designer.json:2: expected the closing \""},
                      FileProblem{"Truncated", "{\"IncentOn\": true,", "found the end of the file"},
                      FileProblem{"BareWord", "{\"IncentOn\": yes}", "expected a value"},
                      FileProblem{"TextAfterTheObject", "{}\n{}", "designer.json:2: expected nothing after"}));

TEST(RemoteConfigFile, AFileThatCannotBeOpenedIsAnError) {
  host::RemoteConfigRead read = host::readRemoteConfigFile("/nonexistent/remote_config.json");
  EXPECT_FALSE(read.ok());
  // The path is part of the message, so the reader learns which file was tried.
  EXPECT_NE(read.error.find("/nonexistent/remote_config.json: cannot be read"), std::string::npos);
}

TEST(RemoteConfigSetting, IsReadAsTheKeysType) {
  // Starts empty, not from the defaults: applyRemoteConfigSetting adds only the key it is given,
  // and at() would throw for one that was not stored.
  host::RemoteConfig config;
  EXPECT_EQ(host::applyRemoteConfigSetting("IncentOn=false", config), "");
  EXPECT_EQ(host::applyRemoteConfigSetting("CoinsOnVideoWatch=+25", config), "");
  // Only the first = separates key and value, so the text keeps its own: LOG IN=NOW.
  EXPECT_EQ(host::applyRemoteConfigSetting("fb_login_button_str=LOG IN=NOW", config), "");
  // The catalogue's type for the key decides, not the look of the value: 42 is stored as text
  // here, while +25 above becomes the number 25.
  EXPECT_EQ(host::applyRemoteConfigSetting("fb_invite_button_str=42", config), "") << "a text may be digits";
  EXPECT_EQ(config.at("IncentOn"), RemoteConfigValue(false));
  EXPECT_EQ(config.at("CoinsOnVideoWatch"), RemoteConfigValue(25));
  EXPECT_EQ(config.at("fb_login_button_str"), RemoteConfigValue(std::string("LOG IN=NOW")));
  EXPECT_EQ(config.at("fb_invite_button_str"), RemoteConfigValue(std::string("42")));
  // An empty value is no number, so a complaint comes back and the 25 set earlier stays.
  EXPECT_NE(host::applyRemoteConfigSetting("CoinsOnVideoWatch=", config), "");
  EXPECT_EQ(config.at("CoinsOnVideoWatch"), RemoteConfigValue(25)) << "a refused value changes nothing";
}

}  // namespace
