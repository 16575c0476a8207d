// The class library's exceptions and the report of one that nobody caught.
#pragma once

#include <exception>
#include <string>

// The exception base of the class library: a message, given back by why().
class xmsg : public std::exception {
 public:
  explicit xmsg(std::string message) : message_(std::move(message)) {}
  const std::string& why() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// Raised by the class library itself: a window that cannot be created, a missing resource.
class TXOwl : public xmsg {
 public:
  using xmsg::xmsg;
};

// Raised by TRegKey when a key it must open does not exist or cannot be opened.
class TXRegistry : public xmsg {
 public:
  TXRegistry(const std::string& message, const std::string& key)
      : xmsg(message + ": " + key), key_(key) {}
  const std::string& Key() const { return key_; }

 private:
  std::string key_;
};

// Reports an exception that reached the program's entry: a stop message box on a display driver
// (on the headless one it is recorded, and printed to standard error by a whole program), a line on
// standard error when no driver is set. caption null: "Unhandled Exception". canResume is accepted
// for the callers' sake; the report never offers to resume. Returns the exit code, 1.
int HandleGlobalException(xmsg& x, const char* caption, const char* canResume);
