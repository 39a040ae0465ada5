// The transformation types of the combined data-drive operation: their
// values, the change each one names, the availability filter of each
// change, and what an offer of one type (its drive classes) allows.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace Operations {
namespace ManageDataDrivesTypes {

constexpr const char* TypeName = "ATTR_NAME_TRANSFORMATION_TYPE";
constexpr const char* Expand = "ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY";
constexpr const char* ExpandNdpg = "ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY_NDPG";
constexpr const char* ExpandNpg = "ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY_NPG";
constexpr const char* Move = "ATTR_VALUE_TRANSFORMATION_TYPE_MOVE_ARRAY";
constexpr const char* Shrink = "ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY";
constexpr const char* ShrinkNdpg = "ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY_NDPG";
constexpr const char* ShrinkNpg = "ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY_NPG";
constexpr const char* Replace = "ATTR_VALUE_TRANSFORMATION_TYPE_REPLACE_ARRAY";
constexpr const char* Mirror = "ATTR_VALUE_TRANSFORMATION_TYPE_MIRROR_ARRAY";

// The change a type names. The plain expand and shrink values name the
// same change as their per-group-drives (NDPG) forms.
enum class Kind { None, ExpandDrives, ExpandGroups, Move, ShrinkDrives, ShrinkGroups, Replace, Mirror };

Kind kindOf(const std::string& type);

// One change per availability filter, in the order they are asked.
constexpr Kind KindsInOrder[] = {Kind::ExpandDrives, Kind::Move, Kind::ShrinkDrives, Kind::Replace, Kind::Mirror};

// The availability filter of the change (both variants of expand and of
// shrink share one).
std::unique_ptr<Core::Filter> allowFilter(Kind kind);

// The drives one drive class offers and how many may be chosen (no
// increment: 0).
struct DriveOffer {
    std::set<std::string> ids;
    unsigned long long minimum = 0;
    unsigned long long maximum = 0;
    unsigned long long increment = 0;
};

// What a capability offers for one type: its drive class, or for a
// replace one drive class per interface group.
struct Offer {
    bool offered = false;
    bool byInterface = false;
    DriveOffer drives;
    std::map<std::string, DriveOffer> groups;

    // The drive class a drive of `interface` is chosen from; null when it
    // has none.
    const DriveOffer* drivesFor(const std::string& interface) const;
};

// The offer of `type` in the capability of the operation.
Offer offerOf(const Common::shared_ptr<Core::Capability>& root, const std::string& type);

} // namespace ManageDataDrivesTypes
} // namespace Operations
