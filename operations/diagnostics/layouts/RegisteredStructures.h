// The registered structures the diagnostic decoders decode a reply as,
// each under the name the command module registers it by and with the
// member table it registers (transport/records): a decoder names its
// structure with registered() and the members it looks up again in the
// decoded tree with member(), both while the code is compiled, so a name
// that neither table holds stops the build.
//
// The registration's own groups are not visible to the compiler; the
// tests check every entry here against the structure registered under its
// name (the same member table).
#pragma once

#include "common/records/StructureLayout.h"
#include "transport/records/bmic/subsystem/BusParametersLayout.h"
#include "transport/records/bmic/cache/CacheConfigStatusLayout.h"
#include "transport/records/bmic/controller/ControllerParametersLayout.h"
#include "transport/records/bmic/physical/EraseStateLayout.h"
#include "transport/records/bmic/controller/IdentifyControllerLayout.h"
#include "transport/records/bmic/logical/IdentifyLogicalDriveLayout.h"
#include "transport/records/bmic/nvram/LocalNvramLayouts.h"
#include "transport/records/bmic/logical/LogicalDriveConfigLayout.h"
#include "transport/records/bmic/logical/LogicalDriveStatusLayout.h"
#include "transport/records/bmic/physical/MaintenanceOperationLayout.h"
#include "transport/records/bmic/logical/MirrorDrivePairInfoLayout.h"
#include "transport/records/bmic/monitor/MnpStatisticsLayout.h"
#include "transport/records/bmic/physical/PhysicalDriveErrorLogLayouts.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"
#include "transport/records/bmic/controller/PowerModeLayouts.h"
#include "transport/records/bmic/logical/SenseExpansionAbilityLayout.h"
#include "transport/records/bmic/physical/SpecialInquiryLayouts.h"
#include "transport/records/bmic/subsystem/SubsystemParametersLayout.h"
#include "transport/records/bmic/monitor/SurfaceStatusLayout.h"

#include <cstddef>
#include <string_view>

namespace RegisteredStructures {

struct Entry {
    const char* name;
    const StructureLayout::Member* members;
    std::size_t count;

    // The member of that name in the structure's table, found while the
    // code is compiled (see StructureLayout::member).
    constexpr const StructureLayout::Member& member(std::string_view memberName) const
    {
        return StructureLayout::member(members, count, memberName);
    }
};

template <std::size_t N>
constexpr Entry entry(const char* name, const StructureLayout::Member (&members)[N])
{
    return Entry{name, members, N};
}

namespace L = StructureLayouts;

// clang-format off
inline constexpr Entry Entries[] = {
    entry("IDENTIFY_CONTROLLER", L::IdentifyControllerLayout::Layout),
    entry("CONTROLLER_PARAMETERS", L::ControllerParametersLayout::Members),
    entry("CACHE_CONFIG_STATUS", L::CacheConfigStatusLayout::Members),
    entry("SUBSYSTEM_PARAMETERS", L::SubsystemParametersLayout::Members),
    entry("MNP_STATUS", L::MnpStatusLayout::Members),
    entry("MAINTENANCE_OPERATION", L::MaintenanceOperationLayout::Members),
    entry("SENSE_EXPANSION_ABILITY", L::SenseExpansionAbilityLayout::Members),
    entry("ERASE_STATE", L::EraseStateLayout::Members),
    entry("GET_POWER_MODE", L::GetPowerModeLayout::Members),
    entry("SURFACE_STATUS", L::SurfaceStatusLayout::Members),
    entry("DRAVIK_LOCAL_NVRAM", L::DravikLocalNvramLayout::Members),
    entry("DOZNER_LOCAL_NVRAM", L::DoznerLocalNvramLayout::Members),
    entry("SENSE_BUS_PARAMETERS", L::BusParametersLayout::Members),
    entry("PHYSICAL_DRIVE_STATUS", L::PhysicalDriveStatusLayout::Members),
    entry("SENSE_MNP_STATISTICS", L::MnpStatisticsLayout::Members),
    entry("SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", L::SerialScsiPhysicalDriveErrorLogLayout::Members),
    entry("IDENTIFY_LOGICAL_DRIVE", L::IdentifyLogicalDriveLayout::Members),
    entry("LOGICAL_DRIVE_CONFIG", L::LogicalDriveConfigLayout::Members),
    entry("LOGICAL_DRIVE_STATUS", L::LogicalDriveStatusLayout::Members),
    entry("MIRROR_DRIVE_PAIR_INFO", L::MirrorDrivePairInfoLayout::Members),
    entry("PASS_THROUGH_SPECIAL_INQUIRY", L::PassThroughSpecialInquiryLayout::Members),
};
// clang-format on

// Declared and never defined: a call left in the compiled code fails the
// build with this message.
[[gnu::error("a registered structure looked up by name outside a constant expression")]] void
structureLookedUpAtRunTime();

// The entry of that name, found while the code is compiled: every lookup
// initialises a constant, so a name the table lacks stops the compiler at
// the throw below.
constexpr const Entry& registered(std::string_view name)
{
    if (!__builtin_is_constant_evaluated())
        structureLookedUpAtRunTime();
    for (const Entry& candidate : Entries)
        if (name == candidate.name)
            return candidate;
    throw "no such registered structure";
}

} // namespace RegisteredStructures
