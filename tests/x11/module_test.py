#!/usr/bin/env python3
"""The X11 driver as a module: the programs load no X library until the X display is chosen,
the module shows one symbol, each program loads it, a copy of a program without it (or with a
wrong one) says what is missing while the other displays still work, and a program in
secure-execution mode loads it from the configured directory alone. Its text module alone needs
Xft and fontconfig, and a start whose glyphs an earlier start kept does not load it.

    module_test.py --bin DIR --programs FILE --module FILE --text-module FILE --from-bin PATH
                   --installed-dir DIR --foreign FILE --needs-gone FILE
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

ARGS = None
# The X libraries and what they bring: none of them may load before the X display is chosen.
X_LIBRARY = re.compile(r"lib(X11|X11-xcb|Xft|Xrender|Xau|Xdmcp|xcb[-\w]*|fontconfig|freetype|"
                       r"png16|brotli\w*|expat|bz2)\.so")


def programs():
    with open(ARGS.programs) as f:
        return [os.path.join(ARGS.bin, name) for name in f.read().split()]


def output(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, check=True, **kwargs).stdout


def needed(binary):
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", output(["readelf", "-d", binary]))


def environment(**extra):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TREVOLO_BACKEND": "sim"}
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if name in os.environ:
            env[name] = os.environ[name]
    env.update(extra)
    return env


def start(program, display, prefix=(), **extra):
    """Runs `program` on `display` (None: as chosen by default) with no X server and no
    terminal: (status, standard error)."""
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "script")
        with open(script, "w") as f:
            f.write("close\n")
        os.chmod(tmp, 0o755)
        os.chmod(script, 0o644)
        env = environment(TREVOLO_HEADLESS_INPUT=script,
                          TREVOLO_REGISTRY=os.path.join(tmp, "registry.sqlite"), **extra)
        if display:
            env["TREVOLO_DISPLAY"] = display
        p = subprocess.run(list(prefix) + [program], env=env, stdin=subprocess.DEVNULL,
                           capture_output=True, text=True, timeout=60)
        return p.returncode, p.stderr


class Linking(unittest.TestCase):
    def test_no_program_loads_an_x_library_at_start(self):
        for program in programs():
            with self.subTest(program=os.path.basename(program)):
                self.assertEqual([n for n in needed(program) if X_LIBRARY.match(n)], [])
                loaded = output(["ldd", program], env=environment())
                self.assertIsNone(X_LIBRARY.search(loaded), loaded)

    def test_the_module_needs_the_x_libraries_and_shows_one_symbol(self):
        libraries = needed(ARGS.module)
        self.assertIn("libX11.so.6", libraries)
        for name in ("libXft.so.2", "libfontconfig.so.1", "libfreetype.so.6", "libm.so.6",
                     "libtrevolo.so.1"):
            self.assertNotIn(name, libraries)
        defined = output(["nm", "-D", "--defined-only", "--format=just-symbols", ARGS.module])
        self.assertEqual(defined.split(), ["trevolo_display_module"])
        self.assertNotIn("PATH", output(["readelf", "-d", ARGS.module]))

    def test_the_text_module_needs_xft_and_fontconfig_and_shows_one_symbol(self):
        libraries = needed(ARGS.text_module)
        for name in ("libX11.so.6", "libXft.so.2", "libfontconfig.so.1"):
            self.assertIn(name, libraries)
        self.assertNotIn("libtrevolo.so.1", libraries)
        defined = output(["nm", "-D", "--defined-only", "--format=just-symbols",
                          ARGS.text_module])
        self.assertEqual(defined.split(), ["trevolo_x11_text"])
        self.assertNotIn("PATH", output(["readelf", "-d", ARGS.text_module]))

    def test_each_program_loads_the_module_when_the_x_display_is_chosen(self):
        for program in programs():
            with self.subTest(program=os.path.basename(program)):
                status, err = start(program, "x11")
                self.assertEqual(status, 2, err)
                name = os.path.basename(program)
                self.assertEqual(err, name + ": cannot open the X display: DISPLAY is not set\n")


class CopiedProgram(unittest.TestCase):
    """Kestrin copied to a folder of its own, where it looks for the module beside itself."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        os.chmod(self.tmp, 0o755)
        os.mkdir(os.path.join(self.tmp, "bin"))
        self.program = os.path.join(self.tmp, "bin", "kestrin")
        shutil.copy2(os.path.join(ARGS.bin, "kestrin"), self.program)
        self.module_dir = os.path.normpath(os.path.join(self.tmp, "bin", ARGS.from_bin))
        self.module = os.path.join(self.module_dir, "libtrevolo-x11.so")

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def put(self, source):
        os.makedirs(self.module_dir, exist_ok=True)
        if source is None:
            with open(self.module, "w") as f:
                f.write("not a module\n")
        else:
            shutil.copy2(source, self.module)
        os.chmod(self.module, 0o755)

    def test_each_way_the_module_is_wrong_is_said_and_headless_still_runs(self):
        cases = [
            ("missing", False,
             "kestrin: no X11 display: %s is not installed (install the programs' X11 module, "
             "which needs libX11 and libXft; or set TREVOLO_DISPLAY=terminal)\n" % self.module),
            ("its X library missing", ARGS.needs_gone,
             "kestrin: cannot load the X11 display module: libx11_test_gone.so: cannot open shared "
             "object file: No such file or directory (install the X libraries it needs: "
             "libx11-6, libxft2 and libfontconfig1)\n"),
            ("another build's", ARGS.foreign,
             "kestrin: %s is not this program's X11 display module (it was built for "
             "0+another-build, the program for " % self.module),
            ("not a module", None, "kestrin: cannot load the X11 display module: %s: " % self.module),
        ]
        for name, source, says in cases:
            with self.subTest(module=name):
                if source is not False:
                    self.put(source)
                status, err = start(self.program, "x11")
                self.assertEqual(status, 2, err)
                self.assertTrue(err.startswith(says), err)
                self.assertEqual(start(self.program, "headless"), (0, ""))

    def test_the_real_module_beside_the_copy_is_loaded(self):
        self.put(ARGS.module)
        self.assertEqual(start(self.program, "x11"),
                         (2, "kestrin: cannot open the X display: DISPLAY is not set\n"))

    def test_in_secure_execution_only_the_configured_directory_is_searched(self):
        if os.geteuid() != 0 or not shutil.which("setcap") or not os.path.exists("/usr/bin/setpriv"):
            self.skipTest("needs root, setcap and setpriv")
        nobody = ["/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
        # The copy finds the port library in the build tree, by its absolute RUNPATH: a build
        # under a directory only its owner may enter (a mktemp -d clone) has none for nobody.
        library = subprocess.run(["readelf", "-d", self.program], capture_output=True, text=True)
        runpath = re.search(r"RUNPATH.*\[(.*)\]", library.stdout)
        lib_dir = runpath.group(1).rstrip("/") if runpath else ""
        if subprocess.run(nobody + ["test", "-r", os.path.join(lib_dir, "libtrevolo.so.1")]).returncode:
            self.skipTest("nobody cannot read the build tree's %s" % lib_dir)
        self.put(ARGS.module)
        subprocess.run(["setcap", "cap_net_bind_service+p", self.program], check=True)
        # TREVOLO_DISPLAY is not read there: DISPLAY chooses the X display, with no terminal.
        status, err = start(self.program, None, nobody, DISPLAY=":31999")
        self.assertEqual(status, 2, err)
        configured = os.path.join(ARGS.installed_dir, "libtrevolo-x11.so")
        if os.path.exists(configured):
            self.assertNotIn(self.module, err)
        else:
            self.assertIn("no X11 display: %s is not installed" % configured, err)


TEXT_LIBRARY = re.compile(r"/lib(Xft|fontconfig|freetype)\.so|libtrevolo-x11-text\.so")


@unittest.skipUnless(shutil.which("Xvfb"), "Xvfb is not installed")
class GlyphsKept(unittest.TestCase):
    """Kestrin on an X server: the first start loads the text module and keeps its glyphs, the
    next draws from them without it."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                                        "1024x768x24", "-nolisten", "tcp"],
                                       pass_fds=(write,), stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.display = ":" + f.readline().strip()

    def tearDown(self):
        self.server.terminate()
        self.server.wait()
        shutil.rmtree(self.tmp)

    def idle_maps(self):
        """What an idle Kestrin has mapped, once its glyphs are kept."""
        env = environment(DISPLAY=self.display, TREVOLO_DISPLAY="x11", HOME=self.tmp,
                          XDG_CACHE_HOME=os.path.join(self.tmp, "cache"),
                          TREVOLO_REGISTRY=os.path.join(self.tmp, "registry.sqlite"))
        p = subprocess.Popen([os.path.join(ARGS.bin, "kestrin")], env=env,
                             stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        glyphs = os.path.join(self.tmp, "cache", "trevolo", "x11-glyphs")
        try:
            deadline = time.monotonic() + 30
            while not os.path.exists(glyphs) and time.monotonic() < deadline:
                time.sleep(0.05)
            time.sleep(0.5)
            with open("/proc/%d/maps" % p.pid) as f:
                return f.read()
        finally:
            p.kill()
            _, err = p.communicate()
            self.assertEqual(err, "")

    def test_the_next_start_loads_no_text_library(self):
        self.assertRegex(self.idle_maps(), TEXT_LIBRARY)
        self.assertNotRegex(self.idle_maps(), TEXT_LIBRARY)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    for option in ("--bin", "--programs", "--module", "--text-module", "--from-bin",
                   "--installed-dir", "--foreign", "--needs-gone"):
        parser.add_argument(option, required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
