// The page around the game: loads it with a progress bar, keeps the player's folders in
// the browser's storage, writes the first settings, shows the game's message boxes and
// the end of the game, and hands the browser's keys to the game where it may.
"use strict";

const HOME = "/home/web_user";
const CONFIG_DIR = HOME + "/.config/bix2";
const SETTINGS_PATH = CONFIG_DIR + "/bix2.cfg";
const $ = (id) => document.getElementById(id);

// The browser's display modes, as setup lists them; the first visit takes 640x480x32.
const MODES = [[640, 480, 16], [640, 480, 32], [800, 600, 16], [800, 600, 32], [1024, 768, 16], [1024, 768, 32]];
const DEFAULT_MODE = 1;

// The 52 bytes setup saves: the magic, then these twelve little-endian 32-bit fields.
const FIELDS = ["height", "width", "depth", "refresh", "fadingDisabled", "modeIndex", "soundVolume", "musicVolume",
                "speechVolume", "textsEnabled", "textFlow", "soundFlags"];

function settingsBytes(s) {
    const bytes = new Uint8Array(52);
    bytes.set([0x51, 0x56, 0x32, 0x30]);
    const view = new DataView(bytes.buffer);
    FIELDS.forEach((name, i) => view.setInt32(4 + 4 * i, s[name], true));
    return bytes;
}

function defaultSettings() {
    const [width, height, depth] = MODES[DEFAULT_MODE];
    return { height, width, depth, refresh: 0, fadingDisabled: 0, modeIndex: DEFAULT_MODE, soundVolume: 75,
             musicVolume: 75, speechVolume: 100, textsEnabled: 1, textFlow: 50, soundFlags: 0 };
}

function problem(text) {
    $("progress").hidden = true;
    $("problemText").textContent = text;
    $("problem").hidden = false;
}

function note(text) {
    $("note").textContent = text;
    $("note").hidden = false;
}

// What a stored file holds, as the game reads it; null without the magic.
function decodeSettings(bytes) {
    if (!bytes || bytes.length < 4 || String.fromCharCode(...bytes.subarray(0, 4)) !== "QV20") return null;
    const raw = new Uint8Array(52);
    raw.set(bytes.subarray(0, 52));
    const view = new DataView(raw.buffer);
    const s = {};
    FIELDS.forEach((name, i) => { s[name] = view.getInt32(4 + 4 * i, true); });
    return s;
}

function storedSettings() {
    try {
        return decodeSettings(FS.readFile(SETTINGS_PATH));
    } catch (e) {
        return undefined;
    }
}

// The game's own options file keeps Alt+G's choice between visits.
function grabSaved() {
    try {
        const text = new TextDecoder().decode(FS.readFile(CONFIG_DIR + "/bix2.ini"));
        return /^\s*grab\s*[=:]\s*on\s*$/im.test(text);
    } catch (e) {
        return false;
    }
}

// --- Storage: the player's folders live in IndexedDB, which holds only what was synced.

const storage = { kept: false, busy: false, again: false, waiting: [] };

function sync() {
    return new Promise((resolve) => {
        if (!storage.kept) return resolve();
        storage.waiting.push(resolve);
        if (storage.busy) {
            storage.again = true;
            return;
        }
        storage.busy = true;
        const done = storage.waiting.splice(0);
        FS.syncfs(false, (error) => {
            if (error) console.warn("Storing the player's files failed:", error);
            storage.busy = false;
            done.forEach((f) => f());
            if (storage.again) {
                storage.again = false;
                sync();
            }
        });
    });
}

// Every write under the player's folders is synced once its file is closed or moved.
function watchWrites() {
    const ours = (path) => typeof path === "string" && path.startsWith(HOME + "/");
    const close = FS.close;
    FS.close = function (stream) {
        const wrote = (stream.flags & 3) !== 0 && ours(stream.path);
        const result = close.apply(this, arguments);
        if (wrote) {
            sync();
            if (/\/screenshots\/[^/]*\.png$/.test(stream.path)) download(stream.path);
        }
        return result;
    };
    for (const name of ["rename", "unlink", "rmdir", "mkdir"]) {
        const original = FS[name];
        FS[name] = function (path) {
            const result = original.apply(this, arguments);
            if (ours(path)) sync();
            return result;
        };
    }
    // Files kept open (the debug log) are synced a second after they were written to,
    // and as the page goes away.
    const write = FS.write;
    let soon = null;
    FS.write = function (stream) {
        const result = write.apply(this, arguments);
        if (soon === null && ours(stream.path)) {
            soon = setTimeout(() => {
                soon = null;
                sync();
            }, 1000);
        }
        return result;
    };
    document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") sync(); });
    addEventListener("pagehide", () => sync());
}

// A screenshot is also handed to the browser as a download, for the player to keep.
function download(path) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([FS.readFile(path)], { type: "image/png" }));
    link.download = path.slice(path.lastIndexOf("/") + 1);
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

function fileExists(path) {
    try {
        return FS.isFile(FS.stat(path).mode);
    } catch (e) {
        return false;
    }
}

function mountStorage() {
    addRunDependency("storage");
    // A private window, or storage turned off, has no IndexedDB or refuses to open it:
    // the game plays on the defaults, in memory.
    const populate = (callback) => {
        if (typeof indexedDB === "undefined" || !indexedDB) return callback("no IndexedDB");
        FS.mount(IDBFS, {}, HOME);
        FS.syncfs(true, (error) => {
            if (error) FS.unmount(HOME);
            callback(error);
        });
    };
    populate((error) => {
        storage.kept = !error;
        if (error) {
            note("This browser does not keep the game's files: settings and saved games are lost when the page closes.");
        }
        if (!fileExists(SETTINGS_PATH)) {
            FS.mkdirTree(CONFIG_DIR);
            FS.writeFile(SETTINGS_PATH, settingsBytes(defaultSettings()));
        }
        if (!grab && !new URLSearchParams(location.search).has("no-grab")) grab = grabSaved();
        watchWrites();
        sync().then(() => removeRunDependency("storage"));
    });
}

// --- The game's message boxes, as the page's own dialog.

function showMessageBox(text, caption) {
    return new Promise((resolve) => {
        $("messageCaption").textContent = caption;
        $("messageText").textContent = text;
        $("message").hidden = false;
        $("messageOk").focus();
        $("messageOk").onclick = () => {
            $("message").hidden = true;
            $("canvas").focus();
            resolve();
        };
    });
}

// --- The settings form: setup's controls, captions, defaults and rules.

const SOUND_BOXES = ["CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6"];
const VOLUMES = [["ScrollBar1", "Label6", "soundVolume"], ["ScrollBar2", "Label7", "musicVolume"],
                 ["ScrollBar3", "Label8", "speechVolume"]];

// Captions as setup writes them: "&x" underlines x and makes Alt+x its key, "&&" is "&".
function captions() {
    for (const element of document.querySelectorAll("[data-caption]")) {
        const text = element.dataset.caption;
        element.textContent = "";
        for (let i = 0; i < text.length; ++i) {
            if (text[i] === "&" && text[i + 1] === "&") {
                element.append("&");
                ++i;
            } else if (text[i] === "&" && i + 1 < text.length) {
                const key = document.createElement("u");
                key.textContent = text[++i];
                element.append(key);
                const target = element.htmlFor ? $(element.htmlFor)
                    : element.closest("label") ? element.closest("label").querySelector("input") : element;
                target.accessKey = text[i].toLowerCase();
            } else {
                element.append(text[i]);
            }
        }
    }
}

function showForm(s) {
    const select = $("ComboBox1");
    select.textContent = "";
    for (const [width, height, depth] of MODES) select.add(new Option(`${width}x${height}x${depth}x0`));
    select.selectedIndex = s.modeIndex >= 0 && s.modeIndex < MODES.length ? s.modeIndex : DEFAULT_MODE;
    $("CheckBox7").checked = s.fadingDisabled === 1;
    for (const [bar, label, field] of VOLUMES) {
        $(bar).value = s[field];
        $(label).value = $(bar).value + "%";
    }
    $("ScrollBar4").value = s.textFlow;
    $("CheckBox1").checked = s.textsEnabled === 1;
    $("ScrollBar4").disabled = !$("CheckBox1").checked;
    SOUND_BOXES.forEach((box, bit) => { $(box).checked = (s.soundFlags & (1 << bit)) !== 0; });
    $("form").hidden = false;
    select.focus();
}

function formSettings() {
    const modeIndex = $("ComboBox1").selectedIndex;
    const [width, height, depth] = MODES[modeIndex];
    const s = { width, height, depth, refresh: 0, modeIndex, fadingDisabled: $("CheckBox7").checked ? 1 : 0,
                textFlow: Number($("ScrollBar4").value), textsEnabled: $("CheckBox1").checked ? 1 : 0, soundFlags: 0 };
    for (const [bar, , field] of VOLUMES) s[field] = Number($(bar).value);
    SOUND_BOXES.forEach((box, bit) => { if ($(box).checked) s.soundFlags |= 1 << bit; });
    return s;
}

function wireForm() {
    captions();
    const form = $("form");
    for (const [bar, label] of VOLUMES) $(bar).oninput = () => { $(label).value = $(bar).value + "%"; };
    $("CheckBox1").onchange = () => { $("ScrollBar4").disabled = !$("CheckBox1").checked; };
    // The game does not hear what is typed into the form.
    for (const type of ["keydown", "keyup", "keypress"]) {
        form.addEventListener(type, (event) => {
            event.stopPropagation();
            if (type === "keydown" && event.key === "Escape") $("Button2").click();
        });
    }
    // Saving writes bix2.cfg and starts the game again with it.
    form.onsubmit = (event) => {
        event.preventDefault();
        FS.mkdirTree(CONFIG_DIR);
        FS.writeFile(SETTINGS_PATH, settingsBytes(formSettings()));
        sync().then(() => location.reload());
    };
    $("Button2").onclick = () => {
        form.hidden = true;
        if (over) $("ended").hidden = false;
        else $("canvas").focus();
    };
    $("settings").onclick = () => showForm(storedSettings() || defaultSettings());
}

// --- Keys

// The browser's own meaning of these keys is cancelled while the game has them.
const GAME_KEYS = new Set(["F5", "F7", "F10", "F12"]);

// In full screen the first Escape is the browser's: it leaves full screen, and the
// game does not hear it, whether the browser passes it on or has left already.
let leftFullScreenAt = -Infinity;  // or the pointer lock

function escapeIsTheBrowsers(event) {
    if (event.key !== "Escape") return false;
    if (document.fullscreenElement || document.pointerLockElement) {
        if (event.type === "keydown" && document.fullscreenElement) document.exitFullscreen().catch(() => {});
        if (event.type === "keydown" && document.pointerLockElement) document.exitPointerLock();
        return true;
    }
    return performance.now() - leftFullScreenAt < 500;
}

// The game keeps the mouse (Alt+G, --grab) with the browser's pointer lock: the game's
// pointer then follows the mouse's movements, inside the frame.
let grab = false;

function keepPointer(on) {
    grab = on;
    if (on && !document.pointerLockElement) {
        const locked = $("canvas").requestPointerLock();
        if (locked && locked.catch) locked.catch(() => {});
    }
    if (!on && document.pointerLockElement) document.exitPointerLock();
}

function keepKeys() {
    document.addEventListener("fullscreenchange", () => {
        if (!document.fullscreenElement) leftFullScreenAt = performance.now();
    });
    document.addEventListener("pointerlockchange", () => {
        if (!document.pointerLockElement) {
            leftFullScreenAt = performance.now();
            grab = false;
        }
    });
    // A lock asked for before any gesture is taken with the first click.
    $("canvas").addEventListener("mousedown", () => { if (grab) keepPointer(true); });
    const onKey = (event) => {
        if (escapeIsTheBrowsers(event)) {
            event.preventDefault();
            event.stopImmediatePropagation();
            return;
        }
        if (GAME_KEYS.has(event.key) && $("message").hidden) event.preventDefault();
        if (event.altKey && event.code === "KeyG" && event.type === "keydown" && !event.repeat) keepPointer(!grab);
        // Alt+Enter is the page's: the game stays the page's window, and the page goes
        // to full screen, which a key press allows.
        if (event.altKey && event.key === "Enter") {
            event.preventDefault();
            event.stopImmediatePropagation();
            if (event.type === "keydown" && !event.repeat) toggleFullScreen();
        }
    };
    addEventListener("keydown", onKey, true);
    addEventListener("keyup", onKey, true);
}

function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(() => {});
}

// The canvas is the game's window and fills the page: whenever the game gives it
// another size, the browser's resize tells the game the page's.
function fillPage() {
    const canvas = $("canvas");
    new MutationObserver(() => {
        if (canvas.width !== canvas.clientWidth || canvas.height !== canvas.clientHeight)
            dispatchEvent(new Event("resize"));
    }).observe(canvas, { attributes: true, attributeFilter: ["width", "height"] });
}

// --- Touch plays like the mouse: a tap is a left click, a long press a right click.

const LONG_PRESS_MS = 500;

function touchAsMouse() {
    const canvas = $("canvas");
    let timer = null, x = 0, y = 0, startX = 0, startY = 0;
    const mouse = (type, button) => canvas.dispatchEvent(new MouseEvent(type, {
        bubbles: true, cancelable: true, clientX: x, clientY: y, button, buttons: type === "mousedown" ? 1 << button : 0 }));
    const click = (button) => {
        mouse("mousedown", button);
        mouse("mouseup", button);
    };
    const at = (event) => {
        const touch = event.changedTouches[0];
        x = touch.clientX;
        y = touch.clientY;
    };
    // The game hears the mouse events made here, not the touches or the browser's own
    // mouse events made from them.
    const take = (handler) => (event) => {
        if (event.target !== canvas) return;
        event.preventDefault();
        event.stopImmediatePropagation();
        handler(event);
    };
    addEventListener("touchstart", take((event) => {
        at(event);
        startX = x;
        startY = y;
        mouse("mousemove", 0);
        clearTimeout(timer);
        timer = setTimeout(() => {
            timer = null;
            click(2);
        }, LONG_PRESS_MS);
    }), { capture: true, passive: false });
    addEventListener("touchmove", take((event) => {
        at(event);
        if (Math.hypot(x - startX, y - startY) > 10) {
            clearTimeout(timer);
            timer = null;
        }
        mouse("mousemove", 0);
    }), { capture: true, passive: false });
    addEventListener("touchend", take((event) => {
        at(event);
        if (timer !== null) {
            clearTimeout(timer);
            timer = null;
            click(0);
        }
    }), { capture: true, passive: false });
    addEventListener("touchcancel", take(() => {
        clearTimeout(timer);
        timer = null;
    }), { capture: true, passive: false });
}

// --- The game's run and its end

function runGame(args) {
    const all = ["game", ...args];
    const argv = _malloc(4 * (all.length + 1));
    all.forEach((arg, i) => { HEAP32[(argv >> 2) + i] = allocateUTF8(arg); });
    HEAP32[(argv >> 2) + all.length] = 0;
    Promise.resolve(ccall("main", "number", ["number", "number"], [all.length, argv], { async: true }))
        .then(ended, (error) => {
            if (error instanceof ExitStatus) ended();
            else problem("The game stopped: " + error);
        });
}

let over = false;

// The end page, or, when the game ended on a corrupt settings file (after its own
// message), the form to write a good one.
function ended() {
    if (over) return;
    over = true;
    sync().then(() => {
        $("bar").hidden = true;
        if (storedSettings() === null) {
            showForm(defaultSettings());
            return;
        }
        $("ended").hidden = false;
        $("again").focus();
    });
}

// --- Start

function start() {
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
        problem("This browser cannot run WebAssembly, which the game needs. Please use a current browser, " +
                "with WebAssembly enabled.");
        return;
    }
    if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch(() => {});
    keepKeys();
    fillPage();
    wireForm();
    touchAsMouse();
    grab = new URLSearchParams(location.search).has("grab");
    // The page's buttons stay off the game's frame until the pointer meets the top edge.
    $("edge").addEventListener("pointerenter", () => { if (!over) $("bar").hidden = false; });
    $("bar").addEventListener("pointerleave", () => { $("bar").hidden = true; });
    $("fullscreen").onclick = toggleFullScreen;
    $("again").onclick = () => location.reload();
    window.Module = {
        // The page is the game's window, which fills it; the browser's full screen takes
        // the whole page. Options in the address (?grab) are the command line's.
        arguments: ["--window", ...new URLSearchParams(location.search).keys()].map((a) => a.startsWith("-") ? a : "--" + a),
        canvas: $("canvas"),
        preRun: [mountStorage],
        showMessageBox,
        setStatus(text) {
            const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
            if (m) $("loaded").value = Number(m[1]) / Number(m[2]);
            $("status").textContent = text ? text.replace(/\(.*\)/, "").trim() || "Loading…" : "";
        },
        onRuntimeInitialized() {
            $("progress").hidden = true;
            $("canvas").focus();
            runGame(Module.arguments);
        },
        // The game called exit: after a message that it cannot start.
        onExit: ended,
        onAbort(what) {
            problem("The game stopped: " + what);
        },
    };
    Speech.attach(window.Module);
    const script = document.createElement("script");
    script.src = "game.js";
    script.onerror = () => problem("The game's files could not be loaded. Please check the connection and reload.");
    document.body.appendChild(script);
}

start();
