#!/usr/bin/env python3
"""The browser version against the Linux game, in one run on this machine: the time from
start to the opening's title, and the processor time the game takes while the office is
shown (the fishbowl animating), per second and per presented frame. Then, in the page,
the time from Enter on the save screen to the first frame after the save was stored
(the one saying "Saved"), against a bare write and commit of the same bytes to the
browser's storage, stored with the same durability as a save.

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
COUNT_FRAMES = """(() => { globalThis.presented = 0; globalThis.presentedAt = [];
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function () {
        ++presented;
        if (presentedAt.length < 100000) presentedAt.push(performance.now());
        return put.apply(this, arguments);
    };
    addEventListener("keydown", (e) => { if (e.key === "Enter") globalThis.enterAt = performance.now(); }, true);
})();"""
SAVES = 5
# The page's commits, timed as they settle.
TIME_COMMITS = """(() => { globalThis.settledAt = []; globalThis.calledAt = [];
    const commit = storage.commit;
    storage.commit = () => {
        calledAt.push(performance.now());
        return commit().finally(() => settledAt.push(performance.now()));
    };
})(); true"""
# A bare write and commit of the bytes, in milliseconds: written to the file system in
# memory, then stored in a database of its own as the page stores a save, in one
# transaction of the same durability.
BARE_COMMIT = """(async () => {
    const bytes = FS.readFile(%r);
    const db = await new Promise((resolve, reject) => {
        const request = indexedDB.open("bix2-measure", 1);
        request.onupgradeneeded = () => request.result.createObjectStore("files");
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
    });
    const times = [];
    for (let i = 0; i < %d; ++i) {
        const path = "/tmp/measure-" + i + ".sav";
        const started = performance.now();
        FS.writeFile(path, bytes);
        const stat = FS.stat(path);
        await new Promise((resolve, reject) => {
            const t = db.transaction(["files"], "readwrite", { durability: "strict" });
            t.objectStore("files").put({ timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) }, path);
            t.oncomplete = resolve;
            t.onabort = () => reject(t.error);
        });
        times.push(performance.now() - started);
        FS.unlink(path);
    }
    db.close();
    return times;
})()"""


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
        return title, (task1 - task0) / SECONDS, (frames1 - frames0) / SECONDS, saving(b, page)
    finally:
        b.close()
        site.stop()


def saving(b, page):
    """((median milliseconds from Enter to the frame after the stored save, of which the
    page's commit), median of a bare write and commit of its bytes)."""
    b.js(TIME_COMMITS)
    saves = []
    for slot in range(1, SAVES + 1):
        b.key("F5")
        for _ in t.deadline(30):
            frame = page.frame()
            if frame and not near(page.pixel(frame, *t.OFFICE[:2]), t.OFFICE[2]):
                break
        b.js("settledAt.length = 0; calledAt.length = 0")
        b.key("Enter")
        page.await_js("the save", f"FS.readdir({t.DATA + '/saves'!r}).includes('slot{slot}.sav') && settledAt.length > 0 "
                      "&& presentedAt[presentedAt.length - 1] > settledAt[settledAt.length - 1]")
        saves.append(b.js("[presentedAt.find((at) => at > settledAt[settledAt.length - 1]) - enterAt, "
                          "settledAt[settledAt.length - 1] - calledAt[0]]"))
        page.await_pixel("the office after the save", t.OFFICE)
    bare = b.js(BARE_COMMIT % (t.DATA + "/saves/slot1.sav", SAVES * 2))
    return sorted(saves)[len(saves) // 2], sorted(bare)[len(bare) // 2]


def main():
    site_dir, run_dir, settings = sys.argv[1:4]
    linux_title, linux_busy = linux(run_dir, settings)
    web_title, web_busy, fps, (save_ms, bare_ms) = browser(site_dir)
    print(f"time to the opening's title: Linux {linux_title:.2f} s, browser {web_title:.2f} s "
          f"({web_title / linux_title:.2f}x)")
    print(f"office, processor per second: Linux {linux_busy * 1000:.1f} ms, browser {web_busy * 1000:.1f} ms "
          f"({web_busy / max(linux_busy, 1e-6):.2f}x); browser frames presented per second: {fps:.1f}")
    print(f"a save, Enter to \"Saved\": {save_ms[0]:.1f} ms, of which the page's commit {save_ms[1]:.1f} ms; "
          f"a bare write and commit of its bytes: {bare_ms:.1f} ms ({save_ms[0] / max(bare_ms, 1e-3):.2f}x, "
          f"the commit {save_ms[1] / max(bare_ms, 1e-3):.2f}x)")
    if fps:
        print(f"office, per presented frame: Linux {linux_busy / fps * 1000:.2f} ms, "
              f"browser {web_busy / fps * 1000:.2f} ms (the same frames: the engine presents only what changed)")


if __name__ == "__main__":
    main()
