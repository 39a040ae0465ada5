// The controller's history buffer as the adapter's model answers it: to
// the text dump its size or line count (CT_GET_LOG_SIZE) and its contents
// (CT_GET_NVLOG_ENTRY), in pieces from a byte offset on an adapter that
// announces the piecewise form (bit 16 of its options), line by line on
// one that does not; to the monitor archive its size in bytes
// (CT_GET_HIST_LOG_SIZE), its plain-text encoding and its pieces
// (CT_GET_HIST_LOG_ENTRY). A read past the end answers the end of the log.
#pragma once

#include "simulator/aac/AacAdapter.h"

namespace Sim {

enum : uint32_t {
    AacCtGetNvLogEntry = 57,
    AacCtGetLogSize = 189,
    AacCtGetHistLogSize = 231,
    AacCtGetHistLogEntry = 232,
};

AacContainerAnswer historyBufferAnswer(const AacAdapterModel& model, const AacContainerRequest& request);

} // namespace Sim
