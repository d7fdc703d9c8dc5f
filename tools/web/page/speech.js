// The game's voice in the page, and its hot-spot key for touch. Every text the game
// says goes into a polite live region, which a screen reader reads; it is also spoken
// aloud with the browser's speech synthesis, but only when the player chose that with
// the bar's Speech switch (a screen reader would otherwise be heard twice). What the
// game says before the player's first gesture waits for it. The bar's Hot spots button,
// held, and a two-finger hold on the game show the hot spots, as H does.
"use strict";

const Speech = (() => {
    const STORED = "bix2-speech";
    const MODES = { off: "Speech: off", reader: "Speech: screen reader only", aloud: "Speech: spoken aloud" };
    const KEPT = 20;  // lines the live region keeps
    const WAITING = 64;  // texts kept for the first gesture
    // The game says this, and then nothing, when speech goes off (F8).
    const OFF_TEXT = "Speech off";

    let mode = "off";
    let chosen = "reader";  // the last mode that speaks, for F8 from off
    let gameOn = false;
    let gestured = false;
    let rate = 0, volume = 100;
    const waiting = [];
    let region = null, select = null;

    const stored = () => {
        try {
            const m = localStorage.getItem(STORED);
            return m in MODES ? m : "off";
        } catch (e) {
            return "off";
        }
    };
    const store = (m) => {
        try {
            localStorage.setItem(STORED, m);
        } catch (e) {
            // Storage refused (a private window): the choice lasts for this visit.
        }
    };

    // A key for the game, as the keyboard sends it.
    function key(type, name, code, keyCode) {
        const event = new KeyboardEvent(type, { key: name, code, bubbles: true, cancelable: true });
        Object.defineProperty(event, "keyCode", { get: () => keyCode });
        Object.defineProperty(event, "which", { get: () => keyCode });
        document.dispatchEvent(event);
    }
    const toggleGame = () => {
        key("keydown", "F8", "F8", 119);
        key("keyup", "F8", "F8", 119);
    };
    const hotSpots = (down) => key(down ? "keydown" : "keyup", "h", "KeyH", 72);

    function aloud(text, interrupt) {
        if (typeof speechSynthesis === "undefined" || typeof SpeechSynthesisUtterance === "undefined") return;
        if (interrupt) speechSynthesis.cancel();
        const u = new SpeechSynthesisUtterance(text);
        u.rate = Math.pow(2, rate / 100);
        u.volume = volume / 100;
        speechSynthesis.speak(u);
    }

    function output(text, interrupt) {
        if (mode === "off") return;
        const line = document.createElement("p");
        line.textContent = text;
        if (interrupt) region.replaceChildren(line);
        else region.append(line);
        while (region.childElementCount > KEPT) region.firstElementChild.remove();
        if (mode === "aloud") aloud(text, interrupt);
    }

    function show() {
        if (select) select.value = mode;
    }

    // The player's choice on the switch. Off asks the game to stop, which it says
    // ("Speech off") before the switch shows off; the console, say, may keep it on.
    function choose(m) {
        if (m === "off" && gameOn) {
            show();
            toggleGame();
            return;
        }
        setMode(m);
        if (m !== "off" && !gameOn) toggleGame();
    }

    function setMode(m) {
        if (mode === "aloud" && m !== "aloud" && typeof speechSynthesis !== "undefined") speechSynthesis.cancel();
        mode = m;
        if (m !== "off") chosen = m;
        show();
    }

    function gesture() {
        if (gestured) return;
        gestured = true;
        for (const [text, interrupt] of waiting.splice(0)) output(text, interrupt);
    }

    // What the game calls (platform/SpeechWeb.cpp).
    const voice = {
        start(r, v) {
            rate = r;
            volume = v;
            gameOn = true;
            if (mode === "off") setMode(chosen);
        },
        say(text, interrupt) {
            if (!gestured) {
                if (interrupt) waiting.length = 0;
                waiting.push([text, interrupt]);
                if (waiting.length > WAITING) waiting.shift();
            } else {
                output(text, interrupt);
            }
            if (text === OFF_TEXT) {
                gameOn = false;
                setMode("off");
            }
        },
        stop() {
            waiting.length = 0;
            if (mode === "aloud" && typeof speechSynthesis !== "undefined") speechSynthesis.cancel();
        },
        end() {
            gameOn = false;
        },
    };

    // Two fingers held on the game show the hot spots; the first finger's long press
    // (a right click) is called off, and the game hears neither finger until both are
    // lifted. Listening before the page's own touch handling, which takes them as a mouse.
    function twoFingers(canvas) {
        const NONE = 0, SHOWN = 1, LIFTING = 2;
        let state = NONE;
        const take = (event) => {
            event.preventDefault();
            event.stopImmediatePropagation();
        };
        addEventListener("touchstart", (event) => {
            if (event.target !== canvas || (state === NONE && event.touches.length < 2)) return;
            take(event);
            if (state !== NONE) return;
            state = SHOWN;
            canvas.dispatchEvent(new TouchEvent("touchcancel", { bubbles: true, cancelable: true }));
            hotSpots(true);
        }, { capture: true, passive: false });
        addEventListener("touchmove", (event) => {
            if (state !== NONE && event.target === canvas) take(event);
        }, { capture: true, passive: false });
        const lifted = (event) => {
            if (state === NONE || event.target !== canvas || !event.isTrusted) return;
            take(event);
            if (state === SHOWN && event.touches.length < 2) {
                hotSpots(false);
                state = LIFTING;
            }
            if (event.touches.length === 0) state = NONE;
        };
        addEventListener("touchend", lifted, { capture: true, passive: false });
        addEventListener("touchcancel", lifted, { capture: true, passive: false });
    }

    // The live region, the bar's switch and button; and the game's own arguments: the
    // switch on gives --speech, unless the address gave --speech or --no-speech. Those
    // are the page's reading of the address (page.js), so that a parameter it ignores
    // (?speech=yes) moves the switch no more than the game; the game takes the last.
    function attach(module) {
        module.speech = voice;
        const asked = module.arguments.filter((a) => a === "--speech" || a === "--no-speech").pop();
        mode = stored();
        if (mode !== "off") chosen = mode;
        if (asked === "--no-speech") mode = "off";
        else if (asked === "--speech") mode = chosen;
        else if (mode !== "off") module.arguments.push("--speech");
        gestured = !!(navigator.userActivation && navigator.userActivation.hasBeenActive);
        for (const type of ["pointerdown", "keydown", "touchstart"])
            addEventListener(type, (event) => { if (event.isTrusted) gesture(); }, { capture: true });

        region = document.createElement("div");
        region.id = "speech";
        region.setAttribute("aria-live", "polite");
        region.setAttribute("role", "status");
        region.style.cssText = "position:absolute;left:-10000px;top:0;width:1px;height:1px;overflow:hidden";
        document.body.append(region);

        const bar = document.getElementById("bar");
        select = document.createElement("select");
        select.id = "speechMode";
        select.setAttribute("aria-label", "Speech");
        for (const [value, label] of Object.entries(MODES)) select.add(new Option(label, value));
        select.onchange = () => {
            store(select.value);
            choose(select.value);
            document.getElementById("canvas").focus();
        };
        // The game does not hear the keys that work the switch.
        for (const type of ["keydown", "keyup", "keypress"]) select.addEventListener(type, (e) => e.stopPropagation());
        const button = document.createElement("button");
        button.id = "hotSpots";
        button.type = "button";
        button.textContent = "Hot spots";
        let pressed = false;
        button.addEventListener("pointerdown", (event) => {
            event.preventDefault();
            pressed = true;
            hotSpots(true);
        });
        for (const type of ["pointerup", "pointerleave", "pointercancel"]) {
            button.addEventListener(type, () => {
                if (pressed) hotSpots(false);
                pressed = false;
            });
        }
        if (bar) bar.append(select, button);
        show();
    }

    twoFingers(document.getElementById("canvas"));
    return { attach };
})();
