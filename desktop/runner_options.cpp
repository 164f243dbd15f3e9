/*
 * Turns the command line into a RunnerOptions record, and supplies the usage text and the default
 * size of a windowed frame. parseRunnerOptions walks the arguments once from left to right, and
 * each option it knows writes its own field. The first problem sets result.error and ends the
 * walk. Rules that involve several options are checked after the walk, so the order of the options
 * does not matter to them. Numeric values go through parseNumber, and the ranges are tested where
 * each option is handled.
 */
#include "desktop/runner_options.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace desktop {

namespace {

// Succeeds only when the whole text is one number that fits T: "12x", " 12" and an overflowing
// value all fail. from_chars takes no leading plus sign, so one is skipped first; a lone "+" then
// leaves nothing to read and fails. For an unsigned T a minus sign fails too. After "12x" `out`
// already holds 12, so callers must go by the return value.
template <class T>
bool parseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (*begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end;
}

// Splits at the first 'x', so "640x960" gives 640 and 960. "640x" fails on its empty second half,
// and "1x2x3" fails because "2x3" is not a number. `out` is written only on success.
bool parseFrameSize(const std::string& text, engine::Size& out) {
  std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
  // The limit is inclusive. The --frame-size and --size error messages spell out 1..8192
  // themselves and have to change along with it.
  constexpr int kMax = 8192;
  if (w <= 0 || h <= 0 || w > kMax || h > kMax) return false;
  out = engine::Size(static_cast<float>(w), static_cast<float>(h));
  return true;
}

}  // namespace

// Gives the largest 2:3 frame that fits the display after 40 pixels of height are set aside, or
// 640x960 when the display size is unknown (zero or negative). For 1920x1080 the height left is
// 1040, the unit is min(960, 346) = 346, and the frame is 692x1038.
engine::Size portraitFrameFitting(engine::Size display) {
  if (display.width <= 0 || display.height <= 0) return engine::Size(640, 960);
  constexpr int kTitleBar = 40;
  const int height = static_cast<int>(display.height) - kTitleBar;
  // Whole units of 2 x 3 pixels keep the shape exact.
  int unit = std::min(static_cast<int>(display.width) / 2, height / 3);
  // The floor makes 160x240 the smallest frame, even on a display narrower than 160 or lower than
  // 280. It also catches the negative height that a display under 40 pixels high would give.
  unit = std::max(unit, 80);
  return engine::Size(static_cast<float>(unit * 2), static_cast<float>(unit * 3));
}

// The match is exact and case-sensitive. The empty string is no mode, which lets
// parseRunnerOptions use an empty `autoplay` to mean that no bot plays.
bool isAutoplayMode(const std::string& mode) {
  return mode == "quick" || mode == "versus" || mode == "chase" || mode == "tournament";
}

// The defaults quoted here, such as 600 frames or 640x960, are plain text, so a changed default
// needs an edit here as well.
std::string runnerUsage() {
  return "usage: tavrin-cricket [options]\n"
         "  --headless               no window: dummy video and audio, software renderer\n"
         "  --window                 a window (the default)\n"
         "  --draw-all-frames        headless: draw every frame, not only those screenshotted\n"
         "  --frame-stats            print frame-time statistics at the end of the run\n"
         "  --frame-size WxH         frame size in pixels (headless default 640x960; a window:\n"
         "                           the largest 2:3 portrait frame that fits the display)\n"
         "  --size WxH               the window's size when it opens (default: the frame's);\n"
         "                           the picture keeps its shape, with bars beside it\n"
         "  --frames N               stop after N frames (headless default 600)\n"
         "  --screenshots DIR        write PNG screenshots into DIR\n"
         "  --screenshot-every N     one screenshot every N frames (default 60)\n"
         "  --data-dir DIR           store and writable files in DIR\n"
         "  --assets DIR             the asset pack directory\n"
         "  --seed N                 seed both random sources\n"
         "  --start-time SECONDS     the game clock at frame 0 (headless default 1767225600)\n"
         "  --autoplay MODE          the bot plays one match: quick, versus, chase or tournament\n"
         "  --report FILE            write the autoplay report (JSON) to FILE\n"
         "  --balls N                autoplay: leave the match after N balls\n"
         "  --resume                 autoplay: continue the saved tournament\n"
         "  --overs N                autoplay: quick play over N overs\n"
         "  --skill PERCENT          autoplay: share of balls the bot times well\n"
         "  --log-host-calls         log every host call\n"
         "  --record FILE            keep the seed, configuration and every input of the run in FILE\n"
         "  --replay FILE            play a record back (on a fresh data directory, by default\n"
         "                           FILE.data) and check the match after every ball\n"
         "  desktop host:\n"
         "  --no-video               no rewarded video available\n"
         "  --offline                no network\n"
         "  --purchase succeed|cancel|fail\n"
         "  --interstitials          interstitial advertisements are shown\n"
         "  --opponent-score N       match-making accepts a friend's challenge of N runs\n"
         "  --answer-delay N         frames before the host answers (default 1)\n"
         "  --config FILE            the remote configuration (default config/remote_config.json)\n"
         "  --set KEY=VALUE          override one remote-configuration value\n"
         "  --help                   this text\n";
}

// `args` must not include the program name, since every element is read as an option or its value.
// When result.error is set, the options hold whatever was read up to that point, possibly
// including the rejected value, so check ok() before using them.
ParseResult parseRunnerOptions(const std::vector<std::string>& args) {
  ParseResult result;
  RunnerOptions& o = result.options;
  // Set before the loop so that --config can replace it.
  o.configFile = host::defaultRemoteConfigPath();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like, even one that starts with "--". Moving i
    // here keeps the loop from reading the value as an option: for {"--seed", "7"} i goes from 0
    // to 1, and the loop goes on at 2. `a` stays bound to the option's name, so messages can still
    // quote it.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        result.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    // A folder or file option: its value may not be empty.
    auto path = [&](std::string& out, const char* kind) {
      if (!value(out)) return false;
      if (out.empty()) {
        result.error = a + " wants a " + kind;
        return false;
      }
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--window") {
      o.headless = false;
    } else if (a == "--draw-all-frames") {
      o.drawAllFrames = true;
    } else if (a == "--frame-stats") {
      o.frameStats = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a mistake later on the command line still sets
      // result.error.
      o.showHelp = true;
    } else if (a == "--log-host-calls") {
      o.logHostCalls = true;
    } else if (a == "--no-video") {
      o.hostConfig.videoAvailable = false;
    } else if (a == "--offline") {
      o.hostConfig.networkAvailable = false;
    } else if (a == "--interstitials") {
      o.hostConfig.interstitialAvailable = true;
    } else if (a == "--frame-size") {
      if (!value(v)) break;
      if (!parseFrameSize(v, o.frameSize)) {
        result.error = "--frame-size wants WIDTHxHEIGHT (1..8192), got \"" + v + "\"";
        break;
      }
      // Tells runGame to use this size for a window instead of fitting one to the display.
      o.frameSizeGiven = true;
    } else if (a == "--size") {
      if (!value(v)) break;
      if (!parseFrameSize(v, o.windowSize)) {
        result.error = "--size wants WIDTHxHEIGHT (1..8192), got \"" + v + "\"";
        break;
      }
    } else if (a == "--frames") {
      if (!value(v)) break;
      long n = 0;
      // 0 is accepted: with a frame limit of 0, runGame asks the director to end right after the
      // launch.
      if (!parseNumber(v, n) || n < 0) {
        result.error = "--frames wants a count of 0 or more, got \"" + v + "\"";
        break;
      }
      o.frames = n;
    } else if (a == "--screenshots") {
      if (!path(o.screenshotDir, "directory")) break;
    } else if (a == "--screenshot-every") {
      if (!value(v)) break;
      // runGame takes the frame number modulo this value, so 0 must not get through.
      if (!parseNumber(v, o.screenshotEvery) || o.screenshotEvery < 1) {
        result.error = "--screenshot-every wants a count of 1 or more, got \"" + v + "\"";
        break;
      }
      o.screenshotEveryGiven = true;
    } else if (a == "--data-dir") {
      if (!path(o.dataDir, "directory")) break;
    } else if (a == "--assets") {
      // Unlike --data-dir, an empty value is accepted here; setUpPaths then acts as if the option
      // had not been given.
      if (!value(o.assetDir)) break;
    } else if (a == "--seed") {
      if (!value(v)) break;
      // Parsed as unsigned 64-bit, so "-1" is refused. 0 is a real seed, distinct from no seed,
      // because the option field is an optional.
      std::uint64_t seed = 0;
      if (!parseNumber(v, seed)) {
        result.error = "--seed wants a whole number of 0 or more, got \"" + v + "\"";
        break;
      }
      o.seed = seed;
    } else if (a == "--start-time") {
      if (!value(v)) break;
      long t = 0;
      if (!parseNumber(v, t) || t < 0) {
        result.error = "--start-time wants seconds since the epoch, got \"" + v + "\"";
        break;
      }
      o.startTime = t;
    } else if (a == "--autoplay") {
      if (!value(o.autoplay)) break;
      if (!isAutoplayMode(o.autoplay)) {
        result.error = "--autoplay wants quick, versus, chase or tournament, got \"" + o.autoplay + "\"";
        break;
      }
    } else if (a == "--report") {
      // An empty FILE passes here and then counts as no report in the checks after the loop.
      if (!value(o.reportPath)) break;
    } else if (a == "--balls") {
      long n = 0;
      if (!value(v)) break;
      if (!parseNumber(v, n) || n < 0) {
        result.error = "--balls wants a count of 0 or more, got \"" + v + "\"";
        break;
      }
      o.autoplayBalls = n;
    } else if (a == "--resume") {
      o.autoplayResume = true;
    } else if (a == "--overs") {
      int n = 0;
      if (!value(v)) break;
      if (!parseNumber(v, n) || n < 1 || n > 100) {
        result.error = "--overs wants 1 to 100 overs, got \"" + v + "\"";
        break;
      }
      o.autoplayOvers = n;
    } else if (a == "--skill") {
      int n = 0;
      if (!value(v)) break;
      if (!parseNumber(v, n) || n < 0 || n > 100) {
        result.error = "--skill wants a percentage 0 to 100, got \"" + v + "\"";
        break;
      }
      o.autoplaySkill = n;
    } else if (a == "--purchase") {
      if (!value(v)) break;
      if (v == "succeed") {
        o.hostConfig.purchaseOutcome = host::PurchaseOutcome::Succeed;
      } else if (v == "cancel") {
        o.hostConfig.purchaseOutcome = host::PurchaseOutcome::Cancel;
      } else if (v == "fail") {
        o.hostConfig.purchaseOutcome = host::PurchaseOutcome::Fail;
      } else {
        result.error = "--purchase wants succeed, cancel or fail, got \"" + v + "\"";
        break;
      }
    } else if (a == "--opponent-score") {
      if (!value(v)) break;
      if (!parseNumber(v, o.hostConfig.opponentScore) || o.hostConfig.opponentScore < 0) {
        result.error = "--opponent-score wants runs of 0 or more, got \"" + v + "\"";
        break;
      }
    } else if (a == "--answer-delay") {
      if (!value(v)) break;
      if (!parseNumber(v, o.hostConfig.answerDelayFrames) || o.hostConfig.answerDelayFrames < 0) {
        result.error = "--answer-delay wants frames of 0 or more, got \"" + v + "\"";
        break;
      }
    } else if (a == "--config") {
      if (!path(o.configFile, "file")) break;
    } else if (a == "--record") {
      if (!path(o.recordFile, "file")) break;
    } else if (a == "--replay") {
      if (!path(o.replayFile, "file")) break;
    } else if (a == "--set") {
      if (!value(v)) break;
      // An empty return means the setting was taken; otherwise it is the reason. The overrides are
      // kept apart from the file because readRemoteConfiguration lays them over its values later,
      // so --set wins even when it comes before --config.
      if (std::string why = host::applyRemoteConfigSetting(v, o.configOverrides); !why.empty()) {
        result.error = "--set " + why;
        break;
      }
    } else {
      // Stray words end up here, and so does "--frames=10", because a value has to be an argument
      // of its own.
      result.error = "unknown option \"" + a + "\"";
      break;
    }
  }
  // Skipped after an earlier error, so the first problem stays the one reported.
  if (result.ok()) {
    // The autoplay options only make sense with the mode they belong to.
    const bool playing = !o.autoplay.empty();
    // The first rule that matches gives the message. --resume alone is therefore told that it
    // needs --autoplay, while --resume with --autoplay quick gets the tournament message.
    if (!playing && (o.autoplayBalls || o.autoplayResume || o.autoplayOvers || o.autoplaySkill ||
                     !o.reportPath.empty()))
      result.error = "--report, --balls, --resume, --overs and --skill need --autoplay";
    else if (o.autoplayResume && o.autoplay != "tournament")
      result.error = "--resume continues a tournament: it needs --autoplay tournament";
    else if (o.autoplayOvers && o.autoplay != "quick")
      result.error = "--overs sets the overs of quick play: it needs --autoplay quick";
    else if (!o.replayFile.empty() && (playing || !o.recordFile.empty()))
      result.error = "--replay plays a record's own input: it takes neither --autoplay nor --record";
  }
  return result;
}

}  // namespace desktop
