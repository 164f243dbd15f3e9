/*
 * Runs per-frame callbacks in priority order and then interval timers, both registered under a
 * target pointer that is used only as a key. The vectors own the entries, while the per-target
 * maps point at the live ones. Removing an entry takes it out of its map and marks it dead;
 * compact() frees it once no update is running. That lets callbacks schedule and unschedule
 * freely, themselves included, while update() walks its snapshots.
 */
#include "engine/scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Float sums of frame steps drift a little; a timer due within this slack fires now
// rather than one frame late.
constexpr float kTimeEpsilon = 1e-5f;
}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(const void* target, int priority, Callback callback) {
  auto found = m_updateByTarget.find(target);
  if (found != m_updateByTarget.end()) {
    UpdateEntry* e = found->second;
    // Replacing in place keeps the entry's position among equals. During an update the old
    // callback may be the one running, and overwriting it would destroy it mid-call, so a new
    // entry is made instead.
    if (e->priority == priority && !m_updating) {
      e->callback = std::move(callback);
      return;
    }
    e->dead = true;
    m_needsCompact = true;
    m_updateByTarget.erase(found);
  }
  auto entry = std::make_unique<UpdateEntry>(
      UpdateEntry{target, priority, m_nextOrder++, std::move(callback)});
  m_updateByTarget[target] = entry.get();
  // Keep (priority, order) sorted; new entries go after equals. Inserting while updating is
  // safe because update() walks a snapshot of the entries.
  auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), priority,
                              [](int p, const std::unique_ptr<UpdateEntry>& e) {
                                // With priorities 0, 0, 5, a new 0 lands at index 2. Dead entries
                                // keep their priority, so the order holds with them still present.
                                return p < e->priority;
                              });
  m_updates.insert(pos, std::move(entry));
}

void Scheduler::unscheduleUpdate(const void* target) {
  auto found = m_updateByTarget.find(target);
  if (found == m_updateByTarget.end()) return;
  found->second->dead = true;
  m_updateByTarget.erase(found);
  m_needsCompact = true;
  if (!m_updating) compact();
}

void Scheduler::schedule(Callback callback, const void* target, float interval,
                         unsigned int repeat, float delay, bool paused, const std::string& key) {
  // Keeps at most one live timer per key and target; scheduling again starts from zero.
  unschedule(key, target);
  auto timer = std::make_unique<Timer>(Timer{target, key, std::move(callback),
                                             std::max(0.0f, interval), std::max(0.0f, delay),
                                             repeat});
  timer->useDelay = delay > 0;
  m_timersByTarget[target].push_back(timer.get());
  m_timers.push_back(std::move(timer));
  // Pausing is per target, so this also stops its other timers and its update callback. Passing
  // false does not resume a target that is already paused.
  if (paused) m_paused.insert(target);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
  auto found = m_timersByTarget.find(target);
  if (found == m_timersByTarget.end()) return;
  auto& list = found->second;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if ((*it)->key == key) {
      (*it)->dead = true;
      list.erase(it);
      m_needsCompact = true;
      // The erase invalidated the iterator, and a key occurs only once per target.
      break;
    }
  }
  if (list.empty()) m_timersByTarget.erase(found);
  if (!m_updating && m_needsCompact) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
  auto found = m_timersByTarget.find(target);
  if (found == m_timersByTarget.end()) return false;
  for (const Timer* t : found->second)
    if (t->key == key) return true;
  return false;
}

void Scheduler::unscheduleTimersForTarget(const void* target) {
  auto found = m_timersByTarget.find(target);
  if (found == m_timersByTarget.end()) return;
  for (Timer* t : found->second) t->dead = true;
  m_timersByTarget.erase(found);
  m_needsCompact = true;
  if (!m_updating) compact();
}

// Also forgets the pause, so a later object at the same address does not start out paused.
void Scheduler::unscheduleAllForTarget(const void* target) {
  unscheduleTimersForTarget(target);
  unscheduleUpdate(target);
  m_paused.erase(target);
}

void Scheduler::unscheduleAll() {
  for (auto& t : m_timers) t->dead = true;
  for (auto& u : m_updates) u->dead = true;
  m_timersByTarget.clear();
  m_updateByTarget.clear();
  m_paused.clear();
  m_needsCompact = true;
  if (!m_updating) compact();
}

// A paused target's timers are not ticked, so they gain no elapsed time and resume where they
// stopped.
void Scheduler::pauseTarget(const void* target) { m_paused.insert(target); }
void Scheduler::resumeTarget(const void* target) { m_paused.erase(target); }
bool Scheduler::isTargetPaused(const void* target) const { return m_paused.count(target) != 0; }

std::size_t Scheduler::entryCount() const {
  // Counts through the maps, which leaves out dead entries not yet freed.
  std::size_t n = m_updateByTarget.size();
  for (const auto& [target, list] : m_timersByTarget) n += list.size();
  return n;
}

void Scheduler::tickTimer(Timer& t, float dt) {
  // With interval 0.1 and 0.35 elapsed the loop fires three times and carries about 0.05 into the
  // next frame.
  t.elapsed += dt;
  // A long frame may owe several calls; each gets the time it covered. Loop bounded by
  // the elapsed time, so a zero interval fires exactly once per frame.
  while (!t.dead) {
    // The delayed call is the first one and counts towards repeat. With delay 0.5, interval 0.2
    // and 1.0 elapsed, it covers 0.5, two interval calls follow and about 0.1 remains.
    if (t.useDelay) {
      if (t.elapsed < t.delay - kTimeEpsilon) return;
      float covered = t.delay;
      t.elapsed -= t.delay;
      t.useDelay = false;
      ++t.timesExecuted;
      // repeat counts the calls after the first: 0 fires once, 2 fires three times.
      bool last = t.repeat != kRepeatForever && t.timesExecuted > t.repeat;
      // Unscheduled before the call so that the callback can schedule the same key again; doing it
      // afterwards would remove that new timer. The entry stays allocated because compact() waits
      // for the update to end.
      if (last) unschedule(t.key, t.target);
      t.callback(covered);
      // With a zero interval, time left over from the delay is added to the next frame's call.
      if (last || t.dead || t.interval <= 0) return;
      continue;
    }
    if (t.interval <= 0) {
      float covered = t.elapsed;
      t.elapsed = 0;
      ++t.timesExecuted;
      bool last = t.repeat != kRepeatForever && t.timesExecuted > t.repeat;
      if (last) unschedule(t.key, t.target);
      t.callback(covered);
      return;
    }
    if (t.elapsed < t.interval - kTimeEpsilon) return;
    t.elapsed -= t.interval;
    ++t.timesExecuted;
    bool last = t.repeat != kRepeatForever && t.timesExecuted > t.repeat;
    if (last) unschedule(t.key, t.target);
    t.callback(t.interval);
    if (last) return;
  }
}

void Scheduler::update(float dt) {
  dt *= m_timeScale;
  // A callback may call update() again. The nested run leaves the flag and the freeing to the
  // outermost one, whose snapshots still point at the entries.
  bool outer = !m_updating;
  m_updating = true;

  // Snapshots of raw pointers: entries are owned by unique_ptr and only freed by
  // compact(), which never runs while updating, so the pointers stay valid.
  std::vector<UpdateEntry*> updates;
  updates.reserve(m_updates.size());
  for (auto& u : m_updates) updates.push_back(u.get());
  std::size_t timerCount = m_timers.size();
  std::vector<Timer*> timers;
  timers.reserve(timerCount);
  // Taken before any callback runs, so a timer added during this update is first ticked in the
  // next one.
  for (std::size_t i = 0; i < timerCount; ++i) timers.push_back(m_timers[i].get());

  for (UpdateEntry* u : updates) {
    // Checked when the entry's turn comes, so an earlier callback in the same frame can still
    // remove or pause it.
    if (u->dead || m_paused.count(u->target)) continue;
    u->callback(dt);  // entries are freed only by compact(), never mid-update
  }
  for (Timer* t : timers) {
    if (t->dead || m_paused.count(t->target)) continue;
    tickTimer(*t, dt);
  }

  if (outer) {
    m_updating = false;
    if (m_needsCompact) compact();
  }
}

void Scheduler::compact() {
  // remove_if keeps the survivors in order, so m_updates stays sorted. Dead entries have already
  // left the maps, so no map pointer dangles.
  m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                [](const std::unique_ptr<Timer>& t) { return t->dead; }),
                 m_timers.end());
  m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(),
                                 [](const std::unique_ptr<UpdateEntry>& u) { return u->dead; }),
                  m_updates.end());
  m_needsCompact = false;
}

}  // namespace engine
