#!/usr/bin/env python3
"""Puts single-line faults into a scratch copy of the tree, one at a time, and tells
which the tests catch.

    tools/faults/run.py [--worktree] [--list FILE] [NAME...]

The copy is of the last commit (with --worktree: the tracked files as they are now, to
try a change before committing it), kept with its build in /tmp/bix2-faults so that
later runs build only what changed; the real tree is never written. Each fault, from
tools/faults/list (or FILE; only those whose names contain a NAME), is applied, the
binaries that cover it are built and run, and the original line is put back. A fault
is "caught" when one of those runs fails, "MISSED" when all pass, "broken" when the
tree does not build with it, and "gone" when its line is no longer in the file. The
covering runs are first checked to pass on the clean copy. Not part of CI.
"""
import argparse
import io
import os
import subprocess
import sys
import tarfile

ROOT = subprocess.run(["git", "rev-parse", "--show-toplevel"], capture_output=True, text=True,
                      check=True, cwd=os.path.dirname(os.path.abspath(__file__))).stdout.strip()
SCRATCH = os.path.join("/tmp", "bix2-faults-" + str(os.getuid()))
SRC, BUILD = os.path.join(SCRATCH, "src"), os.path.join(SCRATCH, "build")


def read_list(path):
    """Blocks of `name:`, `file:`, `from:`, `to:`, `tests:` lines, blank-line separated;
    `\\n` in from/to stands for a line break, and `to:` may be empty (the line dropped)."""
    faults, fault = [], {}
    for line in open(path, encoding="utf-8").read().splitlines() + [""]:
        if line.startswith("#"):
            continue
        if not line.strip():
            if fault:
                faults.append(fault)
            fault = {}
            continue
        key, _, value = line.partition(":")
        value = value[1:] if value.startswith(" ") else value
        fault[key.strip()] = value.replace("\\n", "\n") if key in ("from", "to") else value.strip()
    return faults


def tracked_files(worktree):
    """Path to bytes of every tracked file, at HEAD or as it is in the working tree."""
    if not worktree:
        archive = subprocess.run(["git", "archive", "--format=tar", "HEAD"], cwd=ROOT, capture_output=True,
                                 check=True).stdout
        with tarfile.open(fileobj=io.BytesIO(archive)) as tar:
            return {m.name: tar.extractfile(m).read() for m in tar.getmembers() if m.isfile()}
    names = subprocess.run(["git", "ls-files", "-z"], cwd=ROOT, capture_output=True, check=True).stdout
    files = {}
    for name in names.decode().split("\0"):
        path = os.path.join(ROOT, name)
        if name and os.path.isfile(path) and not os.path.islink(path):
            files[name] = open(path, "rb").read()
    return files


def sync(files):
    """Makes SRC hold exactly `files`, rewriting only those that differ, so that the
    build's timestamps see only real changes."""
    for name, data in files.items():
        path = os.path.join(SRC, name)
        if os.path.isfile(path) and open(path, "rb").read() == data:
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)
        mode = 0o755 if data.startswith(b"#!") else 0o644
        os.chmod(path, mode)
    for folder, _, names in os.walk(SRC):
        for n in names:
            rel = os.path.relpath(os.path.join(folder, n), SRC)
            if rel not in files:
                os.remove(os.path.join(folder, n))


def runs_of(fault):
    """(binary, gtest filter) pairs from `tests: binary:filter binary ...`."""
    out = []
    for item in fault["tests"].split():
        binary, _, pattern = item.partition(":")
        out.append((binary, pattern or "*"))
    return out


def build(binaries, log):
    cmd = ["nice", "-n", "5", "cmake", "--build", BUILD, "-j2", "--target"] + sorted(set(binaries))
    return subprocess.run(cmd, stdout=log, stderr=subprocess.STDOUT).returncode == 0


def failing(runs, log):
    """The first run that fails, as "binary:filter"; empty when all pass."""
    for binary, pattern in runs:
        path = os.path.join(BUILD, "tests", binary)
        try:
            result = subprocess.run([path, "--gtest_filter=" + pattern, "--gtest_brief=1"], cwd=BUILD, stdout=log,
                                    stderr=subprocess.STDOUT, timeout=900)
        except subprocess.TimeoutExpired:
            return binary + ":" + pattern
        if result.returncode != 0:
            return binary + ":" + pattern
    return ""


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--worktree", action="store_true")
    parser.add_argument("--list", default=os.path.join(ROOT, "tools", "faults", "list"))
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()
    faults = [f for f in read_list(args.list) if not args.names or any(n in f["name"] for n in args.names)]
    os.makedirs(SRC, exist_ok=True)
    sync(tracked_files(args.worktree))
    log_path = os.path.join(SCRATCH, "log.txt")
    log = open(log_path, "w")
    if not os.path.exists(os.path.join(BUILD, "build.ninja")):
        subprocess.run(["cmake", "-S", SRC, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo"],
                       stdout=log, stderr=subprocess.STDOUT, check=True)
    all_runs = sorted({r for f in faults for r in runs_of(f)})
    if not build([b for b, _ in all_runs], log):
        print("the clean copy does not build; see " + log_path)
        return 1
    if bad := failing(all_runs, log):
        print(f"the clean copy fails {bad}; see {log_path}")
        return 1
    missed = 0
    for fault in faults:
        path = os.path.join(SRC, fault["file"])
        original = open(path, encoding="utf-8").read()
        if original.count(fault["from"]) != 1:
            print("gone    " + fault["name"], flush=True)
            continue
        print("-- " + fault["name"], file=log, flush=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(original.replace(fault["from"], fault["to"]))
        runs = runs_of(fault)
        try:
            if not build([b for b, _ in runs], log):
                verdict = "broken"
            elif not failing(runs, log):
                verdict = "MISSED"
                missed += 1
            else:
                verdict = "caught"
        finally:
            with open(path, "w", encoding="utf-8") as out:
                out.write(original)
        print(f"{verdict:8}{fault['name']}", flush=True)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
