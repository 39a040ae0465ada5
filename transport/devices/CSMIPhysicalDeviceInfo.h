// What discovery keeps of each SAS device found behind a CSMI adapter.
#pragma once

namespace Core {
namespace SysMod {

struct CSMIPhysicalDeviceInfo {
    unsigned char deviceType = 0;          // 0x10 end device, 0x1D enclosure services, 0x20/0x30 expander
    unsigned char phyIdentifier = 0;       // the adapter phy it is reached through
    unsigned char sasAddress[8] = {};      // wire order
    unsigned char parentPhyIdentifier = 0; // behind an expander: the adapter phy, else 0
    unsigned char parentSasAddress[8] = {}; // behind an expander: its address, else zero
    unsigned char attachedPhy = 0;         // the phy (adapter's or expander's) it was found at
};

} // namespace SysMod
} // namespace Core
