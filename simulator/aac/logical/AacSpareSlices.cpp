/*
 * Keeps ordered lists of spare slices per container value and answers the requests that assign,
 * clear and list them, along with three lookups served from plain maps. Both install functions
 * bind the same answer(); they differ only in how many subcommands they route to it. Assigning and
 * clearing change the lists that a later listing reports, while the lookups change nothing.
 */
#include "simulator/aac/logical/AacSpareSlices.h"

#include "simulator/aac/AacCtStatus.h"
#include "simulator/kernel/SimBytes.h"

#include <algorithm>

namespace Sim {

namespace {

constexpr uint32_t Assign = 41;
constexpr uint32_t Clear = 42;
constexpr uint32_t List = 43;
constexpr uint32_t SliceOfHandle = 154;
constexpr uint32_t SliceInfo = 63;
constexpr uint32_t UniqueId = 165;
constexpr uint32_t Changed = 82;
constexpr uint32_t Listed = 86;
constexpr uint32_t Refused = 3;
constexpr uint32_t UidNotFound = 12;
constexpr size_t ListSize = 260;

} // namespace

std::shared_ptr<AacSpareSlices> AacSpareSlices::install(AacAdapter& adapter)
{
    auto model = std::make_shared<AacSpareSlices>();
    for (uint32_t subcommand : {Assign, Clear, List, SliceOfHandle, SliceInfo, UniqueId})
        adapter.setContainerHandler(AacVmContainerConfig, subcommand,
                                    [model](const AacContainerRequest& request) { return model->answer(request); });
    return model;
}

std::shared_ptr<AacSpareSlices> AacSpareSlices::installLists(AacAdapter& adapter)
{
    auto model = std::make_shared<AacSpareSlices>();
    // The other three subcommands are left unregistered here, so handlers set earlier for them
    // stay in place and this model's two lookup maps go unread.
    for (uint32_t subcommand : {Assign, Clear, List})
        adapter.setContainerHandler(AacVmContainerConfig, subcommand,
                                    [model](const AacContainerRequest& request) { return model->answer(request); });
    return model;
}

AacContainerAnswer AacSpareSlices::answer(const AacContainerRequest& request)
{
    AacContainerAnswer answer;
    const uint32_t p0 = request.parameters[0], p1 = request.parameters[1];
    switch (request.subcommand) {
    case Assign: {
        // Indexing creates an empty list for a container value seen for the first time, so a first
        // assignment needs no setup, and even a refused one leaves an entry in the map.
        std::vector<uint32_t>& slices = spares[p0];
        if (refuseAssign.count(p1) != 0 || std::count(slices.begin(), slices.end(), p1) != 0) {
            answer.ctStatus = Refused;
            return answer;
        }
        slices.push_back(p1);
        answer.ctStatus = Changed;
        return answer;
    }
    case Clear: {
        std::vector<uint32_t>& slices = spares[p0];
        // Erasing the found slice keeps the order of the rest: clearing 7 from 5, 7, 9 leaves 5,
        // 9.
        const auto found = std::find(slices.begin(), slices.end(), p1);
        if (found == slices.end()) {
            answer.ctStatus = Refused;
            return answer;
        }
        slices.erase(found);
        answer.ctStatus = Changed;
        return answer;
    }
    case List: {
        const std::vector<uint32_t>& slices = spares[p0];
        answer.ctStatus = Listed;
        answer.data.assign(ListSize, 0);
        // The count word gives the full length of the list, while the entries stop at 64, because
        // 4 + 4 * 64 fills the 260 bytes exactly.
        putLe32(answer.data.data(), 0, static_cast<uint32_t>(slices.size()));
        for (size_t i = 0; i < slices.size() && i < 64; ++i)
            putLe32(answer.data.data(), 4 + 4 * i, slices[i]);
        return answer;
    }
    case SliceOfHandle: {
        const auto found = sliceOfHandle.find(p0);
        answer.ctStatus = found == sliceOfHandle.end() ? 0xFFFFFFFFu : found->second;
        answer.data.assign(32, 0);
        return answer;
    }
    case SliceInfo: {
        answer.data.assign(32, 0);
        // The map is keyed by handle, so finding a slice's handle means a walk through all
        // entries. If several handles share the slice, the highest one is written last and stays;
        // with no match the word stays zero.
        for (const auto& entry : sliceOfHandle)
            if (entry.second == p0)
                putLe32(answer.data.data(), 12, entry.first);
        return answer;
    }
    // Of the subcommands registered above, only the unique identifier request reaches this case.
    default: {
        const auto found = uidOfContainer.find(p0);
        answer.ctStatus = found == uidOfContainer.end() ? UidNotFound : AacCtStatus::Ok;
        answer.result1 = found == uidOfContainer.end() ? 0 : found->second;
        return answer;
    }
    }
}

} // namespace Sim
