// A physical drive's status messages: its state (with the erase status or
// the reason it is not supported), then, whatever the state, a lost path,
// membership of an unsupported logical drive, SSD wear, a full wear-gauge
// log, drive and carrier authentication, a recommended firmware update, a
// drive held back for its configuration data, and drive-key failures.
#include "diaglib/present/StatusSections.h"
#include "diaglib/present/StatusTables.h"

namespace KVXSDL_PRIVATE {

namespace {

namespace Group = PhysicalDriveGroup;

// The wear-out trip alone when tripped; else at most one remaining-usage
// warning, the 56-day warning joining a percent warning into one text.
void wearStatus(const Core::Device& drive, StatusLists& lists)
{
    const StatusTable& rows = kPhysicalDriveStatusRows;
    if (lists.addFirstMatch(rows, Group::WearOut, drive))
        return;
    const bool days = drive.hasAttributeAndIs("ATTR_NAME_EXINFO_HAS_56DAY_WARNING",
                                              "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE");
    const bool five = drive.hasAttributeAndIs("ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING",
                                              "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT");
    const bool two = drive.hasAttributeAndIs("ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING",
                                             "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT");
    if (days)
        lists.add(groupRow(rows, five ? Group::DaysAndFivePercent : two ? Group::DaysAndTwoPercent : Group::Days));
    else if (five)
        lists.add(groupRow(rows, Group::FivePercent));
    else if (two)
        lists.add(groupRow(rows, Group::TwoPercent));
}

std::string firmwareUpdateText(const Core::Device& drive)
{
    std::string text = kFirmwareUpdateText + drive.getValueFor("ATTR_NAME_DRIVE_MODEL");
    if (drive.hasAttribute("ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION"))
        text += kFirmwareMinimumText + drive.getValueFor("ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION");
    return text;
}

} // namespace

void physicalDriveStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists)
{
    const StatusTable& rows = kPhysicalDriveStatusRows;
    const Core::Device& drive = *device;

    if (drive.hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"))
        lists.addFirstMatch(rows, Group::Erase, drive);
    else if (drive.hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_SUPPORTED"))
        lists.addFirstMatch(rows, Group::Support, drive);
    else
        lists.addFirstMatch(rows, Group::State, drive);

    lists.addFirstMatch(rows, Group::PathFailure, drive);
    lists.addFirstMatch(rows, Group::UnsupportedMember, drive);
    wearStatus(drive, lists);
    lists.addFirstMatch(rows, Group::LogFull, drive);
    lists.addFirstMatch(rows, Group::DriveAuthentication, drive);
    lists.addFirstMatch(rows, Group::CarrierAuthentication, drive);
    if (drive.hasAttributeAndIs("ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE", "ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE"))
        lists.add(severityText(StatusSeverity::Warning), firmwareUpdateText(drive));
    lists.addFirstMatch(rows, Group::MaskedForConfiguration, drive);
    // Every drive-key failure is told on its own.
    lists.addEveryMatch(rows, Group::DriveKey, drive);
}

} // namespace KVXSDL_PRIVATE
