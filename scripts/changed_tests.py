#!/usr/bin/env python3
"""Prints the ctest selection (a -R regular expression) that covers what the working tree changed.

    scripts/changed_tests.py BUILD_DIR [BASE]    BASE defaults to HEAD; untracked files count too

A test file that changed selects its own suites. A source or header that changed selects every
test file whose object depends on it (the header of a changed .cpp stands for it), as the build's
own dependency records (`ninja -t deps`) say; a file no test includes stands for the files that
include it, the nearest ones that some test does include. A QML view selects the tests of its screen (the
view's name without "View") and the test that loads every view. A changed end-to-end script
selects that check; a change to their shared library selects them all. Prints nothing when no
test covers the change.
"""
import os
import re
import subprocess
import sys

SUITE = re.compile(r"^\s*(?:TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\(\s*(\w+)\s*,", re.M)
OBJECT = re.compile(r"^(?:\S+/)?CMakeFiles/\w+\.dir/(.+\.cpp)\.o: #deps")


def run(args, cwd):
    return subprocess.run(args, cwd=cwd, check=True, capture_output=True, text=True).stdout


def changed_files(root, base):
    tracked = run(["git", "diff", "--name-only", base, "--"], root).split()
    untracked = run(["git", "ls-files", "--others", "--exclude-standard"], root).split()
    return sorted(set(tracked + untracked))


def dependencies(root, build):
    """Source (relative to the checkout) -> the checkout's files its object includes."""
    deps, current = {}, None
    for line in run(["ninja", "-C", build, "-t", "deps"], root).splitlines():
        match = OBJECT.match(line)
        if match:
            sources = list(source_of(root, match.group(1)))
            current = sources[0] if sources else None
            if current is not None:
                deps[current] = set()
        elif not line.strip():
            current = None
        elif current is not None:
            path = os.path.normpath(os.path.join(build, line.strip()))
            rel = os.path.relpath(path, root)
            if not rel.startswith(".."):
                deps[current].add(rel)
    return deps


def source_of(root, object_source):
    """The checkout's file an object was compiled from (its path under some source folder)."""
    for folder in ("", "src", "tests", "tools", "host", "bench"):
        path = os.path.normpath(os.path.join(folder, object_source))
        if os.path.isfile(os.path.join(root, path)):
            yield path
            return


def suites_of(root, test_file):
    try:
        with open(os.path.join(root, test_file), encoding="utf-8") as f:
            return set(SUITE.findall(f.read()))
    except OSError:
        return set()


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(sys.argv[1])
    base = sys.argv[2] if len(sys.argv) > 2 else "HEAD"
    every = dependencies(root, build)
    deps = {f: d for f, d in every.items() if re.match(r"tests/(unit|ui)/.*Test\.cpp$", f)}
    by_stem, users = {}, {}
    for source, files in every.items():
        for f in files:
            stem = os.path.splitext(f)[0]
            if source in deps:
                by_stem.setdefault(stem, set()).add(source)
            elif stem != os.path.splitext(source)[0]:
                users.setdefault(stem, set()).add(os.path.splitext(source)[0])

    def tests_for(stem):
        """The test files of the nearest files, from STEM outwards, that tests include."""
        level, seen = {stem}, {stem}
        for _ in range(4):
            found = set().union(*(by_stem.get(s, set()) for s in level))
            if found:
                return found
            level = set().union(*(users.get(s, set()) for s in level)) - seen
            seen |= level
        return set()

    test_files, e2e = set(), set()
    for path in changed_files(root, base):
        stem, ext = os.path.splitext(path)
        name = os.path.basename(stem)
        if path.startswith("tests/e2e/lib/"):
            e2e.add("[^.]+")
        elif path.startswith("tests/e2e/") and ext == ".sh":
            e2e.add(re.escape(name))
        elif path in deps:
            test_files.add(path)
        elif ext in (".cpp", ".h"):
            test_files |= tests_for(stem)
        elif ext == ".qml":
            screen = os.path.join(os.path.dirname(stem), re.sub(r"View$", "", name))
            test_files |= tests_for(screen)
            test_files |= {t for t in deps if os.path.basename(t) == "QmlViewsTest.cpp"}

    suites = set()
    for test_file in test_files:
        suites |= suites_of(root, test_file)
    parts = []
    if suites:
        parts.append(r"^([^/]+/)?(%s)\." % "|".join(sorted(suites)))
    if e2e:
        parts.append(r"^e2e\.(%s)(\.|$)" % "|".join(sorted(e2e)))
    print("|".join(parts))


if __name__ == "__main__":
    main()
