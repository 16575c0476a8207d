// trevolo-reg run as the user runs it: output, exit status, and what it leaves in the store.
#include "registry_fixture.h"

namespace {

class Tool : public RegistryTest {
 protected:
  ProgramResult Reg(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), REGISTRY_TOOL);
    return RunProgram(args, input);
  }
};

const char kNotFound[] =
    "ERROR: The system was unable to find the specified registry key or value.\n";
const char kDone[] = "The operation completed successfully.\n";

TEST_F(Tool, QueryShowsTheDefaultValueAProgramWrote) {
  SetDefault("Kestrin.Application\\DefaultIcon", "/opt/trevolo/bin/kestrin");
  for (const char* key : {"HKCR\\Kestrin.Application\\DefaultIcon",
                          "hkey_classes_root\\kestrin.application\\defaulticon\\"}) {
    ProgramResult result = Reg({"query", key, "/ve"});
    EXPECT_EQ(result.status, 0) << key;
    EXPECT_EQ(result.out, std::string("\n") + "HKEY_CLASSES_ROOT\\" +
                              (key[0] == 'H' ? "Kestrin.Application\\DefaultIcon"
                                             : "kestrin.application\\defaulticon") +
                              "\n    (Default)    REG_SZ    /opt/trevolo/bin/kestrin\n\n");
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(Tool, QueryListsValuesThenSubkeys) {
  SetDefault("Kestrin.Application\\DefaultIcon", "/k");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Kestrin.Application", 0, KEY_ALL_ACCESS, &key),
            ERROR_SUCCESS);
  const BYTE port[4] = {0x78, 0x03, 0, 0};
  RegSetValueExA(key, "Port", 0, REG_DWORD, port, 4);
  RegSetValueA(key, "Zeta", REG_SZ, "z", 0);
  RegCloseKey(key);
  ProgramResult result = Reg({"query", "HKCR\\Kestrin.Application"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "\nHKEY_CLASSES_ROOT\\Kestrin.Application\n"
            "    Port    REG_DWORD    0x378\n"
            "\nHKEY_CLASSES_ROOT\\Kestrin.Application\\DefaultIcon\n"
            "HKEY_CLASSES_ROOT\\Kestrin.Application\\Zeta\n");
}

TEST_F(Tool, FailuresSayErrorAndExitOne) {
  SetDefault("Present", "p");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"query", "HKCR\\Absent"}, kNotFound},
      {{"query", "HKCR\\Present", "/v", "nothing"}, kNotFound},
      {{"delete", "HKCR\\Absent", "/f"}, kNotFound},
      {{"delete", "HKCR\\Present", "/v", "nothing", "/f"}, kNotFound},
      {{"query", "HKXX\\Present"}, "ERROR: Invalid key name.\n"},
      {{"delete", "HKCR", "/f"}, "ERROR: Invalid key name.\n"},
      {{"query", "HKCR\\Present", "/v"}, "ERROR: Invalid syntax."},
      {{"query", "HKCR\\Present", "/v", "a", "/ve"}, "ERROR: Invalid syntax."},
      {{"query"}, "ERROR: Invalid syntax."},
      {{"frob", "HKCR\\Present"}, "ERROR: Invalid syntax."},
      {{}, "ERROR: Invalid syntax."},
      {{"add", "HKCR\\X", "/t", "REG_DWORD", "/d", "12z", "/f"}, "ERROR: Invalid syntax."},
  };
  for (const Case& c : cases) {
    ProgramResult result = Reg(c.args);
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    EXPECT_EQ(result.status, 1) << shown;
    EXPECT_EQ(result.err.substr(0, c.err.size()), c.err) << shown;
    EXPECT_EQ(result.out, "") << shown;
  }
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Present"), "p");
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "X", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(Tool, AddWritesValuesOfEachType) {
  struct Case {
    std::vector<std::string> args;
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
  } cases[] = {
      {{"/ve", "/d", "C:\\x"}, "", REG_SZ, {'C', ':', '\\', 'x', 0}},
      {{"/v", "Port", "/t", "REG_DWORD", "/d", "0x378"}, "Port", REG_DWORD, {0x78, 3, 0, 0}},
      {{"/v", "Ten", "/t", "reg_dword", "/d", "10"}, "Ten", REG_DWORD, {10, 0, 0, 0}},
      {{"/v", "Bin", "/t", "REG_BINARY", "/d", "00ff7A"}, "Bin", REG_BINARY, {0, 0xff, 0x7a}},
      {{"/v", "Multi", "/t", "REG_MULTI_SZ", "/d", "a\\0b"},
       "Multi",
       REG_MULTI_SZ,
       {'a', 0, 'b', 0, 0}},
      {{"/v", "Empty"}, "Empty", REG_SZ, {0}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"add", "HKCR\\Made\\Here"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("/f");
    ProgramResult result = Reg(args);
    EXPECT_EQ(result.status, 0) << c.name << result.err;
    EXPECT_EQ(result.out, kDone);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Made\\Here", 0, KEY_READ, &key), ERROR_SUCCESS);
    BYTE data[32];
    DWORD size = sizeof data;
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExA(key, c.name, nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(std::vector<BYTE>(data, data + size), c.data) << c.name;
    RegCloseKey(key);
  }
}

TEST_F(Tool, AddAsksBeforeOverwritingWithoutForce) {
  SetDefault("Asked", "old");
  ProgramResult no = Reg({"add", "HKCR\\Asked", "/ve", "/d", "new"}, "n\n");
  EXPECT_EQ(no.status, 1);
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Asked"), "old");
  ProgramResult yes = Reg({"add", "HKCR\\Asked", "/ve", "/d", "new"}, "yes\n");
  EXPECT_EQ(yes.status, 0);
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Asked"), "new");
}

// Unlike RegDeleteKeyA, the tool takes the key with everything below it.
TEST_F(Tool, DeleteRemovesTheWholeSubtreeOnceConfirmed) {
  SetDefault("Kestrin.Application\\DefaultIcon", "/k");
  SetDefault("Kestrin.Application\\Shell\\Open", "/k %1");
  SetDefault("Kestrin.Document.1", "doc");

  ProgramResult asked = Reg({"delete", "HKCR\\Kestrin.Application"}, "");
  EXPECT_EQ(asked.status, 1);
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon"), "/k");

  ProgramResult result = Reg({"delete", "HKCR\\kestrin.application"}, "y\n");
  EXPECT_EQ(result.status, 0) << result.err;
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Kestrin.Application", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Kestrin.Document.1"), "doc");
}

TEST_F(Tool, DeleteValueLeavesTheKey) {
  SetDefault("Valued", "default");
  RegSetValueExA(HKEY_CLASSES_ROOT, "TopLevel", 0, REG_SZ, reinterpret_cast<const BYTE*>("t"), 2);
  ProgramResult result = Reg({"delete", "HKCR\\Valued", "/ve", "/f"});
  EXPECT_EQ(result.status, 0) << result.err;
  DWORD size = 0;
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Valued", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  EXPECT_EQ(Reg({"delete", "HKCR", "/v", "toplevel", "/f"}).status, 0);
  EXPECT_EQ(RegQueryValueExA(HKEY_CLASSES_ROOT, "TopLevel", nullptr, nullptr, nullptr, &size),
            ERROR_FILE_NOT_FOUND);
}

TEST_F(Tool, ExportWritesRegedit4Text) {
  SetDefault("Kestrin.Application\\DefaultIcon", "C:\\Tools\\\"kestrin\".exe");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Kestrin.Application", 0, KEY_ALL_ACCESS, &key),
            ERROR_SUCCESS);
  const BYTE port[4] = {0x78, 0x03, 0, 0};
  const BYTE bytes[2] = {0xab, 0x01};
  RegSetValueExA(key, "Port", 0, REG_DWORD, port, 4);
  RegSetValueExA(key, "Raw", 0, REG_BINARY, bytes, 2);
  RegSetValueExA(key, "Path", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>("%P%"), 4);
  RegCloseKey(key);
  RegSetValueA(HKEY_CURRENT_USER, "Elsewhere", REG_SZ, "u", 0);

  const std::string kestrin =
      "[HKEY_CLASSES_ROOT\\Kestrin.Application]\n"
      "\"Port\"=dword:00000378\n"
      "\"Raw\"=hex:ab,01\n"
      "\"Path\"=hex(2):25,50,25,00\n"
      "\n"
      "[HKEY_CLASSES_ROOT\\Kestrin.Application\\DefaultIcon]\n"
      "@=\"C:\\\\Tools\\\\\\\"kestrin\\\".exe\"\n"
      "\n";
  ProgramResult one = Reg({"export", "HKCR\\Kestrin.Application"});
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out, "REGEDIT4\n\n" + kestrin);

  ProgramResult all = Reg({"export"});
  EXPECT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(all.out, "REGEDIT4\n\n[HKEY_CLASSES_ROOT]\n\n" + kestrin +
                         "[HKEY_CURRENT_USER]\n\n"
                         "[HKEY_CURRENT_USER\\Elsewhere]\n@=\"u\"\n\n");
}

TEST_F(Tool, DamagedStoreIsReportedWithItsPathAndLeftAlone) {
  WriteFile(file_, std::string(4096, 'x'));
  for (std::vector<std::string> args : {std::vector<std::string>{"query", "HKCR"},
                                        {"add", "HKCR\\A", "/ve", "/d", "x", "/f"},
                                        {"export"}}) {
    ProgramResult result = Reg(args);
    EXPECT_EQ(result.status, 1) << args[0];
    EXPECT_EQ(result.out, "") << args[0];
    EXPECT_EQ(result.err,
              "ERROR: The configuration registry database is corrupt. (" + file_ + ")\n");
  }
  EXPECT_EQ(ReadFile(file_), std::string(4096, 'x'));
}

}  // namespace
