#!/usr/bin/env python3
"""The manual pages: each renders without a complaint from mandoc, names every setting the code
reads and every state text the library gives, and its examples do what they say.

    pages_test.py --source SOURCE_DIR --bin BUILD/bin --lib BUILD/lib --cc CC [--cflags FLAGS]
"""
import argparse
import glob
import os
import re
import shlex
import subprocess
import sys
import tempfile
import unittest

ARGS = None
PAGES = ["kestrin.1", "zorvane.1", "dallix.1", "trevolo-reg.1", "trevolo-io.1", "trevolo.3",
         "ports.conf.5", "trevolo-portd.8"]
PROGRAMS = ["kestrin.1", "zorvane.1", "dallix.1"]

# Which pages must name a setting read by the code under each folder: the program pages for all
# the platform the programs run on, the library's page and trevolo-io's for the library's.
READERS = [
    ("platform/trevolo/", PROGRAMS + ["trevolo.3", "trevolo-io.1"]),
    ("platform/registry/", PROGRAMS + ["trevolo-reg.1"]),
    ("platform/", PROGRAMS),
    ("shell/", PROGRAMS),
    ("tools/trevolo-io/", ["trevolo-io.1"]),
]
CODE_DIRS = ["platform", "shell", "kestrin", "zorvane", "dallix", "tools", "portlib"]


def source(*parts):
    return os.path.join(ARGS.source, *parts)


def page_text(page):
    with open(source("man", page)) as f:
        return f.read()


def settings_in_code():
    """{variable: [files]}: every TREVOLO_* string the code hands to the environment."""
    found = {}
    for top in CODE_DIRS:
        for path in glob.glob(source(top, "**", "*.[ch]*"), recursive=True):
            with open(path, errors="replace") as f:
                text = f.read()
            for name in re.findall(r'"(TREVOLO_[A-Z_]+)"', text):
                found.setdefault(name, []).append(os.path.relpath(path, ARGS.source))
    return found


def pages_for(path):
    for prefix, pages in READERS:
        if path.startswith(prefix):
            return pages
    return None


def literal_blocks(text):
    return re.findall(r"^\.Bd -literal[^\n]*\n(.*?)^\.Ed$", text, re.S | re.M)


def unescape(block):
    return block.replace("\\e", "\\").replace("\\&", "")


class Rendering(unittest.TestCase):
    def test_every_page_renders_without_a_complaint(self):
        for page in PAGES:
            with self.subTest(page=page):
                p = subprocess.run(["mandoc", "-T", "lint", source("man", page)],
                                   capture_output=True, text=True)
                # Which other pages are installed, and whether their database is current, is the
                # machine's business; references to this project's own pages are checked below.
                complaints = [line for line in (p.stdout + p.stderr).splitlines()
                              if "referenced manual not found" not in line
                              and "mandoc.db" not in line]
                self.assertEqual(complaints, [])

    def test_references_to_the_projects_own_pages_lead_to_pages_that_exist(self):
        ours = {os.path.splitext(p)[0] for p in PAGES}
        for page in PAGES:
            for name, section in re.findall(r"^\.Xr (\S+) (\d)", page_text(page), re.M):
                if name in ours:
                    with self.subTest(page=page, reference=name):
                        self.assertIn("%s.%s" % (name, section), PAGES)

    def test_each_page_carries_its_own_name_and_section(self):
        for page in PAGES:
            name, section = os.path.splitext(page)
            with self.subTest(page=page):
                self.assertRegex(page_text(page), r"(?m)^\.Dt %s %s$" % (re.escape(name.upper()),
                                                                      section[1:]))


class Contents(unittest.TestCase):
    def test_every_setting_the_code_reads_is_in_each_page_it_concerns(self):
        settings = settings_in_code()
        self.assertIn("TREVOLO_BACKEND", settings, "the scan found nothing")
        for name, files in sorted(settings.items()):
            for path in files:
                pages = pages_for(path)
                with self.subTest(setting=name, file=path):
                    self.assertIsNotNone(pages, "no page is named for settings read in " + path)
                    for page in pages:
                        self.assertTrue(re.search(r"\bEv %s\b" % name, page_text(page)),
                                        "%s does not name %s" % (page, name))

    def test_every_state_text_of_the_library_is_in_its_page(self):
        with open(source("platform", "trevolo", "src", "state.cpp")) as f:
            code = f.read()
        table = re.search(r"texts\[\] = \{(.*?)\};", code, re.S)
        self.assertIsNotNone(table, "state.cpp has no table of texts")
        texts = re.findall(r'"([^"]*)"', table.group(1))
        self.assertGreater(len(texts), 10)
        page = page_text("trevolo.3")
        for text in texts:
            with self.subTest(text=text):
                self.assertTrue('.It Dq %s\n' % text in page, "trevolo.3 does not list it")

    def test_every_operation_of_the_header_is_in_the_librarys_page(self):
        with open(source("portlib", "trevolo.h")) as f:
            operations = re.findall(r"^\w+ (\w+)\((?:uint32_t|void|char)", f.read(), re.M)
        self.assertEqual(len(operations), 13)
        page = page_text("trevolo.3")
        for op in operations:
            with self.subTest(operation=op):
                self.assertTrue(".Nm %s" % op in page and ".Fn %s " % op in page,
                                "trevolo.3 does not name it and give its synopsis")

    def test_every_option_of_trevolo_io_is_in_its_page(self):
        with open(source("tools", "trevolo-io", "command_line.cpp")) as f:
            options = re.findall(r'\{"([a-z-]+)", \w+_argument', f.read())
        self.assertIn("json", options)
        page = page_text("trevolo-io.1")
        for option in options:
            with self.subTest(option=option):
                self.assertTrue(re.search(r"Fl -%s\b" % re.escape(option), page),
                                "trevolo-io.1 does not describe it")


    def test_every_option_a_programs_help_names_is_in_its_page(self):
        for page in PROGRAMS + ["trevolo-reg.1", "trevolo-io.1"]:
            program = os.path.splitext(page)[0]
            with self.subTest(program=program):
                p = subprocess.run([os.path.join(ARGS.bin, program), "--help"],
                                   capture_output=True, text=True, env={"PATH": "/usr/bin:/bin"})
                self.assertEqual(p.returncode, 0, p.stderr)
                # The option column: "  -h, --help   show ..." gives h and -help.
                columns = [re.split(r"\s{2,}", line.strip())[0] + " "
                           for line in p.stdout.splitlines() if re.match(r"^ +-", line)]
                options = [o for c in columns for o in re.findall(r"-(-?[a-z]+)[ ,=]", c)]
                if program != "trevolo-reg":
                    self.assertIn("-help", options)
                for option in options:
                    self.assertTrue(re.search(r"Fl %s\b" % re.escape(option), page_text(page)),
                                    "%s does not describe -%s" % (page, option))


class Examples(unittest.TestCase):
    def test_the_librarys_example_builds_and_runs_on_the_simulated_machine(self):
        [program] = [b for b in literal_blocks(page_text("trevolo.3")) if "int main" in b]
        with tempfile.TemporaryDirectory() as tmp:
            c_file, binary = os.path.join(tmp, "cmos.c"), os.path.join(tmp, "cmos")
            with open(c_file, "w") as f:
                f.write(unescape(program))
            subprocess.run([ARGS.cc, "-std=c11", "-Wall", "-Werror"] + shlex.split(ARGS.cflags) +
                           ["-I", source("portlib"), c_file, "-L", ARGS.lib, "-ltrevolo", "-o",
                            binary], check=True)
            env = dict(os.environ, TREVOLO_BACKEND="sim", LD_LIBRARY_PATH=ARGS.lib)
            env.pop("TREVOLO_SIM_CONFIG", None)
            p = subprocess.run([binary], env=env, capture_output=True, text=True)
            self.assertEqual(p.returncode, 0, p.stderr)
            self.assertRegex(p.stdout, r"^[0-5][0-9]\n$")  # the seconds, in BCD

    def test_trevolo_ios_examples_print_what_the_page_shows(self):
        """Each literal block that starts with a command shows that command's output on the
        simulated machine."""
        blocks = [b for b in literal_blocks(page_text("trevolo-io.1")) if b.startswith("$ ")]
        self.assertGreaterEqual(len(blocks), 2)
        env = {"PATH": ARGS.bin + os.pathsep + os.environ["PATH"], "TREVOLO_BACKEND": "sim"}
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        for block in blocks:
            command, _, shown = unescape(block).partition("\n")
            with self.subTest(command=command):
                p = subprocess.run(command[2:], shell=True, env=env, capture_output=True,
                                   text=True)
                self.assertEqual((p.returncode, p.stdout, p.stderr), (0, shown, ""))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    for option in ("--source", "--bin", "--lib", "--cc"):
        parser.add_argument(option, required=True)
    parser.add_argument("--cflags", default="")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
