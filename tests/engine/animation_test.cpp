/*
 * Checks frame animations by running them on a sprite and reading back which picture it shows. The
 * fixture builds a sheet whose frames differ in position, loads it into the shared frame cache,
 * and steps a small stage by hand, so a test can compare the frames seen with an expected list.
 * Further tests cover how frame lists are built from names and files, and how the shared animation
 * cache holds its entries. That cache outlives a test, so the fixture empties it each time.
 */
#include "engine/animation.h"

#include <gtest/gtest.h>

#include "engine/actions_instant.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "render_test_support.h"

namespace {

using engine::Animate;
using engine::Animation;
using engine::AnimationCache;
using engine::RefPtr;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrame;
using engine::SpriteFrameCache;

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_stage = std::make_unique<rtest::Stage>(32, 32);
    // A sheet of five frames "step_1.png" .. "step_5.png", each 4 x 4 but of growing width
    // in the sheet, so a sprite's texture rectangle tells which frame it shows.
    rtest::writeSolidPng("steps.png", 64, 8, {255, 255, 255, 255});
    // Frame N lies at x = 10 * N in the sheet, which shown() later divides back into N.
    std::vector<rtest::SheetFrame> frames;
    for (int i = 1; i <= 5; ++i)
      frames.emplace_back("step_" + std::to_string(i) + ".png",
                          "{{" + std::to_string(i * 10) + ",0},{4,4}}");
    rtest::writeText("steps.plist", rtest::sheetText(frames, "steps.png"));
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile(rtest::dataPath("steps.plist")));
    m_sprite = Sprite::create(rtest::writeSolidPng("rest.png", 6, 6, {9, 9, 9, 255}));
    m_stage->scene()->addChild(m_sprite);
  }
  void TearDown() override {
    // Entries left in the cache would reach the next test; they are dropped while the stage still
    // exists.
    AnimationCache::shared().removeAllAnimations();
    m_stage.reset();
  }

  // Which "step_N.png" the sprite shows (N), 0 for the resting picture, -1 for anything else.
  int shown() const {
    // The resting picture is 6 x 6 and the sheet frames 4 x 4, so the size alone tells it apart.
    if (m_sprite->getContentSize() == Size(6, 6)) return 0;
    const float x = m_sprite->getTextureRect().origin.x;
    return (x >= 10 && x <= 50) ? static_cast<int>(x / 10) : -1;
  }

  Animation* steps(int count, float delay, int loops) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back("step_" + std::to_string(i) + ".png");
    return Animation::createWithFrameNames(names, delay, loops);
  }

  std::unique_ptr<rtest::Stage> m_stage;
  Sprite* m_sprite = nullptr;
};

TEST_F(AnimationTest, FramesFollowTheClockAtExactSteps) {
  struct Case {
    const char* what;
    int frames;
    int loops;
    float dt;
    std::vector<int> expected;  // shown after the start and after each step
  };
  // A frame is shown from its start time on, and the last one stays when the action ends. With
  // 1/60 s steps a 0.1 s frame lasts six steps, so the list has 1 for the start and five steps,
  // then 2 from the sixth step; rounding must not shift this by a step.
  const Case cases[] = {
      {"one pass", 3, 1, 0.1f, {1, 2, 3, 3}},
      {"two loops", 3, 2, 0.1f, {1, 2, 3, 1, 2, 3, 3}},
      {"half-frame steps", 2, 1, 0.05f, {1, 1, 2, 2, 2}},
      {"sixtieth-second frames", 2, 1, 1.0f / 60, {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_sprite->stopAllActions();
    m_sprite->setTexture(rtest::dataPath("rest.png"));
    Animate* animate = Animate::create(steps(c.frames, 0.1f, c.loops));
    ASSERT_NE(animate, nullptr);
    // The node lets go of a finished action, so this reference keeps it readable for isDone()
    // below.
    RefPtr<Animate> held = animate;
    m_sprite->runAction(animate);
    // Read before any step: running the action shows the first frame at once.
    std::vector<int> seen = {shown()};
    for (std::size_t i = 1; i < c.expected.size(); ++i) {
      m_stage->step(c.dt);
      seen.push_back(shown());
    }
    EXPECT_EQ(seen, c.expected);
    EXPECT_TRUE(held->isDone() || m_sprite->getNumberOfRunningActions() == 0);
    EXPECT_EQ(m_sprite->getNumberOfRunningActions(), 0u);
  }
}

TEST_F(AnimationTest, ForeverLoopsUntilStopped) {
  m_sprite->runAction(Animate::create(steps(3, 0.1f, Animation::kLoopForever)));
  std::vector<int> seen = {shown()};
  for (int i = 0; i < 7; ++i) {
    m_stage->step(0.1f);
    seen.push_back(shown());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2}));
  for (int i = 0; i < 600; ++i) m_stage->step(1.0f / 60);  // ten more seconds: still going
  EXPECT_EQ(m_sprite->getNumberOfRunningActions(), 1u);
  m_sprite->stopAllActions();
  EXPECT_EQ(m_sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimationTest, RestoringBringsBackTheEarlierPictureAtTheEndOrOnStop) {
  struct Case {
    const char* what;
    bool restore;
    int stepsBeforeStop;  // -1: run to the end
    int expectAfter;
  };
  const Case cases[] = {
      {"restored at the end", true, -1, 0},
      {"kept at the end", false, -1, 3},
      {"restored when stopped", true, 1, 0},
      {"left mid-way when stopped", false, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_sprite->setTexture(rtest::dataPath("rest.png"));
    Animation* animation = steps(3, 0.1f, 1);
    animation->setRestoreOriginalFrame(c.restore);
    m_sprite->runAction(Animate::create(animation));
    if (c.stepsBeforeStop < 0) {
      // The frames take 0.3 s, so the fourth step goes past the end.
      for (int i = 0; i < 4; ++i) m_stage->step(0.1f);
    } else {
      for (int i = 0; i < c.stepsBeforeStop; ++i) m_stage->step(0.1f);
      // One step has moved on to frame 2. Stopping must put the old picture back only when
      // restoring was asked for.
      m_sprite->stopAllActions();
    }
    EXPECT_EQ(shown(), c.expectAfter);
    if (c.expectAfter == 0) {
      EXPECT_EQ(m_sprite->getContentSize(), Size(6, 6));
    }
  }
}

TEST_F(AnimationTest, AnimateInASequenceRunsItsFramesThenTheNextAction) {
  int done = 0;
  // shown() cannot return -2, so the last check fails if the callback never ran.
  int shownAtDone = -2;
  m_sprite->runAction(engine::Sequence::create(
      Animate::create(steps(4, 0.1f, 1)), engine::CallFunc::create([&] {
        ++done;
        shownAtDone = shown();
      })));
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    m_stage->step(0.1f);
    seen.push_back(shown());
  }
  // The start is not recorded here, so the list begins with frame 2. The callback comes at 0.4 s
  // and still sees frame 4.
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 4, 4}));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(shownAtDone, 4);
}

TEST_F(AnimationTest, NumberedNamesAndFilesBuildTheFrameList) {
  // Frame names, counting up and down.
  EXPECT_EQ(Animation::createWithNumberedFrameNames("step_%d.png", 2, 4, 0.1f)->getFrames().size(), 3u);
  Animation* down = Animation::createWithNumberedFrameNames("step_%d.png", 5, 1, 0.1f);
  ASSERT_EQ(down->getFrames().size(), 5u);
  EXPECT_EQ(down->getFrames()[0].get(), SpriteFrameCache::shared().getSpriteFrameByName("step_5.png"));

  // Files: each picture is one whole frame; a missing one is skipped with its log line.
  for (int i = 1; i <= 3; ++i)
    rtest::writeSolidPng("cheer0" + std::to_string(i) + ".png", 3 + i, 5, {1, 2, 3, 255});
  rtest::LogCapture log;
  Animation* files = Animation::createWithNumberedFiles(rtest::dataPath("cheer0%d.png"), 1, 4, 0.16f,
                                                        Animation::kLoopForever);
  ASSERT_EQ(files->getFrames().size(), 3u);
  // The pictures are 3 + i pixels wide, so the third is 6 x 5.
  EXPECT_EQ(files->getFrames()[2]->getOriginalSizeInPixels(), Size(6, 5));
  EXPECT_EQ(files->getLoops(), Animation::kLoopForever);
  // Three loaded frames of 0.16 s each; the missing fourth adds no time, and endless looping does
  // not change the length of one pass.
  EXPECT_FLOAT_EQ(files->getDuration(), 0.48f);
  EXPECT_EQ(log.count("cheer04.png"), 1);

  // A pattern that is not one integer conversion gives no frames (and no Animate).
  for (const char* bad : {"step_%s.png", "step.png", "step_%d_%d.png", "step_%n.png"}) {
    // There is one integer to fill in, so a pattern with another conversion, or with none or two,
    // must be refused before it is used for formatting.
    Animation* empty = Animation::createWithNumberedFrameNames(bad, 1, 2, 0.1f);
    EXPECT_TRUE(empty->getFrames().empty()) << bad;
    EXPECT_EQ(Animate::create(empty), nullptr) << bad;
  }
  // Expanded, this pattern would name step_01%.png, which the sheet does not have, so the list is
  // empty in any case.
  EXPECT_EQ(Animation::createWithNumberedFrameNames("step_%02d%%.png", 1, 1, 0.1f)->getFrames().size(), 0u);
}

TEST_F(AnimationTest, UnknownFramesAreSkippedAndEmptyAnimationsDoNotRun) {
  rtest::LogCapture log;
  Animation* animation =
      Animation::createWithFrameNames({"step_1.png", "missing.png", "step_2.png"}, 0.1f);
  EXPECT_EQ(animation->getFrames().size(), 2u);
  EXPECT_EQ(log.count("missing.png"), 1);
  EXPECT_EQ(Animate::create(Animation::create()), nullptr);
  EXPECT_EQ(Animate::create(nullptr), nullptr);
  EXPECT_FALSE(Animation::create()->addSpriteFrameWithFile(rtest::dataPath("nothing.png")));
}

TEST_F(AnimationTest, ReversedAndClonedAnimatesPlayTheirOwnWay) {
  // The test holds references because the frames stepped below release what only the pool owns.
  RefPtr<Animate> forward = Animate::create(steps(3, 0.1f, 1));
  RefPtr<Animate> backward = forward->reverse();
  RefPtr<Animate> copy = forward->clone();
  m_sprite->runAction(backward.get());
  std::vector<int> seen = {shown()};
  for (int i = 0; i < 2; ++i) {
    m_stage->step(0.1f);
    seen.push_back(shown());
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 2, 1}));
  // A clone shares the same Animation rather than copying its frames.
  EXPECT_EQ(copy->getAnimation(), forward->getAnimation());
  EXPECT_FLOAT_EQ(copy->getDuration(), 0.3f);
}

TEST_F(AnimationTest, AnimateOnANodeThatIsNotASpriteDoesNothingHarmful) {
  engine::Node* plain = engine::Node::create();
  m_stage->scene()->addChild(plain);
  plain->runAction(Animate::create(steps(2, 0.1f, 1)));
  // The action must still run out its 0.2 s and be removed, even with no picture to change.
  for (int i = 0; i < 3; ++i) m_stage->step(0.1f);
  EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimationTest, CacheKeepsNamedAnimations) {
  Animation* animation = steps(2, 0.1f, 1);
  AnimationCache::shared().addAnimation(animation, "walk");
  m_stage->step();  // the pool drains: the cache's reference keeps it
  EXPECT_EQ(AnimationCache::shared().getAnimation("walk"), animation);
  EXPECT_EQ(AnimationCache::shared().getAnimation("run"), nullptr);
  AnimationCache::shared().removeAnimation("walk");
  EXPECT_EQ(AnimationCache::shared().getAnimation("walk"), nullptr);
}

}  // namespace
