// tavrin-cricket in a browser: the desktop runner, its host and its bot under the page's frame
// callback (the director's loop runs on the browser's animation frames).
//
// The page (web/index.html) hands its query over as the runner's options (?autoplay=quick&seed=3
// is --autoplay quick --seed 3) and, before main starts, mounts the data folder on the browser's
// IndexedDB and reads it back (web/pre.js). What differs from the desktop main:
//  - the frame is the page's canvas, 640 x 960 unless the query gives --frame-size; a bot run
//    steps a fixed 1/60 s a frame from the headless start time, so a seed plays as headless;
//  - every commit of the store is copied to IndexedDB, so a reload finds coins and a saved
//    tournament where they were;
//  - analytics events go to the browser console; the bot's report is handed to the page
//    (window.tc.report); the page's back gesture is the back key.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <emscripten.h>

#include "desktop/autoplay.h"
#include "desktop/report.h"
#include "desktop/runner.h"
#include "desktop/runner_options.h"
#include "engine/director.h"
#include "engine/store.h"
#include "engine/view.h"
#include "game/manager/store_keys.h"

namespace {

// Where web/pre.js mounts the persistent folder and where the asset pack is preloaded.
constexpr const char* kDataDir = "/data";
constexpr const char* kAssetDir = "/assets";
// The bot's report is written here first (memory only), then handed to the page.
constexpr const char* kReportFile = "/tmp/autoplay-report.json";
// ?fast draws one frame in this many.
constexpr long kFastDrawEvery = 30;

// web/library_page.js: keeps what SDL's audio needs from JavaScript (its sound resumes on
// the first touch or key, as browsers require).
extern "C" void tc_page_keep_audio();

// window.tc[key] = the JSON value `json` (what the page and its test read).
EM_JS(void, tc_publish, (const char* key, const char* json), {
  globalThis.tc = globalThis.tc || {};
  globalThis.tc[UTF8ToString(key)] = JSON.parse(UTF8ToString(json));
});

// Copies the data folder to IndexedDB (web/pre.js; a copy asked for while one runs follows it).
EM_JS(void, tc_save_data_folder, (), { Module.tcSaveDataFolder(); });

// One line in the browser console.
EM_JS(void, tc_log, (const char* line), { console.log(UTF8ToString(line)); });

// A problem shown to the player on the page (web/index.html), and in the console.
EM_JS(void, tc_problem, (const char* text), {
  console.error(UTF8ToString(text));
  if (Module.tcProblem) Module.tcProblem(UTF8ToString(text));
});

// What the page adds to a run: the store's copies, the console's analytics, the report.
class WebPage {
 public:
  WebPage(desktop::RunnerHooks inner, bool fast) : m_inner(std::move(inner)), m_fast(fast) {}

  desktop::RunnerHooks hooks() {
    desktop::RunnerHooks h = m_inner;
    h.beforeLaunch = [this](desktop::RunContext& c) {
      // What the last visit left in the store, before this one changes anything.
      const int coins = engine::Store::shared().getInt(keys::GDS_MyVuduDarav.name,
                                                       keys::GDS_MyVuduDarav.def);
      tc_publish("storedCoins", std::to_string(coins).c_str());
      if (m_inner.beforeLaunch) m_inner.beforeLaunch(c);
    };
    h.afterLaunch = [this](desktop::RunContext& c) {
      // ?fast: only every kFastDrawEvery-th frame is drawn (the play is the same; a software
      // WebGL takes far longer to show a frame than the game to make one).
      if (m_fast) engine::Director::shared().setDrawingEnabled(false);
      if (m_inner.afterLaunch) m_inner.afterLaunch(c);
    };
    h.afterFrame = [this](desktop::RunContext& c) { afterFrame(c); };
    h.atEnd = nullptr;  // never reached in a browser: afterFrame ends the run itself
    return h;
  }

 private:
  void afterFrame(desktop::RunContext& c) {
    // ?fast: frames back to back instead of once per animation frame (the browser's loop
    // exists only from the first frame on).
    if (c.frame == 1 && m_fast) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    if (m_fast && (c.frame + 1) % kFastDrawEvery == 0) engine::Director::shared().requestDraw();
    if (m_inner.afterFrame) m_inner.afterFrame(c);
    logAnalytics(c);
    const bool lastFrame = c.stopRequested || (c.options.frames && c.frame >= *c.options.frames);
    if (lastFrame && !m_ended) finish(c);
    saveIfCommitted();
  }

  void logAnalytics(desktop::RunContext& c) {
    const auto& calls = c.host.calls();
    for (; m_callsSeen < calls.size(); ++m_callsSeen)
      if (std::optional<std::string> event = desktop::analyticsEvent(calls[m_callsSeen]))
        tc_log(("analytics: " + *event).c_str());
  }

  // The run's end as the runner would do it after its loop, which a browser never leaves.
  void finish(desktop::RunContext& c) {
    m_ended = true;
    if (m_inner.atEnd) m_inner.atEnd(c);
    engine::Store::shared().flush();
    if (std::optional<std::string> text = desktop::readWholeFile(kReportFile)) {
      tc_publish("report", text->c_str());
      if (std::optional<desktop::AutoplayReport> r = desktop::readReportFile(kReportFile))
        tc_log(("tavrin-cricket: " + desktop::summaryLine(*r)).c_str());
    }
    tc_publish("ended", ("{\"frame\":" + std::to_string(c.frame) + ",\"exitStatus\":" +
                         std::to_string(c.exitStatus) + "}").c_str());
  }

  void saveIfCommitted() {
    const std::uint64_t commits = engine::Store::shared().commits();
    if (commits == m_commitsSaved) return;
    m_commitsSaved = commits;
    tc_save_data_folder();
  }

  desktop::RunnerHooks m_inner;
  bool m_fast = false;
  bool m_ended = false;
  std::size_t m_callsSeen = 0;
  std::uint64_t m_commitsSaved = 0;
};

}  // namespace

extern "C" {

/// The page's back gesture (popstate): the back key, through the input queue like Esc.
EMSCRIPTEN_KEEPALIVE void tc_back_key() {
  if (engine::View* v = engine::Director::shared().getView()) {
    v->queueKeyPressed(engine::KeyCode::Back);
    v->queueKeyReleased(engine::KeyCode::Back);
  }
}

}  // extern "C"

int main(int argc, char** argv) {
  tc_page_keep_audio();
  std::vector<std::string> args(argv + 1, argv + argc);
  // ?fast is the page's own option, not the runner's.
  bool fast = false;
  for (auto it = args.begin(); it != args.end();) {
    if (*it == "--fast") {
      fast = true;
      it = args.erase(it);
    } else {
      ++it;
    }
  }
  desktop::ParseResult parsed = desktop::parseRunnerOptions(args);
  if (!parsed.ok()) {
    tc_problem(("The page's address asks for something the game does not know: " + parsed.error).c_str());
    return 2;
  }
  desktop::RunnerOptions& options = parsed.options;
  if (!options.recordFile.empty() || !options.replayFile.empty()) {
    tc_problem("Records and replays need the desktop game.");
    return 2;
  }
  options.headless = false;
  options.dataDir = kDataDir;
  options.assetDir = kAssetDir;
  if (!options.frameSizeGiven) {
    options.frameSize = engine::Size(640, 960);
    options.frameSizeGiven = true;
  }

  // A bot run, or one of a given length, plays as the headless one with the same seed: the
  // frame time fixed and the clock by the frames.
  if (!options.autoplay.empty() || options.frames) {
    options.fixedFrameTime = true;
    if (!options.startTime) options.startTime = desktop::kHeadlessStartTime;
  }
  // runGame returns only when the game could not start: once its loop runs, the browser has it.
  int status = 0;
  if (options.autoplay.empty()) {
    static WebPage page({}, fast);
    status = desktop::runGame(options, page.hooks());
  } else {
    options.reportPath = kReportFile;
    static desktop::Autoplay bot(desktop::autoplayConfigFrom(options));
    static WebPage page(bot.hooks(), fast);
    status = desktop::runGame(desktop::autoplayRunnerOptions(options), page.hooks());
  }
  if (status != 0)
    tc_problem(("The game could not start (status " + std::to_string(status) +
                "); the browser's console says why.").c_str());
  return status;
}
