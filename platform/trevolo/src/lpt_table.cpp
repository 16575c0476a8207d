#include "lpt_table.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace trevolo {
namespace {

constexpr off_t bda_lpt_table = 0x408;

std::optional<std::string> slurp(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char buf[64];
  ssize_t n = read(fd, buf, sizeof buf);
  close(fd);
  if (n < 0) return std::nullopt;
  return std::string(buf, static_cast<size_t>(n));
}

bool is_parport_entry(const char* name) {
  std::string_view s(name);
  if (s.size() <= 7 || s.substr(0, 7) != "parport") return false;
  return std::all_of(s.begin() + 7, s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<uint32_t> first_decimal(const std::string& text) {
  const char* p = text.c_str();
  char* end = nullptr;
  unsigned long v = std::strtoul(p, &end, 10);
  if (end == p || v > 0xFFFF) return std::nullopt;
  return static_cast<uint32_t>(v);
}

int bios_rank(uint32_t base) {
  switch (base) {
    case 0x3BC: return 0;
    case 0x378: return 1;
    case 0x278: return 2;
    default: return 3;
  }
}

}  // namespace

std::optional<std::vector<uint32_t>> read_bios_lpts(const std::string& mem_path) {
  int fd = open(mem_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  unsigned char b[6];
  ssize_t n = pread(fd, b, sizeof b, bda_lpt_table);
  close(fd);
  if (n != static_cast<ssize_t>(sizeof b)) return std::nullopt;
  std::vector<uint32_t> out;
  for (int i = 0; i < 3; ++i) out.push_back(uint32_t{b[2 * i]} | uint32_t{b[2 * i + 1]} << 8);
  return out;
}

ParportList read_parports(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (!d) return {errno == ENOENT ? ParportList::missing : ParportList::unreadable, {}};
  ParportList out{ParportList::listed, {}};
  while (dirent* e = readdir(d)) {
    if (!is_parport_entry(e->d_name)) continue;
    auto text = slurp(dir + "/" + e->d_name + "/base-addr");
    auto base = text ? first_decimal(*text) : std::nullopt;
    if (!base) {
      out = {ParportList::unreadable, {}};
      break;
    }
    out.bases.push_back(*base);
  }
  closedir(d);
  if (out.status == ParportList::listed) out.bases = bios_order(std::move(out.bases));
  return out;
}

std::vector<uint32_t> bios_order(std::vector<uint32_t> bases) {
  std::sort(bases.begin(), bases.end(), [](uint32_t a, uint32_t b) {
    int ra = bios_rank(a), rb = bios_rank(b);
    return ra != rb ? ra < rb : a < b;
  });
  return bases;
}

// The kernel's list first: with the parport driver loaded, it is the one source root and a
// holder of the capability alike can read (the BIOS data area needs /dev/mem, closed to all
// but root by its mode), so both get the same table. "None found" is success with no address;
// only when no source at all could be read is the answer a failure, since then a present port
// would otherwise be reported absent.
LptAnswer look_up_lpt(const HostPaths& paths, uint32_t n) {
  ParportList list = read_parports(paths.parport);
  if (list.status == ParportList::listed)
    return {n <= list.bases.size() ? list.bases[n - 1] : 0, State::ok};
  auto bios = read_bios_lpts(paths.mem);
  if (bios) return {(*bios)[n - 1], State::ok};
  return {0, State::lpt_failed};
}

}  // namespace trevolo
