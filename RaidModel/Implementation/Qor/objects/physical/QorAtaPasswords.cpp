// A drive's ATA security password, set and cleared on both families. A
// framework-family drive is asked its security state (IDENTIFY DEVICE word
// 85, bit 1: a password is set) and sent SECURITY SET PASSWORD or
// SECURITY DISABLE PASSWORD through ATA PASS-THROUGH (16) (a clear that
// the standard block leaves undone is tried once with the older block
// layout); a firmware-API drive gets the firmware's password request
// (device operation 105). The password is the user's: it is passed on,
// never kept, traced or written to a log, and one the security block
// cannot hold (more than 32 characters) or an empty one is refused before
// anything is sent.
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"

#include "RaidLib/types/Buffer.h"
#include "common/records/NormalisedSense.h"
#include "RaidLib/commands/SCSICommand.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorAttachmentCalls.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "fsaapi/device/tasks/FsaStorageDevice2.h"
#include "transport/records/ata/AtaIdentifyLayout.h"

#include <cstring>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorHardDrive";
constexpr uint32_t PasswordOperation = 105;
constexpr unsigned long SecurityWord = StructureLayouts::AtaIdentifyLayout::word("CommandSetsEnabled");
constexpr unsigned long PasswordSetBit = 0x2;
constexpr int32_t PasswordExists = 704;
constexpr int32_t NoPassword = 705;
constexpr int32_t WrongPassword = 706;

bool passwordFits(const char* password, Ret& ret)
{
    // An empty password would go out as the all-zero block.
    const size_t length = password != nullptr ? strnlen(password, SCSICommand::MaxAtaPasswordLength + 1) : 0;
    if (length >= 1 && length <= SCSICommand::MaxAtaPasswordLength)
        return true;
    QorOperationChecks::badParameter(SourceFile, __LINE__, ret, "The password must be 1 to 32 characters");
    return false;
}

// The sense key, code and qualifier of the fixed or descriptor sense that
// arrived.
void senseFields(const SCSICommand& command, Ret& ret)
{
    const StructureLayouts::Sense::NormalisedSense normalised = command.receivedSense();
    ret.SenseKey = normalised.key;
    ret.SenseCode = normalised.asc;
    ret.SenseCodeQualifier = normalised.ascq;
}

// The pass-through's outcome: a clean send is a fresh success; a CHECK
// CONDITION with sense is -5 with the qualifier; anything else stands.
Ret judged(const SCSICommand& command, const Ret& sent)
{
    if (sent.ReturnCode == 0 && command.getScsiStatus() == 0)
        return Ret(0);
    if (command.getScsiStatus() == StructureLayouts::ScsiStatus::CheckCondition && command.getSenseData() != Buffer()) {
        Ret ret = sent;
        ret.ReturnCode = -5;
        senseFields(command, ret);
        QorErrorPrintf(SourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***", "Additional Sense code",
                       ret.SenseCode);
        QorErrorPrintf(SourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***",
                       "Additonal Sense Code Qualifier", ret.SenseCodeQualifier);
        ret.APIReturnCode = ret.SenseCodeQualifier;
        return ret;
    }
    return sent;
}

} // namespace

bool QorHardDrive::passwordSet()
{
    unsigned long word = 0;
    GetSataIdentifyWord(SecurityWord, &word);
    return (word & PasswordSetBit) != 0;
}

Ret QorHardDrive::firmwarePassword(const char* password, bool set)
{
    Ret ret(0);
    runGuardedFsaBody(SourceFile, __LINE__, this, ret, [&](FsaCallScope& scope) {
        FSA_HANDLE handle = nullptr;
        QorPhysicalDeviceAttach* attachment =
            attachmentForWrite(scope, *this, "Hard drive object had no attachment", __LINE__, handle);
        if (attachment == nullptr)
            return;
        FSA_SDO_DATA data;
        std::memset(&data, 0, sizeof data);
        data.operation = PasswordOperation;
        data.text = password;
        uint32_t flag = set ? 1 : 0;
        const FSA_STATUS status =
            FsaStorageDevice2(handle, &attachment->getDevInfo().device, PasswordOperation, &data, &flag);
        if (status == FSA_STS_SUCCESS)
            return;
        int32_t code = status;
        if (set && status == 703)
            code = PasswordExists;
        else if (!set && status == FSA_STS_BAD_PARAMETER)
            code = NoPassword;
        fsaApiError(SourceFile, __LINE__, ret, "FsaStorageDevice2(x,x,x,x,x)", code);
    });
    return ret;
}

Ret QorHardDrive::setATASecurePassword(const char* password)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorHardDrive::setATASecurePassword()");
    Ret ret(0);
    if (!passwordFits(password, ret))
        return ret;
    if (!isBrisnelController(m_pQorAdapter))
        return firmwarePassword(password, true);
    if (passwordSet()) {
        ret.ReturnCode = -5;
        ret.APIReturnCode = PasswordExists;
        return ret;
    }
    SCSICommand command;
    if (!command.initAtaPassthroughSetPassword(password)) {
        passwordFits(nullptr, ret);
        return ret;
    }
    return judged(command, scsiPassThruCommand(command));
}

Ret QorHardDrive::clearATASecurePassword(const char* password)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorHardDrive::clearATASecurePassword()");
    Ret ret(0);
    if (!passwordFits(password, ret))
        return ret;
    if (!isBrisnelController(m_pQorAdapter))
        return firmwarePassword(password, false);
    if (!passwordSet()) {
        ret.ReturnCode = -5;
        ret.APIReturnCode = NoPassword;
        return ret;
    }
    // The standard block first. A drive that still reports a password
    // after it holds another one, or was locked by an older release, which
    // placed the text one byte early: it is asked once more with that block
    // (which no 32-character password can have been set with). Only when
    // the drive then still reports a password was the password wrong. Each
    // command wipes its block as it goes out of scope.
    using DisableBlock = bool (SCSICommand::*)(const char*);
    const DisableBlock blocks[] = {&SCSICommand::initAtaPassthroughDisablePassword,
                                   &SCSICommand::initAtaPassthroughDisablePasswordEarlyBlock};
    for (const DisableBlock build : blocks) {
        SCSICommand command;
        if (!(command.*build)(password)) {
            if (build == blocks[0]) {
                passwordFits(nullptr, ret);
                return ret;
            }
            break;
        }
        const Ret sent = scsiPassThruCommand(command);
        if (!passwordSet())
            return judged(command, sent);
    }
    ret.ReturnCode = -5;
    ret.APIReturnCode = WrongPassword;
    return ret;
}
