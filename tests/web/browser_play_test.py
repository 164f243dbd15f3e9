#!/usr/bin/env python3
"""The game's page in headless Chromium, checked against the native headless runner.

  browser_play_test.py --page build-web/page --native build/desktop/tavrin-cricket --out DIR

1. The bot plays a seeded quick-play match in the page (?autoplay=quick&seed=3&fast, input
   through the view's queue as on the desktop); its report must match the native headless run
   of the same seed: result, runs, wickets, balls, coins and the rest of the innings.
2. The page is reloaded on the same browser profile: the store read back from IndexedDB holds
   the coins the match ended with, and the browser's back gesture is the back key (the main
   menu's exit question appears). A tournament left after two balls is resumed after a
   reload, both visits as on the native runner. On a fresh profile the sound waits for the
   first click on the canvas (browsers hold it until a touch).
3. The main menu and a match frame, drawn by WebGL, are compared with the native software
   renderer's pictures of the same frames: the mean difference and the share of loud pixels
   stay small. The pictures are kept in DIR to look at.

Exits 77 (a skip for CTest) when the page has not been built or Chromium is missing.
"""
import argparse
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import png  # noqa: E402

SKIP = 77
SEED = 3
START_TIME = 1767225600  # the headless runner's clock at frame 0
MENU_FRAME = 90
MATCH_FRAME = 1000  # a hit ball in flight
# The same layout drawn by WebGL and by SDL's software renderer: edges and scaled pictures are
# filtered differently; a moved or missing element is far louder than these.
MAX_MEAN_DIFFERENCE = 6.0
MAX_LOUD_SHARE = 0.04

# Report fields that must agree between the page and the native run.
SAME_IN_BOTH = ["result", "runs", "wickets", "balls", "target", "overs", "wickets_available",
                "coins_before", "coins_after", "energy_before", "energy_after", "frames",
                "states", "screens", "events", "match_records", "tournament_saved", "error"]

failures = []


def check(ok, what):
    print(("ok:     " if ok else "FAILED: ") + what)
    if not ok:
        failures.append(what)


def serve(directory):
    """A quiet file server on 127.0.0.1 (a free port), in a thread."""
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    Quiet.extensions_map = dict(Quiet.extensions_map, **{".wasm": "application/wasm"})
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Quiet, directory=directory))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def native(exe, out, name, *args, allowed=(0,), data=None):
    """Runs the native headless game in its own folder under `out` (its store there too,
    unless `data` names another data directory)."""
    folder = os.path.join(out, "native-" + name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    command = [os.path.abspath(exe), "--headless", "--seed", str(SEED), "--start-time", str(START_TIME),
               "--data-dir", data or os.path.join(folder, "data")] + list(args)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    run = subprocess.run(command, cwd=folder, env=env, capture_output=True, text=True, timeout=120)
    if run.returncode not in allowed:
        raise RuntimeError("%s failed (%d):\n%s" % (" ".join(command), run.returncode, run.stderr[-2000:]))
    return folder


def page_run(base, query, picture=None, browser_flags=()):
    """One fresh browser profile plays `query` to its end; returns (browser, window.tc)."""
    browser = cdp.Browser(extra_flags=browser_flags)
    browser.open_page()
    browser.navigate(base + "?" + query)
    browser.wait_for("globalThis.tc && tc.ended", 150, "the end of ?" + query)
    if picture:
        browser.screenshot(picture)
    return browser, browser.evaluate("tc")


def wait_saved(browser):
    browser.wait_for("tc.save.done > 0 && !tc.save.busy && !tc.save.queued", 30,
                     "the store's copy in IndexedDB")


def compare_pictures(name, page_png, native_png):
    mean, loud = png.difference(page_png, native_png)
    check(mean <= MAX_MEAN_DIFFERENCE and loud <= MAX_LOUD_SHARE,
          "%s: the page's picture is the native one (mean difference %.2f of 255, %.2f %% of the "
          "pixels loud; %s against %s)" % (name, mean, 100 * loud, page_png, native_png))


def frames_of(browser, count):
    """Waits until the page has made `count` more frames."""
    start = browser.evaluate("tc.frames.work.length")
    browser.wait_for("tc.frames.work.length >= %d" % (start + count), 60, "%d frames" % count)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--native", required=True)
    parser.add_argument("--out", required=True)
    a = parser.parse_args()
    if not os.path.exists(os.path.join(a.page, "tavrin-cricket.wasm")):
        print("skipped: no web build in %s (./run.sh web makes one)" % a.page)
        return SKIP
    if not cdp.find_chromium():
        print("skipped: chromium is not installed (scripts/bootstrap-web.sh installs it)")
        return SKIP
    shutil.rmtree(a.out, ignore_errors=True)
    os.makedirs(a.out)
    server = serve(a.page)
    base = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    clock = "seed=%d&start-time=%d" % (SEED, START_TIME)

    # 1. The seeded match, in the page and natively.
    folder = native(a.native, a.out, "match", "--autoplay", "quick",
                    "--report", "report.json")
    with open(os.path.join(folder, "report.json")) as f:
        expected = json.load(f)
    browser, tc = page_run(base, "autoplay=quick&%s&fast" % clock)
    try:
        got = tc.get("report") or {}
        with open(os.path.join(a.out, "page-report.json"), "w") as f:
            json.dump(got, f, indent=1)
        check(tc["ended"]["exitStatus"] == 0, "the page's bot run ended well (status %s, %s)"
              % (tc["ended"]["exitStatus"], got.get("error")))
        check(expected["result"] in ("won", "lost", "tied"),
              "the native match reached a result (%s)" % expected["result"])
        for key in SAME_IN_BOTH:
            check(got.get(key) == expected.get(key), "report %s: page %s, native %s"
                  % (key, json.dumps(got.get(key))[:200], json.dumps(expected.get(key))[:200]))
        check(any(line.startswith("analytics: ") for line in browser.console),
              "the analytics events are in the browser console")

        # 2. Reload: the coins come back from IndexedDB; the back gesture is the back key.
        wait_saved(browser)
        browser.navigate(base + "?" + clock)
        stored = browser.wait_for("globalThis.tc && tc.storedCoins !== undefined && "
                                  "tc.frames.work.length > 60 && {coins: tc.storedCoins}", 60,
                                  "the reloaded game")["coins"]
        check(stored == expected["coins_after"], "after a reload the store holds the match's "
              "coins (%s, the match ended with %s)" % (stored, expected["coins_after"]))
        menu = os.path.join(a.out, "page-menu-before-back.png")
        still = os.path.join(a.out, "page-menu-a-second-later.png")
        asked = os.path.join(a.out, "page-menu-after-back.png")
        browser.screenshot(menu)
        frames_of(browser, 60)
        browser.screenshot(still)
        browser.evaluate("history.back()")
        frames_of(browser, 60)
        browser.screenshot(asked)
        calm, _ = png.difference(menu, still)
        mean, _ = png.difference(still, asked)
        check(mean > MAX_MEAN_DIFFERENCE and calm < mean / 4, "the back gesture is the "
              "back key: the exit question covers the menu (mean difference %.2f after it, "
              "%.2f over the same time before; %s, %s)" % (mean, calm, still, asked))

        # A second tab of the game plays without saving and says so; the first keeps saving.
        first = browser.session
        tab = browser.send("Target.createTarget", {"url": base + "?" + clock}, session=False)["targetId"]
        browser.session = browser.send("Target.attachToTarget", {"targetId": tab, "flatten": True},
                                       session=False)["sessionId"]
        browser.send("Runtime.enable")
        second = browser.wait_for("globalThis.tc && tc.save && tc.startup.runtimeMs && "
                                  "{save: tc.save, shown: document.getElementById('status')"
                                  ".textContent}", 60, "the second tab")
        browser.send("Target.closeTarget", {"targetId": tab}, session=False)
        browser.session = first
        check(second["save"]["blocked"] and "another tab" in second["shown"],
              "a second tab does not save and says so (%s; %r)" % (second["save"], second["shown"]))
        check(not browser.evaluate("tc.save.blocked"), "the first tab still saves")
    finally:
        browser.close()

    # A tournament left after two balls is saved; a reload resumes it: both visits agree with
    # the native runner's on one data directory.
    visits = [("tournament left", "autoplay=tournament&balls=2", ["--balls", "2"]),
              ("tournament resumed", "autoplay=tournament&resume&balls=1",
               ["--resume", "--balls", "1"])]
    native_dir = None
    browser = cdp.Browser()
    try:
        browser.open_page()
        for name, query, args in visits:
            folder = native(a.native, a.out, name.replace(" ", "-"), "--autoplay", "tournament",
                            "--report", "report.json", *args, data=native_dir)
            native_dir = native_dir or os.path.join(folder, "data")
            with open(os.path.join(folder, "report.json")) as f:
                expected = json.load(f)
            browser.navigate(base + "?%s&%s&fast" % (query, clock))
            got = browser.wait_for("globalThis.tc && tc.ended && tc.report", 100, name)
            for key in SAME_IN_BOTH + ["resumed"]:
                check(got.get(key) == expected.get(key), "%s, report %s: page %s, native %s"
                      % (name, key, json.dumps(got.get(key))[:200], json.dumps(expected.get(key))[:200]))
            wait_saved(browser)
        check(got.get("resumed") is True, "the reloaded page resumed the saved tournament")
    finally:
        browser.close()

    # A fresh profile each: the sound waits for the first touch or click, as browsers require.
    for how in ("touch", "click"):
        browser = cdp.Browser()
        try:
            browser.open_page()
            browser.navigate(base + "?" + clock)
            browser.wait_for("globalThis.tc && tc.frames && tc.frames.work.length > 60", 60,
                             "the main menu")
            audio = ("(Module.SDL2 && Module.SDL2.audioContext ? "
                     "Module.SDL2.audioContext.state : 'none')")
            before = browser.evaluate(audio)
            getattr(browser, how)(6, 480)  # the frame's left edge: no button there
            frames_of(browser, 10)
            after = browser.evaluate(audio)
            check(before == "suspended" and after == "running", "the sound waits for the first "
                  "%s (before it %s, after it %s)" % (how, before, after))
        finally:
            browser.close()

    # 3. Pictures: the main menu and a frame of the match, page against native.
    # (The bot's run cut short before its result ends with status 3.)
    for name, query, args, frame, allowed in [
        ("main menu", "frames=%d&%s&fast" % (MENU_FRAME, clock), [], MENU_FRAME, (0,)),
        ("match frame", "autoplay=quick&frames=%d&%s&fast" % (MATCH_FRAME, clock),
         ["--autoplay", "quick"], MATCH_FRAME, (3,)),
    ]:
        slug = name.replace(" ", "-")
        pictures = os.path.join(a.out, "native-" + slug + "-pictures")
        native(a.native, a.out, slug, "--frames", str(frame), "--screenshots", pictures,
               "--screenshot-every", str(frame), *args, allowed=allowed)
        page_png = os.path.join(a.out, "page-%s.png" % slug)
        browser, tc = page_run(base, query, picture=page_png)
        browser.close()
        check(tc["ended"]["frame"] == frame, "%s: the page stopped at frame %d (%d)"
              % (name, frame, tc["ended"]["frame"]))
        compare_pictures(name, page_png, os.path.join(pictures, "frame_%06d.png" % frame))

    server.shutdown()
    if failures:
        print("browser_play: %d check(s) failed:\n  %s" % (len(failures), "\n  ".join(failures)))
        return 1
    print("browser_play: every check held; pictures in %s" % a.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
