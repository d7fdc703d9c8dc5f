#!/usr/bin/env python3
"""The cycle check on small trees made here: what it prints and how it exits."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "ci", "cycles.py")


def make_tree(root, files):
    """files: path -> list of headers the file includes, or the file's text."""
    for path, includes in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            if isinstance(includes, str):
                out.write(includes)
                continue
            for header in includes:
                out.write(f'#include "{header}"\n')
            out.write("#include <cstdint>\n")


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        make_tree(root, files)
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return done.returncode, done.stdout


# The two cycles the engine's design keeps, as a small tree.
ALLOWED_TREE = {
    "command/Notify.h": [],
    "command/Notify.cpp": ["command/Notify.h", "scene/Scene.h"],
    "scene/Scene.h": [],
    "scene/Scene.cpp": ["scene/Scene.h", "command/Notify.h", "scene/SceneObject.h"],
    "scene/SceneObject.h": [],
    "scene/SceneObject.cpp": ["scene/SceneObject.h", "scene/Scene.h"],
    "console/Console.h": [],
    "console/Console.cpp": ["console/Console.h", "frame/Input.h"],
    "frame/Input.h": [],
    "frame/Input.cpp": ["frame/Input.h", "console/Console.h"],
    "engine/Engine.h": [],
    "engine/Engine.cpp": ["engine/Engine.h"],
}


class CycleCheck(unittest.TestCase):
    def test_allowed_cycles_pass_and_are_listed(self):
        code, out = run_check(ALLOWED_TREE)
        self.assertEqual(code, 0, out)
        self.assertIn("cycle of 2 units, allowed (console/ with frame/Input):", out)
        self.assertIn("cycle of 3 units, allowed (command/Notify):", out)
        self.assertIn("  command/Notify -> scene/Scene\n", out)
        self.assertTrue(out.endswith("2 cycles, all allowed\n"), out)

    def test_violations_fail(self):
        cases = {
            # The core reaching back into an element kind.
            "core into a kind": {"engine/Engine.cpp": ["engine/Engine.h", "scene/Scene.h"],
                                 "scene/Scene.cpp": ["scene/Scene.h", "command/Notify.h", "engine/Engine.h",
                                                     "scene/SceneObject.h"]},
            # A header's include is a use too.
            "through a header": {"engine/Engine.h": ["frame/Input.h"],
                                 "frame/Input.cpp": ["frame/Input.h", "console/Console.h", "engine/Engine.h"]},
            # Only part of an allowed group, with a unit from outside it.
            "allowed folder plus a stranger": {"scene/SceneObject.cpp": ["scene/SceneObject.h", "engine/Engine.h"],
                                               "engine/Engine.cpp": ["engine/Engine.h", "scene/SceneObject.h"]},
            # Two allowed groups joined into one cycle.
            "allowed groups merged": {"frame/Input.cpp": ["frame/Input.h", "console/Console.h", "command/Notify.h"],
                                      "scene/Scene.cpp": ["scene/Scene.h", "command/Notify.h",
                                                          "scene/SceneObject.h", "frame/Input.h"]},
            # The same folder, reached by a relative include.
            "relative include": {"engine/Engine.cpp": ["Engine.h", "Window.h"],
                                 "engine/Window.h": [], "engine/Window.cpp": ["Window.h", "Engine.h"]},
        }
        for name, change in cases.items():
            with self.subTest(name):
                code, out = run_check({**ALLOWED_TREE, **change})
                self.assertEqual(code, 1, out)
                self.assertIn("NOT ALLOWED", out)
                self.assertTrue(out.endswith("failed: a cycle of use that is not allowed\n"), out)

    def test_a_lone_allowed_unit_and_other_files_make_no_cycle(self):
        code, out = run_check({
            "frame/Input.cpp": ["frame/Input.h", "frame/Input.h", "<vector>"],
            "frame/Input.h": ["frame/Input.h"],
            "engine/Lists.h": ["engine/Missing.h"],
            "tests/frame/InputTest.cpp": ["frame/Input.h"],
            "frame/Input.txt": ["engine/Lists.h"],
        })
        self.assertEqual(code, 0, out)
        self.assertEqual(out, "2 units, 0 cycles, all allowed\n")


class SeamCheck(unittest.TestCase):
    def test_choices_outside_their_seam_fail_and_name_their_line(self):
        cases = [
            # (path, text, the line it reports or None when allowed)
            ("engine/Log.cpp", "int a;\n#ifdef _WIN32\n#endif\n", "engine/Log.cpp:2: #if on _WIN32 outside platform/"),
            ("scene/Scene.h", "#if defined(__linux__) || X\n#endif\n", "scene/Scene.h:1: #if on __linux__"),
            ("ui/Verb.cpp", "#  elif __x86_64__\n", "ui/Verb.cpp:1: #if on __x86_64__"),
            ("tests/graph/T.cpp", "#ifndef __SANITIZE_ADDRESS__\n#endif\n", "tests/graph/T.cpp:1: #if on __SANITIZE_ADDRESS__"),
            ("platform/graph/Fade.cpp", "__attribute__((target(\"avx2\"))) void F();\n",
             "platform/graph/Fade.cpp:1: processor-specific code outside a processor's file"),
            ("engine/Cpu.cpp", "bool b = __builtin_cpu_supports(\"avx2\");\n",
             "engine/Cpu.cpp:1: processor-specific code outside a processor's file"),
            # Allowed: the system's seam, the tests' helper, a processor's own file, and
            # conditions that name no system.
            ("platform/SystemWindows.cpp", "#ifdef _WIN32\n#endif\n", None),
            ("tests/support/OnSystem.h", "#ifdef _WIN32\n#endif\n", None),
            ("platform/graph/Simd_x86_64.cpp", "__attribute__((target(\"avx2\"))) void F() { __builtin_cpu_init(); }\n", None),
            ("engine/Debug.h", "#ifndef NDEBUG\n#if __cplusplus >= 202002L\n#endif\n#endif\n// _WIN32 in words\n", None),
        ]
        for path, text, report in cases:
            with self.subTest(path):
                code, out = run_check({**ALLOWED_TREE, path: text})
                if report is None:
                    self.assertEqual(code, 0, out)
                    self.assertNotIn("outside", out)
                else:
                    self.assertEqual(code, 1, out)
                    self.assertIn(report, out)
                    self.assertTrue(out.endswith("failed: a choice of system, compiler or processor outside its seam\n"),
                                    out)


class TestingHeaderCheck(unittest.TestCase):
    def test_only_tests_include_the_testing_header(self):
        cases = [
            # (path, text, the line it reports or None when allowed)
            ("frame/Frame.cpp", "#include <vector>\n\n#include \"platform/Testing.h\"\n",
             "frame/Frame.cpp:3: includes platform/Testing.h"),
            ("platform/SystemPosix.cpp", "#include \"Testing.h\"\n", "platform/SystemPosix.cpp:1: includes"),
            ("tools/bench/Probe.h", "  #  include \"platform/Testing.h\"\n", "tools/bench/Probe.h:1: includes"),
            ("tests/platform/WriteTest.cpp", "#include \"platform/Testing.h\"\n", None),
            ("tests/support/Fixture.h", "#include \"platform/Testing.h\"\n", None),
            ("engine/Engine.cpp", "#include \"engine/Testing.h\"\n// platform/Testing.h in words\n", None),
        ]
        for path, text, report in cases:
            with self.subTest(path):
                code, out = run_check({**ALLOWED_TREE, path: text})
                if report is None:
                    self.assertEqual(code, 0, out)
                    self.assertNotIn("includes", out)
                else:
                    self.assertEqual(code, 1, out)
                    self.assertIn(report, out)
                    self.assertTrue(out.endswith("failed: the testing header included outside tests/\n"), out)


if __name__ == "__main__":
    unittest.main()
