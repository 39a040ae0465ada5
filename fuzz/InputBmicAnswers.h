// Answers a simulated BMIC controller's reads of chosen opcodes from a fuzz
// input, each as it arrives: a status byte (low bits: completed, CHECK
// CONDITION with sense, an underrun with the bytes given, the pass-through
// failing), a length and that many bytes, cut to the room the request
// gives. Once the input is spent every read fails, so a walk that asks
// again and again ends with the input.
#pragma once

#include "common/records/ScsiStatusAndSenseKeys.h"
#include "fuzz/FuzzInput.h"
#include "simulator/bmic/BmicController.h"

#include <cerrno>
#include <cstdint>
#include <initializer_list>

inline void answerFromInput(Sim::BmicController& controller, FuzzInput& input, std::initializer_list<uint8_t> opcodes)
{
    for (const uint8_t opcode : opcodes)
        controller.onHeldRead(opcode, [&input](const Sim::BmicController::Request&) {
            Sim::ScsiAnswer answer;
            if (input.done()) {
                answer.failErrno = EIO;
                return answer;
            }
            const uint8_t status = input.u8();
            answer.dataIn = input.bytes(input.u16());
            switch (status & 3) {
            case 1:
                answer.status = StructureLayouts::ScsiStatus::CheckCondition;
                answer.sense = {0x70, 0, 5, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24, 0};
                break;
            case 2:
                answer.commandStatus = 2; // underrun
                break;
            case 3:
                answer.failErrno = EIO;
                break;
            default:
                break;
            }
            return answer;
        });
}
