// A thread's grant ends with the thread: the kernel drops its I/O bitmap, the library frees its
// set of the thread's ports at the thread's end, after closing fast Inp's window onto it. A
// clean-up of the program's own that runs later in that end still reads, through the kernel.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>

#include "trevolo.h"

namespace {

constexpr uint32_t kCmosIndex = 0x70, kCmosData = 0x71, kStatusA = 0x0A;

struct Read {
  uint32_t value = 0;
  uint32_t failed = 1;
};

Read g_late;
pthread_key_t g_key;

// Status A reads 0x26 but for bit 7, the clock's update flag.
Read StatusA() {
  Outport(kCmosIndex, kStatusA);
  Read r;
  r.value = Inp(kCmosData) & 0x7F;
  r.failed = GetLastState(nullptr);
  return r;
}

void* Grant(void* read) {
  SetZorvane(1);
  EnablePorts(kCmosIndex, kCmosData);
  *static_cast<Read*>(read) = StatusA();
  return nullptr;
}

// And leaves a clean-up of its own that reads again at the thread's end.
void* GrantAndLeave(void* read) {
  Grant(read);
  pthread_setspecific(g_key, &g_late);
  return nullptr;
}

void* ReadInANewThread(void* read) {
  SetZorvane(1);
  *static_cast<Read*>(read) = StatusA();
  return nullptr;
}

void RunThread(void* (*body)(void*), Read* out) {
  pthread_t t;
  ASSERT_EQ(pthread_create(&t, nullptr, body, out), 0);
  pthread_join(t, nullptr);
}

}  // namespace

TEST(ThreadGrant, EndsWithTheThreadAndALaterCleanUpStillReads) {
  // The library's own clean-up is set up by a thread's first grant; a key made after it runs
  // after it at a thread's end.
  Read warm;
  RunThread(Grant, &warm);
  ASSERT_EQ(warm.failed, 0u);
  ASSERT_EQ(pthread_key_create(&g_key, [](void* late) { *static_cast<Read*>(late) = StatusA(); }),
            0);
  Read first;
  RunThread(GrantAndLeave, &first);
  EXPECT_EQ(first.failed, 0u);
  EXPECT_EQ(first.value, 0x26u);
  EXPECT_EQ(g_late.failed, 0u) << "a read after the library's clean-up";
  EXPECT_EQ(g_late.value, 0x26u);

  Read next;
  RunThread(ReadInANewThread, &next);
  EXPECT_EQ(next.failed, 0u)
      << "a new thread holds no grant: its fast read takes the kernel's path";
  EXPECT_EQ(next.value, 0x26u);
  pthread_key_delete(g_key);
}
