// Two controllers built in code as the back end builds them, one of each
// family, with arrays, logical drives in several states, spares, an
// enclosure and connectors, and a third one in HBA mode.
#pragma once

#include "tests/frontend/FrontendWorld.h"

namespace FrontendTest {

void buildFirstFamilyController(System& system);
void buildSecondFamilyController(System& system);
void buildHbaModeController(System& system);

} // namespace FrontendTest
