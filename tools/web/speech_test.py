#!/usr/bin/env python3
"""The page's voice in Chromium, served on 127.0.0.1: the live region's text read back;
the browser's speech synthesis replaced, before the page runs, by a recorder, which
hears only what the Speech switch says aloud; what the game says before the first
gesture waiting for it; ?speech, the switch and F8 agreeing; ?speech and ?no-speech
against the switch left on or off, each reaching the game; and the Hot spots button.
Every wait polls page state up to a deadline.

Usage: speech_test.py SITE_DIR"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import OFFICE, OPENING, Failure, Page, Site, deadline  # noqa: E402
from cdp import Chromium  # noqa: E402

# Installed before any script of the page: speechSynthesis and its utterances record.
RECORDER = """
window.__spoken = [];
class SpeechSynthesisUtterance { constructor(text) { this.text = text; this.rate = 1; this.volume = 1; } }
Object.defineProperty(window, 'SpeechSynthesisUtterance', { value: SpeechSynthesisUtterance, configurable: true });
Object.defineProperty(window, 'speechSynthesis', { configurable: true, value: {
    speak(u) { window.__spoken.push(u.text); },
    cancel() { window.__spoken.push('[cancel]'); },
} });
// Every line the live region is given, in order, though it keeps only the last ones.
window.__region = [];
new MutationObserver((changes) => {
    for (const c of changes)
        if (c.target.id === 'speech') for (const n of c.addedNodes) window.__region.push(n.textContent);
}).observe(document, { childList: true, subtree: true });
"""

REGION = "window.__region"


def region(b):
    return b.js(REGION)


def spoken(b):
    return [t for t in b.js("window.__spoken") if t != "[cancel]"]


def await_said(b, text, where, times=1, seconds=30):
    """Waits until `text` has been given to the live region (or the recorder) `times` times."""
    expression = REGION if where == "region" else "window.__spoken"
    for _ in deadline(seconds):
        if b.js(expression).count(text) >= times:
            return
    raise Failure(f"never said {text!r} in the {where}: {b.js(expression)}")


def choose(b, mode):
    b.js(f"(() => {{ const s = document.getElementById('speechMode'); s.value = {mode!r};"
         " s.dispatchEvent(new Event('change')); })()")


# What the switch was left at on an earlier visit, the address, and then the switch and
# whether the game speaks: the address wins, with the game's rule that the last of
# --speech and --no-speech counts; a parameter the page ignores moves neither.
ADDRESS = [("reader", "", "reader", True),
           ("reader", "?no-speech", "off", False),
           ("aloud", "?speech", "aloud", True),
           ("off", "?speech&no-speech", "off", False),
           ("off", "?speech=yes", "off", False),
           ("reader", "?no-speech=1", "reader", True)]


def address_reaches_the_game(site):
    """Each visit in a profile of its own: the switch as the page shows it, and the game's
    speech as the live region hears it once a click has reached the office (the scene's
    name), or, where the game keeps quiet, nothing before F8's "Speech on"."""
    for kept, search, switch, speaks in ADDRESS:
        b = Chromium()
        try:
            b.open_page()
            b.send("Page.addScriptToEvaluateOnNewDocument",
                   {"source": RECORDER + f"try {{ localStorage.setItem('bix2-speech', {kept!r}); }} catch (e) {{}}"})
            page = Page(b)
            what = f"the switch at {kept}, {search or 'no parameter'}"
            page.open(site.url + search)
            page.await_pixel(f"opening, {what}", OPENING)
            shown = b.js("document.getElementById('speechMode').value")
            if shown != switch:
                raise Failure(f"{what}: the switch shows {shown}")
            b.click(300, 200)
            page.await_pixel(f"office, {what}", OFFICE)
            if speaks:
                await_said(b, "Bix's Office", "region")
                if (kept == "aloud") != ("Bix's Office" in spoken(b)):
                    raise Failure(f"{what}: spoken aloud {spoken(b)}")
                continue
            b.key("F8")
            await_said(b, "Speech on", "region")
            if region(b)[0] != "Speech on":
                raise Failure(f"{what}: the game spoke before F8: {region(b)}")
        finally:
            b.close()


def main():
    site_dir = sys.argv[1]
    site = Site(site_dir)
    browser = Chromium()
    failures = 0
    try:
        browser.open_page()
        browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": RECORDER})
        page = Page(browser)
        b = browser

        def case(name, run):
            nonlocal failures
            try:
                run()
                print(f"ok: {name}")
            except Failure as failure:
                failures += 1
                print(f"FAILED: {name}: {failure}")

        def before_gesture_waits():
            page.open(site.url + "?speech")
            page.await_pixel("opening", OPENING)
            if b.js("document.getElementById('speech').getAttribute('aria-live')") != "polite":
                raise Failure("the region is not a polite live region")
            if b.js("document.getElementById('speechMode').value") != "reader":
                raise Failure("?speech did not turn the switch to the screen reader")
            if region(b):
                raise Failure(f"said before any gesture: {region(b)}")
            b.click(300, 200)
            await_said(b, "www.example.com/bix2", "region")
            said = region(b)
            if said[:3] != ["Bix2 Opening Screen", "Next: Quillmoor", "www.example.com/bix2"]:
                raise Failure(f"the opening was said as {said}")
            page.await_pixel("office", OFFICE)
            await_said(b, "Bix's Office", "region")
            # The region itself holds what a screen reader reads.
            if "Bix's Office" not in b.js("document.getElementById('speech').textContent"):
                raise Failure("the live region does not hold the scene's name")
            if spoken(b):
                raise Failure(f"spoken aloud with the screen reader chosen: {spoken(b)}")

        def aloud_when_chosen():
            choose(b, "aloud")
            b.mouse("mouseMoved", 85, 130)
            await_said(b, "walk to door", "region")
            await_said(b, "walk to door", "spoken")
            choose(b, "reader")
            b.mouse("mouseMoved", 400, 300)
            await_said(b, "walk to", "region")
            if spoken(b)[-1] != "walk to door":
                raise Failure(f"spoken aloud after the screen reader was chosen again: {spoken(b)}")

        def switch_and_f8_agree():
            choose(b, "off")
            await_said(b, "Speech off", "region")
            b.key("F8")
            await_said(b, "Speech on", "region")
            if b.js("document.getElementById('speechMode').value") != "reader":
                raise Failure("F8 on did not show on the switch")
            b.key("F8")
            for _ in deadline(10):
                if b.js("document.getElementById('speechMode').value") == "off":
                    break
            else:
                raise Failure("F8 off did not show on the switch")
            choose(b, "reader")
            await_said(b, "Speech on", "region", times=2)

        def hot_spots_button():
            b.js("document.getElementById('bar').hidden = false")
            x, y = b.js("(() => { const r = document.getElementById('hotSpots').getBoundingClientRect();"
                        " return [r.x + r.width / 2, r.y + r.height / 2]; })()")
            b.mouse("mouseMoved", x, y)
            b.mouse("mousePressed", x, y, "left", 1)
            await_said(b, "door", "region")
            b.mouse("mouseReleased", x, y, "left", 1)

        def two_fingers():
            before = len(b.js(REGION))
            b.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": 400, "y": 300}]})
            b.send("Input.dispatchTouchEvent", {"type": "touchStart",
                                                "touchPoints": [{"x": 400, "y": 300}, {"x": 450, "y": 300}]})
            for _ in deadline(20):
                if "door" in b.js(REGION)[before:]:
                    break
            else:
                raise Failure(f"two fingers did not show the hot spots: {b.js(REGION)[before:]}")
            b.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
            # Held past the long press, the first finger made no right click.
            if b.js("document.getElementById('speech').textContent").count("door") != 1:
                raise Failure("the hot spots were said more than once")

        case("what the game says before the first gesture waits for it; ?speech", before_gesture_waits)
        case("speech synthesis speaks only when chosen", aloud_when_chosen)
        case("the switch and F8 agree", switch_and_f8_agree)
        case("the Hot spots button shows and names them", hot_spots_button)
        case("a two-finger hold shows them too", two_fingers)
        case("?speech and ?no-speech reach the game and the switch alike", lambda: address_reaches_the_game(site))
    finally:
        browser.close()
        site.stop()
    if failures:
        print(f"{failures} speech test(s) failed")
        sys.exit(1)
    print("All speech tests passed.")


if __name__ == "__main__":
    main()
