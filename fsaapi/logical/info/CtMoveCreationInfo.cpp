/*
 * Unpacks a partition's creation stamp into a logical-drive record; both record layouts go through
 * CT_MoveCreationInfo2, so the field mapping exists once.
 */
#include "fsaapi/logical/info/CtMoveCreationInfo.h"

#include "fsaapi/partitions/FsaPartitionRecords.h"

#include <cstring>

void CtSetCreationDate(FSA_CONTAINER_INFO_EXTND* info, uint32_t packed, uint32_t yearSince1900)
{
    // For 0x3853 the month is 3, the day 5 and the hour 14. Bit 9 is read by no field, which is
    // why the hour starts at bit 10.
    info->creationMonth = static_cast<uint8_t>(packed & 0xF);
    info->creationDay = static_cast<uint8_t>((packed >> 4) & 0x1F);
    info->creationHour = static_cast<uint8_t>((packed >> 10) & 0x3F);
    info->creationMinute = static_cast<uint8_t>((packed >> 16) & 0x3F);
    info->creationSecond = static_cast<uint8_t>((packed >> 22) & 0x3F);
    info->creationYear = static_cast<uint16_t>(yearSince1900 + 1900u);
}

void CT_MoveCreationInfo2(const Partition* partition, FSA_CONTAINER_INFO_EXTND* info)
{
    const FsaByteReader r = partition->reader();
    info->creationBuildNumber = r.u8(PARTITION_CREATION_ATTR);
    info->creationSerialNumber0 = r.u32(PARTITION_CREATOR_ID1);
    info->creationSerialNumber1 = r.u32(PARTITION_CREATOR_ID2);
    CtSetCreationDate(info, r.u32(PARTITION_CREATION_TIME), r.u8(PARTITION_CREATION_YEAR));
    info->creationMethod = r.u8(PARTITION_CREATION_EXTRA);
}

void CT_MoveCreationInfo(const Partition* partition, FSA_CONTAINER_INFO* info)
{
    // The head is copied out, stamped and copied back, so bytes the stamp does not set return
    // unchanged.
    FSA_CONTAINER_INFO_EXTND head{};
    std::memcpy(&head, info->head, sizeof info->head);
    CT_MoveCreationInfo2(partition, &head);
    std::memcpy(info->head, &head, sizeof info->head);
}
