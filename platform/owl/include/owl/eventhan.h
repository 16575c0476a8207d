// Response tables: a class binds command ids to its member handlers in a table of its own, and its
// Find searches that table first, then its base's Find.
//
//   class TMyDialog : public TDialog {
//    public:
//     void CmGo();
//     DECLARE_RESPONSE_TABLE(TMyDialog);
//   };
//   DEFINE_RESPONSE_TABLE1(TMyDialog, TDialog)
//     EV_COMMAND(101, CmGo),
//   END_RESPONSE_TABLE;
#pragma once

#include <windows.h>

#include <functional>

template <class T>
struct TResponseTableEntry {
  UINT Msg;
  UINT Id;
  void (T::*Pmf)();  // null ends the table
};

class TEventHandler {
 public:
  // What is looked for (a message and, for WM_COMMAND, the command id) and, once Find has matched
  // an entry, the handler bound to the object that owns the table.
  class TEventInfo {
   public:
    explicit TEventInfo(UINT msg, UINT id = 0) : Msg(msg), Id(id) {}
    UINT Msg;
    UINT Id;
    std::function<void()> Handler;
  };

  virtual ~TEventHandler() = default;

  // The platform's own look-up: no entries. A class with a table overrides it (the macros do).
  virtual bool Find(TEventInfo& info);

  // Looks the event up and, when found, calls its handler; false when nothing handles it.
  bool Dispatch(TEventInfo& info);

 protected:
  template <class T>
  static bool SearchEntries(const TResponseTableEntry<T>* entries, TEventInfo& info, T* self) {
    for (const TResponseTableEntry<T>* e = entries; e->Pmf; ++e) {
      if (e->Msg == info.Msg && e->Id == info.Id) {
        auto pmf = e->Pmf;
        info.Handler = [self, pmf] { (self->*pmf)(); };
        return true;
      }
    }
    return false;
  }
};

// The table macros read best as they are laid out.
// clang-format off
#define DECLARE_RESPONSE_TABLE(cls)                            \
 private:                                                      \
  using TMyClass = cls;                                        \
  static const ::TResponseTableEntry<cls> ResponseEntries_[];  \
                                                               \
 public:                                                       \
  bool Find(TEventInfo& info) override

#define DEFINE_RESPONSE_TABLE1(cls, base)                                   \
  bool cls::Find(TEventInfo& info) {                                        \
    return SearchEntries(ResponseEntries_, info, this) || base::Find(info); \
  }                                                                         \
  const ::TResponseTableEntry<cls> cls::ResponseEntries_[] = {

#define DEFINE_RESPONSE_TABLE(cls) DEFINE_RESPONSE_TABLE1(cls, TEventHandler)

#define EV_COMMAND(id, method) {WM_COMMAND, static_cast<UINT>(id), &TMyClass::method}

#define END_RESPONSE_TABLE {0, 0, nullptr} }
// clang-format on
