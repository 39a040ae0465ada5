/*
 * Answers expander queries directly and carries SMP frames across several FIBs. The state word at
 * 16 steers the exchange: request chunks gather in pending_ until the announced total is reached,
 * the smp callback then produces response_, and later FIBs fetch the rest of it. One set of
 * buffers serves every expander, so one exchange must finish before another starts.
 */
#include "simulator/aac/physical/AacDedicatedFibSas.h"

#include <algorithm>

namespace Sim {

namespace {

constexpr uint32_t MoreRequest = 0x20000;
constexpr uint32_t MoreResponse = 0x100000;

} // namespace

AacSasExpanders::AacSasExpanders(AacAdapter& adapter)
{
    adapter.setFibHandler(Command, [this](Aac::Fib& fib) { answer(fib); });
}

void AacSasExpanders::answer(Aac::Fib& fib)
{
    const Aac::Bytes payload = fib.payload();
    if (failState != 0) {
        payload.u32(16, failState);
        return;
    }
    const uint32_t operation = payload.u32(0);
    const uint32_t expander = payload.u32(4);
    if (operation == 2) {
        payload.u32(16, 0);
        payload.u32(28, static_cast<uint32_t>(addresses.size()));
        return;
    }
    if (operation == 3) {
        if (expander >= addresses.size()) {
            payload.u32(16, 3);
            return;
        }
        const std::vector<unsigned char>& address = addresses[expander];
        payload.u32(16, 0);
        payload.clear(28, Chunk);
        payload.copy(28, address.data(), std::min<size_t>(address.size(), Chunk));
        return;
    }
    answerSmp(payload);
}

void AacSasExpanders::answerSmp(const Aac::Bytes& payload)
{
    const uint32_t state = payload.u32(16);
    const uint32_t total = payload.u32(20);
    if (state == MoreResponse) {
        // A continuation: the next chunk of the response.
        payload.clear(28, Chunk);
        // sentResponse_ is capped at the response size, so the subtraction cannot wrap; asking
        // again after the end yields zeros and state 0.
        const size_t chunk = std::min<size_t>(Chunk, response_.size() - sentResponse_);
        payload.copy(28, response_.data() + sentResponse_, chunk);
        sentResponse_ += static_cast<uint32_t>(chunk);
        ++responseChunksSent_;
        const bool more = sentResponse_ < response_.size() && (responseChunks == 0 || responseChunksSent_ < responseChunks);
        payload.u32(16, more ? MoreResponse : 0);
        return;
    }
    // State 0 starts a new frame and drops whatever an unfinished one left behind.
    if (state == 0) {
        pending_.clear();
        requestChunks_ = 0;
    }
    // A total of 1000 is taken as 452, 452 and 96 bytes, leaving out the padding of the last
    // chunk.
    const size_t chunk = std::min<size_t>(Chunk, total > pending_.size() ? total - pending_.size() : 0);
    for (size_t i = 0; i < chunk; ++i)
        pending_.push_back(payload.u8(28 + i));
    ++requestChunks_;
    if (pending_.size() < total) {
        const bool asks = stopAskingAfter == 0 || requestChunks_ < stopAskingAfter;
        payload.u32(16, asks ? MoreRequest : 0);
        return;
    }
    // The offered response length has to be read from word 24 here, before the actual length
    // overwrites it.
    Frame frame{payload.u32(4), pending_, payload.u32(24)};
    frames.push_back(frame);
    response_ = smp ? smp(frame.expander, frame.bytes) : std::vector<unsigned char>{};
    sentResponse_ = static_cast<uint32_t>(std::min<size_t>(Chunk, response_.size()));
    responseChunksSent_ = 1;
    payload.u32(24, static_cast<uint32_t>(response_.size()));
    payload.clear(28, Chunk);
    payload.copy(28, response_.data(), sentResponse_);
    // With responseChunks at 1, a 1000-byte response stops after 452 bytes, yet word 24 still
    // announces 1000.
    const bool more = sentResponse_ < response_.size() && (responseChunks == 0 || responseChunksSent_ < responseChunks);
    payload.u32(16, more ? MoreResponse : 0);
}

} // namespace Sim
