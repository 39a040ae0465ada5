// Copying a partition's creation stamp into a logical-drive record.
#pragma once

#include "fsaapi/logical/info/FsaContainerInfo.h"

#include <cstdint>

struct Partition;

// The date and time of a packed creation word (month, day, hour, minute
// and second in bits 0-3, 4-8, 10-15, 16-21 and 22-27) and its year.
void CtSetCreationDate(FSA_CONTAINER_INFO_EXTND* info, uint32_t packed, uint32_t yearSince1900);

// The stamp's version, creator serial words, date and time, and kind.
void CT_MoveCreationInfo2(const Partition* partition, FSA_CONTAINER_INFO_EXTND* info);
// The same into the older record, whose head is laid out as the extended
// one's; nothing else of the record changes.
void CT_MoveCreationInfo(const Partition* partition, FSA_CONTAINER_INFO* info);
