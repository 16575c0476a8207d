#include "command_line.h"

#include <getopt.h>

namespace {

enum : int {
  kSim = 256,
  kMachine,
  kIndex,
  kDec,
  kHex,
  kJson,
  kFlat,
  kBank,
  kBankReg,
  kKey,
  kKeyExit,
  kMask,
  kCode
};

const option kOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"yes", no_argument, nullptr, 'y'},
    {"word", no_argument, nullptr, 'w'},
    {"long", no_argument, nullptr, 'l'},
    {"interval", required_argument, nullptr, 'i'},
    {"count", required_argument, nullptr, 'c'},
    {"sim", no_argument, nullptr, kSim},
    {"machine", required_argument, nullptr, kMachine},
    {"index", no_argument, nullptr, kIndex},
    {"dec", no_argument, nullptr, kDec},
    {"hex", no_argument, nullptr, kHex},
    {"json", no_argument, nullptr, kJson},
    {"flat", no_argument, nullptr, kFlat},
    {"bank", required_argument, nullptr, kBank},
    {"bank-reg", required_argument, nullptr, kBankReg},
    {"key", required_argument, nullptr, kKey},
    {"key-exit", required_argument, nullptr, kKeyExit},
    {"mask", required_argument, nullptr, kMask},
    {"code", no_argument, nullptr, kCode},
    {nullptr, 0, nullptr, 0},
};

std::string SetWidth(CommandLine& line, Width w) {
  if (line.width && *line.width != w) return "-w and -l exclude each other";
  line.width = w;
  return "";
}

std::string SetNumbers(CommandLine& line, OutputStyle::Number n) {
  using Number = OutputStyle::Number;
  if (line.style.number != Number::Prefixed && line.style.number != n)
    return "--dec and --hex exclude each other";
  line.style.number = n;
  return "";
}

// The option getopt just refused, as the user typed it.
std::string Refused(char** argv, int c) {
  std::string typed = argv[optind - 1];
  if (c == ':') return "option " + typed + " needs a value";
  if (optopt >= '0' && optopt <= '9') return "a negative number is neither a port nor a value";
  if (typed.rfind("--", 0) != 0) return std::string("unknown option -") + static_cast<char>(optopt);
  if (optopt != 0) return "option " + typed.substr(0, typed.find('=')) + " takes no value";
  return "unknown option " + typed;
}

std::string TakeOption(CommandLine& line, int c) {
  switch (c) {
    case 'h': line.help = true; break;
    case 'V': line.version = true; break;
    case 'y': line.yes = true; break;
    case 'w':
    case 'W': return SetWidth(line, Width::Word);
    case 'l':
    case 'L': return SetWidth(line, Width::DoubleWord);
    case 'i': line.interval = optarg; break;
    case 'c': line.count = optarg; break;
    case kSim: line.sim = true; break;
    case kMachine:
      line.machine = optarg;
      line.sim = true;
      break;
    case kIndex: line.index = true; break;
    case kDec: return SetNumbers(line, OutputStyle::Number::Decimal);
    case kHex: return SetNumbers(line, OutputStyle::Number::Bare);
    case kJson: line.style.json = true; break;
    case kFlat: line.flat = true; break;
    case kBank: line.bank = optarg; break;
    case kBankReg: line.bankReg = optarg; break;
    case kKey: line.key = optarg; break;
    case kKeyExit: line.keyExit = optarg; break;
    case kMask: line.mask = optarg; break;
    case kCode: line.code = true; break;
  }
  return "";
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
  ParsedCommandLine parsed;
  CommandLine& line = parsed.line;
  opterr = 0;
  optind = 1;
  int c;
  while ((c = getopt_long(argc, argv, ":hVywWlLi:c:", kOptions, nullptr)) != -1) {
    std::string error = c == '?' || c == ':' ? Refused(argv, c) : TakeOption(line, c);
    if (!error.empty()) {
      parsed.error = error;
      return parsed;
    }
  }
  if (line.help || line.version) return parsed;
  if (optind >= argc) {
    parsed.error = "no command given";
    return parsed;
  }
  line.command = argv[optind];
  line.operands = {argv + optind + 1, argv + argc};
  return parsed;
}
