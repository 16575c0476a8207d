/* trevolo_backend.h: which machine the thirteen operations of trevolo.h reach in this process.
 * Not one of the thirteen: for a program's or tool's own display of where its ports are.
 */
#ifndef TREVOLO_BACKEND_H
#define TREVOLO_BACKEND_H

#ifdef __cplusplus
extern "C" {
#endif

/* "hardware" (the machine's own ports, reached by this process), "broker" (the machine's ports
 * through trevolo-portd, the port broker), "sim" (the simulated machine), or "none" (the
 * configuration is unusable; every operation fails). Sets the library up, as any first call
 * does; the text is the library's own and lives as long as the process. */
const char* trevolo_backend_name(void);

#ifdef __cplusplus
}
#endif

#endif
