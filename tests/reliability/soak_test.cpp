// Soak: the bot plays seeded quick-play matches, versus first turns and chases and
// tournament innings in process, and after every frame (so after every ball) the game is
// checked for what must never happen: energy outside 0..100, coins that move without an
// economy event (or by another amount than the events name), a score that is not the runs
// credited to the batsmen plus the extras, an overs figure or ball indicator that disagrees
// with the balls bowled, an observer whose target is no longer on the stage, and objects of
// a run that outlive it. A few matches a mode in CI; TC_LONG_TESTS=1 plays 75 a mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "desktop/autoplay.h"
#include "desktop/autoplay_match.h"
#include "desktop/runner.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/notification_center.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/transition.h"
#include "game/manager/game_manager.h"
#include "game/manager/store_keys.h"
#include "game/match/game_layer_cric.h"
#include "game/menus/main_menu_layer.h"

namespace {

using desktop::AutoplayMode;

int matchesPerMode() { return std::getenv("TC_LONG_TESTS") ? 75 : 2; }

std::string argText(const host::HostCallRecord& c, std::size_t i) {
  if (i >= c.args.size()) return std::string();
  const auto* s = std::get_if<std::string>(&c.args[i]);
  return s ? *s : std::string();
}

// The amount an economy event's value names ("SP_WHEEL_200" -> 200), or -1 when it names
// none: the quick-play win carries a table value, not the coins paid.
int economyAmount(const std::string& value) {
  if (value.rfind("QP_WIN_", 0) == 0) return -1;
  const std::size_t at = value.find_last_of('_');
  if (at == std::string::npos || at + 1 >= value.size()) return -1;
  int n = 0;
  for (std::size_t i = at + 1; i < value.size(); ++i) {
    if (value[i] < '0' || value[i] > '9') return -1;
    n = n * 10 + (value[i] - '0');
  }
  return n;
}

void collectTree(const engine::Node* node, std::set<const engine::Ref*>& into) {
  if (!node || !into.insert(node).second) return;
  for (const engine::Node* child : node->getChildren()) collectTree(child, into);
}

// Everything on the stage now, the scenes of a transition included.
std::set<const engine::Ref*> stageObjects() {
  std::set<const engine::Ref*> on;
  engine::Director& d = engine::Director::shared();
  for (engine::Scene* s : {d.getRunningScene(), d.getNextScene()}) {
    collectTree(s, on);
    if (auto* t = dynamic_cast<engine::TransitionScene*>(s)) {
      collectTree(t->getInScene(), on);
      collectTree(t->getOutScene(), on);
    }
  }
  return on;
}

// What one run found, each kind of fault once, with the frame it was first seen.
class SoakChecks {
 public:
  void afterFrame(desktop::RunContext& c) {
    m_frame = c.frame;
    engine::Store& store = engine::Store::shared();
    // Raw reads: the manager's own reads are bounded and would hide a stored value outside.
    const int energy = store.getInt(keys::GDS_TR_LIVES2V19.name, 0);
    if (energy < 0 || energy > 100) fault("energy", "energy " + std::to_string(energy));
    checkCoins(c, store.getInt(keys::GDS_MyVuduDarav.name, 0));

    GameManager* g = GameManager::m_mySingleton;
    if (!g) return;
    const std::set<const engine::Ref*> on = stageObjects();
    checkObservers(g, on);
    if (g->gameLayer && !on.count(g->gameLayer)) fault("gameLayer", "the manager's match layer is off the stage");
    if (g->mainMenuLayer && !on.count(g->mainMenuLayer))
      fault("mainMenuLayer", "the manager's main menu layer is off the stage");
    // A ball is settled when the next one is about to be bowled, or the innings has ended
    // with its result screen; in between, a ball's figures change over several frames.
    const desktop::MatchSnapshot s = desktop::autoplay_match::snapshot();
    const bool settled = (s.levelState == LS_NEW_BALL && s.msgState == 0) || s.msgState == MSG_MATCH_WON ||
                         s.msgState == MSG_MATCH_OVER;
    if (g->gameLayer && s.layerOnStage && settled) checkInnings(*g, *g->gameLayer);
  }

  const std::vector<std::string>& faults() const { return m_faults; }
  long ballsChecked() const { return m_balls; }

 private:
  void fault(const std::string& kind, const std::string& what) {
    if (!m_kinds.insert(kind).second) return;
    m_faults.push_back("frame " + std::to_string(m_frame) + ": " + what);
  }

  void checkCoins(desktop::RunContext& c, int coins) {
    const auto& calls = c.host.calls();
    bool anyEvent = false, amountsKnown = true;
    long named = 0;
    for (; m_call < calls.size(); ++m_call) {
      const host::HostCallRecord& call = calls[m_call];
      const std::string category = argText(call, 0);
      if (call.method != "FlurryWithEventParam" || category.size() < 8 ||
          category.compare(category.size() - 8, 8, "_ECONOMY") != 0)
        continue;
      anyEvent = true;
      const int amount = economyAmount(argText(call, 2));
      const std::string key = argText(call, 1);
      const bool earn = key.size() >= 5 && key.compare(key.size() - 5, 5, "_EARN") == 0;
      if (amount < 0) amountsKnown = false;
      else named += earn ? amount : -amount;
    }
    if (m_coins && coins != *m_coins) {
      const long moved = static_cast<long>(coins) - *m_coins;
      if (!anyEvent)
        fault("coins", "coins moved by " + std::to_string(moved) + " with no economy event");
      else if (amountsKnown && named != moved)
        fault("coins amount", "coins moved by " + std::to_string(moved) + ", the events name " + std::to_string(named));
    }
    m_coins = coins;
  }

  void checkObservers(GameManager* g, const std::set<const engine::Ref*>& on) {
    for (const auto& [target, name] : engine::NotificationCenter::shared().observers())
      if (target != g && !on.count(target)) fault("observer " + name, "an observer of \"" + name + "\" is off the stage");
  }

  void checkInnings(GameManager& g, const GameLayer_Cric& l) {
    const Ball now{l.m_curScore, l.m_wicket, l.m_numBalls, l.m_wideRuns};
    if (now == m_last) return;
    m_last = now;
    ++m_balls;
    int batsmenRuns = 0, batsmenBalls = 0;
    for (const PlayScoreData& b : l.myPlayScoreData) {
      batsmenRuns += b.total_runs;
      batsmenBalls += b.total_balls;
    }
    if (batsmenRuns + l.m_extraRuns + l.m_wideRuns != l.m_curScore)
      fault("score", "score " + std::to_string(l.m_curScore) + " but batsmen " + std::to_string(batsmenRuns) +
                         " + bonuses " + std::to_string(l.m_extraRuns) + " + wides " + std::to_string(l.m_wideRuns));
    if (batsmenBalls != l.m_numBalls)
      fault("balls", "balls " + std::to_string(l.m_numBalls) + " but the batsmen faced " + std::to_string(batsmenBalls));

    // What the player reads must agree with it.
    char text[48];
    std::snprintf(text, sizeof text, "%d/%d", l.m_curScore, l.m_wicket);
    if (l.m_scoreLabel && l.m_scoreLabel->getString() != text)
      fault("score label", "the score reads " + l.m_scoreLabel->getString() + ", not " + text);
    if (g.playType == 1)
      std::snprintf(text, sizeof text, "%d.%d", l.m_numBalls / 6, l.m_numBalls % 6);
    else
      std::snprintf(text, sizeof text, "%d.%d(%d)", l.m_numBalls / 6, l.m_numBalls % 6, l.m_maxBalls / 6);
    if (l.m_oversLabel && l.m_oversLabel->getString() != text)
      fault("overs label", "the overs read " + l.m_oversLabel->getString() + ", not " + text);
    // The result screens show the last over as it was played; the data under it is reset
    // for an over that will not come.
    if (g.ingame_msg_state == MSG_MATCH_WON || g.ingame_msg_state == MSG_MATCH_OVER) return;
    // The indicator: a mark for each legal ball of the over so far (a wide marks the slot of
    // the ball still to come), none after them; at a completed over all six are marked.
    const int legal = l.m_numBalls % 6;
    int marked = 0;
    for (int i = 0; i < 6; ++i) {
      const bool filled = l.runs_for_ball[i] >= 0;
      marked += filled ? 1 : 0;
      const std::string shown = l.lbl_ball_score[i] ? l.lbl_ball_score[i]->getString() : l.m_ballScoreText[i];
      const bool blank = shown.find_first_not_of(' ') == std::string::npos;
      if (filled == blank)
        fault("indicator text", "indicator slot " + std::to_string(i) + " reads \"" + shown + "\" for " +
                                    std::to_string(l.runs_for_ball[i]));
      if (i < legal && !filled)
        fault("indicator gap", "ball " + std::to_string(i + 1) + " of the over has no mark at " + std::to_string(l.m_numBalls) + " balls");
      if (i > legal && filled && legal != 0)
        fault("indicator ahead", "slot " + std::to_string(i + 1) + " marked with " + std::to_string(legal) + " balls of the over bowled");
    }
    if (legal == 0 && marked != 0 && marked != 6 && !(marked == 1 && l.runs_for_ball[0] >= 0))
      fault("indicator over", std::to_string(marked) + " marks at the over's end");
  }

  struct Ball {
    int score = -1, wickets = -1, balls = -1, wides = -1;
    friend bool operator==(const Ball&, const Ball&) = default;
  };

  long m_frame = 0;
  std::size_t m_call = 0;
  std::optional<int> m_coins;
  Ball m_last;
  long m_balls = 0;
  std::set<std::string> m_kinds;
  std::vector<std::string> m_faults;
};

struct SoakCase {
  const char* name;
  AutoplayMode mode;
  int skill;  // -1: the mode's default
};

class Soak : public testing::TestWithParam<SoakCase> {};

TEST_P(Soak, EveryBallKeepsEnergyCoinsScoreIndicatorAndObserversInOrder) {
  const SoakCase& k = GetParam();
  const std::string root = std::string(std::getenv("TC_DATA_DIR")) + "/soak/" + k.name;
  for (int m = 0; m < matchesPerMode(); ++m) {
    const std::uint64_t seed = 100 + static_cast<std::uint64_t>(m) * 7919;
    SCOPED_TRACE(std::string(k.name) + " seed " + std::to_string(seed));
    const std::string data = root + "/" + std::to_string(seed);
    std::filesystem::remove_all(data);

    desktop::RunnerOptions options;
    options.headless = true;
    options.frameSize = engine::Size(160, 240);
    options.dataDir = data;
    options.autoplay = desktop::autoplayModeName(k.mode);
    options.seed = seed;
    desktop::AutoplayConfig config;
    config.mode = k.mode;
    config.seed = seed;
    config.skill = k.skill >= 0 ? k.skill : desktop::defaultSkill(k.mode);
    desktop::Autoplay bot(config);
    desktop::RunnerHooks hooks = bot.hooks();
    SoakChecks checks;
    hooks.afterFrame = [&checks, botHook = hooks.afterFrame](desktop::RunContext& c) {
      botHook(c);
      checks.afterFrame(c);
    };
    const long liveBefore = engine::Ref::liveCount();
    const int status = desktop::runGame(desktop::autoplayRunnerOptions(options), hooks);
    const desktop::AutoplayReport& r = bot.report();

    EXPECT_EQ(status, 0) << r.error;
    EXPECT_NE(r.result, "stopped") << "the match reached its result";
    for (const std::string& f : checks.faults()) ADD_FAILURE() << f;
    EXPECT_GE(checks.ballsChecked(), r.balls) << "every ball was looked at";
    EXPECT_EQ(engine::Ref::liveCount(), liveBefore) << "objects of the run outlived it";
    for (const auto& [target, name] : engine::NotificationCenter::shared().observers())
      ADD_FAILURE() << "an observer of \"" + name + "\" outlived the run";
    std::printf("%s seed %llu: %s, %d/%d in %d balls, %ld balls checked\n", k.name,
                static_cast<unsigned long long>(seed), r.result.c_str(), r.runs, r.wickets, r.balls,
                checks.ballsChecked());
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, Soak,
                         testing::Values(SoakCase{"quick", AutoplayMode::Quick, -1},
                                         SoakCase{"versus", AutoplayMode::Versus, -1},
                                         SoakCase{"chase", AutoplayMode::Chase, -1},
                                         SoakCase{"tournament", AutoplayMode::Tournament, -1},
                                         SoakCase{"tournament_long", AutoplayMode::Tournament, 90}),
                         [](const testing::TestParamInfo<SoakCase>& i) { return std::string(i.param.name); });

}  // namespace
