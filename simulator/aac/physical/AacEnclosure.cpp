/*
 * Answers container command FIBs for enclosure management: each is decoded into a request record,
 * and an enclosure command is dispatched to the addressed processor's state and answered inline or
 * by pages. A reply too large for the FIB is parked in a shared buffer, and the sender gets a
 * total and a token, with which it fetches pages by number and finally sends a stop that empties
 * the buffer. Model and buffer are owned by the handler too, so they outlast the service object.
 */
#include "simulator/aac/physical/AacEnclosure.h"

#include "simulator/aac/AacCtStatus.h"

#include <algorithm>

namespace Sim {

namespace {

constexpr uint32_t VmContainerConfig = 2;
constexpr uint32_t VmEnclosureMgt = 12;
constexpr uint32_t ContinueData = 83;
constexpr uint32_t StopData = 84;
constexpr uint32_t NoSuchProcessor = 16;
constexpr uint32_t PageToken = 0x3C00;
// The enclosure command that answers how many processors the adapter manages.
constexpr uint32_t ProcessorCount = 1;

struct Reply {
    uint32_t status = 0;
    std::array<uint32_t, 5> parameters{};
    std::vector<unsigned char> data;
};

// The data a send carried: its length word's worth of the FIB's data.
std::vector<unsigned char> sentData(const AacEnclosureRequest& request)
{
    std::vector<unsigned char> data = request.data;
    data.resize(std::min<size_t>(data.size(), request.dataLength));
    return data;
}

Reply answer(AacEnclosureModel& model, const AacEnclosureRequest& request)
{
    Reply reply;
    // Commands that set no parameters of their own send the request's back.
    reply.parameters = request.parameters;
    if (request.command() == ProcessorCount) {
        reply.data.resize(4);
        Aac::Bytes(reply.data).u32(0, static_cast<uint32_t>(model.processors.size()));
        return reply;
    }
    const uint32_t number = request.parameters[0];
    if (number >= model.processors.size()) {
        reply.status = NoSuchProcessor;
        return reply;
    }
    AacEnclosureProcessor& emp = model.processors[number];
    const uint32_t page = request.parameters[1];
    // The command sits in the upper 16 bits and its subcommand in the lower: (2u << 16) | 0x100 is
    // 0x20100. An unlisted word succeeds with its parameters echoed.
    switch (request.commandWord) {
    case (7u << 16): reply.parameters = emp.info; break;
    case (9u << 16): reply.parameters = emp.slotInfo; break;
    case (2u << 16) | 0x100: emp.alarm = true; break;
    case (2u << 16) | 0x101: emp.alarm = false; break;
    case (2u << 16) | 0x285: emp.identify = true; break;
    case (2u << 16) | 0x286: emp.identify = false; break;
    case (2u << 16) | 0x240: reply.data = emp.config; break;
    case (2u << 16) | 0x280: reply.data = emp.allStatus; break;
    case (3u << 16) | 0x402: emp.identifiedSlots.insert(page); break;
    case (3u << 16) | 0x403: emp.identifiedSlots.erase(page); break;
    case (3u << 16) | 0x483: reply.data = emp.slotStatus; break;
    case (100u << 16) | 0x2000: emp.sentPage = sentData(request); break;
    case (100u << 16) | 0x2002: {
        auto found = emp.diagnosticPages.find(page);
        if (found == emp.diagnosticPages.end())
            reply.status = 22;
        else
            reply.data = found->second;
        break;
    }
    case (100u << 16) | 0x4000: reply.data = emp.inquiry; break;
    case (100u << 16) | 0x8000: emp.sentBuffer = sentData(request); break;
    default: break;
    }
    return reply;
}

} // namespace

AacEnclosureService::AacEnclosureService(AacAdapter& adapter)
{
    std::shared_ptr<AacEnclosureModel> model = model_;
    // The buffer lasts between FIBs and the next paged reply replaces it, so one paged exchange
    // has to finish before another begins.
    auto paging = std::make_shared<std::vector<unsigned char>>();
    AacAdapter* owner = &adapter;
    adapter.setFibHandler(Aac::ContainerCommand, [model, paging, owner](Aac::Fib& fib) {
        const Aac::Bytes payload = fib.payload();
        AacEnclosureRequest request;
        request.vmCommand = payload.u32(0);
        request.commandWord = payload.u32(4);
        for (size_t i = 0; i < 5; ++i)
            request.parameters[i] = payload.u32(8 + 4 * i);
        request.dataLength = payload.u32(28);
        request.size = fib.size();
        request.fibBytes = fib.senderSize();
        // A size of 32 or less counts as no data, which avoids unsigned wrap; the payload's end
        // caps the rest.
        const size_t sent = std::min<size_t>(fib.size() > 32 ? fib.size() - 32u : 0u, payload.size() - 32);
        request.data.assign(payload.data() + 32, payload.data() + 32 + sent);
        // Recorded ahead of the checks below, so refused commands appear in the list too.
        model->requests.push_back(request);
        const uint32_t capacity = fib.senderSize() - 64u;

        if (request.vmCommand == VmContainerConfig && (request.commandWord == ContinueData || request.commandWord == StopData)) {
            payload.clear(0, payload.size());
            payload.u32(4, request.commandWord);
            // The token handed out in word 20 of the paged answer comes back at the same offset,
            // as parameter 3.
            if (request.parameters[3] != PageToken) {
                payload.u32(0, 22);
                return;
            }
            if (request.commandWord == StopData) {
                payload.u32(8, model->stopParameter1);
                paging->clear();
                return;
            }
            const uint32_t pageSize = ((owner->model().options >> 15) & 1u) != 0 ? 448 : 432;
            // Page 2 of 1000 bytes at 432 a page starts at 864 and has 136 bytes left; page 3
            // starts past the end and returns zeros with status 0.
            const size_t start = static_cast<size_t>(request.parameters[4]) * pageSize;
            if (start < paging->size())
                payload.copy(32, paging->data() + start, std::min<size_t>({pageSize, paging->size() - start, capacity}));
            return;
        }
        if (request.vmCommand != VmEnclosureMgt) {
            payload.clear(0, payload.size());
            payload.u32(0, 1);
            return;
        }

        const Reply reply = answer(*model, request);
        payload.clear(0, payload.size());
        // A status override changes just the answer; what answer() did to the model stays done.
        payload.u32(0, model->enclosureStatus != 0 ? model->enclosureStatus : reply.status);
        payload.u32(4, model->echo.value_or(request.commandWord));
        // An announced total forces paging even for a small reply, and may differ from the bytes
        // held.
        if (reply.data.size() > capacity || model->announcedTotal != 0) {
            *paging = reply.data;
            payload.u32(8, AacCtStatus::PagedNoData);
            payload.u32(12, model->announcedTotal != 0 ? model->announcedTotal : static_cast<uint32_t>(reply.data.size()));
            payload.u32(16, model->finalParameter1);
            payload.u32(20, PageToken);
            return;
        }
        for (size_t i = 0; i < 5; ++i)
            payload.u32(8 + 4 * i, reply.parameters[i]);
        // The paging check above has already limited the data to the capacity.
        payload.copy(32, reply.data.data(), reply.data.size());
    });
}

} // namespace Sim
