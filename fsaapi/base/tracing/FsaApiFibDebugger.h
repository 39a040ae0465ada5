// The FIB trace "/var/log/fsafibs.txt": one line per FIB exchanged with an
// adapter, naming its command and subcommand when it leaves and its result
// when it comes back. Only names and codes are written, never the data a
// FIB carries.
#pragma once

#include "fsaapi/base/fib/FsaFib.h"
#include "fsaapi/base/clock/FaosTime.h"

#include <cstdint>

class FsaApiFibDebugger {
public:
    // Made before the exchange; writes the request half of the line.
    FsaApiFibDebugger(const void* fib, uint32_t size);
    // After the exchange; writes the answer half from the live FIB.
    ~FsaApiFibDebugger();
    FsaApiFibDebugger(const FsaApiFibDebugger&) = delete;
    FsaApiFibDebugger& operator=(const FsaApiFibDebugger&) = delete;

private:
    const unsigned char* m_fib;
    uint32_t m_size;
    // The request's command word; no copy of the request is kept.
    uint16_t m_command = 0;
    FAOS_TIME_INFO m_time;
    bool m_written = false;
};

// Switches FIB tracing on or off; switching on restarts the FIB count.
// Unless tracing is disabled, appends a titled block with the count to the
// FIB trace when it exists.
void SetFibDebug(bool on, const char* title);
// The FIBs traced since tracing was last switched on.
uint32_t FsaFibDebugCounter();
