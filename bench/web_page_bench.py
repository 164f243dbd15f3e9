#!/usr/bin/env python3
"""Browser figures of the game's page beside the native runner's, measured in one run.

  python3 bench/web_page_bench.py [--loads 3] [--frames 600]

Needs ./run.sh web's build-web/page and the native build/desktop/tavrin-cricket. Start-up is
the time from the navigation to the end of the first frame (download, compile, preloaded
pack, store read from IndexedDB, launch); the frame figures come from a seeded bot match paced
by the browser's animation frames: the frame callback's own time (the game's work: input,
logic, WebGL calls) and the time between the ends of two frames (what a player sees).
Headless Chromium draws WebGL in software (SwiftShader), which makes the gap far longer than
the work; on a real GPU the gap is the display's.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import browser_play_test as page  # noqa: E402
import cdp  # noqa: E402


def summary(values):
    values = sorted(values)
    return "median %.2f ms, 99th percentile %.2f ms, worst %.2f ms" % (
        values[len(values) // 2], values[min(len(values) - 1, int(len(values) * 0.99))], values[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--loads", type=int, default=3)
    parser.add_argument("--frames", type=int, default=600)
    a = parser.parse_args()
    exe = os.path.join(ROOT, "build", "desktop", "tavrin-cricket")
    server = page.serve(os.path.join(ROOT, "build-web", "page"))
    base = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")

    firsts, runtimes = [], []
    for _ in range(a.loads):
        browser = cdp.Browser()
        try:
            browser.open_page()
            browser.navigate(base + "?frames=2&seed=3")
            startup = browser.wait_for("globalThis.tc && tc.ended && tc.startup", 60, "start-up")
        finally:
            browser.close()
        firsts.append(startup["firstFrameMs"])
        runtimes.append(startup["runtimeMs"])
    natives = []
    for _ in range(a.loads):
        t = time.monotonic()
        subprocess.run([exe, "--headless", "--frames", "1", "--data-dir",
                        "/tmp/tc-web-bench-%d" % os.getpid()], env=env, capture_output=True)
        natives.append(1000 * (time.monotonic() - t))
    print("start-up, page: first frame %s ms after the navigation (runtime ready at %s ms)"
          % (", ".join("%.0f" % v for v in firsts), ", ".join("%.0f" % v for v in runtimes)))
    print("start-up, native headless process to its first frame: %s ms"
          % ", ".join("%.0f" % v for v in natives))

    browser = cdp.Browser()
    try:
        browser.open_page()
        browser.navigate(base + "?autoplay=quick&seed=3&frames=%d" % a.frames)
        browser.wait_for("globalThis.tc && tc.ended", 30 + a.frames / 5, "the paced run")
        work = browser.evaluate("tc.frames.work")
        gaps = browser.evaluate("tc.frames.gaps")
    finally:
        browser.close()
    print("page, %d frames paced by the browser: work %s" % (len(work), summary(work)))
    print("page, the same frames: gap %s" % summary(gaps))
    run = subprocess.run([exe, "--headless", "--autoplay", "quick", "--seed", "3", "--frames",
                          str(a.frames), "--draw-all-frames", "--frame-stats", "--data-dir",
                          "/tmp/tc-web-bench-native-%d" % os.getpid()],
                         env=env, capture_output=True, text=True)
    stats = re.search(r"frame stats.*", run.stderr)
    print("native headless, every frame drawn: %s" % (stats.group(0) if stats else run.stderr[-300:]))
    server.shutdown()
    for folder in ("/tmp/tc-web-bench-%d" % os.getpid(), "/tmp/tc-web-bench-native-%d" % os.getpid()):
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
