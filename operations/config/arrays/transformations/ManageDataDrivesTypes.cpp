#include "operations/config/arrays/transformations/ManageDataDrivesTypes.h"

#include "common/text/Conversion.h"
#include "operations/config/arrays/transformations/DataDriveTransformationFilters.h"

namespace Operations {
namespace ManageDataDrivesTypes {

namespace {

using CapabilityPtr = Common::shared_ptr<Core::Capability>;

constexpr const char* ClassName = "ATTR_NAME_ATTRIBUTE_NAME";
constexpr const char* UniqueId = "ATTR_NAME_UNIQUE_ID";
constexpr const char* Interface = "ATTR_NAME_INTERFACE";

struct TypeKind {
    const char* type;
    Kind kind;
};

constexpr TypeKind Kinds[] = {
    {Expand, Kind::ExpandDrives}, {ExpandNdpg, Kind::ExpandDrives}, {ExpandNpg, Kind::ExpandGroups},
    {Move, Kind::Move},           {Shrink, Kind::ShrinkDrives},     {ShrinkNdpg, Kind::ShrinkDrives},
    {ShrinkNpg, Kind::ShrinkGroups}, {Replace, Kind::Replace},      {Mirror, Kind::Mirror},
};

// The child class of `node` for the argument `name`.
CapabilityPtr classOf(const CapabilityPtr& node, const char* name)
{
    for (auto it = node->beginChild(); it != node->endChild(); ++it)
        if (*it && (*it)->getValueFor(ClassName) == name)
            return *it;
    return CapabilityPtr();
}

DriveOffer driveOfferOf(const CapabilityPtr& drives)
{
    DriveOffer offer;
    offer.minimum = Common::toQWord(drives->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM"));
    offer.maximum = Common::toQWord(drives->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM"));
    offer.increment = Common::toQWord(drives->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT"));
    for (auto it = drives->beginChild(); it != drives->endChild(); ++it)
        if (*it)
            offer.ids.insert((*it)->getValueFor(UniqueId));
    return offer;
}

} // namespace

Kind kindOf(const std::string& type)
{
    for (const TypeKind& entry : Kinds)
        if (type == entry.type)
            return entry.kind;
    return Kind::None;
}

std::unique_ptr<Core::Filter> allowFilter(Kind kind)
{
    switch (kind) {
    case Kind::ExpandDrives:
    case Kind::ExpandGroups:
        return std::make_unique<AllowExpandArrayFilter>();
    case Kind::Move:
        return std::make_unique<AllowMoveArrayFilter>();
    case Kind::ShrinkDrives:
    case Kind::ShrinkGroups:
        return std::make_unique<AllowShrinkArrayFilter>();
    case Kind::Replace:
        return std::make_unique<AllowReplaceArrayFilter>();
    case Kind::Mirror:
    case Kind::None:
        break;
    }
    return std::make_unique<AllowMirrorArrayFilter>();
}

const DriveOffer* Offer::drivesFor(const std::string& interface) const
{
    if (!byInterface)
        return &drives;
    const auto group = groups.find(interface);
    return group == groups.end() ? nullptr : &group->second;
}

Offer offerOf(const CapabilityPtr& root, const std::string& type)
{
    Offer offer;
    const Kind kind = kindOf(type);
    const CapabilityPtr types = root ? classOf(root, TypeName) : CapabilityPtr();
    if (!types || kind == Kind::None)
        return offer;
    for (auto it = types->beginChild(); it != types->endChild(); ++it) {
        if (!*it || kindOf((*it)->getValueFor(TypeName)) != kind)
            continue;
        offer.offered = true;
        if (const CapabilityPtr drives = classOf(*it, UniqueId))
            offer.drives = driveOfferOf(drives);
        if (const CapabilityPtr interfaces = classOf(*it, Interface)) {
            offer.byInterface = true;
            for (auto group = interfaces->beginChild(); group != interfaces->endChild(); ++group)
                if (*group)
                    if (const CapabilityPtr drives = classOf(*group, UniqueId))
                        offer.groups[(*group)->getValueFor(Interface)] = driveOfferOf(drives);
        }
        break;
    }
    return offer;
}

} // namespace ManageDataDrivesTypes
} // namespace Operations
