// The machine file and the trace named by things that are not ordinary files: nothing blocks,
// nothing reads without end, and each refusal is reported once while the calls go on as the
// other errors of their kind do. Each case runs in a child that a timer ends if it hangs.
#include "child.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;

constexpr size_t kMiB = 1 << 20;

std::string fifo(const TempDir& d) {
  std::string path = d / "fifo";
  EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
  return path;
}

// A file of `size` bytes that takes no room on the disk.
std::string sparse(const TempDir& d, off_t size) {
  std::string path = d / "sparse";
  EXPECT_EQ(truncate(d.File("sparse", "").c_str(), size), 0);
  return path;
}

std::string drain(int fd) {
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  return text;
}

}  // namespace

TEST(OutsideFiles, MachineFileThatIsNoRegularFileOrTooLargeIsABadFile) {
  TempDir d;
  const struct {
    std::string path, reason;
  } cases[] = {
      {fifo(d), "a FIFO, not a regular file"},
      {"/dev/zero", "a character device, not a regular file"},
      {d.Path(), "a directory, not a regular file"},
      {sparse(d, kMiB + 1), "larger than 1 MiB, the most a machine file may hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ChildRun r = run_probe({"TREVOLO_BACKEND=sim", "TREVOLO_SIM_CONFIG=" + c.path},
                           {"GetDallixAddress 1", "GetLastState"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "trevolo: " + c.path + ": " + c.reason + "\n");
    EXPECT_EQ(r.out, "0x0\n0x1 \"Bad machine file\"\n");
  }
}

TEST(OutsideFiles, MachineFileOfExactlyTheLimitIsRead) {
  TempDir d;
  std::string statement = "lpt 1 0x3bc\n";
  std::string text = std::string(kMiB - statement.size(), '\n') + statement;
  ChildRun r = run_probe({"TREVOLO_BACKEND=sim", "TREVOLO_SIM_CONFIG=" + d.File("machine", text)},
                         {"GetDallixAddress 1"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "0x3bc\n");
}

TEST(OutsideFiles, RefusedTraceIsReportedAndCallsStillWork) {
  TempDir d;
  const struct {
    std::string path, reason;
  } cases[] = {
      {fifo(d), "a FIFO that no program is reading"},
      {d.Path(), "a directory, not a file, a terminal or a FIFO"},
      {"/dev/null", "a character device, not a file, a terminal or a FIFO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ChildRun r = run_probe({"TREVOLO_BACKEND=sim", "TREVOLO_TRACE=" + c.path},
                           {"GetDallixAddress 1", "GetLastState"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "trevolo: " + c.path + ": cannot open the trace file: " + c.reason + "\n");
    EXPECT_EQ(r.out, "0x378\n0x0 \"OK\"\n");
  }
}

TEST(OutsideFiles, TraceGoesToAFifoThatIsBeingRead) {
  TempDir d;
  std::string path = fifo(d);
  int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ChildRun r = run_probe({"TREVOLO_BACKEND=sim", "TREVOLO_TRACE=" + path}, {"IsWinNT"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(drain(reader), "IsWinNT() = 0x1\n");
  close(reader);
}

TEST(OutsideFiles, TraceGoesToATerminal) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  ChildRun r = run_probe({"TREVOLO_BACKEND=sim", std::string("TREVOLO_TRACE=") + ptsname(master)},
                         {"IsWinNT"});
  EXPECT_EQ(r.err, "");
  fcntl(master, F_SETFL, O_NONBLOCK);
  EXPECT_EQ(drain(master), "IsWinNT() = 0x1\r\n");  // the terminal turns the newline into CR LF
  close(master);
}

// A reader that goes away after its first read: the program is not ended by SIGPIPE, says once
// that the trace stopped, and its calls go on.
TEST(OutsideFiles, TraceWhoseReaderLeavesStopsWithOneNotice) {
  TempDir d;
  std::string path = fifo(d);
  int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  pid_t closer = fork();
  if (closer == 0) {
    char buf[64];
    for (int tries = 0; tries < 5000; ++tries) {  // no writer yet reads as the end
      if (read(reader, buf, sizeof buf) > 0) _exit(0);
      usleep(1000);
    }
    _exit(1);
  }
  close(reader);
  // Far more than a pipe holds, so the writes outlast the reader.
  std::vector<std::string> calls(20000, "IsWinNT");
  calls.push_back("GetDallixAddress 1");
  ChildRun r = run_probe({"TREVOLO_BACKEND=sim", "TREVOLO_TRACE=" + path}, calls);
  int status = 0;
  waitpid(closer, &status, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "trevolo: " + path + ": the trace can no longer be written: Broken pipe; it " +
                       "stops here\n");
  EXPECT_EQ(r.out.substr(r.out.size() - 6), "0x378\n");
}

TEST(OutsideFiles, TraceOnAFullDiskStopsWithOneNotice) {
  TempDir d;
  std::string mount = d / "small";
  ASSERT_EQ(mkdir(mount.c_str(), 0700), 0);
  if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here";
  }
  int filler = open((mount + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
  std::string block(4096, 'f');
  while (write(filler, block.data(), block.size()) > 0) {
  }
  while (write(filler, block.data(), 1) > 0) {
  }
  close(filler);
  ChildRun r = run_probe({"TREVOLO_BACKEND=sim", "TREVOLO_TRACE=" + mount + "/trace"},
                         {"IsWinNT", "IsWinNT", "GetDallixAddress 1"});
  umount2(mount.c_str(), MNT_DETACH);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "trevolo: " + mount +
                       "/trace: the trace can no longer be written: No space left on device; it " +
                       "stops here\n");
  EXPECT_EQ(r.out, "0x1\n0x1\n0x378\n");
}
