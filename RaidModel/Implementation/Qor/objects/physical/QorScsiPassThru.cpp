// SCSI and ATA pass-through of an attached device: through the firmware
// API's SCSI and ATA calls for a firmware-API controller, through the
// framework device's SCSI read or write operation for a framework-family
// controller.
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"

#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorScsiCommand.h"
#include "RaidLib/commands/SATACommand.h"
#include "RaidLib/commands/SCSICommand.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaWriteHandleGrabber.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorAttachedDevice.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorReturnCodes.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "core/attributes/Attribute.h"
#include "core/attributes/AttributeValue.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/operations/OperationReturn.h"
#include "fsaapi/device/passthrough/FsaScsiPassThrough.h"
#include "fsaapi/fibrequests/FsaFibRequests.h"
#include "transport/commands/CommandRequests.h"
#include "transport/commands/ExchangeOutcome.h"
#include "transport/passthrough/SrbOutcome.h"
#include "common/records/NormalisedSense.h"
#include "common/records/aacraid/AacSrbStatus.h"

#include <linux/cciss_defs.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorPhysicalDeviceAttach";
constexpr const char* ReadScsiCommand = "OPERATION_READ_SCSI_COMMAND";
constexpr const char* WriteScsiCommand = "OPERATION_WRITE_SCSI_COMMAND";
constexpr const char* ScsiCommandArgument = "ATTR_NAME_SCSI_COMMAND";
constexpr const char* StatusSuccess = "ATTR_VALUE_STATUS_SUCCESS";
constexpr const char* NotAScsiDevice = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_SCSI_DEVICE";
constexpr uint32_t FrameworkTimeoutSeconds = 60;
namespace Srb = StructureLayouts::AacLayout::SrbStatus;
namespace ScsiStatus = StructureLayouts::ScsiStatus;
// Command statuses of the framework's request.
using Interface::SysMod::Command::DataOverrunStatus;
using Interface::SysMod::Command::DataUnderrunStatus;

// What one direction of a command means for both paths.
struct DirectionRule {
    bool readBuffer;   // the data buffer is the read buffer (else the write buffer)
    bool hasData;
    uint32_t fsaDirection; // 0 none, 1 from the device, 2 to the device
    bool writeOperation;
    Interface::SysMod::Command::EnTransferType transfer;
};

constexpr DirectionRule DirectionRules[] = {
    {true, true, 1, false, Interface::SysMod::Command::TransferIn},   // 0
    {false, true, 2, true, Interface::SysMod::Command::TransferOut},  // 1
    {true, true, 1, true, Interface::SysMod::Command::TransferInOut}, // 2
    {false, true, 2, true, Interface::SysMod::Command::TransferOut},  // 3
    {true, true, 1, false, Interface::SysMod::Command::TransferIn},   // 4
    {true, false, 0, false, Interface::SysMod::Command::TransferNone}, // 5
    {true, false, 0, false, Interface::SysMod::Command::TransferNone}, // 6
};

const DirectionRule& directionRule(EnumDirection direction)
{
    const unsigned index = static_cast<unsigned>(direction);
    return DirectionRules[index < sizeof DirectionRules / sizeof DirectionRules[0] ? index : 5];
}

// "<label>" and up to `count` bytes of `bytes`, each "%02x", one blank
// apart.
void dumpBytes(const char* label, const unsigned char* bytes, unsigned long count)
{
    std::string line = label;
    char hex[4];
    for (unsigned long i = 0; i < count; ++i) {
        std::snprintf(hex, sizeof hex, i == 0 ? "%02x" : " %02x", bytes[i]);
        line += hex;
    }
    QorExtraErrorPrintf("%s", line.c_str());
}

// The call needs a handle opened for reading and writing.
bool needsWriteHandle(FSA_STATUS status) { return status == FSA_STS_NEEDS_READ_WRITE; }

// The device's status byte; a value that cannot be one is no good status.
uint8_t targetStatus(uint32_t status) { return static_cast<uint8_t>(status > 0xFF ? 0xFF : status); }

// The outcome of an exchange that came back. The ATA registers a pass-
// through asks for come back as CHECK CONDITION with RECOVERED ERROR,
// 00h/1Dh (ATA pass-through information available): the command ended well
// and that status carries its answer, so the exchange is judged as one the
// device answered GOOD, with the transport's word for that status.
// `sense` is what arrived of it.
Interface::SysMod::Command::ExchangeOutcome answeredOutcome(uint16_t commandStatus, uint8_t deviceStatus,
                                                            uint32_t asked, uint32_t moved,
                                                            const StructureLayouts::Sense::NormalisedSense& sense)
{
    const bool registersAnswer =
        deviceStatus == ScsiStatus::CheckCondition &&
        (commandStatus == CMD_SUCCESS || commandStatus == CMD_TARGET_STATUS) &&
        sense.ataInformationAvailable();
    if (registersAnswer)
        return Interface::SysMod::Command::exchangeOutcome(true, CMD_SUCCESS, ScsiStatus::Good, asked, moved);
    return Interface::SysMod::Command::exchangeOutcome(true, commandStatus, deviceStatus, asked, moved);
}

} // namespace

bool QorPhysicalDeviceAttach::missingDeviceOrChannel(Ret& ret) const
{
    if (pDevice != nullptr && pChannel != nullptr)
        return false;
    QorOperationChecks::badParameter(SourceFile, __LINE__, ret,
                                     pDevice == nullptr ? "pDevice==NULL" : "pChannel==NULL");
    return true;
}

void QorPhysicalDeviceAttach::doScsiPassThru(SCSICommand& command, Ret& ret)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorPhysicalDeviceAttach::doScsiPassThru()");
    ret.ReturnCode = 0;
    if (missingDeviceOrChannel(ret))
        return;
    const DirectionRule& rule = directionRule(command.getDirection());
    Buffer& buffer = rule.readBuffer ? command.getReadData() : command.getWriteData();
    unsigned char* data = rule.hasData ? buffer.data : nullptr;
    const uint32_t length = rule.hasData ? static_cast<uint32_t>(buffer.length) : 0;

    Buffer& sense = command.getSenseData();
    const bool senseWanted = sense.length != 0;
    if (senseWanted)
        sense.Clear();
    command.setSenseReceived(0);

    Adapter* controller = pChannel->getAdapter();
    if (controller == nullptr) {
        ret.ReturnCode = 6;
        return;
    }
    uint32_t limit = controller->getMaxPassthroughBufferSize();
    if (limit == 0)
        limit = DefaultPassthroughLimit;
    if (rule.hasData && buffer.length > limit) {
        fsaApiError(SourceFile, __LINE__, ret, "dataLength is greater than getMaxPassthroughBufferSize()",
                    PassthroughTooLong);
        QorExtraErrorPrintf("dataLength: %d\tgetMaxPassthroughBufferSize(): %d", static_cast<int>(buffer.length),
                            static_cast<int>(limit));
        ret.UnsignedReturnValue = limit;
        return;
    }
    if (!isBrisnelController(controller))
        fsaScsiPassThru(command, data, length, rule.fsaDirection, senseWanted, ret);
    else
        frameworkScsiPassThru(command, data, length, ret);
}

void QorPhysicalDeviceAttach::fsaScsiPassThru(SCSICommand& command, unsigned char* data, uint32_t length,
                                              uint32_t direction, bool senseWanted, Ret& ret)
{
    Buffer& cdb = command.getCdb();
    Buffer& sense = command.getSenseData();
    uint32_t transferred = length;
    uint32_t senseLength = 0;
    uint32_t scsiStatus = 0;
    uint32_t srbStatus = 0;
    FSA_STATUS status;
    {
        StorDebugTracer inner(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                              "QorPhysicalDeviceAttach::doScsiPassThru() calling FsaSendScsiCommand()");
        auto send = [&](FSA_HANDLE handle) {
            transferred = length;
            return FsaSendScsiCommand(handle, &devInfo.device, static_cast<uint32_t>(cdb.length), cdb.data,
                                      &transferred, data, length, direction, senseWanted ? 1 : 0, &senseLength,
                                      sense.data, static_cast<uint32_t>(sense.length), &scsiStatus, &srbStatus);
        };
        status = send(pQorAdapter != nullptr ? pQorAdapter->getAdapterHandle() : nullptr);
        // A command that may change the device is refused on the
        // controller's read handle: it goes once more on a read-write
        // handle held for this call only.
        if (needsWriteHandle(status)) {
            FsaWriteHandleGrabber grabber(pDevice, nullptr);
            if (grabber.getHandle() != nullptr)
                status = send(grabber.getHandle());
        }
    }
    command.setScsiStatus(scsiStatus);
    command.setSrbStatus(srbStatus);
    command.setTransferred(status == FSA_STS_SUCCESS ? std::min(transferred, length) : 0);
    // The count the call gave back, within the room: a command that asked
    // for no sense took none.
    command.setSenseReceived(senseWanted ? std::min(senseLength, static_cast<uint32_t>(sense.length)) : 0);
    const uint32_t senseKey = command.receivedSense().key;
    if (status == FSA_STS_SUCCESS) {
        // The SRB status, the device's status and the bytes moved make one
        // outcome: only success, or a read's data under-run handing on the
        // bytes that came, is done.
        const uint32_t moved = std::min(transferred, length);
        const Interface::SysMod::Command::ExchangeOutcome outcome = answeredOutcome(
            Core::SysMod::commandStatusOfSrb(static_cast<uint8_t>(srbStatus), moved, length, targetStatus(scsiStatus)),
            targetStatus(scsiStatus), length, moved, command.receivedSense());
        if (!Interface::SysMod::Command::exchangeSucceeded(directionRule(command.getDirection()).transfer, outcome)) {
            QorErrorPrintf(SourceFile, __LINE__, "FsaSendScsiCommand(),srbStatus = %x scsiStatus = %x", srbStatus,
                           scsiStatus);
            ret.ReturnCode = -10;
            dumpCommand(command, senseKey);
        }
        return;
    }
    fsaApiError(SourceFile, __LINE__, ret, "FsaSendScsiCommand()", status);
    ret.ReturnCode = 6;
    dumpCommand(command, senseKey);
}

void QorPhysicalDeviceAttach::frameworkScsiPassThru(SCSICommand& command, unsigned char* data, uint32_t length,
                                                    Ret& ret)
{
    Common::shared_ptr<Core::Device> device;
    if (pDevice->isInstanceOf("QorHardDrive"))
        device = static_cast<const QorHardDrive*>(pDevice)->getDevicePtr();
    else if (const QorAttachedDevice* source = dynamic_cast<const QorAttachedDevice*>(pDevice))
        device = source->frameworkCommandDevice();
    const DirectionRule& rule = directionRule(command.getDirection());
    const char* operationName = rule.writeOperation ? WriteScsiCommand : ReadScsiCommand;
    if (!device || !device->hasOperation(operationName)) {
        // A device that neither offers the operation nor says why is not
        // one the command reached either: -9 in both cases.
        if (device && device->hasUnavailableOperationReason(operationName)) {
            Common::shared_ptr<Core::AttributeSource> reason = device->getUnavailableOperationReason(operationName);
            if (reason && reason->getValueFor("ATTR_NAME_UNAVAILABLE_REASON") == NotAScsiDevice)
                std::fputs("Not a scsi device\n", stdout);
        }
        ret.ReturnCode = -9;
        return;
    }

    Buffer& cdb = command.getCdb();
    Buffer& sense = command.getSenseData();
    Interface::SysMod::Command::SCSIRequest request;
    request.transfer = rule.transfer;
    request.timeout = FrameworkTimeoutSeconds;
    request.cdb = cdb.data;
    request.cdbLength = static_cast<uint8_t>(cdb.length > 255 ? 255 : cdb.length);
    request.data = data;
    request.dataLength = length;
    request.sense = sense.data;
    request.senseLength = static_cast<uint32_t>(sense.length);
    QorScsiCommand scsi;
    scsi.setRequest(request);

    Common::shared_ptr<Core::DeviceOperation> operation = device->getOperation(operationName);
    std::string status;
    if (operation) {
        operation->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_ABSOLUTE,
            Core::Attribute(ScsiCommandArgument, Core::AttributeValue(static_cast<ScsiCommand*>(&scsi)))));
        status = device->perform(operation).getValueFor("ATTR_NAME_STATUS");
    }
    // The statuses are the ones of the request the operation ran, not of
    // the copy made above.
    const Interface::SysMod::Command::SCSIRequest& ran = scsi.Request();
    uint32_t srbStatus = ran.commandStatus;
    const uint32_t scsiStatus = ran.scsiStatus;
    const uint32_t moved = rule.hasData ? std::min(ran.dataLength, length) : 0;
    command.setSenseReceived(std::min(ran.senseReturned, static_cast<uint32_t>(sense.length)));
    // A read is judged by the bytes it brought back; a write needs plain
    // success and every byte taken.
    const Interface::SysMod::Command::ExchangeOutcome outcome =
        answeredOutcome(ran.commandStatus, targetStatus(scsiStatus), length, moved, command.receivedSense());
    const bool whole = Interface::SysMod::Command::exchangeSucceeded(rule.transfer, outcome);
    // The operation fails a command whose device status is not GOOD: the
    // registers' answer is one all the same.
    const bool registersAnswer = scsiStatus != ScsiStatus::Good && outcome.scsiStatus == ScsiStatus::Good;
    const bool succeeded = status == StatusSuccess || (operation && registersAnswer);
    if (succeeded && (srbStatus == 0 || srbStatus == DataUnderrunStatus || srbStatus == DataOverrunStatus))
        srbStatus = whole ? Srb::Success : Srb::DataOverrun;
    command.setScsiStatus(scsiStatus);
    command.setSrbStatus(srbStatus);
    command.setTransferred(succeeded ? moved : 0);
    if (!succeeded) {
        QorErrorPrintf(SourceFile, __LINE__, "%s: %s, scsiStatus = %x commandStatus = %x", operationName,
                       status.empty() ? "not performed" : status.c_str(), static_cast<unsigned>(scsiStatus),
                       static_cast<unsigned>(ran.commandStatus));
        if (scsiStatus != 0) {
            ret.ReturnCode = -10;
        } else {
            ret.ReturnCode = -5;
            ret.APIReturnCode = static_cast<int32_t>(getFsaReturnCode(status));
        }
    } else if (!whole) {
        QorErrorPrintf(SourceFile, __LINE__, "Transfer of %u bytes ended in part: %u moved, command status %u",
                       static_cast<unsigned>(length), static_cast<unsigned>(moved),
                       static_cast<unsigned>(ran.commandStatus));
        ret.ReturnCode = -10;
    }
    // Every failure above wrote its error line: the dump follows it.
    if (!succeeded || !whole)
        dumpCommand(command, command.receivedSense().key);
}

void QorPhysicalDeviceAttach::dumpCommand(const SCSICommand& command, uint32_t senseKey) const
{
    QorExtraErrorPrintf("Scsi Status : %d, srb status : %d, senseKey : %d", static_cast<int>(command.getScsiStatus()),
                        static_cast<int>(command.getSrbStatus()), static_cast<int>(senseKey));
    const Addr& address = pDevice->getAddr();
    QorExtraErrorPrintf("Adapter: %d,  Bus: %d,  ID: %d", static_cast<int>(address.getAdapterID()),
                        static_cast<int>(address.getChannelID()), static_cast<int>(address.getDeviceID()));
    const Buffer& cdb = command.getCdb();
    unsigned long shown = 0;
    for (unsigned long size : {16ul, 12ul, 10ul, 6ul}) {
        if (cdb.length >= size) {
            shown = size;
            break;
        }
    }
    if (shown != 0)
        dumpBytes("CDB: ", cdb.data, shown);
    if (command.getReadData().length >= 16)
        dumpBytes("Read Data: ", command.getReadData().data, 16);
    // A password block stays out of the log.
    if (command.getWriteData().length >= 16 && !command.isSecret())
        dumpBytes("Write Data: ", command.getWriteData().data, 16);
    const Buffer& sense = command.getSenseData();
    if (sense.length >= 18) {
        QorExtraErrorPrintf("Sense Data Size = %02d", static_cast<int>(sense.length));
        // Bytes 0 to 22, as far as the buffer holds them.
        dumpBytes("Sense Data: ", sense.data, sense.length < 23 ? static_cast<unsigned long>(sense.length) : 23);
        const StructureLayouts::Sense::NormalisedSense decoded = command.receivedSense();
        QorExtraErrorPrintf("Request Sense: ErrorCode=0x%02x, SenseKey=0x%02x, ASC=0x%02x, ASCQ=0x%02x, "
                            "fruCode=0x%02x, SenseKeySpecific=0x%06x",
                            decoded.responseCode, decoded.key, decoded.asc, decoded.ascq, decoded.fru,
                            (decoded.specific[0] << 16) | (decoded.specific[1] << 8) | decoded.specific[2]);
    }
}

void QorPhysicalDeviceAttach::doSataPassThru(SATACommand& command, Ret& ret)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorPhysicalDeviceAttach::doSataPassThru()");
    ret.ReturnCode = 0;
    if (missingDeviceOrChannel(ret))
        return;
    FSA_ATA_REGISTERS registers{};
    const unsigned taken = command.isExtended() ? sizeof registers.registers : 8;
    std::memcpy(registers.registers, command.getRegisters(), taken);
    registers.is48Bit = command.isExtended() ? 1 : 0;

    Buffer* buffer = nullptr;
    uint32_t direction = FSA_ATA_NO_DATA;
    if (command.getDirection() == 0) {
        buffer = &command.getReadData();
        direction = FSA_ATA_FROM_DEVICE;
    } else if (command.getDirection() == 1) {
        buffer = &command.getWriteData();
        direction = FSA_ATA_TO_DEVICE;
    }
    void* data = nullptr;
    uint32_t length = 0;
    if (buffer != nullptr && buffer->length != 0 && buffer->data != nullptr) {
        data = buffer->data;
        length = static_cast<uint32_t>(buffer->length);
    }
    const uint32_t asked = length;
    const FSA_ATA_REGISTERS sentRegisters = registers;
    auto send = [&](FSA_HANDLE handle) {
        registers = sentRegisters;
        length = asked;
        return FsaSendATACommand(handle, &devInfo.device, &registers, static_cast<uint32_t>(command.getProtocol()),
                                 direction, static_cast<uint32_t>(command.getControlBits()), data, &length);
    };
    FSA_STATUS status = send(pQorAdapter != nullptr ? pQorAdapter->getAdapterHandle() : nullptr);
    if (needsWriteHandle(status)) {
        FsaWriteHandleGrabber grabber(pDevice, nullptr);
        if (grabber.getHandle() != nullptr)
            status = send(grabber.getHandle());
    }
    if (status == FSA_STS_SUCCESS) {
        if (command.getDirection() == 0 && length < command.getReadData().length && length <= asked) {
            fsaApiError(SourceFile, __LINE__, ret, "FsaSendATACommand()", 5);
            ret.UnsignedReturnValue = length;
        }
        return;
    }
    if (status == 31) {
        QorOperationChecks::notSupported(SourceFile, __LINE__, ret, "FsaSendATACommand", 31);
        return;
    }
    fsaApiError(SourceFile, __LINE__, ret, "FsaSendATACommand()", status);
}
