// A program's application, started in this process on the headless driver as its Run would start
// it (InitInstance: main window built, created and shown, command line handled), without the
// message loop: a test drives the dialog with input events and runs the queue until idle.
//
// Include after the program's own headers (SHELL_PROGRAM_HEADER names them).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include <controls/standard_controls.h>
#include <drivers/headless.h>
#include <drivers/headless_test_hooks.h>
#include <owl/applicat.h>

#include "app.h"
#include "frame.h"
#include "registry/registry_control.h"
#include "run_program.h"

namespace support {

class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TREVOLO_REGISTRY", (registryDir_ / "registry.sqlite").c_str(), 1);
    win32::registry::CloseStore();
    win32::RegisterStandardControls();
    win32::SetDriver(&driver_);
    static TModule module(nullptr, RegisterModuleResources(&ProgramResources));
    ::Module = &module;
    TApplication::InitCmdShow = SW_SHOWNORMAL;
    TApplication::GetInitCmdLine() = "";
    app_ = std::make_unique<SHELL_APP>();
  }

  void TearDown() override {
    app_.reset();
    drivers::RunUntilIdle();
    win32::registry::CloseStore();
    win32::SetDriver(nullptr);
  }

  // The platform's start of the instance, as Run begins it.
  void Start() {
    app_->nCmdShow = TApplication::InitCmdShow;
    app_->InitInstance();
    drivers::RunUntilIdle();
  }

  TFrameWindow* Frame() const { return app_->GetMainWindow(); }
  HWND Dialog() const { return Frame()->GetClientWindow()->GetHandle(); }
  HWND Control(int id) const { return GetDlgItem(Dialog(), id); }

  // A click in the middle of a control, as the mouse makes it.
  void Click(int id) {
    RECT r;
    GetWindowRect(Control(id), &r);
    POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    win32::InputMouse(WM_LBUTTONDOWN, centre);
    win32::InputMouse(WM_LBUTTONUP, centre);
    drivers::RunUntilIdle();
  }

  void Key(UINT vk, bool shift = false) {
    win32::InputKey(vk, shift);
    drivers::RunUntilIdle();
  }

  void SetText(int id, const char* text) { SetDlgItemTextA(Dialog(), id, text); }
  std::string Text(int id) const {
    char text[512] = "";
    GetDlgItemTextA(Dialog(), id, text, sizeof text);
    return text;
  }

  // The list's lines, top to bottom.
  std::vector<std::string> ListLines(int id) const {
    std::vector<std::string> lines;
    LRESULT count = SendDlgItemMessageA(Dialog(), id, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      char line[512] = "";
      SendDlgItemMessageA(Dialog(), id, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
      lines.push_back(line);
    }
    return lines;
  }

  drivers::HeadlessDriver driver_;
  TempDir registryDir_;
  std::unique_ptr<SHELL_APP> app_;
};

}  // namespace support
