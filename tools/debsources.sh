# Fetches the Debian source packages of what this machine has installed, for the
# prefixes that build the libraries for another system from the same versions.
# Usage: . tools/debsources.sh; debian_sources WORK SOURCE=VERSION...
#   The sources are unpacked in WORK/src; WORK/apt holds a private apt state, so apt's
#   own configuration and state stay untouched.
# Usage: installed_sources PACKAGE...   prints SOURCE=VERSION of each installed package.
installed_sources() {
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${source:Package}=${source:Version}\n' "$pkg"
    done
}

debian_sources() {
    local work=$1
    shift
    # A private source list for the archive that serves this machine's packages,
    # derived from apt's own configuration.
    mkdir -p "$work/apt/parts" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
    apt-get indextargets --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
        awk '$1 == "deb" && !seen[$2 " " $3 " " $4]++ { print "deb-src " $2 " " $3 " " $4 }' >"$work/apt/sources.list"
    local apt_private=(-o "Dir::Etc::sourcelist=$work/apt/sources.list" -o "Dir::Etc::sourceparts=$work/apt/parts"
                       -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" -o "Dir::Cache::pkgcache="
                       -o "Dir::Cache::srcpkgcache=" -o "APT::Sandbox::User=root")
    apt-get "${apt_private[@]}" -qq update
    # The exact version installed here; when the archive has moved past it (security
    # updates replace the version they fix, and not every mirror serves their sources),
    # the newest version whose sources can be fetched.
    local src found version
    for src in "$@"; do
        (cd "$work/src" && apt-get "${apt_private[@]}" -qq source "$src" >/dev/null 2>&1) && continue
        found=""
        for version in $(apt-cache "${apt_private[@]}" showsrc "${src%%=*}" | sed -n 's/^Version: //p' | sort -rV); do
            if (cd "$work/src" && apt-get "${apt_private[@]}" -qq source "${src%%=*}=$version" >/dev/null 2>&1); then
                found=$version
                break
            fi
        done
        [ -n "$found" ] || { echo "No sources of ${src%%=*} could be fetched" >&2; return 1; }
        echo "Sources of ${src%%=*}: $found (this machine has ${src#*=})"
    done
}

# The unpacked source folder of a source package.
source_folder() { find "$1/src" -maxdepth 1 -mindepth 1 -type d -name "$2-[0-9]*" | head -n1; }
