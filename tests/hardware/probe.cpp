#include "probe.h"

#include <grp.h>
#include <linux/audit.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <stddef.h>
#include <sys/io.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "trevolo.h"

namespace {

struct Capabilities {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
};

constexpr unsigned kRawioWord = CAP_SYS_RAWIO / 32;
constexpr uint32_t kRawioBit = 1u << (CAP_SYS_RAWIO % 32);

bool ReadCapabilities(Capabilities& caps) {
  return syscall(SYS_capget, &caps.header, caps.data) == 0;
}

bool ClearRawio() {
  Capabilities caps;
  if (!ReadCapabilities(caps)) return false;
  __user_cap_data_struct& word = caps.data[kRawioWord];
  word.effective &= ~kRawioBit;
  word.permitted &= ~kRawioBit;
  word.inheritable &= ~kRawioBit;
  return syscall(SYS_capset, &caps.header, caps.data) == 0;
}

// The bounding set goes first: root regains the bounding set on exec, so dropping the
// effective, permitted and inheritable bits alone would not survive the exec into the probe.
bool DropRawio() {
  if (prctl(PR_CAPBSET_DROP, CAP_SYS_RAWIO, 0, 0, 0) != 0) return false;
  prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
  return ClearRawio();
}

constexpr uid_t kUser = 1000;
constexpr gid_t kKmem = 15;

// Becomes uid 1000; with keep, CAP_SYS_RAWIO alone stays, raised as ambient so the exec keeps it.
bool BecomeUser(bool kmem, bool keep) {
  gid_t groups[] = {kKmem};
  if (setgroups(kmem ? 1 : 0, groups) != 0 || setresgid(kUser, kUser, kUser) != 0) return false;
  if (keep && prctl(PR_SET_KEEPCAPS, 1, 0, 0, 0) != 0) return false;
  if (setresuid(kUser, kUser, kUser) != 0) return false;
  if (!keep) return true;
  Capabilities caps;
  caps.data[kRawioWord].effective = caps.data[kRawioWord].permitted =
      caps.data[kRawioWord].inheritable = kRawioBit;
  if (syscall(SYS_capset, &caps.header, caps.data) != 0) return false;
  return prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_RAISE, CAP_SYS_RAWIO, 0, 0) == 0;
}

bool Become(Who who) {
  switch (who) {
    case Who::root: return true;
    case Who::root_without_rawio: return DropRawio();
    case Who::user: return BecomeUser(false, false);
    case Who::user_with_rawio: return BecomeUser(false, true);
    case Who::kmem: return BecomeUser(true, false);
    case Who::kmem_with_rawio: return BecomeUser(true, true);
  }
  return false;
}

// ioperm fails with ENOSYS from now on, as on a kernel built without port I/O.
bool RefuseIoperm() {
  sock_filter code[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_ioperm, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}

// 1 when the kernel lets this thread execute inb on the port: a child inherits the grants.
uint32_t KernelGrants(uint32_t port) {
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    signal(SIGSEGV, SIG_DFL);
    inb(static_cast<unsigned short>(port));
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

using ReadCall = uint32_t (*)(uint32_t);
using SetCall = void (*)(uint32_t);
using PairCall = void (*)(uint32_t, uint32_t);

const std::map<std::string, ReadCall> kReads = {
    {"Inport", Inport},
    {"InportW", InportW},
    {"InportD", InportD},
    {"Inp", Inp},
    {"GetDallixAddress", GetDallixAddress},
};
const std::map<std::string, SetCall> kSets = {{"SetZorvane", SetZorvane}};
const std::map<std::string, PairCall> kPairs = {
    {"Outport", Outport},         {"OutportW", OutportW},         {"OutportD", OutportD},
    {"EnablePorts", EnablePorts}, {"DisablePorts", DisablePorts},
};

// Runs one operation; false when it is not one this probe knows.
bool Call(const std::string& spec, std::optional<uint32_t>& value) {
  std::vector<std::string> parts = Split(spec, ':');
  if (parts.empty()) return false;
  std::vector<uint32_t> args;
  for (size_t i = 1; i < parts.size(); ++i) {
    args.push_back(static_cast<uint32_t>(std::strtoul(parts[i].c_str(), nullptr, 16)));
  }
  const std::string& op = parts[0];
  if (op == "DropRawio" && args.empty()) return ClearRawio();
  if (op == "NoIoperm" && args.empty()) return RefuseIoperm();
  if (op == "Granted" && args.size() == 1) {
    value = KernelGrants(args[0]);
  } else if (args.size() == 1 && kReads.count(op)) {
    value = kReads.at(op)(args[0]);
  } else if (args.size() == 1 && kSets.count(op)) {
    kSets.at(op)(args[0]);
  } else if (args.size() == 2 && kPairs.count(op)) {
    kPairs.at(op)(args[0], args[1]);
  } else {
    return false;
  }
  return true;
}

ProbeCall ParseCall(const std::string& line) {
  ProbeCall call;
  std::istringstream in(line);
  std::string value;
  in >> call.op >> value >> call.failed;
  if (value != "-") call.value = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 16));
  std::getline(in >> std::ws, call.text);
  return call;
}

void Parse(ProbeRun& run) {
  std::istringstream in(run.output);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("rawio ", 0) == 0) {
      std::istringstream fields(line.substr(6));
      int rawio = 0;
      fields >> rawio >> run.uid;
      run.rawio = rawio == 1;
    } else if (line.rfind("trevolo: ", 0) == 0) {
      run.notices.push_back(line);
    } else if (line.rfind("call ", 0) == 0) {
      run.calls.push_back(ParseCall(line.substr(5)));
    }
  }
}

[[noreturn]] void ExecProbe(const std::vector<std::string>& ops, Who who, int out) {
  dup2(out, STDOUT_FILENO);
  dup2(out, STDERR_FILENO);
  if (!Become(who)) {
    std::perror((std::string("probe: becoming ") + WhoName(who)).c_str());
    _exit(3);
  }
  std::vector<char*> argv{const_cast<char*>("hardware_tests"), const_cast<char*>("--probe")};
  for (const std::string& op : ops) argv.push_back(const_cast<char*>(op.c_str()));
  argv.push_back(nullptr);
  execv("/proc/self/exe", argv.data());
  std::perror("probe: exec");
  _exit(4);
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  return text;
}

}  // namespace

const char* WhoName(Who who) {
  switch (who) {
    case Who::root: return "root";
    case Who::root_without_rawio: return "root without CAP_SYS_RAWIO";
    case Who::user: return "uid 1000";
    case Who::user_with_rawio: return "uid 1000 with CAP_SYS_RAWIO";
    case Who::kmem: return "uid 1000 in group kmem";
    case Who::kmem_with_rawio: return "uid 1000 in group kmem with CAP_SYS_RAWIO";
  }
  return "?";
}

bool HoldsRawio() {
  Capabilities caps;
  return ReadCapabilities(caps) && (caps.data[kRawioWord].effective & kRawioBit) != 0;
}

ProbeRun RunProbe(const std::vector<std::string>& ops, Who who) {
  ProbeRun run;
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return run;
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    ExecProbe(ops, who, pipe_fds[1]);
  }
  close(pipe_fds[1]);
  if (child < 0) {
    close(pipe_fds[0]);
    return run;
  }
  run.output = ReadAll(pipe_fds[0]);
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.exited = WIFEXITED(status);
  run.status = run.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  Parse(run);
  return run;
}

int ProbeMain(int argc, char** argv) {
  std::printf("rawio %d %u\n", HoldsRawio() ? 1 : 0, static_cast<unsigned>(getuid()));
  for (int i = 0; i < argc; ++i) {
    std::optional<uint32_t> value;
    if (!Call(argv[i], value)) {
      std::printf("unknown operation %s\n", argv[i]);
      return 2;
    }
    char text[256] = "";
    uint32_t failed = GetLastState(text);
    if (value) {
      std::printf("call %s 0x%x %u %s\n", argv[i], *value, failed, text);
    } else {
      std::printf("call %s - %u %s\n", argv[i], failed, text);
    }
    std::fflush(stdout);
  }
  return 0;
}
