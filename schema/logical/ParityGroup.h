// The framework node of one parity group of a logical drive built from
// several groups (RAID 50, 60 and the striped mirrors): its number and the
// physical drives that form it.
#pragma once

#include "schema/logical/DriveGroup.h"
#include "schema/logical/ParityGroupVocabulary.h"

namespace Schema {

class ParityGroup;

class VisitorParityGroup {
public:
    virtual ~VisitorParityGroup() = default;
    virtual Core::OperationReturn visit(ParityGroup& group) = 0;
};

struct ParityGroupNames {
    static constexpr const char* type = Interface::StorageMod::ParityGroup::ATTR_VALUE_TYPE_PARITY_GROUP;
    static constexpr const char* number = Interface::StorageMod::ParityGroup::ATTR_NAME_PARITY_GROUP_NUMBER;
    static constexpr const char* prefix = ",PG:";
};

class ParityGroup : public DriveGroup<ParityGroup, VisitorParityGroup, ParityGroupNames> {
public:
    using DriveGroup::DriveGroup;
};

} // namespace Schema
