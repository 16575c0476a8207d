/* A one-shot C caller of the port library, as `trevolo-io in 0x80` is: one normal-mode read of
 * the POST latch, its value printed. It links nothing but libtrevolo. The real ports only in the
 * guest; elsewhere only with TREVOLO_BACKEND=sim. */
#include "harness.h"
#include "trevolo.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void) {
  const char* backend = getenv("TREVOLO_BACKEND");
  if ((!backend || strcmp(backend, "sim") != 0) && !HarnessMarked()) {
    fputs("oneshot_trevolo: the real ports only inside the QEMU guest; set TREVOLO_BACKEND=sim\n",
          stderr);
    return 77;
  }
  unsigned value = Inport(0x80);
  char state[32];
  if (GetLastState(state)) {
    fprintf(stderr, "oneshot_trevolo: Inport(0x80): %s\n", state);
    return 1;
  }
  printf("0x%x\n", value);
  return 0;
}
