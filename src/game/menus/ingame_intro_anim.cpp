#include "menus/ingame_intro_anim.h"

#include "engine/notification_center.h"

engine::Scene* IngameIntroAnim::scene(int animationType) {
  engine::Scene* scene = engine::Scene::create();
  if (!scene) return nullptr;
  if (IngameIntroAnim* layer = create(animationType)) scene->addChild(layer);
  return scene;
}

IngameIntroAnim* IngameIntroAnim::create(int animationType) {
  return engine::createAutoreleased<IngameIntroAnim>(animationType);
}

bool IngameIntroAnim::init(int animationType) {
  if (!engine::Layer::init()) return false;
  m_animationType = animationType;
  scheduleOnce(
      [](float) { engine::NotificationCenter::shared().postNotification("ingameAnimationRemoved"); },
      1.0f, "intro_done");
  return true;
}
