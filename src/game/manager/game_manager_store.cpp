// Typed access to the user-default store, the first-run defaults and the per-mode
// match records. The host writes its remote configuration into the same store, so
// every read names its default (the catalogue in store_keys.h holds them all).
#include <climits>
#include <cstdio>

#include "engine/bounded.h"
#include "engine/store.h"
#include "game/manager/game_manager.h"

namespace {

engine::Store& store() { return engine::Store::shared(); }

// Times are stored as decimal text: an optional sign, then digits up to the first
// other character; no digits read as 0 (and nothing overflows: the value saturates far
// beyond any clock, and far enough inside the range that time arithmetic cannot wrap).
// A 32-bit long (a browser's, a 32-bit phone's) has no such room: a quarter of it ends in
// 1987, so there the whole range is kept and the arithmetic saturates instead.
constexpr long kTimeLimit = sizeof(long) >= 8 ? LONG_MAX / 4 : LONG_MAX;
long parseStoredTime(const std::string& text) { return engine::parseDecimal(text, -kTimeLimit, kTimeLimit); }

bool validRecord(int i) { return i >= 0 && i < kMatchRecordCount; }

}  // namespace

// ---- Typed access ----

bool GameManager::getBoolForKey(const std::string& key, bool def) { return store().getBool(key, def); }
int GameManager::getIntegerForKey(const std::string& key, int def) { return store().getInt(key, def); }
float GameManager::getFloatForKey(const std::string& key, float def) { return store().getFloat(key, def); }
double GameManager::getDoubleForKey(const std::string& key, double def) {
  return store().getDouble(key, def);
}
std::string GameManager::getStringForKey(const std::string& key, const std::string& def) {
  return store().getString(key, def);
}
void GameManager::setBoolForKey(const std::string& key, bool value) { store().setBool(key, value); }
void GameManager::setIntegerForKey(const std::string& key, int value) { store().setInt(key, value); }
void GameManager::setFloatForKey(const std::string& key, float value) { store().setFloat(key, value); }
void GameManager::setDoubleForKey(const std::string& key, double value) {
  store().setDouble(key, value);
}
void GameManager::setStringForKey(const std::string& key, const std::string& value) {
  store().setString(key, value);
}

int GameManager::getIntegerForKey(const keys::IntKey& key) {
  const int v = getIntegerForKey(key.name, key.def);
  if (key.outsideReadsDefault && (v < key.lo || v > key.hi)) return key.def;
  return engine::clampInt(v, key.lo, key.hi);
}

std::string GameManager::getStringForKey(const keys::TextKey& key) {
  return engine::boundedText(getStringForKey(key.name, key.def), key.maxBytes);
}

long GameManager::getTimeForKey(const std::string& key) {
  return parseStoredTime(getStringForKey(key));
}

bool GameManager::isTimeKeyEmpty(const std::string& key) { return getStringForKey(key).empty(); }

void GameManager::setTimeForKey(const std::string& key, long seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%li", seconds);
  setStringForKey(key, text);
}

// ---- Saved state ----

void GameManager::loadGameData() {
  if (!getBoolForKey(keys::IS_FIRST_TIME)) {
    setIntegerForKey(keys::LEVEL.name, 11);
    setBoolForKey(keys::bMusic.name, true);
    setBoolForKey(keys::bEffect.name, true);
    setBoolForKey(keys::IS_FIRST_TIME.name, true);
    setBoolForKey(keys::GDS_IS_HINT_SHOWN.name, false);
    setBoolForKey(keys::GDS_IS_HINT_SHOWN2.name, false);
    setIntegerForKey(keys::GDS_HIGHSCORE_QUICK_PLAY.name, 0);
    setIntegerForKey(keys::GDS_HIGHSCORE_TOURNAMENT.name, 0);
    setBoolForKey(keys::GDS_babyTutorialPlayed.name, false);
  }
  if (!getBoolForKey(keys::IS_FIRST_TIME_ALL_REC)) {
    setBoolForKey(keys::IS_FIRST_TIME_ALL_REC.name, true);
    resetAllMatchRecords();
  }
  isSoundOn = getBoolForKey(keys::bEffect);
  difficulty = 0;
  totalOvers = 0;
  oversChoice = 0;
  targetRuns = 10;
  totalWickets = 3;
}

void GameManager::saveGameData() { setBoolForKey(keys::bEffect.name, isSoundOn); }

// ---- Match records (row = playType) ----

int GameManager::getMatchRecords(int i) {
  if (!validRecord(i)) return 0;
  return matchRecords[playType == 1 ? 1 : 0][i];
}

void GameManager::updateMatchRecords(int i, int delta) {
  if (!validRecord(i)) return;
  int* row = matchRecords[playType == 1 ? 1 : 0];
  const int v = engine::clampInt(static_cast<long long>(row[i]) + delta, -keys::kMaxCount, keys::kMaxCount);
  row[i] = v;
  if (i == 2 && v > row[5]) row[5] = v;
  if (i == 1 && v > row[7]) row[7] = v;
  // Starts, wins and losses are written through at once; the running counters reach the
  // store only with the match layer's save.
  if (i == 0 || i == 3 || i == 4) saveMatchRecords(i);
}

void GameManager::saveMatchRecords(int i) {
  if (!validRecord(i)) return;
  const int p = playType == 1 ? 1 : 0;
  setIntegerForKey(keys::GDS_mr(p, i), matchRecords[p][i]);
}

int GameManager::getSavedMatchRecords(int i) {
  if (!validRecord(i)) return 0;
  // A damaged or edited file must not start the counters at the edge of the int range.
  return engine::clampInt(getIntegerForKey(keys::GDS_mr(playType == 1 ? 1 : 0, i), 0), -keys::kMaxCount,
                          keys::kMaxCount);
}

void GameManager::saveAllMatchRecords() {
  for (int i = 0; i < kMatchRecordCount; ++i) saveMatchRecords(i);
}

void GameManager::loadAllMatchRecords() {
  const int p = playType == 1 ? 1 : 0;
  for (int i = 0; i < kMatchRecordCount; ++i) matchRecords[p][i] = getSavedMatchRecords(i);
}

void GameManager::resetAllMatchRecords() {
  for (auto& row : matchRecords)
    for (int& counter : row) counter = 0;
}

bool GameManager::IsTournamentSaved() {
  return store().getBool(keys::GDS_IS_DATA_SAVED.name, keys::GDS_IS_DATA_SAVED.def);
}

void GameManager::setTournamentFlagData(bool flag) {
  if (playType != 1) return;
  setBoolForKey(keys::GDS_IS_DATA_SAVED.name, flag);
}

// ---- The social-login prompt's launch counter ----

void GameManager::countLaunchForFBLoginPrompt() {
  const int count = getIntegerForKey(keys::FB_LOGIN_SHOW_PROBABILITY_COUNTER) + 1;
  setIntegerForKey(keys::FB_LOGIN_SHOW_PROBABILITY_COUNTER.name, count);
  showFBLoginPromptDue = false;
  const int every = getIntegerForKey(keys::fb_login_show_probability);
  // A period of 0 (or missing) means the prompt is never due.
  if (every != 0 && count % every == 0) {
    showFBLoginPromptDue = true;
    setIntegerForKey(keys::FB_LOGIN_SHOW_PROBABILITY_COUNTER.name, 0);
  }
}
