// One trait per BMIC command in use: its command code, payload record and
// size, its total-length field and its payload conversion, all taken from
// the command table.
#pragma once

#include "transport/bmic/BmicCommandTable.h"
#include "transport/bmic/BmicPayloadConversion.h"
#include "transport/commands/TransferType.h"

#include <cstddef>

// A payload record of `Size` bytes. The operations that decode a payload
// read it by offset through a bounds-checked reader.
template <std::size_t Size>
struct BmicPayload {
    unsigned char bytes[Size];
};

template <BmicTraitId Id>
struct BmicTrait {
    static constexpr BmicTraitId id = Id;
    static constexpr uint8_t code = bmicTraitRecord(Id).code;
    static constexpr uint32_t payloadSize = bmicTraitRecord(Id).payloadSize;
    static constexpr bool hasSizeField = bmicTraitRecord(Id).sizeField != NoSizeField;
    static constexpr uint32_t sizeField = bmicTraitRecord(Id).sizeField;
    using Payload = BmicPayload<payloadSize>;

    static const BmicTraitRecord& record() { return bmicTraitRecord(Id); }
    // Converts `size` bytes of payload: into host order after a read
    // (transfer type 0), into controller order before a write.
    static void ProcessBuffer(unsigned char* bytes, std::size_t size,
                              Interface::SysMod::Command::EnTransferType transfer)
    {
        convertBmicPayload(record(), bytes, size, transfer);
    }
};

#define VELDRAN_BMIC_TRAIT_TYPE(name) \
    struct name : BmicTrait<BmicTraitId::name> {};
VELDRAN_BMIC_TRAIT_NAMES(VELDRAN_BMIC_TRAIT_TYPE)
#undef VELDRAN_BMIC_TRAIT_TYPE
