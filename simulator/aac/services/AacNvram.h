// The NVRAM of a simulated adapter: the file-system NVRAM request (FIB 300)
// with its state and recondition answers, and the event log kept in NVRAM
// (FIB 900 announces it, its pages follow CT_CONTINUE_DATA and
// CT_STOP_DATA; FIB 901 empties it).
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Sim {

class AacNvram {
public:
    static constexpr uint16_t FileSystemCommand = 300;
    static constexpr uint16_t EventLogCommand = 900;
    static constexpr uint16_t ResetLogCommand = 901;
    static constexpr uint32_t PageSize = 432;
    static constexpr uint32_t EntrySize = 144;

    explicit AacNvram(AacAdapter& adapter);
    // The event log alone made and answered on `adapter` (FIBs 900 and 901
    // and its pages), whose handlers keep it; the NVRAM request is left to
    // the adapter.
    static std::shared_ptr<AacNvram> installEventLog(AacAdapter& adapter);

    // --- the NVRAM request's answer
    uint32_t callStatus = 0;
    uint32_t refusal = 0;
    uint32_t nvramCode = 0;
    uint32_t batteryCode = 0;
    // The subcommands received (the u32 at 4), and the first word of each.
    std::vector<uint32_t> subcommands;
    std::vector<uint32_t> kinds;

    // --- the event log
    // Adds an entry: the time stamp and the event record (up to 136 bytes).
    void addEntry(uint32_t timeStamp, const std::vector<unsigned char>& event);
    // The log as it is paged out: the entry count, then the entries.
    std::vector<unsigned char> log{0};
    uint32_t logStatus = 0;
    // The result word; 0 picks 366 for an empty log and 201 otherwise.
    uint32_t logResult = 0;
    // A total announced in place of the log's size (0: its size).
    uint32_t announcedTotal = 0;
    uint32_t resets = 0;
    std::vector<uint32_t> pagesFetched;
    uint32_t stops = 0;

private:
    AacNvram() = default;
    void answerReset(Aac::Fib& fib);
    void answerFileSystem(Aac::Fib& fib);
    void answerEventLog(Aac::Fib& fib);
    AacContainerAnswer answerPage(const AacContainerRequest& request);

    static constexpr uint32_t Handle = 0x4E56;
};

} // namespace Sim
