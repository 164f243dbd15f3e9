/*
 * Turns a run into a text record of JSON lines and plays such a record back. While recording,
 * hooks wrapped around the driver's own fill one RunRecord: launch gives the header, input and
 * settings become events, each new delivery adds a checkpoint, and the end adds a last one and
 * writes the file. Playback queues the events of a frame before that frame, builds its checkpoints
 * with the same ballEnded and runEnded, and compares them in order until the first difference.
 * Both sides must call these two at the same points of a run, or equal runs would seem to differ.
 */
#include "desktop/replay.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "desktop/autoplay_match.h"
#include "desktop/report_json.h"
#include "engine/director.h"
#include "game/manager/game_manager.h"
#include "game/match/match_core.h"

namespace desktop {

namespace {

using nlohmann::json;

// Compared for equality when a header is read, so raising it makes the existing records
// unreadable.
constexpr int kFormat = 1;

// These words are the file form, and inputKind searches by them, so a changed word makes older
// records that hold it unreadable.
const char* inputName(engine::InputEvent::Kind k) {
  using K = engine::InputEvent::Kind;
  switch (k) {
    case K::TouchBegan: return "touch_began";
    case K::TouchMoved: return "touch_moved";
    case K::TouchEnded: return "touch_ended";
    case K::TouchCancelled: return "touch_cancelled";
    case K::KeyPressed: return "key_pressed";
    case K::KeyReleased: return "key_released";
    case K::EnterBackground: return "background";
    case K::EnterForeground: return "foreground";
  }
  return "?";
}

std::optional<engine::InputEvent::Kind> inputKind(const std::string& name) {
  using K = engine::InputEvent::Kind;
  // A kind has to stand in this list as well as in inputName; one known only to the switch would
  // be written but refused on reading.
  for (K k : {K::TouchBegan, K::TouchMoved, K::TouchEnded, K::TouchCancelled, K::KeyPressed, K::KeyReleased,
              K::EnterBackground, K::EnterForeground})
    if (name == inputName(k)) return k;
  return std::nullopt;
}

// A record is outside input: a number in it is taken only when it is a whole number that fits
// where it goes (a fraction, 1e300 or a text is refused, never converted).
template <class T>
T whole(const json& v, const char* what) {
  bool fits = false;
  // The library answers is_number_integer with true for unsigned values too, so they are tested
  // first; read as a signed number, a seed above 2^63 - 1 would turn negative.
  if (v.is_number_unsigned()) {
    fits = v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
  } else if (v.is_number_integer()) {
    const std::int64_t n = v.get<std::int64_t>();
    // Compared as unsigned because the maximum of an unsigned 64-bit T does not fit int64. A
    // negative number fits only a signed T: for int, -5 passes and -3000000000 is refused.
    fits = n >= 0 ? static_cast<std::uint64_t>(n) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                  : std::numeric_limits<T>::is_signed && n >= static_cast<std::int64_t>(std::numeric_limits<T>::min());
  }
  if (!fits) throw std::invalid_argument(std::string(what) + " is not a whole number in range");
  return v.is_number_unsigned() ? static_cast<T>(v.get<std::uint64_t>()) : static_cast<T>(v.get<std::int64_t>());
}
template <class T>
T wholeOr(const json& j, const char* key, T fallback) {
  // Only an absent key gives the fallback; a key that is present with a bad value still throws.
  return j.contains(key) ? whole<T>(j.at(key), key) : fallback;
}
// A touch position in frame pixels (frames are at most 8192 wide).
float position(const json& j, const char* key) {
  if (!j.contains(key)) return 0;
  const json& v = j.at(key);
  // Written as a negated <= so that a NaN, for which every comparison is false, would be refused
  // as well.
  if (!v.is_number() || !(std::abs(v.get<double>()) <= 1e6)) throw std::invalid_argument(std::string(key) + " is not a position");
  return static_cast<float>(v.get<double>());
}

// The JSON type carries the type of the setting: remoteFromJson chooses bool, int or string by it,
// so a number must not be written as text.
json remoteToJson(const host::RemoteConfig& config) {
  json j = json::object();
  for (const auto& [key, value] : config) {
    if (const bool* b = std::get_if<bool>(&value)) j[key] = *b;
    else if (const int* i = std::get_if<int>(&value)) j[key] = *i;
    else j[key] = std::get<std::string>(value);
  }
  return j;
}

host::RemoteConfig remoteFromJson(const json& j) {
  host::RemoteConfig out;
  for (const auto& [key, value] : j.items()) {
    if (value.is_boolean()) out[key] = value.get<bool>();
    else if (value.is_number_integer()) out[key] = whole<int>(value, key.c_str());
    else if (value.is_string()) out[key] = value.get<std::string>();
  }
  return out;
}

// The remote configuration inside h is not written here: the recorder keeps a filtered copy in the
// record, and recordToText writes that one under its own key.
json hostToJson(const host::DesktopHostConfig& h) {
  return json{{"video_available", h.videoAvailable},
              {"video_completes", h.videoCompletes},
              {"network_available", h.networkAvailable},
              {"interstitial_available", h.interstitialAvailable},
              {"purchase_outcome", static_cast<int>(h.purchaseOutcome)},
              {"reward_campaign_active", h.rewardCampaignActive},
              {"branding_enabled", h.brandingEnabled},
              {"login_succeeds", h.loginSucceeds},
              {"invites_sent", h.invitesSent},
              {"opponent_name", h.opponentName},
              {"opponent_score", h.opponentScore},
              {"chase_win_reward", h.chaseWinReward},
              {"answer_delay_frames", h.answerDelayFrames},
              {"offer_pending_challenge", h.offerPendingChallenge}};
}

// An absent key keeps the default of DesktopHostConfig, so a header with fewer keys still loads. A
// value of the wrong type throws, and recordFromText turns that into an error for the line.
host::DesktopHostConfig hostFromJson(const json& j) {
  host::DesktopHostConfig h;
  h.videoAvailable = j.value("video_available", h.videoAvailable);
  h.videoCompletes = j.value("video_completes", h.videoCompletes);
  h.networkAvailable = j.value("network_available", h.networkAvailable);
  h.interstitialAvailable = j.value("interstitial_available", h.interstitialAvailable);
  const int outcome = wholeOr(j, "purchase_outcome", 0);
  // A cast to the enum checks nothing by itself, so the number is compared first, with Fail taken
  // as the last enumerator.
  if (outcome < 0 || outcome > static_cast<int>(host::PurchaseOutcome::Fail))
    throw std::invalid_argument("purchase_outcome is not one of 0, 1, 2");
  h.purchaseOutcome = static_cast<host::PurchaseOutcome>(outcome);
  h.rewardCampaignActive = j.value("reward_campaign_active", h.rewardCampaignActive);
  h.brandingEnabled = j.value("branding_enabled", h.brandingEnabled);
  h.loginSucceeds = j.value("login_succeeds", h.loginSucceeds);
  h.invitesSent = wholeOr(j, "invites_sent", h.invitesSent);
  h.opponentName = j.value("opponent_name", h.opponentName);
  h.opponentScore = wholeOr(j, "opponent_score", h.opponentScore);
  h.chaseWinReward = wholeOr(j, "chase_win_reward", h.chaseWinReward);
  h.answerDelayFrames = wholeOr(j, "answer_delay_frames", h.answerDelayFrames);
  h.offerPendingChallenge = j.value("offer_pending_challenge", h.offerPendingChallenge);
  return h;
}

// Pads to sixteen digits, so 255 becomes 00000000000000ff. As text in the JSON, the hash cannot be
// rounded by a reader that keeps numbers as doubles.
std::string hexHash(std::uint64_t h) {
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// Without a manager all settings are 0, so a manager that appears during the driver's hook counts
// as a change if any of its settings is not 0.
MatchSettingsRecord currentSettings() {
  MatchSettingsRecord s;
  if (GameManager* g = GameManager::m_mySingleton) {
    s.totalOvers = g->totalOvers;
    s.targetRuns = g->targetRuns;
    s.totalWickets = g->totalWickets;
    s.difficulty = g->difficulty;
    s.oversChoice = g->oversChoice;
  }
  return s;
}

void applySettings(const MatchSettingsRecord& s) {
  GameManager* g = GameManager::sharedGameManager();
  g->totalOvers = s.totalOvers;
  g->targetRuns = s.targetRuns;
  g->totalWickets = s.totalWickets;
  g->difficulty = s.difficulty;
  g->oversChoice = s.oversChoice;
}

// A checkpoint when a new delivery begins: the match as the previous ball left it.
std::optional<BallCheckpoint> ballEnded(long frame, int& lastLevelState, int& deliveries) {
  // Outside a game the level counts as -1, so the first delivery of a later match is again treated
  // as a first one.
  const MatchSnapshot s = autoplay_match::snapshot();
  const int level = s.gameState == STATE_IN_GAME ? s.levelState : -1;
  // Only a change into LS_NEW_BALL from another level of the same game counts. With N for
  // LS_NEW_BALL and P for another level of 0 or more, the frames -1, N, N, P, N give one
  // checkpoint, at the last N.
  const bool newBall = level == LS_NEW_BALL && lastLevelState != LS_NEW_BALL && lastLevelState >= 0;
  const bool first = level == LS_NEW_BALL && lastLevelState < 0;
  // Stored before the returns below, so the next call compares with this frame even when no
  // checkpoint is made. The function therefore has to be called after every frame.
  lastLevelState = level;
  if (first) return std::nullopt;  // the first delivery of a match has no ball behind it
  if (!newBall) return std::nullopt;
  BallCheckpoint c;
  c.frame = frame;
  c.ball = ++deliveries;
  c.score = s.score;
  c.wickets = s.wickets;
  c.balls = s.balls;
  c.coins = GameManager::sharedGameManager()->getMyVuduDarav();
  c.hash = matchStateHash(frame, c.score, c.wickets, c.balls, c.coins, level, s.target);
  return c;
}

// The run's last checkpoint: the state it ends in, after the last ball.
BallCheckpoint runEnded(long frame, int deliveries) {
  const MatchSnapshot s = autoplay_match::snapshot();
  BallCheckpoint c;
  c.frame = frame;
  // The count is passed by value and stays as it was: after three checkpoints the last one is ball
  // 4, whether or not another ball was bowled.
  c.ball = deliveries + 1;
  c.score = s.score;
  c.wickets = s.wickets;
  c.balls = s.balls;
  if (GameManager* g = GameManager::m_mySingleton) c.coins = g->getMyVuduDarav();
  // The run may end outside a game, so the game state stands here where ballEnded hashes the level
  // state.
  c.hash = matchStateHash(frame, c.score, c.wickets, c.balls, c.coins, s.gameState, s.target);
  return c;
}

std::string describe(const BallCheckpoint& c) {
  char text[160];
  // The widest values still fit: 20 characters for a long, 11 for each int and 16 for the hash,
  // plus the words, stay below 160.
  std::snprintf(text, sizeof text, "frame %ld, %d/%d after %d balls, %d coins, hash %s", c.frame, c.score,
                c.wickets, c.balls, c.coins, hexHash(c.hash).c_str());
  return text;
}

}  // namespace

// The level state and the target are in no field of a checkpoint, so a difference in them shows
// only through this hash. Changing the values or their order makes the checkpoints of existing
// records fail on playback.
std::uint64_t matchStateHash(long frame, int score, int wickets, int balls, int coins, int levelState,
                             int target) {
  // FNV-1a over the values' bytes: stable across runs and machines of one byte order.
  std::uint64_t h = 1469598103934665603ull;
  // Each value goes in as eight bytes, lowest first. Widening to long long makes a 32-bit and a
  // 64-bit long give the same bytes.
  auto mix = [&h](long long v) {
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<std::uint64_t>((v >> (8 * i)) & 0xFF);
      h *= 1099511628211ull;
    }
  };
  for (long long v : {static_cast<long long>(frame), static_cast<long long>(score), static_cast<long long>(wickets),
                      static_cast<long long>(balls), static_cast<long long>(coins),
                      static_cast<long long>(levelState), static_cast<long long>(target)})
    mix(v);
  return h;
}

std::string recordToText(const RunRecord& r) {
  std::string out;
  json head{{"tavrin_record", kFormat},
            {"seed", r.seed},
            {"start_time", r.startTime},
            {"frame_size", {r.frameWidth, r.frameHeight}},
            {"frames", r.frames},
            {"remote_config", remoteToJson(r.remoteConfig)},
            {"host", hostToJson(r.host)}};
  out += head.dump() + "\n";
  // Events and checkpoints interleaved by frame, as they happened.
  std::size_t e = 0, b = 0;
  while (e < r.events.size() || b < r.checkpoints.size()) {
    // On equal frames the event goes first, because playback queues events before the frame and
    // takes the checkpoint after it. Events at 3 and 7 with a checkpoint at 7 come out as event 3,
    // event 7, checkpoint 7. Both lists must already be in frame order.
    const bool takeEvent =
        b >= r.checkpoints.size() || (e < r.events.size() && r.events[e].frame <= r.checkpoints[b].frame);
    json line;
    if (takeEvent) {
      const RecordedEvent& ev = r.events[e++];
      line["frame"] = ev.frame;
      if (ev.kind == "input") {
        line["input"] = inputName(ev.input.kind);
        using K = engine::InputEvent::Kind;
        // Each line carries only what its kind uses; the reader puts 0 for the key, id or position
        // that a line lacks.
        if (ev.input.kind == K::KeyPressed || ev.input.kind == K::KeyReleased) {
          line["key"] = static_cast<int>(ev.input.key);
        } else if (ev.input.kind != K::EnterBackground && ev.input.kind != K::EnterForeground) {
          line["id"] = ev.input.id;
          line["x"] = ev.input.x;
          line["y"] = ev.input.y;
        }
      } else if (ev.kind == "settings") {
        const MatchSettingsRecord& s = ev.settings;
        line["settings"] = {{"total_overs", s.totalOvers}, {"target_runs", s.targetRuns},
                            {"total_wickets", s.totalWickets}, {"difficulty", s.difficulty},
                            {"overs_choice", s.oversChoice}};
      } else {
        line["quit"] = true;
      }
    } else {
      const BallCheckpoint& c = r.checkpoints[b++];
      line = json{{"frame", c.frame}, {"ball", c.ball},   {"hash", hexHash(c.hash)}, {"score", c.score},
                  {"wickets", c.wickets}, {"balls", c.balls}, {"coins", c.coins}};
    }
    out += line.dump() + "\n";
  }
  return out;
}

std::optional<RunRecord> recordFromText(const std::string& text, std::string* error) {
  RunRecord r;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    // Blank lines are counted before they are skipped, so the number in an error matches the file.
    if (raw.empty()) continue;
    // The false makes a syntax error give a discarded value instead of an exception, which matters
    // because this call stands outside the try.
    json j = json::parse(raw, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    try {
      if (lineNo == 1) {
        if (j.value("tavrin_record", 0) != kFormat) return fail("not a TavrinCricket record (format 1)");
        r.seed = whole<std::uint64_t>(j.at("seed"), "seed");
        r.startTime = whole<long>(j.at("start_time"), "start_time");
        r.frameWidth = whole<int>(j.at("frame_size").at(0), "frame_size");
        r.frameHeight = whole<int>(j.at("frame_size").at(1), "frame_size");
        // As --frame-size takes it: a replay makes a view of this size.
        if (r.frameWidth < 1 || r.frameWidth > 8192 || r.frameHeight < 1 || r.frameHeight > 8192)
          return fail("frame_size is not WIDTH, HEIGHT within 1..8192");
        // A header without frames still loads, with 0; the values read through at() are required,
        // and at() throws when one is missing.
        r.frames = wholeOr(j, "frames", 0L);
        r.remoteConfig = remoteFromJson(j.at("remote_config"));
        r.host = hostFromJson(j.at("host"));
        continue;
      }
      const long frame = whole<long>(j.at("frame"), "frame");
      if (j.contains("ball")) {
        BallCheckpoint c;
        c.frame = frame;
        c.ball = whole<int>(j.at("ball"), "ball");
        const std::string hash = j.at("hash").get<std::string>();
        // from_chars stops at the first character that is no digit without calling it an error, so
        // the end is checked too: "12g4" would otherwise pass as 12. More than 64 bits sets ec.
        auto [end, ec] = std::from_chars(hash.data(), hash.data() + hash.size(), c.hash, 16);
        if (hash.empty() || ec != std::errc() || end != hash.data() + hash.size())
          return fail("hash \"" + hash + "\" is not a hexadecimal number");
        c.score = whole<int>(j.at("score"), "score");
        c.wickets = whole<int>(j.at("wickets"), "wickets");
        c.balls = whole<int>(j.at("balls"), "balls");
        c.coins = whole<int>(j.at("coins"), "coins");
        r.checkpoints.push_back(c);
        continue;
      }
      RecordedEvent ev;
      ev.frame = frame;
      if (j.contains("input")) {
        std::optional<engine::InputEvent::Kind> k = inputKind(j.at("input").get<std::string>());
        if (!k) return fail("unknown input \"" + j.at("input").get<std::string>() + "\"");
        ev.kind = "input";
        ev.input.kind = *k;
        ev.input.key = static_cast<engine::KeyCode>(wholeOr(j, "key", 0));
        ev.input.id = wholeOr(j, "id", 0);
        ev.input.x = position(j, "x");
        ev.input.y = position(j, "y");
      } else if (j.contains("settings")) {
        const json& s = j.at("settings");
        ev.kind = "settings";
        ev.settings.totalOvers = whole<int>(s.at("total_overs"), "total_overs");
        ev.settings.targetRuns = whole<int>(s.at("target_runs"), "target_runs");
        ev.settings.totalWickets = whole<int>(s.at("total_wickets"), "total_wickets");
        ev.settings.difficulty = whole<int>(s.at("difficulty"), "difficulty");
        ev.settings.oversChoice = whole<int>(s.at("overs_choice"), "overs_choice");
      } else if (j.contains("quit")) {
        // The presence of the key decides; its value is not looked at.
        ev.kind = "quit";
      } else {
        return fail("neither an input, settings, a quit nor a ball");
      }
      // The order of the lines is kept and RunReplayer walks the events in it, so frames must not
      // go down from one event to the next.
      r.events.push_back(ev);
    } catch (const std::exception& e) {  // the library's own and the range checks above
      return fail(e.what());
    }
  }
  if (lineNo == 0) {
    if (error) *error = "the record is empty";
    return std::nullopt;
  }
  return r;
}

bool writeRecordFile(const std::string& path, const RunRecord& record, std::string* error) {
  // Binary mode keeps the line ends as "\n" on each platform, and trunc replaces an earlier
  // record. Unlike writeReportFile, no parent directory is made.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << recordToText(record);
  if (!out) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

std::optional<RunRecord> readRecordFile(const std::string& path, std::string* error) {
  const std::optional<std::string> text = readWholeFile(path, error);
  if (!text) return std::nullopt;
  std::string why;
  std::optional<RunRecord> r = recordFromText(*text, &why);
  // recordFromText names only the line, so the path is added here; an error from readWholeFile is
  // passed on as it came.
  if (!r && error) *error = path + ": " + why;
  return r;
}

// ---- Recording ------------------------------------------------------------------------------

RunnerHooks RunRecorder::wrap(RunnerHooks inner) {
  // Starting from a copy keeps whatever inner has beyond the hooks replaced below. The wrappers
  // hold inner by value but the recorder by pointer, so the recorder must outlive the run.
  RunnerHooks h = inner;
  h.beforeLaunch = [this, inner](RunContext& c) {
    // The driver goes first, so what it changes in the options or the host at this point is in the
    // record.
    if (inner.beforeLaunch) inner.beforeLaunch(c);
    // What the run depends on, as the host will answer it.
    m_record.seed = c.options.seed.value_or(1);
    m_record.startTime = c.startTime;
    m_record.remoteConfig = c.host.config().remoteConfig;
    // The host's own settings (the analytics key) are credentials: a bug report carries none.
    for (const host::RemoteConfigKey& k : host::remoteConfigCatalogue())
      if (!k.stored) m_record.remoteConfig.erase(k.name);
    m_record.host = c.host.config();
  };
  h.afterLaunch = [this, inner](RunContext& c) {
    if (engine::View* v = engine::Director::shared().getView()) {
      // The size is taken from the view itself, not from the options; without a view the header
      // keeps the defaults of RunRecord.
      m_record.frameWidth = static_cast<int>(v->getFrameSize().width);
      m_record.frameHeight = static_cast<int>(v->getFrameSize().height);
      // Set before the inner hook, so input delivered during the driver's own afterLaunch is kept
      // too. The observer reads c.frame at each event through a reference, so c has to live until
      // atEnd removes it.
      v->setInputObserver([this, &c](const engine::InputEvent& e) {
        RecordedEvent ev;
        ev.frame = c.frame;
        ev.kind = "input";
        ev.input = e;
        m_record.events.push_back(ev);
      });
    }
    if (inner.afterLaunch) inner.afterLaunch(c);
  };
  h.beforeFrame = [this, inner](RunContext& c) {
    // Only what the driver's hook changes falls between the two readings. Changes the game makes
    // during the frame are left out, since the replayed input brings them about again.
    const MatchSettingsRecord before = currentSettings();
    if (inner.beforeFrame) inner.beforeFrame(c);
    // Settings the driver wrote itself do not come back through input: they are kept.
    const MatchSettingsRecord after = currentSettings();
    if (!(after == before)) {
      RecordedEvent ev;
      ev.frame = c.frame;
      ev.kind = "settings";
      ev.settings = after;
      m_record.events.push_back(ev);
    }
  };
  h.afterFrame = [this, inner](RunContext& c) {
    // Taken before the inner hook, so nothing the driver does there gets into a checkpoint; a
    // replay has no driver to do the same.
    if (std::optional<BallCheckpoint> b = ballEnded(c.frame, m_lastLevelState, m_deliveries))
      m_record.checkpoints.push_back(*b);
    if (inner.afterFrame) inner.afterFrame(c);
  };
  h.atEnd = [this, inner](RunContext& c) {
    if (inner.atEnd) inner.atEnd(c);
    engine::View* v = engine::Director::shared().getView();
    if (v) {
      v->setInputObserver(nullptr);
      if (v->isQuitRequested()) {
        RecordedEvent ev;
        // At the end c.frame is the number of frames made, so the quit goes on the last of them:
        // after 100 frames it is at 99, which a replay still reaches.
        ev.frame = c.frame - 1;
        ev.kind = "quit";
        m_record.events.push_back(ev);
      }
    }
    m_record.frames = c.frame;
    // Added even when no ball was bowled, so a finished run has at least one checkpoint to
    // compare. The ball count printed below includes it.
    m_record.checkpoints.push_back(runEnded(c.frame, m_deliveries));
    std::string error;
    if (!writeRecordFile(m_path, m_record, &error)) {
      std::fprintf(stderr, "tavrin-cricket: %s\n", error.c_str());
      // An exit status that is already set is kept, so a failed write does not hide an earlier
      // failure.
      if (c.exitStatus == 0) c.exitStatus = 1;
    } else {
      std::fprintf(stderr, "tavrin-cricket: recorded %zu inputs and %zu balls in %s\n", m_record.events.size(),
                   m_record.checkpoints.size(), m_path.c_str());
    }
  };
  return h;
}

// ---- Playback -------------------------------------------------------------------------------

RunnerOptions RunReplayer::options(RunnerOptions base) const {
  base.seed = m_record.seed;
  base.startTime = m_record.startTime;
  base.frameSize = engine::Size(static_cast<float>(m_record.frameWidth), static_cast<float>(m_record.frameHeight));
  base.frameSizeGiven = true;
  // Cleared so that neither a file nor an override is laid over the recorded remote configuration
  // set below.
  base.configFile.clear();
  base.configOverrides.clear();
  base.hostConfig = m_record.host;
  base.hostConfig.remoteConfig = m_record.remoteConfig;
  // No driver plays along: its input and its settings changes come from the events.
  base.autoplay.clear();
  // The end checkpoint contains the frame count, so the replay has to stop after as many frames as
  // the recorded run.
  base.frames = m_record.frames;
  base.fixedFrameTime = true;
  return base;
}

RunnerHooks RunReplayer::hooks() {
  RunnerHooks h;
  h.afterLaunch = [](RunContext&) {
    // Only the record's input reaches the game; the window still resizes and closes.
    if (engine::View* v = engine::Director::shared().getView()) v->setPlatformInputEnabled(false);
  };
  h.beforeFrame = [this](RunContext& c) {
    engine::View* v = engine::Director::shared().getView();
    // m_next only moves forward, so an event is played once. With events at 3, 3 and 5, frame 3
    // plays two and stops before the third.
    while (m_next < m_record.events.size() && m_record.events[m_next].frame <= c.frame) {
      const RecordedEvent& ev = m_record.events[m_next++];
      if (ev.frame < c.frame) continue;  // cannot happen in a record written by a run
      if (ev.kind == "input" && v) v->queueInput(ev.input);
      else if (ev.kind == "settings") applySettings(ev.settings);
      else if (ev.kind == "quit" && v) v->queueQuit();
    }
  };
  h.afterFrame = [this](RunContext& c) {
    if (std::optional<BallCheckpoint> b = ballEnded(c.frame, m_lastLevelState, m_deliveries)) checkpoint(c, *b);
  };
  h.atEnd = [this](RunContext& c) {
    checkpoint(c, runEnded(c.frame, m_deliveries));
    // What was compared matched, but part of the record is left over, which checkpoint cannot
    // notice because it is not called again.
    if (m_divergence.empty() && m_nextBall < m_record.checkpoints.size()) {
      m_divergence = "the replay ended after " + std::to_string(m_matched) + " balls; the record has " +
                     std::to_string(m_record.checkpoints.size()) + " (next: ball " +
                     std::to_string(m_record.checkpoints[m_nextBall].ball) + " at " +
                     describe(m_record.checkpoints[m_nextBall]) + ")";
    }
    if (!m_divergence.empty()) {
      std::fprintf(stderr, "tavrin-cricket: replay diverged: %s\n", m_divergence.c_str());
      // Set here as well because the leftover case above does not pass through checkpoint. It
      // replaces any other status.
      c.exitStatus = kReplayDiverged;
    } else {
      std::fprintf(stderr, "tavrin-cricket: replay matched the record: %d balls, %ld frames\n", m_matched, c.frame);
    }
  };
  return h;
}

void RunReplayer::checkpoint(RunContext& c, const BallCheckpoint& seen) {
  // Only the first difference is kept; those after it mostly follow from it and would hide where
  // the runs parted.
  if (!m_divergence.empty()) return;
  if (m_nextBall >= m_record.checkpoints.size()) {
    m_divergence = "ball " + std::to_string(seen.ball) + " (" + describe(seen) + ") is not in the record, which ends after " +
                   std::to_string(m_record.checkpoints.size()) + " balls";
  } else {
    const BallCheckpoint& want = m_record.checkpoints[m_nextBall++];
    // Equality covers the frame and the hash too, so the right score reached one frame late is
    // already a divergence.
    if (want == seen) {
      ++m_matched;
      return;
    }
    m_divergence = "at ball " + std::to_string(want.ball) + ": the record has " + describe(want) + ", the replay " +
                   describe(seen);
  }
  // Both kinds of mismatch come here and ask the run to stop; atEnd then prints the reason.
  c.exitStatus = kReplayDiverged;
  c.stopRequested = true;
}

}  // namespace desktop
