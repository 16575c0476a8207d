// Module resources. A program links one table of resources (its dialog templates, its group icon,
// its version block); a module handle stands for such a table, and the resource calls look in it.
#pragma once

#include <cstddef>

#include "win32/types.h"

// Resource types, with their Win32 numbers.
#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_ACCELERATOR MAKEINTRESOURCEA(9)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)
#define RT_VERSION MAKEINTRESOURCEA(16)

// One control of a dialog template. Positions and sizes are in dialog units. The class is one of
// the standard control names ("Button", "Static", "Edit", "ListBox") or a registered class.
struct DialogItemTemplate {
  DWORD style;
  DWORD exStyle;
  short x;
  short y;
  short cx;
  short cy;
  WORD id;
  LPCSTR className;
  LPCSTR text;
};

// An in-memory dialog template: the readable counterpart of a DLGTEMPLATE with its items, in
// template order (which is also the tab order).
struct DialogTemplate {
  DWORD style;
  DWORD exStyle;
  short x;
  short y;
  short cx;
  short cy;
  LPCSTR menu;       // null: no menu
  LPCSTR className;  // null: the standard dialog class
  LPCSTR caption;
  WORD pointSize;   // with DS_SETFONT
  LPCSTR typeface;  // with DS_SETFONT
  const DialogItemTemplate* items;
  WORD itemCount;
};

// A version block: VS_VERSIONINFO's fixed part and one string table.
struct VersionString {
  LPCSTR name;  // "FileDescription", "FileVersion", "ProductName", ...
  LPCSTR value;
};
struct VersionInfo {
  WORD fileVersion[4];  // major, minor, build, revision
  WORD productVersion[4];
  WORD language;  // 0x0409: US English
  WORD codePage;  // 1252
  const VersionString* strings;
  size_t stringCount;
};

// One resource: for RT_DIALOG the data is a DialogTemplate, for RT_GROUP_ICON the bytes of an ICO
// file, for RT_VERSION a VersionInfo; any other type is raw bytes.
struct ResourceEntry {
  LPCSTR type;  // RT_... or a string
  LPCSTR name;  // MAKEINTRESOURCE(id) or a string
  LPCVOID data;
  size_t size;
};

struct ResourceTable {
  const ResourceEntry* entries;
  size_t count;
};

// The handle of a module whose resources are `table`. The table must outlive the module. Calling it
// again with the same table gives the same handle.
HINSTANCE RegisterModuleResources(const ResourceTable* table);

// The running program's own resource table, which each program defines in its resource file.
extern const ResourceTable ProgramResources;

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL loaded);
DWORD SizeofResource(HMODULE module, HRSRC resource);
