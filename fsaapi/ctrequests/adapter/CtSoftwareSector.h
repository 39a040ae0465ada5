// The software-metadata sector the controller keeps on every drive, and the
// candidate-spare mark kept in it.
#pragma once

#include <cstdint>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_READ_SW_SECTOR = 208,
    CT_WRITE_SW_SECTOR = 209,
};

constexpr uint32_t FSAAPI_SW_METADATA_SIZE = 384;

struct FSAAPI_SW_METADATA {
    char kindTag[12];    // "RiRaDeZaD:)" and a zero
    uint32_t layout;     // 1
    uint32_t word;       // 4
    uint32_t candidateSpare;
    uint8_t reserved[360];
};
static_assert(sizeof(FSAAPI_SW_METADATA) == FSAAPI_SW_METADATA_SIZE, "metadata sector is 384 bytes");

extern const char FSA_SW_METADATA_TAG[12];

void CT_ReadSWSector(FSAAPI_CONTEXT* context, uint32_t device, FSAAPI_SW_METADATA* sector);
void CT_WriteSWSector(FSAAPI_CONTEXT* context, uint32_t device, const FSAAPI_SW_METADATA* sector);
// Marks the drive a candidate spare, rebuilding a sector without the tag.
void CT_SetCandidateSpare(FSAAPI_CONTEXT* context, uint32_t device);
// Writes the candidate-spare mark (1 set, 0 clear) into the drive's sector,
// rebuilding a sector that lacks the tag first.
void CtWriteCandidateSpareMark(FSAAPI_CONTEXT* context, uint32_t device, uint32_t mark);
