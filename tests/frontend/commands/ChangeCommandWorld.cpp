/*
 * Test doubles for controller commands: the overridden operations carry nothing out on a device
 * but log their arguments in one shared ChangeRecord and answer with results a test has placed
 * there. A test builds its object tree with addChangeController, then addLogicalDrive, which takes
 * its members from the drives the first call attached. It sets the wanted results, runs a command
 * and reads back what was logged.
 */
#include "tests/frontend/commands/ChangeCommandWorld.h"

#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/serialisation/Writer.h"
#include "tests/frontend/ListingWorlds.h"

namespace FrontendTest {

ChangeRecord& ChangeRecord::current()
{
    // One instance lives until the process ends, so entries pile up from one test to the next
    // unless the record is cleared.
    static ChangeRecord record;
    return record;
}

RecordingAdapter::RecordingAdapter(unsigned long id, bool secondFamily) : TestAdapter(id, secondFamily) {}

Ret RecordingAdapter::createLogicalDrive(const LogicalDriveSpec& spec, bool quick)
{
    ChangeRecord& record = ChangeRecord::current();
    record.created.push_back(spec);
    record.createVerify = quick;
    return record.createResult;
}

Ret RecordingAdapter::deleteMultipleLogicalDrives(std::vector<unsigned int>& drives,
                                                  EnumDeleteAllLDForceOption force, bool all)
{
    // The request is logged before drives is overwritten, because the same vector carries the
    // answer back: on return it holds the configured notDeleted list.
    ChangeRecord& record = ChangeRecord::current();
    record.multipleDeletes.push_back(drives);
    record.multipleAll = all;
    record.multipleForce = static_cast<int>(force);
    drives = record.notDeleted;
    return record.deleteResult;
}

Ret RecordingAdapter::upgradeControllerFirmware(const char* path, bool, bool)
{
    ChangeRecord& record = ChangeRecord::current();
    const unsigned long number = static_cast<unsigned long>(getAddr().getAdapterID());
    record.flashed.push_back(std::to_string(number) + ":" + path);
    // Results are looked up by adapter ID, and an ID past the end of the list succeeds. With one
    // entry, adapter 0 gets that entry and adapter 1 gets Ret(0).
    return number < record.flashResults.size() ? record.flashResults[number] : Ret(0);
}

Ret RecordingAdapter::resetController()
{
    ChangeRecord::current().resets.push_back(static_cast<unsigned long>(getAddr().getAdapterID()));
    return Ret(0);
}

void RecordingAdapter::writeTo(Writer* writer) const
{
    TestAdapter::writeTo(writer);
    if (maxRaid5Members > 0)
        writer->writeInt("maxRaid5Members", maxRaid5Members);
}

Ret RecordingLogicalDrive::deleteLogicalDrive()
{
    ChangeRecord& record = ChangeRecord::current();
    record.deletedLogicalDrives.push_back(static_cast<unsigned long>(getAddr().getLogicalDriveID()));
    return record.deleteResult;
}

Ret RecordingLogicalDrive::getProgress(Progress& progress)
{
    ChangeRecord& record = ChangeRecord::current();
    // Only logical drive 0 reports progress; this early exit does not count as a poll.
    if (getAddr().getLogicalDriveID() != 0 || record.progress.empty())
        return Ret(-1);
    // Each poll moves one entry on and then stays at the last: with three entries, the calls yield
    // 0, 1, 2, 2. The empty check above keeps size() - 1 from wrapping.
    const size_t index = std::min<size_t>(record.polls, record.progress.size() - 1);
    ++record.polls;
    progress = record.progress[index].second;
    return record.progress[index].first;
}

Ret RecordingArray::deleteArray()
{
    ChangeRecord& record = ChangeRecord::current();
    const unsigned long number = static_cast<unsigned long>(getAddr().getArrayID());
    record.deletedArrays.push_back(number);
    return number < record.arrayResults.size() ? record.arrayResults[number] : Ret(0);
}

RecordingAdapter* addChangeController(System& system, unsigned long id, bool second, unsigned drives,
                                      unsigned long long blocks, const std::vector<unsigned>& enclosures)
{
    auto* controller = new RecordingAdapter(id, second);
    controller->setBiosVersion("7.5-0");
    controller->setBiosBuildNum(32118);
    for (int f : {0, 1, 3, 4, 5, 7, 8, 12, 27, 44, 45, 48})
        controller->setFeature(static_cast<FeatureEnum>(f), 1);
    controller->setMinStripeSize(16);
    controller->setMaxStripeSize(1024);
    controller->setReservedInBeginning(2048);
    controller->setMaxSimpleVolumes(64);
    system.addChild(controller);
    auto* sas = new SASChannel(controller, 0, static_cast<EnumSpeed>(403));
    controller->addChild(sas);
    for (unsigned d = 0; d < drives; ++d) {
        HardDrive* drive = addDrive(controller, sas, d, blocks, 0);
        // A short enclosures list is allowed: three drives with {5} land in enclosures 5, 0 and 0.
        drive->setEnclosureID(d < enclosures.size() ? enclosures[d] : 0);
    }
    return controller;
}

RecordingLogicalDrive* addLogicalDrive(Adapter* controller, unsigned long id, int raidLevel, unsigned members,
                                       unsigned long long blocks, const char* name)
{
    auto* drive = new RecordingLogicalDrive(controller, nullptr, id, 0, raidLevel, blocks * members, 0);
    drive->setName(name);
    controller->addChild(drive);
    // Members are the controller's drives 0 to members - 1. A missing drive is skipped without an
    // error, yet the logical size and the member count passed to each segment still include it.
    for (unsigned d = 0; d < members; ++d)
        if (HardDrive* member = controller->getHardDrive(d))
            addSegment(member, drive, 2048, blocks, 0, d, members);
    return drive;
}

} // namespace FrontendTest
