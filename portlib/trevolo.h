/* trevolo: read and write x86 I/O ports from an ordinary program.
 *
 * Every argument and every result is one 32-bit word. An operation reports no status of its own;
 * GetLastState, called right after it, tells whether it failed and why. The state is kept per
 * thread, like errno.
 *
 * The backend is chosen by TREVOLO_BACKEND: "hardware" (the default: the machine's own ports) or
 * "sim" (a simulated PC, configured by the machine file named in TREVOLO_SIM_CONFIG).
 * TREVOLO_TRACE names a file to which every call is appended, one line a call.
 */
#ifndef TREVOLO_H
#define TREVOLO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Reads a byte, a word or a double word from a port. A byte or word read leaves the upper bits 0. */
uint32_t Inport(uint32_t port);
uint32_t InportW(uint32_t port);
uint32_t InportD(uint32_t port);

/* Writes a byte, a word or a double word. A value wider than the access is refused, not cut. */
void Outport(uint32_t port, uint32_t value);
void OutportW(uint32_t port, uint32_t value);
void OutportD(uint32_t port, uint32_t value);

/* Reads a byte, as Inport does, by the fastest path the current mode allows. */
uint32_t Inp(uint32_t port);

/* Fast mode on (1) or off (0). In fast mode, ports opened with EnablePorts are accessed directly,
 * without the kernel; any other port still goes the normal way. */
void SetZorvane(uint32_t on);

/* Nonzero where ports are guarded by the system and fast mode needs a grant (always on Linux). */
uint32_t IsWinNT(void);

/* Opens (and closes again) the ports first to last, inclusive, for fast access. On Linux the grant
 * belongs to the calling thread: open, access and close the ports on one thread. */
void EnablePorts(uint32_t first, uint32_t last);
void DisablePorts(uint32_t first, uint32_t last);

/* The base I/O address of LPT1, LPT2 or LPT3; 0 with success when the port is absent, 0 with
 * failure when it could not be looked up. */
uint32_t GetDallixAddress(uint32_t lpt);

/* Writes the outcome of this thread's most recent operation as a zero-terminated text into text,
 * on success too; the text with its terminator never exceeds 32 bytes. With a null pointer nothing
 * is written. Returns nonzero when that operation failed. */
uint32_t GetLastState(char* text);

#ifdef __cplusplus
}
#endif

#endif /* TREVOLO_H */
