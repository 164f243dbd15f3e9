// A stand-in application for builds without the game's application object: a green
// field with a ball going back and forth, enough to see the window, the frame loop and
// the screenshots work.
//
// Owns: nothing beyond its scene. Depends on: the engine (application, director, view,
// scene, layers, actions).
#pragma once

#include "engine/actions_interval.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/view.h"

namespace desktop {

class DemoApp : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override {
    engine::Director& director = engine::Director::shared();
    engine::View* view = director.getView();
    if (!view) return false;
    const engine::Size frame = view->getFrameSize();
    view->setDesignResolutionSize(frame.width, frame.height, engine::ResolutionPolicy::NoBorder);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(30, 110, 40, 255)));
    engine::LayerColor* ball = engine::LayerColor::create(engine::Color4B(230, 230, 220, 255),
                                                          frame.width / 16, frame.width / 16);
    ball->setPosition(frame.width / 4, frame.height / 2);
    scene->addChild(ball);
    ball->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(1.0f, engine::Vec2(frame.width / 2, 0)),
        engine::MoveBy::create(1.0f, engine::Vec2(-frame.width / 2, 0)))));
    director.runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override { engine::Director::shared().pause(); }
  void applicationWillEnterForeground() override { engine::Director::shared().resume(); }
};

}  // namespace desktop
