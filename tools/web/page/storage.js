// The player's folders in the browser's storage. The game's file system lives in memory;
// IndexedDB keeps a copy, in the records earlier builds kept, one per file or folder.
// Every change reaches it by a commit, which resolves only once the browser has
// committed it, and rejects with the browser's error when it did not. One tab owns the
// storage at a time (a Web Lock): a second tab would store its own copy over the first's.
"use strict";

const storage = (() => {
    const HOME = "/home/web_user";
    const STORE = "FILE_DATA";
    const SAVES = HOME + "/.local/share/bix2/saves/";
    const state = {
        kept: false,            // the folders are in the browser's storage
        db: null,
        stored: new Map(),      // path -> the modification time the storage holds
        running: null,          // the commit under way
        next: null,             // the one commit asked for while it runs
        persistAsked: false,
        failedAt: -Infinity,    // when the browser last refused a commit
    };

    // The lock is held for as long as the page lives: false when another tab keeps it.
    // A page reloaded may meet its own old document's lock for a moment, so the lock is
    // waited for a little before the answer is no.
    const LOCK_WAIT_MS = 2000;

    function own() {
        if (!navigator.locks || !navigator.locks.request || typeof AbortController !== "function")
            return Promise.resolve(true);
        return new Promise((resolve) => {
            const waited = new AbortController();
            const timer = setTimeout(() => waited.abort(), LOCK_WAIT_MS);
            navigator.locks.request("bix2-player-files", { signal: waited.signal }, () => {
                clearTimeout(timer);
                resolve(true);
                return new Promise(() => {});
            }).catch((error) => resolve(!(error && error.name === "AbortError")));
        });
    }

    function open() {
        return new Promise((resolve, reject) => {
            if (typeof indexedDB === "undefined" || !indexedDB) return reject(new Error("no IndexedDB"));
            let request;
            try {
                request = indexedDB.open(HOME, 21);
            } catch (error) {
                return reject(error);
            }
            request.onupgradeneeded = () => {
                const files = request.result.objectStoreNames.contains(STORE)
                    ? request.transaction.objectStore(STORE) : request.result.createObjectStore(STORE);
                if (!files.indexNames.contains("timestamp")) files.createIndex("timestamp", "timestamp", { unique: false });
            };
            request.onsuccess = () => resolve(request.result);
            request.onerror = () => reject(request.error);
            request.onblocked = () => reject(new Error("the storage is held by an older page"));
        });
    }

    function readAll(db) {
        return new Promise((resolve, reject) => {
            const files = db.transaction([STORE], "readonly").objectStore(STORE);
            const keys = files.getAllKeys(), values = files.getAll();
            values.onsuccess = () => resolve(keys.result.map((key, i) => [key, values.result[i]]));
            values.onerror = () => reject(values.error);
        });
    }

    // Loads what the storage holds into the file system; false when the browser keeps
    // nothing (a private window, storage turned off), and the game plays in memory.
    async function mount() {
        try {
            state.db = await open();
            const entries = (await readAll(state.db)).sort(([a], [b]) => (a < b ? -1 : 1));
            for (const [path, entry] of entries) {
                if (typeof path !== "string" || !path.startsWith(HOME + "/") || !entry) continue;
                if (FS.isDir(entry.mode)) FS.mkdirTree(path);
                else if (FS.isFile(entry.mode)) FS.writeFile(path, entry.contents);
                else continue;
                FS.utime(path, entry.timestamp, entry.timestamp);
                state.stored.set(path, entry.timestamp.getTime());
            }
            state.kept = true;
        } catch (error) {
            console.warn("The player's files are not kept:", reason(error));
            state.kept = false;
        }
        return state.kept;
    }

    // Every folder and file under the home folder, with its modification time.
    function localSet() {
        const found = new Map();
        const walk = (folder) => {
            for (const name of FS.readdir(folder)) {
                if (name === "." || name === "..") continue;
                const path = folder + "/" + name;
                const stat = FS.stat(path);
                found.set(path, { time: stat.mtime.getTime(), dir: FS.isDir(stat.mode) });
                if (FS.isDir(stat.mode)) walk(path);
            }
        };
        walk(HOME);
        return found;
    }

    function record(path) {
        const stat = FS.stat(path);
        return FS.isDir(stat.mode) ? { timestamp: stat.mtime, mode: stat.mode }
            : { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) };
    }

    // A commit that carries a saved game is flushed to the disk before it is said done,
    // so that a save reported "Saved" outlives a crash of the browser or the machine
    // right after; the browser's default may answer while the data is still in memory.
    const carriesSave = (path) => path.startsWith(SAVES);

    // One transaction with every change since the last commit: files new or changed,
    // and those this page stored and has since removed (never another page's).
    function store() {
        return new Promise((resolve, reject) => {
            const local = localSet();
            const puts = [...local].filter(([path, file]) => state.stored.get(path) !== file.time).map(([p]) => p);
            const gone = [...state.stored.keys()].filter((path) => !local.has(path));
            if (!puts.length && !gone.length) return resolve();
            const save = puts.some(carriesSave) || gone.some(carriesSave);
            if (!state.persistAsked && puts.some(carriesSave)) {
                state.persistAsked = true;
                if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
            }
            let transaction = null;
            try {
                transaction = save ? state.db.transaction([STORE], "readwrite", { durability: "strict" })
                    : state.db.transaction([STORE], "readwrite");
                const files = transaction.objectStore(STORE);
                for (const path of puts) files.put(record(path), path);
                for (const path of gone) files.delete(path);
            } catch (error) {
                try {
                    if (transaction) transaction.abort();
                } catch (ignored) {
                    // Aborted already.
                }
                return reject(error);
            }
            transaction.oncomplete = () => {
                for (const path of puts) state.stored.set(path, local.get(path).time);
                for (const path of gone) state.stored.delete(path);
                resolve();
            };
            transaction.onabort = () => reject(transaction.error || new Error("the browser gave up storing the files"));
        }).catch((error) => {
            state.failedAt = performance.now();
            console.warn("Storing the player's files failed:", reason(error));
            throw error;
        });
    }

    // Stores every change; resolves once the browser has committed it. A commit asked
    // for while one runs follows it, once, for every caller that asked meanwhile.
    function commit() {
        if (!state.kept) return Promise.resolve();
        if (!state.running) {
            state.running = store().finally(() => { state.running = null; });
            return state.running;
        }
        if (!state.next) {
            state.next = state.running.catch(() => {}).then(() => {
                state.next = null;
                return commit();
            });
        }
        return state.next;
    }

    // The same, where nothing may wait: the page hidden, or closing.
    function startCommit() {
        commit().catch(() => {});
    }

    function reason(error) {
        if (error && error.name && error.message) return error.name + ": " + error.message;
        return String(error);
    }

    function read(path) {
        try {
            return FS.isFile(FS.stat(path).mode) ? FS.readFile(path) : null;
        } catch (error) {
            return null;
        }
    }

    function write(path, bytes) {
        FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
        FS.writeFile(path, bytes);
    }

    function remove(path) {
        try {
            FS.unlink(path);
        } catch (error) {
            // Nothing was there.
        }
    }

    // The files of a folder, as names, without the hidden ones.
    function list(folder) {
        try {
            return FS.readdir(folder).filter((name) => name[0] !== "." && FS.isFile(FS.stat(folder + "/" + name).mode));
        } catch (error) {
            return [];
        }
    }

    // True when something changed since the last commit, for the writes no commit asked
    // for (the options file, screenshots, the log); after a refusal, only once the
    // browser has had some seconds to make room.
    function changed() {
        if (!state.kept || performance.now() - state.failedAt < 10000) return false;
        const local = localSet();
        if (local.size !== state.stored.size) return true;
        for (const [path, file] of local) if (state.stored.get(path) !== file.time) return true;
        return false;
    }

    return { HOME, own, mount, commit, startCommit, reason, read, write, remove, list, changed,
             get kept() { return state.kept; } };
})();
