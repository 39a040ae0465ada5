// The controller's history buffer as the adapter's model answers it to the
// text dump: its size or line count (CT_GET_LOG_SIZE) and its contents
// (CT_GET_NVLOG_ENTRY), in pieces from a byte offset on an adapter that
// announces the piecewise form (bit 16 of its options), line by line on
// one that does not. A read past the end answers the end of the log.
#pragma once

#include "simulator/aac/AacAdapter.h"

namespace Sim {

enum : uint32_t {
    AacCtGetNvLogEntry = 57,
    AacCtGetLogSize = 189,
};

AacContainerAnswer historyBufferAnswer(const AacAdapterModel& model, const AacContainerRequest& request);

} // namespace Sim
