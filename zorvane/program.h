// Zorvane's names, for the shell.
#pragma once

#define SHELL_APP TZorvaneApp
#define SHELL_CLIENT TZorvaneDlgClient
#define SHELL_APP_NAME "Zorvane Sample"
#define SHELL_APP_KEY "Zorvane.Application"
#define SHELL_DOC_KEY "Zorvane.Document.1"

#include "zorvane_dlg_client.h"
