# The toolchain's environment for the browser build.
# emcc finds its JavaScript helpers (acorn) among Debian's node modules.
export NODE_PATH=/usr/share/nodejs
web_cache=${BIX2_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bix2-web}
