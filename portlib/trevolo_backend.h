/* trevolo_backend.h: which machine the thirteen operations of trevolo.h reach in this process,
 * and a run of reads in one call. Not among the thirteen: for a program's or tool's own display
 * of where its ports are, and for a dump that should cost one round trip through the broker.
 */
#ifndef TREVOLO_BACKEND_H
#define TREVOLO_BACKEND_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* "hardware" (the machine's own ports, reached by this process), "broker" (the machine's ports
 * through trevolo-portd, the port broker), "sim" (the simulated machine), or "none" (the
 * configuration is unusable; every operation fails). Sets the library up, as any first call
 * does; the text is the library's own and lives as long as the process. */
const char* trevolo_backend_name(void);

/* Reads `count` ports of `width` bytes (1, 2 or 4) from `first` on, each `width` after the one
 * before, in normal mode, as that many calls of Inport, InportW or InportD would: values[i] is
 * what port first + i * width read (all ones where it failed) and, unless texts is null,
 * texts[i] its state text as GetLastState would give it then ("OK" where it succeeded).
 * Returns how many reads failed; GetLastState afterwards answers for the last read. A port
 * past 0xFFFF fails as the single call does; another width fails every read. Each read is
 * traced as its single call is. Through the broker the run is one request for every 4096
 * ports; elsewhere it is the single call in a loop. */
uint32_t trevolo_read_ports(uint32_t first, uint32_t count, uint32_t width, uint32_t* values,
                            char (*texts)[32]);

#ifdef __cplusplus
}
#endif

#endif
