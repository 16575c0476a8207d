// info: what a run would use (backend, machine file, privilege, lockdown, ioperm, /dev/port, the
// LPT table's source), found from the environment and the file system alone: it makes no library
// call, so it touches no port and opens neither /dev/port nor /dev/mem.
#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "backend_choice.h"
#include "commands.h"
#include "exit_status.h"
#include "operands.h"

namespace {

constexpr char kLockdown[] = "/sys/kernel/security/lockdown";
constexpr char kPort[] = "/dev/port";
constexpr char kMem[] = "/dev/mem";
constexpr char kParports[] = "/proc/sys/dev/parport";

struct Info {
  BackendChoice backend;
  std::string machine;  // the machine file, "built-in", or "" on real ports
  bool secure = false;  // secure execution: the library ignores TREVOLO_*
  unsigned uid = 0, euid = 0;
  bool rawio = false;
  std::string lockdown;  // none, integrity, confidentiality; "" when unknown
  std::string ioperm, devPort, lpt;
};

bool HoldsRawio() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  return data[CAP_SYS_RAWIO / 32].effective >> (CAP_SYS_RAWIO % 32) & 1;
}

// The bracketed mode of "none [integrity] confidentiality".
std::string LockdownMode() {
  FILE* f = std::fopen(kLockdown, "re");
  if (!f) return "";
  char text[128] = "";
  bool read = std::fgets(text, sizeof text, f) != nullptr;
  std::fclose(f);
  const char* open = read ? std::strchr(text, '[') : nullptr;
  const char* close = open ? std::strchr(open, ']') : nullptr;
  return close ? std::string(open + 1, close) : "";
}

bool Locked(const Info& i) { return !i.lockdown.empty() && i.lockdown != "none"; }

std::string Ioperm(const Info& i) {
#if defined(__x86_64__) || defined(__i386__)
  if (!i.rawio) return "would be refused (CAP_SYS_RAWIO not held); not tried";
  if (Locked(i)) return "would be refused (the kernel is locked down); not tried";
  return std::string("expected to be granted (CAP_SYS_RAWIO held") +
         (i.lockdown.empty() ? "" : ", no lockdown") + "); not tried";
#else
  (void)i;
  return "not on this architecture";
#endif
}

// Whether this process may open the device for each direction, asked without opening it.
std::string DeviceAccess(const char* path, const Info& i) {
  struct stat st;
  if (stat(path, &st) != 0) return "absent";
  char text[96];
  std::snprintf(text, sizeof text, "present (mode %04o, uid %u, gid %u)", st.st_mode & 07777,
                st.st_uid, st.st_gid);
  std::string s = text;
  bool r = faccessat(AT_FDCWD, path, R_OK, AT_EACCESS) == 0;
  bool w = faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0;
  s += r && w ? ", readable and writable"
       : r    ? ", readable only"
       : w    ? ", writable only"
              : ", not open to this process";
  if (Locked(i)) s += "; lockdown refuses it whatever its mode";
  return s;
}

// parportN/base-addr: the base first, in decimal.
std::vector<std::string> Parports() {
  std::vector<std::string> found;
  DIR* dir = opendir(kParports);
  if (!dir) return found;
  while (dirent* e = readdir(dir)) {
    if (std::strncmp(e->d_name, "parport", 7) != 0) continue;
    std::string path = std::string(kParports) + "/" + e->d_name + "/base-addr";
    FILE* f = std::fopen(path.c_str(), "re");
    unsigned long base = 0;
    if (f && std::fscanf(f, "%lu", &base) == 1) found.push_back(e->d_name + (" " + Hex(base)));
    if (f) std::fclose(f);
  }
  closedir(dir);
  return found;
}

std::string LptSource(const Info& i) {
  if (i.backend.simulated)
    return i.machine == "built-in" ? "the built-in machine (LPT1 0x378, LPT2 0x278, no LPT3)"
                                   : "the machine file's lpt lines";
  if (!i.backend.known) return "none: every look-up fails";
  std::vector<std::string> ports = Parports();
  if (!ports.empty()) {
    std::string s = "the kernel's parport list, in the BIOS's order:";
    for (const std::string& p : ports) s += " " + p;
    return s;
  }
  return std::string("the BIOS data area through /dev/mem (the kernel lists no parport); ") + kMem +
         " " + DeviceAccess(kMem, i);
}

Info Gather() {
  Info i;
  i.backend = ChosenBackend();
  i.secure = getauxval(AT_SECURE) != 0;
  if (i.backend.simulated) {
    const char* file = secure_getenv("TREVOLO_SIM_CONFIG");
    i.machine = file && *file ? file : "built-in";
  }
  i.uid = getuid();
  i.euid = geteuid();
  i.rawio = HoldsRawio();
  i.lockdown = LockdownMode();
  i.ioperm = Ioperm(i);
  i.devPort = DeviceAccess(kPort, i);
  i.lpt = LptSource(i);
  return i;
}

void PrintText(const Info& i) {
  auto row = [](const char* name, const std::string& value) {
    std::printf("%-17s %s\n", name, value.c_str());
  };
  row("backend:", i.backend.name + " (" + i.backend.summary + ")");
  row("machine file:", i.machine.empty() ? "none (real ports)" : i.machine);
  row("privilege:", "uid " + std::to_string(i.uid) + ", euid " + std::to_string(i.euid) +
                        (i.rawio ? ", CAP_SYS_RAWIO held" : ", CAP_SYS_RAWIO not held"));
  row("secure execution:", i.secure ? "yes: the TREVOLO_* settings are ignored" : "no");
  row("lockdown:", i.lockdown.empty() ? "unknown (no " + std::string(kLockdown) + ")" : i.lockdown);
  row("ioperm:", i.ioperm);
  row("/dev/port:", i.devPort);
  row("LPT source:", i.lpt);
}

void PrintJson(const Info& i) {
  JsonObject o;
  o.Add("op", "info")
      .Add("backend", i.backend.name)
      .Add("backend_text", i.backend.summary)
      .Add("machine", i.machine)
      .Add("uid", i.uid)
      .Add("euid", i.euid)
      .AddFlag("cap_sys_rawio", i.rawio)
      .AddFlag("secure", i.secure)
      .Add("lockdown", i.lockdown)
      .Add("ioperm", i.ioperm)
      .Add("dev_port", i.devPort)
      .Add("lpt_source", i.lpt);
  PrintLine(o.Text());
}

}  // namespace

int InfoCommand(const CommandLine& line) {
  ExpectOperands(line, 0, 0, "");
  Info i = Gather();
  if (line.style.json) PrintJson(i);
  else PrintText(i);
  return kExitOk;
}
