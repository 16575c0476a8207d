// The local time of an observation: 09:41:07.250 for people, ISO 8601 with the zone for scripts.
#pragma once

#include <string>

std::string Timestamp(bool full);
