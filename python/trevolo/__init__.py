"""trevolo: read and write x86 I/O ports through libtrevolo.so.1.

Two ways to call the library's thirteen operations:

- Under their C names (Inport, Outport, ..., GetLastState) they behave as in C: a failed access
  gives all ones, and GetLastState(), called right after, returns (failed, text).
- Under Python names (inport, outport, ..., dallix_address) a failure raises PortError, which
  carries the library's state text; last_state() tells the outcome of the last call either way.

The backend is the library's: TREVOLO_BACKEND ("hardware", the default, or "sim") and
TREVOLO_SIM_CONFIG, read once, at the first call of the process. simulate() sets them for this
process; call it before any port operation. Every argument is an unsigned 32-bit number, as in C;
a Python number outside that range raises ValueError and reaches no port. The state is kept per
thread, so ask for it on the thread that made the call.
"""
import collections
import ctypes
import operator
import os
import threading

__version__ = "1.0"
__all__ = [
    "PortError", "State", "simulate", "last_state",
    "inport", "inport_w", "inport_d", "outport", "outport_w", "outport_d", "inp",
    "set_zorvane", "is_win_nt", "enable_ports", "disable_ports", "dallix_address",
    "Inport", "InportW", "InportD", "Outport", "OutportW", "OutportD", "Inp", "SetZorvane",
    "IsWinNT", "EnablePorts", "DisablePorts", "GetDallixAddress", "GetLastState",
]

LIBRARY = "libtrevolo.so.1"
State = collections.namedtuple("State", "failed text")

_lock = threading.Lock()
_library = None
_called = False  # a port operation has run: the library has read its environment


class PortError(OSError):
    """An operation the library reported as failed; `state` is its text ("Port out of range",
    "Need CAP_SYS_RAWIO", ...), `operation` the C name of the call."""

    def __init__(self, operation, state):
        super().__init__("%s: %s" % (operation, state))
        self.operation = operation
        self.state = state


def _load():
    global _library
    with _lock:
        if _library is None:
            library = ctypes.CDLL(LIBRARY)
            word = ctypes.c_uint32
            for name in ("Inport", "InportW", "InportD", "Inp", "GetDallixAddress"):
                getattr(library, name).argtypes, getattr(library, name).restype = [word], word
            for name in ("Outport", "OutportW", "OutportD", "EnablePorts", "DisablePorts"):
                getattr(library, name).argtypes, getattr(library, name).restype = [word, word], None
            library.SetZorvane.argtypes, library.SetZorvane.restype = [word], None
            library.IsWinNT.argtypes, library.IsWinNT.restype = [], word
            library.GetLastState.argtypes, library.GetLastState.restype = [ctypes.c_char_p], word
            _library = library
        return _library


def _word(value, what):
    number = operator.index(value)
    if not 0 <= number <= 0xFFFFFFFF:
        raise ValueError("%s %r is not an unsigned 32-bit number" % (what, value))
    return number


def _call(name, *args):
    global _called
    library = _load()
    _called = True
    return getattr(library, name)(*args)


def simulate(machine=None):
    """Use the simulated PC for this process: the built-in machine, or the one the machine file
    `machine` describes. The library reads its environment once, at its first call, so this must
    come before any port operation; afterwards it raises RuntimeError."""
    if _called:
        raise RuntimeError("simulate() after the library's first call: the backend is chosen")
    os.environ["TREVOLO_BACKEND"] = "sim"
    if machine is None:
        os.environ.pop("TREVOLO_SIM_CONFIG", None)
    else:
        os.environ["TREVOLO_SIM_CONFIG"] = os.fspath(machine)


# The C interface, as it is.
def Inport(port):
    return _call("Inport", _word(port, "port"))


def InportW(port):
    return _call("InportW", _word(port, "port"))


def InportD(port):
    return _call("InportD", _word(port, "port"))


def Outport(port, value):
    _call("Outport", _word(port, "port"), _word(value, "value"))


def OutportW(port, value):
    _call("OutportW", _word(port, "port"), _word(value, "value"))


def OutportD(port, value):
    _call("OutportD", _word(port, "port"), _word(value, "value"))


def Inp(port):
    return _call("Inp", _word(port, "port"))


def SetZorvane(on):
    _call("SetZorvane", _word(on, "on"))


def IsWinNT():
    return _call("IsWinNT")


def EnablePorts(first, last):
    _call("EnablePorts", _word(first, "first"), _word(last, "last"))


def DisablePorts(first, last):
    _call("DisablePorts", _word(first, "first"), _word(last, "last"))


def GetDallixAddress(lpt):
    return _call("GetDallixAddress", _word(lpt, "lpt"))


def GetLastState():
    """(failed, text) of this thread's most recent operation; before any, (False, "OK")."""
    text = ctypes.create_string_buffer(32)
    failed = _load().GetLastState(text)
    return State(bool(failed), text.value.decode("ascii", "replace"))


last_state = GetLastState


# The same, with a failure raised.
def _checked(name, *args):
    result = _call(name, *args)
    failed, text = GetLastState()
    if failed:
        raise PortError(name, text)
    return result


def inport(port):
    """The byte at `port`."""
    return _checked("Inport", _word(port, "port"))


def inport_w(port):
    """The word at `port` (its low byte) and port + 1."""
    return _checked("InportW", _word(port, "port"))


def inport_d(port):
    """The double word at `port` to port + 3."""
    return _checked("InportD", _word(port, "port"))


def outport(port, value):
    """Writes the byte `value`; a wider value is refused, not cut."""
    _checked("Outport", _word(port, "port"), _word(value, "value"))


def outport_w(port, value):
    _checked("OutportW", _word(port, "port"), _word(value, "value"))


def outport_d(port, value):
    _checked("OutportD", _word(port, "port"), _word(value, "value"))


def inp(port):
    """The byte at `port` by the fastest path the thread's mode allows (see set_zorvane)."""
    return _checked("Inp", _word(port, "port"))


def set_zorvane(on):
    """Fast mode on or off for the calling thread: ports opened with enable_ports are then read
    without the kernel."""
    _checked("SetZorvane", 1 if on else 0)


def is_win_nt():
    """True where ports are guarded by the system and fast mode needs a grant."""
    return bool(_checked("IsWinNT"))


def enable_ports(first, last):
    """Opens the ports first to last, inclusive, for fast access by the calling thread."""
    _checked("EnablePorts", _word(first, "first"), _word(last, "last"))


def disable_ports(first, last):
    _checked("DisablePorts", _word(first, "first"), _word(last, "last"))


def dallix_address(lpt):
    """The base address of LPT1, LPT2 or LPT3, or None when that port is absent."""
    address = _checked("GetDallixAddress", _word(lpt, "lpt"))
    return address or None
