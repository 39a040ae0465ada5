// The simulated firmware-API adapter of one fuzz run on the shared
// simulated kernel: it closes the node it opened, so runs do not pile up
// open descriptors.
#pragma once

#include "fuzz/SimulatedKernel.h"
#include "platform/Kernel.h"
#include "tests/support/rigs/FsaTestAdapter.h"

struct FuzzFsaAdapter : FsaTestAdapter {
    FuzzFsaAdapter() : FsaTestAdapter(fuzzKernel()) {}
    ~FuzzFsaAdapter() { Platform::current().close(context->m_osComm->fd); }
};
