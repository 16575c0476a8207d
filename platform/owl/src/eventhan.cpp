#include "owl/eventhan.h"

bool TEventHandler::Find(TEventInfo&) { return false; }

bool TEventHandler::Dispatch(TEventInfo& info) {
  if (!Find(info) || !info.Handler) return false;
  info.Handler();
  return true;
}
