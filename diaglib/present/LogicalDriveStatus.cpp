// A logical drive's status messages: parity initialisation, its status,
// then the checks that run whatever the status: stripe-size lock-up, a lost
// path, hidden, orphaned backup and alignment to its array's block size.
#include "common/text/Conversion.h"
#include "diaglib/present/StatusSections.h"
#include "diaglib/present/StatusTables.h"

namespace KVXSDL_PRIVATE {

namespace {

namespace Group = LogicalDriveGroup;

// Misaligned when the data offset, in 512-byte blocks, is no multiple of
// the array's alignment size in blocks. A drive without an array above
// it, or either value missing, or an alignment below one block, is not
// tested.
bool misaligned(const Common::shared_ptr<Core::Device>& drive)
{
    if (!drive->hasParent())
        return false;
    const Common::shared_ptr<Core::Device> array = drive->pParent();
    if (array.isNull() || !array->hasAttribute("ATTR_NAME_ALIGNMENT_SIZE") ||
        !drive->hasAttribute("ATTR_NAME_DATA_OFFSET"))
        return false;
    const unsigned long long alignment =
        Conversion::toNumber<unsigned long long>(array->getValueFor("ATTR_NAME_ALIGNMENT_SIZE")) / 512u;
    const unsigned long long offset =
        Conversion::toNumber<unsigned long long>(drive->getValueFor("ATTR_NAME_DATA_OFFSET"));
    return alignment != 0 && offset % alignment != 0;
}

} // namespace

void logicalDriveStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists)
{
    const StatusTable& rows = kLogicalDriveStatusRows;
    const Core::Device& drive = *device;

    if (drive.hasAttribute("ATTR_NAME_PARITY_INITIALIZATION_STATUS"))
        lists.addFirstMatch(rows, Group::Parity, drive);

    if (drive.hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"))
        lists.addFirstMatch(rows, Group::Erase, drive);
    else
        lists.addFirstMatch(rows, Group::State, drive);

    lists.addFirstMatch(rows, Group::StripeLockUp, drive);
    lists.addFirstMatch(rows, Group::PathFailure, drive);
    lists.addFirstMatch(rows, Group::StripeLockUpAgain, drive);
    if (drive.hasAttributeAndIs("ATTR_NAME_IS_VOLUME_HIDDEN", "ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE") &&
        !drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"))
        lists.add(groupRow(rows, Group::Hidden));
    lists.addFirstMatch(rows, Group::Orphan, drive);
    if (misaligned(device))
        lists.add(groupRow(rows, Group::Misaligned));
}

} // namespace KVXSDL_PRIVATE
