// What the shell needs from a program, for reference: each program's own program.h defines
//
//   SHELL_APP           the application class (TKestrinApp)
//   SHELL_CLIENT        the dialog client class the frame builds (TKestrinDlgClient)
//   SHELL_APP_NAME      the application's name and main window title ("Kestrin Sample")
//   SHELL_APP_KEY       its registry key ("Kestrin.Application")
//   SHELL_DOC_KEY       its document key ("Kestrin.Document.1")
//
// and includes the header that declares the client; the build hands the shell that program.h as
// SHELL_PROGRAM_HEADER.
#pragma once
#include SHELL_PROGRAM_HEADER
