// MODIFY of a second-family controller: moving or healing an array onto
// the listed drives, and moving a logical drive to another array or to a
// new array of the listed drives. Each ends with one library call after
// the confirmation.
#include "frontend/commands/logical/Modify.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/settings/Globals.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/tree/TreeLookup.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Ready = 0, Failed = 2, Raw = 10;
constexpr int Move = 2, Heal = 3;
constexpr const char* InvalidCount = "Invalid number of drives specified for array move operation\n";
constexpr const char* NotData = "The requested operation can be performed only on the array of type Data \n";

bool inTransitToHba(const HardDrive* drive)
{
    return drive->bDriveInTransitToHBAMode || drive->getState() == Raw || drive->hdConnFunctionalMode == 1;
}

void printTransit(uint32_t device)
{
    std::printf("The physical device %d is in transit to HBA mode. The drive cannot be used for modify operation.",
                static_cast<int>(device));
}

bool isSsd(const HardDrive* drive)
{
    const int type = drive->getInterfaceType();
    return type == CHANNEL_TYPE_SATA_SSD || type == CHANNEL_TYPE_SAS_SSD;
}

// The bus a drive is attached by, whatever its media: a SAS SSD is on
// the SAS bus, a SATA SSD or a SATA drive behind a SAS port on the SATA
// one. The media is compared on its own (isSsd).
int busOf(const HardDrive* drive)
{
    const int type = drive->getInterfaceType();
    switch (type) {
    case CHANNEL_TYPE_SAS_SSD:
        return CHANNEL_TYPE_SAS;
    case CHANNEL_TYPE_SATA_SSD:
    case CHANNEL_TYPE_SATA_ON_SAS:
        return CHANNEL_TYPE_SATA;
    default:
        return type;
    }
}

bool isDataArray(const Array* array)
{
    return array != nullptr && sameWord(array->arrayType.c_str(), "Data");
}

// The fewest drives a logical drive of the level keeps on a new array.
unsigned newArrayMinimum(int level)
{
    switch (level) {
    case RAID_1E:
    case RAID_5:
        return 3;
    case RAID_5E:
    case RAID_5EE:
    case RAID_10:
    case RAID_6:
    case RAID_6_REED_SOLOMON:
        return 4;
    case RAID_1E0:
    case RAID_50:
        return 6;
    case RAID_SIMPLE_VOLUME:
    case RAID_0:
        return 1;
    case RAID_60:
    case RAID_60_REED_SOLOMON:
        return 8;
    default:
        return 2;
    }
}

int resultOf(const Ret& result)
{
    return result.GetReturnCode() != 0 ? 5 : 0;
}

} // namespace

int Modify::checkArrayTargets(Adapter* controller, Array* array, const std::vector<HardDrive*>& members)
{
    const bool heal = arrayOperation == Heal;
    const unsigned memberCount = static_cast<unsigned>(members.size());
    unsigned failedMembers = 0;
    for (HardDrive* member : members)
        if (member->getState() == Failed)
            ++failedMembers;
    if (listCount != (heal ? failedMembers : memberCount)) {
        std::fputs(InvalidCount, stdout);
        return 2;
    }
    const int referenceBus = busOf(members.front());
    const bool referenceSsd = isSsd(members.front());
    const unsigned long long needed = memberCount == 0 ? 0 : array->totalSize / memberCount;
    const HardDrive* previous = nullptr;
    for (unsigned i = 0; i < listCount; ++i) {
        HardDrive* drive = Frontend::hardDriveAt(controller, channelList[i], deviceList[i]);
        if (drive == nullptr) {
            if (heal)
                std::printf("Disk %d,%d does not exist\n\n", static_cast<int>(channelList[i]),
                            static_cast<int>(deviceList[i]));
            else
                std::fputs("A selected device is not available for use.\n", stdout);
            return 2;
        }
        const int device = static_cast<int>(deviceList[i]);
        if (inTransitToHba(drive)) {
            printTransit(deviceList[i]);
            return 2;
        }
        if (drive->getState() != Ready) {
            std::printf("The requested operation cannot be performed as the physical device %d is already "
                        "configured.\n",
                        device);
            return 2;
        }
        if (drive->getSize() < needed) {
            std::printf("The requested operation cannot be performed as the physical device %d does not have "
                        "sufficient space\n",
                        device);
            return 2;
        }
        if (heal) {
            if (busOf(drive) != referenceBus) {
                std::printf("The requested operation cannot be performed as the interface type of physical device %d "
                            "and the array %d is different.\n",
                            device, static_cast<int>(arrayId));
                return 2;
            }
            if (isSsd(drive) != referenceSsd) {
                std::printf("The requested operation cannot be performed as the media type of physical device %d "
                            "and the array %d is different.\n",
                            device, static_cast<int>(arrayId));
                return 2;
            }
        } else if (previous != nullptr) {
            if (busOf(drive) != busOf(previous)) {
                std::fputs("The requested operation cannot be performed as the physical devices specified are a mix "
                           "of SAS and SATA.\n",
                           stdout);
                return 2;
            }
            if (isSsd(drive) != isSsd(previous)) {
                std::fputs("The requested operation cannot be performed as the physical devices specified are a mix "
                           "of HDDs and SSDs\n",
                           stdout);
                return 2;
            }
        }
        previous = drive;
    }
    return 0;
}

int Modify::executeArray(NexlorPlugin* library)
{
    Adapter* controller = Frontend::controllerAt(library, static_cast<long>(ctlIndex));
    Array* array = controller == nullptr ? nullptr : Frontend::arrayAt(controller, arrayId);
    if (array == nullptr) {
        std::printf("Array number %u does not exist\n", static_cast<unsigned>(arrayId));
        return 3;
    }
    if (arrayOperation != Heal && !sameWord(array->status.c_str(), "OK")) {
        std::fputs("The requested operation cannot be performed as the array is not OK\n", stdout);
        return 3;
    }
    if (!isDataArray(array)) {
        std::fputs(NotData, stdout);
        return 3;
    }
    if (listCount == 0) {
        std::fputs(InvalidCount, stdout);
        return 3;
    }
    // One entry per chunk of the array: a drive holding several of its
    // logical drives is one member.
    std::vector<HardDrive*> chunkDrives;
    array->getHardDrives(chunkDrives);
    std::vector<HardDrive*> members;
    for (HardDrive* drive : chunkDrives)
        if (std::find(members.begin(), members.end(), drive) == members.end())
            members.push_back(drive);
    if (members.empty() || members.front() == nullptr)
        return 3;
    if (arrayOperation != Move && arrayOperation != Heal) {
        std::fputs("The requested feature is not supported on this controller.\n", stdout);
        return 2;
    }
    if (const int refused = checkArrayTargets(controller, array, members))
        return refused;
    targetAddrs.clear();
    for (unsigned i = 0; i < listCount; ++i)
        if (Frontend::hardDriveAt(controller, channelList[i], deviceList[i]) != nullptr)
            targetAddrs.addAddr(deviceAddress(i));
    const int number = static_cast<int>(arrayId);
    std::printf("This will modify the array %d.\n", number);
    if (!userwarning("\nAre you sure you want to continue?\n")) {
        std::printf("Not modifying array: %d\n", number);
        return 2;
    }
    std::printf("Modifying array: %d\n", number);
    returnCodes = library->modifyArray(array->getAddr(), static_cast<EnumModifyArrayType>(arrayOperation),
                                       targetAddrs, modifyParityGroups);
    return resultOf(returnCodes);
}

int Modify::executeLDArray(NexlorPlugin* library)
{
    Adapter* controller = Frontend::controllerAt(library, static_cast<long>(ctlIndex));
    LogicalDrive* logicalDrive = controller == nullptr ? nullptr : Frontend::logicalDriveAt(controller, ldNumber);
    if (logicalDrive == nullptr) {
        std::printf("Logical device %u does not exist.\n", static_cast<unsigned>(ldNumber));
        return 3;
    }
    Array* home = logicalDrive->getArray();
    if (!isDataArray(home)) {
        std::fputs(NotData, stdout);
        return 3;
    }
    Array* target = nullptr;
    if (moveToExisting) {
        target = Frontend::arrayAt(controller, arrayId);
        if (!isDataArray(target)) {
            std::fputs("The requested operation can be performed only on an existing array of type Data. \n", stdout);
            return 3;
        }
    }
    if (!moveToExisting)
        if (const int refused = selectNewArrayDrives(controller, logicalDrive))
            return refused;
    const int homeNumber = static_cast<int>(home->getAddr().getArrayID());
    if (home->memberLogicalDrives.size() == 1) {
        std::printf("WARNING: Moving this logical device will automatically delete array %d because it is the only "
                    "logical device present on that array.\n",
                    homeNumber);
        std::printf("The physical devices of the array %d will be in a transient state and unavailable for use till "
                    "the move operation completes.\n",
                    homeNumber);
    } else if (!logicalDrive->getLastDriveInArray()) {
        std::printf("WARNING: Moving this logical device may cause transformation of array %d for space "
                    "consolidation.\n",
                    homeNumber);
        std::fputs("Some operations will not be allowed on the array when transformation is in progress.\n", stdout);
    }
    const int number = static_cast<int>(ldNumber);
    if (!userwarning("This operation will move the logical device. Are you sure you want to continue?\n")) {
        std::printf("Not moving logical device: %d\n", number);
        return 2;
    }
    std::printf("Moving logical device: %d\n", number);
    if (moveToExisting) {
        targetAddrs.clear();
        targetAddrs.addAddr(target->getAddr());
    }
    returnCodes = library->moveLogicalDriveToArray(logicalDrive->getAddr(), targetAddrs);
    return resultOf(returnCodes);
}

// The listed drives that can take the logical drive into targetAddrs:
// missing and non-Ready drives are left out, each named, and the level's
// minimum holds for the drives kept; 0 or the outcome.
int Modify::selectNewArrayDrives(Adapter* controller, LogicalDrive* logicalDrive)
{
    if (listCount == 0) {
        std::fputs(InvalidCount, stdout);
        return 3;
    }
    targetAddrs.clear();
    for (unsigned i = 0; i < listCount; ++i) {
        HardDrive* drive = Frontend::hardDriveAt(controller, channelList[i], deviceList[i]);
        if (drive == nullptr) {
            std::printf("Disk %d,%d does not exist and is left out.\n", static_cast<int>(channelList[i]),
                        static_cast<int>(deviceList[i]));
            continue;
        }
        if (inTransitToHba(drive)) {
            printTransit(deviceList[i]);
            return 2;
        }
        if (drive->getState() != Ready) {
            std::printf("Disk %d,%d is not Ready and is left out.\n", static_cast<int>(channelList[i]),
                        static_cast<int>(deviceList[i]));
            continue;
        }
        targetAddrs.addAddr(deviceAddress(i));
    }
    if (targetAddrs.getAddrCount() < newArrayMinimum(logicalDrive->getRaidLevel())) {
        std::printf("Cannot move logical device %d to new array due to insufficient number of drives.\n",
                    static_cast<int>(ldNumber));
        return 2;
    }
    return 0;
}
