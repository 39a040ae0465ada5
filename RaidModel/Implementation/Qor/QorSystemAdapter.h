// The controller class as the system sees it. The firmware-API controller
// class is built beside the system; until its header is in the tree the
// system discovers without creating firmware-API controller objects.
#pragma once

#if __has_include("RaidModel/Implementation/Qor/QorAdapter.h")
#include "RaidModel/Implementation/Qor/QorAdapter.h"
#define QOR_HAVE_CONTROLLER_CLASS 1
#else
#define QOR_HAVE_CONTROLLER_CLASS 0
#endif
