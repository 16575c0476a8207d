// A pthread mutex held for one scope. The library links no C++ runtime, so std::lock_guard and
// std::mutex are not at hand.
#pragma once

#include <pthread.h>

namespace trevolo {

class Hold {
 public:
  explicit Hold(pthread_mutex_t& m) : m_(m) { pthread_mutex_lock(&m_); }
  ~Hold() { pthread_mutex_unlock(&m_); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  pthread_mutex_t& m_;
};

}  // namespace trevolo
