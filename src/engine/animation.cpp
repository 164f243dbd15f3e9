/*
 * Builds lists of sprite frames from frame pointers, cached names or picture files, and plays them
 * on a sprite. The factories fill a new animation through its add methods, which drop a frame that
 * cannot be found instead of storing a null. Animate turns progress or elapsed time into a frame
 * index and passes it to show(), which touches the sprite when the index changes. Finite
 * animations run on ActionInterval's clock, endless ones on m_foreverElapsed.
 */
#include "engine/animation.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine_internal/image_support.h"

#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace engine {

// --- Animation -----------------------------------------------------------------------

Animation* Animation::create(float delayPerFrame, int loops) {
  return createAutoreleased<Animation>(delayPerFrame, loops);
}

bool Animation::init(float delayPerFrame, int loops) {
  setDelayPerUnit(delayPerFrame);
  setLoops(loops);
  return true;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerFrame, int loops) {
  Animation* animation = create(delayPerFrame, loops);
  if (animation)
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
  return animation;
}

// Names the cache does not know leave no gap, so the animation can have fewer frames, and a
// shorter duration, than `names` suggests.
Animation* Animation::createWithFrameNames(const std::vector<std::string>& names,
                                           float delayPerFrame, int loops) {
  Animation* animation = create(delayPerFrame, loops);
  if (animation)
    for (const std::string& name : names) animation->addSpriteFrameWithName(name);
  return animation;
}

namespace {
// True when `pattern` holds exactly one integer conversion (%d or %i, with optional flags
// and width) and no other conversion but "%%", so it is safe to format with one int.
bool isNumberPattern(const std::string& pattern) {
  int conversions = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') continue;
    ++i;
    if (i < pattern.size() && pattern[i] == '%') continue;
    while (i < pattern.size() && std::strchr("0-+ #", pattern[i])) ++i;
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') ++i;
    // For "walk_%02d.png" the flag loop takes '0', the width loop takes '2' and 'd' ends the
    // conversion. "%s", "%ld" and a trailing '%' fail here.
    if (i >= pattern.size() || (pattern[i] != 'd' && pattern[i] != 'i')) return false;
    ++conversions;
  }
  return conversions == 1;
}

std::vector<std::string> numberedNames(const std::string& pattern, int first, int last) {
  std::vector<std::string> names;
  if (!isNumberPattern(pattern)) {
    render_support::logLine("animation: name pattern '%s' needs exactly one %%d", pattern.c_str());
    // An empty list leads to an animation without frames, which Animate::init() refuses.
    return names;
  }
  const int step = last >= first ? 1 : -1;
  // The end test sits before the increment, so first == last gives one name and a `last` at the
  // int limit ends the loop before i can overflow. From 3 to 1 the names count 3, 2, 1.
  for (int i = first;; i += step) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern.c_str(), i);
    names.emplace_back(buffer);
    if (i == last) break;
  }
  return names;
}
}  // namespace

Animation* Animation::createWithNumberedFrameNames(const std::string& pattern, int first,
                                                   int last, float delayPerFrame, int loops) {
  return createWithFrameNames(numberedNames(pattern, first, last), delayPerFrame, loops);
}

Animation* Animation::createWithNumberedFiles(const std::string& pattern, int first, int last,
                                              float delayPerFrame, int loops) {
  Animation* animation = create(delayPerFrame, loops);
  if (animation)
    for (const std::string& file : numberedNames(pattern, first, last))
      animation->addSpriteFrameWithFile(file);
  return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
  if (frame) m_frames.emplace_back(frame);
}

bool Animation::addSpriteFrameWithFile(const std::string& file) {
  Texture2D* texture = TextureCache::shared().addImage(file);
  if (!texture) return false;
  addSpriteFrame(SpriteFrame::createWithTexture(texture));
  return true;
}

bool Animation::addSpriteFrameWithName(const std::string& name) {
  SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(name);
  if (!frame) return false;
  addSpriteFrame(frame);
  return true;
}

Animation* Animation::clone() const {
  Animation* copy = create(m_delay, m_loops);
  if (!copy) return nullptr;
  // Copies the list but shares the frames; frames added later to one animation do not appear in
  // the other.
  copy->m_frames = m_frames;
  copy->m_restoreOriginalFrame = m_restoreOriginalFrame;
  return copy;
}

// --- Animate -------------------------------------------------------------------------

namespace {
// Slack, in frames, so that float sums of frame steps landing on a frame boundary count
// as having reached it.
constexpr double kFrameSlack = 1e-3;
}  // namespace

Animate* Animate::create(Animation* animation) { return createAutoreleased<Animate>(animation); }

bool Animate::init(Animation* animation) {
  // Frames can be added to an animation but not removed, so this check keeps n at 1 or more for
  // the modulo in update() and step().
  if (!animation || animation->getFrames().empty()) return false;
  m_animation = animation;
  const int loops = animation->getLoops();
  // An endless animation gets the length of one pass. Four frames at 0.1 s make 0.4 s, or 1.2 s
  // with three loops. Frames added afterwards do not change this duration.
  return initWithDuration(loops < 0 ? animation->getDuration()
                                    : animation->getDuration() * static_cast<float>(loops));
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // With -1 here, show(0) sets the frame even when an earlier run ended on index 0. The original
  // frame has to be read before that call replaces it.
  m_shown = -1;
  m_foreverElapsed = 0;
  m_originalFrame = nullptr;
  if (auto* sprite = dynamic_cast<Sprite*>(target)) {
    if (m_animation->getRestoreOriginalFrame()) m_originalFrame = sprite->getDisplayedFrame();
  }
  show(0);
}

void Animate::show(int index) {
  if (index == m_shown) return;
  m_shown = index;
  if (auto* sprite = dynamic_cast<Sprite*>(getTarget()))
    sprite->setSpriteFrame(m_animation->getFrames()[static_cast<std::size_t>(index)].get());
}

void Animate::update(float progress) {
  const auto& frames = m_animation->getFrames();
  const int n = static_cast<int>(frames.size());
  const int loops = m_animation->getLoops() < 0 ? 1 : m_animation->getLoops();
  const long units = static_cast<long>(n) * loops;
  // With 4 frames and 2 loops there are 8 units. Progress 0.5 gives 4.001, so unit 4, frame 0 of
  // the second loop. Progress 1 gives unit 8, which the clamp below lowers to 7, so the last frame
  // stays up instead of wrapping to the first.
  long unit = static_cast<long>(std::floor(static_cast<double>(progress) * units + kFrameSlack));
  if (unit < 0) unit = 0;
  if (unit >= units) unit = units - 1;
  show(static_cast<int>(unit % n));
}

void Animate::step(float dt) {
  if (m_animation->getLoops() >= 0) {
    ActionInterval::step(dt);
    return;
  }
  m_stepped = true;
  m_foreverElapsed += dt;
  const int n = static_cast<int>(m_animation->getFrames().size());
  const float delay = m_animation->getDelayPerUnit();
  // Avoids dividing by a zero delay; the endless animation then rests on its last frame.
  if (delay <= 0) {
    show(n - 1);
    return;
  }
  // At 0.1 s per frame and 4 frames, 0.65 s gives 6 units, and 6 modulo 4 shows frame 2.
  const double units = std::floor(static_cast<double>(m_foreverElapsed) / delay + kFrameSlack);
  show(static_cast<int>(std::fmod(units, static_cast<double>(n))));
  // Keep the clock small so float precision does not run out in long sessions.
  const float pass = delay * static_cast<float>(n);
  // Only whole passes are dropped, so the place within the loop is kept. With a pass of 0.4 s this
  // happens about every 400 s.
  if (m_foreverElapsed >= pass * 1000) m_foreverElapsed = std::fmod(m_foreverElapsed, pass);
}

bool Animate::isDone() const {
  if (m_animation->getLoops() < 0) return false;
  return ActionInterval::isDone();
}

void Animate::stop() {
  // m_originalFrame is set only if the animation asked for restoring and the target was a sprite.
  // The frame goes back before the base stop(), while getTarget() still gives the sprite.
  if (m_originalFrame)
    if (auto* sprite = dynamic_cast<Sprite*>(getTarget())) sprite->setSpriteFrame(m_originalFrame.get());
  m_originalFrame = nullptr;
  ActionInterval::stop();
}

Animate* Animate::clone() const { return create(m_animation.get()); }

Animate* Animate::reverse() const {
  std::vector<SpriteFrame*> frames;
  for (auto it = m_animation->getFrames().rbegin(); it != m_animation->getFrames().rend(); ++it)
    frames.push_back(it->get());
  Animation* backwards =
      Animation::createWithSpriteFrames(frames, m_animation->getDelayPerUnit(), m_animation->getLoops());
  if (!backwards) return nullptr;
  // The factory takes no restore flag, so it is carried over by hand.
  backwards->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
  return create(backwards);
}

// --- AnimationCache ------------------------------------------------------------------

AnimationCache& AnimationCache::shared() {
  render_support::watchDirectorReset();
  // Never destroyed: scenes still up at exit are torn down by the director's own static
  // destructor, after statics made later than it (this one) are gone.
  static AnimationCache* cache = new AnimationCache();
  return *cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
  // A null animation or empty name is ignored, and an entry already stored stays as it was.
  if (animation && !name.empty()) m_animations[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
  auto it = m_animations.find(name);
  return it == m_animations.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) { m_animations.erase(name); }

void AnimationCache::removeAllAnimations() { m_animations.clear(); }

}  // namespace engine
