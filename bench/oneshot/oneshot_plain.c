/* The plain C peer of oneshot_trevolo outside the guest, where no port may be touched: the same
 * start, the same line printed, no library. */
#include <stdio.h>

int main(void) {
  printf("0x%x\n", 0u);
  return 0;
}
