// Frame animations: a list of sprite frames shown one after the other at a fixed
// delay, and Animate, the action that plays such a list on a sprite.
//
// Owns: an Animation holds one reference to each of its frames; Animate holds its
// Animation and the frame the sprite showed before it started.
// Depends on: actions_interval.h (ActionInterval), sprite.h, sprite_frame_cache.h,
// texture_cache.h.
//
// Timing (exact at frame steps): with n frames, delay d and L loops, frame k of loop l is
// shown from time (l n + k) d to (l n + k + 1) d; the last frame stays up at the end. A
// loop count of -1 (kLoopForever) repeats until the action is stopped. When
// restoreOriginalFrame is set, the sprite gets back the frame it showed before the
// animation as soon as the animation finishes or is stopped.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/actions_interval.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"

namespace engine {

/// A list of frames and their timing (shared by the Animate actions that play it).
class Animation : public Ref {
 public:
  /// Loop count meaning "until stopped".
  static constexpr int kLoopForever = -1;

  /// An empty animation (add frames later). Autoreleased.
  static Animation* create(float delayPerFrame = 0.1f, int loops = 1);
  /// An animation of `frames` (nulls skipped). Autoreleased.
  static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                           float delayPerFrame, int loops = 1);
  /// An animation of cached frames by name; unknown names are skipped (the frame cache logs
  /// each once). Autoreleased.
  static Animation* createWithFrameNames(const std::vector<std::string>& names,
                                         float delayPerFrame, int loops = 1);
  /// Frames named by a printf pattern with one integer ("walk_%d.png") for first..last
  /// (counting down when last < first), each looked up as a cached frame name. Autoreleased.
  static Animation* createWithNumberedFrameNames(const std::string& pattern, int first, int last,
                                                 float delayPerFrame, int loops = 1);
  /// The same with picture files, each file one frame showing the whole picture; files that
  /// will not load are skipped (the texture cache logs each). Autoreleased.
  static Animation* createWithNumberedFiles(const std::string& pattern, int first, int last,
                                            float delayPerFrame, int loops = 1);

  /// Second phase of create(); always succeeds.
  bool init(float delayPerFrame, int loops);

  /// Appends `frame` (retained; null ignored).
  void addSpriteFrame(SpriteFrame* frame);
  /// Appends the whole picture `file` as a frame; false (logged) when it will not load.
  bool addSpriteFrameWithFile(const std::string& file);
  /// Appends the cached frame `name`; false (logged once) when unknown.
  bool addSpriteFrameWithName(const std::string& name);
  /// The frames in order. Owned by the animation.
  const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return m_frames; }

  /// Seconds each frame stays up.
  void setDelayPerUnit(float seconds) { m_delay = seconds > 0 ? seconds : 0; }
  float getDelayPerUnit() const { return m_delay; }
  /// Times the frames play (kLoopForever or at least 1).
  void setLoops(int loops) { m_loops = loops < 0 ? kLoopForever : (loops == 0 ? 1 : loops); }
  int getLoops() const { return m_loops; }
  /// Whether the sprite's earlier frame comes back when the animation ends or stops.
  void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
  bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
  /// Seconds of one pass through the frames.
  float getDuration() const { return m_delay * static_cast<float>(m_frames.size()); }

  /// A copy sharing the frames. Autoreleased.
  Animation* clone() const;

 private:
  std::vector<RefPtr<SpriteFrame>> m_frames;
  float m_delay = 0.1f;
  int m_loops = 1;
  bool m_restoreOriginalFrame = false;
};

/// Plays an Animation on the Sprite it runs on (on any other node it does nothing).
class Animate : public ActionInterval {
 public:
  /// An action playing `animation` (retained). Autoreleased; null for a null or empty
  /// animation.
  static Animate* create(Animation* animation);
  bool init(Animation* animation);

  /// The animation played. Owned by the action.
  Animation* getAnimation() const { return m_animation.get(); }
  /// Index (into the animation's frames) of the frame shown last, or -1 before the first.
  int getCurrentFrameIndex() const { return m_shown; }

  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;
  void update(float progress) override;
  void stop() override;
  Animate* clone() const override;
  /// The frames played backwards.
  Animate* reverse() const override;

 private:
  void show(int index);

  RefPtr<Animation> m_animation;
  RefPtr<SpriteFrame> m_originalFrame;
  int m_shown = -1;
  float m_foreverElapsed = 0;
};

/// A shared table of named animations (for games that build them once and play them often).
class AnimationCache {
 public:
  /// The process-wide table. Lives for the whole process; emptied by removeAllAnimations().
  static AnimationCache& shared();
  /// Stores `animation` (retained) under `name`, replacing an earlier one.
  void addAnimation(Animation* animation, const std::string& name);
  /// The animation called `name`, or null. Not owned: lives while stored or retained.
  Animation* getAnimation(const std::string& name) const;
  void removeAnimation(const std::string& name);
  void removeAllAnimations();

 private:
  std::map<std::string, RefPtr<Animation>> m_animations;
};

}  // namespace engine
