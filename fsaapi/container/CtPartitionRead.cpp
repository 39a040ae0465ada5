#include "fsaapi/container/CtPartitionRead.h"

#include "fsaapi/container/CtSendReceiveFib.h"
#include "fsaapi/core/FsaApiEntryExit.h"
#include "fsaapi/core/FsaContext.h"

#include <cstring>

namespace {

constexpr uint32_t CT_STATUS_PARTITION_OK = 68;
constexpr FSA_STATUS FSA_STS_PARTITION_READ_FAILED = 39;

struct Generation {
    uint32_t subcommand;
    uint32_t size;
};
constexpr Generation Generations[] = {
    {CT_GET_PARTITION_INFO_500, FSA_PARTITION_RECORD_SIZE},
    {CT_GET_PARTITION_INFO_2, 196},
    {CT_GET_PARTITION_INFO, 160},
};

} // namespace

void CT_GetPartitionInMemory(FSAAPI_CONTEXT* context, uint32_t entry, Partition* partition)
{
    FsaApiEntryExit trace("CT_GetPartitionInMemory");
    if (partition == nullptr)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    const unsigned char zeros[FSA_PARTITION_RECORD_SIZE] = {};
    for (size_t g = 0; g < sizeof Generations / sizeof Generations[0]; ++g) {
        const Generation& generation = Generations[g];
        std::memset(partition->bytes, 0, sizeof partition->bytes);
        uint32_t status = entry;
        const FSA_STATUS sent = CT_SendReceiveFIB(context, generation.subcommand, &status, nullptr, nullptr, zeros,
                                                  generation.size, partition->bytes, generation.size, 0,
                                                  VM_ContainerConfig);
        const bool oldest = g + 1 == sizeof Generations / sizeof Generations[0];
        if (sent == FSA_STS_CT_BAD_STATUS && !oldest)
            continue;
        if (sent != FSA_STS_SUCCESS)
            FsaThrow(sent);
        if (status != CT_STATUS_PARTITION_OK)
            FsaThrow(FSA_STS_PARTITION_READ_FAILED);
        if (!FsaBit(context->m_generalInfo.fsaSupportedOptions3, FSA_OPT3_64BIT_SLICES)) {
            FsaByteWriter out(partition->bytes, sizeof partition->bytes);
            out.u64(PARTITION_START_SECTOR, partition->reader().u32(PARTITION_START_SECTOR32));
            out.u64(PARTITION_SECTOR_COUNT, partition->reader().u32(PARTITION_SECTOR_COUNT32));
        }
        return;
    }
}
