// What the tool says, in reg's words where reg has them.
#include "commands.h"
#include "registry/registry_control.h"

#include <cstdio>
#include <iostream>

namespace {

std::string Describe(LSTATUS status) {
  switch (status) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return "The system was unable to find the specified registry key or value.";
    case ERROR_ACCESS_DENIED: return "Access is denied.";
    case ERROR_BAD_PATHNAME: return "Invalid key name.";
    case ERROR_NOT_ENOUGH_MEMORY:
      return "Not enough memory resources are available to process this command.";
    case ERROR_KEY_DELETED:
      return "Illegal operation attempted on a registry key that has been marked for deletion.";
    case ERROR_BADDB: return "The configuration registry database is corrupt.";
    case ERROR_CANTOPEN: return "The configuration registry key could not be opened.";
    case ERROR_REGISTRY_CORRUPT: return "The registry is damaged.";
    case ERROR_REGISTRY_IO_FAILED:
      return "An I/O operation initiated by the registry failed unrecoverably.";
    default: return "The registry call failed with error " + std::to_string(status) + ".";
  }
}

// A failure of the store itself names the file, so the user can find it.
bool AboutStore(LSTATUS status) {
  return status == ERROR_BADDB || status == ERROR_CANTOPEN || status == ERROR_REGISTRY_CORRUPT ||
         status == ERROR_REGISTRY_IO_FAILED;
}

}  // namespace

int ReportError(const std::string& message) {
  std::cout.flush();
  std::cerr << "ERROR: " << message << "\n";
  return 1;
}

int ReportFailure(LSTATUS status) {
  std::string message = Describe(status);
  if (AboutStore(status)) message += " (" + win32::registry::StoreFile() + ")";
  return ReportError(message);
}

void ReportSuccess() { std::cout << "The operation completed successfully.\n"; }

bool Confirm(const std::string& question) {
  std::cout << question << " (Yes/No)? " << std::flush;
  std::string answer;
  if (!std::getline(std::cin, answer)) answer.clear();
  return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}
