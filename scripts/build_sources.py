"""The files the build compiles, as the build lists them.

cmake/Layers.cmake writes BUILD/veldran-sources.json when the build is
configured: every target with its type, its folder, whether it is a test
program (a program that links GoogleTest), its sources and the headers
below its folder (hidden folders included). The checks read the tree's
code from it, and the compiles themselves from BUILD/compile_commands.json.
Paths here are relative to the top of the tree.
"""
import contextlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

import cxx_source

top = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
default_build = os.path.join("build", "test")
list_name = "veldran-sources.json"


class NotConfigured(Exception):
    """BUILD holds no source list of this tree."""


class Target:
    def __init__(self, name, kind, folder, test, sources, headers):
        self.name = name
        self.kind = kind
        self.folder = folder
        self.test = test
        self.sources = list(sources)
        self.headers = list(headers)

    def files(self):
        """Its sources and headers that the compilers read as C or C++."""
        return [f for f in self.sources + self.headers if cxx_source.is_source(f)]


class Sources:
    """The targets of one configured build, with any planted beside them."""

    def __init__(self, targets, build=None):
        self.targets = list(targets)
        self.build = build

    @classmethod
    def load(cls, build, tree=top):
        """The sources of the build of `tree` (this tree unless given) in
        the folder `build`."""
        path = os.path.join(build, list_name)
        if not os.path.isfile(path):
            raise NotConfigured("%s is not configured (no %s): configure it with cmake -S %s -B %s"
                                % (build, list_name, tree, build))
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        if os.path.realpath(data.get("top", "")) != os.path.realpath(tree):
            raise NotConfigured("%s is the build of another tree (%s), not of %s" % (build, data.get("top"), tree))

        def rel(path):
            r = os.path.relpath(path, tree)
            return path if r.startswith("..") else r

        targets = [Target(t["name"], t["type"], rel(t["folder"]), bool(t["test"]),
                          [rel(s) for s in t["sources"]], [rel(h) for h in t["headers"]])
                   for t in data["targets"]]
        gone = next((p for t in data["targets"] for p in t["sources"] + t["headers"] if not os.path.isfile(p)), None)
        if gone:
            raise NotConfigured("%s lists %s, which is not there: configure it again (cmake %s)" % (build, gone, build))
        return cls(targets, build)

    def with_targets(self, planted):
        """These sources with the planted targets beside them."""
        return Sources(self.targets + list(planted), self.build)

    def product_files(self):
        """Every file a target that is no test program compiles or holds
        below its folder, sorted."""
        return sorted({f for t in self.targets if not t.test for f in t.files()})

    def test_files(self):
        """The files of the test programs that no other target has."""
        return sorted({f for t in self.targets if t.test for f in t.files()} - set(self.product_files()))

    def files(self):
        return sorted({f for t in self.targets for f in t.files()})

    def compile_commands(self):
        """The compiles of BUILD/compile_commands.json, or [] when there are
        none."""
        path = os.path.join(self.build, "compile_commands.json") if self.build else ""
        if not path or not os.path.isfile(path):
            return []
        with open(path, encoding="utf-8") as f:
            return json.load(f)


def build_folder(word=None):
    """The build folder a check was given, build/test of the tree unless
    given."""
    return os.path.abspath(word) if word else os.path.join(top, default_build)


def load_or_exit(check, word=None):
    """The build's sources, or the check ends with exit code 2 saying the
    build is not configured."""
    try:
        return Sources.load(build_folder(word))
    except (NotConfigured, ValueError, KeyError) as e:
        print("%s: %s" % (check, e), file=sys.stderr)
        sys.exit(2)


@contextlib.contextmanager
def scratch_build(files):
    """The sources of a scratch project, configured (not built) in a
    temporary folder of its own that it removes after: its targets are made
    with cmake/Layers.cmake, as the tree makes its own. `files` maps each
    path of the project to its text; each folder with a CMakeLists.txt is
    added to the build. Paths of the sources are relative to the project's
    top, as they would be in the tree. The test programs link stand-ins of
    GoogleTest and of the simulator."""
    scratch = tempfile.mkdtemp(prefix="veldran-plants-")
    try:
        folders = sorted(os.path.dirname(p) for p in files if os.path.basename(p) == "CMakeLists.txt")
        main = ["cmake_minimum_required(VERSION 3.25)", "project(planted LANGUAGES CXX)", "include(GoogleTest)",
                "add_library(GTest::gmock INTERFACE IMPORTED)", "add_library(GTest::gtest_main INTERFACE IMPORTED)",
                "add_library(simulator INTERFACE IMPORTED)", "add_library(sim_select INTERFACE IMPORTED)",
                "include(\"%s\")" % os.path.join(top, "cmake", "Layers.cmake")]
        main += ["add_subdirectory(%s)" % f for f in folders]
        texts = dict(files)
        texts["CMakeLists.txt"] = "\n".join(main) + "\n"
        for path, text in texts.items():
            os.makedirs(os.path.join(scratch, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(scratch, path), "w", encoding="utf-8") as f:
                f.write(text)
        build = os.path.join(scratch, "build")
        run = subprocess.run(["cmake", "-S", scratch, "-B", build], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, universal_newlines=True)
        if run.returncode != 0:
            raise NotConfigured("the scratch project of the plants did not configure:\n" + run.stdout)
        yield Sources.load(build, scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
