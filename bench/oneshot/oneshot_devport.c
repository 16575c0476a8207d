/* The kernel-mediated read alone, as the library's normal mode makes it: /dev/port opened, one
 * pread of the port, the value printed as oneshot_inb prints it. */
#include "harness.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

int main(void) {
  if (!HarnessMarked()) {
    fputs("oneshot_devport: touches a real port: it belongs inside the QEMU guest\n", stderr);
    return 77;
  }
  int fd = open("/dev/port", O_RDONLY | O_CLOEXEC);
  unsigned char value = 0;
  if (fd < 0 || pread(fd, &value, 1, 0x80) != 1) {
    perror("oneshot_devport: /dev/port");
    return 1;
  }
  printf("0x%x\n", value);
  return 0;
}
