// Live heap bytes of this process, counted by the replaced global operator new and delete, so a
// benchmark can tell what a structure really holds (allocator slack included).
#pragma once

#include <cstddef>

namespace bench {
long long LiveHeapBytes();
}  // namespace bench
