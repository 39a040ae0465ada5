/*
 * Makes capability nodes and looks through the direct children of given ones, keeping no state
 * between calls. Lookups that find nothing hand back a null pointer or false, so callers test the
 * result. The longest path is that of controllerRaidClass: it checks the device type, asks the
 * device for its read operation, takes that operation's capability menu and lets childClass pick
 * the RAID class out of it.
 */
#include "operations/config/plans/CreationCapabilityPieces.h"

#include "core/devicemodel/DeviceOperation.h"
#include "core/module/KAVUModVocabulary.h"

#include <iterator>

namespace Operations {
namespace CreationCapabilityPieces {

namespace {

using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

constexpr const char* DefaultName = "ATTR_NAME_DEFAULT_VALUE";
constexpr const char* DefaultTrue = "ATTR_VALUE_DEFAULT_VALUE_TRUE";
constexpr const char* AttributeName = "ATTR_NAME_ATTRIBUTE_NAME";
constexpr const char* RaidName = "ATTR_NAME_RAID";

} // namespace

Capability openClass(const char* name, const char* type, const std::string& maximum, const std::string& minimum)
{
    Capability node(new CapabilityClass(name, type, "ATTR_VALUE_CARDINALITY_SINGLE", "ATTR_VALUE_ACTION_ABSOLUTE",
                                        "ATTR_VALUE_INSTANCE_RANGE_OPEN"));
    // The bounds are passed on as given, so the caller must keep the order: maximum first, then
    // minimum.
    node->Receive(Core::Attribute("ATTR_NAME_MAXIMUM_VALUE", maximum));
    node->Receive(Core::Attribute("ATTR_NAME_MINIMUM_VALUE", minimum));
    return node;
}

Capability instanceOf(const std::string& value, bool isDefault)
{
    return Capability(new CapabilityInstance(value, isDefault, false));
}

bool hasDefaultChild(const Core::Capability& node)
{
    for (auto it = node.beginChild(); it != node.endChild(); ++it)
        if ((*it)->hasAttributeAndIs(DefaultName, DefaultTrue))
            return true;
    return false;
}

void markLastDefault(Core::Capability& node)
{
    // std::prev on an empty range is undefined, hence the test first. A default mark on an earlier
    // child stays in place.
    if (node.beginChild() != node.endChild())
        (*std::prev(node.endChild()))->Receive(Core::Attribute(DefaultName, DefaultTrue));
}

Capability childClass(const Core::Capability& node, const char* argument)
{
    // Null children are skipped, and grandchildren are not searched.
    for (auto it = node.beginChild(); it != node.endChild(); ++it)
        if (*it && (*it)->hasAttributeAndIs(AttributeName, argument))
            return *it;
    return Capability();
}

Capability controllerRaidClass(const Common::shared_ptr<Core::Device>& storage)
{
    // Each lookup here can come up empty and is tested before the next one dereferences it.
    if (!storage || !storage->hasAttributeAndIs(ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"))
        return Capability();
    const Common::shared_ptr<Core::DeviceOperation> read = storage->getOperation("OPERATION_READ_ARRAY_CONTROLLER_INFO");
    if (!read)
        return Capability();
    const Capability menu = read->getCapabilityPtr(storage);
    return menu ? childClass(*menu, RaidName) : Capability();
}

} // namespace CreationCapabilityPieces
} // namespace Operations
