#include "kestrin_dlg_client.h"

#include <trevolo.h>

#include "hex_field.h"

namespace {
enum : int {
  IdRead = 101,
  IdAddress = 103,
  IdValue = 105,
  IdLog = 106,
  IdByte = 109,
  IdWord = 110,
  IdWrite = 112,
};

enum class Width { Byte, Word, DoubleWord };

// At most seven characters of a field: the count includes the terminator.
DWORD FetchField(HWND dialog, int id, char* buffer) {
  GetDlgItemTextA(dialog, id, buffer, 8);
  return ParseHexField(buffer);
}

// DWORD's own button is never looked at: with none checked the access is a double word.
Width ChosenWidth(HWND dialog) {
  if (IsDlgButtonChecked(dialog, IdByte)) return Width::Byte;
  if (IsDlgButtonChecked(dialog, IdWord)) return Width::Word;
  return Width::DoubleWord;
}

void AddLine(HWND dialog, const char* line) {
  SendDlgItemMessageA(dialog, IdLog, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
}

void AddAccessAndState(HWND dialog, const char* line) {
  char state[256];
  AddLine(dialog, line);
  GetLastState(state);
  AddLine(dialog, state);
}
}  // namespace

DEFINE_RESPONSE_TABLE1(TKestrinDlgClient, TDialog)
  EV_COMMAND(IdRead, CmRead), EV_COMMAND(IdWrite, CmWrite),
END_RESPONSE_TABLE;

TKestrinDlgClient::~TKestrinDlgClient() { Destroy(IDCANCEL); }

bool TKestrinDlgClient::Create() {
  bool created = TDialog::Create();
  CheckDlgButton(GetHandle(), IdByte, BST_CHECKED);
  return created;
}

void TKestrinDlgClient::CmRead() {
  char text[256];
  DWORD port = FetchField(GetHandle(), IdAddress, text);
  DWORD value = 0;
  switch (ChosenWidth(GetHandle())) {
    case Width::Byte: value = Inport(port) & 0xFFFF; break;
    case Width::Word: value = InportW(port) & 0xFFFF; break;
    case Width::DoubleWord: value = InportD(port); break;
  }
  wsprintfA(text, "In 0x%x, 0x%x", port, value);
  AddAccessAndState(GetHandle(), text);
}

void TKestrinDlgClient::CmWrite() {
  char text[256];
  DWORD port = FetchField(GetHandle(), IdAddress, text);
  DWORD value = FetchField(GetHandle(), IdValue, text);
  switch (ChosenWidth(GetHandle())) {
    case Width::Byte: Outport(port, value); break;
    case Width::Word: OutportW(port, value); break;
    case Width::DoubleWord: OutportD(port, value); break;
  }
  wsprintfA(text, "Out 0x%x, 0x%x", port, value);
  AddAccessAndState(GetHandle(), text);
}
