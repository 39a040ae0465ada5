/*
 * Publishes the port and box of a device's active path from its status reply, when the controller
 * is marked as supporting multiple paths.
 */
#include "operations/discovery/ActivePath.h"

#include "operations/discovery/EnclosureVocabulary.h"
#include "operations/discovery/PhysicalDeviceStatusFields.h"
#include "operations/discovery/PublishAttribute.h"

namespace Operations {

using namespace Interface::StorageMod::EnclosureDiscovery;
namespace Field = PhysicalDeviceField;

void publishActivePath(Core::Device& device, const Core::Device& controller, const Core::SysMod::WireBytes& status)
{
    if (!controller.hasAttributeAndIs(ATTR_NAME_MULTI_PATH_SUPPORTED, ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE))
        return;
    const unsigned path = status.u8(Field::ActivePathNumber);
    // The path number indexes the tables below, so one out of range, or whose present bit is clear
    // (path 2 needs 0x04), publishes nothing.
    if (path >= Field::Paths || (status.u8(Field::RedundantPathPresentMap) & (1u << path)) == 0)
        return;
    publishAttribute(device, ATTR_NAME_ACTIVE_PATH_PORT, textAt(status, Field::MultiPathPorts + 2 * path, 2));
    publishAttribute(device, ATTR_NAME_ACTIVE_PATH_BOX, std::to_string(status.u8(Field::MultiPathBoxes + path)));
}

} // namespace Operations
