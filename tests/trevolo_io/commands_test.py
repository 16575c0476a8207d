#!/usr/bin/env python3
"""trevolo-io as a script runs it, on the simulated machine: each command's output and exit status,
what it asks of the library (the trace), and what it refuses before asking anything.

    commands_test.py --bin BUILD/bin [unittest arguments]
"""
import argparse
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import unittest

BIN = None

# What a grid of the built-in machine's LPT1 looks like.
HEADER = "       0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f"
INDEX_HEADER = "     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f"


def environment(extra=None):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": os.environ.get("HOME", "/"),
           "TREVOLO_BACKEND": "sim", "LC_ALL": "C"}
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if name in os.environ:
            env[name] = os.environ[name]
    env.update(extra or {})
    return env


class Run:
    def __init__(self, status, out, err, calls):
        self.status, self.out, self.err, self.calls = status, out, err, calls


def run(args, env=None, machine=None, stdin=subprocess.DEVNULL, timeout=30):
    """Runs trevolo-io with a trace; `calls` are the library calls it made, without the
    GetLastState after each (checked on their own)."""
    with tempfile.TemporaryDirectory() as tmp:
        extra = {"TREVOLO_TRACE": os.path.join(tmp, "trace")}
        if machine is not None:
            extra["TREVOLO_SIM_CONFIG"] = os.path.join(tmp, "machine")
            with open(extra["TREVOLO_SIM_CONFIG"], "w") as f:
                f.write(machine)
        extra.update(env or {})
        p = subprocess.run([os.path.join(BIN, "trevolo-io")] + args, env=environment(extra),
                           stdin=stdin, capture_output=True, text=True, timeout=timeout)
        trace = []
        if os.path.exists(extra["TREVOLO_TRACE"]):
            with open(extra["TREVOLO_TRACE"]) as f:
                trace = f.read().splitlines()
    return Run(p.returncode, p.stdout, p.stderr, trace)


def accesses(r):
    return [c for c in r.calls if not c.startswith("GetLastState")]


class Commands(unittest.TestCase):
    """Each command on the built-in machine: output, status and the calls it made."""

    CASES = [
        # args, stdout, library calls
        (["in", "0x379"], "0xdf\n", ["Inport(0x379) = 0xdf"]),
        (["in", "889"], "0xdf\n", ["Inport(0x379) = 0xdf"]),
        (["in", "01571"], "0xdf\n", ["Inport(0x379) = 0xdf"]),
        (["in", "0X379"], "0xdf\n", ["Inport(0x379) = 0xdf"]),
        (["--dec", "in", "0x379"], "223\n", ["Inport(0x379) = 0xdf"]),
        (["inw", "0x378"], "0xdf00\n", ["InportW(0x378) = 0xdf00"]),
        (["inl", "0x378"], "0xff0cdf00\n", ["InportD(0x378) = 0xff0cdf00"]),
        (["inl", "0xfffc"], "0xffffffff\n", ["InportD(0xfffc) = 0xffffffff"]),
        (["out", "0x80", "0x55"], "", ["Outport(0x80, 0x55) = -"]),
        (["out", "0x80", "0"], "", ["Outport(0x80, 0x0) = -"]),
        (["outw", "0x378", "0xffff"], "", ["OutportW(0x378, 0xffff) = -"]),
        (["outl", "0xfffc", "4294967295"], "", ["OutportD(0xfffc, 0xffffffff) = -"]),
        (["-y", "out", "0x80", "0377"], "", ["Outport(0x80, 0xff) = -"]),
        (["lpt"], "LPT 1: 378H\nLPT 2: 278H\nLPT 3: absent\n",
         ["GetDallixAddress(0x%x) = 0x%x" % c for c in ((1, 0x378), (2, 0x278), (3, 0))]),
        (["dump", "0x378"],
         HEADER + "\n0370:" + "   " * 8 + " 00 df 0c ff ff ff ff ff\n"
         "0380: ff ff ff ff ff ff ff ff\n",
         ["Inport(0x%x) = 0x%x" % (p, {0x378: 0, 0x379: 0xdf, 0x37a: 0xc}.get(p, 0xff))
          for p in range(0x378, 0x388)]),
        (["dump", "--dec", "0x379", "0x37a"],
         "        0   1   2   3   4   5   6   7   8   9   a   b   c   d   e   f\n"
         "0370:" + "    " * 9 + " 223  12\n",
         ["Inport(0x379) = 0xdf", "Inport(0x37a) = 0xc"]),
        (["dump", "-w", "0x378", "0x37b"],
         "         0    2    4    6    8    a    c    e\n0370:" + "     " * 4 + " df00 ff0c\n",
         ["InportW(0x378) = 0xdf00", "InportW(0x37a) = 0xff0c"]),
        (["dump", "--long", "0xfff8", "0xffff"],
         "             0        4        8        c\nfff0:" + " " * 18 + " ffffffff ffffffff\n",
         ["InportD(0xfff8) = 0xffffffff", "InportD(0xfffc) = 0xffffffff"]),
        (["dump", "--index", "0x70", "0x71", "0x0a", "0x0d"],
         INDEX_HEADER + "\n00:" + "   " * 10 + " 26 02 00 80\n",
         [c for i, v in ((0xa, 0x26), (0xb, 2), (0xc, 0), (0xd, 0x80))
          for c in ("Outport(0x70, 0x%x) = -" % i, "Inport(0x71) = 0x%x" % v)]),
        (["dump", "0x80", "0x80", "--", ], HEADER + "\n0080: 00\n", ["Inport(0x80) = 0x0"]),
        # What the peers do: inb's output, isadump's count, banks and keys, isaset's mask.
        (["--hex", "in", "0x379"], "df\n", ["Inport(0x379) = 0xdf"]),
        (["--hex", "in", "0x378"], "0\n", ["Inport(0x378) = 0x0"]),
        (["inw", "--hex", "0x378"], "df00\n", ["InportW(0x378) = 0xdf00"]),
        (["dump", "0x378", "--count", "3"],
         HEADER + "\n0370:" + "   " * 8 + " 00 df 0c\n",
         ["Inport(0x378) = 0x0", "Inport(0x379) = 0xdf", "Inport(0x37a) = 0xc"]),
        (["dump", "-W", "0x378", "-c", "4"],
         "         0    2    4    6    8    a    c    e\n0370:" + "     " * 4 + " df00 ff0c\n",
         ["InportW(0x378) = 0xdf00", "InportW(0x37a) = 0xff0c"]),
        (["dump", "-L", "0xfff8", "0xffff"],
         "             0        4        8        c\nfff0:" + " " * 18 + " ffffffff ffffffff\n",
         ["InportD(0xfff8) = 0xffffffff", "InportD(0xfffc) = 0xffffffff"]),
        (["dump", "--index", "0x70", "0x71", "0x0c", "--count", "2"],
         INDEX_HEADER + "\n00:" + "   " * 12 + " 00 80\n",
         ["Outport(0x70, 0xc) = -", "Inport(0x71) = 0x0",
          "Outport(0x70, 0xd) = -", "Inport(0x71) = 0x80"]),
        (["dump", "--index", "0x70", "0x71", "0x0a", "0x0a", "--bank", "3", "--bank-reg", "0x0b",
          "--key", "0x87,0x87", "--key-exit", "0xaa"],
         INDEX_HEADER + "\n00:" + "   " * 10 + " 26\n",
         ["Outport(0x70, 0x87) = -", "Outport(0x70, 0x87) = -",  # the key
          "Outport(0x70, 0xb) = -", "Inport(0x71) = 0x2",  # the bank register as it was
          "Outport(0x70, 0xb) = -", "Outport(0x71, 0x3) = -",  # the bank
          "Outport(0x70, 0xa) = -", "Inport(0x71) = 0x26",  # the dump
          "Outport(0x70, 0xb) = -", "Outport(0x71, 0x2) = -",  # the bank put back
          "Outport(0x70, 0xaa) = -"]),  # the exit key
        (["dump", "--bank", "1", "--bank-reg", "0x37a", "0x378", "0x379"],
         HEADER + "\n0370:" + "   " * 8 + " 00 df\n",
         ["Inport(0x37a) = 0xc", "Outport(0x37a, 0x1) = -", "Inport(0x378) = 0x0",
          "Inport(0x379) = 0xdf", "Outport(0x37a, 0xc) = -"]),
        (["dump", "--flat", "0x378", "16"],
         HEADER + "\n0378: 00 df 0c" + " ff" * 13 + " \n",
         ["Inport(0x%x) = 0x%x" % (p, {0x378: 0, 0x379: 0xdf, 0x37a: 0xc}.get(p, 0xff))
          for p in range(0x378, 0x388)]),
        (["dump", "--flat", "-w", "0x379", "16"],
         "         0    2    4    6    8    a    c    e\n0379: 0cdf" + " ffff" * 7 + " \n",
         ["InportW(0x379) = 0xcdf"] + ["InportW(0x%x) = 0xffff" % p for p in range(0x37b, 0x389, 2)]),
        (["out", "--mask", "0xf0", "0x37a", "0xa5"], "",
         ["Inport(0x37a) = 0xc", "Outport(0x37a, 0xac) = -"]),
        (["info"], None, []),
    ]

    def test_each_command_prints_its_values_and_makes_exactly_its_calls(self):
        for args, out, calls in self.CASES:
            with self.subTest(args=args):
                r = run(args)
                self.assertEqual((r.status, r.err), (0, ""))
                if out is not None:
                    self.assertEqual(r.out, out)
                self.assertEqual(accesses(r), calls)

    def test_the_state_is_asked_right_after_every_call(self):
        for args, _, _ in self.CASES:
            with self.subTest(args=args):
                calls = run(args).calls
                self.assertEqual(calls[1::2], ['GetLastState(buf) = 0x0 "OK"'] * (len(calls) // 2))
                self.assertEqual(len(calls) % 2, 0)

    def test_a_write_is_seen_by_the_read_after_it_in_one_dump(self):
        r = run(["dump", "--index", "0x70", "0x71"])
        rows = r.out.splitlines()
        self.assertEqual(r.status, 0, r.err)
        self.assertEqual(len(rows), 17)
        self.assertEqual(rows[0], INDEX_HEADER)
        self.assertEqual([row[:3] for row in rows[1:]], ["%02x:" % (16 * i) for i in range(16)])
        # The machine keeps the NMI bit out of the index: 0x80-0xff show 0x00-0x7f again, and the
        # status registers sit where they belong.
        self.assertEqual(rows[1][4 + 3 * 10:], "26 02 00 80 00 00")
        self.assertEqual(rows[1 + 8][4 + 3 * 10:], rows[1][4 + 3 * 10:])

    def test_the_flat_grid_is_isadumps_rows_from_the_first_address(self):
        # isadump -f FIRST: the 256-port page FIRST lies in; every row ends in a space.
        r = run(["dump", "--flat", "0x37f"])
        rows = r.out.split("\n")
        self.assertEqual((r.status, rows[0], rows[-1]), (0, HEADER, ""))
        self.assertEqual([row[:6] for row in rows[1:-1]], ["%04x: " % p for p in range(0x300, 0x400, 16)])
        self.assertTrue(all(len(row) == 6 + 3 * 16 and row.endswith(" ") for row in rows[1:-1]))
        self.assertEqual(len(accesses(r)), 256)
        # isadump INDEX DATA BANK: every index, the bank in register 0x4e (a Winbond's).
        r = run(["dump", "--flat", "--index", "0x70", "0x71", "3"])
        rows = r.out.split("\n")
        self.assertEqual((r.status, rows[0], len(rows)), (0, INDEX_HEADER, 18))
        self.assertEqual([row[:4] for row in rows[1:-1]], ["%02x: " % (16 * i) for i in range(16)])
        self.assertEqual(accesses(r)[:4], ["Outport(0x70, 0x4e) = -", "Inport(0x71) = 0x0",
                                           "Outport(0x70, 0x4e) = -", "Outport(0x71, 0x3) = -"])
        self.assertEqual(len(accesses(r)), 4 + 2 * 256 + 2)

    def test_in_code_gives_the_value_as_the_exit_status(self):
        for args, status in ((["in", "--code", "0x379"], 0xdf), (["inw", "--code", "0x37a"], 0x0c),
                             (["in", "--code", "0x378"], 0)):
            with self.subTest(args=args):
                r = run(args)
                self.assertEqual((r.status, r.out, r.err), (status, "", ""))
        r = run(["in", "--code", "0x2f8"], machine="fail 0x2f8\n")
        self.assertEqual((r.status, r.out, r.err), (1, "", "trevolo-io: in 0x2f8: Port access failed\n"))

    def test_info_names_the_run_and_touches_nothing(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "m")
            with open(path, "w") as f:
                f.write("lpt 3 0x3bc\n")
            cases = [
                ([], {}, {"backend": "sim", "machine": "built-in"}, "backend:          sim (the simulated machine)\n"),
                (["--machine", path], {"TREVOLO_BACKEND": "hardware"}, {"backend": "sim", "machine": path},
                 "machine file:     " + path + "\n"),
                ([], {"TREVOLO_BACKEND": "hardware", "TREVOLO_SIM_CONFIG": path},
                 {"backend": "hardware", "machine": ""}, "machine file:     none (real ports)\n"),
                ([], {"TREVOLO_BACKEND": ""}, {"backend": "hardware"}, "backend:          hardware"),
                ([], {"TREVOLO_BACKEND": "bogus"}, {"backend": "bogus"}, "not a backend"),
                ([], {"TREVOLO_BACKEND": "broker"}, {"backend": "broker", "machine": ""},
                 "backend:          broker (ports through the broker)\n"),
            ]
            for args, env, fields, line in cases:
                with self.subTest(args=args, env=env):
                    r = run(args + ["info"], env=env)
                    self.assertEqual((r.status, r.err, r.calls), (0, "", []))
                    self.assertIn(line, r.out)
                    for name in ("backend:", "machine file:", "privilege:", "secure execution:",
                                 "lockdown:", "ioperm:", "/dev/port:", "LPT source:"):
                        self.assertIn("\n" + name, "\n" + r.out)
                    r = run(args + ["--json", "info"], env=env)
                    self.assertEqual(r.calls, [])
                    o = json.loads(r.out)
                    self.assertEqual({k: o[k] for k in fields}, fields)
                    self.assertEqual(o["uid"], os.getuid())
                    self.assertIs(o["secure"], False)
                    for name in ("cap_sys_rawio", "lockdown", "ioperm", "dev_port", "lpt_source"):
                        self.assertIn(name, o)

    def test_watch_shows_the_first_value_with_the_time_and_then_only_changes(self):
        r = run(["watch", "--count", "3", "--interval", "5", "0x80"], env={"TZ": "UTC"})
        self.assertEqual(r.status, 0, r.err)
        self.assertRegex(r.out, r"^\d\d:\d\d:\d\d\.\d{3} 0x00\n$")
        self.assertEqual(accesses(r), ["Inport(0x80) = 0x0"] * 3)

    def test_watch_on_the_clock_shows_each_second_as_it_changes(self):
        r = run(["watch", "-i", "50", "-c", "50", "0x71"])  # 2.5 s of CMOS seconds (index 0)
        self.assertEqual(r.status, 0, r.err)
        lines = r.out.splitlines()
        self.assertGreaterEqual(len(lines), 2, r.out)
        values = [line.split()[1] for line in lines]
        self.assertEqual(len(set(values)), len(values), "a line without a change: " + r.out)


class Refusals(unittest.TestCase):
    """Bad command lines exit 2 with a reason and make no library call at all."""

    BAD_NUMBERS = ["", "0x", "08", "0x1g", "12a", " 1", "1 ", "+1", "1.0", "0b1", "\u0663", "0x-1"]
    LIMITS = [
        # args, the library's text expected in the message
        (["in", "0x10000"], "Port out of range"),
        (["in", "99999999999999999999999999"], "Port out of range"),
        (["inw", "0xffff"], "Port out of range"),
        (["inl", "0xfffd"], "Port out of range"),
        (["out", "0x10000", "0"], "Port out of range"),
        (["outl", "65534", "0"], "Port out of range"),
        (["watch", "-c", "1", "0x10000"], "Port out of range"),
        (["watch", "-w", "-c", "1", "0xffff"], "Port out of range"),
        (["dump", "0xfff8", "0x10000"], "Port out of range"),
        (["dump", "--index", "0x10000", "0x71"], "Port out of range"),
        (["out", "0x80", "0x100"], "Value too wide"),
        (["out", "0x80", "256"], "Value too wide"),
        (["outw", "0x80", "0x10000"], "Value too wide"),
        (["outl", "0x80", "0x100000000"], "Value too wide"),
        (["outl", "0x80", "99999999999999999999999999"], "Value too wide"),
        (["dump", "--index", "0x70", "0x71", "0", "0x100"], "Value too wide"),
        (["dump", "0x37a", "0x379"], "Bad port range"),
        (["dump", "--index", "0x70", "0x71", "9", "8"], "Bad port range"),
        (["dump", "--index", "0x70", "0x71", "0xfe", "--count", "3"], "Value too wide"),
        (["dump", "0xfff0", "--count", "17"], "Port out of range"),
        (["dump", "--flat", "0xff80", "256"], "Port out of range"),
        (["out", "--mask", "0x100", "0x80", "1"], "mask 0x100: Value too wide"),
        (["dump", "--key", "0x87,0x100", "--index", "0x70", "0x71"], "Value too wide"),
        (["dump", "--bank", "0x100", "--index", "0x70", "0x71"], "Value too wide"),
        (["dump", "--bank", "1", "--bank-reg", "0x10000", "0x378"], "Port out of range"),
    ]
    SYNTAX = [
        [], ["frob"], ["IN", "0x80"], ["in"], ["in", "1", "2"], ["out", "0x80"],
        ["out", "0x80", "1", "2"], ["lpt", "1"], ["dump"], ["dump", "1", "2", "3"],
        ["dump", "--index", "0x70"], ["dump", "--index", "0x70", "0x71", "0"],
        ["dump", "-w", "0x379"], ["dump", "-l", "0x37a"], ["dump", "-w", "-l", "0"],
        ["dump", "--index", "-w", "0x70", "0x71"], ["watch"], ["watch", "-c", "0", "1"],
        ["watch", "-i", "0", "1"], ["watch", "-i", "86400001", "1"], ["watch", "-i"],
        ["in", "-w", "0x378"], ["in", "--index", "0x378"], ["lpt", "-c", "2"],
        ["--bogus", "in", "1"], ["-z", "in", "1"], ["--json=1", "in", "1"], ["in", "-1"],
        ["out", "0x80", "-1"], ["--machine"],
        ["--dec", "--hex", "in", "1"], ["in", "--mask", "1", "0x80"], ["out", "--code", "0x80", "1"],
        ["--json", "in", "--code", "0x80"], ["dump", "--key", "0x55", "0x378"],
        ["dump", "--key", "0x55,", "--index", "0x70", "0x71"], ["dump", "--bank", "1", "0x378"],
        ["dump", "--bank-reg", "1", "--index", "0x70", "0x71"], ["dump", "--flat", "0x378", "17"],
        ["dump", "--flat", "0x378", "0"], ["dump", "--flat", "--json", "0x378"],
        ["dump", "--flat", "--dec", "0x378"], ["dump", "--flat", "0x378", "--count", "16"],
        ["dump", "--flat", "0x378", "16", "1", "16"], ["dump", "--flat", "0x378", "16", "1", "2", "3"],
        ["dump", "--flat", "--index", "0x70", "0x71", "1", "--bank", "2"],
        ["dump", "--index", "0x70", "0x71", "0", "--count", "0"], ["dump", "--index", "0x70", "0x71",
                                                                   "0", "1", "--count", "1"],
        ["dump", "0x378", "0x379", "--count", "2"], ["watch", "--flat", "0x80"], ["info", "1"],
        ["lpt", "--bank", "1"], ["in", "--flat", "0x80"],
    ]

    def assert_refused(self, r, text):
        self.assertEqual(r.status, 2, r.err)
        self.assertEqual(r.out, "")
        self.assertIn(text, r.err)
        self.assertEqual(r.calls, [], "the library was called")

    def test_bad_numbers_are_refused_as_ports_and_as_values(self):
        for bad in self.BAD_NUMBERS:
            with self.subTest(number=bad):
                self.assert_refused(run(["in", bad]), 'bad port "%s"' % bad)
                self.assert_refused(run(["out", "0x80", bad]), 'bad value "%s"' % bad)
                self.assert_refused(run(["--", "out", "0x80", bad]), 'bad value "%s"' % bad)
                self.assert_refused(run(["out", "--mask", bad, "0x80", "1"]), 'bad mask "%s"' % bad)

    def test_ports_beyond_the_last_and_wide_values_are_refused_with_the_librarys_text(self):
        for args, text in self.LIMITS:
            with self.subTest(args=args):
                self.assert_refused(run(args), text)
                self.assertNotIn("--help", run(args).err)

    def test_a_wrong_command_line_says_so_and_points_to_help(self):
        for args in self.SYNTAX:
            with self.subTest(args=args):
                self.assert_refused(run(args), "trevolo-io: ")
                self.assertIn("Try 'trevolo-io --help'", run(args).err)

    def test_the_texts_are_the_librarys_own(self):
        probe = subprocess.run(
            [PROBE, "Outport 0x10000 0", "GetLastState", "Outport 0x80 0x100", "GetLastState",
             "EnablePorts 2 1", "GetLastState"],
            env=environment(), capture_output=True, text=True, check=True).stdout
        texts = re.findall(r'"(.*)"', probe)
        self.assertEqual(len(texts), 3, probe)
        for args, text in zip([["in", "0x10000"], ["out", "0x80", "0x100"],
                               ["dump", "0x37a", "0x379"]], texts):
            with self.subTest(text=text):
                self.assertIn(": " + text + " (", run(args).err)

    def test_help_and_version_print_to_standard_output_and_call_nothing(self):
        for args, start in ((["--help"], "Usage: trevolo-io"), (["-h"], "Usage: trevolo-io"),
                            (["--version"], "trevolo-io 1."), (["-V"], "trevolo-io 1."),
                            (["in", "0x80", "--help"], "Usage: trevolo-io")):
            with self.subTest(args=args):
                r = run(args)
                self.assertEqual((r.status, r.err, r.calls), (0, "", []))
                self.assertTrue(r.out.startswith(start), r.out)


class Failures(unittest.TestCase):
    """An access the library fails: status 1, its state text on standard error."""

    MACHINE = "fail 0x2f8-0x2ff\nfail 0x60 write\nlpt 3 fail\n"

    def test_a_failed_access_prints_no_value_and_its_state_text(self):
        for args, err in ((["in", "0x2f8"], "trevolo-io: in 0x2f8: Port access failed\n"),
                          (["inw", "0x2f7"], "trevolo-io: inw 0x2f7: Port access failed\n"),
                          (["out", "0x60", "1"], "trevolo-io: out 0x60: Port access failed\n")):
            with self.subTest(args=args):
                r = run(args, machine=self.MACHINE)
                self.assertEqual((r.status, r.out, r.err), (1, "", err))

    def test_a_dump_marks_failed_cells_and_counts_the_failures(self):
        r = run(["dump", "0x2f4", "0x2fb"], machine=self.MACHINE)
        self.assertEqual(r.status, 1)
        self.assertEqual(r.out, HEADER + "\n02f0:" + "   " * 4 + " ff ff ff ff XX XX XX XX\n")
        self.assertEqual(r.err, "trevolo-io: in 0x2f8: Port access failed (4 of 8 accesses)\n")

    def test_a_failed_key_or_bank_write_dumps_nothing(self):
        for args in (["dump", "--index", "0x2e", "0x2f", "--key", "0x87,0x87"],
                     ["dump", "--index", "0x2e", "0x2f", "--bank", "7", "--bank-reg", "7"]):
            with self.subTest(args=args):
                r = run(args, machine="fail 0x2e write\n")
                self.assertEqual((r.status, r.out), (1, ""))
                self.assertIn("trevolo-io: out 0x2e: Port access failed", r.err)
                self.assertEqual(len(accesses(r)), 1)

    def test_a_failed_lpt_look_up_shows_as_dallix_shows_it(self):
        r = run(["lpt"], machine=self.MACHINE)
        self.assertEqual(r.status, 1)
        self.assertEqual(r.out, "LPT 1: 378H\nLPT 2: 278H\nLPT 3: Error\n")
        self.assertEqual(r.err, "trevolo-io: LPT 3: LPT lookup failed\n")

    def test_the_lpt_lines_follow_dallix_for_any_address(self):
        r = run(["lpt"], machine="lpt 1 0xbc\nlpt 2 0x1230\nlpt 3 0x3bc\n")
        self.assertEqual((r.status, r.out), (0, "LPT 1:  bcH\nLPT 2: 1230H\nLPT 3: 3bcH\n"))

    def test_output_that_cannot_be_written_is_a_failure(self):
        # A value line written at once, the stdio buffer and help text each take their own path.
        commands = (["in", "0x379"], ["--json", "in", "0x379"], ["--version"], ["--help"],
                    ["dump", "0x378"], ["--json", "out", "--mask", "0xf0", "0x37a", "0xa5"])
        for stdout, why in (("/dev/full", "No space left on device"),
                            (None, "Bad file descriptor")):
            for args in commands:
                with self.subTest(args=args, stdout=stdout):
                    out = open(stdout, "w") if stdout else None
                    try:
                        p = subprocess.run([os.path.join(BIN, "trevolo-io")] + args,
                                           env=environment(), stdout=out or subprocess.DEVNULL,
                                           stderr=subprocess.PIPE, text=True, timeout=30,
                                           preexec_fn=None if out else lambda: os.close(1))
                    finally:
                        if out:
                            out.close()
                    self.assertEqual((p.returncode, p.stderr),
                                     (1, "trevolo-io: standard output: " + why + "\n"))

    def test_a_machine_file_that_does_not_parse_fails_every_access(self):
        r = run(["in", "0x80"], machine="lpt 9 0x378\n")
        self.assertEqual((r.status, r.out), (1, ""))
        self.assertIn("trevolo-io: in 0x80: Bad machine file", r.err)


class Machines(unittest.TestCase):
    """--sim and --machine amend the environment the library reads."""

    def test_sim_wins_over_the_environment(self):
        bogus = {"TREVOLO_BACKEND": "bogus"}
        self.assertIn("Unknown TREVOLO_BACKEND", run(["in", "0x379"], env=bogus).err)
        r = run(["--sim", "in", "0x379"], env=bogus)
        self.assertEqual((r.status, r.out, r.err), (0, "0xdf\n", ""))

    def test_machine_names_the_file_and_means_the_simulated_machine(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "m")
            with open(path, "w") as f:
                f.write("port 0x64 = 0x1c\n")
            r = run(["--machine", path, "in", "0x64"],
                    env={"TREVOLO_BACKEND": "bogus", "TREVOLO_SIM_CONFIG": "/nonexistent"})
            self.assertEqual((r.status, r.out, r.err), (0, "0x1c\n", ""))
            self.assertEqual(run(["--machine=" + path, "in", "0x64"]).out, "0x1c\n")

    def test_on_a_terminal_the_simulated_machine_is_written_without_asking(self):
        for args in (["out", "0x80", "0x55"], ["dump", "--index", "0x70", "0x71", "0", "1"]):
            with self.subTest(args=args):
                p = subprocess.run([TTY_ANSWER, "n", os.path.join(BIN, "trevolo-io")] + args,
                                   env=environment(), capture_output=True, text=True, timeout=30)
                self.assertEqual(p.returncode, 0, p.stdout)
                self.assertNotIn("[y/N]", p.stdout)


class Json(unittest.TestCase):
    """--json: one object a line for each access, parsed back."""

    FIELDS = ["op", "port", "width", "value", "state", "text"]

    def objects(self, args, machine=None, status=0):
        r = run(["--json"] + args, machine=machine)
        self.assertEqual(r.status, status, r.err)
        return [json.loads(line) for line in r.out.splitlines()]

    def test_each_access_is_one_object_with_its_fields(self):
        cases = [
            (["in", "0x379"], [("in", 0x379, 8, 0xdf)]),
            (["inw", "0x378"], [("in", 0x378, 16, 0xdf00)]),
            (["inl", "0x378"], [("in", 0x378, 32, 0xff0cdf00)]),
            (["outl", "0x378", "0xffffffff"], [("out", 0x378, 32, 0xffffffff)]),
            (["dump", "-w", "0x378", "0x37b"], [("in", 0x378, 16, 0xdf00), ("in", 0x37a, 16, 0xff0c)]),
            (["dump", "--index", "0x70", "0x71", "0x0d", "0x0d"],
             [("out", 0x70, 8, 0x0d), ("in", 0x71, 8, 0x80)]),
            (["watch", "-c", "2", "-i", "1", "0x80"], [("in", 0x80, 8, 0)]),
            (["out", "--mask", "0xf0", "0x37a", "0xa5"],
             [("in", 0x37a, 8, 0xc), ("out", 0x37a, 8, 0xac)]),
            (["dump", "--bank", "1", "--bank-reg", "0x37a", "0x379", "--count", "1"],
             [("in", 0x37a, 8, 0xc), ("out", 0x37a, 8, 1), ("in", 0x379, 8, 0xdf),
              ("out", 0x37a, 8, 0xc)]),
        ]
        for args, expected in cases:
            with self.subTest(args=args):
                objects = self.objects(args)
                for o in objects:
                    self.assertEqual([k for k in o if k != "time"], self.FIELDS)
                    self.assertEqual((o["state"], o["text"]), (0, "OK"))
                self.assertEqual([(o["op"], o["port"], o["width"], o["value"]) for o in objects],
                                 expected)

    def test_a_failure_carries_its_state_and_text(self):
        [o] = self.objects(["in", "0x2f8"], machine="fail 0x2f8\n", status=1)
        self.assertEqual((o["value"], o["state"], o["text"]), (0xff, 1, "Port access failed"))
        objects = self.objects(["dump", "0x2f7", "0x2f8"], machine="fail 0x2f8\n", status=1)
        self.assertEqual([o["state"] for o in objects], [0, 1])

    def test_lpt_gives_each_look_up_and_the_dallix_line(self):
        objects = self.objects(["lpt"], machine="lpt 3 fail\n", status=1)
        self.assertEqual([(o["lpt"], o["value"], o["state"], o["line"]) for o in objects],
                         [(1, 0x378, 0, "LPT 1: 378H"), (2, 0x278, 0, "LPT 2: 278H"),
                          (3, 0, 1, "LPT 3: Error")])
        self.assertEqual(objects[2]["text"], "LPT lookup failed")

    def test_watch_stamps_each_object_with_a_full_local_time(self):
        [o] = self.objects(["watch", "-c", "1", "0x80"])
        self.assertRegex(o["time"], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d$")


class Interruption(unittest.TestCase):
    """watch until Ctrl-C: it stops at once, with its output complete and status 0."""

    def start_watch(self, ignore_sigint=False):
        def signals():
            signal.signal(signal.SIGINT, signal.SIG_IGN if ignore_sigint else signal.SIG_DFL)
        p = subprocess.Popen([os.path.join(BIN, "trevolo-io"), "watch", "-i", "20", "0x80"],
                             env=environment(), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             text=True, preexec_fn=signals)
        first = p.stdout.readline()  # flushed as it happens, though it is a pipe
        self.assertRegex(first, r"^\d\d:\d\d:\d\d\.\d{3} 0x00$")
        time.sleep(0.1)
        return p

    def test_ctrl_c_and_sigterm_end_watch_cleanly(self):
        for sig in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(signal=sig):
                p = self.start_watch()
                p.send_signal(sig)
                out, err = p.communicate(timeout=5)
                self.assertEqual((p.returncode, out, err), (0, "", ""))

    def test_a_stopped_watch_does_not_make_up_for_lost_reads(self):
        with tempfile.TemporaryDirectory() as tmp:
            trace = os.path.join(tmp, "trace")
            p = subprocess.Popen([os.path.join(BIN, "trevolo-io"), "watch", "-i", "20", "0x80"],
                                 env=environment({"TREVOLO_TRACE": trace}),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.1)
            p.send_signal(signal.SIGSTOP)
            time.sleep(0.6)  # 30 intervals lost
            p.send_signal(signal.SIGCONT)
            time.sleep(0.1)
            p.terminate()
            self.assertEqual(p.wait(timeout=5), 0)
            with open(trace) as f:
                reads = sum(1 for line in f if line.startswith("Inport"))
        # About 0.2 s of running at 20 ms, not the 35 reads of the whole time.
        self.assertLess(reads, 22)
        self.assertGreater(reads, 2)

    def test_an_ignored_ctrl_c_stays_ignored(self):
        p = self.start_watch(ignore_sigint=True)
        p.send_signal(signal.SIGINT)
        time.sleep(0.2)
        self.assertIsNone(p.poll(), "a background watch stopped at the terminal's Ctrl-C")
        p.terminate()
        self.assertEqual(p.wait(timeout=5), 0)
        p.stdout.close()
        p.stderr.close()


def main():
    global BIN, PROBE, TTY_ANSWER
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--tty-answer", required=True)
    args, rest = parser.parse_known_args()
    BIN, PROBE, TTY_ANSWER = args.bin, args.probe, args.tty_answer
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
