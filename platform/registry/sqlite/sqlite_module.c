/* The module is SQLite's own objects from the system's archive (CMakeLists.txt). This names the
   SQLite inside, for whoever has to tell whether a fix to SQLite has reached it. */
#include <sqlite3.h>

#include <dlfcn.h>
#include <stddef.h>

const char trevolo_sqlite_built_from[] = "SQLite " SQLITE_VERSION " " SQLITE_SOURCE_ID;

/* Only SQLite's SQL math functions (sqrt(), pow() and the rest) call the C math library, and the
   registry never runs them; yet loading libm with the module cost a program's start about 0.1 ms,
   half of loading the module itself. Each of them loads libm at its first call instead and then
   calls libm's own function. The link keeps libm only as needed, so a SQLite that calls a math
   function missing here links it as before. */
static void* g_mathLibrary;

static void* MathCall(const char* name) {
  void* library = __atomic_load_n(&g_mathLibrary, __ATOMIC_ACQUIRE);
  if (!library) {
    library = dlopen("libm.so.6", RTLD_LAZY | RTLD_LOCAL);
    void* expected = NULL;
    if (library && !__atomic_compare_exchange_n(&g_mathLibrary, &expected, library, 0,
                                                __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
      dlclose(library); /* another thread loaded it first */
      library = expected;
    }
  }
  return library ? dlsym(library, name) : NULL;
}

__attribute__((destructor)) static void ReleaseMath(void) {
  if (g_mathLibrary) dlclose(g_mathLibrary);
}

#define TREVOLO_MATH_1(name)                                            \
  double name(double x) {                                               \
    static double (*call)(double);                                      \
    double (*found)(double) = __atomic_load_n(&call, __ATOMIC_ACQUIRE); \
    if (!found) {                                                       \
      found = __extension__(double (*)(double)) MathCall(#name);        \
      if (!found) return __builtin_nan("");                             \
      __atomic_store_n(&call, found, __ATOMIC_RELEASE);                 \
    }                                                                   \
    return found(x);                                                    \
  }
#define TREVOLO_MATH_2(name)                                                    \
  double name(double x, double y) {                                             \
    static double (*call)(double, double);                                      \
    double (*found)(double, double) = __atomic_load_n(&call, __ATOMIC_ACQUIRE); \
    if (!found) {                                                               \
      found = __extension__(double (*)(double, double)) MathCall(#name);        \
      if (!found) return __builtin_nan("");                                     \
      __atomic_store_n(&call, found, __ATOMIC_RELEASE);                         \
    }                                                                           \
    return found(x, y);                                                         \
  }

TREVOLO_MATH_1(acos)
TREVOLO_MATH_1(acosh)
TREVOLO_MATH_1(asin)
TREVOLO_MATH_1(asinh)
TREVOLO_MATH_1(atan)
TREVOLO_MATH_1(atanh)
TREVOLO_MATH_1(cos)
TREVOLO_MATH_1(cosh)
TREVOLO_MATH_1(exp)
TREVOLO_MATH_1(log)
TREVOLO_MATH_1(sin)
TREVOLO_MATH_1(sinh)
TREVOLO_MATH_1(sqrt)
TREVOLO_MATH_1(tan)
TREVOLO_MATH_1(tanh)
TREVOLO_MATH_1(trunc)
TREVOLO_MATH_2(atan2)
TREVOLO_MATH_2(fmod)
TREVOLO_MATH_2(pow)

/* SQLite registers its full-text search and R*Tree modules with every connection it opens, about
   45,000 instructions at each program's start, and their code is a third of the module's text.
   The registry makes no virtual table and runs none of their functions: these stand in for their
   set-up, so the link leaves their objects out. A store holding such a table still opens and
   checks as before; only a query of that table would fail, and the registry makes none. */
int sqlite3Fts3Init(sqlite3* db) {
  (void)db;
  return SQLITE_OK;
}
int sqlite3Fts5Init(sqlite3* db) {
  (void)db;
  return SQLITE_OK;
}
int sqlite3RtreeInit(sqlite3* db) {
  (void)db;
  return SQLITE_OK;
}
