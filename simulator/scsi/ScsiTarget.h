// A simulated SCSI device: what reaches it is decoded by a protocol front
// end (SG_IO, the cciss pass-through, CSMI SSP, the aacraid raw SRB) into a
// ScsiExchange, and it answers with a ScsiAnswer. Every exchange is kept so
// a test can check the bytes on the wire.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "simulator/kernel/ByteLog.h"
#include "simulator/kernel/RecordLog.h"
#include "simulator/scsi/SimScsiStatus.h"

namespace Sim {

struct ScsiExchange {
    std::string via;                // "sg", "bsg", "ciss", "csmi", "srb"
    std::vector<uint8_t> cdb;
    std::vector<uint8_t> dataOut;   // bytes sent to the device
    uint32_t dataInLength = 0;      // room for bytes from the device
    uint32_t senseLength = 0;       // room for sense data
    uint32_t timeoutMilliseconds = 0;
    std::array<uint8_t, 8> lun{};   // CISS LUN or SAS address the command was routed by
};

struct ScsiAnswer {
    uint8_t status = 0;             // SCSI status byte
    std::vector<uint8_t> dataIn;    // bytes moved to the host (cut to the room)
    std::vector<uint8_t> sense;
    int failErrno = 0;              // the ioctl itself fails with this errno (the host and
                                    // transport statuses below still written back)
    uint32_t hostStatus = 0;        // SG_IO host_status
    uint32_t driverStatus = 0;      // SG_IO driver_status
    uint32_t transportStatus = 0;   // bsg transport_status
    uint16_t commandStatus = 0;     // CISS command status
    uint32_t takesMilliseconds = 0; // longer than the time-out: the command times out
    // With takesMilliseconds past the time-out: the kernel's error handling
    // ends the command once that time has gone, with this answer's status,
    // sense and host byte in place of DID_TIME_OUT (as the ATA layer ends a
    // command it timed out, after resetting the link, with ABORTED
    // COMMAND). The node reports the time in the header's duration.
    bool afterErrorHandling = false;
    int residualOverride = -1;      // a residual count to report instead of the true one
    int dataOutResidualOverride = -1; // bsg: the residual of the data sent, when it differs from the one above
};

class ScsiTarget {
public:
    virtual ~ScsiTarget() = default;
    // Answers one command and keeps it.
    ScsiAnswer execute(const ScsiExchange& exchange);
    std::vector<ScsiExchange> exchanges() const;
    void clearExchanges();
    // The changes the device has taken (a write it kept, a password it
    // set): a refused command is none. Safe to read from any thread.
    uint64_t changesTaken() const { return changesTaken_.load(); }

protected:
    virtual ScsiAnswer answer(const ScsiExchange& exchange) = 0;
    // Said by the device where it keeps a change.
    void tookChange() { ++changesTaken_; }

private:
    // An exchange as it is kept, its CDB and data in bytes_.
    struct KeptExchange {
        std::string via;
        ByteLog::Kept cdb;
        ByteLog::Kept dataOut;
        uint32_t dataInLength = 0;
        uint32_t senseLength = 0;
        uint32_t timeoutMilliseconds = 0;
        std::array<uint8_t, 8> lun{};
    };
    std::atomic<uint64_t> changesTaken_{0};
    mutable std::mutex mutex_;
    ByteLog bytes_{128};
    RecordLog<KeptExchange, 4, 256> exchanges_;
};

// A target answering each opcode with a handler set by the test; opcodes
// without one get the default answer (GOOD, no data).
class ScriptedTarget : public ScsiTarget {
public:
    using Handler = std::function<ScsiAnswer(const ScsiExchange&)>;
    void on(uint8_t opcode, Handler handler);
    void answerAll(ScsiAnswer answer);

protected:
    ScsiAnswer answer(const ScsiExchange& exchange) override;

private:
    std::map<uint8_t, Handler> handlers_;
    ScsiAnswer default_;
};

// Sense data of a CHECK CONDITION in fixed format.
std::vector<uint8_t> fixedSense(uint8_t key, uint8_t asc, uint8_t ascq);
// An answer of CHECK CONDITION with that sense and nothing else.
ScsiAnswer checkConditionAnswer(uint8_t key, uint8_t asc, uint8_t ascq);

} // namespace Sim
