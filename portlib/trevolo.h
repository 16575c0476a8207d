/* trevolo: read and write x86 I/O ports from an ordinary program.
 *
 * Every argument and every result is one 32-bit word. An operation reports no status of its own;
 * GetLastState, called right after it, tells whether it failed and why. The state is kept per
 * thread, like errno.
 *
 * The backend is chosen by TREVOLO_BACKEND: "hardware" (the default: the machine's own ports,
 * through the port broker trevolo-portd where the process lacks CAP_SYS_RAWIO and the broker's
 * socket, /run/trevolo/portd.sock or TREVOLO_BROKER_SOCKET, exists), "broker" (the port broker
 * always) or "sim" (a simulated PC, configured by the machine file named in TREVOLO_SIM_CONFIG).
 * TREVOLO_TRACE names a file to which every call is appended, one line a call. The environment
 * is read once, at the first call, through secure_getenv. Any other TREVOLO_BACKEND, or a machine
 * file that does not parse, is reported once on standard error, and then every call fails. A
 * machine file named while the backend is the hardware one is ignored, and said so once on
 * standard error unless standard error is a terminal. The first access the kernel refuses is
 * told there too, once per process, with what to do about it, unless standard error is a
 * terminal (one the program draws on, most likely).
 *
 * State texts (each, with its terminator, fits 32 bytes):
 *   "OK"                       the operation succeeded
 *   "Port out of range"        a port, or the last byte of a word or double word, beyond 0xFFFF
 *   "Value too wide"           Outport given more than 0xFF, OutportW more than 0xFFFF
 *   "Bad port range"           EnablePorts or DisablePorts with first > last
 *   "No such LPT"              GetDallixAddress given a number other than 1, 2 or 3
 *   "Access denied"            /dev/port's mode refused it, and the kernel has no ioperm
 *   "Need CAP_SYS_RAWIO"       the kernel refused: the process lacks the privilege
 *   "Kernel lockdown"          the kernel refused: lockdown (integrity or confidentiality)
 *   "Lockdown or kernel policy" refused though the process holds CAP_SYS_RAWIO: lockdown where
 *                              securityfs is not mounted to show it, a seccomp filter or an LSM
 *   "No port I/O in kernel"    the kernel was built without ioperm
 *   "No /dev/port"             the kernel offers no /dev/port
 *   "Not an x86 machine"       this machine has no I/O ports
 *   "Bad machine file"         the simulated machine's file did not parse
 *   "Unknown TREVOLO_BACKEND"  neither hardware nor sim
 *   "Port access failed"       any other failure of the access itself
 *   "LPT lookup failed"        neither the BIOS data area nor the kernel's list could be read
 *   "Ports not enabled"        the simulated machine refuses EnablePorts
 *   "Not in /etc/trevolo/ports.conf"  the port broker's policy grants no such access
 *   "Port broker not running"  the broker's socket cannot be reached
 *   "Port broker stopped answering"  the broker went away or missed its reply's deadline
 *   "Port broker busy"         the broker serves as many programs as it may
 *   "Fast mode needs CAP_SYS_RAWIO"  EnablePorts through the broker, which cannot lend it
 * A check that fails (range, width, LPT number) touches no port.
 */
#ifndef TREVOLO_H
#define TREVOLO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Reads a byte, a word or a double word from a port. A byte or word read leaves the upper bits 0.
 * A read that fails gives all ones of its width (0xFF, 0xFFFF, 0xFFFFFFFF), as an absent device
 * would. */
uint32_t Inport(uint32_t port);
uint32_t InportW(uint32_t port);
uint32_t InportD(uint32_t port);

/* Writes a byte, a word or a double word. A value wider than the access is refused, not cut. */
void Outport(uint32_t port, uint32_t value);
void OutportW(uint32_t port, uint32_t value);
void OutportD(uint32_t port, uint32_t value);

/* Reads a byte, as Inport does, by the fastest path the current mode allows. */
uint32_t Inp(uint32_t port);

/* Fast mode on (nonzero) or off (0), for the calling thread. In fast mode, ports opened with
 * EnablePorts are accessed directly, without the kernel; any other port still goes the normal
 * way. Fast mode starts off. */
void SetZorvane(uint32_t on);

/* Nonzero where ports are guarded by the system and fast mode needs a grant (always on Linux). */
uint32_t IsWinNT(void);

/* Opens (and closes again) the ports first to last, inclusive, for fast access. On Linux the grant
 * (ioperm) belongs to the calling thread: open, access and close the ports on one thread; another
 * thread's accesses to them take the normal path. Grants add up, port by port, as the kernel
 * keeps them: a second range keeps the first, and closing part of a range keeps the rest.
 * Closing ports never opened succeeds, also where the kernel has no ioperm. */
void EnablePorts(uint32_t first, uint32_t last);
void DisablePorts(uint32_t first, uint32_t last);

/* The base I/O address of LPT1, LPT2 or LPT3 (the low 16 bits of lpt are the number); 0 with
 * success when the port is absent, 0 with failure when it could not be looked up. On Linux the
 * kernel's parport list, where its driver is loaded, in the BIOS order (0x3BC, 0x378, 0x278, then
 * the rest by address): the same for root and for a holder of CAP_SYS_RAWIO. Without it, the BIOS
 * data area's table, which only root can read. */
uint32_t GetDallixAddress(uint32_t lpt);

/* Writes the outcome of this thread's most recent operation as a zero-terminated text into text,
 * on success too; the text with its terminator never exceeds 32 bytes. With a null pointer nothing
 * is written. Returns nonzero (1) when that operation failed. GetLastState itself leaves the
 * state as it is, so asking twice gives the same answer; before any operation it is "OK". */
uint32_t GetLastState(char* text);

#ifdef __cplusplus
}
#endif

#endif /* TREVOLO_H */
