// The devices behind an adapter, named by device handles: the LUN reports
// of an array controller, and the phys of a CSMI adapter with the SAS
// expanders behind them walked by SMP and their end devices identified by
// INQUIRY. Masked discovery makes one handle for a known number and sends
// nothing.
#pragma once

#include "common/containers/List.h"
#include "common/containers/Map.h"
#include "transport/passthrough/CSMICommandHandler.h"
#include "transport/devices/CSMIPhysicalDeviceInfo.h"
#include "transport/passthrough/OpenDeviceNode.h"
#include "transport/handles/PhysicalDeviceType.h"

#include <string>

namespace Interface {
namespace SysMod {
namespace Discovery {

using PhysicalDeviceMap = Common::map<unsigned short, Common::list<std::string>>;
using LocalLogicalDeviceMap = Common::map<unsigned short, std::string>;
using CSMIDeviceRecords = Common::map<unsigned long long, Core::SysMod::CSMIPhysicalDeviceInfo>;

unsigned DiscoverUnmaskedPhysicalDevices(const std::string& handle, PhysicalDeviceMap& devices);
int DiscoverBrisnelPhysicalDevices(const std::string& handle, PhysicalDeviceMap& devices);
int DiscoverCSMIPhysicalDevices(const std::string& handle, PhysicalDeviceMap& devices);
bool DiscoverMaskedPhysicalDevice(const std::string& handle, unsigned short number, EnPhysicalDeviceType type,
                                  Common::list<std::string>& devices);

unsigned DiscoverUnmaskedLogicalDevices(const std::string& handle, Common::list<std::string>& external,
                                        LocalLogicalDeviceMap& local);
bool DiscoverMaskedLogicalDevice(const std::string& handle, unsigned short number, LocalLogicalDeviceMap& local);

// Record what hangs on one phy; `phyEntity` is a 64-byte CSMI phy entity.
void ProcessCSMIEndDevice(Core::SysMod::CSMICommandHandler& handler, Core::SysMod::OpenDeviceNode& node,
                          const unsigned char* phyEntity, bool hasParent, const Core::SysMod::CSMIAddress* parent,
                          CSMIDeviceRecords& records, unsigned char attachedPhy);
void ProcessCSMIExpander(Core::SysMod::CSMICommandHandler& handler, Core::SysMod::OpenDeviceNode& node,
                         const unsigned char* phyEntity, bool hasParent, const Core::SysMod::CSMIAddress* parent,
                         CSMIDeviceRecords& records, unsigned char attachedPhy);

// The eight SAS address bytes as one number, byte 0 least significant.
unsigned long long AddressUniqueID(const Core::SysMod::CSMIPhysicalDeviceInfo& info);

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
