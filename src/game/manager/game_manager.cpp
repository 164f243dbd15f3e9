// GameManager core: the single instance, the injectable clock and random sources,
// the match-settings presets, the screen-code dictionary, the configuration
// accessors and the screen-size helpers. State switching is in game_manager_states.cpp.
#include "game/manager/game_manager.h"

#include "engine/bounded.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <utility>

namespace {

// The injected sources; empty functions mean the production ones.
struct Sources {
  // Copied to the caller's type as is: seconds since the epoch.
  std::function<long()> clock;
  std::function<long()> linear;
  std::function<uint32_t()> secure;
};

// The static is built on the first call, so a source can be injected before the manager exists. It
// belongs to no manager, so injected sources also stay in force across purgeSharedGameManager().
Sources& sources() {
  static Sources s;
  return s;
}

uint32_t systemSecureRandom() {
  uint32_t value = 0;
  // getentropy: the kernel's source on Linux, the browser's in a page.
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (getentropy(&value, sizeof value) == 0) return value;
    // Only an interrupted call is worth repeating; any other error would come back, so it goes
    // straight to the fallback.
    if (errno != EINTR) break;
  }
  // The kernel source is unavailable: the library's own non-deterministic device.
  static std::random_device device;
  return static_cast<uint32_t>(device());
}

}  // namespace

GameManager* GameManager::m_mySingleton = nullptr;

GameManager* GameManager::sharedGameManager() {
  if (!m_mySingleton) {
    // Allocated without throwing; the manager owns itself (count 1) until the process ends.
    m_mySingleton = new (std::nothrow) GameManager();
    // Runs after m_mySingleton is set: a step of init() that calls sharedGameManager() gets this
    // object instead of building another.
    if (m_mySingleton) m_mySingleton->init();
  }
  return m_mySingleton;
}

void GameManager::purgeSharedGameManager() {
  // The pointer is cleared before the release, so code run by the destructor already reads null,
  // and a second purge does nothing.
  if (GameManager* manager = std::exchange(m_mySingleton, nullptr)) manager->release();
}

// ---- Injection ----

void GameManager::setClock(std::function<long()> clock) { sources().clock = std::move(clock); }

void GameManager::setRandomSources(std::function<long()> linear, std::function<uint32_t()> secure) {
  sources().linear = std::move(linear);
  sources().secure = std::move(secure);
}

void GameManager::useSeededRandomSources(uint64_t seed) {
  // The linear source keeps the 48-bit generator's arithmetic, with a private state.
  struct Xsubi {
    unsigned short v[3];
  };
  auto state = std::make_shared<Xsubi>();
  // The state is laid out as srand48 does it, low word first: seed 0x12345678 gives v[1] = 0x5678
  // and v[2] = 0x1234. Seed bits above 32 do not reach this generator.
  state->v[0] = 0x330E;
  state->v[1] = static_cast<unsigned short>(seed & 0xFFFF);
  state->v[2] = static_cast<unsigned short>((seed >> 16) & 0xFFFF);
  // Folds the upper half of the seed in, so seeds that differ only there still give different
  // secure sequences.
  auto engine32 = std::make_shared<std::mt19937>(static_cast<uint32_t>(seed ^ (seed >> 32)) ^ 0x9E3779B9u);
  // The lambdas share ownership of their generators, so copies of the functions continue one
  // sequence and the state lives as long as a source uses it.
  setRandomSources([state] { return nrand48(state->v); },
                   [engine32] { return static_cast<uint32_t>((*engine32)()); });
}

long GameManager::getServerTimeStamp() {
  if (sources().clock) return sources().clock();
  return static_cast<long>(std::time(nullptr));
}

int GameManager::getRandomNumber(int lo, int hi) {
  // An empty range has no member to draw: the lower bound stands.
  if (hi < lo) return lo;
  // Widened before subtracting: the full int range has 2^32 members, which an int cannot hold.
  const long long range = static_cast<long long>(hi) - lo + 1;
  const long r = sources().linear ? sources().linear() : lrand48();
  long long offset = r % range;
  // An injected source may return a negative value, and % keeps its sign. For 1..6, r = -1 leaves
  // -1, which becomes 5 and yields 6.
  if (offset < 0) offset += range;
  return static_cast<int>(lo + offset);
}

uint32_t GameManager::getRandomNo() {
  if (sources().secure) return sources().secure();
  return systemSecureRandom();
}

// ---- Match settings presets ----

void GameManager::setTournamentPreset() {
  playType = 1;
  isChallengeWithFriend = false;
  totalOvers = 100;
  oversChoice = 1;
  targetRuns = -1;
  totalWickets = 5;
}

void GameManager::setQuickPlayPreset() {
  static constexpr int kOvers[3] = {5, 10, 15};
  playType = 0;
  isChallengeWithFriend = false;
  // Overs, level and rate take one draw each, in this order; reordering them changes the match
  // that a given seed produces.
  totalOvers = kOvers[getRandomNo() % 3];
  difficulty = static_cast<int>(getRandomNo() % 3);
  const uint32_t r = getRandomNo();
  int rate = 0;
  switch (difficulty) {
    case 0:
      rate = 10 + static_cast<int>(r % 5);
      totalWickets = 2;
      break;
    case 1:
      // Four rates here, 15 to 18, against five in the other levels. With r = 6 and 10 overs: 6 &
      // 3 = 2, rate 17, target 170.
      rate = 15 + static_cast<int>(r & 3);
      totalWickets = 3;
      break;
    default:
      rate = 20 + static_cast<int>(r % 5);
      totalWickets = 5;
      break;
  }
  targetRuns = rate * totalOvers;
}

void GameManager::setVersusFirstTurnPreset() {
  // Versus shares playType 0 with quick play; isChallengeWithFriend tells them apart.
  playType = 0;
  isChallengeWithFriend = true;
  challengeTurn = 0;
  totalOvers = 3;
  oversChoice = 0;
  targetRuns = 10000;
  totalWickets = 5;
}

// A score of 45 gives target 46; a negative one counts as 0 and gives 1.
void GameManager::setVersusChasePreset(int opponentScore) {
  playType = 0;
  isChallengeWithFriend = true;
  challengeTurn = 1;
  totalOvers = 3;
  oversChoice = 0;
  // The host's score is bounded: a huge one must not wrap the target below zero.
  targetRuns = engine::clampInt(opponentScore, 0, keys::kMaxOpponentScore) + 1;
  totalWickets = 5;
}

// ---- Screen-code dictionary ----

void GameManager::createClassNameDictionary() {
  // The keys are typeid names as GCC and Clang spell them: the length of the class name, then the
  // name. Renaming a class means changing both here, or its lookup throws.
  classNameDict["13MainMenuLayer"] = "MM";
  classNameDict["14GameLayer_Cric"] = "INGAME";
  classNameDict["17GameSettingsLayer"] = "GS";
  classNameDict["11OutOfEnergy"] = "OOE";
}

std::string GameManager::getValueForKey(const std::string& typeName) {
  // at() throws on an unknown name, where [] would quietly add an empty code.
  if (!typeName.empty() && typeName[0] == '*') return classNameDict.at(typeName.substr(1));
  return classNameDict.at(typeName);
}

// ---- Configuration ----

bool GameManager::isFBEnabled() { return getBoolForKey(keys::isFBEnabled); }
bool GameManager::isGreedyGameEnabled() { return getBoolForKey(keys::isGreedyGameOn); }
bool GameManager::isBee7Enabled() { return getBoolForKey(keys::isBee7SDKOn); }
bool GameManager::isBranchEnabled() { return false; }
int GameManager::GET_MAX_LIVES() { return 100; }
int GameManager::GET_ENERGY_PER_REFILL() { return getIntegerForKey(keys::EnergyRefillAmountV19); }
int GameManager::GET_TIME_FOR_ONE_ENERGY_REFILL() {
  return getIntegerForKey(keys::EnergyRefillSecondsV19);
}
int GameManager::GET_ENERGY_PER_LIFE_TR() { return getIntegerForKey(keys::EnergylossperplayV19_tr); }
int GameManager::GET_ENERGY_PER_LIFE_QP() { return getIntegerForKey(keys::EnergylossperplayV19_qp); }
int GameManager::GET_ENERGY_PER_LIFE_CH() { return getIntegerForKey(keys::EnergylossperplayV19_ch); }
int GameManager::GET_DEFAULT_COLOR_BATSMAN() { return getIntegerForKey(keys::DefColorIndexBatsman); }
int GameManager::GET_DEFAULT_COLOR_BOWLER() { return getIntegerForKey(keys::DefColorIndexBowler); }
int GameManager::GET_COINS_FOR_NBR_START() { return getIntegerForKey(keys::CoinsForNbrStart); }
int GameManager::GET_COINS_FOR_NBR_MULTIPLIER() {
  return getIntegerForKey(keys::CoinsForNbrMultiplier);
}

// ---- Screen-size helpers ----

float GameManager::getScaledX(float x) { return x * (frameSize.width / 640.0f); }
float GameManager::getScaledY(float y) { return y * (frameSize.height / 960.0f); }
float GameManager::getScaledMix(float v) {
  return v * ((frameSize.width / 640.0f + frameSize.height / 960.0f) * 0.5f);
}
float GameManager::getScaleXFactorFromScaleY(engine::Size s) {
  // For a 1280 x 960 frame and a 100 x 200 picture: filling the width takes 12.8, the height 4.8,
  // and the result is 12.8 / 4.8 = 2.67. Multiplying the height-filling scale by it gives the
  // width-filling one.
  return (frameSize.width * s.height) / (frameSize.height * s.width);
}
float GameManager::getScaleYFactorFromScaleX(engine::Size s) {
  return (frameSize.height * s.width) / (frameSize.width * s.height);
}
