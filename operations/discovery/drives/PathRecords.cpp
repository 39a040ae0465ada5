/*
 * Turns a physical drive's status record into a list of attribute maps, one for each path that the
 * record's present or failure bitmap names, in ascending path number.
 */
#include "operations/discovery/drives/PathRecords.h"

#include "common/containers/Map.h"
#include "operations/discovery/enclosures/EnclosureVocabulary.h"
#include "operations/discovery/module/PeripheryVocabulary.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"

#include <string>

namespace Operations {

namespace Field = StructureLayouts::PhysicalDriveStatusLayout;
namespace Enclosure = Interface::StorageMod::EnclosureDiscovery;
using namespace Interface::StorageMod::PeripheryDiscovery;

Common::list<Core::AttributeValue> pathRecords(const Common::WireBytes& status)
{
    const unsigned present = status.u8(Field::RedundantPathPresentMap);
    const unsigned failed = status.u8(Field::RedundantPathFailureMap);
    const unsigned active = status.u8(Field::ActivePathNumber);
    const std::string bay = std::to_string(status.u8(Field::PhysicalBay));
    Common::list<Core::AttributeValue> paths;
    for (unsigned n = 0; n < Field::MultiPaths; ++n) {
        // A path that is marked failed but no longer present still gets a record: present 0x01
        // with failed 0x02 gives path 0 as OK and path 1 as a failure. With both maps zero the
        // list is empty.
        if (((present | failed) & (1u << n)) == 0)
            continue;
        // Port names take two bytes per path, box numbers one, so path 2 has its port at offset 4
        // and its box at offset 2 from the first.
        const std::size_t portAt = Field::MultiPathPort1 + 2 * n;
        const char port[2] = {static_cast<char>(status.u8(portAt)), static_cast<char>(status.u8(portAt + 1))};
        Common::map<std::string, Core::AttributeValue> path;
        // The explicit length is needed because the two characters have no terminator.
        path[Enclosure::ATTR_NAME_PORT] = Core::AttributeValue(std::string(port, 2));
        path[Enclosure::ATTR_NAME_BOX] = Core::AttributeValue(std::to_string(status.u8(Field::MultiPathBox1 + n)));
        path[ATTR_NAME_BAY] = Core::AttributeValue(bay);
        path[ATTR_NAME_MULTI_DOMAIN_STATUS] = Core::AttributeValue(
            (failed & (1u << n)) != 0 ? ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE : ATTR_VALUE_MULTI_DOMAIN_STATUS_OK);
        // The active path is a number, not a bitmap, so at most one record is marked active, and
        // none when that path was skipped.
        path[ATTR_NAME_IS_PATH_ACTIVE] =
            Core::AttributeValue(active == n ? ATTR_VALUE_IS_PATH_ACTIVE_TRUE : ATTR_VALUE_IS_PATH_ACTIVE_FALSE);
        paths.push_back(Core::AttributeValue(path));
    }
    return paths;
}

} // namespace Operations
