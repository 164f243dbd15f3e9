// A picture, frame, sheet or sound that is missing or broken is asked for again and again
// (every frame, every ball): the log says so once per name, not once per request.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/view.h"

namespace {

class AssetLogOnceTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Director::shared().reset();
    engine::View* view = engine::View::createHeadless(engine::Size(640, 960), "log-once");
    ASSERT_NE(view, nullptr);
    engine::Director::shared().setView(view);
    engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
  }
  void TearDown() override {
    engine::setLogSink(nullptr);
    engine::Director::shared().reset();
  }
  int linesNaming(const std::string& name) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(name) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;
};

TEST_F(AssetLogOnceTest, EachMissingOrBrokenAssetIsLoggedOncePerName) {
  const std::string dir = testing::TempDir();
  const std::string garbage = dir + "garbage_picture.png";
  std::ofstream(garbage, std::ios::binary) << std::string(300, '\x42');
  const std::string brokenSheet = dir + "broken_sheet.plist";
  std::ofstream(brokenSheet) << "<plist><dict><key>frames</key><dict>";

  struct Case {
    const char* name;  // what the log line names
    std::function<void()> ask;
  };
  const std::vector<Case> cases = {
      {"no_such_picture.png", [] { engine::Sprite::create("no_such_picture.png"); }},
      {"garbage_picture.png", [&] { engine::Sprite::create(garbage); }},
      {"no_such_frame.png", [] { engine::Sprite::createWithSpriteFrameName("no_such_frame.png"); }},
      {"broken_sheet.plist", [&] { engine::SpriteFrameCache::shared().addSpriteFramesWithFile(brokenSheet); }},
      {"no_such_sound.mp3", [] { engine::Audio::shared().playEffect("no_such_sound.mp3"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int frame = 0; frame < 200; ++frame) c.ask();
    EXPECT_EQ(linesNaming(c.name), 1);
  }
  // Another name is news again.
  engine::Sprite::create("another_missing.png");
  EXPECT_EQ(linesNaming("another_missing.png"), 1);
}

}  // namespace
