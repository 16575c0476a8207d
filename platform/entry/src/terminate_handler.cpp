// What std::terminate says before it aborts. The C++ runtime's own handler names the exception's
// type through its demangler, which is 47 KiB of the program's code (an eighth of its text) and
// stays resident in every idle program for a message that should never be written; this one
// says the same with the type's mangled name (c++filt reads it), and the runtime's is not linked.
#include <unistd.h>

#include <cxxabi.h>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

namespace {

void Say(const char* text) {
  size_t size = std::strlen(text);
  while (size > 0) {
    ssize_t n = write(STDERR_FILENO, text, size);
    if (n <= 0) return;
    text += n;
    size -= static_cast<size_t>(n);
  }
}

bool terminating = false;

}  // namespace

namespace __gnu_cxx {

// The runtime installs this as the default terminate handler.
void __verbose_terminate_handler() {
  if (terminating) {
    Say("terminate called recursively\n");
    std::abort();
  }
  terminating = true;
  const std::type_info* type = abi::__cxa_current_exception_type();
  if (type == nullptr) {
    Say("terminate called without an active exception\n");
    std::abort();
  }
  Say("terminate called after throwing an instance of '");
  const char* name = type->name();
  Say(name[0] == '*' ? name + 1 : name);
  Say("'\n");
  try {
    throw;
  } catch (const std::exception& e) {
    Say("  what():  ");
    Say(e.what());
    Say("\n");
  } catch (...) {
  }
  std::abort();
}

}  // namespace __gnu_cxx
