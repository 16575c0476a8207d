// The registry calls in one process: paths, case, deletion, enumeration, handles, buffers.
#include "registry_fixture.h"

#include <cstring>

namespace {

class Keys : public RegistryTest {
 protected:
  HKEY Create(const char* path, DWORD* disposition = nullptr, REGSAM access = KEY_ALL_ACCESS) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                              nullptr, &key, disposition),
              ERROR_SUCCESS)
        << path;
    return key;
  }

  LSTATUS Open(const char* path, HKEY* key, REGSAM access = KEY_ALL_ACCESS) {
    return RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, access, key);
  }

  std::vector<std::string> Subkeys(HKEY key) {
    std::vector<std::string> names;
    char name[256];
    for (DWORD i = 0;; ++i) {
      DWORD size = sizeof name;
      LSTATUS status = RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
      if (status == ERROR_NO_MORE_ITEMS) return names;
      EXPECT_EQ(status, ERROR_SUCCESS);
      if (status != ERROR_SUCCESS) return names;
      EXPECT_EQ(size, std::strlen(name));
      names.push_back(name);
    }
  }
};

TEST_F(Keys, CreateMakesEveryKeyAlongThePathOnce) {
  DWORD disposition = 0;
  HKEY key = Create("Kestrin.Application\\DefaultIcon", &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  RegCloseKey(key);

  HKEY parent = nullptr;
  ASSERT_EQ(Open("Kestrin.Application", &parent), ERROR_SUCCESS);
  EXPECT_EQ(Subkeys(parent), std::vector<std::string>{"DefaultIcon"});
  RegCloseKey(parent);

  key = Create("KESTRIN.application\\defaulticon\\", &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  RegCloseKey(key);
  // Looked up without regard to case; stored with the case of creation.
  EXPECT_EQ(Subkeys(HKEY_CLASSES_ROOT), std::vector<std::string>{"Kestrin.Application"});
}

TEST_F(Keys, PathsAreCheckedAsWindowsChecksThem) {
  struct Case {
    const char* path;
    LSTATUS create;
    LSTATUS open;  // after the creations
  } cases[] = {
      {"Plain", ERROR_SUCCESS, ERROR_SUCCESS},
      {"Trailing\\", ERROR_SUCCESS, ERROR_SUCCESS},
      {"\\Leading", ERROR_BAD_PATHNAME, ERROR_BAD_PATHNAME},
      {"Double\\\\Slash", ERROR_BAD_PATHNAME, ERROR_BAD_PATHNAME},
      {"Missing\\Below", ERROR_SUCCESS, ERROR_SUCCESS},
      {"Never", ERROR_SUCCESS, ERROR_SUCCESS},
  };
  for (const Case& c : cases) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, c.path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              c.create)
        << c.path;
    RegCloseKey(key);
  }
  for (const Case& c : cases) {
    HKEY key = nullptr;
    EXPECT_EQ(Open(c.path, &key), c.open) << c.path;
    RegCloseKey(key);
  }
  HKEY key = nullptr;
  EXPECT_EQ(Open("Missing\\Nothing", &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  EXPECT_EQ(Subkeys(HKEY_CLASSES_ROOT),
            (std::vector<std::string>{"Missing", "Never", "Plain", "Trailing"}));
}

// Windows' limits: 255 characters a key name, 16383 a value name. A longer name is refused
// when made, so that whoever lists the key later, with buffers of those sizes, can read it.
TEST_F(Keys, NamesBeyondWindowsLimitsAreRefused) {
  std::string longest(255, 'k'), tooLong(256, 'k');
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, ("Top\\" + tooLong).c_str(), 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(key, nullptr);
  EXPECT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, tooLong.c_str(), REG_SZ, "x", 0),
            ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(Subkeys(HKEY_CLASSES_ROOT).empty()) << "nothing of a refused path is made";
  key = Create(longest.c_str());
  EXPECT_EQ(Subkeys(HKEY_CLASSES_ROOT), std::vector<std::string>{longest});

  const BYTE data[] = {1};
  std::string value(16383, 'v');
  EXPECT_EQ(RegSetValueExA(key, value.c_str(), 0, REG_BINARY, data, 1), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(key, (value + "v").c_str(), 0, REG_BINARY, data, 1),
            ERROR_INVALID_PARAMETER);
  std::vector<char> name(16384);
  DWORD size = 16384;
  EXPECT_EQ(RegEnumValueA(key, 1, name.data(), &size, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
  RegCloseKey(key);
}

TEST_F(Keys, EmptyPathGivesAnotherHandleToTheSameKey) {
  HKEY key = Create("Same");
  HKEY again = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExA(key, "", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &again, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  EXPECT_NE(again, key);
  EXPECT_EQ(RegSetValueA(again, nullptr, REG_SZ, "through the second", 0), ERROR_SUCCESS);
  EXPECT_EQ(QueryDefault(key, nullptr), "through the second");
  RegCloseKey(again);
  RegCloseKey(key);
}

// Windows' order is by the upper-cased name: "_" (0x5f) sorts after the letters, where a
// lower-casing comparison would put it before them.
TEST_F(Keys, EnumerationIsAlphabeticalWithoutRegardToCase) {
  for (const char* name : {"b", "_x", "A", "a1", "C", "Zorvane", "dallix"}) {
    RegCloseKey(Create(name));
  }
  EXPECT_EQ(Subkeys(HKEY_CLASSES_ROOT),
            (std::vector<std::string>{"A", "a1", "b", "C", "dallix", "Zorvane", "_x"}));
}

TEST_F(Keys, EnumerationReportsTooSmallBuffersAndTheEnd) {
  RegCloseKey(Create("Kestrin.Application"));
  char name[8];
  DWORD size = sizeof name;
  EXPECT_EQ(RegEnumKeyExA(HKEY_CLASSES_ROOT, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
            ERROR_MORE_DATA);
  char exact[20];
  size = sizeof exact;  // 19 characters and the terminator
  FILETIME written{};
  EXPECT_EQ(RegEnumKeyExA(HKEY_CLASSES_ROOT, 0, exact, &size, nullptr, nullptr, nullptr, &written),
            ERROR_SUCCESS);
  EXPECT_EQ(size, 19u);
  EXPECT_STREQ(exact, "Kestrin.Application");
  EXPECT_NE(written.dwHighDateTime, 0u);
  size = sizeof exact;
  EXPECT_EQ(RegEnumKeyExA(HKEY_CLASSES_ROOT, 1, exact, &size, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
}

TEST_F(Keys, DeleteFollowsNtRules) {
  RegCloseKey(Create("Kestrin.Application\\DefaultIcon"));
  struct Case {
    const char* path;
    LSTATUS expected;
  } steps[] = {
      {"Kestrin.Application", ERROR_ACCESS_DENIED},  // still has DefaultIcon
      {"kestrin.application\\DEFAULTICON", ERROR_SUCCESS},
      {"Kestrin.Application\\DefaultIcon", ERROR_FILE_NOT_FOUND},
      {"Kestrin.Document.1", ERROR_FILE_NOT_FOUND},
      {"Kestrin.Application", ERROR_SUCCESS},
  };
  for (const Case& step : steps) {
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, step.path), step.expected) << step.path;
  }
  EXPECT_TRUE(Subkeys(HKEY_CLASSES_ROOT).empty());
  EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, ""), ERROR_ACCESS_DENIED);  // a root stays
  EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(Keys, DeleteTreeTakesEverythingBelow) {
  SetDefault("Tree\\A\\B", "deep");
  SetDefault("Tree\\C", "side");
  SetDefault("Other", "kept");
  EXPECT_EQ(RegDeleteTreeA(HKEY_CLASSES_ROOT, "Tree"), ERROR_SUCCESS);
  EXPECT_EQ(Subkeys(HKEY_CLASSES_ROOT), std::vector<std::string>{"Other"});
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Other"), "kept");
  EXPECT_EQ(RegDeleteTreeA(HKEY_CLASSES_ROOT, "Tree"), ERROR_FILE_NOT_FOUND);
}

// The unregister option's sequence on an empty registry leaves only an empty Document key.
TEST_F(Keys, UnregisterSequenceOnAnEmptyRegistry) {
  for (const char* path : {"Kestrin.Application", "Kestrin.Document.1"}) {
    HKEY key = Create(path);
    EXPECT_EQ(RegDeleteKeyA(key, "DefaultIcon"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
  }
  EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "Kestrin.Application"), ERROR_SUCCESS);
  EXPECT_EQ(Subkeys(HKEY_CLASSES_ROOT), std::vector<std::string>{"Kestrin.Document.1"});
}

TEST_F(Keys, HandleOfADeletedKeyStaysDeleted) {
  HKEY key = Create("Gone");
  ASSERT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "Gone"), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueA(key, nullptr, REG_SZ, "x", 0), ERROR_KEY_DELETED);
  // A new key of the same name is another key.
  RegCloseKey(Create("Gone"));
  char data[8];
  LONG size = sizeof data;
  EXPECT_EQ(RegQueryValueA(key, nullptr, data, &size), ERROR_KEY_DELETED);
  HKEY child = nullptr;
  EXPECT_EQ(RegCreateKeyExA(key, "Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
            ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Keys, HandleOfAKeyAnotherProcessDeletedStaysDeleted) {
  HKEY key = Create("Kestrin.Application\\DefaultIcon");
  ProgramResult tool = RunProgram({REGISTRY_TOOL, "delete", "HKCR\\Kestrin.Application", "/f"});
  ASSERT_EQ(tool.status, 0) << tool.err;
  EXPECT_EQ(RegSetValueA(key, nullptr, REG_SZ, "/usr/bin/kestrin", 0), ERROR_KEY_DELETED);
  RegCloseKey(key);
}

TEST_F(Keys, BogusHandlesAreRefusedByEveryCall) {
  HKEY closed = Create("Closed");
  ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
  const HKEY handles[] = {nullptr, closed, reinterpret_cast<HKEY>(0x1234),
                          reinterpret_cast<HKEY>(~uintptr_t{0}),
                          reinterpret_cast<HKEY>(uintptr_t{0x80000005})};
  for (HKEY bogus : handles) {
    HKEY out = nullptr;
    char text[16];
    LONG textSize = sizeof text;
    DWORD size = sizeof text;
    DWORD type = 0;
    BYTE data[16];
    SCOPED_TRACE(reinterpret_cast<uintptr_t>(bogus));
    EXPECT_EQ(RegCreateKeyExA(bogus, "A", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyExA(bogus, "A", 0, KEY_ALL_ACCESS, &out), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetValueA(bogus, nullptr, REG_SZ, "x", 1), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetValueExA(bogus, "v", 0, REG_SZ, data, 1), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueA(bogus, nullptr, text, &textSize), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(bogus, "v", nullptr, &type, data, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteKeyA(bogus, "A"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteValueA(bogus, "v"), ERROR_INVALID_HANDLE);
    size = sizeof text;
    EXPECT_EQ(RegEnumKeyExA(bogus, 0, text, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
    size = sizeof text;
    EXPECT_EQ(RegEnumValueA(bogus, 0, text, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(bogus), ERROR_INVALID_HANDLE);
    EXPECT_EQ(out, nullptr);
  }
  EXPECT_EQ(RegCloseKey(HKEY_CLASSES_ROOT), ERROR_SUCCESS);  // predefined: always open
}

TEST_F(Keys, HandleRightsAreEnforced) {
  RegCloseKey(Create("Rights"));
  HKEY reader = nullptr;
  HKEY writer = nullptr;
  ASSERT_EQ(Open("Rights", &reader, KEY_READ), ERROR_SUCCESS);
  ASSERT_EQ(Open("Rights", &writer, KEY_WRITE), ERROR_SUCCESS);
  BYTE data[4] = {1, 2, 3, 4};
  DWORD size = sizeof data;
  HKEY child = nullptr;
  EXPECT_EQ(RegSetValueExA(reader, "v", 0, REG_BINARY, data, 4), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCreateKeyExA(reader, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegSetValueExA(writer, "v", 0, REG_BINARY, data, 4), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExA(writer, "v", nullptr, nullptr, data, &size), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegQueryValueExA(reader, "v", nullptr, nullptr, data, &size), ERROR_SUCCESS);
  RegCloseKey(reader);
  RegCloseKey(writer);
  HKEY none = nullptr;
  EXPECT_EQ(Open("Rights\\New", &none), ERROR_FILE_NOT_FOUND);
}

}  // namespace
