// What a display says about the ports the program talks to, from the port library's settings as
// the process entry hands them over (Driver::PortMachine): the terminal's bottom line and the X11
// window's status strip say the same words.
#pragma once

#include <cstring>
#include <string>

namespace drivers {

namespace machine_name_detail {
constexpr size_t kShownSetting = 24;  // characters of a setting's value shown at most

// A setting's value shown on screen: printable ASCII only, cut.
inline std::string Shown(const char* value) {
  std::string out;
  for (const char* p = value; *p && out.size() < kShownSetting; ++p)
    out.push_back(*p >= 0x20 && *p < 0x7f ? *p : '?');
  return out;
}
}  // namespace machine_name_detail

// "simulated machine", with the machine file's name when one is given; "real ports"; "ports
// through the broker" when the setting asks for it or the library chose it (`chosen`, what
// trevolo_backend_name says, where it was asked); or what the backend setting names when it is
// none of these.
inline std::string MachineName(const char* backend, const char* machineFile,
                               const char* chosen = nullptr) {
  using machine_name_detail::Shown;
  std::string b = backend ? backend : "";
  if (b == "broker" || (chosen && std::strcmp(chosen, "broker") == 0))
    return "ports through the broker";
  if (b.empty() || b == "hardware") return "real ports";
  if (b != "sim") return "no ports: TREVOLO_BACKEND=" + Shown(backend);
  if (!machineFile || !*machineFile) return "simulated machine";
  const char* slash = std::strrchr(machineFile, '/');
  return "simulated machine (" + Shown(slash ? slash + 1 : machineFile) + ")";
}

}  // namespace drivers
