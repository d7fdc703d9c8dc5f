#!/usr/bin/env bash
# Lays out the page's static files: the game's build output from RUN_DIR, the page, its
# service worker and manifest, and the icons.
# Usage: tools/web/page.sh RUN_DIR OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
run=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
cp "$run/game.js" "$run/game.wasm" "$run/game.data" "$out/"
cp "$here"/page/index.html "$here"/page/page.js "$here"/page/storage.js "$here"/page/speech.js "$here"/page/page.css \
    "$here"/page/manifest.webmanifest "$out/"
cp "$root/dist/icons/128x128.png" "$out/icon-128.png"
cp "$root/dist/icons/256x256.png" "$out/icon-256.png"
# The build's list: the page checks that the game's three files are of one build.
python3 - "$out" <<'EOF_BUILD'
import base64, hashlib, json, sys
out = sys.argv[1]
files, whole = {}, hashlib.sha256()
for name in ("game.js", "game.wasm", "game.data"):
    data = open(f"{out}/{name}", "rb").read()
    whole.update(data)
    files[name] = {"size": len(data), "sha256": base64.b64encode(hashlib.sha256(data).digest()).decode()}
json.dump({"version": whole.hexdigest()[:16], "files": files}, open(f"{out}/build.json", "w"))
EOF_BUILD
# The service worker caches this build's files under the build's own name, so a new
# build replaces them on the next visit.
files=$(cd "$out" && find . -type f ! -name sw.js | sed 's|^\./||' | sort)
version=$(cd "$out" && sha256sum $files | sha256sum | cut -c1-16)
list=$(printf '"%s", ' "./" $files)
# Each file's digest, which the worker's install checks: a host caught half-way between
# two builds fails the install, and the worker before keeps its own build whole.
integrity=$(cd "$out" && python3 -c '
import base64, hashlib, sys
print(", ".join("\"%s\": \"sha256-%s\"" % (f, base64.b64encode(hashlib.sha256(open(f, "rb").read()).digest()).decode())
                for f in sys.argv[1:]))' $files)
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|${list%, }|" -e "s|@INTEGRITY@|$integrity|" \
    "$here/page/sw.js" >"$out/sw.js"
