#include "fsaapi/device/passthrough/FsaScsiPassThrough.h"

#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/os/scsi/FaosScsiCommand.h"
#include "common/records/AtaCommandCodes.h"
#include "common/records/ScsiOperationCodes.h"
#include "common/records/aacraid/AacSrbStatus.h"

namespace {

namespace Srb = StructureLayouts::AacLayout::SrbStatus;
namespace Op = StructureLayouts::ScsiOperation;
namespace Ata = StructureLayouts::AtaCommand;
namespace Smart = StructureLayouts::AtaSmartFeature;

bool readOnlyAtaCommand(uint8_t command, uint8_t feature)
{
    switch (command) {
    case Ata::IdentifyDevice:
    case Ata::IdentifyPacketDevice:
    case Ata::CheckPowerMode:
    case Ata::ReadLogExt:
    case Ata::ReadLogDmaExt:
        return true;
    case Ata::Smart: // only its reads
        return feature == Smart::ReadData || feature == Smart::ReadThresholds || feature == Smart::ReadLog ||
               feature == Smart::ReturnStatus;
    default:
        return false;
    }
}

bool readOnlyCommand(const unsigned char* cdb, uint32_t length)
{
    switch (cdb[0]) {
    case Op::TestUnitReady:
    case Op::RequestSense:
    case Op::Read6:
    case Op::Inquiry:
    case Op::ModeSense6:
    case Op::ReceiveDiagnosticResults:
    case Op::ReadCapacity10:
    case Op::Read10:
    case Op::Verify10:
    case Op::ReadDefectData10:
    case Op::ReadBuffer:
    case Op::LogSense:
    case Op::ModeSense10:
    case Op::PersistentReserveIn:
    case Op::Read16:
    case Op::Verify16:
    case Op::ReportLuns:
    case Op::MaintenanceIn:
    case Op::Read12:
    case Op::ReadDefectData12:
        return true;
    case Op::ServiceActionIn16: // READ CAPACITY(16)
        return length > 1 && (cdb[1] & 0x1F) == StructureLayouts::ScsiServiceAction::ReadCapacity16;
    case Op::AtaPassThrough12:
        return length >= 12 && readOnlyAtaCommand(cdb[9], cdb[3]);
    case Op::AtaPassThrough16:
        return length >= 16 && readOnlyAtaCommand(cdb[14], cdb[4]);
    default:
        return false;
    }
}

} // namespace

bool FsaScsiCommandMayWrite(const unsigned char* cdb, uint32_t cdbLength, uint32_t direction)
{
    if (direction == FSA_SCSI_DATA_OUT)
        return true;
    return cdb == nullptr || cdbLength == 0 || !readOnlyCommand(cdb, cdbLength);
}

FSA_STATUS FsaSendScsiCommand(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, uint32_t cdbLength,
                              const unsigned char* cdb, uint32_t* transferred, void* data, uint32_t dataLength,
                              uint32_t direction, int senseWanted, uint32_t* senseLength, unsigned char* senseBuffer,
                              uint32_t senseBufferSize, uint32_t* scsiStatus, uint32_t* requestStatus)
{
    return FsaApiCall("FsaSendScsiCommand", handle, FsaCallNeedsOf(FsaCallKind::Read, false), [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        const FSA_GENERAL_INFO2& info = context->m_generalInfo;
        if (context->m_paused != 0 && !FsaBit(info.fsaSupportedOptions2, FSA_OPT2_SW_METADATA))
            return FSA_STS_CONTROLLER_PAUSED;
        if (device == nullptr)
            return FSA_STS_BAD_PARAMETER;
        const FSA_HANDLE owner = FsaApiOwningAdapterHandle(context, device);
        if (owner != nullptr) {
            const FsaForwardScope forward;
            if (!forward.allowed())
                return FSA_STS_INVALID_HANDLE;
            return FsaSendScsiCommand(owner, device, cdbLength, cdb, transferred, data, dataLength, direction,
                                      senseWanted, senseLength, senseBuffer, senseBufferSize, scsiStatus, requestStatus);
        }
        if (device->bus >= info.fsaNumberOfBuses || cdbLength == 0 || cdb == nullptr || transferred == nullptr ||
            scsiStatus == nullptr)
            return FSA_STS_BAD_PARAMETER;
        // A read-only open may read a drive, never write or erase it.
        if (FsaScsiCommandMayWrite(cdb, cdbLength, direction)) {
            const FSA_STATUS access = FsaCheckAccess(context->m_access, FsaCallKind::Write);
            if (access != FSA_STS_SUCCESS)
                return access;
        }
        const FSA_STATUS sent =
            faos_SendScsiCommand(context, device, cdbLength, cdb, transferred, data, dataLength, direction, senseWanted,
                                 senseLength, senseBuffer, senseBufferSize, scsiStatus, requestStatus);
        if (sent == FSA_STS_SUCCESS && requestStatus != nullptr) {
            if (senseWanted != 0 && (*requestStatus & Srb::SenseValid) == 0 && senseLength != nullptr)
                *senseLength = 0;
            *requestStatus &= ~uint32_t{Srb::SenseValid};
        }
        return sent;
    });
}
