// The library-wide state of the interface frame: the fitted module's kind, which opens or
// closes the gate at the head of twelve exports, and the client-name counter.
#pragma once

#include "ZN_WLanAPI_stdint.h"

namespace znwlan {

// The DIP-switch value "Wifi" under "QARN\DIPSW", or 0 when it cannot be read. A value of
// fewer than four bytes fills only the low bytes of a word preset to 0xFFFFFFFF.
int32_t ReadModuleKind();

// Kinds 0 and 2 are served. Every gated export asks this first.
bool ModuleGateOpen();
void SetModuleKind(int32_t kind);

// "Client%d" numbering of ZNAPIWLAN_ConnectAP: advances, then gives the new number.
int32_t AdvanceClientNameCounter();
void ResetClientNameCounter();

// The state a freshly loaded library has: gate closed (kind 3), counter 0.
void ResetModuleStateForLoad();

}  // namespace znwlan
