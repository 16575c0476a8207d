// Values: the default value as the programs write it, named values, sizes and buffers.
#include "registry_fixture.h"

#include <sqlite3.h>

#include <cstring>

namespace {

using Values = RegistryTest;

TEST_F(Values, SetValueWritesTheWholeStringWhateverTheSizeSays) {
  const char* path = "/opt/trevolo/bin/kestrin";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon", 0,
                            const_cast<LPSTR>(""), REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueA(key, nullptr, REG_SZ, path, 3), ERROR_SUCCESS);
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  BYTE data[64];
  DWORD size = sizeof data;
  DWORD type = 0;
  HKEY reopened = nullptr;
  ASSERT_EQ(
      RegOpenKeyExA(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon", 0, KEY_READ, &reopened),
      ERROR_SUCCESS);
  ASSERT_EQ(RegQueryValueExA(reopened, nullptr, nullptr, &type, data, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, std::strlen(path) + 1);
  EXPECT_STREQ(reinterpret_cast<char*>(data), path);
  RegCloseKey(reopened);
}

TEST_F(Values, SetValueOnASubkeyCreatesIt) {
  ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, "Dallix.Application\\DefaultIcon", REG_SZ, "/d", 0),
            ERROR_SUCCESS);
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "dallix.application\\defaulticon"), "/d");
  EXPECT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, "X", REG_DWORD, "1", 0), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, "X", REG_SZ, nullptr, 0), ERROR_INVALID_PARAMETER);
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "X", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(Values, DefaultValueNotSetReadsAsEmptyOnlyThroughTheOldCall) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Unset", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  char text[8] = "junk";
  LONG size = sizeof text;
  EXPECT_EQ(RegQueryValueA(key, nullptr, text, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 1);
  EXPECT_STREQ(text, "");
  DWORD exSize = sizeof text;
  EXPECT_EQ(RegQueryValueExA(key, "", nullptr, nullptr, reinterpret_cast<LPBYTE>(text), &exSize),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "NoSuchKey", text, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(Values, BuffersTooSmallGetMoreDataAndTheSizeNeeded) {
  SetDefault("Sized", "0123456789");  // 11 bytes with the terminator
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Sized", 0, KEY_READ, &key), ERROR_SUCCESS);
  struct Case {
    bool buffer;
    DWORD room;
    LSTATUS expected;
  } cases[] = {
      {false, 0, ERROR_SUCCESS},  // asks only for the size
      {true, 0, ERROR_MORE_DATA}, {true, 10, ERROR_MORE_DATA},
      {true, 11, ERROR_SUCCESS},  {true, 64, ERROR_SUCCESS},
  };
  for (const Case& c : cases) {
    BYTE data[64] = {};
    DWORD size = c.room;
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, &type, c.buffer ? data : nullptr, &size),
              c.expected)
        << c.room;
    EXPECT_EQ(size, 11u) << c.room;
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << c.room;
    if (c.expected == ERROR_SUCCESS && c.buffer) {
      EXPECT_STREQ(reinterpret_cast<char*>(data), "0123456789");
    }

    char text[64] = {};
    LONG textSize = static_cast<LONG>(c.room);
    EXPECT_EQ(RegQueryValueA(key, nullptr, c.buffer ? text : nullptr, &textSize), c.expected);
    EXPECT_EQ(textSize, 11);
  }
  DWORD reserved = 0;
  DWORD size = 4;
  BYTE data[4];
  EXPECT_EQ(RegQueryValueExA(key, nullptr, &reserved, nullptr, data, &size),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, data, nullptr),
            ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
}

TEST_F(Values, NamedValuesKeepTypeBytesCaseAndOrder) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Typed", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  const BYTE dword[4] = {0x78, 0x03, 0, 0};
  const BYTE binary[3] = {0, 0xff, 0};
  ASSERT_EQ(RegSetValueExA(key, "Port", 0, REG_DWORD, dword, 4), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, "Blob", 0, REG_BINARY, binary, 3), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, "Nothing", 0, REG_NONE, nullptr, 0), ERROR_SUCCESS);
  // Overwriting through another case keeps the first name and the first place.
  const BYTE replaced[4] = {0x78, 0x02, 0, 0};
  ASSERT_EQ(RegSetValueExA(key, "PORT", 0, REG_DWORD, replaced, 4), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(key, "Bad", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);

  struct Expected {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
  } expected[] = {
      {"Port", REG_DWORD, {0x78, 0x02, 0, 0}},
      {"Blob", REG_BINARY, {0, 0xff, 0}},
      {"Nothing", REG_NONE, {}},
  };
  DWORD index = 0;
  for (const Expected& e : expected) {
    char name[16];
    DWORD nameSize = sizeof name;
    BYTE data[16];
    DWORD dataSize = sizeof data;
    DWORD type = 99;
    ASSERT_EQ(RegEnumValueA(key, index++, name, &nameSize, nullptr, &type, data, &dataSize),
              ERROR_SUCCESS);
    EXPECT_STREQ(name, e.name);
    EXPECT_EQ(nameSize, std::strlen(e.name));
    EXPECT_EQ(type, e.type);
    EXPECT_EQ(std::vector<BYTE>(data, data + dataSize), e.data);
  }
  char name[16];
  DWORD nameSize = sizeof name;
  EXPECT_EQ(RegEnumValueA(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
  nameSize = 4;  // "Port" needs 5 with its terminator
  EXPECT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
            ERROR_MORE_DATA);
  nameSize = sizeof name;
  BYTE small[2];
  DWORD smallSize = sizeof small;
  EXPECT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, nullptr, small, &smallSize),
            ERROR_MORE_DATA);
  EXPECT_EQ(smallSize, 4u);

  EXPECT_EQ(RegDeleteValueA(key, "blob"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueA(key, "Blob"), ERROR_FILE_NOT_FOUND);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(key, "nothing", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 0u);
  RegCloseKey(key);
}

// Setting what is stored already changes nothing and needs no write: with another program
// holding the write lock, a program's start (the key made again, its default value set again)
// goes through at once instead of queueing for the lock. Anything that differs still writes.
TEST_F(Values, SettingWhatIsStoredTakesNoWriteLock) {
  const BYTE dword[4] = {0x78, 0x03, 0, 0};
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueA(key, nullptr, REG_SZ, "/k", 0), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, "Port", 0, REG_DWORD, dword, 4), ERROR_SUCCESS);
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  std::string before = Sqlite(file_, "SELECT group_concat(written) FROM key");

  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  DWORD disposition = 0;
  EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "kestrin.application\\defaulticon", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  EXPECT_EQ(RegSetValueA(key, nullptr, REG_SZ, "/k", 0), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueA(key, "", REG_SZ, "/k", 0), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon", REG_SZ, "/k", 0),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(key, "PORT", 0, REG_DWORD, dword, 4), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(Sqlite(file_, "SELECT group_concat(written) FROM key"), before);

  // The same bytes as another type, a byte more or less, other bytes: each one is stored.
  const BYTE longer[5] = {0x78, 0x03, 0, 0, 0};
  const BYTE other[4] = {0x79, 0x03, 0, 0};
  struct Change {
    DWORD type;
    std::vector<BYTE> data;
  } changes[] = {
      {REG_BINARY, {0x78, 0x03, 0, 0}},
      {REG_BINARY, {longer, longer + 5}},
      {REG_BINARY, {longer, longer + 3}},
      {REG_BINARY, {other, other + 4}},
  };
  ASSERT_EQ(
      RegOpenKeyExA(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon", 0, KEY_ALL_ACCESS, &key),
      ERROR_SUCCESS);
  for (const Change& change : changes) {
    ASSERT_EQ(RegSetValueExA(key, "Port", 0, change.type, change.data.data(),
                             static_cast<DWORD>(change.data.size())),
              ERROR_SUCCESS);
    BYTE data[8];
    DWORD size = sizeof data;
    DWORD type = 0;
    ASSERT_EQ(RegQueryValueExA(key, "port", nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, change.type);
    EXPECT_EQ(std::vector<BYTE>(data, data + size), change.data);
  }
  EXPECT_EQ(RegSetValueA(key, nullptr, REG_SZ, "/k2", 0), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon"), "/k2");
  EXPECT_NE(Sqlite(file_, "SELECT group_concat(written) FROM key"), before);
}

// Key names are data: quotes, SQL and wildcards go in and come back as they are.
TEST_F(Values, NamesAreDataNeverSql) {
  const char* names[] = {"It's", "x\"); DROP TABLE key; --", "%", "_", "a*b?"};
  for (const char* name : names) SetDefault(name, name);
  for (const char* name : names) EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, name), name);
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "a"), "<error 2>");
}

}  // namespace
