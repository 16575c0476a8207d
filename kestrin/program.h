// Kestrin's names, for the shell.
#pragma once

#define SHELL_APP TKestrinApp
#define SHELL_CLIENT TKestrinDlgClient
#define SHELL_APP_NAME "Kestrin Sample"
#define SHELL_APP_KEY "Kestrin.Application"
#define SHELL_DOC_KEY "Kestrin.Document.1"

#include "kestrin_dlg_client.h"
