// GameManager core: the single instance, screen-size helpers, random helpers,
// match-settings presets, screen codes and configuration accessors.
#include <climits>
#include <deque>
#include <set>
#include <stdexcept>

#include "game/manager/manager_fixture.h"

using testsupport::ManagerTest;

namespace {

using GameManagerTest = ManagerTest;

// Purging resets the static pointer to null, and the next sharedGameManager call creates an
// instance again. The last check asks just for a non-null pointer, since a new object may land at
// the old address.
TEST_F(GameManagerTest, SharedManagerIsOneObjectUntilPurged) {
  GameManager* first = GameManager::sharedGameManager();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GameManager::sharedGameManager(), first);
  EXPECT_EQ(GameManager::m_mySingleton, first);
  GameManager::purgeSharedGameManager();
  EXPECT_EQ(GameManager::m_mySingleton, nullptr);
  EXPECT_NE(GameManager::sharedGameManager(), nullptr);
}

// The design size is 640 by 960, and each axis has its own factor. On a 1080 by 1920 frame these
// are 1.6875 and 2, so 100 becomes 168.75 across, 200 down and their mean, 184.375, for the mix.
TEST_F(GameManagerTest, ScaleHelpersMapTheDesignOntoTheFrame) {
  const struct {
    float w, h;
  } frames[] = {{640, 960}, {1080, 1920}, {720, 1280}};
  for (const auto& f : frames) {
    SCOPED_TRACE(testing::Message() << f.w << "x" << f.h);
    GameManager* gm = manager();
    gm->frameSize = engine::Size(f.w, f.h);
    const float fx = f.w / 640, fy = f.h / 960;
    EXPECT_FLOAT_EQ(gm->getScaledX(640), f.w);
    EXPECT_FLOAT_EQ(gm->getScaledY(960), f.h);
    EXPECT_FLOAT_EQ(gm->getScaledX(100), 100 * fx);
    EXPECT_FLOAT_EQ(gm->getScaledY(-30), -30 * fy);
    EXPECT_FLOAT_EQ(gm->getScaledMix(100), 100 * (fx + fy) / 2);
    const engine::Size s(200, 50);
    // For the 200 by 50 size on a 1080 by 1920 frame this is 54000 / 384000 = 0.140625. The other
    // helper gives the reciprocal, which is why the product is checked to be 1.
    EXPECT_FLOAT_EQ(gm->getScaleXFactorFromScaleY(s), (f.w * 50) / (f.h * 200));
    EXPECT_FLOAT_EQ(gm->getScaleYFactorFromScaleX(s), (f.h * 200) / (f.w * 50));
    EXPECT_FLOAT_EQ(gm->getScaleXFactorFromScaleY(s) * gm->getScaleYFactorFromScaleX(s), 1.0f);
  }
}

TEST_F(GameManagerTest, ScaleHelpersAreTheIdentityOnTheDesignFrame) {
  GameManager* gm = manager();
  gm->frameSize = engine::Size(640, 960);
  for (float v : {0.0f, 1.0f, 123.5f, -40.0f}) {
    EXPECT_FLOAT_EQ(gm->getScaledX(v), v);
    EXPECT_FLOAT_EQ(gm->getScaledY(v), v);
    EXPECT_FLOAT_EQ(gm->getScaledMix(v), v);
  }
  // The factor helpers keep the frame's aspect (640 / 960) in them.
  EXPECT_FLOAT_EQ(gm->getScaleXFactorFromScaleY(engine::Size(1, 1)), 640.0f / 960.0f);
  EXPECT_FLOAT_EQ(gm->getScaleYFactorFromScaleX(engine::Size(1, 1)), 960.0f / 640.0f);
}

// The expected values are written out here and not computed from the factors, so a mistake in the
// formulas of the test above cannot hide itself. For 960 they are 960 * 1.6875 = 1620, 960 * 2 =
// 1920 and the mean 1770.
TEST_F(GameManagerTest, ScaleHelpersOnA1080By1920Frame) {
  GameManager* gm = manager();
  gm->frameSize = engine::Size(1080, 1920);
  const struct {
    float in, x, y, mix;
  } cases[] = {{640, 1080, 1280, 1180}, {960, 1620, 1920, 1770}, {320, 540, 640, 590}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(gm->getScaledX(c.in), c.x);
    EXPECT_FLOAT_EQ(gm->getScaledY(c.in), c.y);
    EXPECT_FLOAT_EQ(gm->getScaledMix(c.in), c.mix);
  }
}

// The result is lo + r % (hi - lo + 1). For -5..5 the span is 11, and 12 % 11 = 1 gives -4. The
// full int range has a span of 2^32, which does not fit in an int, so the span needs a wider type.
// With hi below lo the answer is lo, without a division.
TEST_F(GameManagerTest, RandomNumberIsLoPlusRemainderOfTheLinearSource) {
  const struct {
    int lo, hi;
    long r;
    int expect;
  } cases[] = {
      {3, 3, 12345, 3},          {0, 9, 23, 3},           {-5, 5, 12, -4},
      {1, 6, 0, 1},              {1, 6, 5, 6},            {5, 1, 99, 5},  // empty range: lo
      {INT_MIN, INT_MAX, 7, INT_MIN + 7},                 {0, INT_MAX, 2147483647L, INT_MAX},
  };
  for (const auto& c : cases) {
    GameManager::setRandomSources([r = c.r] { return r; }, nullptr);
    EXPECT_EQ(GameManager::getRandomNumber(c.lo, c.hi), c.expect)
        << c.lo << ".." << c.hi << " r=" << c.r;
  }
}

TEST_F(GameManagerTest, RandomNumberStaysInRangeWithTheProductionGenerator) {
  // Null for both sources selects the built-in generators in place of scripted ones.
  GameManager::setRandomSources(nullptr, nullptr);
  manager();  // seeds the generator
  std::set<int> seen;
  for (int i = 0; i < 500; ++i) {
    const int v = GameManager::getRandomNumber(0, 9);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 9);
    seen.insert(v);
  }
  // With 500 even draws the chance of missing one of the ten values is around 1 in 10^22, so this
  // check does not fail by bad luck.
  EXPECT_EQ(seen.size(), 10u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(GameManager::getRandomNumber(4, 4), 4);
}

TEST_F(GameManagerTest, SecureSourceGivesFreshValues) {
  GameManager::setRandomSources(nullptr, nullptr);
  std::set<uint32_t> seen;
  for (int i = 0; i < 8; ++i) seen.insert(GameManager::getRandomNo());
  // The set drops duplicates, and a repeated value is legitimate in a random source, so two
  // distinct values out of eight are enough.
  EXPECT_GT(seen.size(), 1u);
}

// Drawing from both generators in turn shows that one seed governs the two of them.
TEST_F(GameManagerTest, SeededSourcesRepeatForTheSameSeed) {
  auto draw = [] {
    std::vector<long> out;
    for (int i = 0; i < 5; ++i) {
      out.push_back(GameManager::getRandomNumber(0, 1000000));
      out.push_back(GameManager::getRandomNo());
    }
    return out;
  };
  GameManager::useSeededRandomSources(42);
  const auto a = draw();
  // Seeding again must restart both sequences from their beginning; carrying on from the earlier
  // draws would give other values.
  GameManager::useSeededRandomSources(42);
  EXPECT_EQ(draw(), a);
  GameManager::useSeededRandomSources(43);
  EXPECT_NE(draw(), a);
}

// The remainder of the first draw by 3 picks 5, 10 or 15 overs, and that of the second picks the
// level, which also fixes the wickets at 2, 3 or 5. The target is overs times a run rate that
// depends on the level and the third draw: 10 overs at 18 make 180. Changing the order of the
// draws would break these rows.
TEST_F(GameManagerTest, QuickPlayPresetDrawsOversThenLevelThenRate) {
  const struct {
    uint32_t r1, r2, r3;
    int overs, level, target, wickets;
  } cases[] = {
      {0, 0, 0, 5, 0, 50, 2},       {1, 1, 7, 10, 1, 180, 3},  {2, 2, 4, 15, 2, 360, 5},
      {5, 4, 9, 15, 1, 240, 3},     {3, 0, 14, 5, 0, 70, 2},   {0xFFFFFFFFu, 2, 3, 5, 2, 115, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r1 << "," << c.r2 << "," << c.r3);
    // The queue is shared because the installed source outlives this loop step and because the
    // test looks at the same queue afterwards.
    auto draws = std::make_shared<std::deque<uint32_t>>(std::deque<uint32_t>{c.r1, c.r2, c.r3});
    GameManager::setRandomSources(nullptr, [draws] {
      // Calling front on an empty deque is undefined, so a preset that draws more than three
      // numbers needs longer rows here.
      uint32_t v = draws->front();
      draws->pop_front();
      return v;
    });
    GameManager* gm = manager();
    // These start values differ from what the preset should write, or mark the fields it must
    // leave alone.
    gm->playType = 1;
    gm->isChallengeWithFriend = true;
    gm->oversChoice = 2;
    gm->challengeTurn = 1;
    gm->setQuickPlayPreset();
    EXPECT_TRUE(draws->empty());
    EXPECT_EQ(gm->playType, 0);
    EXPECT_FALSE(gm->isChallengeWithFriend);
    EXPECT_EQ(gm->totalOvers, c.overs);
    EXPECT_EQ(gm->difficulty, c.level);
    EXPECT_EQ(gm->targetRuns, c.target);
    EXPECT_EQ(gm->totalWickets, c.wickets);
    EXPECT_EQ(gm->oversChoice, 2);    // unchanged
    EXPECT_EQ(gm->challengeTurn, 1);  // unchanged
  }
}

// The presets run one after another on the same manager, so each block also shows that settings
// left by the one before are replaced. The tournament preset leaves challengeTurn at 1, which lets
// the next block prove that it is set to 0.
TEST_F(GameManagerTest, FixedPresetsWriteTheirSettingsTogether) {
  GameManager* gm = manager();
  gm->challengeTurn = 1;
  gm->isChallengeWithFriend = true;
  gm->setTournamentPreset();
  EXPECT_EQ(gm->playType, 1);
  EXPECT_FALSE(gm->isChallengeWithFriend);
  EXPECT_EQ(gm->challengeTurn, 1);
  EXPECT_EQ(gm->totalOvers, 100);
  EXPECT_EQ(gm->oversChoice, 1);
  EXPECT_EQ(gm->targetRuns, -1);
  EXPECT_EQ(gm->totalWickets, 5);

  gm->setVersusFirstTurnPreset();
  EXPECT_EQ(gm->playType, 0);
  EXPECT_TRUE(gm->isChallengeWithFriend);
  EXPECT_EQ(gm->challengeTurn, 0);
  EXPECT_EQ(gm->totalOvers, 3);
  EXPECT_EQ(gm->oversChoice, 0);
  EXPECT_EQ(gm->targetRuns, 10000);
  EXPECT_EQ(gm->totalWickets, 5);

  gm->setVersusChasePreset(57);
  EXPECT_EQ(gm->playType, 0);
  EXPECT_TRUE(gm->isChallengeWithFriend);
  EXPECT_EQ(gm->challengeTurn, 1);
  EXPECT_EQ(gm->totalOvers, 3);
  // The chase has to beat the given score, so the target is one more: 57 gives 58.
  EXPECT_EQ(gm->targetRuns, 58);
  EXPECT_EQ(gm->totalWickets, 5);
}

// The names have the form that typeid gives under the Itanium C++ ABI, with the length in front:
// MainMenuLayer has 13 letters. GCC can mark a type name with a leading '*', and the lookup
// ignores it.
TEST_F(GameManagerTest, ScreenCodesComeFromTypeNames) {
  GameManager* gm = manager();
  const struct {
    const char* name;
    const char* code;
  } cases[] = {{"13MainMenuLayer", "MM"},
               {"14GameLayer_Cric", "INGAME"},
               {"17GameSettingsLayer", "GS"},
               {"11OutOfEnergy", "OOE"},
               {"*13MainMenuLayer", "MM"}};
  for (const auto& c : cases) EXPECT_EQ(gm->getValueForKey(c.name), c.code) << c.name;
}

// A bare MainMenuLayer fails too, because the length prefix is part of the key.
TEST_F(GameManagerTest, UnknownScreenTypeNameThrowsOutOfRange) {
  GameManager* gm = manager();
  for (const char* name : {"9HelpLayer", "", "*", "MainMenuLayer"}) {
    try {
      gm->getValueForKey(name);
      ADD_FAILURE() << "no throw for " << name;
    } catch (const std::out_of_range& e) {
      // This is the message libstdc++ gives for a failed std::map::at; another standard library
      // may word it differently.
      EXPECT_STREQ(e.what(), "map::at");
    }
  }
}

TEST_F(GameManagerTest, ConfigurationAccessorsReadTheirKeysWithDefaults) {
  GameManager* gm = manager();
  const struct {
    const char* key;
    int (GameManager::*get)();
    int def;
  } ints[] = {
      {"EnergyRefillAmountV19", &GameManager::GET_ENERGY_PER_REFILL, 0},
      {"EnergyRefillSecondsV19", &GameManager::GET_TIME_FOR_ONE_ENERGY_REFILL, 0},
      {"EnergylossperplayV19_tr", &GameManager::GET_ENERGY_PER_LIFE_TR, 0},
      {"EnergylossperplayV19_qp", &GameManager::GET_ENERGY_PER_LIFE_QP, 0},
      {"EnergylossperplayV19_ch", &GameManager::GET_ENERGY_PER_LIFE_CH, 0},
      {"DefColorIndexBatsman", &GameManager::GET_DEFAULT_COLOR_BATSMAN, 0},
      {"DefColorIndexBowler", &GameManager::GET_DEFAULT_COLOR_BOWLER, 1},
      {"CoinsForNbrStart", &GameManager::GET_COINS_FOR_NBR_START, 50},
      {"CoinsForNbrMultiplier", &GameManager::GET_COINS_FOR_NBR_MULTIPLIER, 2},
  };
  for (const auto& c : ints) {
    // The default has to be read before the key is written. A wrong key name in an accessor would
    // show up below, where the default would come back in place of 7.
    EXPECT_EQ((gm->*c.get)(), c.def) << c.key;
    // Within every key's range (the ranges themselves are the outside-values test's).
    store().setInt(c.key, 7);
    EXPECT_EQ((gm->*c.get)(), 7) << c.key;
  }
  const struct {
    const char* key;
    bool (GameManager::*get)();
  } bools[] = {{"isFBEnabled", &GameManager::isFBEnabled},
               {"isGreedyGameOn", &GameManager::isGreedyGameEnabled},
               {"isBee7SDKOn", &GameManager::isBee7Enabled}};
  for (const auto& c : bools) {
    EXPECT_FALSE((gm->*c.get)()) << c.key;
    store().setBool(c.key, true);
    EXPECT_TRUE((gm->*c.get)()) << c.key;
  }
  // This is the same ceiling of 100 that the energy tests expect.
  EXPECT_EQ(gm->GET_MAX_LIVES(), 100);
  store().setBool("isBranchEnabled", true);
  // The stored key has no effect here: the accessor stays false even when the key is true.
  EXPECT_FALSE(gm->isBranchEnabled());
}

}  // namespace
