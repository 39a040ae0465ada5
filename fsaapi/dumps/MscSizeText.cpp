#include "fsaapi/dumps/MscSizeText.h"

#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/partitions/FsaPartitionRecords.h"

#include <cstdio>

namespace {

constexpr uint64_t KB_PER_MB = 1024;
constexpr uint64_t KB_PER_GB = 1048576;

} // namespace

const char* SizeString(uint32_t blocks)
{
    thread_local char text[32];
    const uint32_t k = blocks / 2;
    if (k <= 1024)
        std::snprintf(text, sizeof text, "%4dKB", static_cast<int>(k));
    else if (k < KB_PER_GB + 1) {
        if (k % KB_PER_MB != 0)
            std::snprintf(text, sizeof text, "%4.1fMB", static_cast<float>(k) / 1024.0f);
        else
            std::snprintf(text, sizeof text, "%4dMB", static_cast<int>(blocks / 2048));
    } else if (k % KB_PER_GB != 0)
        std::snprintf(text, sizeof text, "%4.1fGB", static_cast<float>(k) / 1048576.0f);
    else
        std::snprintf(text, sizeof text, "%4dGB", static_cast<int>(blocks / 2097152));
    return text;
}

const char* SizeString64(uint64_t blocks)
{
    thread_local char text[48];
    const uint64_t k = blocks / 2;
    if (k <= 1024)
        std::snprintf(text, sizeof text, "%8dKB", static_cast<int>(k));
    else if (blocks < 2097154) {
        if (k % KB_PER_MB != 0)
            std::snprintf(text, sizeof text, "%8.1fMB", static_cast<float>(k) / 1024.0f);
        else
            std::snprintf(text, sizeof text, "%8dMB", static_cast<int>(blocks / 2048));
    } else if (k % KB_PER_GB != 0)
        std::snprintf(text, sizeof text, "%8.1fGB", static_cast<float>(k) / 1048576.0f);
    else // a count from the adapter may exceed what an int holds
        std::snprintf(text, sizeof text, "%8lluGB", static_cast<unsigned long long>(blocks / 2097152));
    return text;
}

const char* PChunk(const Partition& partition)
{
    thread_local char text[16];
    switch (partition.containerType()) {
    case CT_TYPE_STRIPE:
    case CT_TYPE_RAID5:
    case CT_TYPE_RAID5_VARIANT:
    case CT_TYPE_RAID6:
        std::snprintf(text, sizeof text, "%2uKB", partition.chunkSectors() / 2);
        break;
    default:
        std::snprintf(text, sizeof text, "    ");
        break;
    }
    return text;
}
