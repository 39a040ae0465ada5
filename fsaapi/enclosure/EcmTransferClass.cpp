#include "fsaapi/enclosure/EcmTransferClass.h"

#include "fsaapi/enclosure/FsaEnclosureMgt.h"

EcmTransfer EcmClassifySubcommand(uint32_t subcommand, uint32_t dataLength)
{
    switch (subcommand & 0xC0C0u) {
    case FSA_EM_DIR_STATUS_READ:
        return {true, FSA_EM_DIR_STATUS_READ, EcmTransferTarget::DataArea, FSA_EM_STATUS_READ_LENGTH};
    case FSA_EM_DIR_CONFIG_READ:
        return {true, FSA_EM_DIR_CONFIG_READ, EcmTransferTarget::DataArea, FSA_EM_CONFIG_READ_LENGTH};
    case FSA_EM_DIR_SCSI_READ:
        return {true, FSA_EM_DIR_SCSI_READ, EcmTransferTarget::CallerReceive, dataLength};
    case FSA_EM_DIR_SCSI_WRITE:
        return {true, FSA_EM_DIR_SCSI_WRITE, EcmTransferTarget::CallerSend, dataLength};
    case 0:
        if (subcommand == EM_SUB_SCSI_RECEIVE_DIAGNOSTIC)
            return {true, FSA_EM_DIR_SCSI_READ, EcmTransferTarget::CallerReceive, dataLength};
        if (subcommand == EM_SUB_SCSI_SEND_DIAGNOSTIC)
            return {true, FSA_EM_DIR_SCSI_WRITE, EcmTransferTarget::CallerSend, dataLength};
        return {true, FSA_EM_DIR_NONE, EcmTransferTarget::DataArea, 4};
    default:
        return {};
    }
}

bool EcmChangesEnclosure(uint32_t command, uint32_t subcommand)
{
    switch (command) {
    case EM_GET_EMP_COUNT:
    case EM_GET_EMP_INFO:
    case EM_GET_SLOT_INFO:
        return false;
    case EM_SCSI:
        // Commands that send to the enclosure processor (control pages,
        // buffers, new firmware) change it; inquiries and reads do not.
        return subcommand == EM_SUB_SCSI_SEND_DIAGNOSTIC || subcommand == EM_SUB_SCSI_WRITE_BUFFER ||
               subcommand == EM_SUB_SCSI_UPLOAD_FIRMWARE;
    default:
        return (subcommand & 0x40E0u) == 0;
    }
}
