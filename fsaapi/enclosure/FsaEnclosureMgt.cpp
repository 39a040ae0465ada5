#include "fsaapi/enclosure/FsaEnclosureMgt.h"

#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/enclosure/EcmSendReceiveFib.h"
#include "fsaapi/enclosure/EcmStatuses.h"
#include "fsaapi/enclosure/EcmTransferClass.h"

#include <cstring>

void FsaEnclosureSetBuffer(FSA_ENCLOSURE_MGT* request, void* buffer)
{
    std::memcpy(request->dataArea, &buffer, sizeof buffer);
}

void* FsaEnclosureBuffer(const FSA_ENCLOSURE_MGT* request)
{
    void* buffer = nullptr;
    std::memcpy(&buffer, request->dataArea, sizeof buffer);
    return buffer;
}

namespace {

FSA_STATUS enclosureRequest(FSAAPI_CONTEXT* context, FSA_ENCLOSURE_MGT* request)
{
    if (request == nullptr)
        return FSA_STS_BAD_PARAMETER;
    if (request->command > EM_CMD_END)
        return FSA_STS_EM_BAD_COMMAND;
    if (request->subcommand > EM_SUB_CMD_END)
        return FSA_STS_EM_BAD_SUBCOMMAND;
    const EcmTransfer transfer = EcmClassifySubcommand(request->subcommand, request->dataLength);
    if (request->subcommand == EM_SUB_SCSI_SEND_DIAGNOSTIC && request->dataLength > FSA_EM_MAX_TRANSFER)
        return FSA_STS_BAD_PARAMETER;
    if (EcmChangesEnclosure(request->command, request->subcommand)) {
        const FSA_STATUS access = FsaCheckAccess(context->m_access, FsaCallKind::Write);
        if (access != FSA_STS_SUCCESS)
            return access;
    }
    if (transfer.setsDirection)
        request->dataDirection = transfer.direction;

    const void* send = nullptr;
    uint32_t sendLength = 0;
    void* receive = nullptr;
    uint32_t receiveLength = 0;
    switch (transfer.target) {
    case EcmTransferTarget::None:
        break;
    case EcmTransferTarget::DataArea:
        receive = request->dataArea;
        receiveLength = transfer.length;
        break;
    case EcmTransferTarget::CallerReceive:
    case EcmTransferTarget::CallerSend:
        if (transfer.length != 0 && FsaEnclosureBuffer(request) == nullptr)
            return FSA_STS_BAD_PARAMETER;
        if (transfer.target == EcmTransferTarget::CallerReceive) {
            receive = FsaEnclosureBuffer(request);
            receiveLength = transfer.length;
        } else {
            send = FsaEnclosureBuffer(request);
            sendLength = transfer.length;
        }
        break;
    }

    uint32_t answer[5];
    std::memcpy(answer, request->parameter, sizeof answer);
    const uint32_t commandWord = (request->command << 16) | request->subcommand;
    const FSA_STATUS status = ECM_SendReceiveFIB(context->m_hAdapter, commandWord, &answer[0], &answer[1], &answer[2],
                                                 &answer[3], &answer[4], send, sendLength, receive, receiveLength, 0);
    if (transfer.setsDirection && transfer.direction == FSA_EM_DIR_CONFIG_READ) {
        const uint32_t serial = context->m_generalInfo.adapterSerial[0];
        std::memcpy(request->dataArea + FSA_EM_CONFIG_SERIAL_OFFSET, &serial, sizeof serial);
    }
    if (status != FSA_STS_SUCCESS)
        return status;
    if (request->command == EM_GET_EMP_INFO)
        std::memcpy(request->parameter, answer, sizeof answer);
    else if (request->command == EM_GET_SLOT_INFO)
        std::memcpy(request->dataArea, answer, sizeof answer);
    return FSA_STS_SUCCESS;
}

} // namespace

FSA_STATUS FsaEnclosureMgt(FSA_HANDLE handle, FSA_ENCLOSURE_MGT* request)
{
    FsaCallNeeds needs;
    needs.pauseCheck = false;
    return FsaApiCall("FsaEnclosureMgt", handle, needs,
                      [&](FSAAPI_CONTEXT* context) { return enclosureRequest(context, request); });
}
