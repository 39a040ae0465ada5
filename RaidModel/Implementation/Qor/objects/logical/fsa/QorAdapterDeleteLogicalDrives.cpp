// Deleting several logical drives of a firmware-API controller with one
// firmware request. The caller's list of drive numbers is screened (drives
// that do not exist, lie beyond the numbering limit, are mounted or of
// mounts unknown or, with force option 1, are reconfiguring or partitioned
// are refused), the rest go
// out in one request, and the list comes back holding every number that
// was not deleted: the refused ones, then those the firmware kept.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/library/FilterCollection.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveInfo.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorDriveAddresses.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"
#include "fsaapi/logical/changes/FsaRemoveContainers.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
constexpr FSA_STATUS InvalidForceOption = 712;
constexpr FSA_STATUS NothingToDelete = 711;
// The most logical drives one delete request carries.
constexpr size_t MostPerRequest = 256;

bool reconfiguring(int state) { return state == 4 || state == 6 || state == 9; }

// Mounted, whole or by a partition, or of mounts that cannot be known (no
// mount table being readable): spared under either force option, as a
// drive deleted alone would be refused.
bool mountedOrUnknown(const LogicalDrive& drive)
{
    const std::string& mount = drive.unixmountpoint;
    return mount != "empty" && mount != "none";
}

// Force option 1: drives that are reconfiguring, mounted (or whose mounts
// cannot be known) or partitioned are spared.
bool spared(const LogicalDrive& drive)
{
    const int state = static_cast<int>(drive.getState());
    if (reconfiguring(state))
        return true;
    const bool partitioned = drive.getHasPartition() != 0;
    const std::string& mount = drive.unixmountpoint;
    if (mount == "empty")
        return partitioned;
    if (mount == "none")
        return partitioned && state != 1;
    return true;
}

tag_FSA_CONTAINER containerOf(LogicalDrive* drive)
{
    if (!drive->isInstanceOf("QorBasicLogicalDrive"))
        return tag_FSA_CONTAINER{};
    const QorLogicalDriveInfo* info = static_cast<QorBasicLogicalDrive*>(drive)->getLogicalDriveInfo();
    const FSA_CONTAINER_INFO_EXTND* record = info != nullptr ? info->getContainerInfo() : nullptr;
    return record != nullptr ? record->container : tag_FSA_CONTAINER{};
}

} // namespace

LogicalDrive* QorAdapter::logicalDriveNumbered(unsigned int number)
{
    RaidObject* object = getObject(qorLogicalDriveAddress(getAddr().getAdapterID(), number));
    return object != nullptr && object->isInstanceOf("LogicalDrive") ? static_cast<LogicalDrive*>(object) : nullptr;
}

uint32_t QorAdapter::logicalDriveNumberLimit(bool allFlag)
{
    const int mode = static_cast<int>(getFunctionalMode());
    const bool simpleVolumes = (mode == 1 || mode == 4) && (!allFlag || getFeature(featSimpleVolumeMode) != 0);
    return simpleVolumes ? getMaxSimpleVolumes() : static_cast<uint32_t>(getMaxTopLevelLogicalDrives());
}

Ret QorAdapter::deleteMultipleLogicalDrives(std::vector<unsigned int>& list, EnumDeleteAllLDForceOption force,
                                            bool all)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::deleteMultipleLogicalDrives");
    Ret ret(0);
    if (isBrisnelController(this)) {
        ret.ReturnCode = -1;
        return ret;
    }
    if (getFeature(featDeleteContainerAll) != 1) {
        QorOperationChecks::notSupported(SourceFile, __LINE__, ret,
                                         "FeatDeleteContainerAll is not supported on this controller.");
        return ret;
    }
    if (static_cast<int32_t>(force) < 0 || static_cast<int32_t>(force) > 1) {
        fsaApiError(SourceFile, __LINE__, ret, "Invalid forceOption passed in deleteMultipleLogicalDrives()",
                    InvalidForceOption);
        return ret;
    }
    runGuardedFsaBody(SourceFile, __LINE__, this, ret, [&](FsaCallScope& call) {
        std::vector<unsigned int> numbers = list;
        const uint32_t limit = logicalDriveNumberLimit(all);
        if (all) {
            numbers.clear();
            FilterCollection drives(this);
            drives.apply("LogicalDrive", false);
            for (int i = 0; i < drives.size(); ++i) {
                auto* drive = dynamic_cast<LogicalDrive*>(drives.elementAt(i));
                if (drive == nullptr)
                    continue;
                const uint64_t number = drive->getAddr().getLogicalDriveID();
                if (number < limit)
                    numbers.push_back(static_cast<unsigned int>(number));
            }
        }
        // One request carries at most 256 drives: a longer list is refused
        // before anything is deleted.
        if (numbers.size() > MostPerRequest) {
            call.badParameter(__LINE__, "more logical drives than one delete request carries",
                              static_cast<int>(numbers.size()));
            return;
        }

        // Every copy of a number is screened; a number listed twice that
        // passes is requested once.
        std::vector<unsigned int> refused;
        std::vector<unsigned int> kept;
        for (unsigned int number : numbers) {
            LogicalDrive* drive = logicalDriveNumbered(number);
            const bool refuse = drive == nullptr || (!all && number >= limit) ||
                                mountedOrUnknown(*drive) || (static_cast<int32_t>(force) == 1 && spared(*drive));
            if (refuse)
                refused.push_back(number);
            else if (std::find(kept.begin(), kept.end(), number) == kept.end())
                kept.push_back(number);
        }
        list = kept;
        if (kept.empty()) {
            call.check(__LINE__, "No logicaldrives in the list scheduled to be deleted.", NothingToDelete);
            return;
        }

        std::vector<tag_FSA_CONTAINER> request(kept.size(), tag_FSA_CONTAINER{});
        for (size_t i = 0; i < kept.size(); ++i) {
            LogicalDrive* drive = logicalDriveNumbered(kept[i]);
            if (drive == nullptr) {
                call.result().ReturnCode = -3;
                QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***",
                               "Could not find logical device after filtering.");
                return;
            }
            request[i] = containerOf(drive);
        }
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle == nullptr)
            return;
        uint32_t count = static_cast<uint32_t>(request.size());
        const FSA_STATUS status = FsaDeleteMultipleContainer(handle, request.data(), &count);
        if (status != FSA_STS_ALL_CONTAINERS_DELETED) {
            const uint32_t handedBack = std::min<uint32_t>(count, static_cast<uint32_t>(request.size()));
            for (uint32_t e = 0; e < handedBack; ++e) {
                for (unsigned int number : kept) {
                    LogicalDrive* drive = logicalDriveNumbered(number);
                    if (drive == nullptr) {
                        QorExtraErrorPrintf("!!!!Could not find the logicaldrive that was in the delete list!!!!: ID: %d",
                                            static_cast<int>(number));
                        continue;
                    }
                    if (static_cast<uint32_t>(drive->getUniqueID()) == request[e].uniqueId) {
                        refused.push_back(number);
                        break;
                    }
                }
            }
            call.check(__LINE__, "Could not delete all the logicaldrives in the delete list", status);
        }
        list = refused;
    });
    return ret;
}
