// The process's one library instance: configuration, backend and trace, set up on the first
// call of any operation and never torn down, so a call from an atexit handler or a late thread
// still finds it.
#pragma once

#include "backend.h"
#include "config.h"
#include "trace.h"

namespace trevolo {

class Library {
 public:
  explicit Library(const Config& c);
  ~Library() { delete backend_; }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  Backend& backend() { return *backend_; }
  const Trace& trace() const { return trace_; }
  // "hardware", "sim", "broker", or "none" when the configuration is unusable.
  const char* name() const { return name_; }

  static Library& get();

 private:
  const char* name_ = "none";
  Backend* backend_;
  Trace trace_;
};

}  // namespace trevolo
