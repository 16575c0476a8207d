// What the library says on standard error of its own accord: a machine file given with the real
// ports, and the first failure the kernel caused. Standard error is a file here, not a terminal.
// Constructing the real backend touches no port: it only keeps the paths it will open.
#include "library.h"
#include "notice.h"

#include "temp_dir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace trevolo;

namespace {

// Standard error, redirected to a file while the object lives.
class StderrCapture {
 public:
  StderrCapture() : path_(dir_.Path() + "/err") {
    saved_ = dup(STDERR_FILENO);
    int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  ~StderrCapture() { restore(); }
  std::string text() {
    restore();
    return slurp(path_);
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  TempDir dir_;
  std::string path_;
  int saved_ = -1;
};

}  // namespace

TEST(Library, MachineFileWithTheRealPortsIsPointedOut) {
  StderrCapture err;
  Library lib(Config{"", "/tmp/machine", ""});
  EXPECT_EQ(lib.backend().health(), State::ok) << "it goes on with the real ports";
  EXPECT_EQ(err.text(),
            "trevolo: TREVOLO_SIM_CONFIG is set, but the backend is the real ports (set "
            "TREVOLO_BACKEND=sim to use the machine file); going on with the real ports\n");
}

TEST(Library, NoNoticeWithoutAMachineFileOrWithTheSimulator) {
  StderrCapture err;
  Library real(Config{"hardware", "", ""});
  Library sim(Config{"sim", "", ""});
  EXPECT_EQ(err.text(), "");
}

TEST(Notice, OnlyTheFirstRefusalIsToldWithItsNextStep) {
  StderrCapture err;
  notice_failure("Outport", 0x80, State::value_wide);  // the caller's own mistake: nothing
  notice_failure("Inport", 0x378, State::need_rawio);
  notice_failure("InportW", 0x70, State::lockdown);
  EXPECT_EQ(err.text(), std::string("trevolo: Inport(0x378): Need CAP_SYS_RAWIO: ") +
                            next_step(State::need_rawio) + "\n");
}
