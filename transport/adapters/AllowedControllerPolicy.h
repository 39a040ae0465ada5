// Which RAID controllers the framework discovers and what they are called:
// the process-wide allowed-controller policy (a mask type and a list of
// controller names) and the lookup of a controller's name and firmware
// family from its PCI identity. It lives with the adapter discovery that
// consults it; the policy operation on the root device sets it.
#pragma once

#include "common/text/CompoundList.h"
#include "common/containers/Map.h"

#include <string>

namespace Interface {
namespace SysMod {
namespace Discovery {

namespace PolicyText {
constexpr const char* MaskTypeDisabled = "ATTR_VALUE_MASK_TYPE_DISABLED";
constexpr const char* MaskTypeEnabled = "ATTR_VALUE_MASK_TYPE_ENABLED";
constexpr const char* GenericControllerName = "ATTR_VALUE_CONTROLLER_NAME_GENERIC";
constexpr const char* UnknownFirmwareFamily = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN";
} // namespace PolicyText

// One row of the static controller table: the four PCI ids it matches.
struct StaticControllerRow {
    unsigned short subsystemVendor; // 0 ends the table
    unsigned short vendor;
    unsigned short device;
    unsigned short subsystemDevice;
    unsigned short unused;
    const char* name;
    const char* family;
};

// One entry of the first-use fill: first id (decimal text), name, family.
struct ControllerIdEntry {
    const char* firstId;
    const char* name;
    const char* family;
};

// The tables (one source file holds them); both end with an empty row.
const StaticControllerRow* staticControllerMap();
const ControllerIdEntry* controllerIdEntries();

class AllowedControllerPolicy {
public:
    // Replaces the policy: the mask type is stored as given, the names
    // without duplicates.
    static void setPolicy(const std::string& maskType, const Common::CompoundList& names);
    static const std::string& maskType();
    static const Common::CompoundList& controllerMaskList();

    // ENABLED: the name is listed; DISABLED: it is not; any other mask
    // type: never.
    static bool isControllerEnabled(const std::string& name);

    // The controller's name from its first id (subsystem vendor and device)
    // and second id (vendor and device), both "%u" texts: the static table
    // first, then the id map; an unknown controller is the generic one when
    // generic support is on, otherwise the empty text.
    static std::string controllerIDTostring(const std::string& firstId, const std::string& secondId);
    static std::string controllerNameToFamilyString(const std::string& name);
    static bool searchStaticTableForName(const std::string& firstId, const std::string& secondId, std::string& name);
    static bool searchStaticTableForFamily(const std::string& name, std::string& family);
    // The first id to name map, filled on first use of the lookups.
    static const Common::map<std::string, std::string>& controllerIdMap();

    // The generic-controller capability switch of the storage module
    // (GlobalCapabilityMaskClass); off at start.
    static void setGenericControllerSupport(bool on);
    static bool genericControllerSupport();
};

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
