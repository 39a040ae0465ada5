/*
 * Dispatches on the first CDB byte and answers from public fields that a test can preset or
 * inspect. The vendor SEND and RECEIVE share state: a SEND stores an offset or a serial number,
 * and a later RECEIVE with the same page in CDB byte 3 reads it back. An empty or unknown command
 * and an unknown page end in a check condition.
 */
#include "tests/sim/EnclosureBufferTarget.h"

namespace Sim {

namespace {

constexpr uint8_t MemoryPage = 0x90;
constexpr uint8_t ChassisSerialPage = 0x93;

ScsiAnswer checkCondition(uint8_t key, uint8_t asc, uint8_t ascq)
{
    ScsiAnswer answer;
    answer.status = 0x02;
    answer.sense = fixedSense(key, asc, ascq);
    return answer;
}

} // namespace

EnclosureBufferTarget::EnclosureBufferTarget() : memory(256, 0), chassisSerial(32, 0) {}

ScsiAnswer EnclosureBufferTarget::answer(const ScsiExchange& exchange)
{
    const std::vector<uint8_t>& cdb = exchange.cdb;
    if (cdb.empty())
        return checkCondition(0x05, 0x20, 0x00);
    switch (cdb[0]) {
    case 0x00: // TEST UNIT READY
        ++readinessChecks;
        // With notReadyFor at 2, two calls fail and the third succeeds; readinessChecks then
        // stands at 3.
        if (notReadyFor > 0) {
            --notReadyFor;
            return checkCondition(0x02, 0x04, 0x01);
        }
        return ScsiAnswer();
    case 0x3B: // WRITE BUFFER
        bufferWrites.push_back(exchange.dataOut);
        return ScsiAnswer();
    case 0x0A: // SEND
        if (cdb.size() >= 6 && cdb[3] == MemoryPage && exchange.dataOut.size() >= 4 &&
            exchange.dataOut[0] == 0x90 && exchange.dataOut[1] == 0x02 && exchange.dataOut[2] == 0xAC) {
            // The offset stays until the next memory SEND, so repeated RECEIVEs return the same
            // four bytes.
            memoryOffset_ = exchange.dataOut[3];
            return ScsiAnswer();
        }
        if (cdb.size() >= 6 && cdb[3] == ChassisSerialPage) {
            chassisSerial.assign(exchange.dataOut.begin(), exchange.dataOut.end());
            // Cuts or zero-pads the serial, so the page reads back as 32 bytes whatever length was
            // sent.
            chassisSerial.resize(32, 0);
            return ScsiAnswer();
        }
        return checkCondition(0x05, 0x24, 0x00);
    case 0x08: { // RECEIVE
        ScsiAnswer answer;
        if (cdb.size() >= 6 && cdb[3] == MemoryPage) {
            answer.dataIn = {0x90, 0x02, 0xAC};
            // Bytes past the end read as zero: with 256 bytes of memory, offset 254 gives the last
            // two bytes and two zeros.
            for (unsigned i = 0; i < 4; ++i)
                answer.dataIn.push_back(memoryOffset_ + i < memory.size() ? memory[memoryOffset_ + i] : 0);
            answer.dataIn.push_back(0);
            return answer;
        }
        if (cdb.size() >= 6 && cdb[3] == ChassisSerialPage) {
            answer.dataIn = chassisSerial;
            return answer;
        }
        return checkCondition(0x05, 0x24, 0x00);
    }
    default:
        return checkCondition(0x05, 0x20, 0x00);
    }
}

} // namespace Sim
