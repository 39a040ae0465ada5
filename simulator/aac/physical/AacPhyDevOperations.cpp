/*
 * Parses a request for an operation on a list of drives, applies it and builds a reply naming the
 * drives acted on. The free function works on whatever sets it is handed, while the protection
 * object narrows it to two operations and supplies its own sets. The installed handler and the
 * pointer handed back share one object, so its holder sees the changes that requests make.
 */
#include "simulator/aac/physical/AacPhyDevOperations.h"

#include "simulator/aac/AacCtStatus.h"
#include "simulator/kernel/SimBytes.h"

#include <vector>

namespace Sim {

namespace {

constexpr uint32_t PhyDevOperation = 251;
constexpr uint8_t Protect = 1, Release = 2;
constexpr uint32_t DriveProtectionOption = 1u << 5;
// Answers: done, a request the firmware cannot read, no drive of the list.
constexpr uint32_t BadRequest = 3;
// The answer's room for drive slices.
constexpr std::size_t MostListed = 256;

} // namespace

AacContainerAnswer answerPhyDevOperation(const AacContainerRequest& request, const std::set<uint32_t>& devices,
                                         std::set<uint32_t>& protectedDevices, const AacPhyDevOperated& onOperated)
{
    if (request.data.size() < 8 || request.data[0] != 1)
        return ctStatusAnswer(BadRequest);
    const uint8_t operation = request.data[1];
    std::vector<uint32_t> handled;
    // A count larger than the list is cut by the data's size: 16 bytes hold two slices after the
    // 8-byte head, so a count of 5 still reads two. Unknown slices are dropped, and the request
    // fails only when none is left.
    const uint32_t count = le32At(request.data.data(), 4);
    if (count == 0xFFFFFFFFu)
        handled.assign(devices.begin(), devices.end());
    else
        for (uint32_t i = 0; i < count && 8 + 4 * (i + 1) <= request.data.size(); ++i) {
            const uint32_t slice = le32At(request.data.data(), 8 + 4 * i);
            if (devices.count(slice) != 0)
                handled.push_back(slice);
        }
    if (handled.empty())
        return ctStatusAnswer(AacCtStatus::NoData);
    for (uint32_t slice : handled) {
        // Other operations leave the set alone and reach only the callback.
        if (operation == Protect)
            protectedDevices.insert(slice);
        else if (operation == Release)
            protectedDevices.erase(slice);
        if (onOperated)
            onOperated(operation, slice);
    }
    AacContainerAnswer answer = ctStatusAnswer(AacCtStatus::Ok);
    answer.data.assign(8 + 4 * MostListed, 0);
    answer.data[0] = 1;
    answer.data[1] = operation;
    putLe32(answer.data.data(), 4, static_cast<uint32_t>(handled.size()));
    for (std::size_t i = 0; i < handled.size() && i < MostListed; ++i)
        putLe32(answer.data.data(), 8 + 4 * i, handled[i]);
    return answer;
}

AacContainerAnswer AacDriveProtection::answer(const AacContainerRequest& request)
{
    // Data shorter than two bytes passes here and is refused by the size check in
    // answerPhyDevOperation.
    if (request.data.size() >= 2 && request.data[1] != Protect && request.data[1] != Release)
        return ctStatusAnswer(BadRequest);
    return answerPhyDevOperation(request, devices, protectedDevices, nullptr);
}

std::shared_ptr<AacDriveProtection> AacDriveProtection::offer(AacAdapter& adapter, const std::set<uint32_t>& slices)
{
    auto protection = std::make_shared<AacDriveProtection>();
    protection->devices = slices;
    adapter.model().options3 |= DriveProtectionOption;
    // The handler's copy of the pointer keeps the object alive after the caller drops its own.
    adapter.setContainerHandler(AacVmContainerConfig, PhyDevOperation,
                                [protection](const AacContainerRequest& r) { return protection->answer(r); });
    return protection;
}

} // namespace Sim
