// Changes to a run's controller answers read from a fuzz input, for the
// kernel front of simulator/kernel/AnswerAlteringKernel.h: the input is a
// list of changes, each one
//   u16 skip   answers left as they are before the change
//   u8  what   bits 0-1 the change, the rest picks the span of the answer
//   u16 at     the byte of the span (taken modulo its size)
// and then, by the change: 0 zeroes the span from that byte on (an answer
// cut short); 1 writes a count (u8) of bytes there; 2 flips the bits of a
// mask (u8) in that byte; 3 writes a little-endian word (u32), as much as
// fits. Once the list is done every answer stays as the simulator made it.
#pragma once

#include "fuzz/FuzzInput.h"
#include "simulator/kernel/AnswerAlteringKernel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

class InputAnswerAlteration {
public:
    InputAnswerAlteration(const uint8_t* data, size_t size) : input_(data, size) { nextChange(); }

    void operator()(unsigned long, const std::vector<Sim::AnswerSpan>& spans)
    {
        // Event threads of the run may answer at the same time.
        std::lock_guard<std::mutex> lock(mutex_);
        if (done_ || spans.empty())
            return;
        if (skip_ > 0) {
            --skip_;
            return;
        }
        const uint8_t what = input_.u8();
        const Sim::AnswerSpan& span = spans[(what >> 2) % spans.size()];
        const size_t at = input_.u16() % span.size;
        unsigned char* byte = span.data + at;
        const size_t room = span.size - at;
        switch (what & 3) {
        case 0:
            std::memset(byte, 0, room);
            break;
        case 1: {
            const size_t count = input_.u8();
            input_.copy(byte, std::min(count, room));
            break;
        }
        case 2:
            *byte ^= input_.u8();
            break;
        default: {
            unsigned char word[4] = {input_.u8(), input_.u8(), input_.u8(), input_.u8()};
            std::memcpy(byte, word, std::min<size_t>(sizeof word, room));
            break;
        }
        }
        nextChange();
    }

private:
    void nextChange()
    {
        done_ = input_.done();
        skip_ = input_.u16();
    }

    std::mutex mutex_;
    FuzzInput input_;
    bool done_ = false;
    unsigned skip_ = 0;
};
