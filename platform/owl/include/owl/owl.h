// The whole class library.
#pragma once

#include "owl/applicat.h"
#include "owl/cmdline.h"
#include "owl/decframe.h"
#include "owl/dialog.h"
#include "owl/except.h"
#include "owl/registry.h"
