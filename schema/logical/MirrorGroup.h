// The framework node of one mirror group of a mirrored logical drive (one
// copy of the data): its number and the physical drives that hold it.
#pragma once

#include "schema/logical/DriveGroup.h"
#include "schema/logical/MirrorGroupVocabulary.h"

namespace Schema {

class MirrorGroup;

class VisitorMirrorGroup {
public:
    virtual ~VisitorMirrorGroup() = default;
    virtual Core::OperationReturn visit(MirrorGroup& group) = 0;
};

struct MirrorGroupNames {
    static constexpr const char* type = Interface::StorageMod::MirrorGroup::ATTR_VALUE_TYPE_MIRROR_GROUP;
    static constexpr const char* number = Interface::StorageMod::MirrorGroup::ATTR_NAME_MIRROR_GROUP_NUMBER;
    static constexpr const char* prefix = ",MG:";
};

class MirrorGroup : public DriveGroup<MirrorGroup, VisitorMirrorGroup, MirrorGroupNames> {
public:
    using DriveGroup::DriveGroup;
};

} // namespace Schema
