#include "operations/flash/module/WriteBufferLimits.h"

#include "operations/flash/module/FlashModVocabulary.h"
#include "transport/scsi/FirmwareDownloadCommands.h"

namespace Operations {
namespace WriteBufferLimits {

const char* refusal(bool pieces, uint32_t length, uint32_t pieceSize)
{
    namespace Names = Interface::FlashMod::PhysicalDrive;
    if (pieces && (pieceSize == 0 || pieceSize > SCSIWriteBuffer::MaxField))
        return Names::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE;
    return length > SCSIWriteBuffer::MaxField ? Names::ATTR_NAME_BUFFER_SIZE : nullptr;
}

} // namespace WriteBufferLimits
} // namespace Operations
