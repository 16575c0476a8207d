#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include <owl/except.h>
#include <owl/registry.h>

#include "registry/registry_control.h"
#include "temp_dir.h"

namespace {
class RegKey : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TREVOLO_REGISTRY", (dir_ / "registry.sqlite").c_str(), 1);
    win32::registry::CloseStore();
  }
  void TearDown() override { win32::registry::CloseStore(); }

  static std::string Value(LPCSTR path) {
    char data[64] = "";
    LONG size = sizeof data;
    if (RegQueryValueA(HKEY_CLASSES_ROOT, path, data, &size) != ERROR_SUCCESS) return "<none>";
    return data;
  }

  support::TempDir dir_{"owl-registry"};
};

TEST_F(RegKey, CreateModeMakesThePathAndClosesTheKeyWhenDone) {
  HKEY held = nullptr;
  {
    TRegKey key(TRegKey::GetClassesRoot(), "Owl.Application\\DefaultIcon");
    ASSERT_NE(static_cast<HKEY>(key), nullptr);
    EXPECT_EQ(key.GetDisposition(), static_cast<DWORD>(REG_CREATED_NEW_KEY));
    EXPECT_EQ(RegSetValueA(key, nullptr, REG_SZ, "/bin/owl", 8), ERROR_SUCCESS);
    held = key;
  }
  EXPECT_EQ(Value("Owl.Application\\DefaultIcon"), "/bin/owl");
  EXPECT_NE(RegSetValueA(held, nullptr, REG_SZ, "x", 1), ERROR_SUCCESS) << "the key was closed";

  TRegKey again(TRegKey::GetClassesRoot(), "Owl.Application\\DefaultIcon");
  EXPECT_EQ(again.GetDisposition(), static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
}

TEST_F(RegKey, OpenModeThrowsForAMissingKeyAndOpensAnExistingOne) {
  EXPECT_THROW(TRegKey(TRegKey::GetClassesRoot(), "Owl.Missing", KEY_ALL_ACCESS, TRegKey::NoCreate),
               TXRegistry);
  { TRegKey made(TRegKey::GetClassesRoot(), "Owl.Present"); }
  TRegKey opened(TRegKey::GetClassesRoot(), "Owl.Present", KEY_ALL_ACCESS, TRegKey::NoCreate);
  EXPECT_NE(static_cast<HKEY>(opened), nullptr);
}

TEST_F(RegKey, CreateModeThatFailsHoldsNoKeyAndThrowsNothing) {
  TRegKey bogus(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x1234)));
  TRegKey key(bogus, "Owl.Anything");
  EXPECT_EQ(static_cast<HKEY>(key), nullptr);
  EXPECT_NE(key.GetStatus(), ERROR_SUCCESS);
  EXPECT_NE(RegSetValueA(key, nullptr, REG_SZ, "x", 1), ERROR_SUCCESS);
}

TEST_F(RegKey, ThePredefinedRootIsNeverClosed) {
  EXPECT_EQ(static_cast<HKEY>(TRegKey::GetClassesRoot()), HKEY_CLASSES_ROOT);
  { TRegKey child(TRegKey::GetClassesRoot(), "Owl.Child"); }
  EXPECT_EQ(RegDeleteKeyA(TRegKey::GetClassesRoot(), "Owl.Child"), ERROR_SUCCESS);
}
}  // namespace
