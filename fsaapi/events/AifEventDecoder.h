// The state of one event-record decode: the record behind the bounded
// reader, the event code and the details being filled, and the contexts
// whose adapter answers the lookups.
#pragma once

#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/events/EventDetailFills.h"
#include "fsaapi/events/FsaEventRecords.h"

#include <cstddef>
#include <cstdint>

class FSAAPI_CONTEXT;

class AifEventDecoder {
public:
    AifEventDecoder(FSAAPI_CONTEXT* first, FSAAPI_CONTEXT* second, const void* recordBytes, size_t recordSize)
        : context(first), lookup(second != nullptr ? second : first), bytes(recordBytes),
          size(recordBytes != nullptr ? recordSize : 0), record(recordBytes, recordSize), details{},
          out(details.bytes, sizeof details.bytes)
    {
    }
    AifEventDecoder(const AifEventDecoder&) = delete;
    AifEventDecoder& operator=(const AifEventDecoder&) = delete;

    // The u32 at record offset `offset`.
    uint32_t r(size_t offset) const { return record.u32(offset); }
    uint32_t serial() const { return EventAdapterSerial(lookup); }
    void word(size_t n, uint32_t value) { out.u32(4 * n, value); }
    void address(size_t at, uint32_t number) { FillContainerAddress(out, at, lookup, number); }
    void device(size_t at, uint32_t handle) { FillStorageDevice(out, at, lookup, handle); }
    // Record bytes [from, from + width) to details byte `at`.
    void copyRecord(size_t from, size_t at, size_t width)
    {
        unsigned char buffer[FSA_EVENT_DETAILS::Size];
        if (width > sizeof buffer)
            FsaThrow(FSA_STS_FAILURE);
        record.copy(from, buffer, width);
        out.copy(at, buffer, width);
    }
    // A sub-kind this decoder does not know: an unrecognized event naming
    // the firmware type and the value.
    void unrecognizedSubkind(uint32_t type, uint32_t value)
    {
        code = FSA_EM_UNRECOGNIZED_FW_EVENT;
        word(0, 2);
        word(1, type);
        word(2, value);
    }

    FSAAPI_CONTEXT* const context; // the adapter the record came from
    FSAAPI_CONTEXT* const lookup;  // serial, identifier cache and device addressing
    const void* const bytes;
    const size_t size;
    const FsaByteReader record;
    uint32_t code = 0;
    FSA_EVENT_DETAILS details;
    FsaByteWriter out;
};

// The type-specific decoders with sub-kinds of their own.
void DecodeContainerEvent(AifEventDecoder& decoder);        // type 7
void DecodeEnclosureEvent(AifEventDecoder& decoder);        // type 13
void DecodeBatteryChange(AifEventDecoder& decoder);         // type 14
void DecodeEnhancedBatteryChange(AifEventDecoder& decoder); // type 22
void DecodeHotSpareChange(AifEventDecoder& decoder);        // type 55
