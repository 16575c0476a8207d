// The standard controls register their own classes: global, once however often they are asked,
// and under the names dialog templates use in any case.
#include <gtest/gtest.h>

#include "controls/standard_controls.h"
#include "win32/winuser.h"

namespace {

TEST(StandardControls, RegisterOnceAsGlobalClasses) {
  win32::RegisterStandardControls();
  win32::RegisterStandardControls();
  for (const char* name : {"Button", "STATIC", "edit", "ListBox"}) {
    SCOPED_TRACE(name);
    WNDCLASSA wc{};
    ASSERT_TRUE(GetClassInfoA(nullptr, name, &wc));
    EXPECT_NE(wc.lpfnWndProc, nullptr);
    EXPECT_TRUE(wc.style & CS_GLOBALCLASS);

    WNDCLASSA again = wc;
    again.lpszClassName = name;
    SetLastError(0);
    EXPECT_EQ(RegisterClassA(&again), 0) << "the class is there already";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  }
}

}  // namespace
