/*
 * Uses the active path number in the status answer to pick one entry from the per-path port and
 * box tables, once the map of present paths confirms it.
 */
#include "operations/discovery/drives/ActivePath.h"

#include "operations/discovery/module/AttributeWriting.h"
#include "operations/discovery/enclosures/EnclosureVocabulary.h"
#include "operations/discovery/module/PublishAttribute.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"

namespace Operations {

using AttributeWriting::textAt;

using namespace Interface::StorageMod::EnclosureDiscovery;
namespace Field = StructureLayouts::PhysicalDriveStatusLayout;

void publishActivePath(Core::Device& device, const Core::Device& controller, const Common::WireBytes& status)
{
    if (!controller.hasAttributeAndIs(ATTR_NAME_MULTI_PATH_SUPPORTED, ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE))
        return;
    const unsigned path = status.u8(Field::ActivePathNumber);
    // The range check must come first, because path is also the shift count: path 2 tests mask
    // 0x04.
    if (path >= Field::MultiPaths || (status.u8(Field::RedundantPathPresentMap) & (1u << path)) == 0)
        return;
    // Port names take two bytes per path and boxes one, so path 2 reads port offset 4 and box
    // offset 2.
    publishAttribute(device, ATTR_NAME_ACTIVE_PATH_PORT, textAt(status, Field::MultiPathPort1 + 2 * path, 2));
    publishAttribute(device, ATTR_NAME_ACTIVE_PATH_BOX, std::to_string(status.u8(Field::MultiPathBox1 + path)));
}

} // namespace Operations
