// A hard drive's hot-spare operations. Firmware-API controllers change the
// spare assignments with FsaFailoverSpace on a read-write handle, after
// preparing a drive that the controller has not prepared; framework-family
// controllers are served by QorFrameworkSpares.
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"

#include "RaidLib/types/AddrCollection.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorAttachmentCalls.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorHotSpares.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveInfo.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "fsaapi/drivesets/FsaDriveSets.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"
#include "fsaapi/spares/FsaFailoverSpace.h"

#include <vector>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorHardDrive";
constexpr const char* NoAttachment = "Hard drive object had no attachment";

// One row pairs a failover code with the call text that SpareCalls::failover hands to the scope's
// check.
struct FailoverText {
    uint32_t code;
    const char* text;
};

constexpr FailoverText FailoverTexts[] = {
    {FSA_FF_ADDFAILOVER, "FsaFailoverSpace(x,x,FSA_FF_ADDFAILOVER,x,x)"},
    {FSA_FF_REMOVEFAILOVER, "FsaFailoverSpace(x,x,FSA_FF_REMOVEFAILOVER,x,x)"},
    {FSA_FF_ADD_GLOBAL_SPARE, "FsaFailoverSpace(x,x,FSA_FF_ADD_GLOBAL_SPARE,x,x)"},
    {FSA_FF_REMOVE_GLOBAL_SPARE, "FsaFailoverSpace(x,x,FSA_FF_REMOVE_GLOBAL_SPARE,x,x)"},
    {FSA_FF_ADD_CANDIDATE_SPARE, "FsaFailoverSpace(x,x,FSA_FF_ADD_CANDIDATE_SPARE,x,x)"},
    {FSA_FF_REMOVE_CANDIDATE_SPARE, "FsaFailoverSpace(x,x,FSA_FF_REMOVE_CANDIDATE_SPARE,x,x)"},
};

// Searches the rows in order. A code without a row gets the generic text, so the caller has a
// non-null string for whatever code it passes.
const char* failoverText(uint32_t code)
{
    for (const FailoverText& row : FailoverTexts) {
        if (row.code == code)
            return row.text;
    }
    return "FsaFailoverSpace(x,x,x,x,x)";
}

// The container of a firmware-API logical drive; null for any other
// object, or one without its container description.
const tag_FSA_CONTAINER* containerOf(RaidObject* object)
{
    // The type test has to come before the cast below: static_cast does no check of its own, and a
    // logical drive of another class would be read as a QorBasicLogicalDrive.
    if (object == nullptr || !object->isInstanceOf("QorBasicLogicalDrive"))
        return nullptr;
    QorLogicalDriveInfo* info = static_cast<QorBasicLogicalDrive*>(object)->getLogicalDriveInfo();
    if (info == nullptr || info->getContainerInfo() == nullptr)
        return nullptr;
    // The result points into the description buffer that the drive's QorLogicalDriveInfo owns.
    // Replacing that description can reallocate or overwrite the buffer, so use the pointer within
    // the operation and do not keep it.
    return &info->getContainerInfo()->container;
}

// The object at `address` below the drive's controller.
RaidObject* targetOf(const QorHardDrive& drive, const Addr& address)
{
    // A drive without an adapter gives null, which containerOf passes on as null, so callers need
    // a single test for a bad address.
    return drive.getAdapter() != nullptr ? drive.getAdapter()->getChild(address, true) : nullptr;
}

// The firmware-API steps of one spare operation, on one scope.
class SpareCalls {
public:
    SpareCalls(FsaCallScope& scope, QorHardDrive& drive) : scope_(scope), drive_(drive) {}

    // Has to run before prepare, failover and isCandidate, which dereference attachment_ without a
    // test. When there is no attachment, the result of badParameter becomes the result of this
    // step and ends the caller's && chain by being false.
    bool attachment(int line, const char* missing)
    {
        attachment_ = qorAttachmentOf(drive_);
        return attachment_ != nullptr || scope_.badParameter(line, missing, 0);
    }
    // prepare and failover pass handle_ on, so this step comes before them. The class closes
    // nothing itself.
    bool handle(int line)
    {
        handle_ = scope_.openWriteHandle(line);
        return handle_ != nullptr;
    }
    // A drive the controller has not prepared for its use is prepared first.
    bool prepare(int line)
    {
        const uint32_t usage = attachment_->getDevInfo().deviceUsage;
        // Usage values 0, 2 and 4 lead to the initialisation call. Another value, such as 1 or 3,
        // counts as prepared and the step succeeds without calling the firmware API.
        if (usage != 0 && usage != 2 && usage != 4)
            return true;
        // A local copy, because the call takes the address of a device array; here the array has
        // one entry.
        FSA_STORAGE_DEVICE device = attachment_->getDevInfo().device;
        return scope_.check(line, "FsaInitStorageDeviceForFsa()", FsaInitStorageDeviceForFsa(handle_, 1, &device, 1));
    }
    // The code selects the operation. The global and candidate roles belong to no logical drive
    // and pass a null container, while the ADDFAILOVER and REMOVEFAILOVER codes come with the
    // container concerned.
    bool failover(int line, const tag_FSA_CONTAINER* container, uint32_t code)
    {
        // The count is passed by address, so it needs a variable; it covers the single device
        // below.
        uint32_t count = 1;
        FSA_STORAGE_DEVICE device = attachment_->getDevInfo().device;
        return scope_.check(line, failoverText(code), FsaFailoverSpace(handle_, container, code, &count, &device));
    }
    bool isCandidate() const { return attachment_->getDevInfo().isSpareCandidate != 0; }

private:
    FsaCallScope& scope_;
    QorHardDrive& drive_;
    QorPhysicalDeviceAttach* attachment_ = nullptr;
    FSA_HANDLE handle_ = nullptr;
};

// A framework-family drive copied from another controller holds no
// framework device and cannot be asked to change anything.
template <class Framework>
auto onFrameworkDrive(QorHardDrive& drive, Framework&& framework)
{
    // The framework callable is copied into the returned lambda, but the drive is held by
    // reference, and the callables passed in below also refer to their caller's arguments. The
    // result must therefore run before the calling method returns.
    return [&drive, framework](Ret& ret) {
        // Without a framework device the callable is not run: the return code becomes -1 and the
        // other fields of ret stay as they were. Otherwise the callable's result replaces ret as a
        // whole.
        if (!drive.getDevicePtr()) {
            ret.ReturnCode = -1;
            return;
        }
        ret = framework();
    };
}

} // namespace

Ret QorHardDrive::createGlobalHotSpare()
{
    return runFsaCall("QorHardDrive::createGlobalHotSpare()", SourceFile, __LINE__, this, [&](FsaCallScope& scope) {
        SpareCalls spare(scope, *this);
        // The && chain fixes the order and stops at the first step that fails, so the spare is not
        // added when the drive has no attachment, no handle could be opened or preparation failed.
        spare.attachment(__LINE__, NoAttachment) && spare.handle(__LINE__) && spare.prepare(__LINE__) &&
            spare.failover(__LINE__, nullptr, FSA_FF_ADD_GLOBAL_SPARE);
    });
}

Ret QorHardDrive::createCandidateHotSpare()
{
    return runFsaCall("QorHardDrive::createCandidateHotSpare()", SourceFile, __LINE__, this, [&](FsaCallScope& scope) {
        SpareCalls spare(scope, *this);
        // The handle is opened before the attachment is looked up, the reverse of
        // createGlobalHotSpare, so a failed open is what gets reported when both would fail.
        // prepare still finds both in place.
        spare.handle(__LINE__) && spare.attachment(__LINE__, "HardDrive had no FSA attachment") &&
            spare.prepare(__LINE__) && spare.failover(__LINE__, nullptr, FSA_FF_ADD_CANDIDATE_SPARE);
    });
}

Ret QorHardDrive::createAssignedHotSpare(LogicalDrive* logicalDrive)
{
    return runFsaCall("QorHardDrive::createAssignedHotSpare(LogicalDrive *)", SourceFile, __LINE__, this,
                      [&](FsaCallScope& scope) {
                          // Tested apart from containerOf, which also returns null for a null
                          // object, so that the two mistakes are reported with different texts.
                          if (logicalDrive == nullptr) {
                              scope.badParameter(__LINE__, "pLogicalDriveIN==NULL", 0);
                              return;
                          }
                          const tag_FSA_CONTAINER* container = containerOf(logicalDrive);
                          if (container == nullptr) {
                              scope.badParameter(__LINE__, "pLogicalDriveIN parameter is not an QorBasicLogicalDrive", 0);
                              return;
                          }
                          SpareCalls spare(scope, *this);
                          // The container is resolved before this chain starts, so an unsuitable
                          // logical drive is refused before a handle is opened or the drive is
                          // prepared.
                          spare.attachment(__LINE__, NoAttachment) && spare.handle(__LINE__) &&
                              spare.prepare(__LINE__) && spare.failover(__LINE__, container, FSA_FF_ADDFAILOVER);
                      });
}

// Earlier logical drives keep the spare when a later address fails.
Ret QorHardDrive::createAssignedHotSpare(const AddrCollection& targets, EnumSpareType type)
{
    return runFsaCallOrFramework(
        "QorHardDrive::createAssignedHotSpare(const AddrCollection &)", SourceFile, __LINE__, this,
        [&](FsaCallScope& scope) {
            SpareCalls spare(scope, *this);
            // Preparation happens once, ahead of the loop. An empty collection therefore still
            // prepares the drive and then assigns nothing.
            if (!(spare.attachment(__LINE__, NoAttachment) && spare.handle(__LINE__) && spare.prepare(__LINE__)))
                return;
            for (unsigned long i = 0; i < targets.getAddrCount(); ++i) {
                // Addresses are resolved one at a time between the calls. With three targets of
                // which the second is not a suitable logical drive, the first gets the spare, the
                // second is reported and the third is not tried.
                const tag_FSA_CONTAINER* container = containerOf(targetOf(*this, targets.getAddr(i)));
                if (container == nullptr) {
                    scope.badParameter(__LINE__, "pQorLogical==NULL", 0);
                    return;
                }
                if (!spare.failover(__LINE__, container, FSA_FF_ADDFAILOVER))
                    return;
            }
        },
        onFrameworkDrive(*this, [&] { return QorFrameworkSpares::createAssigned(*this, targets, type); }));
}

// Every address is checked before anything is changed.
Ret QorHardDrive::deleteAssignedHotSpare(const AddrCollection& targets)
{
    return runFsaCallOrFramework(
        "QorHardDrive::deleteAssignedHotSpare(const AddrCollection &)", SourceFile, __LINE__, this,
        [&](FsaCallScope& scope) {
            // The role is tested first, so a global spare or a drive that is no spare is refused
            // before any address is looked up.
            if (getSpareType() != SPARE_DEDICATED) {
                scope.badParameter(__LINE__, "spareType != SPARE_DEDICATED", getSpareType());
                return;
            }
            // Collects the containers while the addresses are checked; the removal loop below
            // starts after the last one has passed.
            std::vector<const tag_FSA_CONTAINER*> containers;
            for (unsigned long i = 0; i < targets.getAddrCount(); ++i) {
                const tag_FSA_CONTAINER* container = containerOf(targetOf(*this, targets.getAddr(i)));
                if (container == nullptr) {
                    scope.badParameter(__LINE__, "Invalid logical drive specified", 0);
                    return;
                }
                bool protectedBySpare = false;
                // The match is made on container numbers, not on object pointers. Assigned drives
                // without a container description are passed over, and the search ends at the
                // first match.
                for (unsigned long j = 0; j < getAssignedLogicalDriveCount() && !protectedBySpare; ++j) {
                    const tag_FSA_CONTAINER* assigned = containerOf(getAssignedLogicalDrive(j));
                    protectedBySpare = assigned != nullptr && assigned->containerNumber == container->containerNumber;
                }
                if (!protectedBySpare) {
                    scope.badParameter(__LINE__, "Logical drive not protected by spare", 0);
                    return;
                }
                containers.push_back(container);
            }
            SpareCalls spare(scope, *this);
            // Removing an assignment needs no prepare step, unlike the create operations.
            if (!(spare.attachment(__LINE__, NoAttachment) && spare.handle(__LINE__)))
                return;
            for (const tag_FSA_CONTAINER* container : containers) {
                // A refused call ends the loop, and containers handled before it stay without the
                // spare.
                if (!spare.failover(__LINE__, container, FSA_FF_REMOVEFAILOVER))
                    return;
            }
        },
        onFrameworkDrive(*this, [&] { return QorFrameworkSpares::deleteAssigned(*this, targets); }));
}

// Every role in turn: the candidate mark, the global role, then each
// logical drive the drive protects.
Ret QorHardDrive::deleteHotSpare()
{
    return runFsaCallOrFramework(
        "QorHardDrive::deleteHotSpare()", SourceFile, __LINE__, this,
        [&](FsaCallScope& scope) {
            SpareCalls spare(scope, *this);
            if (!(spare.attachment(__LINE__, NoAttachment) && spare.handle(__LINE__)))
                return;
            // isCandidate reads the attachment's device information, so it relies on the
            // attachment step above. A refused removal ends the operation with the later roles
            // still in place.
            if (spare.isCandidate() && !spare.failover(__LINE__, nullptr, FSA_FF_REMOVE_CANDIDATE_SPARE))
                return;
            if (getSpareType() == SPARE_GLOBAL && !spare.failover(__LINE__, nullptr, FSA_FF_REMOVE_GLOBAL_SPARE))
                return;
            for (unsigned long i = 0; i < getAssignedLogicalDriveCount(); ++i) {
                const tag_FSA_CONTAINER* container = containerOf(getAssignedLogicalDrive(i));
                // An assigned drive without a container is skipped here, whereas
                // deleteAssignedHotSpare reports such a target as invalid.
                if (container != nullptr && !spare.failover(__LINE__, container, FSA_FF_REMOVEFAILOVER))
                    return;
            }
        },
        onFrameworkDrive(*this, [&] { return QorFrameworkSpares::deleteFirst(*this); }));
}
