#include "transport/passthrough/CommandDispatch.h"

#include "common/records/ScsiStatusAndSenseKeys.h"
#include "common/text/Conversion.h"
#include "transport/commands/ExchangeOutcome.h"
#include "transport/passthrough/ATACommandHandler.h"
#include "transport/passthrough/BMICCommandHandler.h"
#include "transport/passthrough/CSMICommandHandler.h"
#include "transport/passthrough/CommandLog.h"
#include "transport/passthrough/DispatchPaths.h"
#include "transport/handles/DeviceAddress.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/passthrough/LogicalIOCommandHandler.h"
#include "transport/passthrough/NVMECommandHandler.h"
#include "transport/passthrough/SCSICommandHandler.h"
#include "transport/handles/StorageAdapterType.h"
#include "transport/TransportLog.h"

#include <algorithm>
#include <cstring>
#include <linux/cciss_defs.h>

namespace Core {
namespace SysMod {

using namespace Interface::SysMod::Command;
using namespace Interface::SysMod::Discovery;

namespace {

constexpr uint32_t AtaSenseLength = 64;
namespace ScsiStatus = StructureLayouts::ScsiStatus;

uint16_t adapterKind(const PropertyTable& table)
{
    return adapterKindOf(table);
}

// Whether an ATA command carried as ATA PASS-THROUGH moved its data as a
// transfer must: the SCSI status was judged from the sense (a CHECK
// CONDITION is what the CDB asks for), so only the transport's status and
// the bytes moved are left to judge. The target status a CHECK CONDITION
// brings on the cciss path is not a transport failure.
bool ataDataMoved(EnTransferType transfer, uint16_t commandStatus, uint32_t asked, uint32_t moved)
{
    const uint16_t transportStatus = commandStatus == CMD_TARGET_STATUS ? 0 : commandStatus;
    return exchangeSucceeded(transfer, exchangeOutcome(true, transportStatus, 0, asked, moved));
}

// SCSI to the LUN a "CISS:" or "BMIC:" address names, through the cciss
// pass-through.
bool sendCissAddressed(OpenDeviceNode& node, const std::string& address, SCSIRequest& request)
{
    if (address.size() <= AddressPrefixLength) {
        transportLog(LogMask::Scsi, "Invalid or empty CISS address. Command failed.");
        request.commandStatus = InvalidAddressStatus;
        return false;
    }
    unsigned char lun[8];
    if (addressHasForm(address, "CISS"))
        lunFromCissAddress(address, lun);
    else
        lunFromBmicAddress(address, lun);
    uint32_t error = 0;
    bool sent = false;
    if (request.transfer == TransferMessageRead || request.transfer == TransferMessageWrite) {
        sent = sendCissPassthruMessage(node, lun, request.transfer, request.cdb, request.cdbLength, request.timeout,
                                       request.commandStatus, error);
        request.scsiStatus = 0;
    } else {
        // The residual comes back as the bytes moved, which the record
        // judges and decodes: a short answer is never taken as whole.
        uint32_t moved = 0;
        sent = sendCissPassthruCommand(node, lun, request.transfer, request.cdb, request.cdbLength, request.timeout,
                                       request.data, request.dataLength, request.sense, request.senseLength,
                                       request.scsiStatus, request.commandStatus, error, &moved,
                                       &request.senseReturned);
        if (sent && movesData(request.transfer))
            request.dataLength = moved;
    }
    request.lowLevelError = error;
    return sent;
}

// SCSI to the phy and SAS address a "CSMI:" address names. False without
// writing anything for an address without the colon after its phy.
bool sendCsmiAddressed(OpenDeviceNode& node, const std::string& address, SCSIRequest& request)
{
    const CsmiAddressParts parts = splitCsmiAddress(address);
    if (!parts.hasColon)
        return false;
    if (parts.phy.empty()) {
        transportLog(LogMask::Scsi, "Invalid or empty CSMI address. Command failed.");
        request.commandStatus = InvalidAddressStatus;
        return false;
    }
    CSMIAddress target;
    csmiAddressFromText(address, target);
    CSMICommandHandler csmi(false);
    const bool sent = csmi.SendCSMISSPPassthruCommand(node, request.transfer, target, request.cdb, request.cdbLength,
                                                      request.data, request.dataLength, request.sense,
                                                      request.senseLength, request.scsiStatus);
    request.commandStatus = 0;
    request.lowLevelError = csmi.error;
    request.senseReturned = csmi.senseReturned;
    return sent;
}

DispatchHandler handlerFor(DispatchCommand command, PropertyTable& table)
{
    return dispatchPathFor(command, adapterKind(table), table[HandleField::Address],
                           table[HandleField::InterfaceType])
        .handler;
}

} // namespace

bool SendSCSICommandEx(OpenDeviceNode& node, PropertyTable& table, SCSIRequest& request)
{
    const bool logging = CheckCommandLogActive();
    if (logging)
        BeginLogSCSICommand(&request);
    request.senseReturned = 0;
    const uint16_t kind = adapterKind(table);
    const std::string& address = table[HandleField::Address];
    bool result = false;
    switch (handlerFor(DispatchCommand::Scsi, table)) {
    case DispatchHandler::ScsiHandler: {
        SCSICommandHandler scsi;
        uint32_t senseLength = request.senseLength;
        result = scsi.SendSCSICommand(node, kind, address, table[HandleField::ParentAddress],
                                      table[HandleField::DeviceType], request.transfer, request.cdb,
                                      request.cdbLength, request.data, request.dataLength, request.timeout,
                                      request.sense, senseLength, request.scsiStatus);
        request.commandStatus = scsi.commandStatus;
        request.lowLevelError = scsi.error;
        request.senseReturned = scsi.senseReturned;
        break;
    }
    case DispatchHandler::CissAddressed:
        result = sendCissAddressed(node, address, request);
        break;
    case DispatchHandler::CsmiAddressed:
        result = sendCsmiAddressed(node, address, request);
        break;
    case DispatchHandler::BmicHandler:
    case DispatchHandler::LogicalIoHandler:
    case DispatchHandler::AtaAsScsi:
    case DispatchHandler::AtaOverSgIo:
    case DispatchHandler::AtaNative:
    case DispatchHandler::None:
        break; // not a SCSI path: nothing is sent or written
    }
    if (logging)
        EndLogSCSICommand(result, &request);
    return result;
}

bool SendBMICCommandEx(OpenDeviceNode& node, PropertyTable& table, BMICRequest& request)
{
    const bool logging = CheckCommandLogActive();
    if (logging)
        BeginLogBMICCommand(&request);
    BMICCommandHandler bmic;
    const bool result = handlerFor(DispatchCommand::Bmic, table) == DispatchHandler::BmicHandler &&
                        bmic.SendBMICCommand(node, adapterKind(table), table[HandleField::Address], request.transfer,
                                             request.opcode, request.driveIndex, request.block, request.data,
                                             request.dataLength, request.timeout, request.sense, request.senseLength,
                                             request.scsiStatus, request.commandStatus, request.blockCount,
                                             request.received);
    request.lowLevelError = bmic.error;
    request.senseReturned = bmic.senseReturned;
    if (logging)
        EndLogBMICCommand(result, &request, 0);
    return result;
}

bool SendATACommandEx(OpenDeviceNode& node, PropertyTable& table, ATARequest& request)
{
    request.senseReturned = 0;
    const std::string& address = table[HandleField::Address];
    unsigned char cdb[16];
    ATACommandHandler::ConvertToSCSIRequest(request, cdb, sizeof cdb);
    const DispatchHandler handler = handlerFor(DispatchCommand::Ata, table);
    if (handler == DispatchHandler::AtaAsScsi) {
        unsigned char sense[AtaSenseLength] = {};
        SCSIRequest scsi;
        scsi.transfer = request.transfer;
        scsi.timeout = request.timeout;
        scsi.cdb = cdb;
        scsi.cdbLength = sizeof cdb;
        scsi.data = request.data;
        scsi.dataLength = request.dataLength;
        scsi.sense = sense;
        scsi.senseLength = AtaSenseLength;
        const uint32_t asked = movesData(request.transfer) ? request.dataLength : 0;
        const bool sent = SendSCSICommandEx(node, table, scsi);
        // Only the sense bytes the path delivered are judged and decoded.
        const uint32_t senseDelivered = std::min(scsi.senseReturned, AtaSenseLength);
        request.scsiStatus = scsi.scsiStatus;
        request.lowLevelError = scsi.lowLevelError;
        if (sent && movesData(request.transfer))
            request.dataLength = scsi.dataLength; // the bytes moved
        // The CDB asks for a check condition: success is CHECK CONDITION with
        // sense data that shows no ATA error, and the data moved as judged
        // for any transfer. Any other status (BUSY, TASK SET FULL,
        // RESERVATION CONFLICT, GOOD) means the device never returned the
        // registers.
        const bool result = sent && scsi.scsiStatus == ScsiStatus::CheckCondition &&
                            ATACommandHandler::CheckSenseData(sense, senseDelivered) &&
                            ataDataMoved(request.transfer, scsi.commandStatus, asked, scsi.dataLength);
        if (request.sense != nullptr) {
            std::memcpy(request.sense, sense, std::min(request.senseLength, AtaSenseLength));
            request.senseReturned = std::min(request.senseLength, senseDelivered);
        }
        ATACommandHandler::DecodeResult(sense, senseDelivered, request);
        return result;
    }
    if (handler == DispatchHandler::AtaOverSgIo) {
        unsigned char sense[AtaSenseLength] = {};
        uint32_t senseLength = AtaSenseLength;
        SCSICommandHandler scsi;
        const uint32_t asked = movesData(request.transfer) ? request.dataLength : 0;
        const bool sent = scsi.SendSCSICommand(node, StorageAdapterGeneric, address, table[HandleField::ParentAddress],
                                               table[HandleField::DeviceType], request.transfer, cdb, sizeof cdb,
                                               request.data, request.dataLength, request.timeout, sense,
                                               senseLength, request.scsiStatus);
        request.lowLevelError = scsi.error;
        const uint32_t senseDelivered = std::min(scsi.senseReturned, AtaSenseLength);
        // GOOD status: the device ran it and returned no registers. CHECK
        // CONDITION: the sense decides whether it ran and how it ended.
        bool result = false;
        if (sent && request.scsiStatus == ScsiStatus::Good)
            result = true;
        else if (sent && request.scsiStatus == ScsiStatus::CheckCondition)
            result = ATACommandHandler::CheckSenseData(sense, senseDelivered);
        result = result && ataDataMoved(request.transfer, scsi.commandStatus, asked, request.dataLength);
        if (request.sense != nullptr) {
            std::memcpy(request.sense, sense, std::min(request.senseLength, AtaSenseLength));
            request.senseReturned = std::min(request.senseLength, senseDelivered);
        }
        ATACommandHandler::DecodeResult(sense, senseDelivered, request);
        return result;
    }
    if (handler != DispatchHandler::AtaNative)
        return false;
    ATACommandHandler ata;
    const bool result = ata.SendATACommand(node, request);
    request.lowLevelError = node.error;
    return result;
}

bool SendNVMECommandEx(OpenDeviceNode& node, PropertyTable&, NVMERequest& request)
{
    NVMECommandHandler nvme;
    const bool sent = nvme.SendNVMECommand(node, request.transfer, request.command, request.dataLength, request.data,
                                           request.timeout, request.dataLength);
    request.lowLevelError = nvme.error;
    return sent;
}

bool SendCSMICommandEx(OpenDeviceNode& node, PropertyTable& table, CSMIRequest& request)
{
    const std::string& address = table[HandleField::Address];
    CSMIAddress target;
    if (!addressHasForm(address, "CSMI") || !csmiAddressFromText(address, target))
        return false;
    CSMICommandHandler csmi(false);
    const bool sent = csmi.SendPauseBackgroundActivityCommand(node, target, request.pause);
    request.lowLevelError = csmi.error;
    return sent;
}

bool SendSMPCommandEx(OpenDeviceNode& node, PropertyTable& table, SMPRequest& request)
{
    SCSICommandHandler scsi;
    const bool result = scsi.SendSMPCommand(node, adapterKind(table), table[HandleField::Address],
                                            table[HandleField::ParentAddress], table[HandleField::DeviceType],
                                            request);
    // The node's errno when it did not open; the errno of a send that failed
    // otherwise, so a frame that never left is not read as delivered.
    request.lowLevelError = node.error != 0 ? node.error : result ? 0 : scsi.error;
    return result;
}

bool SendLogicalIOCommandEx(OpenDeviceNode& node, PropertyTable& table, LogicalIORequest& request)
{
    if (handlerFor(DispatchCommand::LogicalIo, table) != DispatchHandler::LogicalIoHandler)
        return false;
    LogicalIOCommandHandler io;
    uint32_t length = request.dataLength;
    const bool result = io.SendLogicalIOCommand(node, adapterKind(table), table[HandleField::Address],
                                                table[HandleField::ParentAddress], request.transfer, request.lba,
                                                request.data, length, request.blockSize);
    request.lowLevelError = io.error;
    request.dataLength = length; // the bytes moved
    return result;
}

} // namespace SysMod
} // namespace Core
