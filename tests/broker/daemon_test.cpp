// trevolo-portd on the simulated machine, reached through the library's broker backend (and a
// raw client for what the library never sends): the policy, the audit, reloads, batches,
// misbehaving and dying clients, many clients, a daemon that dies.
#include "daemon.h"
#include "child.h"
#include "run_program.h"

#include <broker_backend.h>
#include <library.h>
#include <machine.h>
#include <sim_backend.h>

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using broker::Op;
using broker::Record;
using broker::Status;
using trevolo::BrokerBackend;
using trevolo::State;
using trevolo::Width;

std::string Pid() { return std::to_string(getpid()); }

// What the kernel calls this test program: the name the daemon logs.
std::string Comm() {
  // The kernel ends the name with a newline and cuts it to 15 bytes, so this may be shorter than
  // the program's file name.
  std::string c = support::ReadFile("/proc/self/comm");
  return c.substr(0, c.find('\n'));
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  // The search resumes one character after each match, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Runs `body` in a child process as another user; the child's exit status (0: all held).
int AsUser(uid_t uid, gid_t gid, std::vector<gid_t> groups, const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups.
    if (setgroups(groups.size(), groups.data()) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
      _exit(100);
    // _exit skips the destructors of objects copied by the fork; the child's copy of a Daemon
    // would otherwise terminate the parent's daemon.
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // 100 (could not change user) and 200 (killed by a signal) lie above the small values the bodies
  // return, so they cannot be mistaken for a failed check.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST(Broker, ThePolicyDecidesEachAccess) {
  // The cases run in order on one backend: the reads expect the 0x55 written first. The word at
  // 0x378 is 0xdf55, low byte from 0x378 and high byte 0xdf from 0x379. The word at 0x37a also
  // covers 0x37b, which is outside the grant, so it is refused as a whole and reads as all ones.
  Daemon d("root rw 0x378-0x37a\nroot r 0x80\n");
  BrokerBackend b(d.Socket());
  struct Case {
    const char* what;
    std::function<trevolo::Reading()> call;
    uint32_t value;
    State state;
  } cases[] = {
      {"write the data register",
       [&] {
         // A write returns only a state, so it is wrapped in a Reading with value 0 to fit the
         // table.
         return trevolo::Reading{0, b.write(0x378, Width::byte, 0x55, false)};
       },
       0, State::ok},
      {"read it back", [&] { return b.read(0x378, Width::byte, false); }, 0x55, State::ok},
      {"a word inside the grant", [&] { return b.read(0x378, Width::word, false); }, 0xdf55,
       State::ok},
      {"a word over the grant's end", [&] { return b.read(0x37a, Width::word, false); }, 0xffff,
       State::broker_policy},
      {"the clock is not granted", [&] { return b.read(0x70, Width::byte, false); }, 0xff,
       State::broker_policy},
      {"the latch only to read",
       [&] {
         return trevolo::Reading{0, b.write(0x80, Width::byte, 1, false)};
       },
       0, State::broker_policy},
      {"the latch read", [&] { return b.read(0x80, Width::byte, false); }, 0, State::ok},
      {"LPT1 from the machine", [&] { return b.lpt(1); }, 0x378, State::ok},
      {"no LPT3: no base, as the machine says", [&] { return b.lpt(3); }, 0, State::ok},
      {"fast mode cannot be lent",
       [&] {
         // The range is exactly the one granted for reading and writing, so the refusal comes from
         // the mode and not from the policy.
         return trevolo::Reading{0, b.enable(0x378, 0x37a)};
       },
       0, State::fast_needs_rawio},
      {"nor does it need taking back",
       [&] {
         return trevolo::Reading{0, b.disable(0x378, 0x37a)};
       },
       0, State::ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    trevolo::Reading r = c.call();
    EXPECT_EQ(r.state, c.state);
    EXPECT_EQ(r.value, c.value);
  }
}

TEST(Broker, EveryWriteAndRefusalIsInTheLog) {
  Daemon d("root rw 0x378\nroot r 0x80\n");
  BrokerBackend b(d.Socket());
  EXPECT_EQ(b.write(0x378, Width::byte, 0x5a, false), State::ok);
  EXPECT_EQ(b.read(0x70, Width::byte, false).state, State::broker_policy);
  EXPECT_EQ(b.write(0x80, Width::byte, 0x12, false), State::broker_policy);
  EXPECT_EQ(b.read(0x378, Width::byte, false).state, State::ok);
  // The expected uid is 0: this test has to run as root.
  std::string who = "uid=0 pid=" + Pid() + " program=" + Comm();
  // There is no wait here. The granted read above was answered after the three audited requests,
  // and their lines must be in the file by then.
  std::string log = d.Log();
  EXPECT_NE(log.find("trevolo-portd[" + std::to_string(d.Pid()) + "]: write " + who +
                     " port=0x378 width=1 value=0x5a\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("refused read " + who + " port=0x70 width=1 value=-\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("refused write " + who + " port=0x80 width=1 value=0x12\n"), std::string::npos)
      << log;
  // Three lines: the granted write, the refused read and the refused write.
  EXPECT_EQ(Count(log, " port="), 3u) << "a granted read is not audited\n" << log;
}

// The same lines by syslog(3)'s own way: datagrams to /dev/log, as journald or syslogd gets them.
TEST(Broker, TheAuditGoesToTheSystemLogSocket) {
  if (!Daemon::CanHaveOwnLog()) GTEST_SKIP() << "no mount namespace for the daemon here";
  // With true the daemon starts without --log-stderr and finds the test's socket at /dev/log.
  Daemon d("root rw 0x378\n", true);
  BrokerBackend b(d.Socket());
  ASSERT_EQ(b.write(0x378, Width::byte, 0x3c, false), State::ok);
  EXPECT_EQ(b.read(0x70, Width::byte, false).state, State::broker_policy);
  std::string who = "uid=0 pid=" + Pid() + " program=" + Comm();
  std::string log = d.SystemLog();
  // <29>: facility daemon, priority notice; <28>: warning.
  EXPECT_NE(log.find("<29>"), std::string::npos) << log;
  EXPECT_NE(log.find("trevolo-portd[" + std::to_string(d.Pid()) + "]: write " + who +
                     " port=0x378 width=1 value=0x3c"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("<28>"), std::string::npos) << log;
  EXPECT_NE(log.find("refused read " + who + " port=0x70 width=1 value=-"), std::string::npos)
      << log;
  EXPECT_EQ(d.Log(), "") << "nothing on standard error without --log-stderr";
}

TEST(Broker, ALoopCannotFloodTheLog) {
  Daemon d("root w 0x80\n");
  {
    // The inner scope closes the connection, which brings the line with the totals that the test
    // waits for next.
    BrokerBackend b(d.Socket());
    for (int i = 0; i < 5000; ++i)
      ASSERT_EQ(b.write(0x80, Width::byte, i & 0xFF, false), State::ok);
    // The policy grants only writing, so each of these hundred reads is a refusal.
    for (int i = 0; i < 100; ++i) b.read(0x80, Width::byte, false);
  }
  // The daemon notices the closed connection in its own time, so the log has to be polled.
  ASSERT_TRUE(d.AwaitLog("ended uid=0 pid=" + Pid()));
  std::string log = d.Log();
  // Of 5000 writes, at least 32 and fewer than 500 have a line of their own, yet the closing line
  // must still give the exact totals.
  EXPECT_LT(Count(log, "write uid=0"), 500u);
  EXPECT_GE(Count(log, "write uid=0"), 32u);
  EXPECT_NE(log.find("program=" + Comm() + " writes=5000 refusals=100 lines-left-out="),
            std::string::npos)
      << log;
}

TEST(Broker, HangupReloadsAndABadFileKeepsTheOldPolicy) {
  Daemon d("root r 0x378\n");
  BrokerBackend b(d.Socket());
  EXPECT_EQ(b.read(0x70, Width::byte, false).state, State::broker_policy);

  support::WriteFile(d.PolicyPath(), "root r 0x378\nroot r 0x70-0x71\n");
  d.Signal(SIGHUP);
  // A signal is handled asynchronously: without waiting for this line, the next read could still
  // be judged by the old policy.
  ASSERT_TRUE(d.AwaitLog("reloaded " + d.PolicyPath() + ": 2 grants"));
  EXPECT_EQ(b.read(0x70, Width::byte, false).state, State::ok);

  // The fault is on the third line, counting the comment. The valid lines no longer grant the
  // clock, so a read of 0x70 that still succeeds shows that the old policy is kept whole and no
  // part of the new one applied.
  support::WriteFile(d.PolicyPath(), "# lost the clock\nroot r 0x378\nroot rq 0x70\n");
  d.Signal(SIGHUP);
  ASSERT_TRUE(
      d.AwaitLog("kept the old policy: " + d.PolicyPath() + ":3: access 'rq' is none of r, w, rw"));
  // The same backend object serves all three policies: a reload reaches clients that were there
  // before it.
  EXPECT_EQ(b.read(0x70, Width::byte, false).state, State::ok);
}

TEST(Broker, UsersAndGroupsAreTheKernelsWord) {
  // One grant names a group and one a user. The children run as 65534 with or without the
  // supplementary group 7, so these numbers must be nobody and lp on the machine.
  Daemon d("@lp rw 0x378\nnobody r 0x379\n");
  EXPECT_EQ(AsUser(65534, 65534, {7},
                   [&] {
                     BrokerBackend b(d.Socket());
                     // Each check has its own bit, and the result becomes the exit status: 5 means
                     // that the first and third failed. The parent sees only this number.
                     int bad = 0;
                     if (b.write(0x378, Width::byte, 0x33, false) != State::ok) bad |= 1;
                     if (b.read(0x379, Width::byte, false).state != State::ok) bad |= 2;
                     if (b.write(0x379, Width::byte, 0, false) != State::broker_policy) bad |= 4;
                     return bad;
                   }),
            0);
  EXPECT_EQ(AsUser(65534, 65534, {},
                   [&] {
                     BrokerBackend b(d.Socket());
                     int bad = 0;
                     // The same user without the group loses 0x378 but keeps 0x379, which is
                     // granted to the user by name.
                     if (b.write(0x378, Width::byte, 0x33, false) != State::broker_policy) bad |= 1;
                     if (b.read(0x379, Width::byte, false).state != State::ok) bad |= 2;
                     return bad;
                   }),
            0);
  // Root is named by no line.
  BrokerBackend b(d.Socket());
  // Root gets no exemption: without a line of its own it is refused like anyone else.
  EXPECT_EQ(b.read(0x378, Width::byte, false).state, State::broker_policy);
  EXPECT_NE(d.Log().find("write uid=65534 pid="), std::string::npos);
}

TEST(Broker, ADumpIsOneBatchWithTheMachinesValues) {
  Daemon d("root r 0x0-0xffff\n");
  BrokerBackend b(d.Socket());
  std::vector<Record> dump(broker::kMaxBatch);
  // The ports run upward from 0xc00, one record each, and fill the batch to its limit.
  for (uint32_t p = 0; p < dump.size(); ++p) dump[p] = Access(Op::read, 0x1000 - 0x400 + p);
  // One record of word width among bytes: widths may differ within a batch.
  dump[7] = Access(Op::read, 0x378, 2);
  ASSERT_EQ(b.exchange(dump.data(), dump.size()), State::ok);
  // A second simulated machine inside the test gives the expected values. Neither it nor the
  // daemon's has been written to, so the two must agree.
  trevolo::SimBackend direct{trevolo::Machine{}};
  for (const Record& r : dump) {
    SCOPED_TRACE(r.port);
    EXPECT_EQ(r.status, Status::ok);
    EXPECT_EQ(r.value, direct.read(r.port, static_cast<Width>(r.width), false).value);
  }
  // One record over the limit makes the whole exchange fail with bad_range.
  std::vector<Record> lptTable(broker::kMaxBatch + 1, Access(Op::read, 0x378));
  EXPECT_EQ(b.exchange(lptTable.data(), lptTable.size()), State::bad_range);
  std::vector<Record> refused{Access(Op::read, 0x378), Access(Op::write, 0x378, 1, 1)};
  // The exchange itself succeeds although the policy refuses one record: the verdict is in each
  // record's status, so callers must look at both.
  ASSERT_EQ(b.exchange(refused.data(), refused.size()), State::ok);
  EXPECT_EQ(refused[0].status, Status::ok);
  EXPECT_EQ(refused[1].status, Status::refused);
}

TEST(Broker, AMisbehavingClientIsDroppedAndTheOthersServed) {
  Daemon d("root rw 0x378\n");
  // This client stays connected throughout, and its 0x11 is read again after each bad message to
  // show that neither its connection nor the port's value was disturbed.
  BrokerBackend good(d.Socket());
  ASSERT_EQ(good.write(0x378, Width::byte, 0x11, false), State::ok);
  Record badMagic = Access(Op::read, 0x378);
  badMagic.magic = 0;
  // The value 0x100 needs nine bits, but the width is one byte.
  Record wide = Access(Op::write, 0x378, 1, 0x100);
  // One record longer than the largest message the protocol allows.
  std::vector<char> oversized(broker::kMaxMessage + sizeof(Record), 0);
  std::vector<std::vector<char>> messages{
      {'h', 'e', 'l', 'l', 'o'},
      std::vector<char>(reinterpret_cast<char*>(&badMagic),
                        reinterpret_cast<char*>(&badMagic) + sizeof badMagic),
      std::vector<char>(reinterpret_cast<char*>(&wide),
                        reinterpret_cast<char*>(&wide) + sizeof wide),
      oversized,
  };
  for (const std::vector<char>& m : messages) {
    SCOPED_TRACE(m.size());
    // A fresh client for each message, because the daemon ends the connection after a malformed
    // one.
    RawClient c(d.Socket());
    ASSERT_TRUE(c.Send(m.data(), m.size()));
    std::vector<Record> reply;
    ASSERT_TRUE(c.Receive(reply));
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(reply[0].op, Op::notice);
    EXPECT_EQ(reply[0].status, Status::bad_request);
    EXPECT_FALSE(c.Receive(reply)) << "the connection ends";
    EXPECT_EQ(good.read(0x378, Width::byte, false).value, 0x11u);
  }
  EXPECT_EQ(Count(d.Log(), "a malformed request"), messages.size());
}

TEST(Broker, FiftyClientsTenThousandRequestsEachNoneLostOrCrossed) {
  Daemon d("root rw 0x0-0xffff\n");
  auto run = [&](int requests) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> clients;
    for (uint32_t t = 0; t < 50; ++t)
      clients.emplace_back([&, t] {
        RawClient c(d.Socket());
        std::vector<Record> reply;
        for (uint32_t i = 0; i < static_cast<uint32_t>(requests); ++i) {
          // The client's number is in the upper 16 bits and the request's in the lower: client 3's
          // request 5 has tag 0x30005. Tags stay unique while a client sends fewer than 65536
          // requests, so a reply that reached the wrong client would not match.
          uint32_t tag = t << 16 | i;
          // Each client its own port of the latch's neighbours, and now and then a write.
          Record q = i % 100 == 99 ? Access(Op::write, 0x80, 1, t, tag)
                                   : Access(Op::read, 0x400 + t * 8 + i % 8, 1, 0, tag);
          // Each client waits for a reply before it sends again. Reads go to ports 0x400 to 0x58f,
          // eight for each client, where the simulated machine returns 0xff; every hundredth
          // request is a write to the shared port 0x80.
          if (!c.Send(&q, sizeof q) || !c.Receive(reply) || reply.size() != 1 ||
              reply[0].tag != tag || reply[0].port != q.port || reply[0].op != q.op ||
              reply[0].status != Status::ok || (q.op == Op::read && reply[0].value != 0xff))
            ++wrong;
        }
      });
    for (std::thread& c : clients) c.join();
    return wrong.load();
  };
  // A first, shorter run lets the daemon's memory settle before it is measured. The 500,000
  // requests that follow may add less than 1024 kB, about two bytes each, so even a small leak per
  // request would show.
  ASSERT_EQ(run(1000), 0);
  long before = d.RssKb();
  EXPECT_EQ(run(10000), 0);
  long after = d.RssKb();
  // The address sanitizer's quarantine keeps what the daemon frees: the plain build judges.
#ifdef __SANITIZE_ADDRESS__
  after = before;
#endif
  EXPECT_LT(after - before, 1024) << "kB: " << before << " then " << after;
}

TEST(Broker, AClientKilledMidRequestDisturbsNoOther) {
  Daemon d("root rw 0x378\nroot r 0x0-0xfff\n");
  BrokerBackend good(d.Socket());
  ASSERT_EQ(good.write(0x378, Width::byte, 0x22, false), State::ok);
  for (int round = 0; round < 3; ++round) {
    // The child sends a byte through this pipe once its requests are queued, so the parent knows
    // when to go on.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
      RawClient c(d.Socket());
      std::vector<Record> batch(1 + broker::kMaxBatch, Access(Op::read, 0x10));
      // A batch starts with a header record whose count says how many records follow, hence the 1
      // + kMaxBatch above.
      batch[0] = Access(Op::batch, 0);
      batch[0].count = broker::kMaxBatch;
      // Requests it never reads the replies of, until the socket is full.
      for (int i = 0; i < 64; ++i)
        if (send(c.Fd(), batch.data(), batch.size() * sizeof(Record), MSG_DONTWAIT) < 0) break;
      if (write(ready[1], "x", 1) != 1) _exit(1);
      // The child stays connected with its replies unread until it is killed, so the daemon has a
      // client that takes nothing.
      pause();
      _exit(0);
    }
    char x;
    ASSERT_EQ(read(ready[0], &x, 1), 1);
    close(ready[0]);
    close(ready[1]);
    // Checked twice: here while the other client is stuck, and below after its sudden end.
    EXPECT_EQ(good.read(0x378, Width::byte, false).value, 0x22u);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(good.read(0x378, Width::byte, false).value, 0x22u);
  }
}

TEST(Broker, ADaemonThatDiesOrStopsFailsTheCallWithoutAHang) {
  Daemon d("root rw 0x378\n");
  BrokerBackend b(d.Socket(), 300);
  ASSERT_EQ(b.write(0x378, Width::byte, 0x44, false), State::ok);

  // A stopped daemon keeps its socket open, so the client sees no end of connection and has to
  // give up by itself.
  d.Signal(SIGSTOP);
  EXPECT_EQ(b.read(0x378, Width::byte, false).state, State::broker_gone);
  d.Signal(SIGCONT);
  EXPECT_EQ(b.read(0x378, Width::byte, false).value, 0x44u) << "connected again";

  d.Kill();
  trevolo::Reading r = b.read(0x378, Width::byte, false);
  EXPECT_EQ(r.state, State::broker_gone);
  // A failed byte read gives all ones, as a refused one does.
  EXPECT_EQ(r.value, 0xffu);
  EXPECT_EQ(b.write(0x378, Width::byte, 1, false), State::broker_gone);
  EXPECT_EQ(b.lpt(1).state, State::broker_gone);

  d.Start();  // over the socket file the dead one left
  EXPECT_EQ(b.read(0x378, Width::byte, false).state, State::ok);
  // A daemon that was never reached is broker_down; one that was lost after a call had worked is
  // broker_gone.
  BrokerBackend never("/nonexistent/portd.sock");
  EXPECT_EQ(never.read(0x378, Width::byte, false).state, State::broker_down);
}

TEST(Broker, ClientsBeyondTheBoundAreTurnedAway) {
  Daemon d("root r 0x378\n");
  std::vector<std::unique_ptr<BrokerBackend>> held;
  for (int i = 0; i < 64; ++i) {
    held.push_back(std::make_unique<BrokerBackend>(d.Socket()));
    // The read makes sure that each client has really been admitted before the next one comes; the
    // 64 together fill the daemon's places.
    ASSERT_EQ(held.back()->read(0x378, Width::byte, false).state, State::ok) << i;
  }
  BrokerBackend extra(d.Socket());
  EXPECT_EQ(extra.read(0x378, Width::byte, false).state, State::broker_busy);
  held.pop_back();
  ASSERT_TRUE(d.AwaitLog("too many connections"));
  // The daemon learns of the closed connection a little later, so the turned-away client retries
  // for about a second. The same object recovers from broker_busy.
  for (int i = 0; i < 100 && extra.read(0x378, Width::byte, false).state != State::ok; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(extra.read(0x378, Width::byte, false).state, State::ok) << "a place came free";
}

TEST(Broker, SecondDaemonOnALiveSocketRefusesToStart) {
  Daemon d("root r 0x378\n");
  std::string cmd = std::string(TREVOLO_PORTD) + " --sim --socket " + d.Socket() + " --policy " +
                    d.PolicyPath() + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  char buf[512] = {};
  // fread returns only at the end of the output or with a full buffer, so a single call collects
  // the whole message.
  size_t n = fread(buf, 1, sizeof buf - 1, p);
  EXPECT_NE(pclose(p), 0);
  EXPECT_EQ(std::string(buf, n),
            "trevolo-portd: " + d.Socket() + ": another trevolo-portd answers there\n");
  // The first daemon must still be reachable by its path: the second may neither remove nor
  // replace the socket file.
  BrokerBackend b(d.Socket());
  EXPECT_EQ(b.read(0x378, Width::byte, false).state, State::ok);
}

TEST(Broker, TakesTheSocketSystemdPasses) {
  support::TempDir dir;
  std::string path = dir / "portd.sock";
  std::string policy = dir.File("ports.conf", "root r 0x378\n");
  chmod(policy.c_str(), 0644);
  int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // The socket listens before the daemon starts, so a client can connect at once and wait in the
  // queue. No readiness loop is needed.
  ASSERT_EQ(listen(fd, 8), 0);
  pid_t pid = fork();
  if (pid == 0) {
    // systemd's protocol passes sockets from descriptor 3 up. LISTEN_PID must be the pid of the
    // process that receives them, so it is set after the fork; exec keeps the pid.
    dup2(fd, 3);
    setenv("LISTEN_PID", std::to_string(getpid()).c_str(), 1);
    setenv("LISTEN_FDS", "1", 1);
    // The path given by --socket lies in a directory that does not exist, so an answer can only
    // come through the passed descriptor.
    execl(TREVOLO_PORTD, TREVOLO_PORTD, "--sim", "--policy", policy.c_str(), "--socket",
          "/nonexistent/not-this.sock", static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's copy closed, the daemon alone holds the listening socket.
  close(fd);
  {
    BrokerBackend b(path);
    EXPECT_EQ(b.lpt(2).value, 0x278u);
  }
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << "systemd's socket is systemd's to remove";
}

TEST(Broker, ABadPolicyStopsTheStartWithFileLineAndReason) {
  support::TempDir dir;
  std::string policy = dir.File("ports.conf", "root r 0x378\n@nosuchgroup rw 0x80\n");
  chmod(policy.c_str(), 0644);
  for (const char* extra : {" --check", ""}) {
    SCOPED_TRACE(extra);
    std::string cmd = std::string(TREVOLO_PORTD) + " --sim --socket " + (dir / "s") + " --policy " +
                      policy + extra + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512] = {};
    size_t n = fread(buf, 1, sizeof buf - 1, p);
    EXPECT_NE(pclose(p), 0);
    EXPECT_EQ(std::string(buf, n),
              "trevolo-portd: " + policy + ":2: no such group 'nosuchgroup'\n");
  }
}

// The library's own choice: a process without the capability goes through the broker where
// its socket is, and to the ports themselves (to be refused there) where none is.
TEST(Broker, TheLibraryGoesThroughTheBrokerWithoutTheCapability) {
  Daemon d("root r 0x378\n");
  auto choice = [](const std::string& socket) {
    trevolo::Config c;
    // The Config holds a pointer into the string, which has to outlive the Library made from it;
    // here both stay within the call.
    c.broker = socket.c_str();
    trevolo::Library lib(c);
    return std::string(lib.name());
  };
  EXPECT_EQ(choice(d.Socket()), "hardware") << "root reaches the ports itself";
  // Changing from uid 0 to another user drops the capabilities, so the child is the unprivileged
  // process this is about.
  EXPECT_EQ(AsUser(65534, 65534, {}, [&] { return choice(d.Socket()) == "broker" ? 0 : 1; }), 0);
  EXPECT_EQ(
      AsUser(65534, 65534, {}, [&] { return choice("/nonexistent.sock") == "hardware" ? 0 : 1; }),
      0);
  trevolo::Config asked;
  // Asking by name overrides the automatic choice: as root, the same test process got the hardware
  // above.
  asked.backend = "broker";
  EXPECT_STREQ(trevolo::Library(asked).name(), "broker");
}

}  // namespace

namespace {

// The thirteen operations through the broker, as a program links them: what GetLastState says.
TEST(BrokerLibrary, TheStateTextsSayWhatTheBrokerAnswered) {
  Daemon d("root rw 0x378-0x37a\n");
  std::vector<std::string> env{"TREVOLO_BACKEND=broker", "TREVOLO_BROKER_SOCKET=" + d.Socket()};
  // Each call prints one line, with a dash where there is no value. InportW at 0x379 gives 0xcdf:
  // 0xdf from 0x379 and 0x0c from 0x37a. After a success GetLastState is back to OK, so the last
  // Inp clears the fast mode error.
  ChildRun r = run_probe(
      env, {"Outport 0x378 0xa5", "GetLastState", "Inport 0x378", "Inport 0x70", "GetLastState",
            "Outport 0x70 0x0", "GetLastState", "InportW 0x379", "GetLastState",
            "EnablePorts 0x378 0x378", "GetLastState", "SetZorvane 1", "Inp 0x378", "GetLastState",
            "GetDallixAddress 2", "IsWinNT"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "-\n0x0 \"OK\"\n0xa5\n0xff\n0x1 \"Not in /etc/trevolo/ports.conf\"\n"
            "-\n0x1 \"Not in /etc/trevolo/ports.conf\"\n"
            "0xcdf\n0x0 \"OK\"\n-\n0x1 \"Fast mode needs CAP_SYS_RAWIO\"\n"
            "-\n0xa5\n0x0 \"OK\"\n0x278\n0x1\n");
  // Three calls fail, but the explanation is printed once, for the first of them.
  EXPECT_EQ(r.err,
            "trevolo: Inport(0x70): Not in /etc/trevolo/ports.conf: the port broker's policy "
            "grants this user no such access: ask for a line in /etc/trevolo/ports.conf (see "
            "ports.conf(5)), or try TREVOLO_BACKEND=sim\n");
}

TEST(BrokerLibrary, WithoutABrokerEveryCallSaysItIsNotRunning) {
  support::TempDir dir;
  // The socket's path is in a new, empty directory, so nothing can answer there.
  ChildRun none = run_probe({"TREVOLO_BACKEND=broker", "TREVOLO_BROKER_SOCKET=" + (dir / "s")},
                            {"Inport 0x378", "GetLastState", "GetDallixAddress 1", "GetLastState"});
  EXPECT_EQ(none.out,
            "0xff\n0x1 \"Port broker not running\"\n0x0\n0x1 \"Port broker not running\"\n");
  EXPECT_NE(none.err.find("start the port broker (systemctl start trevolo-portd.socket)"),
            std::string::npos)
      << none.err;
}

// Zorvane's fast mode needs the capability; its normal mode runs through the broker.
TEST(BrokerLibrary, ZorvaneNormalModeRunsAndFastModeSaysWhatItNeeds) {
  Daemon d("root r 0x80\n");
  // The typed 128 is port 0x80 in decimal, the one port the policy grants.
  support::Run r = support::RunProgram(
      {support::ProgramPath("zorvane"),
       {},
       {{"TREVOLO_BACKEND", "broker"}, {"TREVOLO_BROKER_SOCKET", d.Socket()}},
       {"key Tab", "key Tab", "type 128", "key Tab", "type 1000", "click 101", "dump", "click 102",
        "dump", "close"}});
  std::vector<std::string> screens = r.Screens();
  ASSERT_EQ(screens.size(), 2u) << r.out << r.err;
  EXPECT_NE(screens[0].find("Normal mode time cost:"), std::string::npos) << screens[0];
  EXPECT_NE(r.err.find("Fast mode needs CAP_SYS_RAWIO"), std::string::npos) << r.err;
}

}  // namespace

namespace {

// A client over its rate waits for its budget; another client is answered meanwhile.
TEST(Broker, AClientOverItsRateWaitsAndTheOthersDoNot) {
  Daemon d("root r 0x0-0xfff\n", {"--rate", "100"});
  RawClient flood(d.Socket()), other(d.Socket());
  std::vector<Record> batch(1 + broker::kMaxBatch, Access(Op::read, 0x10));
  batch[0] = Access(Op::batch, 0);
  batch[0].count = broker::kMaxBatch;
  std::vector<Record> reply;
  // The burst is two batches; the third leaves the client owing 40 seconds at 100 a second.
  for (int i = 0; i < 3; ++i) {
    // The third batch is still answered although it overdraws the budget; the debt delays only
    // what comes after it.
    ASSERT_TRUE(flood.Send(batch.data(), batch.size() * sizeof(Record)));
    ASSERT_TRUE(flood.Receive(reply)) << i;
  }
  Record one = Access(Op::read, 0x10, 1, 0, 7);
  ASSERT_TRUE(flood.Send(&one, sizeof one));
  // Both connections come from the same process and user, so the budget must belong to the
  // connection.
  ASSERT_TRUE(other.Send(&one, sizeof one));
  ASSERT_TRUE(other.Receive(reply));
  EXPECT_EQ(reply.at(0).tag, 7u);
  // Half a second is far less than the 40 seconds owed, so silence here means that the request is
  // being held back.
  EXPECT_FALSE(flood.Receive(reply, 500)) << "answered before its budget allowed";
}

}  // namespace
