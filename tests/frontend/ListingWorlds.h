// Two controllers built in code as the back end builds them, one of each
// family, with arrays, logical drives in several states, spares, an
// enclosure and connectors, and a third one in HBA mode.
#pragma once

#include "tests/frontend/FrontendWorld.h"

#include <initializer_list>

class Channel;
class HardDrive;
class LogicalDrive;
class SASConnector;

namespace FrontendTest {

// A SAS hard drive of `blocks` 512-byte blocks in enclosure 0, slot `id`,
// behind connector 0, with one phy.
HardDrive* addDrive(Adapter* controller, Channel* channel, unsigned long id, unsigned long long blocks,
                    int state);
// An extent of `drive` at a group position of `logical`, below both.
void addSegment(HardDrive* drive, LogicalDrive* logical, unsigned long long start,
                unsigned long long count, unsigned long group, unsigned long position,
                unsigned long groupSize, int state = 0);
// A connector whose lanes reach the devices of `channel`; the first lane
// has a phy.
SASConnector* addConnector(Adapter* controller, unsigned id, const char* name, unsigned channel,
                           std::initializer_list<unsigned> devices);
// A controller of the back end's class with identity, versions, bus and
// temperature figures set.
TestAdapter* newController(System& system, unsigned long id, bool second);

void buildFirstFamilyController(System& system);
void buildSecondFamilyController(System& system);
void buildHbaModeController(System& system);

} // namespace FrontendTest
