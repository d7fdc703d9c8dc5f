#!/usr/bin/env python3
"""The browser version against the Linux game, in one run on this machine: the time from
start to the opening's title, and the processor time the game takes while the office is
shown (the fishbowl animating), per second and per presented frame.

Usage: measure.py SITE_DIR LINUX_RUN_DIR SETTINGS    (needs DISPLAY: an X server for Linux)"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as t  # noqa: E402
from cdp import Chromium  # noqa: E402

SECONDS = 10
COUNT_FRAMES = """(() => { globalThis.presented = 0;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function () { ++presented; return put.apply(this, arguments); };
})();"""


def near(rgb, want):
    return all((a - b) ** 2 < 1600 for a, b in zip(rgb, want))


def linux(run_dir, settings):
    """The game full screen on the X display: (seconds to the title, processor seconds
    per second in the office)."""
    work = tempfile.mkdtemp()
    shutil.copy(os.path.join(run_dir, "bix2.pak"), work)
    shutil.copy(settings, os.path.join(work, "bix2.cfg"))
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_RENDER_DRIVER="software")

    def pixel(x, y):
        out = subprocess.run(["import", "-window", "root", "-crop", f"1x1+{192 + x}+{144 + y}", "-depth", "8",
                              "rgb:-"], capture_output=True).stdout
        return tuple(out[:3]) if len(out) >= 3 else (0, 0, 0)

    started = time.monotonic()
    game = subprocess.Popen([os.path.join(run_dir, "game")], cwd=work, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while not near(pixel(*t.OPENING[:2]), t.OPENING[2]):
        time.sleep(0.01)
    title = time.monotonic() - started
    # Clicked again until the office shows: a click during the opening's fade is not taken.
    while not near(pixel(*t.OFFICE[:2]), t.OFFICE[2]):
        subprocess.run(["xdotool", "mousemove", "492", "344", "click", "1"])
        time.sleep(0.5)
    time.sleep(2)
    subprocess.run(["xdotool", "mousemove", "792", "164"])

    def cpu():
        fields = open(f"/proc/{game.pid}/stat").read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    before = cpu()
    time.sleep(SECONDS)
    busy = (cpu() - before) / SECONDS
    game.kill()
    game.wait()
    shutil.rmtree(work)
    return title, busy


def browser(site_dir):
    """(seconds from navigation to the title, task seconds per second in the office,
    frames presented per second)."""
    site = t.Site(site_dir)
    b = Chromium()
    try:
        b.open_page()
        b.send("Page.addScriptToEvaluateOnNewDocument", {"source": COUNT_FRAMES})
        b.send("Performance.enable")
        page = t.Page(b)
        started = time.monotonic()
        b.go(site.url)
        while True:
            frame = page.frame()
            if frame and near(page.pixel(frame, *t.OPENING[:2]), t.OPENING[2]):
                break
            time.sleep(0.01)
        title = time.monotonic() - started
        for _ in t.deadline(30):
            b.click(300, 200)
            frame = page.frame()
            if frame and near(page.pixel(frame, *t.OFFICE[:2]), t.OFFICE[2]):
                break
            time.sleep(0.4)
        b.mouse("mouseMoved", 600, 20)
        time.sleep(2)

        def metrics():
            got = {m["name"]: m["value"] for m in b.send("Performance.getMetrics")["metrics"]}
            return got["TaskDuration"], b.js("presented")

        task0, frames0 = metrics()
        time.sleep(SECONDS)
        task1, frames1 = metrics()
        return title, (task1 - task0) / SECONDS, (frames1 - frames0) / SECONDS
    finally:
        b.close()
        site.stop()


def main():
    site_dir, run_dir, settings = sys.argv[1:4]
    linux_title, linux_busy = linux(run_dir, settings)
    web_title, web_busy, fps = browser(site_dir)
    print(f"time to the opening's title: Linux {linux_title:.2f} s, browser {web_title:.2f} s "
          f"({web_title / linux_title:.2f}x)")
    print(f"office, processor per second: Linux {linux_busy * 1000:.1f} ms, browser {web_busy * 1000:.1f} ms "
          f"({web_busy / max(linux_busy, 1e-6):.2f}x); browser frames presented per second: {fps:.1f}")
    if fps:
        print(f"office, per presented frame: Linux {linux_busy / fps * 1000:.2f} ms, "
              f"browser {web_busy / fps * 1000:.2f} ms (the same frames: the engine presents only what changed)")


if __name__ == "__main__":
    main()
