// The RAID levels whose data is striped over parity groups (RAID 50 and 60):
// their layouts grow and shrink by whole groups.
#pragma once

#include "schema/logical/LogicalDriveVocabulary.h"

#include <string>

namespace Schema {

inline bool isParityGroupLevel(const std::string& level)
{
    namespace Ld = Interface::StorageMod::LogicalDrive;
    return level == Ld::ATTR_VALUE_RAID_50 || level == Ld::ATTR_VALUE_RAID_60;
}

} // namespace Schema
