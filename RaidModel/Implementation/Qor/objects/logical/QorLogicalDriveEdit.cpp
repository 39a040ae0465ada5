// Deleting, renaming and re-enabling a logical drive. A framework-family
// drive performs one operation on its own framework device; a firmware-API
// drive makes one container call. The tree keeps the drive as it was
// until it is next built.
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"

#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkCall.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveContainer.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "fsaapi/logical/changes/FsaContainerOps.h"

#include <cstring>

namespace {
// Names the source in the call frames below, paired with __LINE__.
constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorBasicLogicalDrive";
} // namespace

// Both branches address the drive through what this object already holds: `description` names the
// firmware container, frameworkDevice the framework one. Neither branch changes the object itself.
Ret QorBasicLogicalDrive::deleteLogicalDrive()
{
    return runFsaCallOrFramework(
        "QorBasicLogicalDrive::deleteLogicalDrive()", SourceFile, __LINE__, this,
        [&](FsaCallScope& call) {
            FSA_HANDLE handle = call.openWriteHandle(__LINE__);
            if (handle == nullptr)
                return;
            // The container is named by a local copy whose address only has to last for this one
            // call. The deletion takes no operand, hence the null argument.
            const tag_FSA_CONTAINER container = containerOf(description);
            call.check(__LINE__, "FsaContainer(x, x, FSA_CO_DELETE_UNCONDITIONAL, NULL)",
                       FsaContainer(handle, &container, FSA_CO_DELETE_UNCONDITIONAL, nullptr));
        },
        [&](Ret& ret) { performBrisnelOperation(frameworkDevice, "OPERATION_WRITE_DELETE_LOGICAL_DRIVE", {}, ret); });
}

Ret QorBasicLogicalDrive::setName(const char* name)
{
    return runFsaCallOrFramework(
        "QorBasicLogicalDrive::setName()", SourceFile, __LINE__, this,
        [&](FsaCallScope& call) {
            // The name is checked before a handle is opened, so a refused name never reaches the
            // controller.
            if (name == nullptr) {
                call.badParameter(__LINE__, "pNameIN==NULL", 0);
                return;
            }
            const std::size_t length = std::strlen(name);
            // A name of exactly FirmwareLabelLength characters is accepted; only a longer one is
            // refused, and its length is reported with the error.
            if (length > FirmwareLabelLength) {
                call.badParameter(__LINE__, "strlen(pNameIN) too long", static_cast<int>(length));
                return;
            }
            FSA_HANDLE handle = call.openWriteHandle(__LINE__);
            if (handle == nullptr)
                return;
            // The operand is zeroed first, so the bytes after a short name are defined. The copy
            // includes the terminator: "Data" has length 4 and copies 5 bytes. The operand must
            // therefore have room for FirmwareLabelLength + 1 bytes, which matters if either size
            // changes.
            FSA_CONTAINER_OP_ARGS label{};
            std::memcpy(label.bytes, name, length + 1);
            const tag_FSA_CONTAINER container = containerOf(description);
            call.check(__LINE__, "FsaContainer(x,x,FSA_CO_SET_LABEL,x)",
                       FsaContainer(handle, &container, FSA_CO_SET_LABEL, &label));
        },
        [&](Ret& ret) {
            // The framework operation would take a null name as text; it is
            // refused as on the firmware-API path.
            if (name == nullptr) {
                QorOperationChecks::badParameter(SourceFile, __LINE__, ret, "pNameIN==NULL", 0);
                return;
            }
            // The firmware label limit is not applied on this path; the name is handed over at its
            // full length.
            performBrisnelOperation(frameworkDevice, "OPERATION_WRITE_SET_LOGICAL_DRIVE_NAME",
                                    {{"ATTR_NAME_LOGICAL_DRIVE_NAME", Core::AttributeValue(std::string(name))}}, ret);
        });
}

// Only the framework family has an operation for this. On a firmware-API controller the result is
// set to -1 and no handle is opened.
Ret QorBasicLogicalDrive::reenableLogicalDrive()
{
    return runFsaCallOrFramework(
        "QorBasicLogicalDrive::reenableLogicalDrive()", SourceFile, __LINE__, this,
        [&](FsaCallScope& call) { call.result().ReturnCode = -1; },
        [&](Ret& ret) {
            performBrisnelOperation(frameworkDevice, "OPERATION_WRITE_REENABLE_LOGICAL_DRIVE", {}, ret);
        });
}
