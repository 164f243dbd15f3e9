/*
 * Registers the live application object, then launches it and hands control to the director's main
 * loop.
 */
#include "engine/application.h"

#include "engine/director.h"

namespace engine {

namespace {
Application* g_application = nullptr;
}

Application::Application() { g_application = this; }

Application::~Application() {
  // Clears the pointer only if no later instance has replaced it.
  if (g_application == this) g_application = nullptr;
}

Application* Application::shared() { return g_application; }

bool Application::launch() {
  initSurfaceAttributes();
  return applicationDidFinishLaunching();
}

int Application::run() {
  if (!launch()) return 1;
  Director::shared().runMainLoop();
  return 0;
}

}  // namespace engine
