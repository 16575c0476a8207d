// The module's one entry point: what the process entry looks up after loading it.
#include "drivers/display_module.h"
#include "drivers/drivers.h"

TREVOLO_DISPLAY_MODULE(drivers::MakeX11Driver);
