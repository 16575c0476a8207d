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
import time
import unittest

ARGS = None
PAGES = ["kestrin.1", "zorvane.1", "dallix.1", "trevolo-reg.1", "trevolo-io.1", "trevolo.3"]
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


def rendered(page):
    """The page as a reader sees it (mandoc -T utf8), without the overstrike of bold and
    underline, its white space as single spaces: a phrase that a macro ate is missing here."""
    p = subprocess.run(["mandoc", "-T", "utf8", source("man", page)], capture_output=True,
                       text=True, check=True)
    return " ".join(re.sub(r".\x08", "", p.stdout).split())


def display_names():
    """The displays the process entry knows, by the names TREVOLO_DISPLAY takes."""
    with open(source("platform", "entry", "src", "driver_table.cpp")) as f:
        return re.findall(r'^\s*\{"(\w+)", (?:drivers::)?Make', f.read(), re.M)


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
                        self.assertRegex(rendered(page), r"(^|[^\w])%s([^\w]|$)" % name,
                                         "%s does not show %s" % (page, name))

    def test_every_state_text_of_the_library_is_in_its_page(self):
        with open(source("platform", "trevolo", "src", "state.cpp")) as f:
            code = f.read()
        table = re.search(r"texts\[\] = \{(.*?)\};", code, re.S)
        self.assertIsNotNone(table, "state.cpp has no table of texts")
        texts = re.findall(r'"([^"]*)"', table.group(1))
        self.assertGreater(len(texts), 10)
        page = rendered("trevolo.3")
        for text in texts:
            with self.subTest(text=text):
                self.assertIn("\u201c%s\u201d" % text, page, "trevolo.3 does not show it whole")

    def test_every_operation_of_the_header_is_in_the_librarys_page(self):
        with open(source("portlib", "trevolo.h")) as f:
            operations = re.findall(r"^\w+ (\w+)\((?:uint32_t|void|char)", f.read(), re.M)
        self.assertEqual(len(operations), 13)
        page = page_text("trevolo.3")
        for op in operations:
            with self.subTest(operation=op):
                self.assertTrue(".Nm %s" % op in page and ".Fn %s " % op in page,
                                "trevolo.3 does not name it and give its synopsis")

    def test_every_display_is_named_in_each_program_page_and_help(self):
        names = display_names()
        self.assertIn("x11", names, "the scan found no displays")
        listed = ", ".join(names[:-1]) + " or " + names[-1]
        for page in PROGRAMS:
            program = os.path.splitext(page)[0]
            with self.subTest(program=program):
                text = rendered(page)
                entry = re.search(r"TREVOLO_DISPLAY (.*?) TREVOLO_SHOW ", text.split("ENVIRONMENT")[1])
                self.assertIsNotNone(entry, "no TREVOLO_DISPLAY entry")
                for name in names:
                    self.assertRegex(entry.group(1), r"\b%s\b" % name)
                self.assertNotIn("terminal or headless", text)
                self.assertNotIn("in the terminal.", text)
                p = subprocess.run([os.path.join(ARGS.bin, program), "--help"],
                                   capture_output=True, text=True, env={"PATH": "/usr/bin:/bin"})
                self.assertIn("TREVOLO_DISPLAY (%s)" % listed, " ".join(p.stdout.split()))
                self.assertIn("--display NAME", p.stdout)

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
                options = [o for c in columns for o in re.findall(r"-(-?[A-Za-z][a-z-]*)[ ,=]", c)]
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


PROMPT = re.compile(r"^\.Dl ([$#]) (.*)$", re.M)
INTERACTIVE = ("kestrin", "zorvane", "dallix")


def examples(page):
    """(prompt, command, shown output or None) for each example of a page: its .Dl lines that
    start with a prompt and its literal blocks that start with one. A line with a placeholder
    (Ar) is a pattern, not a command to paste."""
    text = page_text(page)
    found = [(m.group(1), unescape(m.group(2)), None) for m in PROMPT.finditer(text)
             if " Ar " not in m.group(2)]
    for block in literal_blocks(text):
        if block[:2] in ("$ ", "# "):
            command, _, shown = unescape(block).partition("\n")
            found.append((command[0], command[2:], shown))
    return found


def help_examples(program):
    """The lines under "Examples:" in a program's --help, each a command as it would be pasted."""
    p = subprocess.run([os.path.join(ARGS.bin, program), "--help"], capture_output=True,
                       text=True, env={"PATH": "/usr/bin:/bin"})
    _, _, tail = p.stdout.partition("\nExamples:\n")
    return [line.strip() for line in tail.splitlines() if line.startswith("  ")]


class PastedExamples(unittest.TestCase):
    """Every example of the pages and of --help, run as it is written: those for a user (a $
    prompt) here, on the simulated machine; those for root on real ports (#) in the QEMU guest
    (tests/man/qemu), where this test only checks there are some."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        self.env = {"PATH": ARGS.bin + os.pathsep + os.environ["PATH"], "HOME": self.dir,
                    "TREVOLO_BACKEND": "sim", "TREVOLO_REGISTRY": os.path.join(self.dir, "reg.sqlite"),
                    "PKG_CONFIG_PATH": self.dir, "LD_LIBRARY_PATH": ARGS.lib, "LC_ALL": "C.UTF-8"}
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                self.env[name] = os.environ[name]
        # What an installed system gives the library's example: its pkg-config file, its source.
        with open(os.path.join(self.dir, "trevolo.pc"), "w") as f:
            f.write("Name: trevolo\nDescription: -\nVersion: 1\nCflags: -I%s\nLibs: -L%s -ltrevolo\n"
                    % (source("portlib"), ARGS.lib))
        [program] = [b for b in literal_blocks(page_text("trevolo.3")) if "int main" in b]
        with open(os.path.join(self.dir, "cmos.c"), "w") as f:
            f.write(unescape(program))

    def tearDown(self):
        self.tmp.cleanup()

    def shell(self, command, timeout=60):
        return subprocess.run(["sh", "-c", command], cwd=self.dir, env=self.env, capture_output=True,
                              text=True, timeout=timeout)

    def interactive(self, command):
        """A program's window in a terminal (tmux), closed with Esc: its exit status."""
        socket = os.path.join(self.dir, "tmux")
        status = os.path.join(self.dir, "status")
        tmux = ["tmux", "-S", socket]
        env = dict(self.env, TERM="xterm-256color")
        if os.path.exists(status):
            os.remove(status)
        subprocess.run(tmux + ["new-session", "-d", "-x", "80", "-y", "24",
                               "%s; echo $? >%s" % (command, status)], env=env, check=True)
        try:
            for _ in range(100):
                screen = subprocess.run(tmux + ["capture-pane", "-p"], capture_output=True,
                                        text=True).stdout
                if "Sample" in screen or os.path.exists(status):
                    break
                time.sleep(0.1)
            self.assertIn("Sample", screen, "no window: " + command)
            subprocess.run(tmux + ["send-keys", "Escape"], check=True)
            for _ in range(100):
                if os.path.exists(status):
                    break
                time.sleep(0.1)
            with open(status) as f:
                return int(f.read())
        finally:
            subprocess.run(tmux + ["kill-server"], capture_output=True)

    def run_example(self, command, shown):
        words = [w for w in shlex.split(command) if "=" not in w.split("/")[0]]
        if words and words[0] in INTERACTIVE:
            self.assertEqual(self.interactive(command), 0)
            return
        timeout = "watch" in words
        p = self.shell(("timeout -s INT 1 " if timeout else "") + command)
        self.assertEqual((p.returncode, p.stderr), (0, ""), command)
        if shown is not None:
            self.assertEqual(p.stdout, shown)

    def test_every_users_example_in_the_pages_runs_as_written(self):
        # The programs' pages first: they register the keys trevolo-reg's examples look at, as an
        # installed Kestrin at /usr/bin would.
        order = PROGRAMS + [p for p in PAGES if p not in PROGRAMS]
        ran = 0
        for page in order:
            for prompt, command, shown in examples(page):
                if prompt != "$":
                    continue
                # A program built with the sanitizers links only with their flags.
                if ARGS.cflags and ("cc " in command or "a.out" in command):
                    continue
                with self.subTest(page=page, command=command):
                    if command.startswith("trevolo-reg query"):
                        self.shell('trevolo-reg add "HKCR\\Kestrin.Application\\DefaultIcon" /ve '
                                   "/d /usr/bin/kestrin /f")
                    self.run_example(command, shown)
                    ran += 1
        self.assertGreater(ran, 10)

    def test_every_example_of_trevolo_ios_help_runs_as_written(self):
        lines = help_examples("trevolo-io")
        self.assertGreaterEqual(len(lines), 4)
        for line in lines:
            with self.subTest(line=line):
                p = self.shell(line)
                self.assertEqual((p.returncode, p.stderr), (0, ""), line)

    def test_the_examples_for_root_are_run_in_the_guest(self):
        with open(source("tests", "man", "qemu", "48-root-examples.sh")) as f:
            step = f.read()
        roots = [page for page in PAGES if any(e[0] == "#" for e in examples(page))]
        self.assertIn("trevolo-io.1", roots)
        for page in roots:
            with self.subTest(page=page):
                self.assertIn(page, step)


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
