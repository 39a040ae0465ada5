// The status messages of an array (its state, free-space fragments, a lost
// path, its split-mirror role or misaligned logical drives) and of a
// storage enclosure (its I/O paths, power supplies, temperature and fans).
#include "diaglib/present/StatusSections.h"
#include "diaglib/present/StatusTables.h"

namespace KVXSDL_PRIVATE {

namespace Group = ArrayEnclosureGroup;

void arrayStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists)
{
    const StatusTable& rows = kArrayEnclosureStatusRows;
    for (int group : {Group::ArrayState, Group::Gaps, Group::ArrayPathFailure, Group::Role})
        lists.addFirstMatch(rows, group, *device);
}

void storageEnclosureStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists)
{
    const StatusTable& rows = kArrayEnclosureStatusRows;
    for (int group : {Group::Paths, Group::PowerSupplies, Group::Temperature, Group::Fans})
        lists.addFirstMatch(rows, group, *device);
}

} // namespace KVXSDL_PRIVATE
