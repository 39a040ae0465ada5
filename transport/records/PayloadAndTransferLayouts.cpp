// The layouts of the generic command payloads, the pass-through and flash
// transfer buffers, the lock and message buffers, and the records of the
// deferred drive-firmware package (its header, status and request blocks,
// its two kinds of instruction record, its fixed part and one segment),
// with the controller's report of a stored package. The package's places
// agree with the ones its builder writes.
#include "transport/records/StructureLayouts.h"

#include "transport/records/FendrelLayout.h"

namespace StructureLayouts {

namespace {

using StructureLayout::Member;
namespace Package = Operations::FendrelLayout;

constexpr Member NoPayload[] = {{"EMPTY", 0, 512, "BYTE []"}};
constexpr Member DummyPayload[] = {{"EMPTY", 0, 512, "BYTE []"}};
constexpr Member CharPayload[] = {{"sDatax", 0, 512, "char []"}};
constexpr Member ClpPassThroughBuffer[] = {
    {"bCommand", 0, 256, "BYTE []"},
    {"bResponse", 256, 4096, "BYTE []"},
};
constexpr Member ReadWriteBuffer[] = {{"ARRAY", 0, 512, "BYTE []"}};
constexpr Member LockManagementBuffer[] = {{"dwLock", 0, 4, "DWORD"}};
constexpr Member CollectBufferPayload[] = {{"ARRAY", 0, 16384, "BYTE []"}};
constexpr Member NvramPassThroughPayload[] = {{"ARRAY", 0, 256, "BYTE []"}};
constexpr Member FlashFbwcPayload[] = {{"ARRAY", 0, 49152, "BYTE []"}};

constexpr Member DdffHeader[] = {
    {"dwSignature", 0, 4, "DWORD"},
    {"dwHeaderSize", 4, 4, "DWORD"},
    {"dwCRC", 8, 4, "DWORD"},
    {"dwStatusOffset", 12, 4, "DWORD"},
    {"dwStatusSize", 16, 4, "DWORD"},
    {"dwStatusCRC", 20, 4, "DWORD"},
    {"dwRequestOffset", 24, 4, "DWORD"},
    {"dwRequestSize", 28, 4, "DWORD"},
    {"dwRequestCRC", 32, 4, "DWORD"},
    {"dwDataOffset", 36, 4, "DWORD"},
    {"dwDataSize", 40, 4, "DWORD"},
    {"dwDataCRC", 44, 4, "DWORD"},
};
static_assert(StructureLayout::wellFormed(DdffHeader, Package::HeaderSize));
static_assert(StructureLayout::member(DdffHeader, "dwCRC").offset == Package::Header::Crc);
static_assert(StructureLayout::member(DdffHeader, "dwDataCRC").offset == Package::Header::DataCrc);

constexpr Member DdffStatus[] = {
    {"dwFixedSize", 0, 4, "DWORD"},
    {"dwGlobalStatus", 4, 4, "DWORD"},
    {"dwStatus", 8, 4, "DWORD"},
    {"dwRequestDate", 12, 4, "DWORD"},
    {"dwRequestTime", 16, 4, "DWORD"},
    {"dwUpdateDate", 20, 4, "DWORD"},
    {"dwUpdateTime", 24, 4, "DWORD"},
    {"sOldRomVersion", 28, 4, "char []"},
    {"dwInstructionOffset", 32, 4, "DWORD"},
    {"bScsiTargetId", 36, 1, "BYTE"},
    {"bScsiBus", 37, 1, "BYTE"},
    {"bScsiLun", 38, 1, "BYTE"},
    {"reserved", 39, 1, "RESERVED"},
    {"bCamStatus", 40, 1, "BYTE"},
    {"bSenseKey", 41, 1, "BYTE"},
    {"bASC", 42, 1, "BYTE"},
    {"bASCQ", 43, 1, "BYTE"},
};
static_assert(StructureLayout::wellFormed(DdffStatus, Package::StatusSize));
static_assert(StructureLayout::member(DdffStatus, "sOldRomVersion").offset == Package::Status::OldRomVersion);

constexpr Member DdffRequest[] = {
    {"dwFixedSize", 0, 4, "DWORD"},
    {"dwFlags", 4, 4, "DWORD"},
    {"sComponentName", 8, 32, "char []"},
    {"sComponentVersion", 40, 4, "char []"},
    {"sComponentROMVersion", 44, 4, "char []"},
    {"sMinimumEngineVersion", 48, 4, "char []"},
    {"sDeviceVendorId", 52, 8, "char []"},
    {"sDeviceProductId", 60, 16, "char []"},
    {"sDeviceFWRevision", 76, 4, "char []"},
    {"sDeviceSerialNumber", 80, 20, "char []"},
    {"dwInstructionOff", 100, 4, "DWORD"},
    {"dwInstructionCount", 104, 4, "DWORD"},
    {"dwInstructionSize", 108, 4, "DWORD"},
};
static_assert(StructureLayout::wellFormed(DdffRequest, Package::RequestSize));
static_assert(StructureLayout::member(DdffRequest, "sDeviceSerialNumber").offset ==
              Package::Request::DeviceSerialNumber);
static_assert(StructureLayout::member(DdffRequest, "dwInstructionSize").offset == Package::Request::InstructionSize);

constexpr Member DdffCtrlInst[] = {
    {"bTag", 0, 1, "BYTE"},
    {"bTimeout", 1, 1, "BYTE"},
    {"wFlags", 2, 2, "WORD"},
    {"dwReserved004", 4, 4, "DWORD"},
    {"dwDataOffset", 8, 4, "DWORD"},
    {"dwDataLength", 12, 4, "DWORD"},
    {"wRepeatCount", 16, 2, "WORD"},
    {"wRepeatDelay", 18, 2, "WORD"},
    {"bReserved020", 20, 3, "BYTE []"},
    {"bCommandLength", 23, 1, "BYTE"},
    {"bCommand", 24, 1, "BYTE"},
    {"bParameters", 25, 15, "BYTE []"},
};
static_assert(StructureLayout::wellFormed(DdffCtrlInst, Package::InstructionSize));
static_assert(StructureLayout::member(DdffCtrlInst, "bParameters").offset == Package::Record::Parameters);

constexpr Member DdffScsiInst[] = {
    {"bTag", 0, 1, "BYTE"},
    {"bTimeout", 1, 1, "BYTE"},
    {"wFlags", 2, 2, "WORD"},
    {"dwSCSIParameterFlags", 4, 4, "DWORD"},
    {"dwDataOffset", 8, 4, "DWORD"},
    {"dwDataLength", 12, 4, "DWORD"},
    {"wRepeatCount", 16, 2, "WORD"},
    {"wRepeatDelay", 18, 2, "WORD"},
    {"bKey", 20, 1, "BYTE"},
    {"bASC", 21, 1, "BYTE"},
    {"bASCQ", 22, 1, "BYTE"},
    {"bCDBLength", 23, 1, "BYTE"},
    {"bCDB", 24, 16, "BYTE []"},
};
static_assert(StructureLayout::wellFormed(DdffScsiInst, Package::InstructionSize));
static_assert(StructureLayout::member(DdffScsiInst, "bCDB").offset == Package::Record::Cdb);

constexpr Member FendrelDdffFixed[] = {
    {"DDFFHeader", 0, 48, "DDFF_HEADER"},
    {"DDFFStatus", 48, 44, "DDFF_STATUS"},
    {"DDFFRequest", 92, 112, "DDFF_REQUEST"},
};
static_assert(StructureLayout::wellFormed(FendrelDdffFixed, Package::FixedSize));
static_assert(StructureLayout::member(FendrelDdffFixed, "DDFFRequest").offset == Package::RequestOffset);

constexpr Member FendrelDdffChunk[] = {{"DDFFChunk", 0, 32768, "BYTE []"}};

// The second member's name is the controller's own spelling.
constexpr Member SenseDeferredUpdateStatus[] = {
    {"DDFFStatus", 0, 44, "DDFF_STATUS"},
    {"DDFFREquest", 44, 112, "DDFF_REQUEST"},
};
static_assert(StructureLayout::wellFormed(SenseDeferredUpdateStatus, Package::ReadBackSize));

constexpr Member FlashDriveTovlerPayload[] = {{"ARRAY", 0, 32768, "BYTE []"}};
constexpr Member Message[] = {{"pMessage", 0, 256, "BYTE []"}};

} // namespace

const StructureLayout::Structure PayloadAndTransferLayouts[] = {
    StructureLayout::structure("NO_PAYLOAD", 512, NoPayload),
    StructureLayout::structure("DUMMY_PAYLOAD", 512, DummyPayload),
    StructureLayout::structure("CHAR_PAYLOAD", 512, CharPayload),
    StructureLayout::structure("CLP_PASS_THROUGH_BUFFER", 4352, ClpPassThroughBuffer),
    StructureLayout::structure("READ_WRITE_BUFFER", 512, ReadWriteBuffer),
    StructureLayout::structure("LOCK_MANAGEMENT_BUFFER", 4, LockManagementBuffer),
    StructureLayout::structure("COLLECT_BUFFER_PAYLOAD", 16384, CollectBufferPayload),
    StructureLayout::structure("NVRAM_PASS_THROUGH_PAYLOAD", 256, NvramPassThroughPayload),
    StructureLayout::structure("FLASH_FBWC_PAYLOAD", 49152, FlashFbwcPayload),
    StructureLayout::structure("DDFF_HEADER", Package::HeaderSize, DdffHeader),
    StructureLayout::structure("DDFF_STATUS", Package::StatusSize, DdffStatus),
    StructureLayout::structure("DDFF_REQUEST", Package::RequestSize, DdffRequest),
    StructureLayout::structure("DDFF_CTRL_INST", Package::InstructionSize, DdffCtrlInst),
    StructureLayout::structure("DDFF_SCSI_INST", Package::InstructionSize, DdffScsiInst),
    StructureLayout::structure("FENDREL_DDFF_FIXED", Package::FixedSize, FendrelDdffFixed),
    StructureLayout::structure("FENDREL_DDFF_CHUNK", 32768, FendrelDdffChunk),
    StructureLayout::structure("SENSE_DEFERRED_UPDATE_STATUS", Package::ReadBackSize, SenseDeferredUpdateStatus),
    StructureLayout::structure("FLASH_DRIVE_TOVLER_PAYLOAD", 32768, FlashDriveTovlerPayload),
    StructureLayout::structure("MESSAGE", 256, Message),
};
const std::size_t PayloadAndTransferLayoutsCount = sizeof PayloadAndTransferLayouts / sizeof PayloadAndTransferLayouts[0];

} // namespace StructureLayouts
