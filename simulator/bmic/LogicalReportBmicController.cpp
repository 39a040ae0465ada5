/*
 * Answers the logical device report from a list set by the caller and passes other commands to the
 * base controller. Until a list has been set, the report goes to the base as well.
 */
#include "simulator/bmic/LogicalReportBmicController.h"

#include "simulator/bmic/BmicCdb.h"
#include "simulator/kernel/SimBytes.h"

#include <algorithm>

namespace Sim {

void LogicalReportBmicController::setLogicalDeviceReport(std::vector<LogicalEntry> entries)
{
    std::lock_guard<std::mutex> lock(reportMutex_);
    logicalReport_ = std::move(entries);
    // Kept apart from the list so that an empty report can be set: it answers a bare header with
    // length 0.
    hasLogicalReport_ = true;
}

LogicalReportBmicController::LogicalEntry
LogicalReportBmicController::externalVolumeEntry(uint16_t number, uint8_t box, const std::array<uint8_t, 16>& identifier)
{
    LogicalEntry entry{};
    putLe16(entry.data(), 0, number);
    entry[2] = box;
    entry[4] = 1;
    std::copy(identifier.begin(), identifier.end(), entry.begin() + 8);
    return entry;
}

ScsiAnswer LogicalReportBmicController::answer(const ScsiExchange& exchange)
{
    const std::vector<uint8_t>& cdb = exchange.cdb;
    {
        // The lock ends with this block, so it is not held while the base class answers.
        std::lock_guard<std::mutex> lock(reportMutex_);
        if (hasLogicalReport_ && !cdb.empty() && cdb[0] == BmicCdb::ReportLogicalDevices) {
            // A CDB under 10 bytes has no allocation field and gets an empty reply.
            const uint32_t room = cdb.size() >= 10 ? be32At(cdb.data(), 6) : 0;
            const uint32_t listLength = static_cast<uint32_t>(logicalReport_.size() * sizeof(LogicalEntry));
            std::vector<uint8_t> reply = {0, 0, 0, 0, cdb.size() > 1 ? cdb[1] : uint8_t(0), 0, 0, 0};
            putBe32(reply.data(), 0, listLength);
            for (const LogicalEntry& entry : logicalReport_)
                reply.insert(reply.end(), entry.begin(), entry.end());
            // Room for 8 bytes returns just the header, whose length still covers all entries, so
            // a host can learn the size first.
            reply.resize(std::min<size_t>(reply.size(), room));
            ScsiAnswer result;
            result.dataIn = std::move(reply);
            return result;
        }
    }
    return BmicController::answer(exchange);
}

} // namespace Sim
