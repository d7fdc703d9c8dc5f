"""Drives Debian's Chromium over the DevTools protocol on a pipe, with nothing but the
standard library: pages, script evaluation, input events and the canvas's pixels."""
import base64
import fcntl
import json
import os
import subprocess
import tempfile
import threading
import time


class Chromium:
    """One headless browser with a fresh profile; `flags` are added to its command line."""

    def __init__(self, flags=(), width=640, height=480):
        self.profile = tempfile.mkdtemp(prefix="bix2-chromium-")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        # Chromium reads commands from descriptor 3 and writes answers to 4: the shell
        # puts the pipes' ends there, from numbers that cannot be 3 or 4.
        to_browser_r, from_browser_w = self._above_four(to_browser_r), self._above_four(from_browser_w)
        self.process = subprocess.Popen(
            ["bash", "-c", f'exec "$0" "$@" 3<&{to_browser_r} 4>&{from_browser_w} {to_browser_r}<&- {from_browser_w}>&-',
             "chromium", "--headless=new", "--no-sandbox", "--use-gl=swiftshader", "--enable-unsafe-swiftshader",
             "--remote-debugging-pipe", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--disable-default-apps", "--mute-audio",
             "--disable-features=MediaRouter,OptimizationHints,Translate", "--disable-renderer-backgrounding",
             "--disable-background-timer-throttling", "--disable-backgrounding-occluded-windows",
             f"--user-data-dir={self.profile}", f"--window-size={width},{height}", *flags, "about:blank"],
            pass_fds=(to_browser_r, from_browser_w), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.profile, "stderr.log"), "wb"))
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._next = 0
        self._answers = {}
        self._events = []
        self._lock = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()
        self.width, self.height = width, height
        self.session = None

    @staticmethod
    def _above_four(fd):
        moved = fcntl.fcntl(fd, fcntl.F_DUPFD, 10)
        os.close(fd)
        return moved

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                with self._lock:
                    self._events.append({"method": "closed"})
                    self._lock.notify_all()
                return
            buffer += chunk
            while b"\0" in buffer:
                message, buffer = buffer.split(b"\0", 1)
                data = json.loads(message)
                with self._lock:
                    if "id" in data:
                        self._answers[data["id"]] = data
                    else:
                        self._events.append(data)
                    self._lock.notify_all()

    def send(self, method, params=None, session=True, timeout=60):
        with self._lock:
            self._next += 1
            ident = self._next
        message = {"id": ident, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._lock:
            while ident not in self._answers:
                left = deadline - time.monotonic()
                if left <= 0:
                    raise TimeoutError(f"{method} got no answer")
                self._lock.wait(left)
            answer = self._answers.pop(ident)
        if "error" in answer:
            raise RuntimeError(f"{method}: {answer['error']}")
        return answer.get("result", {})

    def events(self, method):
        """The events of this kind received so far, taken out of the queue."""
        with self._lock:
            taken = [e for e in self._events if e.get("method") == method]
            self._events = [e for e in self._events if e.get("method") != method]
        return taken

    def open_page(self):
        """A new tab of the page's size, attached; the old one is closed."""
        if self.session:
            self.send("Target.closeTarget", {"targetId": self.target}, session=False)
        self.target = self.send("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self.session = self.send("Target.attachToTarget", {"targetId": self.target, "flatten": True},
                                 session=False)["sessionId"]
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": self.width, "height": self.height, "deviceScaleFactor": 1, "mobile": False})
        self.send("Emulation.setFocusEmulationEnabled", {"enabled": True})

    def go(self, url):
        """Navigates, and returns once the old document is gone: a question asked later
        is the new one's."""
        self._leave("Page.navigate", {"url": url})

    def reload(self):
        self._leave("Page.reload", {"ignoreCache": False})

    def _leave(self, method, params):
        self.js("window.bix2OldDocument = true")
        self.send(method, params)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            try:
                if self.js("!window.bix2OldDocument"):
                    return
            except RuntimeError:
                pass
            time.sleep(0.05)
        raise TimeoutError(f"{method}: the old document stayed")

    def js(self, expression, timeout=60):
        """The expression's value; a promise is awaited."""
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout=timeout)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def canvas(self):
        """The canvas's pixels as (width, height, RGBA bytes); None before it has any."""
        got = self.js("""(() => { const c = document.getElementById('canvas');
            if (!c || !c.width) return null;
            const copy = document.createElement('canvas'); copy.width = c.width; copy.height = c.height;
            const g = copy.getContext('2d'); g.drawImage(c, 0, 0);
            const d = g.getImageData(0, 0, c.width, c.height).data;
            let s = ''; for (let i = 0; i < d.length; i += 32768) s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));
            return [c.width, c.height, btoa(s)]; })()""")
        if not got:
            return None
        return got[0], got[1], base64.b64decode(got[2])

    def mouse(self, kind, x, y, button="none", clicks=0):
        self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": button, "clickCount": clicks})

    def click(self, x, y, button="left"):
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, button, 1)
        self.mouse("mouseReleased", x, y, button, 1)

    def touch(self, kind, x=0, y=0):
        """touchStart, touchMove or touchEnd of one finger."""
        points = [] if kind == "touchEnd" else [{"x": x, "y": y}]
        self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    KEYS = {"Escape": 27, "Enter": 13, "Tab": 9, " ": 32, "F5": 116, "F7": 118, "F10": 121, "F12": 123,
            "ArrowLeft": 37, "ArrowUp": 38, "ArrowRight": 39, "ArrowDown": 40}

    MODIFIERS = ((1, "Alt", "AltLeft", 18), (2, "Control", "ControlLeft", 17), (8, "Shift", "ShiftLeft", 16))

    def key(self, key, modifiers=0):
        """A key pressed and let go, with modifiers held around it as a player holds them
        (1 Alt, 2 Ctrl, 8 Shift): a page that follows the modifier keys sees them too."""
        held = [m for m in self.MODIFIERS if modifiers & m[0]]
        for bit, name, code, number in held:
            self.send("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": name, "code": code, "modifiers": modifiers,
                                                 "windowsVirtualKeyCode": number, "nativeVirtualKeyCode": number})
        self._key(key, modifiers)
        for bit, name, code, number in reversed(held):
            self.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": name, "code": code, "modifiers": 0,
                                                 "windowsVirtualKeyCode": number, "nativeVirtualKeyCode": number})

    def _key(self, key, modifiers):
        code = self.KEYS.get(key, ord(key.upper()) if len(key) == 1 else 0)
        name = key if len(key) > 1 else ("Key" + key.upper() if key.isalpha() else key)
        common = {"key": key, "code": "Space" if key == " " else name, "windowsVirtualKeyCode": code,
                  "nativeVirtualKeyCode": code, "modifiers": modifiers}
        down = dict(common, type="keyDown")
        if len(key) == 1 and not modifiers & 3:
            down["text"] = key
        self.send("Input.dispatchKeyEvent", down)
        self.send("Input.dispatchKeyEvent", dict(common, type="keyUp"))

    def close(self):
        try:
            self.send("Browser.close", session=False, timeout=10)
        except Exception:
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        subprocess.run(["rm", "-rf", self.profile])
