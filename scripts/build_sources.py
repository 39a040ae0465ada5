"""The files the build compiles, as the build lists them.

cmake/Layers.cmake writes BUILD/veldran-sources.json when the build is
configured: every target with its type, its folder, whether it is a test
program (a program that links GoogleTest), its sources and the headers
below its folder (hidden folders included). The checks read the tree's
code from it, and the compiles themselves from BUILD/compile_commands.json.
Paths here are relative to the top of the tree.
"""
import json
import os
import sys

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


def _relative(path):
    rel = os.path.relpath(path, top)
    return path if rel.startswith("..") else rel


class Sources:
    """The targets of one configured build, with any planted beside them."""

    def __init__(self, targets, build=None):
        self.targets = list(targets)
        self.build = build

    @classmethod
    def load(cls, build):
        path = os.path.join(build, list_name)
        if not os.path.isfile(path):
            raise NotConfigured("%s is not configured (no %s): configure it with cmake -S %s -B %s"
                                % (build, list_name, top, build))
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        if os.path.realpath(data.get("top", "")) != os.path.realpath(top):
            raise NotConfigured("%s is the build of another tree (%s), not of %s" % (build, data.get("top"), top))
        targets = [Target(t["name"], t["type"], _relative(t["folder"]), bool(t["test"]),
                          [_relative(s) for s in t["sources"]], [_relative(h) for h in t["headers"]])
                   for t in data["targets"]]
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
