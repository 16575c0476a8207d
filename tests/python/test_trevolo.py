"""The trevolo Python package on the simulated machine. The library reads its environment once a
process, so each case runs in a Python process of its own; the package is the one on the path
(the source tree's in the build, the installed one with TREVOLO_PYTHON_INSTALLED=1)."""
import os
import subprocess
import sys
import textwrap

import pytest

INSTALLED = os.environ.get("TREVOLO_PYTHON_INSTALLED") == "1"


def run(code, machine=None, tmp_path=None, **env):
    """Runs `code` after `import trevolo` and trevolo.simulate(machine) in a new interpreter and
    returns what it printed; a failed assert fails the test with the child's output."""
    environment = {k: v for k, v in os.environ.items() if not k.startswith("TREVOLO_")}
    environment.update(env)
    if machine is not None:
        path = tmp_path / "machine"
        path.write_text(machine)
        machine = str(path)
    prologue = "import trevolo\ntrevolo.simulate(%r)\n" % machine
    p = subprocess.run([sys.executable, "-c", prologue + textwrap.dedent(code)],
                       env=environment, capture_output=True, text=True)
    assert p.returncode == 0, p.stdout + p.stderr
    return p.stdout


def test_the_thirteen_operations_on_the_built_in_machine():
    run("""
        from trevolo import *
        outport(0x80, 0x5a)
        assert inport(0x80) == 0x5a
        # LPT1: data read/write, status read-only 0xDF, control 0x0C, then no device (0xFF)
        outport_w(0x378, 0x1234)
        assert inport_w(0x378) == 0xDF34, hex(inport_w(0x378))
        assert inport_d(0x378) == 0xFF0CDF34, hex(inport_d(0x378))
        outport_d(0x278, 0x000E_0077)  # low byte first: data, status, control, none
        assert (inport(0x278), inport(0x27A)) == (0x77, 0x0E)
        assert is_win_nt() is True
        assert (dallix_address(1), dallix_address(2), dallix_address(3)) == (0x378, 0x278, None)
        enable_ports(0x80, 0x80)
        set_zorvane(True)
        assert inp(0x80) == 0x5a
        set_zorvane(False)
        disable_ports(0x80, 0x80)
        assert last_state() == (False, "OK")
        # the C names, the same calls
        Outport(0x80, 7)
        assert (Inport(0x80), Inp(0x80), InportW(0x80), InportD(0x80) & 0xFF) == (7, 7, 0xFF07, 7)
        assert GetLastState() == (False, "OK") and IsWinNT() == 1
        assert GetDallixAddress(3) == 0 and GetLastState().failed is False
        OutportW(0x378, 0x22); OutportD(0x378, 0x33); SetZorvane(0)
        EnablePorts(0x378, 0x37A); DisablePorts(0x378, 0x37A)
        assert Inport(0x378) == 0x33
    """)


# What the library refuses: the C name gives all ones and the state, the Python name raises it.
REFUSALS = [
    ("inport(0x10000)", "Inport(0x10000)", 0xFF, "Port out of range"),
    ("inport_d(0xFFFE)", "InportD(0xFFFE)", 0xFFFFFFFF, "Port out of range"),
    ("outport(0x80, 0x100)", "Outport(0x80, 0x100)", None, "Value too wide"),
    ("outport_w(0x80, 0x10000)", "OutportW(0x80, 0x10000)", None, "Value too wide"),
    ("enable_ports(0x81, 0x80)", "EnablePorts(0x81, 0x80)", None, "Bad port range"),
    ("dallix_address(4)", "GetDallixAddress(4)", 0, "No such LPT"),
]


@pytest.mark.parametrize("checked,raw,result,text", REFUSALS)
def test_a_refusal_is_the_state_or_an_exception(checked, raw, result, text):
    run("""
        from trevolo import *
        assert %s == %r
        assert GetLastState() == (True, %r)
        try:
            %s
        except PortError as e:
            assert (e.operation, e.state) == (%r, %r), (e.operation, e.state)
            assert str(e) == "%%s: %%s" %% (e.operation, e.state)
            assert last_state() == (True, %r)
        else:
            raise AssertionError("no PortError")
        outport(0x80, 1)
        assert last_state() == (False, "OK")
    """ % (raw, result, text, checked, raw.split("(")[0], text, text))


def test_a_python_number_outside_32_bits_reaches_no_port(tmp_path):
    trace = tmp_path / "trace"
    run("""
        import trevolo
        for call in (lambda: trevolo.inport(-1), lambda: trevolo.Outport(0x80, 1 << 32),
                     lambda: trevolo.outport(0x1_0000_0080, 0), lambda: trevolo.inport(0.5)):
            try:
                call()
            except (ValueError, TypeError):
                pass
            else:
                raise AssertionError("accepted")
        trevolo.inport(0x80)
    """, TREVOLO_TRACE=str(trace))
    lines = trace.read_text().splitlines()
    assert lines == ["Inport(0x80) = 0x0", 'GetLastState(buf) = 0x0 "OK"'], lines


def test_a_machine_file_describes_the_machine(tmp_path):
    run("""
        import trevolo
        assert trevolo.dallix_address(1) == 0x3BC
        assert trevolo.dallix_address(2) is None
        assert trevolo.is_win_nt() is False
        try:
            trevolo.enable_ports(0x80, 0x80)
        except trevolo.PortError as e:
            assert e.state == "Ports not enabled"
        else:
            raise AssertionError("enabled")
        try:
            trevolo.outport(0x60, 1)
        except trevolo.PortError as e:
            assert e.state == "Port access failed"
        assert trevolo.inport(0x60) == 0xFF and trevolo.inport(0x64) == 0x1C
    """, machine="lpt 1 0x3bc\nlpt 2 none\nenable fail\nfamily 9x\nfail 0x60 write\n"
                 "port 0x64 = 0x1c\n", tmp_path=tmp_path)


def test_a_machine_file_that_does_not_parse_fails_every_call(tmp_path):
    run("""
        import trevolo
        for call in (lambda: trevolo.inport(0x80), lambda: trevolo.dallix_address(1)):
            try:
                call()
            except trevolo.PortError as e:
                assert e.state == "Bad machine file", e.state
            else:
                raise AssertionError("no PortError")
    """, machine="lpt 9 0x378\n", tmp_path=tmp_path)


def test_simulate_after_the_first_call_is_refused():
    out = run("""
        import trevolo
        trevolo.inport(0x80)
        try:
            trevolo.simulate()
        except RuntimeError as e:
            print(e)
    """)
    assert "first call" in out


def test_the_state_is_the_calling_threads():
    run("""
        import threading, trevolo
        seen = {}
        def other():
            trevolo.Inport(0x10000)
            seen["other"] = trevolo.last_state()
        trevolo.Inport(0x80)
        t = threading.Thread(target=other)
        t.start(); t.join()
        assert seen["other"] == (True, "Port out of range")
        assert trevolo.last_state() == (False, "OK")
    """)


@pytest.mark.skipif(not INSTALLED, reason="checks an installed copy")
def test_the_installed_package_and_library_are_the_ones_used():
    out = run("""
        import trevolo
        trevolo.inport(0x80)
        print(trevolo.__file__)
        print(*[l.split()[-1] for l in open("/proc/self/maps") if "libtrevolo.so" in l][:1])
    """)
    module, library = out.split()
    assert module.startswith("/usr/lib/python3/dist-packages/trevolo/"), module
    assert library.startswith("/usr/lib/") and "/libtrevolo.so.1" in library, library
