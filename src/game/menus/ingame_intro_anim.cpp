/*
 * Plays the match intro or one of the text animations, chosen by m_type when init runs. The intro
 * is driven by a chain of timers: a delayed callUpdate starts the per-frame update, which moves
 * m_phase through zoom and hold while the confetti falls. The text kinds run as an action sequence
 * on the text sprite instead. Both paths, and SKIP, end in cb_skip, which posts the closing
 * notification once. Cleanup is left to onExit, which uses m_ended to decide whether the music is
 * still this layer's to stop.
 */
#include "game/menus/ingame_intro_anim.h"

#include <new>

#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/animation.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/assets/asset_names.h"
#include "game/manager/game_manager.h"
#include "game/menus/flash_light.h"

namespace {

constexpr const char* kCaptionFont = "fonts/Eurostar Black Extended.ttf";
constexpr const char* kIntroMusic = "start_intro_bg.mp3";
constexpr float kFrameDelay = 0.1f;
// The intro: held at 1.5x for 2 s before its update starts, 1 s more before the zoom, a
// zoom of scaleAnimTime[0], then 4 s before the end.
constexpr float kStartScale = 1.5f;
constexpr float kUpdateDelay = 2.0f;
constexpr float kZoomDelay = 1.0f;
// Seconds per zoom step. callScalingScheduler reuses the last entry when there are more targets
// than times.
constexpr float kScaleAnimTime[] = {2.0f};
constexpr float kHoldSeconds = 4.0f;
// The celebration's stadium and its delays around the "six".
constexpr float kCelebrationScale = 0.8f;
constexpr float kCelebrationTextDelay = 0.5f;
constexpr float kCelebrationEndDelay = 0.5f;
// Cheerleaders: five frames of 0.16 s, forever.
constexpr float kCheerDelay = 0.16f;
// Lights: pixels of the stadium picture, origin top-left; 2 to 6 of them lit every 0.1 s.
constexpr float kFlashLightsX[] = {40, 332, 308, 68, 276, 880, 1148, 1272, 1088, 1288};
// Paired by index with kFlashLightsX, so both arrays need the same length.
constexpr float kFlashLightsY[] = {419, 355, 695, 1023, 1091, 427, 347, 691, 947, 1131};
constexpr float kFlashInterval = 0.1f;
constexpr int kFlashMin = 2, kFlashMax = 6;

}  // namespace

engine::Scene* IngameIntroAnim::scene(int type) {
  engine::Scene* scene = engine::Scene::create();
  if (!scene) return nullptr;
  // The screen before a match (the match's boundary animations are made within the match,
  // which has loaded their pictures itself).
  GameManager::loadScreenPictures(assets::Screen::Intro);
  // Created after the pictures are loaded, because init builds its sprites at once.
  if (IngameIntroAnim* layer = create(type)) scene->addChild(layer);
  return scene;
}

IngameIntroAnim* IngameIntroAnim::create(int type) {
  auto* layer = new (std::nothrow) IngameIntroAnim(static_cast<AnimationType>(type));
  if (!layer) return nullptr;
  // Until autorelease is called nothing else owns the layer, so a failed init has to delete it
  // here.
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

IngameIntroAnim::IngameIntroAnim(AnimationType type, std::optional<std::string> caption)
    : m_type(type), m_caption(std::move(caption)) {}

// The celebration plays the "six" frames with half a second before and after: 30 frames, for
// example, would give 0.5 + 3.0 + 0.5 = 4 s.
float IngameIntroAnim::durationOf(AnimationType type) {
  const float six = assets::textAnimationFrames(ANIM_SIX) * kFrameDelay;
  switch (type) {
    case ANIM_MATCH_INTRO: return kIntroSeconds;
    case ANIM_OUT: return assets::textAnimationFrames(ANIM_OUT) * kFrameDelay;
    case ANIM_SIX_CELEBRATION: return kCelebrationTextDelay + six + kCelebrationEndDelay;
    default: return six;
  }
}

bool IngameIntroAnim::init() {
  if (!engine::Layer::init()) return false;
  setKeypadEnabled(true);
  setTouchEnabled(true);
  m_phase = kPhaseInitial;
  loadAndStartAnimations();
  return true;
}

void IngameIntroAnim::loadAndStartAnimations() {
  GameManager* g = gm();
  const float W = g->frameSize.width;
  const float H = g->frameSize.height;
  switch (m_type) {
    case ANIM_MATCH_INTRO: {
      g->playBackgroundMusic(kIntroMusic, true);
      createBackgroundAndCheerleaders();
      m_phase = kPhaseStartZoom;
      const engine::Size bs = m_background->getContentSize();
      // Width and height get their own factors, so the zoom ends with the picture filling the
      // frame exactly: a 1600 x 1200 picture on an 800 x 480 frame ends at 0.5 and 0.4. An empty
      // picture adds no target, and the zoom step is then passed over.
      if (bs.width > 0 && bs.height > 0) m_zoomTargets.push_back(engine::Vec2(W / bs.width, H / bs.height));
      // Must run before createSkipAndConfettis: SKIP and the confetti are children too and would
      // be enlarged with the stadium.
      for (engine::Node* child : getChildren()) child->setScale(kStartScale);
      createSkipAndConfettis();
      scheduleOnce([this](float dt) { callUpdate(dt); }, kUpdateDelay, "callUpdate");
      if (m_flashLight) m_flashLight->startAnimation(kFlashInterval, kFlashMin, kFlashMax);
      break;
    }
    case ANIM_SIX_CELEBRATION:
      g->playBackgroundMusic(kIntroMusic, true);
      createBackgroundAndCheerleaders();
      m_background->setScale(kCelebrationScale);
      createSkipAndConfettis();
      scheduleOnce([this](float) { createTextAnimation(); }, kCelebrationTextDelay, "textAnimation");
      if (m_flashLight) m_flashLight->startAnimation(kFlashInterval, kFlashMin, kFlashMax);
      break;
    default:
      createTextAnimation();
      break;
  }
}

void IngameIntroAnim::createBackgroundAndCheerleaders() {
  GameManager* g = gm();
  m_background = engine::Sprite::create("start_intro_bg.jpg");
  m_background->setPosition(g->frameSize.width / 2, g->frameSize.height / 2);
  addChild(m_background);
  const engine::Size bs = m_background->getContentSize();
  // Centre, left, right: the centre one stands a little higher.
  const struct {
    int place;
    float x;
    float drop;
  } dancers[] = {{0, 0.5f, 0.85f}, {1, 0.4f, 1.0f}, {2, 0.6f, 1.0f}};
  for (const auto& d : dancers) {
    engine::Sprite* dancer = nullptr;
    engine::Animation* dance = createCCAnimation(assets::cheerleaderPrefix(d.place), &dancer,
                                                 assets::kCheerleaderFrames, engine::Animation::kLoopForever,
                                                 kCheerDelay, -1, -1);
    if (!dancer) continue;
    // Measured in the background's own space, as the dancers are its children and scale with it.
    // For a background 1000 high and a dancer 200 high, the centre one stands at 500 - 170 = 330
    // and the side ones at 500 - 200 = 300.
    dancer->setPosition(d.x * bs.width, 0.5f * bs.height - d.drop * dancer->getContentSize().height);
    m_background->addChild(dancer);
    if (dance) dancer->runAction(engine::Animate::create(dance));
  }
  std::vector<engine::Vec2> points;
  for (std::size_t i = 0; i < std::size(kFlashLightsX); ++i)
    points.emplace_back(kFlashLightsX[i], kFlashLightsY[i]);
  // The light points are in picture pixels, so the texture's real pixel size goes with them; the
  // content size serves when there is no texture.
  engine::Size pixels = bs;
  if (engine::Texture2D* texture = m_background->getTexture())
    pixels = engine::Size(static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
  m_flashLight = FlashLight::create(m_background, pixels, points, "flash_light.png", true, false);
}

void IngameIntroAnim::createSkipAndConfettis() {
  GameManager* g = gm();
  const float W = g->frameSize.width;
  const float H = g->frameSize.height;
  engine::MenuItemImage* skip = engine::MenuItemImage::create(
      "n_btn_back.png", "n_btn_back_2.png", [this](engine::Ref* s) { cb_skip(s); });
  const engine::Size ss = skip->getContentSize();
  skip->setPosition(W - 0.7f * ss.width, ss.height);
  g->addTitleToNodeYS(skip, "SKIP", engine::Color3B::WHITE, 0.7f * ss.height, 0.5f * ss.height);
  engine::Menu* menu = engine::Menu::create(skip);
  menu->setPosition(0, 0);
  addChild(menu, 3);
  for (int i = 0; i < 2; ++i) {
    engine::Sprite* piece = engine::Sprite::create("confetti/confetti.png");
    const float h = piece->getContentSize().height;
    // The two pieces are stacked above the top edge, out of sight. With H = 600 and h = 100 they
    // start at 650 and 750.
    piece->setPosition(W / 2, H + h / 2 + i * h);
    m_confettiStart[i] = piece->getPositionY();
    m_confetti[i] = piece;
    addChild(piece, 2, kConfettiTags[i]);
  }
}

engine::Animation* IngameIntroAnim::createCCAnimation(const std::string& prefix, engine::Sprite** sprite,
                                                      int frames, int loops, float delayPerFrame, int holdIndex,
                                                      int holdLength) {
  if (sprite) *sprite = nullptr;
  engine::Animation* animation = engine::Animation::create(delayPerFrame, loops);
  if (!animation) return nullptr;
  for (int i = 0; i < frames; ++i) {
    const std::string file = assets::animationFrameFile(prefix, assets::animationFileNumber(i, holdIndex, holdLength));
    // A file that does not load is skipped, so the animation gets shorter instead of failing, and
    // the sprite comes from the first file that did load.
    if (!animation->addSpriteFrameWithFile(file)) continue;
    if (sprite && !*sprite) *sprite = engine::Sprite::create(file);
  }
  if (animation->getFrames().empty()) return nullptr;
  return animation;
}

void IngameIntroAnim::createTextAnimation() {
  GameManager* g = gm();
  const float W = g->frameSize.width;
  const float H = g->frameSize.height;
  // The celebration borrows the files of the "six"; m_type itself stays unchanged because the
  // position and the end delay below depend on it.
  const int kind = m_type == ANIM_SIX_CELEBRATION ? ANIM_SIX : m_type;
  engine::Sprite* text = nullptr;
  engine::Animation* animation =
      createCCAnimation(assets::textAnimationPrefix(kind), &text, assets::textAnimationFrames(kind), 1, kFrameDelay,
                        assets::textAnimationHoldIndex(kind), assets::textAnimationHoldLength(kind));
  if (!text) {
    // Without its pictures the animation still ends on time.
    runAction(engine::Sequence::create(engine::DelayTime::create(durationOf(static_cast<AnimationType>(kind))),
                                       engine::CallFunc::create([this] { cb_skip(this); })));
    return;
  }
  const float h = text->getContentSize().height;
  float y = 0.65f * H;
  // These heights put the text's centre near the top edge. With h = 200 the celebration's text is
  // centred 50 below it and reaches past the screen, while "out" is centred 150 below and leaves a
  // gap of 50.
  if (m_type == ANIM_SIX_CELEBRATION) y = H - 0.25f * h;
  if (m_type == ANIM_OUT) y = H - 0.75f * h;
  text->setPosition(W / 2, y);
  addChild(text, 4);
  m_textSprite = text;

  if (m_type == ANIM_OUT && m_caption) {
    engine::Label* line = engine::Label::create(*m_caption, kCaptionFont, g->getScaledY(28));
    // Sits just above the lower edge of the "out" picture, 1.25 line heights up from it.
    line->setPosition(text->getPositionX(), y - 0.5f * h + 1.25f * line->getContentSize().height);
    line->setOpacity(0);
    line->runAction(engine::FadeIn::create(1.2f));
    addChild(line, 5);
  }
  if (g->isGreedyGameEnabled()) {
    engine::Sprite* blank = engine::Sprite::create("greedy_blank.png");
    // Hangs directly under the text picture, its upper edge on the text's lower edge.
    blank->setPosition(W / 2, y - 0.5f * h - 0.5f * blank->getContentSize().height);
    addChild(blank, 4);
  }
  engine::Animate* play = engine::Animate::create(animation);
  if (m_type == ANIM_SIX_CELEBRATION)
    text->runAction(engine::Sequence::create(play,
                                             engine::DelayTime::create(kCelebrationEndDelay),
                                             engine::CallFunc::create([this] { cb_skip(this); })));
  else
    text->runAction(engine::Sequence::create(play,
                                             engine::CallFunc::create([this] { cb_skip(this); })));
}

void IngameIntroAnim::callUpdate(float) { scheduleUpdate(); }

// With one zoom target the phases run like this: the first call sets a 1 s timer and enters
// kPhaseZooming, where calls only move the confetti. The end of the zoom raises m_zoomStep to 1
// and returns to kPhaseStartZoom, so the next call starts the hold and enters kPhaseFinished.
// Changing the phase in both branches is what keeps a timer or sequence from being started again
// on the following frame.
void IngameIntroAnim::update(float) {
  if (m_type == ANIM_MATCH_INTRO) {
    if (m_phase == kPhaseStartZoom && m_zoomStep == 0) {
      scheduleOnce([this](float dt) { callScalingScheduler(dt); }, kZoomDelay, "callScalingScheduler");
      m_phase = kPhaseZooming;
    } else if (m_phase == kPhaseStartZoom && m_zoomStep >= 1) {
      runAction(engine::Sequence::create(engine::DelayTime::create(kHoldSeconds),
                                         engine::CallFunc::create([this] { cb_skip(this); })));
      m_phase = kPhaseFinished;
    }
  }
  moveConfetti();
}

void IngameIntroAnim::callScalingScheduler(float) {
  // With no target left the step still counts as done; otherwise update would wait in
  // kPhaseZooming and the intro would not end by itself.
  if (!m_background || m_zoomStep >= static_cast<int>(m_zoomTargets.size())) {
    changeStateToScleButSteady();
    return;
  }
  const engine::Vec2 target = m_zoomTargets[m_zoomStep];
  const int step = std::min<int>(m_zoomStep, static_cast<int>(std::size(kScaleAnimTime)) - 1);
  m_background->runAction(engine::Sequence::create(engine::ScaleTo::create(kScaleAnimTime[step], target.x, target.y),
                                                   engine::CallFunc::create([this] { changeStateToScleButSteady(); })));
}

void IngameIntroAnim::changeStateToScleButSteady() {
  ++m_zoomStep;
  m_phase = kPhaseStartZoom;
}

void IngameIntroAnim::moveConfetti() {
  for (int i = 0; i < 2; ++i) {
    engine::Sprite* piece = m_confetti[i];
    if (!piece) continue;
    piece->setPositionY(piece->getPositionY() - kConfettiStep);
    // A piece that has dropped wholly below the screen returns to its own start height. With h =
    // 100 that happens once its centre is under -50.
    if (piece->getPositionY() < -piece->getContentSize().height / 2) piece->setPositionY(m_confettiStart[i]);
  }
}

void IngameIntroAnim::cb_skip(engine::Ref*) {
  // SKIP and the end of a sequence can both arrive here, so the flag makes the later call
  // harmless.
  if (m_ended) return;
  m_ended = true;
  // Leaving the parent may drop the last reference to this layer; the extra one keeps it alive
  // until the notification has been posted.
  engine::RefPtr<IngameIntroAnim> keep(this);
  if (m_type == ANIM_MATCH_INTRO) {
    // The intro's music ends with it; the match the notification leads to starts its own,
    // which the intro's exit must not stop.
    gm()->stopBackgroundMusic();
  } else {
    removeFromParentAndCleanup(true);
  }
  engine::NotificationCenter::shared().postNotification("ingameAnimationRemoved");
}

void IngameIntroAnim::onExit() {
  // The lights go first, while the background they were made for still exists.
  if (m_flashLight) {
    m_flashLight->removeAllFlashLights();
    m_flashLight->removeFromParentAndCleanup(true);
    m_flashLight = nullptr;
  }
  // Only the music this animation started is stopped: the text overlays leave the match's
  // own music playing.
  const bool ownMusic = m_type == ANIM_MATCH_INTRO || m_type == ANIM_SIX_CELEBRATION;
  if (ownMusic && !(m_type == ANIM_MATCH_INTRO && m_ended)) gm()->stopBackgroundMusic();
  setTouchEnabled(false);
  setKeypadEnabled(false);
  engine::Layer::onExit();
  // The pointers are cleared before the children they point to are removed, so none is left
  // dangling.
  m_background = nullptr;
  m_textSprite = nullptr;
  m_confetti[0] = m_confetti[1] = nullptr;
  removeAllChildrenWithCleanup(true);
}
