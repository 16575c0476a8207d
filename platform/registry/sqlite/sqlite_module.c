/* The module is SQLite's own objects from the system's archive (CMakeLists.txt); this file
   only says which SQLite it was built against, for anyone who looks at the file. */
#include <sqlite3.h>

__attribute__((used)) static const char kBuiltFrom[] = "SQLite " SQLITE_VERSION
                                                       " " SQLITE_SOURCE_ID;
