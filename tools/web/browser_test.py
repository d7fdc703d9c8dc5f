#!/usr/bin/env python3
"""The browser version in Debian's Chromium, served on 127.0.0.1: the walkthrough by
mouse, with its frames equal to the Linux game's at the same mode, and by keyboard; the
stored settings, screenshot and saved game across reloads; the end page; full screen and
its Escape; touch; offline play; and the pages for a browser without WebAssembly or
WebGL. Every wait polls for pixels or page state up to a deadline.

Usage: browser_test.py SITE_DIR LINUX_FRAMES_DIR DEFAULT_CFG"""
import base64
import functools
import hashlib
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Chromium  # noqa: E402

W, H = 640, 480
DATA = "/home/web_user/.local/share/bix2"
SETTINGS = "/home/web_user/.config/bix2/bix2.cfg"
OPENING, OFFICE = (100, 100, (246, 177, 57)), (85, 160, (122, 74, 38))
DOOR_OPEN, AIRPORT = (85, 100, (232, 216, 144)), (300, 150, (110, 160, 220))
# What moves with time is left out of every comparison, as for the Windows build: the
# animated pointer, the fishbowl's inventory cell, the opening's timed line and the
# airport's drifting cloud.
MASKS = {"all": [(584, 4, 615, 35), (450, 386, 513, 433)], "1-opening": [(0, 440, 639, 479)],
         "4-airport": [(0, 85, 639, 130)]}


class Failure(Exception):
    pass


def deadline(seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        yield
        time.sleep(0.1)


class Site:
    """The folder served on 127.0.0.1, on one port for the whole run (the service worker's
    cache belongs to the origin), stopped and started again for the offline test."""

    def __init__(self, folder, headers=()):
        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def end_headers(self):
                for name, value in headers:
                    self.send_header(name, value)
                super().end_headers()
        self.handler = functools.partial(Quiet, directory=folder)
        self.port = 0
        self.start()

    def start(self):
        http.server.ThreadingHTTPServer.allow_reuse_address = True
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), self.handler)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}/"


class Page:
    def __init__(self, browser):
        self.b = browser

    def frame(self):
        got = self.b.canvas()
        if not got or got[0] != W or got[1] != H:
            return None
        return got[2]

    def pixel(self, frame, x, y):
        i = (y * W + x) * 4
        return tuple(frame[i:i + 3])

    def await_pixel(self, step, where, seconds=30):
        x, y, rgb = where
        seen = None
        for _ in deadline(seconds):
            frame = self.frame()
            if frame:
                seen = self.pixel(frame, x, y)
                if all((a - b) ** 2 < 1600 for a, b in zip(seen, rgb)):
                    return
        raise Failure(f"{step}: pixel {x},{y} is {seen}, not near {rgb}")

    def shot(self, step):
        """The frame once it has settled with the pointer parked: three frames in a row,
        0.3 seconds apart, equal outside the masks."""
        self.b.mouse("mouseMoved", 600, 20)
        last, still = None, 0
        for _ in deadline(20):
            frame = self.frame()
            now = masked(frame, step) if frame else None
            still = still + 1 if now and now == last else 0
            last = now
            if still >= 2:
                return now
            time.sleep(0.2)
        raise Failure(f"{step}: the frame did not settle")

    def settles(self, moving):
        """Within 20 seconds, six frames over 1.8 seconds all equal (moving False) or not."""
        for _ in deadline(20):
            first = self.frame()
            moved = False
            for _ in range(6):
                time.sleep(0.3)
                moved = moved or self.frame() != first
            if moved == moving:
                return True
        return False

    def file(self, path):
        """A file of the page's file system, or None."""
        got = self.b.js(f"""(() => {{ try {{ const d = FS.readFile({path!r}); let s = '';
            for (let i = 0; i < d.length; i += 32768) s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));
            return btoa(s); }} catch (e) {{ return null; }} }})()""")
        return None if got is None else base64.b64decode(got)

    def files(self, folder):
        return self.b.js(f"(() => {{ try {{ return FS.readdir({folder!r}).filter(n => n[0] !== '.'); }}"
                         " catch (e) { return []; } })()")

    def await_js(self, what, expression, seconds=30):
        for _ in deadline(seconds):
            try:
                if self.b.js(expression):
                    return
            except RuntimeError:
                pass
        raise Failure(f"{what}: {expression} stayed false")

    def open(self, url):
        self.b.go(url)
        self.await_js("the page", "typeof FS !== 'undefined' && document.getElementById('progress').hidden")


def masked(frame, step):
    rgb = bytearray(W * H * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = frame[0::4], frame[1::4], frame[2::4]
    for x0, y0, x1, y1 in MASKS["all"] + MASKS.get(step, []):
        for y in range(y0, y1 + 1):
            rgb[(y * W + x0) * 3:(y * W + x1 + 1) * 3] = bytes((x1 - x0 + 1) * 3)
    return bytes(rgb)


def png_rgba(path):
    raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    if len(raw) != W * H * 4:
        raise Failure(f"{path} is not a 640x480 picture")
    return raw


def equal_to_linux(step, frame, linux):
    reference = masked(png_rgba(os.path.join(linux, step + ".png")), step)
    if frame != reference:
        differing = sum(1 for i in range(0, len(frame), 3) if frame[i:i + 3] != reference[i:i + 3])
        raise Failure(f"{step}: {differing} pixels differ from the Linux frame")
    print(f"  {step}: equal to the Linux frame")


def mouse_walkthrough(page, linux, fixture):
    """The first visit: the default settings written, then the walkthrough by mouse."""
    b = page.b
    page.await_pixel("opening", OPENING)
    if page.file(SETTINGS) != fixture:
        raise Failure("the first visit did not store the default 52 bytes")
    equal_to_linux("1-opening", page.shot("1-opening"), linux)
    b.click(300, 200)
    page.await_pixel("office", OFFICE)
    office = page.shot("2-office")
    equal_to_linux("2-office", office, linux)
    # F10 stores the composed frame; the note it shows is gone again before the shot.
    b.key("F10")
    page.await_js("the screenshot", f"FS.readdir({DATA + '/screenshots'!r}).some(n => n.endsWith('.png'))")
    for _ in deadline(20):
        frame = page.frame()
        if frame and masked(frame, "2-office") == office:
            break
    else:
        raise Failure("the screenshot's note stayed")
    name = [n for n in page.files(DATA + "/screenshots") if n.endswith(".png")][0]
    with tempfile.NamedTemporaryFile(suffix=".png") as png:
        png.write(page.file(f"{DATA}/screenshots/{name}"))
        png.flush()
        equal_to_linux("2-office-saved", masked(png_rgba(png.name), "2-office-saved"), linux)
    # The page losing the focus deactivates the game, which stops drawing; the focus
    # back, it draws again.
    b.js("window.dispatchEvent(new FocusEvent('blur'))")
    if not page.settles(False):
        raise Failure("the game went on drawing without the focus")
    b.js("window.dispatchEvent(new FocusEvent('focus'))")
    if not page.settles(True):
        raise Failure("the game did not draw again with the focus back")
    b.click(50, 434)
    b.click(80, 130)
    page.await_pixel("door", DOOR_OPEN)
    equal_to_linux("3-door-open", page.shot("3-door-open"), linux)
    b.click(80, 130)
    page.await_pixel("airport", AIRPORT)
    equal_to_linux("4-airport", page.shot("4-airport"), linux)
    b.key("F5")
    b.key("Enter")
    page.await_js("the save", f"FS.readdir({DATA + '/saves'!r}).includes('slot1.sav')")


def ended_page_offers_to_play_again(page):
    page.b.key("Escape")
    page.await_js("the end page", "!document.getElementById('ended').hidden")
    page.b.js("document.getElementById('again').click()")
    page.await_js("the new game", "typeof FS !== 'undefined' && document.getElementById('progress').hidden")
    page.await_pixel("opening again", OPENING)


def keyboard_walkthrough(page):
    """As on Linux: Enter past the opening; Tab to the door and on over four verbs to
    "open", Space; back to the door and Enter; then the arrows to the door, Enter. Each
    key that moves the pointer waits for the frame to show it, as a player would."""
    b = page.b

    def shown():
        frame = page.frame()
        return frame and masked(frame, "2-office")

    def step(key, modifiers=0):
        before = shown()
        b.key(key, modifiers)
        changed, last = False, before
        for _ in deadline(10):
            now = shown()
            if changed and now == last:
                return
            changed = changed or now != before
            last = now
        raise Failure(f"{key} changed nothing, or the frame did not settle")

    def settled():
        last, still = None, 0
        for _ in deadline(20):
            now = shown()
            still = still + 1 if now and now == last else 0
            last = now
            if still >= 2:
                return
        raise Failure("the office did not settle")

    page.await_pixel("opening", OPENING)
    b.key("Enter")
    page.await_pixel("office", OFFICE)
    settled()
    for _ in range(5):
        step("Tab")
    step(" ")
    for _ in range(4):
        step("Tab", 8)
    b.key("Enter")
    page.await_pixel("door", DOOR_OPEN)
    for key in ("ArrowRight", "ArrowRight", "ArrowLeft", "ArrowLeft"):
        step(key)
    b.key("Enter")
    page.await_pixel("airport", AIRPORT)


def settings_form_restarts_the_game(page, fixture):
    """Fading turned off in the form: saved, the game starts again without fades."""
    b = page.b
    page.await_pixel("opening", OPENING)
    b.mouse("mouseMoved", 320, 1)
    page.await_js("the page's buttons", "!document.getElementById('bar').hidden")
    b.js("document.getElementById('settings').click()")
    page.await_js("the form", "!document.getElementById('form').hidden")
    if b.js("[...document.getElementById('ComboBox1').options].map(o => o.text).join(' ')") != \
            "640x480x16x0 640x480x32x0 800x600x16x0 800x600x32x0 1024x768x16x0 1024x768x32x0":
        raise Failure("the form lists other display modes")
    if b.js("document.getElementById('ComboBox1').selectedIndex") != 1:
        raise Failure("the form does not show the stored mode")
    b.js("document.getElementById('CheckBox7').click(); document.getElementById('Button1').click()")
    page.await_js("the restarted game", "document.getElementById('progress').hidden && typeof FS !== 'undefined' "
                  "&& document.getElementById('form').hidden")
    expected = bytearray(fixture)
    expected[20] = 1
    if page.file(SETTINGS) != bytes(expected):
        raise Failure("the form did not store fading off")
    page.await_pixel("opening", OPENING)
    b.click(300, 200)
    x, y, office = OFFICE

    def dimmed(seen):
        k = seen[0] / office[0]
        return 0.15 < k < 0.85 and all(abs(c - k * o) < 12 for c, o in zip(seen, office))

    # Without fades the office replaces the opening at once: no frame shows it dimmed.
    for _ in deadline(30):
        frame = page.frame()
        if frame:
            seen = page.pixel(frame, x, y)
            if dimmed(seen):
                raise Failure(f"a fade showed the office dimmed: {seen}")
            if all((a - c) ** 2 < 1600 for a, c in zip(seen, office)):
                break
    else:
        raise Failure("the office did not appear")
    b.js(f"FS.writeFile({SETTINGS!r}, new Uint8Array({list(fixture)!r})); storage.commit().then(() => true)")


def corrupt_settings_show_the_message_then_the_form(page, fixture):
    b = page.b
    b.js(f"FS.writeFile({SETTINGS!r}, new TextEncoder().encode('QV21 not a settings file'))")
    page.await_js("the corrupt file stored", "storage.commit().then(() => true)")
    b.reload()
    page.await_js("the game's message", "!document.getElementById('message').hidden")
    text = b.js("document.getElementById('messageCaption').textContent + ': ' + "
                "document.getElementById('messageText').textContent")
    wanted = f'Information: Corrupt configuration file "{SETTINGS}". Please run the setup program.'
    if text != wanted:
        raise Failure(f"the message is {text!r}")
    b.js("document.getElementById('messageOk').click()")
    page.await_js("the form after the message", "!document.getElementById('form').hidden")
    b.js("document.getElementById('Button1').click()")
    page.await_js("the game again", "document.getElementById('progress').hidden && typeof FS !== 'undefined'")
    page.await_pixel("opening with the form's settings", OPENING)
    if page.file(SETTINGS) != fixture:
        raise Failure("the form's untouched defaults are not the first visit's bytes")


def canvas_fills_the_page_with_the_scaling_modes(page):
    """A page of 800x600: the canvas fills it; the frame sits in it at whole size, as on
    the desktop, and Alt+S gives fit (and stretch, the same at 4:3), then whole size again."""
    b = page.b
    page.await_pixel("opening", OPENING)

    def size(width, height):
        b.send("Emulation.setDeviceMetricsOverride",
               {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        page.await_js(f"a canvas of {width}x{height}",
                      f"canvas.width === {width} && canvas.height === {height}")

    def gold_at(what, x, y):
        for _ in deadline(20):
            got = b.canvas()
            if got and got[0] == 800:
                i = (y * 800 + x) * 4
                if all((a - c) ** 2 < 1600 for a, c in zip(got[2][i:i + 3], OPENING[2])):
                    return
        raise Failure(f"{what}: the title is not at {x},{y}")

    try:
        size(800, 600)
        gold_at("whole size", 80 + 100, 60 + 100)
        b.key("s", 1)
        gold_at("fit", 125, 125)
        b.key("s", 1)
        gold_at("stretch", 125, 125)
        b.key("s", 1)
        gold_at("whole size again", 80 + 100, 60 + 100)
    finally:
        size(W, H)


def touch_plays_like_the_mouse(page):
    """A tap clicks on to the office; a long press is a right click, and no left one."""
    b = page.b
    b.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
    page.await_pixel("opening", OPENING)
    b.touch("touchStart", 300, 200)
    b.touch("touchEnd")
    page.await_pixel("office by a tap", OFFICE)
    b.js("window.buttons = []; document.getElementById('canvas').addEventListener('mousedown', "
         "e => buttons.push(e.button))")
    b.touch("touchStart", 400, 100)
    page.await_js("the long press", "buttons.length > 0", 10)
    b.touch("touchEnd")
    if b.js("buttons") != [2]:
        raise Failure(f"a long press pressed the buttons {b.js('buttons')}")
    if "user-scalable=no" not in b.js("document.querySelector('meta[name=viewport]').content"):
        raise Failure("the page can be pinched")
    b.send("Emulation.setTouchEmulationEnabled", {"enabled": False})


def console_opens_with_f12_and_shift_f12(page):
    b = page.b
    page.await_pixel("opening", OPENING)
    b.click(300, 200)
    page.await_pixel("office", OFFICE)
    office = page.shot("2-office")
    for modifiers, name in ((0, "F12"), (8, "Shift+F12")):
        b.key("F12", modifiers)
        for _ in deadline(20):
            frame = page.frame()
            if frame and masked(frame, "2-office") != office:
                break
        else:
            raise Failure(f"{name} showed no console")
        b.key("F12", modifiers)
        for _ in deadline(20):
            frame = page.frame()
            if frame and masked(frame, "2-office") == office:
                break
        else:
            raise Failure(f"{name} again did not close the console")


def first_escape_is_the_browsers(page, key, held):
    """Alt+key puts the browser in a state (`held` tells it is on); the first Escape only
    leaves it, and the game plays on; the next Escape is the game's and ends it."""
    b = page.b
    page.await_pixel("opening", OPENING)
    b.click(300, 200)
    page.await_pixel("office", OFFICE)
    b.key(key, 1)
    page.await_js("the browser's state", held)
    b.key("Escape")
    page.await_js("the browser's state left", f"!({held})")
    b.click(50, 434)
    b.click(80, 130)
    page.await_pixel("door after the first Escape", DOOR_OPEN)
    if not b.js("document.getElementById('ended').hidden"):
        raise Failure("the first Escape ended the game")
    # The game takes a quit only when nothing moves.
    page.shot("3-door-open")
    b.key("Escape")
    page.await_js("the end page after the second Escape", "!document.getElementById('ended').hidden")


def refused_storage_plays_on_the_defaults(site, fixture):
    browser = Chromium()
    try:
        browser.open_page()
        browser.send("Page.addScriptToEvaluateOnNewDocument",
                     {"source": "Object.defineProperty(globalThis, 'indexedDB', { value: undefined });"})
        page = Page(browser)
        browser.go(site.url)
        page.await_pixel("opening without storage", OPENING)
        if not browser.js("!document.getElementById('note').hidden && "
                          "document.getElementById('note').textContent.includes('does not keep')"):
            raise Failure("no note says that nothing is kept")
        if page.file(SETTINGS) != fixture:
            raise Failure("the game does not play on the default settings")
    finally:
        browser.close()


def f10_downloads_the_screenshot(page, folder):
    b = page.b
    b.send("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder}, session=False)
    page.await_pixel("opening", OPENING)
    b.key("F10")
    for _ in deadline(20):
        done = [n for n in os.listdir(folder) if n.endswith(".png")]
        if done:
            break
    else:
        raise Failure("F10 downloaded no picture")
    stored = [n for n in page.files(DATA + "/screenshots") if n.endswith(".png")]
    for _ in deadline(10):
        if open(os.path.join(folder, done[0]), "rb").read() in [page.file(f"{DATA}/screenshots/{n}") for n in stored]:
            return
    raise Failure("the download is not the stored screenshot")


# A standard gamepad the page's browser reports, whose buttons the test presses.
FAKE_PAD = """(() => {
    const pad = { id: "Test pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard", timestamp: 1,
                  axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
    navigator.getGamepads = () => [pad, null, null, null];
    globalThis.testPad = pad;
    globalThis.pressPad = (button, down) => {
        pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
        pad.timestamp += 1;
    };
})();"""


def gamepad_plays(site):
    """A standard gamepad, as on Linux: A clicks on past the opening."""
    browser = Chromium()
    try:
        browser.open_page()
        browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": FAKE_PAD})
        page = Page(browser)
        page.open(site.url)
        page.await_pixel("opening", OPENING)
        for _ in deadline(30):
            browser.js("pressPad(0, true)")
            page.frame()
            browser.js("pressPad(0, false)")
            frame = page.frame()
            if frame and all((a - b) ** 2 < 1600 for a, b in zip(page.pixel(frame, *OFFICE[:2]), OFFICE[2])):
                return
        raise Failure("the pad's A did not click on to the office")
    finally:
        browser.close()


def a_new_build_replaces_the_cached_files(site_dir):
    """Served from a copy: after a visit, the copy becomes a new build; the next visit
    shows it, and so does the one after, offline."""
    with tempfile.TemporaryDirectory() as copy:
        subprocess.run(["cp", "-r", site_dir + "/.", copy], check=True)
        site = Site(copy)
        browser = Chromium()
        try:
            browser.open_page()
            page = Page(browser)
            page.open(site.url)
            page.await_js("the worker", "navigator.serviceWorker.controller !== null")
            index = os.path.join(copy, "index.html")
            html = open(index).read()
            open(index, "w").write(html.replace("<title>", '<meta name="build" content="new"><title>'))
            # A later build comes with its worker, whose cache has the build's name and
            # which knows the build's digests (as page.sh writes them); its files are newer
            # by more than the server's one-second times.
            worker = os.path.join(copy, "sw.js")
            script = open(worker).read()

            def digest(text):
                return "sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode()
            script = script.replace(digest(html), digest(open(index).read()))
            open(worker, "w").write(script.replace('CACHE = "bix2-', 'CACHE = "bix2-new-'))
            later = time.time() + 60
            for path in (index, worker):
                os.utime(path, (later, later))
            new = "document.querySelector('meta[name=build]') !== null"
            browser.reload()
            page.await_js("the new build", new)
            page.await_js("the new build's worker, whose cache alone is kept",
                          "caches.keys().then((names) => names.filter((n) => n.startsWith('bix2-')).join() "
                          "=== names.filter((n) => n.startsWith('bix2-new-')).join() && names.length > 0)")
            site.stop()
            browser.reload()
            page.await_js("the new build offline", new)
            page.await_pixel("opening of the new build offline", OPENING)
        finally:
            browser.close()


def bad_environments_are_explained(site):
    """Without WebAssembly the page says why it cannot play; without WebGL it plays. This
    Chromium keeps WebAssembly whatever its V8 flags say, so the page is opened with it
    taken away before any script of the page runs."""
    for flags, what, check in (
            ([], "no WebAssembly",
             "!document.getElementById('problem').hidden && "
             "document.getElementById('problemText').textContent.includes('WebAssembly')"),
            (["--disable-3d-apis"], "no WebGL", None)):
        browser = Chromium(flags)
        try:
            browser.open_page()
            page = Page(browser)
            if not flags:
                browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": "delete globalThis.WebAssembly;"})
            browser.go(site.url)
            if check:
                page.await_js(what, check)
            else:
                page.await_pixel(f"opening with {what}", OPENING)
                if browser.js("!!document.createElement('canvas').getContext('webgl')"):
                    raise Failure("WebGL was there after all")
        finally:
            browser.close()


# --- The page's own parameters, keys, settings, storage, saves and builds

LINK = "?fbclid=IwAR0abc&utm_source=share&scaling=fit"


def console_texts(b):
    return [" ".join(str(a.get("value")) for a in e["params"]["args"]) for e in b.events("Runtime.consoleAPICalled")]


def only_the_pages_parameters_are_read(page):
    """Each parameter with or without a value as the page takes it; anything else, and a
    value the game would refuse, is left out and said once."""
    b = page.b
    console_texts(b)
    for search, options in (
            ("?fbclid=IwAR0abc&utm_source=share&scaling=fit", ["--scaling=fit"]),
            ("?scaling=stretch&grab", ["--scaling=stretch", "--grab"]),
            ("?scaling&grab=yes&no-grab", ["--no-grab"]),
            ("?scaling=huge&speech&no-speech", ["--speech", "--no-speech"]),
            ("?fbclid=1&fbclid=2&gclid=3", [])):
        got = b.js(f"addressOptions({search!r})")
        if got != options:
            raise Failure(f"{search} gave the options {got}, not {options}")
    said = [t for t in console_texts(b) if "ignores the address parameter" in t]
    if said.count('The page ignores the address parameter "fbclid".') != 2 or len(said) != 7:
        raise Failure(f"the ignored parameters were said as {said}")


# Every key the game uses, with its modifiers (1 Alt, 8 Shift).
GAME_KEYS = [("F5", 0), ("F7", 0), ("F8", 0), ("F10", 0), ("F12", 0), ("Enter", 1), ("s", 1), ("g", 1), ("Tab", 0),
             ("Tab", 8), (" ", 0), ("Backspace", 0), ("ArrowLeft", 0), ("ArrowRight", 0), ("ArrowUp", 0),
             ("ArrowDown", 0), ("Enter", 0), ("h", 0)]


def the_game_keys_keep_no_browser_default(page):
    """A listener added after the page's, in the capture as the page's, sees every game
    key's default cancelled while the canvas has the focus; the text of Space and H still reaches the game; in the
    form, keys keep their meaning."""
    b = page.b
    page.await_pixel("opening", OPENING)
    b.js("window.seen = []; addEventListener('keydown', e => seen.push([e.key, e.altKey, e.shiftKey, e.defaultPrevented]), true);"
         "window.texts = []; addEventListener('keypress', e => texts.push(e.charCode));")
    for key, modifiers in GAME_KEYS:
        b.js("document.exitFullscreen && document.fullscreenElement && document.exitFullscreen();"
             "document.pointerLockElement && document.exitPointerLock(); document.getElementById('canvas').focus()")
        b.js("seen.length = 0")
        b.key(key, modifiers)
        seen = [s for s in b.js("seen") if s[0] == key]
        if len(seen) != 1 or not seen[0][3]:
            raise Failure(f"{key} with modifiers {modifiers}: the listener saw {seen}")
    if 32 not in b.js("texts") or 104 not in b.js("texts"):
        raise Failure(f"the text of Space and H did not reach the game: {b.js('texts')}")
    b.js("document.exitFullscreen && document.fullscreenElement && document.exitFullscreen();"
         "document.pointerLockElement && document.exitPointerLock();"
         "document.getElementById('settings').click()")
    page.await_js("the form", "!document.getElementById('form').hidden")
    b.js("document.getElementById('CheckBox7').focus(); seen.length = 0")
    before = b.js("document.getElementById('CheckBox7').checked")
    b.key(" ")
    b.key("Tab")
    if b.js("document.getElementById('CheckBox7').checked") == before or any(s[3] for s in b.js("seen")):
        raise Failure(f"Space in the form did not tick the box, or was cancelled: {b.js('seen')}")
    if b.js("document.activeElement.id") == "CheckBox7":
        raise Failure("Tab in the form did not move the focus")
    b.js("document.getElementById('Button2').click()")


def refused_settings_offer_the_form(page, fixture):
    """A stored file with the right magic that the game cannot start with: after the
    game's message, the form; and the end page always offers Settings."""
    b = page.b
    bad = bytearray(fixture)
    bad[12:16] = (24).to_bytes(4, "little")
    b.js(f"FS.writeFile({SETTINGS!r}, new Uint8Array({list(bad)!r})); storage.commit().then(() => true)")
    b.reload()
    page.await_js("the game's message", "!document.getElementById('message').hidden")
    b.js("document.getElementById('messageOk').click()")
    page.await_js("the form after the message", "!document.getElementById('form').hidden")
    if b.js("document.getElementById('ComboBox1').selectedIndex") != 1:
        raise Failure("the form does not show the stored mode")
    b.js("window.before = true; setTimeout(() => document.getElementById('Button1').click())")
    page.await_js("the game again", "!window.before && document.getElementById('progress').hidden && "
                  "typeof FS !== 'undefined'")
    page.await_pixel("opening with the form's settings", OPENING)
    b.key("Escape")
    page.await_js("the end page", "!document.getElementById('ended').hidden")
    b.js("document.getElementById('endSettings').click()")
    page.await_js("the form from the end page", "!document.getElementById('form').hidden "
                  "&& document.getElementById('ended').hidden")
    b.js("document.getElementById('Button2').click()")
    page.await_js("the end page again", "!document.getElementById('ended').hidden")


# The page's storage made to refuse: every put throws, as a full quota does.
REFUSE_STORAGE = """IDBObjectStore.prototype.put = function () {
    throw new DOMException("The quota has been exceeded.", "QuotaExceededError"); }; true"""


def wait_change(page, step, before, seconds=20):
    for _ in deadline(seconds):
        frame = page.frame()
        if frame and masked(frame, step) != before:
            return
    raise Failure(f"{step}: the frame did not change")


def saved_means_stored(site):
    """A save said done is stored, in a transaction flushed to the disk: a reload at once
    loads it. A save the browser refuses shows the failure note, the log says why, and the
    slot keeps its old save, in memory and after a reload. The site's storage is asked to
    persist at the first save."""
    browser = Chromium()
    try:
        browser.open_page()
        browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": """
            globalThis.persistAsked = 0;
            if (navigator.storage) navigator.storage.persist = () => { ++persistAsked; return Promise.resolve(true); };
            globalThis.stored = [];
            const put = IDBObjectStore.prototype.put;
            IDBObjectStore.prototype.put = function (value, key) {
                stored.push([String(key), this.transaction.durability]);
                return put.apply(this, arguments);
            };"""})
        page = Page(browser)
        b = browser
        page.open(site.url)
        page.await_pixel("opening", OPENING)
        b.click(300, 200)
        page.await_pixel("office", OFFICE)
        office = page.shot("2-office")
        b.key("F5")
        wait_change(page, "2-office", office)
        b.key("Enter")
        page.await_pixel("the office after the save", OFFICE)
        # Flushed to the disk before "Saved": a crash of the browser right after keeps it.
        saves = [entry for entry in b.js("stored") if "/saves/" in entry[0]]
        if not any(key.endswith("/slot1.sav") for key, _ in saves) or any(d != "strict" for _, d in saves):
            raise Failure(f"the save was stored as {saves}, not in a strict transaction")
        b.reload()
        page.await_js("the reloaded page", "document.getElementById('progress').hidden && typeof FS !== 'undefined'")
        page.await_pixel("opening after the reload", OPENING)
        stored = page.file(DATA + "/saves/slot1.sav")
        if not stored:
            raise Failure("the save was not stored before the reload")
        if b.js("persistAsked") != 0:
            raise Failure("the storage was asked to persist before any save of this visit")
        b.key("F7")
        b.key("Enter")
        page.await_pixel("the stored save loaded", OFFICE)
        # The door opened, then a save over slot 1 that the browser refuses.
        b.click(50, 434)
        b.click(80, 130)
        page.await_pixel("door", DOOR_OPEN)
        door = page.shot("3-door-open")
        b.js(REFUSE_STORAGE)
        console_texts(b)
        b.key("F5")
        wait_change(page, "3-door-open", door)
        b.key("ArrowLeft")
        b.key("Enter")
        b.key("Enter")
        page.await_pixel("the door after the refused save", DOOR_OPEN)
        shown = page.shot("3-door-open")
        if shown == door:
            raise Failure("no note shows the failure")
        said = [t for t in console_texts(b) if "QuotaExceededError" in t]
        if not said:
            raise Failure("the log does not say why the save failed")
        if page.file(DATA + "/saves/slot1.sav") != stored:
            raise Failure("the slot's file in memory is not its old save")
        b.reload()
        page.await_js("the page again", "document.getElementById('progress').hidden && typeof FS !== 'undefined'")
        page.await_pixel("opening again", OPENING)
        if page.file(DATA + "/saves/slot1.sav") != stored:
            raise Failure("the stored slot is not its old save")
        b.key("F7")
        b.key("Enter")
        page.await_pixel("the old save loaded", OFFICE)
        b.click(300, 200)
        b.key("F5")
        b.key("Enter")
        page.await_js("the storage asked to persist at a save", "persistAsked === 1")
    finally:
        browser.close()


def second_tab_says_so(site):
    """A second tab of the game does not play: it says that the game is open already."""
    browser = Chromium()
    try:
        browser.open_page()
        page = Page(browser)
        page.open(site.url)
        page.await_pixel("opening", OPENING)
        first = browser.session, browser.target
        target = browser.send("Target.createTarget", {"url": site.url}, session=False)["targetId"]
        browser.session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True},
                                       session=False)["sessionId"]
        browser.target = target
        page.await_js("the second tab's note", "!document.getElementById('problem').hidden && "
                      "document.getElementById('problemText').textContent.includes('already open in another tab')")
        if browser.js("typeof FS !== 'undefined'"):
            raise Failure("the second tab started the game")
        browser.send("Target.closeTarget", {"targetId": target}, session=False)
        browser.session, browser.target = first
        page.await_pixel("the first tab plays on", OPENING)
    finally:
        browser.close()


def set_file(b, path):
    root = b.send("DOM.getDocument")["root"]["nodeId"]
    node = b.send("DOM.querySelector", {"nodeId": root, "selector": "#saveFile"})["nodeId"]
    b.send("DOM.setFileInputFiles", {"nodeId": node, "files": [path]})


def bring(page, path, slot, replace=None):
    """Brings the file into the slot through the page's buttons; the page's last words."""
    b = page.b
    set_file(b, path)
    page.await_js("the slot question", "!document.getElementById('ask').hidden && "
                  "document.getElementById('askText').textContent.startsWith('Which slot')")
    b.js(f"[...document.querySelectorAll('#askButtons button')][{slot - 1}].click()")
    if replace is not None:
        page.await_js("the question for a filled slot", "document.getElementById('askText').textContent.includes('Replace')")
        b.js(f"[...document.querySelectorAll('#askButtons button')][{0 if replace else 1}].click()")
        if not replace:
            return None
    page.await_js("the answer", "!document.getElementById('ask').hidden && "
                  "!document.getElementById('askText').textContent.includes('?')")
    said = b.js("document.getElementById('askText').textContent")
    b.js("document.querySelector('#askButtons button').click()")
    return said


def saves_go_out_and_come_back(site, site_dir):
    """Saves downloaded in one profile (each slot's file and the autosave) and brought into
    a new one load to the same frame;
    a damaged file and a file that is no save are refused with the reason, and the slot
    stays as it was; a filled slot asks first."""
    with tempfile.TemporaryDirectory() as folder:
        browser = Chromium()
        try:
            browser.open_page()
            browser.send("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder}, session=False)
            page = Page(browser)
            page.open(site.url)
            page.await_pixel("opening", OPENING)
            browser.click(300, 200)
            page.await_pixel("office", OFFICE)
            office = page.shot("2-office")
            browser.key("F5")
            wait_change(page, "2-office", office)
            browser.key("Enter")
            page.await_pixel("the office after the save", OFFICE)
            saved = page.file(DATA + "/saves/slot1.sav")
            # A click, then the page hidden: the autosave is there too.
            browser.click(600, 20)
            browser.js("""Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
                document.dispatchEvent(new Event('visibilitychange')); delete document.visibilityState;""")
            files = {name: page.file(f"{DATA}/saves/{name}") for name in ("slot1.sav", "autosave.sav")}
            if not files["autosave.sav"]:
                raise Failure("hidden, the page kept no autosave")
            browser.js("document.getElementById('downloadSaves').click()")
            for _ in deadline(20):
                if all(os.path.exists(os.path.join(folder, name)) and open(os.path.join(folder, name), "rb").read() == data
                       for name, data in files.items()):
                    break
            else:
                raise Failure(f"the downloads are {os.listdir(folder)}, not each save's file")
        finally:
            browser.close()
        damaged = os.path.join(folder, "damaged.sav")
        data = bytearray(saved)
        data[len(data) // 2] ^= 0x40
        open(damaged, "wb").write(bytes(data))
        picture = os.path.join(folder, "picture.sav")
        subprocess.run(["cp", os.path.join(site_dir, "icon-128.png"), picture], check=True)
        browser = Chromium()
        try:
            browser.open_page()
            page = Page(browser)
            page.open(site.url)
            page.await_pixel("opening in the new profile", OPENING)
            said = bring(page, os.path.join(folder, "slot1.sav"), 3)
            if said != "slot1.sav is in slot 3.":
                raise Failure(f"bringing the save said {said!r}")
            if bring(page, os.path.join(folder, "slot1.sav"), 3, replace=False) is not None:
                raise Failure("a kept slot said more")
            for path, reason in ((damaged, "damaged"), (picture, "damaged")):
                said = bring(page, path, 3, replace=True)
                name = os.path.basename(path)
                if said != f"{name} was not brought into slot 3: {reason}.":
                    raise Failure(f"bringing {name} said {said!r}")
                if page.file(DATA + "/saves/slot3.sav") != saved:
                    raise Failure(f"refusing {name} changed the slot")
            browser.key("F7")
            browser.key("Enter")
            page.await_pixel("the brought save loaded", OFFICE)
            # Once the load's note is gone, the frame the save was made from.
            browser.mouse("mouseMoved", 600, 20)
            for _ in deadline(20):
                frame = page.frame()
                if frame and masked(frame, "2-office") == office:
                    break
            else:
                raise Failure("the brought save shows another frame")
        finally:
            browser.close()


def hidden_page_autosaves(page):
    """Hidden, the page calls the game's entry for it once: the autosave is written before
    the event ends (nothing waits) and its storing starts; a page going away only starts
    the storing. The next visit's load screen offers the autosave, which loads."""
    b = page.b
    page.await_pixel("opening", OPENING)
    b.click(300, 200)
    page.await_pixel("office", OFFICE)
    page.shot("2-office")
    b.js("""(() => { window.hiddenCalls = 0; window.commits = 0; window.autosaved = null;
        const hidden = Module._bix2_page_hidden;
        Module._bix2_page_hidden = () => { ++hiddenCalls; hidden(); };
        const start = storage.startCommit; storage.startCommit = () => { ++commits; start(); };
        Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
        autosaved = FS.readdir(%r).includes('autosave.sav');
        delete document.visibilityState; })()""" % (DATA + "/saves"))
    calls, commits, autosaved = b.js("[hiddenCalls, commits, autosaved]")
    if calls != 1 or commits < 1 or not autosaved:
        raise Failure(f"hidden, the page called the game {calls} times, started {commits} commits, "
                      f"and the autosave was {'' if autosaved else 'not '}written at once")
    b.js("dispatchEvent(new Event('pagehide'))")
    if b.js("[hiddenCalls, commits]") != [1, commits + 1]:
        raise Failure("a page going away did more than start the storing")
    b.reload()
    page.await_js("the next visit", "document.getElementById('progress').hidden && typeof FS !== 'undefined'")
    page.await_pixel("opening of the next visit", OPENING)
    b.key("F7")
    b.key("Enter")
    page.await_pixel("the autosave loaded", OFFICE)


def build_with_marker(site_dir, out, marker):
    """A copy of the build whose three game files are all another build's."""
    with tempfile.TemporaryDirectory() as run:
        js = open(os.path.join(site_dir, "game.js"), "rb").read() + f"\nglobalThis.bix2Build = {marker!r};\n".encode()
        open(os.path.join(run, "game.js"), "wb").write(js)
        name = marker.encode()
        # A custom section of the marker's name: a module of its own, run the same.
        section = bytes([len(name)]) + name
        open(os.path.join(run, "game.wasm"), "wb").write(open(os.path.join(site_dir, "game.wasm"), "rb").read()
                                                          + bytes([0, len(section)]) + section)
        open(os.path.join(run, "game.data"), "wb").write(open(os.path.join(site_dir, "game.data"), "rb").read()
                                                          + name * 4)
        subprocess.run([os.path.join(os.path.dirname(os.path.abspath(__file__)), "page.sh"), run, out], check=True)


def runs_whole(page, build, marker, what):
    """The page runs the build of that marker (build_with_marker), each of its files."""
    page.await_js(what, "typeof FS !== 'undefined' && document.getElementById('progress').hidden")
    got = page.b.js("[globalThis.bix2Build, page.build]")
    if got[0] != marker or got[1]["version"] != build["version"] or \
            got[1]["sizes"] != {n: f["size"] for n, f in build["files"].items()}:
        raise Failure(f"{what}: the page runs {got}, not build {marker} whole")
    page.await_pixel(what, OPENING)


def a_mixed_host_keeps_the_workers_build(site_dir):
    """Build A visited, so that the worker keeps it; then the host caught half-way through
    putting up build B (B's list and game.js beside A's game.wasm and game.data). A page
    the worker does not answer for (a reload past it, as Ctrl+Shift+R does) finds no whole
    build on the network, fetched revalidated or again past the cache, and runs A whole
    from the worker's cache; so it does with the host gone too, from the browser's cache
    of the page."""
    with tempfile.TemporaryDirectory() as work:
        served = os.path.join(work, "site")
        builds = {}
        for marker in ("A", "B"):
            build_with_marker(site_dir, os.path.join(work, marker), marker)
            builds[marker] = json.load(open(os.path.join(work, marker, "build.json")))
        subprocess.run(["cp", "-r", os.path.join(work, "A"), served], check=True)
        site = Site(served, headers=[("Cache-Control", "max-age=3600")])
        browser = Chromium()
        try:
            browser.open_page()
            page = Page(browser)
            page.open(site.url)
            runs_whole(page, builds["A"], "A", "build A")
            page.await_js("the worker's cache of A", f"""caches.keys().then(async (names) => {{
                names = names.filter((n) => n.startsWith('bix2-'));
                const listed = names.length === 1 && await (await caches.open(names[0])).match('build.json');
                return listed && (await listed.json()).version === {builds['A']['version']!r}; }})""")
            later = time.time() + 60
            for name in ("build.json", "game.js"):
                path = os.path.join(served, name)
                subprocess.run(["cp", os.path.join(work, "B", name), path], check=True)
                os.utime(path, (later, later))
            browser.send("Network.enable")
            browser.send("Network.setBypassServiceWorker", {"bypass": True})
            browser.go(site.url)
            runs_whole(page, builds["A"], "A", "the host half-way to B")
            site.stop()
            browser.go(site.url)
            runs_whole(page, builds["A"], "A", "the host half-way to B, then gone")
        finally:
            browser.close()


def a_half_put_up_build_never_replaces_the_workers(site_dir):
    """Build A visited, so that the worker keeps it; then the host caught half-way through
    putting up build B, its worker already there (B's sw.js, list and game.js beside A's
    game.wasm and game.data). B's worker checks each file against B's digests as it
    installs, so its install fails and A's worker keeps A whole: with the host gone, the
    page runs A."""
    with tempfile.TemporaryDirectory() as work:
        served = os.path.join(work, "site")
        builds = {}
        for marker in ("A", "B"):
            build_with_marker(site_dir, os.path.join(work, marker), marker)
            builds[marker] = json.load(open(os.path.join(work, marker, "build.json")))
        subprocess.run(["cp", "-r", os.path.join(work, "A"), served], check=True)
        site = Site(served)
        browser = Chromium()
        try:
            browser.open_page()
            page = Page(browser)
            page.open(site.url)
            runs_whole(page, builds["A"], "A", "build A")
            page.await_js("A's worker active", "navigator.serviceWorker.getRegistration()"
                          ".then((r) => !!(r && r.active && r.active.state === 'activated'))")
            for name in ("sw.js", "build.json", "game.js"):
                subprocess.run(["cp", os.path.join(work, "B", name), os.path.join(served, name)], check=True)
            page.b.js("""navigator.serviceWorker.getRegistration().then((r) => {
                globalThis.bTried = false;
                r.update().catch(() => null).then(() => { globalThis.bTried = true; }); })""")
            page.await_js("B's worker tried", """navigator.serviceWorker.getRegistration().then((r) =>
                globalThis.bTried && !r.installing && !r.waiting)""")
            site.stop()
            browser.go(site.url)
            runs_whole(page, builds["A"], "A", "the host half-way to B with B's worker, then gone")
        finally:
            browser.close()


def builds_never_mix(site_dir):
    """Build A served with a cache lifetime of an hour, visited; then build B in its
    place: the next visit runs B whole, online and offline."""
    with tempfile.TemporaryDirectory() as work:
        served = os.path.join(work, "site")
        builds = {}
        for marker in ("A", "B"):
            build_with_marker(site_dir, os.path.join(work, marker), marker)
            builds[marker] = json.load(open(os.path.join(work, marker, "build.json")))
        subprocess.run(["cp", "-r", os.path.join(work, "A"), served], check=True)
        site = Site(served, headers=[("Cache-Control", "max-age=3600")])
        browser = Chromium()

        def runs(marker, what):
            runs_whole(page, builds[marker], marker, what)

        try:
            browser.open_page()
            page = Page(browser)
            page.open(site.url)
            runs("A", "build A")
            page.await_js("the worker", "navigator.serviceWorker.controller !== null")
            later = time.time() + 60
            for name in os.listdir(os.path.join(work, "B")):
                path = os.path.join(served, name)
                subprocess.run(["cp", os.path.join(work, "B", name), path], check=True)
                os.utime(path, (later, later))
            browser.reload()
            runs("B", "build B")
            page.await_js("B's worker, whose cache alone is kept", f"""caches.keys().then(async (names) => {{
                names = names.filter((n) => n.startsWith('bix2-'));
                const listed = names.length === 1 && await (await caches.open(names[0])).match('build.json');
                return listed && (await listed.json()).version === {builds['B']['version']!r}; }})""")
            site.stop()
            browser.reload()
            runs("B", "build B offline")
        finally:
            browser.close()


def main():
    site_dir, linux, fixture_path = sys.argv[1:4]
    fixture = open(fixture_path, "rb").read()
    site = Site(site_dir)
    failures = 0
    browser = Chromium()
    page = Page(browser)

    only = os.environ.get("BROWSER_TESTS_ONLY")

    def case(name, run):
        nonlocal failures
        if only and only not in name:
            return
        started = time.monotonic()
        try:
            run()
            print(f"PASS {name} ({time.monotonic() - started:.1f} s)")
        except Exception as error:  # noqa: BLE001: every kind of failure is reported
            failures += 1
            print(f"FAIL {name}: {error}")

    def fresh_game():
        browser.reload()
        page.await_js("the page", "document.getElementById('progress').hidden && typeof FS !== 'undefined'")

    try:
        browser.open_page()
        # The first visit comes from a link shared on a social site.
        page.open(site.url + LINK)
        case("from a link with others' parameters: the first visit's settings and the walkthrough by mouse",
             lambda: mouse_walkthrough(page, linux, fixture))
        case("only the page's own parameters are read, each with or without its value",
             lambda: only_the_pages_parameters_are_read(page))

        def reload_then_load():
            # Visited again without the link's parameters.
            browser.go(site.url)
            page.await_js("the page visited again", "document.getElementById('progress').hidden && typeof FS !== 'undefined'")
            page.await_pixel("opening after the reload", OPENING)
            if page.file(SETTINGS) != fixture:
                raise Failure("the stored settings changed")
            if not browser.js("document.getElementById('form').hidden"):
                raise Failure("the form is shown")
            browser.key("F7")
            browser.key("Enter")
            page.await_pixel("the saved airport", AIRPORT)
        case("a reload keeps the settings and the save, which loads", reload_then_load)
        case("Escape ends the game and the end page plays again", lambda: ended_page_offers_to_play_again(page))
        case("the walkthrough by keyboard", lambda: keyboard_walkthrough(page))
        fresh_game()
        case("the game's keys keep no browser default while the canvas has them; the form's keys do",
             lambda: the_game_keys_keep_no_browser_default(page))
        browser.reload()
        page.await_js("the page", "document.getElementById('progress').hidden && typeof FS !== 'undefined'")
        case("fading changed in the form restarts the game with it",
             lambda: settings_form_restarts_the_game(page, fixture))
        case("a corrupt stored configuration shows the message, then the form",
             lambda: corrupt_settings_show_the_message_then_the_form(page, fixture))
        case("settings the game refuses lead to the form, and the end page offers Settings",
             lambda: refused_settings_offer_the_form(page, fixture))
        fresh_game()
        case("hidden, the page autosaves without waiting and starts the storing", lambda: hidden_page_autosaves(page))
        fresh_game()
        case("the canvas fills the page, with the desktop's scaling modes (Alt+S)",
             lambda: canvas_fills_the_page_with_the_scaling_modes(page))
        fresh_game()
        case("touch plays like the mouse", lambda: touch_plays_like_the_mouse(page))
        fresh_game()
        case("the console opens with F12 and with Shift+F12", lambda: console_opens_with_f12_and_shift_f12(page))
        fresh_game()
        for what, key, held in (("full screen (Alt+Enter)", "Enter", "document.fullscreenElement !== null"),
                                ("the pointer kept (Alt+G)", "g",
                                 "document.pointerLockElement === document.getElementById('canvas')")):
            case(f"in {what} the first Escape is the browser's, the second ends the game",
                 lambda: first_escape_is_the_browsers(page, key, held))
            fresh_game()
        with tempfile.TemporaryDirectory() as downloads:
            case("F10 also downloads the screenshot", lambda: f10_downloads_the_screenshot(page, downloads))
        case("storage refused: the game plays on the defaults and says so",
             lambda: refused_storage_plays_on_the_defaults(site, fixture))
        case("a gamepad plays", lambda: gamepad_plays(site))
        case("a save said done is stored; one the browser refuses keeps the old save", lambda: saved_means_stored(site))
        case("a second tab says the game is open already", lambda: second_tab_says_so(site))
        case("saves go out as files and come back into a new profile; others are refused",
             lambda: saves_go_out_and_come_back(site, site_dir))
        case("a build cached for an hour never mixes with the next, online or offline",
             lambda: builds_never_mix(site_dir))
        case("a host half-way through a new build, online or gone: the worker's build runs whole",
             lambda: a_mixed_host_keeps_the_workers_build(site_dir))
        case("a host half-way through a new build with its worker: the worker before keeps its build",
             lambda: a_half_put_up_build_never_replaces_the_workers(site_dir))
        case("a new build replaces the cached files on the next visit",
             lambda: a_new_build_replaces_the_cached_files(site_dir))
        case("no WebAssembly or no WebGL is explained, or played without",
             lambda: bad_environments_are_explained(site))

        def offline():
            site.stop()
            browser.reload()
            page.await_js("the page offline", "document.getElementById('progress').hidden && typeof FS !== 'undefined'")
            page.await_pixel("opening offline", OPENING)
            browser.click(300, 200)
            page.await_pixel("office offline", OFFICE)
            site.start()
        case("with the server gone, the page loads and plays", offline)
    finally:
        browser.close()
    if failures:
        print(f"{failures} browser test(s) failed")
        sys.exit(1)
    print("All browser tests passed.")


if __name__ == "__main__":
    main()
