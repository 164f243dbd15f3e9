/*
 * Plays the phone's side of the outbound calls: a registered lambda logs the call with record(),
 * then answer() picks the reply from the configuration. Replies that arrive later are stamped with
 * a frame number and wait in a queue until update() or flush() passes them to deliver(), which
 * makes the store writes and then posts the callback. The two kits bypass answer() and only
 * record. A passed turn and the best score live in the engine store, not in this object. Lambdas
 * and kits point back at the host, so they must be removed before it is destroyed.
 */
#include "host/desktop_host.h"

#include <array>
#include <utility>

#include "engine/log.h"
#include "engine/store.h"
#include "host/host_callbacks.h"
#include "host/host_calls.h"

namespace host {

std::string HostCallRecord::toString() const {
  std::string text = method + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) text += ", ";
    text += engine::javaValueToString(args[i]);
  }
  return text + ")";
}

// The lambda runs on the first call only, so a configuration file edited later has no effect until
// the next start. Each caller gets its own copy to change.
RemoteConfig desktopRemoteConfig() {
  static const RemoteConfig config = [] {
    const std::string path = defaultRemoteConfigPath();
    RemoteConfigRead read = path.empty() ? RemoteConfigRead{remoteConfigDefaults(), {}, {}}
                                         : readRemoteConfigFile(path);
    if (!read.ok()) engine::log("DesktopHost: %s; the defaults are used", read.error.c_str());
    for (const std::string& p : read.problems) engine::log("DesktopHost: %s", p.c_str());
    return read.values;
  }();
  return config;
}

namespace {
// The host's own record of a passed turn, beside the game's keys.
constexpr const char* kPendingName = "desktop_host.pending_challenge.name";
constexpr const char* kPendingScore = "desktop_host.pending_challenge.score";
// The host's leaderboard: the best tournament score posted with a finished innings.
constexpr const char* kLeaderboardBest = "desktop_host.leaderboard.best";
}  // namespace

int DesktopHost::friendScoreAgainst(int runs) {
  const int r = runs < 0 ? 0 : runs;
  // The remainder 0..20 minus 10 gives the spread of -10..10. For 50 runs, 395963 % 21 is 8, so
  // the spread is -2 and the friend scores 48; for 5 runs the spread is -8 and the result is held
  // at 0. Unsigned arithmetic lets a huge score wrap instead of overflowing.
  const int spread = static_cast<int>((static_cast<unsigned>(r) * 7919u + 13u) % 21u) - 10;
  return r + spread < 0 ? 0 : r + spread;
}

std::optional<PendingChallenge> DesktopHost::pendingChallenge() {
  engine::Store& store = engine::Store::shared();
  // The score key alone decides whether a challenge waits; a stored name without a score does not
  // count.
  if (!store.hasKey(kPendingScore)) return std::nullopt;
  return PendingChallenge{store.getString(kPendingName), store.getInt(kPendingScore)};
}

int DesktopHost::coinsForPack(int pack) {
  // The amounts the coin shop advertises for packs 0..5.
  static constexpr std::array<int, 6> kCoins = {1000, 2500, 6000, 15000, 50000, 100000};
  if (pack < 0 || pack >= static_cast<int>(kCoins.size())) return 0;
  return kCoins[static_cast<std::size_t>(pack)];
}

DesktopHost::DesktopHost(Config config) : m_config(std::move(config)) {}

DesktopHost::~DesktopHost() {
  // applyRemoteConfig() can set the analytics key on a host that was never installed, so that flag
  // alone also calls for the cleanup.
  if (m_installed || m_setAppKey) uninstall();
}

void DesktopHost::install() {
  auto& registry = engine::JavaCall::shared().registry();
  for (const HostMethod& m : hostMethods()) {
    std::string name = m.name;
    // The lambda keeps a bare pointer to this host and its own copy of the name. Recording comes
    // before answering, so with a delay of 0 the log and the observer see the request before the
    // game receives its callback.
    registry.registerStaticMethod(kHostClass, name, m.signature,
                                  [this, name](const engine::JavaArgs& args) {
                                    record(name, args);
                                    return answer(name, args);
                                  });
  }
  setAdvertisingKit(&m_adKit);
  setAnalytics(&m_analytics);
  m_installed = true;
}

void DesktopHost::uninstall() {
  auto& registry = engine::JavaCall::shared().registry();
  for (const HostMethod& m : hostMethods()) {
    registry.unregisterStaticMethod(kHostClass, m.name, m.signature);
  }
  // Comparing addresses leaves a kit alone that someone else has installed since.
  if (&advertisingKit() == &m_adKit) setAdvertisingKit(nullptr);
  if (&analytics() == &m_analytics) setAnalytics(nullptr);
  if (m_setAppKey) setAnalyticsAppKey("");
  m_setAppKey = false;
  m_installed = false;
}

void DesktopHost::applyRemoteConfig() {
  engine::Store& store = engine::Store::shared();
  for (const auto& [key, value] : m_config.remoteConfig) {
    // This setting never reaches the store, even when its value is not a string; in that case it
    // is skipped.
    if (key == kAnalyticsAppKeySetting) {
      if (const std::string* appKey = std::get_if<std::string>(&value)) {
        setAnalyticsAppKey(*appKey);
        m_setAppKey = true;
      }
      continue;
    }
    // Bool and int are tried first, so what remains must be a string: std::get throws on any other
    // type.
    if (const bool* b = std::get_if<bool>(&value)) store.setBool(key, *b);
    else if (const int* i = std::get_if<int>(&value)) store.setInt(key, *i);
    else store.setString(key, std::get<std::string>(value));
  }
}

void DesktopHost::record(std::string method, engine::JavaArgs args) {
  m_calls.push_back({std::move(method), std::move(args)});
  // The observer gets a reference into m_calls, which the next recorded call may move. An observer
  // that keeps the record must copy it.
  if (m_observer) m_observer(m_calls.back());
}

// Returns copies, so the result stays valid after clearCalls() or further calls.
std::vector<HostCallRecord> DesktopHost::callsTo(std::string_view method) const {
  std::vector<HostCallRecord> out;
  for (const HostCallRecord& c : m_calls) {
    if (c.method == method) out.push_back(c);
  }
  return out;
}

int DesktopHost::callCount(std::string_view method) const {
  int n = 0;
  for (const HostCallRecord& c : m_calls) n += c.method == method;
  return n;
}

// Turns a delay into an absolute frame: at frame 10 a delay of 1 is due at 11, which the next
// update() reaches. A negative argument selects the configured delay, and a configured delay below
// 0 counts as 0. A due frame that is not in the future means delivery right here, before the
// caller gets its own return value.
void DesktopHost::queue(std::string callback, std::string text, std::function<void()> before,
                        int delayFrames) {
  int delay = delayFrames < 0 ? m_config.answerDelayFrames : delayFrames;
  PendingAnswer a{m_frame + (delay < 0 ? 0 : delay), std::move(callback), std::move(text),
                  std::move(before)};
  if (a.dueFrame <= m_frame) {
    deliver(std::move(a));
  } else {
    m_pending.push_back(std::move(a));
  }
}

void DesktopHost::sendCallback(const std::string& callback, const std::string& text,
                               int delayFrames) {
  queue(callback, text, nullptr, delayFrames);
}

void DesktopHost::deliver(PendingAnswer a) {
  // The store writes must come first, because the callback's handler may read those values at
  // once.
  if (a.beforeDelivery) a.beforeDelivery();
  // Logged before posting, so a callback name that nobody handles still appears in the list, and
  // callbacks delivered from inside a handler come after the one that caused them.
  m_delivered.push_back(a.callback + "(" + a.text + ")");
  if (!deliverCallback(a.callback, a.text)) {
    engine::log("DesktopHost: no callback named %s", a.callback.c_str());
  }
}

void DesktopHost::update() {
  ++m_frame;
  // Take the due answers out first: whatever the game asks for while they are being
  // delivered is queued behind them for a later frame.
  std::deque<PendingAnswer> due;
  std::deque<PendingAnswer> notYet;
  for (PendingAnswer& a : m_pending) {
    (a.dueFrame <= m_frame ? due : notYet).push_back(std::move(a));
  }
  // This has to happen before the deliveries: a handler may append to m_pending, and assigning
  // afterwards would throw its new answers away.
  m_pending = std::move(notYet);
  for (PendingAnswer& a : due) deliver(std::move(a));
}

void DesktopHost::flush() {
  while (!m_pending.empty()) {
    // Taken off the queue before delivery, since the handler may add to the queue or call flush()
    // itself. Due frames are ignored and the frame counter does not advance.
    PendingAnswer a = std::move(m_pending.front());
    m_pending.pop_front();
    deliver(std::move(a));
  }
}

// Compares names one by one and returns at the first match. Plain queries return a configuration
// value at once; requests with a later result return an empty value and queue a callback. The
// std::get calls rely on the arguments having the types of the registered signature and throw
// otherwise.
engine::JavaValue DesktopHost::answer(const std::string& method, const engine::JavaArgs& args) {
  const Config& c = m_config;
  if (method == "isVideoAvailableToPlay") return c.videoAvailable;
  if (method == "checkNetworkWithMsg") {
    // The first argument only decides whether the missing connection is logged; the returned value
    // is the same either way.
    if (!c.networkAvailable && std::get<bool>(args[0])) {
      engine::log("DesktopHost: no internet connection");
    }
    return c.networkAvailable;
  }
  if (method == "isRewardCampaignActive") return c.rewardCampaignActive;
  if (method == "isBrandingEnabled") return c.brandingEnabled;

  if (method == "showFullScreenAd") {
    if (!c.interstitialAvailable) return false;
    queue("onInterstitialDismiss", "");
    return true;
  }
  if (method == "playIncentVideo") {
    // An unavailable or unfinished video posts nothing at all, so the game hears no failure.
    if (c.videoAvailable && c.videoCompletes) queue("onIncentVideoPlayed", "");
    return engine::JavaValue();
  }
  if (method == "doPurchase") {
    int pack = std::get<int>(args[0]);
    int coins = coinsForPack(pack);
    // A pack number outside 0..5 is worth 0 coins and therefore ends in "FAILED", even when the
    // configured outcome is success.
    if (c.purchaseOutcome == PurchaseOutcome::Succeed && coins > 0) {
      // Coins and key are fixed at the request, but the balance is read at delivery, so coins
      // earned or spent in between are kept. Pack 3 on a balance of 500 then gives 15500.
      queue("onResultInApp", "SUCCESS", [coins, key = c.coinBalanceKey] {
        if (key.empty()) return;
        engine::Store& store = engine::Store::shared();
        store.setInt(key, store.getInt(key) + coins);
      });
    } else if (c.purchaseOutcome == PurchaseOutcome::Cancel) {
      queue("onResultInApp", "CANCELLED");
    } else {
      queue("onResultInApp", "FAILED");
    }
    return engine::JavaValue();
  }
  if (method == "fbLogInButtonPressed") {
    queue("onFBButtonClicked", c.loginSucceeds && c.networkAvailable ? "true" : "false");
    return engine::JavaValue();
  }
  if (method == "fbLogOutButtonPressed") {
    queue("onFBButtonClicked", "false");
    return engine::JavaValue();
  }
  if (method == "fbSendGameRequestButtonPressed") {
    queue("onFBInviteResponse", std::to_string(c.networkAvailable ? c.invitesSent : 0));
    return engine::JavaValue();
  }
  if (method == "passTurnToFriend") {
    // The friend takes the turn and sends a chase back; it waits for the next match-making.
    engine::Store& store = engine::Store::shared();
    const std::string name = store.getString("FRND_CH_DATA_NAME");
    // Written at once, not queued. There is one slot, so passing another turn replaces the
    // challenge that was waiting.
    store.setString(kPendingName, name.empty() ? c.opponentName : name);
    store.setInt(kPendingScore, friendScoreAgainst(std::get<int>(args[0])));
    return engine::JavaValue();
  }
  if (method == "socialWrapper_scorePost") {
    // The third value is the player's stored tournament high score.
    engine::Store& store = engine::Store::shared();
    const int best = std::get<int>(args[2]);
    // The hasKey test lets a first score of 0 be stored, which the comparison alone would not do
    // if a missing key reads as 0.
    if (!store.hasKey(kLeaderboardBest) || best > store.getInt(kLeaderboardBest)) store.setInt(kLeaderboardBest, best);
    return engine::JavaValue();
  }
  if (method == "socialWrapper_openLeaderboard") {
    // The host's own screen; on a desktop it is a line in the log.
    engine::Store& store = engine::Store::shared();
    if (store.hasKey(kLeaderboardBest))
      engine::log("DesktopHost: leaderboard: your best tournament score is %d points",
                  store.getInt(kLeaderboardBest));
    else
      engine::log("DesktopHost: leaderboard: no tournament score posted yet");
    return engine::JavaValue();
  }
  if (method == "decideChallengeResult") {
    // Both keys go together, after which pendingChallenge() reports none and match-making offers a
    // new opponent again.
    engine::Store::shared().removeKey(kPendingName);
    engine::Store::shared().removeKey(kPendingScore);
    return engine::JavaValue();
  }
  if (method == "getRandomBuddy") {
    if (!c.networkAvailable) return engine::JavaValue();  // the host shows its own message
    std::string name = c.opponentName;
    // A configured score of 0 or more takes precedence over a waiting challenge. The challenge is
    // only read here, not removed, so asking again offers the same one until
    // decideChallengeResult.
    std::optional<PendingChallenge> pending =
        c.opponentScore < 0 && c.offerPendingChallenge ? pendingChallenge() : std::nullopt;
    if (pending) {
      const std::string friendName = pending->friendName;
      const int score = pending->friendScore;
      const int reward = c.chaseWinReward;
      // The text joins name and score, such as "Rahul|48", and the same values go into the store
      // just before the callback. They are captured by value because the lambda usually runs after
      // this call has returned.
      queue("cppAfterFrndList2", friendName + "|" + std::to_string(score), [friendName, score, reward] {
        engine::Store& store = engine::Store::shared();
        store.setString("FRND2_CH_DATA_NAME", friendName);
        store.setInt("FRND2_CH_DATA_SCORE", score);
        store.setInt("FRND2_CH_DATA_WIN_REWARD", reward);
      });
    } else if (c.opponentScore < 0) {
      // A new opponent has no score yet, so only the name is stored and the callback without a
      // score is used.
      queue("cppAfterFrndList", name, [name] {
        engine::Store::shared().setString("FRND_CH_DATA_NAME", name);
      });
    } else {
      int score = c.opponentScore;
      int reward = c.chaseWinReward;
      queue("cppAfterFrndList2", name + "|" + std::to_string(score), [name, score, reward] {
        engine::Store& store = engine::Store::shared();
        store.setString("FRND2_CH_DATA_NAME", name);
        store.setInt("FRND2_CH_DATA_SCORE", score);
        store.setInt("FRND2_CH_DATA_WIN_REWARD", reward);
      });
    }
    return engine::JavaValue();
  }
  if (method == "showBee7GameWallImpression") {
    // The flag changes during the call itself, without the answer delay, and no callback follows.
    engine::Store::shared().setBool("isBee7WallVisible", true);
    return engine::JavaValue();
  }
  if (method == "closeBee7OnBackButton") {
    engine::Store::shared().setBool("isBee7WallVisible", false);
    return engine::JavaValue();
  }
  // Everything else (screens of the host, analytics, leaderboards, score posts,
  // reminders) has no answer the game waits for: the call log is the whole effect.
  return engine::JavaValue();
}

// Both callbacks are dropped, so this kit reports no events or progress. The "ads." prefix is part
// of the recorded name, so callsTo() and callCount() need it too.
void DesktopHost::RecordingAdKit::initialize(EventCallback, ProgressCallback) {
  m_owner.record("ads.initialize", {});
}

void DesktopHost::RecordingAdKit::fetchAdHead(const std::string& unitName) {
  m_owner.record("ads.fetchAdHead", {unitName});
}

void DesktopHost::RecordingAdKit::removeAdHead() { m_owner.record("ads.removeAdHead", {}); }

void DesktopHost::RecordingAnalytics::setEventLoggingEnabled(bool enabled) {
  m_owner.record("analytics.setEventLoggingEnabled", {enabled});
}

void DesktopHost::RecordingAnalytics::setDebugLogEnabled(bool enabled) {
  m_owner.record("analytics.setDebugLogEnabled", {enabled});
}

void DesktopHost::RecordingAnalytics::startSession(const std::string& appKey) {
  m_owner.record("analytics.startSession", {appKey});
}

void DesktopHost::RecordingAnalytics::endSession() { m_owner.record("analytics.endSession", {}); }

void DesktopHost::RecordingAnalytics::logEvent(const std::string& name) {
  m_owner.record("analytics.logEvent", {name});
}

}  // namespace host
