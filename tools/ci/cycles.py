#!/usr/bin/env python3
"""Lists the cycles of use between the units of a source tree and fails on any not allowed,
and on any choice of system, compiler or processor made outside its seam.

A unit is a .cpp with its header: same folder, same base name (either may be alone).
A unit uses another when one of its files, source or header, includes the other's
header. Every strongly connected component of more than one unit is printed; the run
fails unless each one is made of exactly one allowed group: every unit in it belongs to
the group, and each of the group's patterns names at least one of its units.

Outside platform/, no #if may test a system, compiler or processor macro (tests ask
tests/support/OnSystem.h instead); and only a processor's own files (*_x86_64.cpp and
the like) may hold a target attribute or ask the processor what it supports.

Only tests include the testing header (platform/Testing.h), whose switches no program
may reach.

Usage: cycles.py [ROOT]   (ROOT defaults to the repository this script sits in)
"""
import os
import re
import sys

# The cycles the design needs. Each is documented in the code where it starts.
ALLOWED = [
    # The notifications: a scene's handler reaches scene objects through commands,
    # and the scene objects notify their handlers.
    ("command/Notify", {"command/Notify", "scene/*"}),
    # Carried icons: the inventory shows and animates icons, and an icon's deletion drops
    # the inventory items that carry it.
    ("ui/Icon with ui/Inventory", {"ui/Icon", "ui/Inventory"}),
    # The log's echo through input: the console draws and pumps input while it logs.
    ("console/ with frame/Input", {"console/*", "frame/Input"}),
]

# Folders left out: builds, tests and packaging.
SKIPPED = {"build", "tests", "dist"}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)

# Macros that name a system, a compiler or a processor: the predefined ones of the form
# __name__ (but the language's own), and the systems' _WIN32 family.
CHOICE = re.compile(r'^\s*#\s*(?:if|ifdef|ifndef|elif)\b(.*)$', re.MULTILINE)
CHOICE_MACRO = re.compile(r'\b(_WIN32|_WIN64|_MSC_VER|__(?!cplusplus__|has_include__|has_cpp_attribute__)\w+__)\b')
PROCESSOR_ONLY = re.compile(r'__attribute__\s*\(\(\s*target\s*\(|__builtin_cpu_')
PROCESSOR_FILE = re.compile(r'_(x86_64|aarch64|arm|wasm)\.cpp$')
# The one file where tests learn what they run on.
CHOICE_HELPER = "tests/support/OnSystem.h"
# The switches for tests only.
TESTING_HEADER = "platform/Testing.h"


def collect_units(root):
    """Maps each unit name (folder/Base) to the files that make it up."""
    units = {}
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        if rel == ".":
            dirs[:] = sorted(d for d in dirs if d not in SKIPPED and not d.startswith("."))
        else:
            dirs.sort()
        for name in sorted(files):
            base, ext = os.path.splitext(name)
            if ext not in (".cpp", ".h"):
                continue
            path = os.path.normpath(os.path.join(rel, name)).replace(os.sep, "/")
            unit = path[: -len(ext)]
            units.setdefault(unit, []).append(path)
    return units


def unit_of_header(include, including_file, units):
    """The unit whose header an include line names, or None for any other file."""
    candidates = [include, os.path.join(os.path.dirname(including_file), include)]
    for candidate in candidates:
        candidate = os.path.normpath(candidate).replace(os.sep, "/")
        if candidate.endswith(".h") and candidate[:-2] in units:
            return candidate[:-2]
    return None


def collect_edges(root, units):
    edges = {unit: set() for unit in units}
    for unit, files in units.items():
        for path in files:
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
                text = source.read()
            for include in INCLUDE.findall(text):
                used = unit_of_header(include, path, units)
                if used is not None and used != unit:
                    edges[unit].add(used)
    return edges


def strongly_connected(edges):
    """Tarjan's algorithm, iterative so that deep trees need no recursion limit."""
    index = {}
    low = {}
    on_stack = set()
    stack = []
    components = []
    counter = 0
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for succ in successors:
                if succ not in index:
                    index[succ] = low[succ] = counter
                    counter += 1
                    stack.append(succ)
                    on_stack.add(succ)
                    work.append((succ, iter(sorted(edges[succ]))))
                    advanced = True
                    break
                if succ in on_stack:
                    low[node] = min(low[node], index[succ])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                components.append(sorted(component))
    return components


def matches(pattern, unit):
    if pattern.endswith("/*"):
        return unit.startswith(pattern[:-1])
    return unit == pattern


def allowed_group(component):
    for name, patterns in ALLOWED:
        inside = all(any(matches(p, unit) for p in patterns) for unit in component)
        covered = all(any(matches(p, unit) for unit in component) for p in patterns)
        if inside and covered:
            return name
    return None


def source_files(root, skipped=("build",)):
    """Each C or C++ source under root, in a stable order, as (path, text); the top
    folders named in `skipped` and hidden ones are passed over."""
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root).replace(os.sep, "/")
        if rel == ".":
            dirs[:] = sorted(d for d in dirs if d not in skipped and not d.startswith("."))
        else:
            dirs.sort()
        for name in sorted(files):
            if os.path.splitext(name)[1] not in (".cpp", ".h", ".c", ".cc"):
                continue
            path = os.path.normpath(os.path.join(rel, name)).replace(os.sep, "/")
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
                yield path, source.read()


def misplaced_choices(root):
    """Each line outside its seam that chooses by system, compiler or processor."""
    found = []
    for path, text in source_files(root):
        name = os.path.basename(path)

        def line_of(match):
            return text.count("\n", 0, match.start()) + 1

        if not path.startswith("platform/") and path != CHOICE_HELPER:
            for match in CHOICE.finditer(text):
                macro = CHOICE_MACRO.search(match.group(1))
                if macro:
                    found.append(f"{path}:{line_of(match)}: #if on {macro.group(1)} outside platform/")
        if not PROCESSOR_FILE.search(name):
            for match in PROCESSOR_ONLY.finditer(text):
                found.append(f"{path}:{line_of(match)}: processor-specific code outside a processor's file")
    return found


def testing_includes(root):
    """Each line outside tests/ that includes the testing header."""
    found = []
    for path, text in source_files(root, ("build", "tests")):
        for match in INCLUDE.finditer(text):
            named = os.path.normpath(os.path.join(os.path.dirname(path), match.group(1))).replace(os.sep, "/")
            if TESTING_HEADER in (match.group(1), named):
                found.append(f"{path}:{text.count(chr(10), 0, match.start(1)) + 1}: includes {TESTING_HEADER}")
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    choices = misplaced_choices(root)
    for choice in choices:
        print(choice)
    testing = testing_includes(root)
    for line in testing:
        print(line)
    units = collect_units(root)
    edges = collect_edges(root, units)
    cycles = [c for c in strongly_connected(edges) if len(c) > 1]
    failed = False
    for component in sorted(cycles):
        group = allowed_group(component)
        verdict = f"allowed ({group})" if group else "NOT ALLOWED"
        failed = failed or group is None
        print(f"cycle of {len(component)} units, {verdict}:")
        members = set(component)
        for unit in component:
            used = sorted(edges[unit] & members)
            print(f"  {unit} -> {', '.join(used)}")
    print(f"{len(units)} units, {len(cycles)} cycles, "
          + ("failed: a cycle of use that is not allowed" if failed else "all allowed"))
    if choices:
        print("failed: a choice of system, compiler or processor outside its seam")
    if testing:
        print("failed: the testing header included outside tests/")
    return 1 if failed or choices or testing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
