#!/usr/bin/env python3
"""What a desktop and a software centre are given: the icon in the theme's sizes, all from one
drawing, and an AppStream metainfo file per program that agrees with its desktop entry; checked
in the source tree and in an installed copy.

    desktop_files_test.py --source SOURCE_DIR --build BUILD_DIR --cmake CMAKE
"""
import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
import zlib

ARGS = None
SIZES = [16, 24, 32, 48, 256]
DESKTOP_PROGRAMS = []  # the build's list of programs, read in main()
PROGRAMS = []          # and the command-line tool beside them


def art(name):
    return os.path.join(ARGS.source, "art", name)


def program_dir(program):
    if program == "trevolo-io":
        return os.path.join(ARGS.source, "tools", "trevolo-io")
    return os.path.join(ARGS.source, program)


def unfilter(raw, width, height, bpp=4):
    """PNG's five row filters undone: the image as rows of bytes."""
    stride, rows, prev, at = width * bpp, [], bytearray(width * bpp), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
            elif kind != 0:
                raise ValueError("filter type %d" % kind)
        rows.append(bytes(line))
        prev = line
    return rows


def read_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA, non-interlaced PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        assert zlib.crc32(kind + body) == struct.unpack(">I", data[at + 8 + length:at + 12 + length])[0]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert (depth, colour, interlace) == (8, 6, 0), "%s: not 8-bit RGBA" % path
    return width, height, unfilter(zlib.decompress(idat), width, height)


def pixel(rows, x, y):
    return tuple(rows[y][4 * x:4 * x + 4])


class Icons(unittest.TestCase):
    def test_each_size_is_its_own_square_rgba_image_of_the_drawing(self):
        for n in SIZES:
            with self.subTest(size=n):
                width, height, rows = read_png(art("icon-%d.png" % n))
                self.assertEqual((width, height), (n, n))
                self.assertEqual(pixel(rows, 0, 0)[3], 0, "the octagon's corner is transparent")
                self.assertEqual(pixel(rows, n - 1, n - 1)[3], 0)
                self.assertEqual(pixel(rows, n // 2, n // 2)[3], 255, "the window is opaque")
                # the title bar is blue, the client below it white
                self.assertGreater(pixel(rows, n // 2, n * 11 // 32)[2], 100)
                self.assertEqual(pixel(rows, n * 21 // 32, n * 23 // 32)[:3], (255, 255, 255))

    def test_the_svg_draws_what_the_largest_png_shows(self):
        with tempfile.TemporaryDirectory() as tmp:
            rendered = os.path.join(tmp, "svg.png")
            subprocess.run(["rsvg-convert", "-w", "256", "-h", "256", "-o", rendered,
                            art("icon.svg")], check=True)
            _, _, svg = read_png(rendered)
        _, _, png = read_png(art("icon-256.png"))

        def premultiplied(rows):
            return [[rows[y][i] * rows[y][i | 3] // 255 if i % 4 != 3 else rows[y][i]
                     for i in range(len(rows[y]))] for y in range(len(rows))]

        a, b = premultiplied(svg), premultiplied(png)
        differences = [abs(p - q) for ra, rb in zip(a, b) for p, q in zip(ra, rb)]
        # Anti-aliased edges differ by a few levels; a shape moved by a pixel differs by more.
        self.assertLess(sum(differences) / len(differences), 0.5)
        self.assertLessEqual(max(differences), 64)

    def test_the_svg_is_scalable(self):
        root = ElementTree.parse(art("icon.svg")).getroot()
        self.assertEqual(root.tag, "{http://www.w3.org/2000/svg}svg")
        self.assertEqual(root.get("viewBox"), "0 0 256 256")


def cache_value(name):
    with open(os.path.join(ARGS.build, "CMakeCache.txt")) as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition("=")
            if key.split(":")[0] == name:
                return value
    raise KeyError(name)


def component_id(program):
    return "%s.%s" % (cache_value("TREVOLO_APPSTREAM_ID_PREFIX"), program.replace("-", "_"))


def metainfo_path(program):
    """The file the build made from the program's template."""
    folder = os.path.relpath(program_dir(program), ARGS.source)
    return os.path.join(ARGS.build, folder, component_id(program) + ".metainfo.xml")


def desktop_keys(program):
    keys = {}
    with open(os.path.join(program_dir(program), program + ".desktop")) as f:
        for line in f:
            key, eq, value = line.rstrip("\n").partition("=")
            if eq:
                keys[key] = value
    return keys


class Metainfo(unittest.TestCase):
    def test_appstream_accepts_each_file(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = subprocess.run(["appstreamcli", "validate", "--no-net", "--pedantic",
                                    metainfo_path(program)], capture_output=True, text=True)
                self.assertEqual(p.returncode, 0, p.stdout + p.stderr)

    def test_each_file_names_its_program_as_the_desktop_entry_does(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                root = ElementTree.parse(metainfo_path(program)).getroot()
                cid = os.path.basename(metainfo_path(program))[:-len(".metainfo.xml")]
                self.assertEqual(root.findtext("id"), cid)
                self.assertEqual(root.findtext("provides/binary"), program)
                self.assertTrue(os.path.exists(os.path.join(ARGS.build, "bin", program)))
                self.assertEqual(root.findtext("project_license"), "MIT")
                if program not in DESKTOP_PROGRAMS:
                    self.assertEqual(root.get("type"), "console-application")
                    continue
                keys = desktop_keys(program)
                self.assertEqual(root.get("type"), "desktop-application")
                self.assertEqual(root.findtext("launchable[@type='desktop-id']"),
                                 program + ".desktop")
                self.assertEqual(root.findtext("icon[@type='stock']"), keys["Icon"])
                self.assertEqual(root.findtext("name"), keys["Name"])

    def test_each_file_has_the_homepage_and_shows_pictures_the_tests_take(self):
        screens = os.path.join(ARGS.source, "tests", "x11", "screens")
        base = cache_value("TREVOLO_SCREENSHOT_URL")
        for program in PROGRAMS:
            with self.subTest(program=program):
                root = ElementTree.parse(metainfo_path(program)).getroot()
                self.assertEqual(root.findtext("url[@type='homepage']"),
                                 cache_value("TREVOLO_HOMEPAGE"))
                images = root.findall("screenshots/screenshot/image")
                if program not in DESKTOP_PROGRAMS:
                    continue
                self.assertTrue(images, "a desktop program shows at least one picture")
                for image in images:
                    self.assertTrue(image.text.startswith(base), image.text)
                    name = image.text[len(base):]
                    self.assertTrue(name.startswith(program + "_"), name)
                    with open(os.path.join(screens, name), "rb") as f:
                        header = f.read(24)
                    self.assertEqual(header[12:16], b"IHDR", name)
                    width, height = struct.unpack(">II", header[16:24])
                    self.assertEqual((int(image.get("width")), int(image.get("height"))),
                                     (width, height), name)

    def test_the_descriptions_name_where_the_program_shows(self):
        def description(program):
            root = ElementTree.parse(metainfo_path(program)).getroot()
            return " ".join(" ".join(root.find("description").itertext()).split())
        # Its launchable is the window's entry; a terminal is the second entry's.
        self.assertIn("on the X display", description("kestrin"))
        # As the library looks addresses up: the kernel's list first, the BIOS table without it.
        text = description("dallix")
        self.assertLess(text.index("kernel"), text.index("BIOS data area"))

    def test_the_licence_the_files_name_is_the_one_in_the_tree(self):
        with open(os.path.join(ARGS.source, "LICENSE")) as f:
            self.assertTrue(f.readline().startswith("MIT License"))

    def test_the_debian_copyright_carries_the_licence_word_for_word(self):
        with open(os.path.join(ARGS.source, "LICENSE")) as f:
            licence = f.read()
        terms = licence[licence.index("Permission"):].split()
        with open(os.path.join(ARGS.source, "debian", "copyright")) as f:
            copyright = f.read()
        stanza = copyright[copyright.index("\nLicense: Expat\n") + 1:]
        body = [line[1:] for line in stanza.splitlines()[1:] if line.startswith(" ")]
        self.assertEqual(" ".join(" ".join(body).replace(" . ", " ").split()).split(), terms)
        holder = re.search(r"Copyright \(c\) (\d+) (.+)", licence)
        self.assertIn("Copyright: %s %s\n" % holder.groups(), copyright)


class Installed(unittest.TestCase):
    """An installed copy, as a desktop finds it."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp()
        cls.prefix = os.path.join(cls.tmp, "usr")
        subprocess.run([ARGS.cmake, "--install", ARGS.build, "--prefix", cls.prefix,
                        "--component", "runtime"], check=True, capture_output=True)
        cls.share = os.path.join(cls.prefix, "share")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def test_every_program_has_its_icon_in_every_size(self):
        for program in DESKTOP_PROGRAMS:
            for n in SIZES:
                with self.subTest(program=program, size=n):
                    path = os.path.join(self.share, "icons", "hicolor", "%dx%d" % (n, n), "apps",
                                        program + ".png")
                    self.assertEqual(read_png(path)[:2], (n, n))
            svg = os.path.join(self.share, "icons", "hicolor", "scalable", "apps", program + ".svg")
            self.assertTrue(os.path.exists(svg), svg)

    def test_appstream_and_the_desktop_validator_accept_the_installed_tree(self):
        p = subprocess.run(["appstreamcli", "validate-tree", "--no-net", "--pedantic", self.prefix],
                           capture_output=True, text=True)
        self.assertEqual(p.returncode, 0, p.stdout + p.stderr)
        entries = [os.path.join(self.share, "applications", program + ".desktop")
                   for program in DESKTOP_PROGRAMS]
        p = subprocess.run(["desktop-file-validate"] + entries, capture_output=True, text=True)
        self.assertEqual((p.returncode, p.stdout + p.stderr), (0, ""))

    def test_each_metainfo_file_is_installed(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                name = os.path.basename(metainfo_path(program))
                self.assertTrue(os.path.exists(os.path.join(self.share, "metainfo", name)))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    for option in ("--source", "--build", "--cmake"):
        parser.add_argument(option, required=True)
    ARGS, rest = parser.parse_known_args()
    with open(os.path.join(ARGS.build, "programs.list")) as f:
        DESKTOP_PROGRAMS.extend(f.read().split())
    PROGRAMS.extend(DESKTOP_PROGRAMS + ["trevolo-io"])
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
