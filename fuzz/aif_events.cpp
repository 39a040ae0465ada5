// Adapter-initiated events from outside: any bytes as an event notification
// record (plain and expanded) and as a job-progress report, decoded on a
// simulated adapter that knows one logical drive.
#include "fsaapi/aif/FsaTaskRecords.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/aif/AifJobProgress.h"
#include "fsaapi/events/AifEventParsing.h"
#include "fuzz/FuzzFsaAdapter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzFsaAdapter adapter;
    FSA_GENERAL_INFO2& info = adapter->m_generalInfo;
    info.adapterSerial[0] = 0x5E41A1;
    info.fsaMaxContainerNumber = 7;
    if (size > 0 && (data[0] & 1) != 0)
        info.fsaSupportedOptions2 |= 1u << FSA_OPT2_WIDE_HANDLES;
    adapter->m_containerUids.push_back({2, 0x2222, 0x5E41A1});

    // The record as the driver hands it over: its own aligned copy.
    std::vector<uint32_t> record((size + 3) / 4 + 1, 0);
    std::memcpy(record.data(), data, size);

    uint32_t code = 0;
    FSA_EVENT_DETAILS details{};
    tag_FSA_EVENT_GROUP_INFO group{};
    try {
        ParseAifEventNotifyFib(adapter.context.get(), nullptr, record.data(), size, &code, &details, &group);
    } catch (FSA_STATUS) {
    }
    FSA_EXPANDED_EVENT_INFO expanded{};
    try {
        ParseAifExpandedEventNotifyFib(adapter.context.get(), 0x5E41A1, record.data(), size, &expanded);
    } catch (FSA_STATUS) {
    }
    const FsaByteReader bytes(reinterpret_cast<const unsigned char*>(record.data()), size);
    try {
        const AifJobProgressReport report = AifReadJobProgressReport(bytes, 0);
        ParseAifJobProgress(adapter.context.get(), &report, &code, &details);
    } catch (FSA_STATUS) {
    }
    return 0;
}
