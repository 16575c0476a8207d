// trevolo-portd: performs port reads and writes for the users the policy names.
#include "audit.h"
#include "listen_socket.h"
#include "policy.h"
#include "server.h"

#include <broker/protocol.h>

#include <hardware_backend.h>
#include <machine.h>
#include <sim_backend.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: trevolo-portd [--socket PATH] [--policy FILE] [--sim [--machine FILE]]\n"
    "                     [--rate N] [--log-stderr] [--log-requests] [--check] | --help\n"
    "  --socket PATH   where to listen when not started by systemd (default %s)\n"
    "  --policy FILE   the port policy (default %s; see ports.conf(5))\n"
    "  --sim           serve the simulated machine instead of the real ports (tests)\n"
    "  --machine FILE  the simulated machine's file\n"
    "  --rate N        accesses a client may make per second (default 1000000)\n"
    "  --log-stderr    write the log lines to standard error as well\n"
    "  --log-requests  log one line per request message, with its records (debugging)\n"
    "  --check         check the policy file, print what is wrong with it, and exit\n";

struct Options {
  std::string socket = broker::kSocketPath;
  std::string policy = broker::kPolicyPath;
  std::string machine;
  bool sim = false, logStderr = false, check = false, logRequests = false;
  double rate = 1e6;
};

int Usage() {
  std::fprintf(stderr, kUsage, broker::kSocketPath, broker::kPolicyPath);
  return 2;
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--sim") o.sim = true;
    else if (a == "--log-stderr") o.logStderr = true;
    else if (a == "--check") o.check = true;
    else if (a == "--log-requests") o.logRequests = true;
    else if (!value) return false;
    else if (a == "--socket") o.socket = value, ++i;
    else if (a == "--policy") o.policy = value, ++i;
    else if (a == "--machine") o.machine = value, ++i;
    else if (a == "--rate") {
      char* end = nullptr;
      o.rate = std::strtod(value, &end);
      if (*end || !(o.rate > 0)) return false;
      ++i;
    } else {
      return false;
    }
  }
  return o.machine.empty() || o.sim;
}

std::unique_ptr<trevolo::Backend> MakeBackend(const Options& o, std::string& error) {
  if (!o.sim) return std::make_unique<trevolo::HardwareBackend>();
  if (o.machine.empty()) return std::make_unique<trevolo::SimBackend>(trevolo::Machine{});
  trevolo::ParsedMachine parsed = trevolo::load_machine(o.machine.c_str());
  if (!parsed.ok()) {
    error = trevolo::describe(parsed, o.machine.c_str()).c_str();
    return nullptr;
  }
  return std::make_unique<trevolo::SimBackend>(parsed.machine);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && !std::strcmp(argv[1], "--help")) {
    std::printf(kUsage, broker::kSocketPath, broker::kPolicyPath);
    return 0;
  }
  Options o;
  if (!ParseOptions(argc, argv, o)) return Usage();

  broker::NameLookup names = broker::NameLookup::System();
  broker::PolicyLoad policy = broker::LoadPolicy(o.policy, names);
  if (o.check) {
    if (!policy.ok()) std::fprintf(stderr, "trevolo-portd: %s\n", policy.error.c_str());
    return policy.ok() ? 0 : 1;
  }
  broker::Audit audit(o.logStderr);
  if (!policy.ok()) {
    audit.Error("no policy, not started: " + policy.error);
    if (!o.logStderr) std::fprintf(stderr, "trevolo-portd: %s\n", policy.error.c_str());
    return 1;
  }
  std::string error;
  std::unique_ptr<trevolo::Backend> backend = MakeBackend(o, error);
  if (!backend) {
    std::fprintf(stderr, "trevolo-portd: %s\n", error.c_str());
    return 1;
  }
  broker::ListenSocket socket = broker::TakeListenSocket(o.socket);
  if (socket.fd < 0) {
    std::fprintf(stderr, "trevolo-portd: %s\n", socket.error.c_str());
    return 1;
  }
  broker::Limits limits;
  limits.recordsPerSecond = o.rate;
  limits.logRequests = o.logRequests;
  audit.Info(std::string("serving ") + (o.sim ? "the simulated machine" : "the real ports") +
             " under " + o.policy + " (" + std::to_string(policy.policy.grants.size()) +
             " grants)");
  int status = 0;
  {
    broker::Server server(*backend, audit, names, o.policy, std::move(policy.policy), limits);
    status = server.Run(socket.fd);
  }
  if (socket.made) unlink(o.socket.c_str());
  audit.Info("stopped");
  return status;
}
