/* The one-shot programs touch a real port only inside the QEMU guest of scripts/qemu/run, which
 * carries the marker on its kernel command line. */
#ifndef ONESHOT_HARNESS_H
#define ONESHOT_HARNESS_H

#include <stdio.h>
#include <string.h>

static int HarnessMarked(void) {
  char line[4096];
  FILE* f = fopen("/proc/cmdline", "r");
  if (!f) return 0;
  size_t n = fread(line, 1, sizeof line - 1, f);
  fclose(f);
  line[n] = '\0';
  for (char* word = strtok(line, " \n"); word; word = strtok(NULL, " \n"))
    if (!strcmp(word, "trevolo.harness=1")) return 1;
  return 0;
}

#endif
