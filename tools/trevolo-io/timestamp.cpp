#include "timestamp.h"

#include <cstdio>
#include <ctime>

std::string Timestamp(bool full) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm local;
  localtime_r(&now.tv_sec, &local);
  char date[40], zone[8], text[64];
  std::strftime(date, sizeof date, full ? "%Y-%m-%dT%H:%M:%S" : "%H:%M:%S", &local);
  std::strftime(zone, sizeof zone, "%z", &local);
  int millis = static_cast<int>(now.tv_nsec / 1000000);
  if (full) std::snprintf(text, sizeof text, "%s.%03d%.3s:%s", date, millis, zone, zone + 3);
  else std::snprintf(text, sizeof text, "%s.%03d", date, millis);
  return text;
}
