// The frame clock's dispatcher: per-frame updates and keyed interval timers per target.
//
// Owns: its update entries and timers (callbacks and their captured state).
// Does not own the targets: a target must unschedule itself before it dies (Node does
// in its destructor and cleanup()).
// Depends on: nothing but the standard library.
//
// Order inside one update(dt): per-frame updates by priority (lower first, equal
// priorities in scheduling order), then timers in scheduling order. Entries added
// during update() first run in the next frame; entries removed during update() are
// skipped from then on (a callback may unschedule itself or anything else).
#pragma once

#include <climits>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

/// Repeat count meaning "no end".
inline constexpr unsigned int kRepeatForever = UINT_MAX - 1;

/// Per-frame updates and timers; the director owns the one instance.
class Scheduler {
 public:
  /// Receives the seconds since its last call.
  using Callback = std::function<void(float)>;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Advances every live, unpaused entry by `dt` seconds.
  void update(float dt);

  /// Calls `callback(dt)` every frame for `target` (one per target; a second call changes the priority).
  void scheduleUpdate(const void* target, int priority, Callback callback);
  void unscheduleUpdate(const void* target);

  /// Keyed timer: `callback(elapsedSinceLastCall)` every `interval` seconds (0 = every frame),
  /// `repeat` + 1 times in all (kRepeatForever: no end), the first call `delay` seconds after
  /// scheduling (the interval when `delay` is 0). Replaces an existing timer of the same key.
  /// A paused target's new timer starts paused.
  void schedule(Callback callback, const void* target, float interval, unsigned int repeat,
                float delay, bool paused, const std::string& key);
  void unschedule(const std::string& key, const void* target);
  bool isScheduled(const std::string& key, const void* target) const;
  /// Cancels every timer (keyed and per-frame) of `target`.
  void unscheduleAllForTarget(const void* target);
  /// Cancels every keyed timer of `target`, keeping its per-frame update.
  void unscheduleTimersForTarget(const void* target);
  /// Cancels everything (reset).
  void unscheduleAll();

  /// Freezes the target's clock: its updates and timers neither run nor age.
  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;

  /// Time scale applied to dt (1 = real time).
  void setTimeScale(float scale) { m_timeScale = scale; }
  float getTimeScale() const { return m_timeScale; }

  /// Live timers plus per-frame updates (for tests and diagnostics).
  std::size_t entryCount() const;

 private:
  struct Timer {
    const void* target;
    std::string key;
    Callback callback;
    float interval;
    float delay;
    unsigned int repeat;
    unsigned int timesExecuted = 0;
    float elapsed = 0;
    bool useDelay = false;
    bool dead = false;
  };
  struct UpdateEntry {
    const void* target;
    int priority;
    unsigned long order;
    Callback callback;
    bool dead = false;
  };

  void tickTimer(Timer& timer, float dt);
  void compact();

  std::vector<std::unique_ptr<Timer>> m_timers;
  std::vector<std::unique_ptr<UpdateEntry>> m_updates;  // sorted by (priority, order)
  std::unordered_map<const void*, std::vector<Timer*>> m_timersByTarget;
  std::unordered_map<const void*, UpdateEntry*> m_updateByTarget;
  std::unordered_set<const void*> m_paused;
  unsigned long m_nextOrder = 0;
  bool m_updating = false;
  bool m_needsCompact = false;
  float m_timeScale = 1;
};

}  // namespace engine
