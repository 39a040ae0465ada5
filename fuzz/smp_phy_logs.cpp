// Expander and drive answers from outside: any bytes as an SMP response
// frame given to every response printer and the response check, as a SAS
// drive's Protocol-Specific Port log page and as a SATA drive's phy event
// counters log, printed into a scratch stream.
#include "RaidLib/types/Buffer.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "frontend/printers/PhyErrorLogPrinters.h"
#include "frontend/printers/SmpResponsePrinters.h"
#include "frontend/settings/Globals.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// A scratch file the printers write to, and standard output sent there
// too for the response check's texts.
std::FILE* scratch()
{
    static std::FILE* file = nullptr;
    if (file == nullptr) {
        file = std::tmpfile();
        if (file == nullptr)
            std::abort();
    }
    std::rewind(file);
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Buffer frame(static_cast<unsigned long>(size), data);
    CONFIGOUT = scratch();
    for (uint8_t function : {0x00, 0x01, 0x10, 0x11, 0x40})
        for (int mode = 0; mode < 4; ++mode)
            printSMPResponse(function, frame, (mode & 1) != 0, (mode & 2) != 0);
    std::fflush(stdout);
    const int saved = ::dup(1);
    ::dup2(::fileno(CONFIGOUT), 1);
    validateSMPResponse(frame);
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);

    HardDrive drive;
    phyErrorReadData = frame;
    allDevices = size % 2 == 0;
    printSASPhyErrorLog(&drive);
    printSATAPhyErrorLog(&drive);
    std::fflush(CONFIGOUT);
    CONFIGOUT = stdout;
    return 0;
}
