// The player is told, once, in a toast on the screen, when the game cannot save during play:
// the toast reads the plain reason, whole within its box; further failed commits and a
// recovery show nothing more; what was played while saving failed reaches the file once the
// fault clears.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "engine/sprite.h"
#include "fault_vfs.h"
#include "game/hosted_fixture.h"
#include "game/menus/main_menu_layer.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct NoticeCase {
  const char* name;
  int code;
  int err;
  const char* message;
};

class StoreNoticeTest : public testsupport::HostedGameTest, public testing::WithParamInterface<NoticeCase> {
 protected:
  void SetUp() override {
    // The shim must be SQLite's default before the store opens its file.
    testsupport::clearFaults();
    HostedGameTest::SetUp();
  }
  void TearDown() override {
    testsupport::clearFaults();
    HostedGameTest::TearDown();
  }
  static void step(int frames) {
    for (int i = 0; i < frames; ++i) engine::Director::shared().stepFrame(kFrame);
  }
  // Toasts on the running screen showing `message` (a toast is a sprite holding its label).
  static std::vector<const engine::Label*> toastsReading(const std::string& message) {
    std::vector<const engine::Label*> found;
    for (engine::Label* l : descendantsOf<engine::Label>(engine::Director::shared().getRunningScene()))
      if (l->getString() == message && dynamic_cast<engine::Sprite*>(l->getParent())) found.push_back(l);
    return found;
  }
  // Steps `frames` frames; the toasts reading `message` seen on the way, each counted once.
  static std::size_t toastsOver(int frames, const std::string& message) {
    std::set<const engine::Label*> seen;
    for (int i = 0; i < frames; ++i) {
      engine::Director::shared().stepFrame(kFrame);
      for (const engine::Label* l : toastsReading(message)) seen.insert(l);
    }
    return seen.size();
  }
};

TEST_P(StoreNoticeTest, FailingCommitsDuringPlayAreToldOnceAndNothingIsLost) {
  const NoticeCase& c = GetParam();
  ASSERT_TRUE(launchApp());
  step(40);
  auto* menu = runningLayer<MainMenuLayer>();
  ASSERT_NE(menu, nullptr);
  if (menu->overlayLayer) {
    ASSERT_TRUE(tapNode(itemWithCaption(menu->overlayLayer, "CONTINUE")));
  }
  step(5);
  ASSERT_TRUE(toastsReading(c.message).empty());

  testsupport::FaultPlan plan;
  plan.under = storeDir;
  plan.writeCode = c.code;
  plan.writeErrno = c.err;
  testsupport::setFaultPlan(plan);
  // The player opens and closes the settings drop-down, which the game keeps in the store;
  // every commit of it fails, and is retried.
  ASSERT_TRUE(tapNode(menu->settingsToggle));
  step(2);  // the failed commit is noticed; the toast is built on the next frame
  const std::vector<const engine::Label*> shownNow = toastsReading(c.message);
  ASSERT_EQ(shownNow.size(), 1u);
  {
    // Readable whole: its lines fit the toast's text box (none cut off at the edges).
    const engine::Label* l = shownNow[0];
    engine::Label* lines = engine::Label::create(l->getString(), l->getFontName(), l->getFontSize(),
                                                 engine::Size(l->getDimensions().width, 0));
    EXPECT_LE(lines->getContentSize().height, l->getDimensions().height);
  }
  savePictureIfAsked(std::string("store_notice_") + c.name);
  std::size_t toasts = 1;
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(tapNode(menu->settingsToggle));
    toasts = std::max(toasts, toastsOver(2 * engine::Store::kRetryFrames, c.message));
  }
  EXPECT_EQ(toasts, 1u) << "told once, not at every failed commit";

  // The fault clears and saving resumes; failing again later tells nothing new either.
  testsupport::clearFaults();
  step(2 * engine::Store::kRetryFrames);
  EXPECT_FALSE(store().isCommitFailing());
  testsupport::setFaultPlan(plan);
  ASSERT_TRUE(tapNode(menu->settingsToggle));
  EXPECT_EQ(toastsOver(3 * engine::Store::kRetryFrames, c.message), 0u);
  EXPECT_TRUE(store().isCommitFailing());
  testsupport::clearFaults();
  step(2 * engine::Store::kRetryFrames);
  const std::string shown = menu->isSettingsOpen ? "true" : "false";

  app.reset();
  EXPECT_EQ(store().close(), 0u);
  engine::Store again;
  again.setLocation(storeDir);
  again.ensureOpen();
  EXPECT_EQ(again.getString("Settings"), shown) << "the last change reached the file";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StoreNoticeTest,
    testing::Values(NoticeCase{"full_disk", SQLITE_FULL, ENOSPC,
                               "Cannot save: the disk is full. Play goes on; saving resumes when possible."},
                    NoticeCase{"io_error", SQLITE_IOERR_WRITE, EIO,
                               "Cannot save: an input/output error. Play goes on; saving resumes when possible."}),
    [](const testing::TestParamInfo<NoticeCase>& i) { return std::string(i.param.name); });

}  // namespace
