// Checks of what kind of adapter the context is open on.
#pragma once

class FSAAPI_CONTEXT;

// True on the server boards whose RAID sits on the motherboard (adapter
// types 9, 13 and 14).
bool PCK_IsHarvoServerRomb(const FSAAPI_CONTEXT* context);
// True on those boards and on the older server board (adapter type 8).
bool PCK_IsHarvoServerLegacy(const FSAAPI_CONTEXT* context);
