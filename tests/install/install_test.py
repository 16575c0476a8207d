#!/usr/bin/env python3
"""The install as a packager takes it: the runtime and development components split the files
between them with nothing left over, DESTDIR puts everything under it, the library carries no
RUNPATH and the programs none under /usr, and a CMake project finds the installed library with
find_package(trevolo CONFIG) and runs on the simulated machine.

    install_test.py --source DIR --build DIR --cmake CMAKE --generator GEN --cc CC --cxx CXX
                    [--cflags FLAGS]
"""
import argparse
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

ARGS = None
PROGRAMS = ["kestrin", "zorvane", "dallix", "trevolo-reg", "trevolo-io"]


def cache_value(name):
    with open(os.path.join(ARGS.build, "CMakeCache.txt")) as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition("=")
            if key.split(":")[0] == name:
                return value
    raise KeyError(name)


def install(destination, component=None, destdir=None):
    """Installs the build into `destination` (a prefix, or with destdir the DESTDIR) and returns
    the files it put there, relative to it."""
    command = [ARGS.cmake, "--install", ARGS.build]
    env = dict(os.environ)
    if destdir:
        env["DESTDIR"] = destination
    else:
        command += ["--prefix", destination]
    if component:
        command += ["--component", component]
    subprocess.run(command, env=env, check=True, capture_output=True)
    found = set()
    for top, _, files in os.walk(destination):
        for name in files:
            found.add(os.path.relpath(os.path.join(top, name), destination))
    return found


def run(command, **kwargs):
    p = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if p.returncode != 0:
        raise AssertionError("%s failed (%d):\n%s%s" % (command, p.returncode, p.stdout, p.stderr))
    return p.stdout


class Install(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp()
        cls.libdir = cache_value("CMAKE_INSTALL_LIBDIR")
        cls.everything = install(os.path.join(cls.tmp, "all"))
        cls.runtime = install(os.path.join(cls.tmp, "runtime"), "runtime")
        cls.development = install(os.path.join(cls.tmp, "development"), "development")
        cls.python = install(os.path.join(cls.tmp, "python"), "python")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def lib(self, name):
        return os.path.join(self.libdir, name)

    def test_the_components_share_out_every_file_and_no_file_twice(self):
        self.assertEqual(self.runtime | self.development | self.python, self.everything)
        self.assertEqual(self.runtime & self.development, set())
        self.assertEqual((self.runtime | self.development) & self.python, set())

    def test_python_holds_the_package_where_the_interpreter_looks(self):
        self.assertEqual(self.python,
                         {os.path.join(cache_value("TREVOLO_PYTHON_DIR"), "trevolo", "__init__.py")})

    def test_runtime_holds_what_a_user_runs(self):
        for program in PROGRAMS:
            self.assertIn("bin/" + program, self.runtime)
        for name in ("libtrevolo.so.1", "libtrevolo.so.1.0.0"):
            self.assertIn(self.lib(name), self.runtime)
        for path in ("share/doc/trevolo/LICENSE", "share/doc/trevolo/NEWS",
                     "share/man/man1/trevolo-io.1", "share/applications/kestrin.desktop",
                     "share/metainfo/%s.kestrin.metainfo.xml" % cache_value("TREVOLO_APPSTREAM_ID_PREFIX"),
                     "share/icons/hicolor/scalable/apps/kestrin.svg"):
            self.assertIn(path, self.runtime)

    def test_development_holds_what_a_build_against_the_library_needs(self):
        expected = {"include/trevolo.h", self.lib("libtrevolo.so"),
                    self.lib("pkgconfig/trevolo.pc"), self.lib("cmake/trevolo/trevoloConfig.cmake"),
                    self.lib("cmake/trevolo/trevoloConfigVersion.cmake"),
                    "share/man/man3/trevolo.3"}
        self.assertLessEqual(expected, self.development)
        self.assertFalse([f for f in self.development if f.startswith("bin/")])

    def test_the_x11_module_is_installed_with_the_programs_and_found_from_them(self):
        if not ARGS.x11:
            self.skipTest("the X11 module is not built")
        module = self.lib("trevolo/libtrevolo-x11.so")
        self.assertIn(module, self.runtime)
        installed = os.path.join(self.tmp, "all", module)
        env = {"PATH": os.environ["PATH"], "TREVOLO_BACKEND": "sim", "TREVOLO_DISPLAY": "x11"}
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        kestrin = os.path.join(self.tmp, "all", "bin", "kestrin")
        says = lambda: subprocess.run([kestrin], env=env, stdin=subprocess.DEVNULL,
                                      capture_output=True, text=True).stderr
        self.assertEqual(says(), "kestrin: cannot open the X display: DISPLAY is not set\n")
        os.rename(installed, installed + ".away")
        try:
            self.assertIn("no X11 display: %s is not installed" % installed, says())
        finally:
            os.rename(installed + ".away", installed)

    def test_destdir_puts_every_file_under_it_at_the_configured_prefix(self):
        prefix = cache_value("CMAKE_INSTALL_PREFIX").lstrip("/")
        staged = install(os.path.join(self.tmp, "stage"), destdir=True)
        self.assertEqual(staged, {os.path.join(prefix, f) for f in self.everything})

    def test_pkg_config_names_the_install_prefix_and_drops_the_system_dirs(self):
        pc = self.lib("pkgconfig/trevolo.pc")
        with open(os.path.join(self.tmp, "all", pc)) as f:
            self.assertIn("prefix=%s\n" % os.path.join(self.tmp, "all"), f.read())
        ask = lambda top: run(["pkg-config", "--cflags", "--libs", "trevolo"],
                              env=dict(os.environ, PKG_CONFIG_PATH=os.path.dirname(
                                  os.path.join(top, pc)))).split()
        top = os.path.join(self.tmp, "all")
        self.assertEqual(ask(top), ["-I" + os.path.join(top, "include"),
                                    "-L" + os.path.join(top, self.libdir), "-ltrevolo"])
        # Installed for /usr (staged), the flags are the library alone.
        stage = os.path.join(self.tmp, "usr-stage")
        env = dict(os.environ, DESTDIR=stage)
        subprocess.run([ARGS.cmake, "--install", ARGS.build, "--prefix", "/usr", "--component",
                        "development"], env=env, check=True, capture_output=True)
        self.assertEqual(ask(os.path.join(stage, "usr")), ["-ltrevolo"])

    def test_a_usr_install_of_a_build_configured_elsewhere_drops_the_runpath_and_says_so(self):
        if cache_value("CMAKE_INSTALL_PREFIX") in ("/usr", "/"):
            self.skipTest("configured for /usr")
        stage = os.path.join(self.tmp, "usr-runtime")
        p = subprocess.run([ARGS.cmake, "--install", ARGS.build, "--prefix", "/usr", "--component",
                            "runtime"], env=dict(os.environ, DESTDIR=stage), capture_output=True,
                           text=True, check=True)
        self.assertIn("configure with -DCMAKE_INSTALL_PREFIX=/usr", " ".join(p.stderr.split()))
        for program in PROGRAMS:
            self.assertEqual(dynamic_path(os.path.join(stage, "usr", "bin", program)), "", program)

    def test_the_library_carries_no_runpath(self):
        dynamic = run(["readelf", "-d", os.path.join(self.tmp, "all", self.lib("libtrevolo.so.1"))])
        self.assertNotIn("RUNPATH", dynamic)
        self.assertNotIn("RPATH", dynamic)


class CMakePackage(unittest.TestCase):
    """A small project, built against an installed copy as a user's would be."""

    PROJECT = """cmake_minimum_required(VERSION 3.25)
project(user LANGUAGES C)
find_package(trevolo 1.0 CONFIG REQUIRED)
add_executable(user user.c)
target_link_libraries(user PRIVATE trevolo::trevolo)
find_package(trevolo 2 CONFIG QUIET)
file(WRITE ${CMAKE_BINARY_DIR}/found-2 "${trevolo_FOUND}")
"""
    SOURCE = """#include <stdio.h>
#include <string.h>
#include <trevolo.h>

int main(void) {
  char state[32];
  Outport(0x80, 0x5a);
  unsigned v = Inport(0x80);
  unsigned failed = GetLastState(state);
  printf("%x %u %s %x\\n", v, failed, state, GetDallixAddress(1));
  return v == 0x5a && !failed && !strcmp(state, "OK") ? 0 : 1;
}
"""

    def test_find_package_gives_a_target_that_builds_and_runs(self):
        with tempfile.TemporaryDirectory() as tmp:
            prefix = os.path.join(tmp, "prefix")
            install(prefix, "runtime")
            install(prefix, "development")
            source, build = os.path.join(tmp, "src"), os.path.join(tmp, "build")
            os.mkdir(source)
            with open(os.path.join(source, "CMakeLists.txt"), "w") as f:
                f.write(self.PROJECT)
            with open(os.path.join(source, "user.c"), "w") as f:
                f.write(self.SOURCE)
            run([ARGS.cmake, "-S", source, "-B", build, "-G", ARGS.generator,
                 "-DCMAKE_C_COMPILER=" + ARGS.cc, "-DCMAKE_C_FLAGS=" + ARGS.cflags,
                 "-DCMAKE_EXE_LINKER_FLAGS=" + ARGS.cflags, "-DCMAKE_PREFIX_PATH=" + prefix])
            run([ARGS.cmake, "--build", build])
            with open(os.path.join(build, "found-2")) as f:
                self.assertEqual(f.read(), "0", "version 2 was accepted")
            env = {"PATH": os.environ["PATH"], "TREVOLO_BACKEND": "sim"}
            for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
                if name in os.environ:
                    env[name] = os.environ[name]
            out = run([os.path.join(build, "user")], env=env)
            self.assertEqual(out, "5a 0 OK 378\n")
            # The program finds the installed library, not the build tree's.
            libraries = run(["ldd", os.path.join(build, "user")], env=env)
            self.assertIn(prefix, libraries)


def dynamic_path(binary):
    """The RUNPATH (or RPATH) a binary carries, "" for none."""
    for line in run(["readelf", "-d", binary]).splitlines():
        if "(RUNPATH)" in line or "(RPATH)" in line:
            return line[line.index("[") + 1:line.rindex("]")]
    return ""


class Runpath(unittest.TestCase):
    """What the loader is told, by the prefix the build is configured for: nothing under /usr, where
    it finds the library itself; elsewhere the library directory outright, which it still honours
    for a program given file capabilities. The library itself needs no search path."""

    CASES = [("/usr", ""), ("/opt/porttools", "/opt/porttools/lib:$ORIGIN/../lib")]

    def test_each_prefix_gives_its_runpath(self):
        for prefix, expected in self.CASES:
            with self.subTest(prefix=prefix), tempfile.TemporaryDirectory() as tmp:
                build, stage = os.path.join(tmp, "build"), os.path.join(tmp, "stage")
                run([ARGS.cmake, "-S", ARGS.source, "-B", build, "-G", ARGS.generator,
                     "-DCMAKE_C_COMPILER=" + ARGS.cc, "-DCMAKE_CXX_COMPILER=" + ARGS.cxx,
                     "-DCMAKE_INSTALL_PREFIX=" + prefix, "-DTREVOLO_TESTS=OFF",
                     "-DTREVOLO_BENCH=OFF"])
                run([ARGS.cmake, "--build", build, "--target", "trevolo-io", "-j4"])
                # Only what was built: the library's folder and the tool's, as DESTDIR stages them.
                for folder in ("platform/trevolo", "tools/trevolo-io"):
                    run([ARGS.cmake, "-DCMAKE_INSTALL_COMPONENT=runtime", "-P",
                         os.path.join(build, folder, "cmake_install.cmake")],
                        env=dict(os.environ, DESTDIR=stage))
                tool = os.path.join(stage, prefix.lstrip("/"), "bin", "trevolo-io")
                self.assertEqual(dynamic_path(tool), expected)
                libraries = [os.path.join(top, f) for top, _, files in os.walk(stage)
                             for f in files if f.startswith("libtrevolo.so.1.")]
                self.assertEqual(len(libraries), 1, libraries)
                self.assertEqual(dynamic_path(libraries[0]), "")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    for option in ("--source", "--build", "--cmake", "--generator", "--cc", "--cxx"):
        parser.add_argument(option, required=True)
    parser.add_argument("--cflags", default="")
    parser.add_argument("--x11", type=int, default=0)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
