// Message-sequence checks: window procedures append what they receive to a Recorder, and a test
// compares the recording with a static array of expected entries. On a mismatch the whole actual
// sequence is printed beside the expected one, so the first difference is easy to find.
//
//   static const msgseq::Message kCreate[] = {
//       {WM_NCCREATE, msgseq::sent},
//       {WM_GETMINMAXINFO, msgseq::sent | msgseq::optional},
//       {WM_SIZE, msgseq::sent | msgseq::wparam, SIZE_RESTORED},
//   };
//   EXPECT_TRUE(recorder.Matches(kCreate));
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "win32/driver.h"
#include "win32/winuser.h"

namespace msgseq {

// Records the messages that window procedures receive and compares them with a test's table of
// expected ones. Add tags a message as sent or posted and appends it; Matches hands the whole
// recording to Compare, and MatchesFor one window's share. Compare walks both lists in step and,
// where they part, prints them with that place marked. An expected entry checks just what its
// flags ask for, so a wParam or lParam given without its flag is not compared.
enum Flag : unsigned {
  Sent = 1u << 0,      // came through SendMessage
  Posted = 1u << 1,    // came through the queue (DispatchMessage)
  Optional = 1u << 2,  // may be missing from the actual sequence
  WParam = 1u << 3,    // compare wParam
  LParam = 1u << 4,    // compare lParam
};

struct Message {
  UINT message;
  unsigned flags;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

struct Recorded {
  // Used to pick out one window's messages; the comparison itself does not look at it.
  HWND hwnd;
  UINT message;
  unsigned flags;  // sent or posted
  WPARAM wParam;
  LPARAM lParam;
};

struct MessageNameEntry {
  UINT message;
  const char* name;
};

// The messages the recordings name.
inline const MessageNameEntry kMessageNames[] = {
    {WM_CREATE, "WM_CREATE"},
    {WM_DESTROY, "WM_DESTROY"},
    {WM_MOVE, "WM_MOVE"},
    {WM_SIZE, "WM_SIZE"},
    {WM_ACTIVATE, "WM_ACTIVATE"},
    {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"},
    {WM_ENABLE, "WM_ENABLE"},
    {WM_SETTEXT, "WM_SETTEXT"},
    {WM_GETTEXT, "WM_GETTEXT"},
    {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
    {WM_PAINT, "WM_PAINT"},
    {WM_CLOSE, "WM_CLOSE"},
    {WM_QUIT, "WM_QUIT"},
    {WM_ERASEBKGND, "WM_ERASEBKGND"},
    {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
    {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
    {WM_SETCURSOR, "WM_SETCURSOR"},
    {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
    {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
    {WM_NEXTDLGCTL, "WM_NEXTDLGCTL"},
    {WM_SETFONT, "WM_SETFONT"},
    {WM_GETFONT, "WM_GETFONT"},
    {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
    {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
    {WM_STYLECHANGING, "WM_STYLECHANGING"},
    {WM_STYLECHANGED, "WM_STYLECHANGED"},
    {WM_GETICON, "WM_GETICON"},
    {WM_SETICON, "WM_SETICON"},
    {WM_NCCREATE, "WM_NCCREATE"},
    {WM_NCDESTROY, "WM_NCDESTROY"},
    {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
    {WM_NCHITTEST, "WM_NCHITTEST"},
    {WM_NCPAINT, "WM_NCPAINT"},
    {WM_NCACTIVATE, "WM_NCACTIVATE"},
    {WM_GETDLGCODE, "WM_GETDLGCODE"},
    {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
    {WM_KEYDOWN, "WM_KEYDOWN"},
    {WM_KEYUP, "WM_KEYUP"},
    {WM_CHAR, "WM_CHAR"},
    {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
    {WM_SYSKEYUP, "WM_SYSKEYUP"},
    {WM_INITDIALOG, "WM_INITDIALOG"},
    {WM_COMMAND, "WM_COMMAND"},
    {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
    {WM_TIMER, "WM_TIMER"},
    {WM_CTLCOLORBTN, "WM_CTLCOLORBTN"},
    {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"},
    {WM_CTLCOLOREDIT, "WM_CTLCOLOREDIT"},
    {WM_CTLCOLORDLG, "WM_CTLCOLORDLG"},
    {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
    {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
    {WM_LBUTTONUP, "WM_LBUTTONUP"},
    {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
    {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
    {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
    {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
    {BM_GETCHECK, "BM_GETCHECK"},
    {BM_SETCHECK, "BM_SETCHECK"},
    {BM_GETSTATE, "BM_GETSTATE"},
    {BM_SETSTATE, "BM_SETSTATE"},
    {BM_SETSTYLE, "BM_SETSTYLE"},
    {BM_CLICK, "BM_CLICK"},
    {EM_GETSEL, "EM_GETSEL"},
    {EM_SETSEL, "EM_SETSEL"},
    {DM_GETDEFID, "DM_GETDEFID"},
    {DM_SETDEFID, "DM_SETDEFID"},
};

// Returns null for a message missing from the table, and the caller must supply a text of its own.
inline const char* MessageName(UINT message) {
  for (const MessageNameEntry& n : kMessageNames) {
    if (n.message == message) return n.name;
  }
  return nullptr;
}

inline std::string Describe(UINT message, unsigned flags, WPARAM wParam, LPARAM lParam) {
  char line[160];
  const char* name = MessageName(message);
  // Declared outside the branch because name may point into it until the line has been formatted.
  // An unnamed message such as WM_USER + 5 shows as 0x0405.
  char number[16];
  if (!name) {
    std::snprintf(number, sizeof number, "0x%04x", message);
    name = number;
  }
  // The casts match the %lx format; where long is narrower than the parameters, the printed value
  // loses its high bits, though the comparison still uses the full one.
  std::snprintf(line, sizeof line, "%-22s %s%s wParam=0x%lx lParam=0x%lx", name,
                (flags & Posted) ? "posted" : "sent", (flags & Optional) ? " (optional)" : "",
                static_cast<unsigned long>(wParam), static_cast<unsigned long>(lParam));
  return line;
}

class Recorder {
 public:
  // Messages that come and go with the machinery rather than the behaviour under test; painting
  // happens whenever the queue runs empty, so it is left out unless a test watches for it.
  Recorder()
      : ignored_{WM_GETICON,        WM_SETCURSOR,    WM_NCHITTEST,   WM_MOUSEMOVE,
                 WM_PAINT,          WM_NCPAINT,      WM_ERASEBKGND,  WM_CTLCOLORBTN,
                 WM_CTLCOLORSTATIC, WM_CTLCOLOREDIT, WM_CTLCOLORDLG, WM_CTLCOLORLISTBOX} {}

  // Affects messages still to come; entries already recorded stay in the sequence.
  void Ignore(UINT message) { ignored_.insert(message); }
  void Watch(UINT message) { ignored_.erase(message); }

  // Call first thing in a window procedure.
  void Add(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!enabled_ || ignored_.count(message)) return;
    // The tag is read at the moment of the call, which is why Add belongs at the start of a
    // procedure, before its own work can send further messages.
    unsigned flags = win32::InPostedMessage() ? Posted : Sent;
    seq_.push_back({hwnd, message, flags, wParam, lParam});
  }

  // Empties the sequence but keeps the ignored set and the paused state.
  void Clear() { seq_.clear(); }
  void Pause() { enabled_ = false; }
  void Resume() { enabled_ = true; }
  // Refers to the live sequence, so a message recorded while a caller iterates over it can
  // invalidate the iterators.
  const std::vector<Recorded>& Sequence() const { return seq_; }

  // Only the messages one window received.
  std::vector<Recorded> Of(HWND hwnd) const {
    std::vector<Recorded> out;
    for (const Recorded& r : seq_) {
      if (r.hwnd == hwnd) out.push_back(r);
    }
    return out;
  }

  // The length is deduced from the array, so it cannot disagree with the table. A list that is not
  // the recorder's own goes to Compare with an explicit count.
  template <size_t N>
  ::testing::AssertionResult Matches(const Message (&expected)[N]) const {
    return Compare(seq_, expected, N);
  }
  template <size_t N>
  ::testing::AssertionResult MatchesFor(HWND hwnd, const Message (&expected)[N]) const {
    return Compare(Of(hwnd), expected, N);
  }

  // Matches greedily, without going back. With an optional WM_GETMINMAXINFO before WM_NCCREATE and
  // only WM_NCCREATE recorded, the first entry is skipped and the second matches. An optional
  // entry takes the first message that fits it, so an optional and a required entry for the same
  // message, side by side, need two recorded messages.
  static ::testing::AssertionResult Compare(const std::vector<Recorded>& actual,
                                            const Message* expected, size_t count) {
    size_t a = 0;
    size_t e = 0;
    std::string why;
    // Runs until both lists are used up: leftover messages fail the match, while leftover optional
    // entries are skipped.
    while (e < count || a < actual.size()) {
      if (e < count && a < actual.size() && Same(expected[e], actual[a])) {
        ++e, ++a;
      } else if (e < count && (expected[e].flags & Optional)) {
        ++e;
      } else {
        why = e < count ? "expected " + Describe(expected[e].message, expected[e].flags,
                                                 expected[e].wParam, expected[e].lParam)
                        : std::string("more messages than expected");
        break;
      }
    }
    if (why.empty()) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    // Both indexes still stand where the walk stopped, and the listings below use them to place
    // their markers.
    failure << why << " at actual entry " << a << "\n  actual sequence:\n";
    for (size_t i = 0; i < actual.size(); ++i) {
      failure << (i == a ? "  > " : "    ")
              << Describe(actual[i].message, actual[i].flags, actual[i].wParam, actual[i].lParam)
              << "\n";
    }
    // The recording ended too early, so there is no entry to carry the marker.
    if (a == actual.size()) failure << "  > (end)\n";
    failure << "  expected sequence:\n";
    for (size_t i = 0; i < count; ++i) {
      failure << (i == e ? "  > " : "    ")
              << Describe(expected[i].message, expected[i].flags, expected[i].wParam,
                          expected[i].lParam)
              << "\n";
    }
    return failure;
  }

 private:
  static bool Same(const Message& want, const Recorded& got) {
    if (want.message != got.message) return false;
    // An entry with neither Sent nor Posted accepts both kinds, and so does one with both.
    if ((want.flags & (Sent | Posted)) && !(want.flags & got.flags)) return false;
    if ((want.flags & WParam) && want.wParam != got.wParam) return false;
    if ((want.flags & LParam) && want.lParam != got.lParam) return false;
    return true;
  }

  std::vector<Recorded> seq_;
  // Checked as messages arrive, so an ignored one leaves no trace to recover later.
  std::set<UINT> ignored_;
  bool enabled_ = true;
};

}  // namespace msgseq
