#include "simulator/aac/services/AacFlashMemory.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

namespace Sim {

namespace {

constexpr uint32_t FlashNewCode = 82;
constexpr uint32_t StatusSuccess = 0;
constexpr uint32_t StatusBadParameter = 22;
constexpr uint32_t StatusInvalidHandle = 10001;
constexpr size_t BlockData = 12;
constexpr uint32_t ChunkSize = 224;
constexpr unsigned char Erased = 0xFF;

} // namespace

struct AacFlashMemory::State {
    mutable std::mutex mutex;
    uint32_t identity1 = 0;
    uint32_t identity2 = 0;
    std::vector<Operation> operations;
    std::vector<Written> written;
    std::map<uint32_t, std::vector<unsigned char>> areas; // by read-back operation
    std::optional<Written> pending;                        // the write in progress
    struct Failure {
        uint32_t occurrence;
        uint32_t status;
        uint32_t detail;
        bool carriedOut;
    };
    std::map<uint32_t, Failure> failures;
    std::optional<uint32_t> corruptOffset;

    static uint32_t areaOf(uint32_t begin) { return begin == BeginSecond ? ReadChunkSecond : ReadChunk; }

    uint32_t answer(const AacAdapter::DeviceControl& request, Aac::Bytes data)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (request.handle != DeviceHandle || data.size() < BlockData + ChunkSize)
            return StatusInvalidHandle;
        const Operation op{data.u32(8), data.u32(0), data.u32(4)};
        operations.push_back(op);
        const auto seen = static_cast<uint32_t>(std::count_if(
            operations.begin(), operations.end(), [&](const Operation& o) { return o.operation == op.operation; }));
        auto failure = failures.find(op.operation);
        if (failure == failures.end() || failure->second.occurrence != seen)
            return carryOut(op, data);
        if (failure->second.carriedOut)
            carryOut(op, data);
        data.u32(0, failure->second.detail);
        return failure->second.status;
    }

    uint32_t carryOut(const Operation& op, Aac::Bytes data)
    {
        switch (op.operation) {
        case Identify:
            data.u32(0, identity1);
            data.u32(4, identity2);
            return StatusSuccess;
        case Begin:
        case BeginSecond:
        case BeginBoot:
            pending = Written{op.operation, std::vector<unsigned char>(op.length, Erased)};
            return StatusSuccess;
        case WriteChunk:
            if (!pending || op.length > ChunkSize || op.offset > pending->bytes.size() ||
                op.length > pending->bytes.size() - op.offset)
                return StatusBadParameter;
            std::copy_n(data.data() + BlockData, op.length, pending->bytes.begin() + op.offset);
            return StatusSuccess;
        case EndWrite:
            if (!pending)
                return StatusBadParameter;
            areas[areaOf(pending->begin)] = pending->bytes;
            written.push_back(std::move(*pending));
            pending.reset();
            return StatusSuccess;
        case ReadChunk:
        case ReadChunkSecond: {
            if (op.length > ChunkSize)
                return StatusBadParameter;
            const std::vector<unsigned char>& area = areas[op.operation];
            for (uint32_t i = 0; i < op.length; ++i) {
                const uint64_t at = static_cast<uint64_t>(op.offset) + i;
                unsigned char byte = at < area.size() ? area[at] : Erased;
                if (corruptOffset && *corruptOffset == at)
                    byte = static_cast<unsigned char>(~byte);
                data.u8(BlockData + i, byte);
            }
            return StatusSuccess;
        }
        default:
            return StatusBadParameter;
        }
    }
};

AacFlashMemory::AacFlashMemory(AacAdapter& adapter, uint32_t identity1, uint32_t identity2)
    : state_(std::make_shared<State>())
{
    state_->identity1 = identity1;
    state_->identity2 = identity2;
    std::shared_ptr<State> state = state_;
    adapter.setDeviceControlHandler(FlashNewCode, [state](const AacAdapter::DeviceControl& request, Aac::Bytes data) {
        return state->answer(request, data);
    });
}

std::vector<AacFlashMemory::Operation> AacFlashMemory::operations() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->operations;
}

std::vector<AacFlashMemory::Operation> AacFlashMemory::operations(uint32_t operation) const
{
    std::vector<Operation> out;
    for (const Operation& op : operations())
        if (op.operation == operation)
            out.push_back(op);
    return out;
}

std::vector<AacFlashMemory::Written> AacFlashMemory::written() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->written;
}

void AacFlashMemory::setContents(uint32_t readOperation, std::vector<unsigned char> bytes)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->areas[readOperation] = std::move(bytes);
}

std::vector<unsigned char> AacFlashMemory::contents(uint32_t readOperation) const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    auto area = state_->areas.find(readOperation);
    return area == state_->areas.end() ? std::vector<unsigned char>{} : area->second;
}

void AacFlashMemory::failAt(uint32_t operation, uint32_t occurrence, uint32_t status, uint32_t detail)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->failures[operation] = State::Failure{occurrence, status, detail, false};
}

void AacFlashMemory::answerAt(uint32_t operation, uint32_t occurrence, uint32_t status, uint32_t detail)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->failures[operation] = State::Failure{occurrence, status, detail, true};
}

void AacFlashMemory::corruptReadBack(uint32_t offset)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->corruptOffset = offset;
}

} // namespace Sim
