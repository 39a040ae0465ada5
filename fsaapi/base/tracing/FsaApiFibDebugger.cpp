/*
 * Writes each FIB's trace line in two appends, one on either side of the exchange. The constructor
 * decodes the request, keeps its command word and appends the first half without a line end; the
 * destructor reads the same caller-owned buffer again, now as the answer, and closes the line. The
 * buffer must therefore outlive the guard. Both halves pass through one on/off test, which
 * SetFibDebug and the common log switch control.
 */
#include "fsaapi/base/tracing/FsaApiFibDebugger.h"

#include "fsaapi/base/fib/FsaControlCodes.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/tracing/FsaCodeNames.h"
#include "fsaapi/base/tracing/FsaTraceFile.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <string.h>

namespace {

constexpr const char* FibTrace = "/var/log/fsafibs.txt";
constexpr uint16_t ClusterCommand = StructureLayouts::AacLayout::FibCommand::ClusterCommand;

std::atomic<bool> bGlobalFibDebug{true};
std::atomic<uint32_t> debugFibCounter{0};

// The two flags are tested first, so with tracing off the file lookup and its mutex are never
// reached.
bool tracing() { return !FsaDebugLogsDisabled() && bGlobalFibDebug && FsaTraceFileUsable(FibTrace); }

std::string timeText(const FAOS_TIME_INFO& t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", t.hour, t.minute, t.second, t.millisecond);
    return text;
}

std::string named(const char* name, int64_t value)
{
    // The value prints as a signed int, so 0xFFFFFFFF shows as -1; a text over 159 characters is
    // cut.
    char text[160];
    std::snprintf(text, sizeof text, "%s(%d)", name, static_cast<int>(value));
    return text;
}

// The subcommand text and value of a request.
std::string subcommandOf(const FsaByteReader& payload, uint16_t command)
{
    switch (command) {
    case ClusterCommand:
        return named(FSA_API_XLATE_CL_SUBCMD(payload.u32(0)), payload.u32(0));
    case AifRequest:
        return named(FSA_API_XLATE_AIF_SUBCMD(payload.u32(0)), payload.u32(0));
    case ContainerCommand: {
        const uint32_t vm = payload.u32(0);
        if (vm == VM_Ioctl)
            return named(FSA_API_XLATE_IOCTL_SUBCMD(payload.u32(16)), payload.u32(16));
        // One word holds both codes, command in the upper half and subcommand in the lower:
        // 0x00020005 looks up command 2, EM_ENCLOSURE_OP, and subcommand 5, then prints the whole
        // word as 131077.
        if (vm == VM_EnclosureMgt) {
            const uint32_t word = payload.u32(4);
            const std::string both =
                std::string(FSA_API_XLATE_EM_CMD(word >> 16)) + "/" + FSA_API_XLATE_EM_SUBCMD(word & 0xFFFFu);
            return named(both.c_str(), word);
        }
        if (vm == VM_ContainerConfig)
            return named(FSA_API_XLATE_CT_SUBCMD(payload.u32(4)), payload.u32(4));
        return named(FSA_API_XLATE_CTVM_SUBCMD(vm), vm);
    }
    default:
        return named("NA", -1);
    }
}

// The result text and value of an answer.
std::string resultOf(const FsaByteReader& payload, uint16_t command)
{
    switch (command) {
    case ClusterCommand:
        return named(FSA_API_XLATE_CL_RESULTS(payload.u32(0)), payload.u32(0));
    case AifRequest: {
        // An AIF answer carries two codes, so both are shown: 1 at offset 4 and 0 at offset 0 give
        // "AifStsSuccess(1) ST_OK(0)".
        const std::string aif = named(FSA_API_XLATE_AIF_RESULTS(payload.u32(4)), payload.u32(4)) + " " +
                                FSA_API_XLATE_CT_RESULTS(payload.u32(0));
        return named(aif.c_str(), payload.u32(0));
    }
    case ContainerCommand:
        return named(FSA_API_XLATE_CT_RESULTS(payload.u32(0)), payload.u32(0));
    default:
        return named("NA", -1);
    }
}

} // namespace

FsaApiFibDebugger::FsaApiFibDebugger(const void* fib, uint32_t size)
    : m_fib(static_cast<const unsigned char*>(fib)), m_size(fib != nullptr ? size : 0), m_time{}
{
    // Returning here leaves m_written false, which keeps the destructor silent too.
    if (m_fib == nullptr || m_size < FSA_FIB_HEADER_SIZE || !tracing())
        return;
    // A full-size copy of the request, so that the names are read from a
    // FIB of the size the readers expect. The request may carry a password:
    // the copy is overwritten as soon as the names are taken from it.
    _FIB request{};
    try {
        std::memcpy(request.bytes, m_fib, std::min(m_size, FSA_FIB_SIZE));
        faos_GetTime(0, &m_time);
        m_command = FsaByteReader(request.bytes, sizeof request.bytes).u16(FIB_COMMAND);
        // Counted before the append, so a FIB whose line could not be written still counts.
        ++debugFibCounter;
        const std::string text = timeText(m_time) + " " + named(FSA_API_XLATE_FIB_CMD(m_command), m_command) +
                                 " - " + subcommandOf(FsaFibAnswer(request.bytes, FSA_FIB_SIZE), m_command) + ",";
        m_written = FsaAppendToTraceFile(FibTrace, text);
    } catch (...) {
        m_written = false;
    }
    // Reached after a caught exception as well. A plain memset on a buffer about to go out of
    // scope could be optimised away.
    explicit_bzero(request.bytes, sizeof request.bytes);
}

FsaApiFibDebugger::~FsaApiFibDebugger()
{
    try {
        if (!m_written || !tracing())
            return;
        const uint32_t size = std::min(m_size, FSA_FIB_SIZE);
        FAOS_TIME_INFO now{};
        faos_GetTime(0, &now);
        const std::string text = " " + resultOf(FsaFibAnswer(m_fib, size), m_command) + " " + timeText(now) + "\n";
        FsaAppendToTraceFile(FibTrace, text);
    } catch (...) {
    }
}

void SetFibDebug(bool on, const char* title)
{
    // Only a change from off to on restarts the count; switching on while already on keeps it.
    if (on && !bGlobalFibDebug)
        debugFibCounter = 0;
    bGlobalFibDebug = on;
    if (FsaDebugLogsDisabled())
        return;
    const std::string dashes = std::string(56, '-') + "\n";
    char line[320];
    std::snprintf(line, sizeof line, "%s, # Fibs = %d\n", title != nullptr ? title : "",
                  static_cast<int>(debugFibCounter.load()));
    FsaAppendToTraceFile(FibTrace, dashes + line + dashes);
}

uint32_t FsaFibDebugCounter() { return debugFibCounter; }
