#include "simulator/aac/physical/AacSasPhyModePage.h"

#include <algorithm>
#include <cstring>

namespace Sim {

namespace {

// The raw SRB record and its reply.
constexpr size_t SrbChannel = 4, SrbTarget = 8, SrbLun = 12, SrbRequestSize = 24, SrbCdbLength = 32, SrbCdb = 36;
constexpr size_t SrbDataAddress = 56, SrbDataLength = 64, ReplySize = 52;
constexpr size_t ReplyRequestStatus = 4, ReplyTransferred = 12;
constexpr uint32_t SelectionTimeout = 10;
constexpr size_t PageAt = 12, PhyCountAt = 19, PhysAt = 20, PhySize = 48;

} // namespace

AacSasPhyModePage::AacSasPhyModePage(AacAdapter& adapter)
{
    auto state = state_;
    adapter.setRawSrbHandler([state](Aac::Bytes record, int&) {
        std::lock_guard<std::mutex> lock(state->mutex);
        const uint32_t requestSize = record.u32(SrbRequestSize);
        const uint32_t cdbLength = std::min<uint32_t>(record.u32(SrbCdbLength), 16);
        state->cdbs.emplace_back(record.data() + SrbCdb, record.data() + SrbCdb + cdbLength);
        const Aac::Bytes reply(record.data() + requestSize, ReplySize);
        const auto found = state->drives.find({record.u32(SrbChannel), record.u32(SrbTarget), record.u32(SrbLun)});
        if (found == state->drives.end() || requestSize < SrbDataLength + 4) {
            reply.u32(ReplyRequestStatus, SelectionTimeout);
            return 0;
        }
        const AacSasPhyDrive& drive = found->second;
        std::vector<unsigned char> page(PhysAt + PhySize * drive.phys.size());
        page[0] = static_cast<unsigned char>(page.size() - 1);
        page[PageAt] = drive.pageCode;
        page[PageAt + 1] = drive.subpage;
        page[PhyCountAt] = static_cast<unsigned char>(drive.phys.size());
        for (size_t i = 0; i < drive.phys.size(); ++i)
            std::memcpy(page.data() + PhysAt + PhySize * i, drive.phys[i].data(), PhySize);
        auto* data = reinterpret_cast<unsigned char*>(static_cast<uintptr_t>(record.u64(SrbDataAddress)));
        const size_t length = std::min<size_t>(page.size(), record.u32(SrbDataLength));
        std::memcpy(data, page.data(), length);
        reply.u32(ReplyRequestStatus, drive.requestStatus);
        reply.u32(ReplyTransferred, static_cast<uint32_t>(length));
        return 0;
    });
}

void AacSasPhyModePage::set(uint32_t bus, uint32_t target, uint32_t lun, const AacSasPhyDrive& drive)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->drives[{bus, target, lun}] = drive;
}

std::vector<std::vector<unsigned char>> AacSasPhyModePage::cdbs() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->cdbs;
}

} // namespace Sim
