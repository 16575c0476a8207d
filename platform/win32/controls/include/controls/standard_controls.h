// The standard controls: Button, Static, Edit and ListBox.
#pragma once

namespace win32 {

// Registers the controls' window classes as global classes, once per process; later calls do
// nothing. The process entry calls it before WinMain, and so does every test that makes controls.
void RegisterStandardControls();

}  // namespace win32
