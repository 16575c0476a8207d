/* A stand-in for the registry's SQLite module that says when its code runs: loading it runs its
   constructor, which names the file in the environment. The calls come from the system's SQLite,
   which it needs. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>

static const char kHere = 0;

__attribute__((constructor)) static void SayItRan(void) {
  Dl_info self;
  if (dladdr(&kHere, &self) && self.dli_fname)
    setenv("TREVOLO_MARKED_MODULE_RAN", self.dli_fname, 1);
  else setenv("TREVOLO_MARKED_MODULE_RAN", "?", 1);
}
