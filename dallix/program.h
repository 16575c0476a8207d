// Dallix's names, for the shell.
#pragma once

#define SHELL_APP TDallixApp
#define SHELL_CLIENT TDallixDlgClient
#define SHELL_APP_NAME "Dallix Sample"
#define SHELL_APP_KEY "Dallix.Application"
#define SHELL_DOC_KEY "Dallix.Document.1"

#include "dallix_dlg_client.h"
