/* Makes the library calls named on its command line, one argument a call ("Inport 0x2c",
 * "Outport 0x378 0x1ff", "GetLastState", "GetLastState null", "ReadPorts FIRST COUNT WIDTH"),
 * and prints each result on a line
 * of its own. Tests run it as a child so that each run reads the environment afresh. It refuses
 * to touch the hardware backend. */
#include "trevolo.h"
#include "trevolo_backend.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The failures, then each read with its state text. */
static void read_ports(unsigned first, unsigned count, unsigned width) {
  uint32_t values[64];
  char texts[64][32];
  if (count > 64) count = 64;
  printf("%u failed\n", trevolo_read_ports(first, count, width, values, texts));
  for (unsigned i = 0; i < count; ++i) printf("0x%x \"%s\"\n", values[i], texts[i]);
}

/* The state, with its text when a buffer is given. */
static void last_state(int buffer) {
  if (!buffer) {
    printf("0x%x\n", GetLastState(NULL));
    return;
  }
  char text[32];
  unsigned r = GetLastState(text);
  printf("0x%x \"%s\"\n", r, text);
}

static int call(const char* line) {
  char op[32];
  int used = 0;
  if (sscanf(line, "%31s%n", op, &used) != 1) return -1;
  char* rest = NULL;
  unsigned a = (unsigned)strtoul(line + used, &rest, 0);
  char* more = NULL;
  unsigned b = (unsigned)strtoul(rest, &more, 0);
  unsigned c = (unsigned)strtoul(more, NULL, 0);
  if (!strcmp(op, "Inport")) printf("0x%x\n", Inport(a));
  else if (!strcmp(op, "InportW")) printf("0x%x\n", InportW(a));
  else if (!strcmp(op, "InportD")) printf("0x%x\n", InportD(a));
  else if (!strcmp(op, "Inp")) printf("0x%x\n", Inp(a));
  else if (!strcmp(op, "Outport")) Outport(a, b), puts("-");
  else if (!strcmp(op, "OutportW")) OutportW(a, b), puts("-");
  else if (!strcmp(op, "OutportD")) OutportD(a, b), puts("-");
  else if (!strcmp(op, "SetZorvane")) SetZorvane(a), puts("-");
  else if (!strcmp(op, "IsWinNT")) printf("0x%x\n", IsWinNT());
  else if (!strcmp(op, "EnablePorts")) EnablePorts(a, b), puts("-");
  else if (!strcmp(op, "DisablePorts")) DisablePorts(a, b), puts("-");
  else if (!strcmp(op, "ReadPorts")) read_ports(a, b, c);
  else if (!strcmp(op, "GetDallixAddress")) printf("0x%x\n", GetDallixAddress(a));
  else if (!strcmp(op, "GetLastState")) last_state(strstr(line, "null") == NULL);
  else return -1;
  return 0;
}

int main(int argc, char** argv) {
  const char* backend = getenv("TREVOLO_BACKEND");
  if (!backend || !*backend || !strcmp(backend, "hardware")) {
    fputs("trevolo_probe: runs only with TREVOLO_BACKEND set, and never on hardware\n", stderr);
    return 77;
  }
  for (int i = 1; i < argc; ++i) {
    if (call(argv[i]) != 0) {
      fprintf(stderr, "trevolo_probe: cannot make the call \"%s\"\n", argv[i]);
      return 2;
    }
  }
  return 0;
}
