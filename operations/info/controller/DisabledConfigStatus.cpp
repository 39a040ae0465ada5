// Why the controller disabled its stored configuration: the identify reply
// reports each reason as one bit of three flag members, and the single most
// important reason becomes the status. Two further bits are warnings of
// their own.
#include "operations/info/controller/ControllerAttributes.h"
#include "operations/info/controller/IdentifyFields.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "schema/controllers/ArrayControllerVocabulary.h"

namespace Operations {

using namespace Interface::StorageMod::ArrayController;
using namespace ControllerAttributes;
using StructureLayouts::IdentifyControllerLayout::field;

namespace {

struct DisabledReason {
    uint16_t mask;
    const char* status;
};

// One member's reasons: the first whose bits are set counts for it.
struct DisabledReasonGroup {
    const StructureLayouts::IdentifyControllerLayout::Member* member;
    DisabledReason reasons[5];
};

// Each group that has a reason overrides the groups before it, so the
// last group holds the most important reasons.
constexpr DisabledReasonGroup DisabledReasonGroups[] = {
    {&field("bSwappedCableFlags"), {{0x04, ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_CONFIG}}},
    {&field("bSwappedCableFlags"),
     {{0x20, ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_VOLUMES_REACHED},
      {0x40, ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_PDRIVES_REACHED},
      {0x80, ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_NOT_BACKWARDS_COMPATIBLE}}},
    {&field("bMoreSwappedCableFlags"),
     {{0x18, ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_PARITY_RAID}}},
    {&field("bMoreSwappedCableFlags"),
     {{0x40, ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_REDUNDANT_PATHS_NOT_SUPPORTED}}},
    {&field("wYetMoreSwappedCableFlags"),
     {{0x0004, ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_EXPANDER_FOUND_ON_ZMR},
      {0x0008, ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_EXCEEDED_ZMR_MAX_VOLUMES},
      {0x0010, ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_VOLUME_POS_ON_ZMR},
      {0x0020, ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_ZMR_RAID},
      {0x0040, ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_DRIVE_INDEX_ON_ZMR}}},
};

constexpr uint16_t UnsupportedSasDrives = 0x0200; // wYetMoreSwappedCableFlags
constexpr uint16_t Raid5WithoutCache = 0x0400;

std::string disabledConfigStatus(const IdentifyFields& fields)
{
    std::string status = ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_OK;
    for (const DisabledReasonGroup& group : DisabledReasonGroups) {
        const uint32_t flags = fields.value(*group.member);
        for (const DisabledReason& reason : group.reasons) {
            if (reason.status != nullptr && (flags & reason.mask) != 0) {
                status = reason.status;
                break;
            }
        }
    }
    return status;
}

} // namespace

static constexpr const auto& YetMoreSwappedCableFlags = field("wYetMoreSwappedCableFlags");

void ReadArrayControllerInfo::publishDisabledConfigInfo(Schema::ArrayController& controller, const Identify& identify)
{
    const IdentifyFields fields(identify);
    const uint32_t warnings = fields.value(YetMoreSwappedCableFlags);
    publishFlag(controller, ATTR_NAME_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES, (warnings & UnsupportedSasDrives) != 0);
    if (warnings & Raid5WithoutCache)
        publish(controller, ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE, ATTR_VALUE_CONTROLLER_HAS_R5_WITHOUT_CACHE_TRUE);
    publish(controller, ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS, disabledConfigStatus(fields));
}

} // namespace Operations
