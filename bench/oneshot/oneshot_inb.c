/* The plain C peer of oneshot_trevolo inside the guest, as Debian's `inb 0x80` does it: a grant
 * for the one port, one inb, the value printed. */
#include "harness.h"

#include <stdio.h>
#include <sys/io.h>

int main(void) {
  if (!HarnessMarked()) {
    fputs("oneshot_inb: touches a real port: it belongs inside the QEMU guest\n", stderr);
    return 77;
  }
  if (ioperm(0x80, 1, 1) != 0) {
    perror("oneshot_inb: ioperm");
    return 1;
  }
  printf("0x%x\n", inb(0x80));
  return 0;
}
