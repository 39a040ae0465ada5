#include "fsaapi/aif/AifJobRequest.h"

#include "fsaapi/aif/AifTaskLists.h"

#include <algorithm>

_FIB AifJobRequest(FSAAPI_CONTEXT* context, uint32_t code, uint32_t argument)
{
    unsigned char payload[AIF_REQUEST_LENGTH] = {};
    FsaByteWriter out(payload, sizeof payload);
    out.u32(0, code);
    out.u32(8, argument);
    _FIB answer;
    AIF_SendFIB(context, payload, sizeof payload, &answer, 1);
    return answer;
}

uint32_t AifAnswerStatus(const _FIB& answer)
{
    return FsaByteReader(answer.bytes, FSA_FIB_SIZE).u32(AIF_ANSWER_STATUS_OFFSET);
}

uint32_t AifAnswerRecordCount(const _FIB& answer, size_t recordSize)
{
    const size_t size = FsaByteReader(answer.bytes, FSA_FIB_SIZE).u16(FIB_SIZE);
    if (size < AIF_ANSWER_RECORDS_OFFSET)
        return 0;
    const size_t announced = (size - AIF_ANSWER_RECORDS_OFFSET) / recordSize;
    const size_t room = (FSA_FIB_SIZE - AIF_ANSWER_RECORDS_OFFSET) / recordSize;
    return static_cast<uint32_t>(std::min<size_t>({announced, room, AIF_MAX_JOBS}));
}
