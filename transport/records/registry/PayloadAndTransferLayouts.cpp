// The registered group of the generic command payloads, the pass-through
// and flash transfer buffers, the lock and message buffers, and the records
// of the deferred drive-firmware package (its header, status and request
// blocks, its two kinds of instruction record, its fixed part and one
// segment), with the controller's report of a stored package. Each table is
// in the header named after its record; the package's records are in
// FendrelLayout.h, which its builder reads.
#include "transport/records/registry/StructureLayouts.h"

#include "transport/records/bmic/payloads/CharPayloadLayout.h"
#include "transport/records/bmic/payloads/ClpPassThroughBufferLayout.h"
#include "transport/records/bmic/payloads/CollectBufferPayloadLayout.h"
#include "transport/records/bmic/payloads/DummyPayloadLayout.h"
#include "transport/records/drivefirmware/FendrelDdffChunkLayout.h"
#include "transport/records/drivefirmware/FendrelLayout.h"
#include "transport/records/drivefirmware/FlashDriveTovlerPayloadLayout.h"
#include "transport/records/bmic/payloads/FlashFbwcPayloadLayout.h"
#include "transport/records/bmic/payloads/LockManagementBufferLayout.h"
#include "transport/records/bmic/payloads/MessageLayout.h"
#include "transport/records/bmic/payloads/NoPayloadLayout.h"
#include "transport/records/bmic/nvram/NvramPassThroughPayloadLayout.h"
#include "transport/records/bmic/payloads/ReadWriteBufferLayout.h"

namespace StructureLayouts {

namespace Ddff = StructureLayouts::FendrelLayout;

const StructureLayout::Structure PayloadAndTransferLayouts[] = {
    StructureLayout::structure("NO_PAYLOAD", NoPayloadLayout::RecordSize, NoPayloadLayout::Members),
    StructureLayout::structure("DUMMY_PAYLOAD", DummyPayloadLayout::RecordSize, DummyPayloadLayout::Members),
    StructureLayout::structure("CHAR_PAYLOAD", CharPayloadLayout::RecordSize, CharPayloadLayout::Members),
    StructureLayout::structure("CLP_PASS_THROUGH_BUFFER", ClpPassThroughBufferLayout::RecordSize, ClpPassThroughBufferLayout::Members),
    StructureLayout::structure("READ_WRITE_BUFFER", ReadWriteBufferLayout::RecordSize, ReadWriteBufferLayout::Members),
    StructureLayout::structure("LOCK_MANAGEMENT_BUFFER", LockManagementBufferLayout::RecordSize, LockManagementBufferLayout::Members),
    StructureLayout::structure("COLLECT_BUFFER_PAYLOAD", CollectBufferPayloadLayout::RecordSize, CollectBufferPayloadLayout::Members),
    StructureLayout::structure("NVRAM_PASS_THROUGH_PAYLOAD", NvramPassThroughPayloadLayout::RecordSize, NvramPassThroughPayloadLayout::Members),
    StructureLayout::structure("FLASH_FBWC_PAYLOAD", FlashFbwcPayloadLayout::RecordSize, FlashFbwcPayloadLayout::Members),
    StructureLayout::structure("DDFF_HEADER", Ddff::Header::RecordSize, Ddff::Header::Members),
    StructureLayout::structure("DDFF_STATUS", Ddff::Status::RecordSize, Ddff::Status::Members),
    StructureLayout::structure("DDFF_REQUEST", Ddff::Request::RecordSize, Ddff::Request::Members),
    StructureLayout::structure("DDFF_CTRL_INST", Ddff::CtrlRecord::RecordSize, Ddff::CtrlRecord::Members),
    StructureLayout::structure("DDFF_SCSI_INST", Ddff::ScsiRecord::RecordSize, Ddff::ScsiRecord::Members),
    StructureLayout::structure("FENDREL_DDFF_FIXED", Ddff::Package::RecordSize, Ddff::Package::Members),
    StructureLayout::structure("FENDREL_DDFF_CHUNK", FendrelDdffChunkLayout::RecordSize, FendrelDdffChunkLayout::Members),
    StructureLayout::structure("SENSE_DEFERRED_UPDATE_STATUS", Ddff::ReadBack::RecordSize, Ddff::ReadBack::Members),
    StructureLayout::structure("FLASH_DRIVE_TOVLER_PAYLOAD", FlashDriveTovlerPayloadLayout::RecordSize, FlashDriveTovlerPayloadLayout::Members),
    StructureLayout::structure("MESSAGE", MessageLayout::RecordSize, MessageLayout::Members),
};
const std::size_t PayloadAndTransferLayoutsCount = sizeof PayloadAndTransferLayouts / sizeof PayloadAndTransferLayouts[0];

} // namespace StructureLayouts
