// The adapter's flash component: answers the FlashNewCode device control
// requests (identify, begin, chunk write, end, chunk read-back), keeps the
// bytes each finished write left in the flash, and can be told to fail a
// chosen request or to read back something other than what it holds.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Sim {

class AacFlashMemory {
public:
    // Operations of the flash control block.
    enum : uint32_t {
        Identify = 0x11,
        BeginBoot = 0x12,
        Begin = 0x1205A,
        BeginSecond = 0x1206D,
        WriteChunk = 0x12033,
        EndWrite = 0x12066,
        ReadChunk = 0x12078,
        ReadChunkSecond = 0x120C8,
    };
    static constexpr uint32_t DeviceHandle = 0x10610299;

    // Answers the flash requests sent to `adapter`, reporting `identity1`
    // and `identity2` to the identify request.
    AacFlashMemory(AacAdapter& adapter, uint32_t identity1, uint32_t identity2);

    // One request as the adapter received it.
    struct Operation {
        uint32_t operation = 0;
        uint32_t offset = 0;
        uint32_t length = 0;
        bool operator==(const Operation& other) const
        {
            return operation == other.operation && offset == other.offset && length == other.length;
        }
    };
    std::vector<Operation> operations() const;
    // The requests of `operation`, in order.
    std::vector<Operation> operations(uint32_t operation) const;

    // An image whose write was ended, with the operation that began it.
    struct Written {
        uint32_t begin = 0;
        std::vector<unsigned char> bytes;
    };
    std::vector<Written> written() const;

    // What `readOperation` reads back (the last image written to that area);
    // bytes beyond it read as erased (0xFF).
    void setContents(uint32_t readOperation, std::vector<unsigned char> bytes);
    std::vector<unsigned char> contents(uint32_t readOperation) const;

    // Answers the `occurrence`-th (from 1) request of `operation` with device
    // control status `status`, `detail` in the first answer word.
    void failAt(uint32_t operation, uint32_t occurrence, uint32_t status, uint32_t detail = 0);
    // Carries the `occurrence`-th request of `operation` out (a read-back
    // brings its chunk), then answers it with `status`, `detail` in the
    // first answer word.
    void answerAt(uint32_t operation, uint32_t occurrence, uint32_t status, uint32_t detail = 0);
    // Reads byte `offset` of every area back inverted.
    void corruptReadBack(uint32_t offset);

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace Sim
