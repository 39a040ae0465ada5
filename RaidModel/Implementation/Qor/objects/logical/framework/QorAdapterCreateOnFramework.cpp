// Logical-drive creation on a framework-family controller: the members of
// the request are free drives, which become a new array first, or drives
// of one existing array (or the array itself), on which the logical drive
// is made.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/logical/framework/QorArray.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorAttributeText.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"

#include <string>
#include <vector>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
constexpr const char* InterfaceAttribute = "ATTR_NAME_INTERFACE";
constexpr int32_t HighestDriveKind = 2;

std::string interfaceOf(HardDrive* drive)
{
    std::string value;
    if (drive->isInstanceOf("QorHardDrive"))
        GetValueForAttribute(static_cast<QorHardDrive*>(drive)->getDevicePtr(), InterfaceAttribute, value);
    return value;
}

} // namespace

Ret QorAdapter::createLogicalDriveOnFramework(const LogicalDriveSpec& spec)
{
    const std::vector<ChunkSpec>& chunks = spec.chunks;
    if (chunks.empty())
        return QorOperationChecks::badParameter(SourceFile, __LINE__, "chunks count in spec is", 0);
    if (chunks.size() == 1) {
        const ChunkSpec& only = chunks.front();
        if (only.deviceID == Addr::Unset && only.arrayID == Addr::Unset)
            return QorOperationChecks::badParameter(SourceFile, __LINE__, "array member not found", 0);
        if (only.deviceID != Addr::Unset && spec.raidLevel != RAID_0)
            return QorOperationChecks::badParameter(SourceFile, __LINE__, "harddrive member not found", 0);
    }

    AddrCollection members;
    std::vector<HardDrive*> drives;
    std::vector<Array*> arrays;
    const uint64_t controller = getAddr().getAdapterID();
    for (size_t i = 0; i < chunks.size(); ++i) {
        const ChunkSpec& chunk = chunks[i];
        const Addr at(controller, chunk.arrayID, chunk.logicalID, chunk.channelID, chunk.deviceID, Addr::UnsetChunk,
                      Addr::Unset, Addr::Unset);
        members.addAddr(at);
        RaidObject* member = getChild(at, true);
        if (member == nullptr)
            return QorOperationChecks::badParameter(SourceFile, __LINE__, "member not found", static_cast<int32_t>(i));
        if (member->isInstanceOf("HardDrive")) {
            auto* drive = static_cast<HardDrive*>(member);
            if (drive->getState() != 1) {
                drives.push_back(drive);
                continue;
            }
            // An online drive stands for the array it belongs to.
            Chunk* first = drive->getChunk(0);
            Array* owner = first != nullptr ? first->getProviderArray() : nullptr;
            if (owner == nullptr)
                return QorOperationChecks::badParameter(SourceFile, __LINE__, "member not valid",
                                                        static_cast<int32_t>(i));
            arrays.push_back(owner);
        } else if (member->isInstanceOf("Array")) {
            arrays.push_back(static_cast<Array*>(member));
        } else {
            return QorOperationChecks::badParameter(SourceFile, __LINE__, "member not valid", static_cast<int32_t>(i));
        }
    }
    if (!drives.empty() && !arrays.empty())
        return QorOperationChecks::badParameter(SourceFile, __LINE__,
                                                "Cant have both array and harddrive members as input for creation",
                                                static_cast<int32_t>(drives.size()));
    // A kind beyond the three the framework makes creates nothing.
    if (spec.driveKind < 0 || spec.driveKind > HighestDriveKind)
        return QorOperationChecks::badParameter(SourceFile, __LINE__, "invalid logical drive type", spec.driveKind);

    if (!drives.empty()) {
        const std::string reference = interfaceOf(drives.front());
        for (HardDrive* drive : drives) {
            const int32_t device = static_cast<int32_t>(drive->getAddr().getDeviceID());
            if (interfaceOf(drive) != reference)
                return QorOperationChecks::badParameter(
                    SourceFile, __LINE__, "one or more drives is not having same type of interfacetype for hardDrive ",
                    device);
            if (drive->getState() != 0)
                return QorOperationChecks::badParameter(
                    SourceFile, __LINE__, "the harddrive cant be used as the drive is online state ", device);
        }
        if (spec.driveKind == 1 && !drives.front()->nonSpinning)
            return QorOperationChecks::badParameter(SourceFile, __LINE__,
                                                    "the harddrive cant be used for creating cached logicaldrive", 0);
    }

    Common::shared_ptr<Core::Device> arrayDevice;
    if (!drives.empty())
        arrayDevice = createArray(members, static_cast<EnumLogicalDriveType>(spec.driveKind), std::string(), Ret(0));
    else if (arrays.front()->isInstanceOf("QorArray"))
        arrayDevice = static_cast<QorArray*>(arrays.front())->getFrameworkDevice();
    if (!arrayDevice)
        return QorOperationChecks::badParameter(SourceFile, __LINE__,
                                                "specific array object is not found to create logicaldrive on it  ", 0);
    return createlogicalDriveForBrisnelController(spec, arrayDevice);
}
