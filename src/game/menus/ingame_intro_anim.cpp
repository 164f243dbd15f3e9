#include "game/menus/ingame_intro_anim.h"

#include <new>

#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/audio.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/manager/game_manager.h"

namespace {
constexpr const char* kCaptionFont = "fonts/Eurostar Black Extended.ttf";
}

engine::Scene* IngameIntroAnim::scene(int type) {
  engine::Scene* scene = engine::Scene::create();
  if (!scene) return nullptr;
  if (IngameIntroAnim* layer = create(type)) scene->addChild(layer);
  return scene;
}

IngameIntroAnim* IngameIntroAnim::create(int type) {
  auto* layer = new (std::nothrow) IngameIntroAnim(static_cast<AnimationType>(type));
  if (!layer) return nullptr;
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

IngameIntroAnim::IngameIntroAnim(AnimationType type, std::optional<std::string> caption)
    : m_type(type), m_caption(std::move(caption)) {}

float IngameIntroAnim::durationOf(AnimationType type) {
  switch (type) {
    case ANIM_MATCH_INTRO:
      return kIntroSeconds;
    case ANIM_OUT:
      return 1.2f;
    case ANIM_SIX_CELEBRATION:
      return 0.5f + 1.1f + 0.5f;
    default:
      return 1.1f;  // six and four: eleven frames of 0.1 s
  }
}

bool IngameIntroAnim::init() {
  if (!engine::Layer::init()) return false;
  setKeypadEnabled(true);
  setTouchEnabled(true);
  GameManager* gm = GameManager::sharedGameManager();
  const float W = gm->frameSize.width;
  const float H = gm->frameSize.height;

  if (m_type == ANIM_MATCH_INTRO || m_type == ANIM_SIX_CELEBRATION) {
    gm->playBackgroundMusic("start_intro_bg.mp3", true);
    engine::Sprite* background = engine::Sprite::create("start_intro_bg.jpg");
    background->setPosition(W / 2, H / 2);
    const engine::Size bs = background->getContentSize();
    if (m_type == ANIM_MATCH_INTRO) {
      // From 1.5x to a fit of the screen, as the intro's zoom ends.
      background->setScale(1.5f);
      if (bs.width > 0 && bs.height > 0)
        background->runAction(engine::Sequence::create(
            engine::DelayTime::create(3.0f),
            engine::ScaleTo::create(2.0f, W / bs.width, H / bs.height)));
    } else {
      background->setScale(0.8f);
    }
    addChild(background);
    createSkipButton();
  }
  if (m_type != ANIM_MATCH_INTRO) {
    const char* text = m_type == ANIM_FOUR ? "FOUR" : m_type == ANIM_OUT ? "OUT" : "SIX";
    engine::Label* label = engine::Label::create(text, kCaptionFont, gm->getScaledY(80));
    label->setPosition(W / 2, 0.65f * H);
    addChild(label, 1);
    if (m_type == ANIM_OUT && m_caption) {
      engine::Label* line = engine::Label::create(*m_caption, kCaptionFont, gm->getScaledY(28));
      line->setPosition(W / 2, 0.65f * H - label->getContentSize().height);
      line->setOpacity(0);
      line->runAction(engine::FadeIn::create(1.2f));
      addChild(line, 1);
    }
  }
  runAction(engine::Sequence::create(engine::DelayTime::create(durationOf(m_type)),
                                     engine::CallFunc::create([this] { cb_skip(this); })));
  return true;
}

void IngameIntroAnim::createSkipButton() {
  GameManager* gm = GameManager::sharedGameManager();
  engine::MenuItemImage* skip = engine::MenuItemImage::create(
      "n_btn_back.png", "n_btn_back_2.png", [this](engine::Ref* s) { cb_skip(s); });
  const engine::Size ss = skip->getContentSize();
  skip->setPosition(gm->frameSize.width - 0.7f * ss.width, ss.height);
  gm->addTitleToNodeYS(skip, "SKIP", engine::Color3B::WHITE, 0.7f * ss.height, 0.5f * ss.height);
  engine::Menu* menu = engine::Menu::create(skip);
  menu->setPosition(0, 0);
  addChild(menu, 2);
}

void IngameIntroAnim::cb_skip(engine::Ref*) {
  if (m_ended) return;
  m_ended = true;
  engine::RefPtr<IngameIntroAnim> keep(this);
  if (m_type == ANIM_MATCH_INTRO) {
    // The intro's music ends with it; the match the notification leads to starts its own,
    // which the intro's exit must not stop.
    GameManager::sharedGameManager()->stopBackgroundMusic();
  } else {
    removeFromParentAndCleanup(true);
  }
  engine::NotificationCenter::shared().postNotification("ingameAnimationRemoved");
}

void IngameIntroAnim::onExit() {
  if (!(m_type == ANIM_MATCH_INTRO && m_ended)) GameManager::sharedGameManager()->stopBackgroundMusic();
  setTouchEnabled(false);
  setKeypadEnabled(false);
  engine::Layer::onExit();
}
