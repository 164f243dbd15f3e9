// Fixtures shared by the engine-core tests: each test starts from a freshly reset
// director and proves, when it ends, that the reset released every engine object.
#pragma once

#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/view.h"

namespace etest {

/// A reset director before and after each test; no engine object may outlive the test.
class CleanDirectorTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Director::shared().reset(); }
  void TearDown() override {
    engine::Director::shared().reset();
    EXPECT_EQ(engine::Ref::liveCount(), 0) << "the reset must release every engine object";
  }
};

/// As CleanDirectorTest, with a 640 x 960 headless view and a running scene.
class HeadlessSceneTest : public CleanDirectorTest {
 protected:
  void SetUp() override {
    CleanDirectorTest::SetUp();
    engine::Director::shared().setView(engine::View::createHeadless(engine::Size(640, 960)));
    scene = engine::Scene::create();
    engine::Director::shared().runWithScene(scene);
  }
  /// The running scene (held by the director).
  engine::Scene* scene = nullptr;
};

}  // namespace etest
