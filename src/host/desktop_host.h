// The desktop host: a stand-in for the host activity's Java side that answers every
// outbound host method the way the phone's host would, so the game runs and can be
// tested on a desktop.
//
// Owns: its registrations in the Java-call registry, the recording advertising kit and
// analytics bridge it installs, the call log and the queue of pending answers.
// Depends on: engine/java_call.h, engine/store.h (values a host writes), host_calls.h
// (the method table), host_callbacks.h (answers), advertising_kit.h, analytics.h.
//
// Answers that the real host sends asynchronously (video completion, purchase results,
// login, invites, match-making, interstitial closing) are queued and delivered on the game
// thread by update(), called once per frame, after `answerDelayFrames` frames; with a
// delay of 0 they are posted inside the call. Everything is deterministic: no clock, no
// randomness, no threads.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/java_call.h"
#include "host/advertising_kit.h"
#include "host/analytics.h"
#include "host/remote_config.h"

namespace host {

/// One recorded call: the host method (or "ads.<op>" / "analytics.<op>" for the kits)
/// and its arguments.
struct HostCallRecord {
  std::string method;
  engine::JavaArgs args;
  /// E.g. doPurchase(3), playIncentVideo("in_app_video"), analytics.endSession().
  std::string toString() const;
};

/// What a purchase request ends with.
enum class PurchaseOutcome { Succeed, Cancel, Fail };

/// The remote configuration a desktop run starts with: the project's configuration file
/// (energy, prices and feature switches that make every screen reachable), read once; the
/// catalogue's defaults where it cannot be read.
RemoteConfig desktopRemoteConfig();

/// How the desktop host answers.
struct DesktopHostConfig {
  /// isVideoAvailableToPlay answers this.
  bool videoAvailable = true;
  /// A play request with a video available is answered by "onIncentVideoPlayed".
  bool videoCompletes = true;
  /// checkNetworkWithMsg answers this; invites and match-making need it.
  bool networkAvailable = true;
  /// showFullScreenAd answers this; when true the ad's closing is answered by
  /// "onInterstitialDismiss".
  bool interstitialAvailable = false;
  /// What a doPurchase request ends with. A success credits the pack's coins to the
  /// stored balance before "onResultInApp" is posted.
  PurchaseOutcome purchaseOutcome = PurchaseOutcome::Succeed;
  /// The store key of the coin balance a purchase credits. The game names it (the host knows
  /// none of the game's keys); empty: a purchase succeeds without crediting anything.
  std::string coinBalanceKey;
  /// isRewardCampaignActive answers this.
  bool rewardCampaignActive = false;
  /// isBrandingEnabled answers this.
  bool brandingEnabled = false;
  /// A login request ends logged in ("true") or not ("false").
  bool loginSucceeds = true;
  /// The number of invites an invite request reports as sent.
  int invitesSent = 3;
  /// Match-making: the opponent's display name.
  std::string opponentName = "Rahul";
  /// Match-making: below 0 the opponent is new (a first turn, "cppAfterFrndList");
  /// otherwise a friend's challenge with this score is accepted ("cppAfterFrndList2").
  int opponentScore = -1;
  /// Coins the host offers for winning a chase.
  int chaseWinReward = 100;
  /// Match-making answers a turn passed earlier (passTurnToFriend) with that friend's chase
  /// when opponentScore is below 0 (see DesktopHost::pendingChallenge).
  bool offerPendingChallenge = true;
  /// Frames between a request and its answer (0: answered inside the call).
  int answerDelayFrames = 1;
  /// Written into the store by applyRemoteConfig().
  RemoteConfig remoteConfig = desktopRemoteConfig();
};

/// A versus turn the player passed to a friend, as the friend sends it back: the friend's
/// score for the player to chase.
struct PendingChallenge {
  std::string friendName;
  int friendScore = 0;
};

/// The desktop stand-in for the host (see the file comment); one installed at a time.
class DesktopHost {
 public:
  /// Answers and timing the host uses.
  using Config = DesktopHostConfig;

  /// Coins the host credits for coin pack `pack` (0..5); 0 for any other number.
  static int coinsForPack(int pack);
  /// The score a friend makes against a turn of `runs` (the same every time: the host
  /// plays no dice), between runs - 10 and runs + 10, never below 0.
  static int friendScoreAgainst(int runs);
  /// The challenge waiting since the last passTurnToFriend, kept in the store (so a later
  /// run sees it) until a chase of it is decided; nullopt when none waits.
  static std::optional<PendingChallenge> pendingChallenge();

  /// A host answering with `config`; not installed until install().
  explicit DesktopHost(Config config = Config());
  /// Uninstalls when installed.
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  /// Registers every outbound host method in the Java-call registry and installs the
  /// recording advertising kit and analytics bridge. Only one desktop host should be
  /// installed at a time: a second install takes the registrations over.
  void install();
  /// Removes the registrations and restores the default kits. Pending answers stay queued.
  void uninstall();
  bool isInstalled() const { return m_installed; }

  /// The configuration; changes apply to later calls.
  Config& config() { return m_config; }
  const Config& config() const { return m_config; }

  /// Writes config().remoteConfig into the engine store, as the host does at every launch;
  /// the analytics application key (a host setting, kept out of the store) becomes the
  /// session's key.
  void applyRemoteConfig();

  /// Per-frame hook: advances one frame and delivers the answers that are due, in the
  /// order they were queued. Answers queued while delivering wait for their own frame.
  void update();
  /// Delivers every pending answer now (also those queued meanwhile).
  void flush();
  /// Answers waiting for their frame.
  std::size_t pendingAnswers() const { return m_pending.size(); }
  /// Queues the callback `callback` (see host_callbacks.h) with `text`, as if the host had
  /// sent it on its own (e.g. "onBee7OffersAvailable" with "true"); `delayFrames` < 0
  /// uses the configured delay.
  void sendCallback(const std::string& callback, const std::string& text = std::string(),
                    int delayFrames = -1);

  /// Every call since the last clearCalls(), in order.
  const std::vector<HostCallRecord>& calls() const { return m_calls; }
  /// The calls of one method, in order.
  std::vector<HostCallRecord> callsTo(std::string_view method) const;
  /// How many times `method` was called.
  int callCount(std::string_view method) const;
  void clearCalls() { m_calls.clear(); }
  /// Called with each call as it is recorded (for live reports); empty to stop.
  void setCallObserver(std::function<void(const HostCallRecord&)> observer) {
    m_observer = std::move(observer);
  }

  /// Every callback delivered so far, as "name(text)" — what the game was told.
  const std::vector<std::string>& deliveredCallbacks() const { return m_delivered; }

 private:
  struct PendingAnswer {
    long dueFrame;
    std::string callback;
    std::string text;
    std::function<void()> beforeDelivery;  // the store writes the host makes first
  };

  class RecordingAdKit : public AdvertisingKit {
   public:
    explicit RecordingAdKit(DesktopHost& owner) : m_owner(owner) {}
    void initialize(EventCallback onEvent, ProgressCallback onProgress) override;
    void fetchAdHead(const std::string& unitName) override;
    void removeAdHead() override;

   private:
    DesktopHost& m_owner;
  };

  class RecordingAnalytics : public AnalyticsBridge {
   public:
    explicit RecordingAnalytics(DesktopHost& owner) : m_owner(owner) {}
    void setEventLoggingEnabled(bool enabled) override;
    void setDebugLogEnabled(bool enabled) override;
    void startSession(const std::string& appKey) override;
    void endSession() override;
    void logEvent(const std::string& name) override;

   private:
    DesktopHost& m_owner;
  };

  void record(std::string method, engine::JavaArgs args);
  engine::JavaValue answer(const std::string& method, const engine::JavaArgs& args);
  void queue(std::string callback, std::string text, std::function<void()> before = nullptr,
             int delayFrames = -1);
  void deliver(PendingAnswer answer);

  Config m_config;
  bool m_installed = false;
  bool m_setAppKey = false;  // applyRemoteConfig set the analytics key; uninstall clears it
  long m_frame = 0;
  std::deque<PendingAnswer> m_pending;
  std::vector<HostCallRecord> m_calls;
  std::vector<std::string> m_delivered;
  std::function<void(const HostCallRecord&)> m_observer;
  RecordingAdKit m_adKit{*this};
  RecordingAnalytics m_analytics{*this};
};

}  // namespace host
