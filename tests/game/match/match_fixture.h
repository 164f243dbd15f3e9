// Shared set-up of the match-engine tests: a fresh store and GameManager with seeded or
// scripted random sources, and a MatchCore with the match-start numbers of a 640 x 960 view.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "../manager/manager_fixture.h"
#include "game/match/match_core.h"

namespace matchtest {

/// A core that records the calls it would hand to the layer.
class RecordingCore : public MatchCore {
 public:
  void SetLevelState(const int& state) override {
    states.push_back(state);
    MatchCore::SetLevelState(state);
  }
  int UpdateOver() override {
    ++overUpdates;
    return 0;
  }
  bool isWorldMirrored() const override { return mirrored; }
  void showBallTrail() override { trailShown = true; }
  void playMatchEffect(const std::string& file) override { effects.push_back(file); }

  std::vector<int> states;
  int overUpdates = 0;
  bool mirrored = false;
  bool trailShown = false;
  std::vector<std::string> effects;
};

/// Fixture: an empty store, a fresh manager, seeded random sources and a core set up as at
/// match start (camera slot 0, crease from a 500-pixel-high pitch sprite at height x 0.4).
class MatchCoreTest : public testsupport::ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    manager();  // builds the manager (frame size 640 x 960)
    core = std::make_unique<RecordingCore>();
    core->m_gravity = static_cast<int>(manager()->getScaledY(4124.0f));
    core->m_creaseX = ITOFX(static_cast<int>(manager()->getScaledY(1.15f * (960 * 0.4f + 250))));
    core->SetPitchCorners();
    core->SetCamera(0);
    core->SetCamera(1);
    core->m_levelState = LS_NEW_BALL;
  }

  /// Replaces the secure random source (getRandomNo) by a script; once the script runs out
  /// the values continue from a fixed generator.
  void scriptRandom(std::vector<uint32_t> values) {
    auto queue = std::make_shared<std::deque<uint32_t>>(values.begin(), values.end());
    auto state = std::make_shared<uint32_t>(12345u);
    GameManager::setRandomSources(nullptr, [queue, state]() -> uint32_t {
      if (!queue->empty()) {
        const uint32_t v = queue->front();
        queue->pop_front();
        return v;
      }
      *state = *state * 1664525u + 1013904223u;
      return *state;
    });
  }

  /// Builds a new delivery as the new-ball entry does (without the layer's sprites).
  void newDelivery(MatchCore& c) {
    c.m_levelState = LS_NEW_BALL;
    c.m_shotType = MatchCore::kNoShot;
    c.SetBowlingTrajectory(0, 0);
    c.Find2DProjectionPoints(0);
    c.m_batsmanWorld = {c.m_creaseX, 0, 0};
    c.m_batsman2D = c.Find2DProjectionPoint(0, c.m_batsmanWorld);
    c.FindShotToPlay();
    c.m_ballBlocked = false;
    c.m_isWide = false;
  }

  std::unique_ptr<RecordingCore> core;
};

}  // namespace matchtest
