// The page around the game: loads one build of it whole with a progress bar, reads its
// own address parameters, writes the first settings, shows the game's message boxes, the
// settings form and the end of the game, lets the player take saves out and bring them
// back, and hands the browser's keys to the game where it may. The player's folders and
// their storing are storage.js's.
"use strict";

const CONFIG_DIR = storage.HOME + "/.config/bix2";
const SETTINGS_PATH = CONFIG_DIR + "/bix2.cfg";
const SAVES_DIR = storage.HOME + "/.local/share/bix2/saves";
const SCREENSHOTS_DIR = storage.HOME + "/.local/share/bix2/screenshots";
const SAVE_FILES = ["slot1.sav", "slot2.sav", "slot3.sav", "slot4.sav", "slot5.sav", "slot6.sav", "slot7.sav",
                    "slot8.sav", "autosave.sav"];
const $ = (id) => document.getElementById(id);

// What the page knows of itself, in one place.
const page = {
    grab: false,                  // the game keeps the pointer (Alt+G, ?grab)
    over: false,                  // the game has ended
    messageShown: false,          // the game showed a message box: it could not start
    leftFullScreenAt: -Infinity,  // or the pointer lock: the Escape that did it is the browser's
    screenshots: new Set(),       // those already handed to the browser as downloads
    build: null,                  // the build loaded: its version and each file's size
    options: [],                  // the game's options the address gave
};

// --- The address: only the page's own parameters become the game's options.

const flag = (option) => (value) => (value === "" ? option : null);
const PARAMETERS = {
    scaling: (value) => (/^(integer|fit|stretch)$/.test(value) ? "--scaling=" + value : null),
    grab: flag("--grab"),
    "no-grab": flag("--no-grab"),
    speech: flag("--speech"),
    "no-speech": flag("--no-speech"),
};

// The game's options from the address; anything else a link carries is left alone, and
// said once on the console.
function addressOptions(search) {
    const options = [], ignored = new Set();
    for (const [name, value] of new URLSearchParams(search)) {
        const option = Object.prototype.hasOwnProperty.call(PARAMETERS, name) ? PARAMETERS[name](value) : null;
        if (option && !options.includes(option)) options.push(option);
        else if (!option && !ignored.has(name)) {
            ignored.add(name);
            console.info(`The page ignores the address parameter "${name}".`);
        }
    }
    return options;
}

// --- Settings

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

// The game's own options file keeps Alt+G's choice between visits.
function grabSaved() {
    const bytes = storage.read(CONFIG_DIR + "/bix2.ini");
    return bytes !== null && /^\s*grab\s*[=:]\s*on\s*$/im.test(new TextDecoder().decode(bytes));
}

// --- Panels

function problem(text) {
    $("progress").hidden = true;
    $("problemText").textContent = text;
    $("problem").hidden = false;
}

function note(text) {
    $("note").textContent = text;
    $("note").hidden = false;
}

// The game's message boxes, as the page's own dialog. Each tells that the game cannot
// start as it is set up (settings, the display, its files), so the settings form follows.
function showMessageBox(text, caption) {
    page.messageShown = true;
    return new Promise((resolve) => {
        $("messageCaption").textContent = caption;
        $("messageText").textContent = text;
        $("message").hidden = false;
        $("messageOk").focus();
        $("messageOk").onclick = () => {
            $("message").hidden = true;
            $("canvas").focus();
            resolve();
            offerSettings();
        };
    });
}

function offerSettings() {
    if (!$("form").hidden) return;
    $("ended").hidden = true;
    showForm(decodeSettings(storage.read(SETTINGS_PATH)) || defaultSettings());
}

// The page's own question, with its buttons; resolves to the one chosen.
function ask(text, buttons) {
    return new Promise((resolve) => {
        $("askText").textContent = text;
        const row = $("askButtons");
        row.textContent = "";
        for (const [label, answer] of buttons) {
            const button = document.createElement("button");
            button.type = "button";
            button.textContent = label;
            button.onclick = () => {
                $("ask").hidden = true;
                if (!page.over) $("canvas").focus();
                resolve(answer);
            };
            row.append(button);
        }
        $("ask").hidden = false;
        row.firstChild.focus();
    });
}

// --- Storage at start and for the game's own writes

function mountStorage() {
    addRunDependency("storage");
    storage.mount().then((kept) => {
        if (!kept) note("This browser does not keep the game's files: settings and saved games are lost when the page closes.");
        if (storage.read(SETTINGS_PATH) === null) storage.write(SETTINGS_PATH, settingsBytes(defaultSettings()));
        if (!page.options.includes("--grab") && !page.options.includes("--no-grab")) page.grab = grabSaved();
        page.screenshots = new Set(storage.list(SCREENSHOTS_DIR));
        // The game's writes that ask for no commit (the options file, screenshots, the
        // log) are stored within a second; a new screenshot is also handed to the browser.
        setInterval(() => {
            for (const name of storage.list(SCREENSHOTS_DIR)) {
                if (!page.screenshots.has(name) && name.endsWith(".png")) download(SCREENSHOTS_DIR + "/" + name, "image/png");
                page.screenshots.add(name);
            }
            if (storage.changed()) storage.startCommit();
        }, 1000);
        storage.commit().catch(() => {}).then(() => removeRunDependency("storage"));
    });
}

// A file handed to the browser as a download, for the player to keep.
function download(path, type) {
    const bytes = storage.read(path);
    if (bytes === null) return;
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
    link.download = path.slice(path.lastIndexOf("/") + 1);
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// The page hidden may be the last the game runs: the game saves what it may without
// waiting, and the storing starts. A page going away only starts the storing.
function storeWhenHidden() {
    document.addEventListener("visibilitychange", () => {
        if (document.visibilityState !== "hidden") return;
        if (!page.over && Module._bix2_page_hidden) Module._bix2_page_hidden();
        storage.startCommit();
    });
    addEventListener("pagehide", () => storage.startCommit());
}

// --- Saves the player holds: each slot's file, and the autosave, as downloads; a file
// brought back takes a slot only when the game would list it as ready there.

function downloadSaves() {
    const names = storage.list(SAVES_DIR).filter((name) => SAVE_FILES.includes(name));
    if (!names.length) {
        ask("There are no saved games yet.", [["OK", null]]);
        return;
    }
    for (const name of names) download(SAVES_DIR + "/" + name, "application/octet-stream");
}

// The largest file a save may be (save/SaveFile.h): anything larger is not read at all.
const SAVE_MAX_FILE_BYTES = 4 << 20;

async function bringSave(file) {
    if (page.over) return;
    const slots = Array.from({ length: 8 }, (_, i) => i + 1);
    const slot = await ask("Which slot should the save take?",
                           [...slots.map((n) => [`Slot ${n}${storage.read(slotPath(n)) ? " (filled)" : ""}`, n]),
                            ["Cancel", null]]);
    if (slot === null) return;
    if (storage.read(slotPath(slot)) !== null &&
        !(await ask(`Slot ${slot} holds a save. Replace it with ${file.name}?`, [["Replace", true], ["Cancel", false]])))
        return;
    const refused = await placeSave(file, slot);
    await ask(refused ? `${file.name} was not brought into slot ${slot}: ${refused}.` : `${file.name} is in slot ${slot}.`,
              [["OK", null]]);
}

function slotPath(slot) {
    return `${SAVES_DIR}/slot${slot}.sav`;
}

// Null once the file is the slot's save and stored; else why not, and the slot is as it
// was.
async function placeSave(file, slot) {
    if (file.size > SAVE_MAX_FILE_BYTES) return "it is too large to be a saved game";
    let bytes;
    try {
        bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
        return "it could not be read";
    }
    const path = slotPath(slot), old = storage.read(path);
    const putBack = () => (old === null ? storage.remove(path) : storage.write(path, old));
    storage.write(path, bytes);
    const listed = UTF8ToString(Module._bix2_slot_listing(slot));
    if (listed !== "") {
        putBack();
        return listed === "empty" ? "it is no saved game" : listed;
    }
    try {
        await storage.commit();
    } catch (error) {
        putBack();
        return "the browser did not store it";
    }
    return null;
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
    // The game does not hear what is typed into the form or the page's questions.
    for (const type of ["keydown", "keyup", "keypress"]) {
        form.addEventListener(type, (event) => {
            event.stopPropagation();
            if (type === "keydown" && event.key === "Escape") $("Button2").click();
        });
        $("ask").addEventListener(type, (event) => event.stopPropagation());
    }
    // Saving writes bix2.cfg and starts the game again with it.
    form.onsubmit = (event) => {
        event.preventDefault();
        storage.write(SETTINGS_PATH, settingsBytes(formSettings()));
        storage.commit().catch((error) => console.warn("Storing the settings failed:", storage.reason(error)))
            .then(() => location.reload());
    };
    $("Button2").onclick = () => {
        form.hidden = true;
        if (page.over) $("ended").hidden = false;
        else $("canvas").focus();
    };
    $("settings").onclick = offerSettings;
    $("endSettings").onclick = offerSettings;
}

// --- Keys

// The browser's own meaning of the game's keys is cancelled while the game has them.
const GAME_KEYS = new Set(["F5", "F7", "F8", "F10", "F12", "Tab", " ", "Backspace", "Enter", "ArrowLeft", "ArrowRight",
                           "ArrowUp", "ArrowDown"]);
const GAME_ALT_CODES = new Set(["KeyS", "KeyG", "Enter"]);

function isGameKey(event) {
    if (event.ctrlKey || event.metaKey) return false;
    if (event.altKey) return GAME_ALT_CODES.has(event.code) || event.key === "Enter";
    return GAME_KEYS.has(event.key) || event.code === "KeyH";
}

// The game has the keys while no field or button of the page has the focus.
function gameHasKeys(event) {
    return event.target === $("canvas") || event.target === document.body || event.target === document.documentElement
        || event.target === window || event.target === document;
}

// In full screen the first Escape is the browser's: it leaves full screen, and the
// game does not hear it, whether the browser passes it on or has left already.
function escapeIsTheBrowsers(event) {
    if (event.key !== "Escape") return false;
    if (document.fullscreenElement || document.pointerLockElement) {
        if (event.type === "keydown" && document.fullscreenElement) document.exitFullscreen().catch(() => {});
        if (event.type === "keydown" && document.pointerLockElement) document.exitPointerLock();
        return true;
    }
    return performance.now() - page.leftFullScreenAt < 500;
}

// The game keeps the mouse (Alt+G, --grab) with the browser's pointer lock: the game's
// pointer then follows the mouse's movements, inside the frame.
function keepPointer(on) {
    page.grab = on;
    if (on && !document.pointerLockElement) {
        const locked = $("canvas").requestPointerLock();
        if (locked && locked.catch) locked.catch(() => {});
    }
    if (!on && document.pointerLockElement) document.exitPointerLock();
}

function keepKeys() {
    document.addEventListener("fullscreenchange", () => {
        if (!document.fullscreenElement) page.leftFullScreenAt = performance.now();
    });
    document.addEventListener("pointerlockchange", () => {
        if (!document.pointerLockElement) {
            page.leftFullScreenAt = performance.now();
            page.grab = false;
        }
    });
    // A lock asked for before any gesture is taken with the first click.
    $("canvas").addEventListener("mousedown", () => { if (page.grab) keepPointer(true); });
    const onKey = (event) => {
        if (escapeIsTheBrowsers(event)) {
            event.preventDefault();
            event.stopImmediatePropagation();
            return;
        }
        if (!gameHasKeys(event) || !isGameKey(event)) return;
        event.preventDefault();
        // A cancelled key sends no keypress, which is where the game hears the text of
        // a key (the console's space, H): it is sent on as the browser would have.
        if (event.type === "keydown" && event.key.length === 1 && !event.altKey) {
            dispatchEvent(new KeyboardEvent("keypress", { key: event.key, code: event.code, charCode: event.key.charCodeAt(0),
                                                          keyCode: event.key.charCodeAt(0), shiftKey: event.shiftKey }));
        }
        if (event.altKey && event.code === "KeyG" && event.type === "keydown" && !event.repeat) keepPointer(!page.grab);
        // Alt+Enter is the page's: the game stays the page's window, and the page goes
        // to full screen, which a key press allows. The game's listener, the window's
        // last, does not hear it.
        if (event.altKey && event.key === "Enter") {
            event.stopPropagation();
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

// --- One build, whole

const GAME_FILES = ["game.js", "game.wasm", "game.data"];

// The build's list (build.json, written by tools/web/page.sh): its version, and each of
// its game's files with its size and SHA-256, which the browser checks as it fetches.
async function fetchBuild(cache) {
    const response = await fetch("build.json", { cache });
    if (!response.ok) throw new Error("build.json: " + response.status);
    return response.json();
}

async function fetchFile(build, name, cache, progress) {
    const file = build.files[name];
    const response = await fetch(name, { cache, integrity: "sha256-" + file.sha256 });
    if (!response.ok) throw new Error(name + ": " + response.status);
    const reader = response.body.getReader(), chunks = [];
    let got = 0;
    for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        got += value.length;
        progress(got);
    }
    const bytes = new Uint8Array(got);
    let at = 0;
    for (const chunk of chunks) {
        bytes.set(chunk, at);
        at += chunk.length;
    }
    return bytes;
}

async function sha256(bytes) {
    return btoa(String.fromCharCode(...new Uint8Array(await crypto.subtle.digest("SHA-256", bytes))));
}

// A build the service worker keeps, when every one of its files is its own.
async function keptBuild(name) {
    const cache = await caches.open(name);
    const listed = await cache.match("build.json");
    if (!listed) return null;
    const build = await listed.json(), files = {};
    for (const file of GAME_FILES) {
        const hit = await cache.match(file);
        if (!hit) return null;
        files[file] = new Uint8Array(await hit.arrayBuffer());
        if (!build.files[file] || (await sha256(files[file])) !== build.files[file].sha256) return null;
    }
    return { build, files };
}

// The game's three files of one build: the newest, fetched past the browser's HTTP cache
// when what it holds is of another build; offline, a build the service worker keeps whole.
async function loadBuild() {
    const total = (build) => GAME_FILES.reduce((sum, name) => sum + build.files[name].size, 0);
    const attempt = async (cache) => {
        const build = await fetchBuild(cache), files = {};
        let before = 0;
        for (const name of GAME_FILES) {
            files[name] = await fetchFile(build, name, cache, (got) => { $("loaded").value = (before + got) / total(build); });
            before += files[name].length;
        }
        return { build, files };
    };
    try {
        return await attempt("no-cache");
    } catch (first) {
        try {
            return await attempt("reload");
        } catch (second) {
            if (typeof caches === "undefined") throw second;
            for (const name of (await caches.keys()).filter((n) => n.startsWith("bix2-")).sort().reverse()) {
                const kept = await keptBuild(name).catch(() => null);
                if (kept) return kept;
            }
            throw second;
        }
    }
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

// The end page; or, when the game ended after a message that it cannot start, the form
// to write settings it can start with. Both offer the other.
function ended() {
    if (page.over) return;
    page.over = true;
    storage.commit().catch(() => {}).then(() => {
        $("bar").hidden = true;
        if (page.messageShown) {
            offerSettings();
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
    page.options = addressOptions(location.search);
    page.grab = page.options.includes("--grab");
    keepKeys();
    fillPage();
    wireForm();
    touchAsMouse();
    storeWhenHidden();
    // The page's buttons stay off the game's frame until the pointer meets the top edge.
    $("edge").addEventListener("pointerenter", () => { if (!page.over) $("bar").hidden = false; });
    $("bar").addEventListener("pointerleave", () => { $("bar").hidden = true; });
    $("fullscreen").onclick = toggleFullScreen;
    $("again").onclick = () => location.reload();
    $("downloadSaves").onclick = downloadSaves;
    $("bringSave").onclick = () => $("saveFile").click();
    $("saveFile").onchange = () => {
        const file = $("saveFile").files[0];
        $("saveFile").value = "";
        if (file) bringSave(file);
    };
    storage.own().then((owned) => {
        if (!owned) {
            problem("Bix Dunhollow 2 is already open in another tab or window of this browser. Please play it there, " +
                    "or close it and reload this page.");
            return;
        }
        return loadBuild().then(launch, () =>
            problem("The game's files could not be loaded. Please check the connection and reload."));
    });
}

function launch({ build, files }) {
    page.build = { version: build.version, sizes: Object.fromEntries(GAME_FILES.map((n) => [n, files[n].length])) };
    window.Module = {
        // The page is the game's window, which fills it; the browser's full screen takes
        // the whole page.
        arguments: ["--window", ...page.options],
        canvas: $("canvas"),
        wasmBinary: files["game.wasm"],
        getPreloadedPackage: () => files["game.data"].buffer,
        preRun: [mountStorage],
        showMessageBox,
        setStatus(text) {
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
        storage,
    };
    Speech.attach(window.Module);
    const script = document.createElement("script");
    script.src = URL.createObjectURL(new Blob([files["game.js"]], { type: "text/javascript" }));
    script.onerror = () => problem("The game's files could not be loaded. Please check the connection and reload.");
    document.body.appendChild(script);
}

start();
