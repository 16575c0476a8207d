/* The module is SQLite's own objects from the system's archive (CMakeLists.txt). This names the
   SQLite inside, for whoever has to tell whether a fix to SQLite has reached it. */
#include <sqlite3.h>

const char trevolo_sqlite_built_from[] = "SQLite " SQLITE_VERSION " " SQLITE_SOURCE_ID;
