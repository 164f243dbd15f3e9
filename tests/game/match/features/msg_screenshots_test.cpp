// Every message screen and the HUD drawn on a phone-sized and a large frame: nothing of a
// screen lies outside the frame, and the frames are saved as pictures (into
// $TC_SCREENSHOT_DIR when set) for a look by eye.
#include <string>
#include <vector>

#include "engine/sprite.h"
#include "game/match/features/match_screen_fixture.h"

using screentest::MatchScreenTest;
using screentest::Mode;

namespace {

// One picture to take. The name starts the saved picture's name, and a non-zero id is handed to
// addMsgScreen.
struct Shot {
  const char* name;
  int id;  // 0: the HUD during play
};

// The parameter is the frame size, so the one test body runs once for each size listed at the end.
class MsgScreenshotTest : public MatchScreenTest,
                          public ::testing::WithParamInterface<engine::Size> {
 protected:
  /// The world boxes of every visible picture and label of `root` that lie (partly) outside
  /// the frame, as text.
  std::vector<std::string> outside(engine::Node* root) {
    std::vector<std::string> out;
    const float w = gm->frameSize.width, h = gm->frameSize.height;
    // A return inside the lambda skips just the node being visited; the walk goes on to the
    // others.
    walk(root, [&](engine::Node* n) {
      auto* s = dynamic_cast<engine::Sprite*>(n);
      if (!s) return;
      // A node can be marked visible while an ancestor is hidden, so the whole parent chain is
      // checked, starting with the node itself.
      for (engine::Node* p = n; p; p = p->getParent())
        if (!p->isVisible()) return;
      const engine::Size cs = s->getContentSize();
      if (cs.width <= 0 || cs.height <= 0) return;
      // Mirroring can swap the two converted corners, so the minimum and maximum are taken per
      // axis before comparing with the frame.
      const engine::Vec2 a = s->convertToWorldSpace(engine::Vec2(0, 0));
      const engine::Vec2 b = s->convertToWorldSpace(engine::Vec2(cs.width, cs.height));
      const float minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
      const float minY = std::min(a.y, b.y), maxY = std::max(a.y, b.y);
      // Full-screen backdrops may overhang the frame; they are meant to cover it.
      if (cs.width >= w * 0.95f && cs.height >= h * 0.8f) return;
      // Tolerance for rounding in the layout: on a 640 wide frame a right edge at 641.5 still
      // passes, while 642 is reported.
      const float slack = 1.5f;
      if (minX < -slack || minY < -slack || maxX > w + slack || maxY > h + slack) {
        std::string what = "sprite";
        if (auto* l = dynamic_cast<engine::Label*>(s)) what = "label \"" + l->getString() + "\"";
        // Only the four numbers go through the fixed buffer. The label text is joined as a
        // std::string, so a long text is neither cut nor able to overrun it.
        char box[128];
        std::snprintf(box, sizeof box, " [%.0f,%.0f - %.0f,%.0f]", minX, minY, maxX, maxY);
        out.push_back(what + box);
      }
    });
    return out;
  }
};

TEST_P(MsgScreenshotTest, EveryScreenFitsTheFrame) {
  const engine::Size size = GetParam();
  launch(size);
  // The screens each mode is checked with, shown in this order within one running match. Some shot
  // names return in several modes, which is why the mode name becomes part of the picture's name.
  const struct {
    Mode mode;
    const char* modeName;
    std::vector<Shot> shots;
  } matches[] = {
      {Mode::QuickPlay,
       "quick_play",
       {{"hud", 0},
        {"msg17_setup_addons", MSG_MATCH_SETUP_ADDONS},
        {"msg01_setup", MSG_MATCH_SETUP},
        {"msg02_restart", MSG_RESTART},
        {"msg05_over_up", MSG_OVER_UP},
        {"msg15_paused", MSG_PAUSED},
        {"msg03_won", MSG_MATCH_WON},
        {"msg04_over", MSG_MATCH_OVER}}},
      {Mode::Tournament,
       "tournament",
       {{"hud", 0},
        {"msg14_addons", MSG_ADDONS},
        {"msg05_over_up", MSG_OVER_UP},
        {"msg06_milestone", MSG_MILESTONE},
        {"msg07_spin_wheel", MSG_SPIN_WHEEL},
        {"msg08_scoreboard", MSG_SCOREBOARD},
        {"msg09_challenge_offer", MSG_MINI_CH_OFFER},
        {"msg10_challenge_passed", MSG_MINI_CH_PASSED},
        {"msg11_challenge_failed", MSG_MINI_CH_FAILED},
        {"msg12_no_ball_review", MSG_NB_REVIEW},
        {"msg13_extra_wicket", MSG_EXTRA_WICKET},
        {"msg15_paused", MSG_PAUSED},
        {"msg04_over", MSG_MATCH_OVER}}},
      {Mode::VersusFirst,
       "versus_first",
       {{"msg17_setup_addons", MSG_MATCH_SETUP_ADDONS}, {"msg04_over", MSG_MATCH_OVER}}},
      {Mode::VersusChase,
       "versus_chase",
       {{"hud", 0},
        {"msg17_setup_addons", MSG_MATCH_SETUP_ADDONS},
        {"msg03_won", MSG_MATCH_WON},
        {"msg04_over", MSG_MATCH_OVER}}},
  };
  // With the shot and mode in front this gives names such as "msg04_over_quick_play_640x960", so
  // pictures of different frames do not overwrite each other.
  const std::string suffix = "_" + std::to_string(static_cast<int>(size.width)) + "x" +
                             std::to_string(static_cast<int>(size.height));
  for (const auto& match : matches) {
    startPlaying(match.mode);
    ASSERT_NE(layer, nullptr);
    // Figures that make the rows and numbers realistic.
    layer->m_curScore = 137;
    // The rows below agree with these totals: 64 + 52 + 21 = 137 runs and 40 + 30 + 7 = 77 balls.
    // Wicket 2 is also the index of the last row filled.
    layer->m_wicket = 2;
    layer->m_numBalls = 77;
    layer->runs_in_over = 18;
    layer->myPlayScoreData[0] = {64, 3, 6, 40, 0, 10, 10, 0};
    layer->myPlayScoreData[1] = {52, 2, 5, 30, 0, 10, 10, 0};
    layer->myPlayScoreData[2] = {21, 1, 2, 7, 0, 0, 0, 0};
    // The labels are refreshed after the fields are set, so that the pictures show these figures.
    layer->updateScoreLabels();
    layer->updatePlayerScore(layer->m_wicket);
    for (const Shot& shot : match.shots) {
      const std::string name = std::string(shot.name) + "_" + match.modeName + suffix;
      SCOPED_TRACE(name);
      if (shot.id != 0) {
        layer->addMsgScreen(shot.id);
        // Stops the test if another screen is up, since the box check and the picture would then
        // describe the wrong one.
        ASSERT_EQ(gm->ingame_msg_state, shot.id);
        // Comparing with an empty list, rather than asking whether it is empty, makes a failure
        // print each offending box.
        EXPECT_EQ(outside(screen()), std::vector<std::string>{});
      } else {
        // Only children at the HUD's z order or above are measured; whatever lies below them may
        // reach past the frame.
        for (engine::Node* child : layer->getChildren())
          if (child->getLocalZOrder() >= hud::kHudZ) {
            EXPECT_EQ(outside(child), std::vector<std::string>{});
          }
      }
      EXPECT_TRUE(screenshot(name));
      // Removed only after the picture is taken, and before the next shot adds its own screen.
      if (shot.id != 0) layer->removeMsgScreen();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, MsgScreenshotTest,
                         ::testing::Values(engine::Size(640, 960), engine::Size(1080, 1920)),
                         [](const auto& frame) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, hence a plain "640x960".
                           return std::to_string(static_cast<int>(frame.param.width)) + "x" +
                                  std::to_string(static_cast<int>(frame.param.height));
                         });

}  // namespace
