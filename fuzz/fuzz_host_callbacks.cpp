// The host's inbound callbacks, as the JNI entry points pass them on: texts arrive from Java
// as UTF-16 and are turned into UTF-8, then each callback posts its notification into the
// running game. The fuzzer's bytes are a script of callbacks with any texts, taps on the
// buttons shown, screens to be on and frames to let pass. Nothing crashes, the conversions
// keep their promises, and the energy and the coins stay within their bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/view.h"
#include "fuzz_support.h"
#include "game/app/game_app.h"
#include "game/manager/game_manager.h"
#include "game/manager/store_keys.h"
#include "host/desktop_host.h"
#include "host/host_callbacks.h"
#include "host/utf16.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct Game {
  std::unique_ptr<host::DesktopHost> host;
  std::unique_ptr<GameApp> app;
  long now = 1767225600;
};
Game* game = nullptr;

void launch() {
  engine::View* view = engine::View::createHeadless(engine::Size(640, 960), "fuzz");
  FUZZ_CHECK(view != nullptr);
  engine::Director::shared().setView(view);
  game->app = std::make_unique<GameApp>();
  FUZZ_CHECK(game->app->launch());
  engine::Director::shared().setDrawingEnabled(false);
  GameManager::sharedGameManager()->isSoundOn = false;
}

void relaunch() {
  game->app.reset();
  engine::Director::shared().reset();
  engine::NotificationCenter::shared().clear();
  GameManager::purgeSharedGameManager();
  launch();
}

void frame() {
  if (engine::Director::shared().isEnded()) relaunch();
  engine::Director::shared().stepFrame(kFrame);
  game->host->update();
  game->now += 1;  // a second a frame: refills and countdowns come round
}

/// A Java text: `units` UTF-16 code units, two bytes each, any values (lone surrogates too).
std::u16string javaText(fuzzsupport::Bytes& in, size_t units) {
  std::u16string out;
  for (size_t i = 0; i < units && !in.empty(); ++i) out += static_cast<char16_t>(in.value<uint16_t>());
  return out;
}

/// The text a JNI entry point passes on, checked as it crosses.
std::string crossed(const std::u16string& java) {
  const std::string text = host::utf16ToUtf8(java);
  FUZZ_CHECK(fuzzsupport::isUtf8(text));
  // Back to UTF-16: the same units, each unpaired surrogate now U+FFFD.
  std::u16string expected;
  for (size_t i = 0; i < java.size(); ++i) {
    const char16_t u = java[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < java.size() && java[i + 1] >= 0xDC00 && java[i + 1] <= 0xDFFF) {
      expected += u;
      expected += java[++i];
    } else {
      expected += (u >= 0xD800 && u <= 0xDFFF) ? u'\uFFFD' : u;
    }
  }
  FUZZ_CHECK(host::utf8ToUtf16(text) == expected);
  return text;
}

void tapAShownButton(uint8_t pick) {
  engine::Scene* scene = engine::Director::shared().getRunningScene();
  if (!scene) return;
  std::vector<engine::MenuItem*> items;
  std::vector<engine::Node*> todo{scene};
  while (!todo.empty()) {
    engine::Node* n = todo.back();
    todo.pop_back();
    if (!n->isVisible()) continue;
    if (auto* item = dynamic_cast<engine::MenuItem*>(n)) items.push_back(item);
    for (engine::Node* c : n->getChildren()) todo.push_back(c);
  }
  if (items.empty()) return;
  engine::MenuItem* item = items[pick % items.size()];
  const engine::Size s = item->getContentSize();
  engine::View* view = engine::Director::shared().getView();
  const engine::Vec2 at = view->designToFramePixels(item->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
  view->queueTouchBegan(0, at.x, at.y);
  view->queueTouchEnded(0, at.x, at.y);
  frame();
}

// A match of `kind` (0 quick play, 1 tournament, 2 a versus chase) with energy to start it.
void startMatch(GameManager* g, int kind) {
  g->setIntegerForKey(keys::GDS_TR_LIVES2V19.name, 100);
  if (kind == 0) g->setQuickPlayPreset();
  else if (kind == 1) g->setTournamentPreset();
  else g->setVersusChasePreset(40);
  g->isChallengeWithFriend = kind == 2;
  g->SwitchState(STATE_IN_GAME);
}

void goTo(uint8_t which) {
  GameManager* g = GameManager::sharedGameManager();
  switch (which % 6) {
    case 0: g->SwitchState(STATE_MAIN_MENU); break;
    case 1: g->playType = 1, g->SwitchState(STATE_GAME_SETTINGS); break;
    case 2: g->SwitchState(STATE_HELP); break;
    default: startMatch(g, which % 6 - 3); break;
  }
  for (int i = 0; i < 40; ++i) frame();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  engine::setLogSink([](const std::string&) {});
  game = new Game;  // lives for the process, as the game does
  engine::Store::shared().setLocation(fuzzsupport::scratchFile("data"));
  GameManager::setClock([] { return game->now; });
  GameManager::useSeededRandomSources(7);
  game->host = std::make_unique<host::DesktopHost>();
  game->host->config().coinBalanceKey = keys::GDS_MyVuduDarav.name;
  game->host->install();
  game->host->applyRemoteConfig();
  engine::FileUtils::shared().setResourceRoot(TC_ASSET_DIR);
  launch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Bytes script(data, size);
  const std::span<const host::HostCallback> callbacks = host::hostCallbacks();
  goTo(script.byte());
  for (int step = 0; step < 48 && !script.empty(); ++step) {
    const uint8_t op = script.byte();
    if (op < 160) {
      const host::HostCallback& cb = callbacks[script.byte() % callbacks.size()];
      // Mostly texts from Java; now and then raw bytes, as a careless host might send.
      const size_t length = script.byte() % 48;
      const std::string text = op < 128 ? crossed(javaText(script, length)) : script.take(length);
      FUZZ_CHECK(host::deliverCallback(cb.name, text));
      frame();
    } else if (op < 224) {
      tapAShownButton(script.byte());
    } else {
      for (int i = script.byte() % 40; i >= 0; --i) frame();
    }
    GameManager* g = GameManager::sharedGameManager();
    const int energy = engine::Store::shared().getInt(keys::GDS_TR_LIVES2V19.name, 0);
    FUZZ_CHECK(energy >= 0 && energy <= g->GET_MAX_LIVES());
    FUZZ_CHECK(engine::Store::shared().getInt(keys::GDS_MyVuduDarav.name, 0) >= 0);
  }
  return 0;
}
