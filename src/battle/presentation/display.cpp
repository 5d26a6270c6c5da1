/*
 * Searches upwards through the parents for the NetObject whose object becomes Root.
 */
#include "battle/presentation/display.h"

#include "engine/net/net_component.h"

namespace tarnex {

TARNEX_REGISTER(Display);

void Display::OnStart() { Root = GetComponent<NetObject>(Reach::Parents)->GetObject(); }

}  // namespace tarnex
