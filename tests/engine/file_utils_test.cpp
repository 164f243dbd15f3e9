/*
 * Checks file lookup, search path lists, the choice of the writable folder, whole-file reads and
 * the name filter against real files in temporary folders. The fixture works on the process-wide
 * shared instance, so it saves the resource root, the search paths and the environment before a
 * test and puts them back afterwards. A test lays out files below its temporary root, sets the
 * search paths and compares the answers with full paths built from that root. The name filter is
 * static and touches no files, so its test needs no fixture.
 */
#include "engine/file_utils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using engine::FileUtils;

std::string makeTempDir() {
  // mkdtemp writes the chosen name over the X's, so the template has to be a writable array and
  // not a pointer to a literal.
  char tmpl[] = "/tmp/tc-files-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  // The trailing slash lets tests append relative names directly; a failed mkdtemp gives an empty
  // string.
  return dir ? std::string(dir) + "/" : std::string();
}

void writeFile(const std::string& path, const std::string& text) {
  // The output stream does not create folders, so the parent comes first: for "/tmp/d/hd/a.png" it
  // is "/tmp/d/hd". The path must contain a slash, or the whole of it would be taken as the
  // folder.
  FileUtils::createDirectories(path.substr(0, path.rfind('/')));
  // The unnamed stream is closed at the end of the statement, so the bytes can be read back as
  // soon as this returns.
  std::ofstream(path, std::ios::binary) << text;
}

bool isDir(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Restores the shared instance and the environment a test changed.
class FileUtilsTest : public testing::Test {
 protected:
  void SetUp() override {
    root = makeTempDir();
    savedRoot = fu.getResourceRoot();
    savedPaths = fu.getSearchPaths();
    for (const char* name : {"TC_DATA_DIR", "XDG_DATA_HOME", "HOME", "TC_RESOURCE_ROOT"}) {
      const char* v = std::getenv(name);
      // The optional keeps an unset variable apart from one set to an empty string. The value is
      // copied because a later setenv may invalidate the pointer from getenv.
      savedEnv.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    fu.setResourceRoot(root);
    fu.setSearchPaths({});
  }
  void TearDown() override {
    for (auto& [name, value] : savedEnv) {
      // A variable that was unset must be removed again; setting it to "" would leave it present
      // for later tests.
      if (value) setenv(name, value->c_str(), 1); else unsetenv(name);
    }
    fu.setResourceRoot(savedRoot);
    fu.setSearchPaths(savedPaths);
    fu.setDataFolderName("app");
    // An empty override makes the path follow the environment and the folder name, both of which
    // are already put back here.
    fu.setWritablePath("");
  }

  FileUtils& fu = FileUtils::shared();
  std::string root, savedRoot;
  std::vector<std::string> savedPaths;
  std::vector<std::pair<const char*, std::optional<std::string>>> savedEnv;
};

TEST_F(FileUtilsTest, NamesAreSearchedInThePathsInOrderThenInTheRoot) {
  writeFile(root + "hd/both.png", "hd");
  writeFile(root + "greedygame/both.png", "gg");
  writeFile(root + "greedygame/gg_only.png", "gg");
  writeFile(root + "both.png", "root");
  writeFile(root + "root_only.png", "root");
  writeFile(root + "hd/fonts/Modern Grotesk.ttf", "font");
  ::mkdir((root + "hd/adir.png").c_str(), 0755);
  std::string outside = makeTempDir();
  writeFile(outside + "abs.png", "abs");
  // The entries cover a relative path without a slash, one with it, and an absolute folder; the
  // relative ones are looked up below the root.
  fu.setSearchPaths({"hd", "greedygame/", outside});

  struct Case {
    std::string name, expected;
  };
  // both.png exists in three places and the earliest search path wins, with the root coming last.
  // adir.png is a directory, so it does not count as a file even though the name exists.
  const std::vector<Case> cases = {
      {"both.png", root + "hd/both.png"},
      {"gg_only.png", root + "greedygame/gg_only.png"},
      {"root_only.png", root + "root_only.png"},
      {"fonts/Modern Grotesk.ttf", root + "hd/fonts/Modern Grotesk.ttf"},
      {"abs.png", outside + "abs.png"},
      {outside + "abs.png", outside + "abs.png"},
      {"missing.png", ""},
      {outside + "missing.png", ""},
      {"adir.png", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fu.fullPathForFilename(c.name), c.expected) << c.name;
    EXPECT_EQ(fu.isFileExist(c.name), !c.expected.empty()) << c.name;
  }
}

TEST_F(FileUtilsTest, SearchPathsKeepTheirOrderAndSkipRepeatsAndEmptyEntries) {
  // Once the slash is added, "hd" and "hd/" are the same entry, so these four entries leave two.
  fu.setSearchPaths({"hd", "", "hd/", "sd"});
  EXPECT_EQ(fu.getSearchPaths(), (std::vector<std::string>{"hd/", "sd/"}));
  // The main menu appends its path each time it is built; the list does not grow.
  for (int i = 0; i < 3; ++i) fu.addSearchPath("greedygame");
  EXPECT_EQ(fu.getSearchPaths(), (std::vector<std::string>{"hd/", "sd/", "greedygame/"}));
}

TEST_F(FileUtilsTest, ResourceRootDefaultsToTheEnvironment) {
  setenv("TC_RESOURCE_ROOT", "/opt/tc/res", 1);
  fu.setResourceRoot("");
  EXPECT_EQ(fu.getResourceRoot(), "/opt/tc/res/");
}

TEST_F(FileUtilsTest, WritablePathFollowsTheOverrideThenTheEnvironmentAndIsCreated) {
  std::string base = makeTempDir();
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string expected;
  };
  fu.setDataFolderName("some-game");
  // The rows run in order and build on each other: TC_DATA_DIR stays set until the next row clears
  // it, and the last row still uses the HOME of the row before. The folder name is appended to the
  // XDG_DATA_HOME and HOME locations, but not to the setter's path or TC_DATA_DIR.
  const std::vector<Case> cases = {
      {"setter", [&] { fu.setWritablePath(base + "override/deep"); }, base + "override/deep/"},
      {"TC_DATA_DIR",
       [&] { setenv("TC_DATA_DIR", (base + "data").c_str(), 1); fu.setWritablePath(""); },
       base + "data/"},
      {"XDG_DATA_HOME",
       [&] {
         unsetenv("TC_DATA_DIR");
         setenv("XDG_DATA_HOME", (base + "xdg").c_str(), 1);
         fu.setWritablePath("");
       },
       base + "xdg/some-game/"},
      {"HOME",
       [&] {
         unsetenv("TC_DATA_DIR");
         unsetenv("XDG_DATA_HOME");
         setenv("HOME", (base + "home").c_str(), 1);
         fu.setWritablePath("");
       },
       base + "home/.local/share/some-game/"},
      {"a folder name that is not one plain name",
       [&] { fu.setDataFolderName("../elsewhere"); fu.setWritablePath(""); },
       base + "home/.local/share/app/"},
  };
  for (const auto& c : cases) {
    c.arrange();
    EXPECT_EQ(fu.getWritablePath(), c.expected) << c.name;
    EXPECT_TRUE(isDir(c.expected)) << c.name;
  }
}

TEST_F(FileUtilsTest, ReadsWholeFilesAndTellsAMissingOne) {
  // The explicit length of 13 is 11 characters of text plus the bytes 0 and 0xff; without it the
  // string would end at the zero byte.
  std::string bytes("line1\nline2\0\xff", 13);
  writeFile(root + "hd/data.bin", bytes);
  writeFile(root + "empty.txt", "");
  fu.setSearchPaths({"hd"});
  bool ok = false;
  EXPECT_EQ(fu.readText("data.bin", &ok), bytes);
  EXPECT_TRUE(ok);
  EXPECT_EQ(fu.readBytes("data.bin", &ok), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  EXPECT_EQ(fu.readText("empty.txt", &ok), "");
  EXPECT_TRUE(ok);
  // A missing file and an empty one both read as "", so the flag is what tells them apart.
  EXPECT_EQ(fu.readText("nope.txt", &ok), "");
  EXPECT_FALSE(ok);
  EXPECT_TRUE(fu.readBytes("nope.txt", &ok).empty());
  EXPECT_FALSE(ok);
}

TEST(FileUtilsSafeNames, OnlyPlainRelativeNamesAreSafe) {
  struct Case {
    std::string name;
    bool safe;
  };
  // Dots inside a name are accepted, while "." or ".." as a whole path component is not. The
  // length of 10 keeps the zero byte inside the string, which a plain literal would cut at
  // "v1.png".
  const std::vector<Case> cases = {
      {"v1.png", true},
      {"banners/v2.png", true},
      {"a..b.png", true},
      {".hidden", true},
      {"", false},
      {"/etc/passwd", false},
      {"../UserDefault.sqlite", false},
      {"banners/../../x", false},
      {"..", false},
      {".", false},
      {"./v1.png", false},
      {"a//b", false},
      {"dir/", false},
      {"a\\..\\b", false},
      {std::string("v1.png\0.txt", 10), false},
      {"line\nbreak", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FileUtils::isSafeRelativeName(c.name), c.safe) << c.name;
}

}  // namespace
