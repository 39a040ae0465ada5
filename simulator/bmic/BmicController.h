// A simulated array controller answering BMIC reads (CDB 26h) and writes
// (27h), and INQUIRY for its serial number and identification pages. Its model is the data
// blocks it answers with, by command code and by command code, parameter
// and drive index, or computed by a reader; the decoders of controller,
// drive and logical-drive data grow it with their layouts. It is reached
// through the cciss pass-through or SG_IO front ends. Every BMIC request is
// recorded; faults can be injected for the next commands, or for the
// commands of one opcode (and drive index or parameter). When a physical
// device report is set it also answers that report (CDB C3h).
#pragma once

#include "simulator/bmic/CissStatus.h"
#include "simulator/kernel/RecordLog.h"
#include "simulator/scsi/ScsiTarget.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace Sim {

class BmicController : public ScsiTarget {
public:
    enum class Direction { In, Out, None };

    // One BMIC request as it arrived.
    struct Request {
        std::string via;
        std::vector<uint8_t> cdb;
        Direction direction = Direction::None;
        uint8_t opcode = 0;
        uint32_t parameter = 0;   // CDB bytes 2 to 5
        uint16_t driveIndex = 0;  // CDB byte 1 (low) and 9 (high)
        uint32_t length = 0;      // CDB bytes 7 and 8
        uint32_t bufferSize = 0;  // room for data in, or bytes out
        std::vector<uint8_t> dataOut;
    };

    // An answer the next commands get instead of the model's.
    struct Fault {
        int failErrno = 0;           // the pass-through itself fails
        uint8_t scsiStatus = 0;      // ScsiStatus::CheckCondition with `sense`
        std::vector<uint8_t> sense;
        uint16_t commandStatus = 0;  // a CissStatus (DataUnderrun, DataOverrun, ...)
        // Bytes of the model's answer still moved, or of a write taken, on
        // an underrun (CissStatus::DataUnderrun); the rest is the residual
        // the paths report.
        uint32_t dataLength = 0;
        uint32_t hostStatus = 0;     // SG_IO host status (bsg transport status)
        // The model's answer still moves beside a SCSI status, as a
        // controller returns the data it cached for a drive it cannot reach.
        bool dataWithStatus = false;
    };
    static constexpr unsigned Forever = ~0u;

    // --- the model
    std::string serialNumber;       // answered in INQUIRY page 80h
    // The identification descriptors answered in INQUIRY page 83h; without
    // any the page is refused as an unknown one.
    std::vector<uint8_t> identificationDescriptors;
    // The block a read of `opcode` answers with, for any parameter and
    // drive index unless a more specific one is set.
    void setBlock(uint8_t opcode, std::vector<uint8_t> bytes);
    void setBlock(uint8_t opcode, uint32_t parameter, uint16_t driveIndex, std::vector<uint8_t> bytes);
    // Takes a block set for one parameter and drive index away: the read
    // answers the block of the opcode again.
    void removeBlock(uint8_t opcode, uint32_t parameter, uint16_t driveIndex);
    // Exchanges the blocks set for drive indexes `a` and `b` of `opcode`
    // (parameter 0): a block set for one only moves to the other.
    void exchangeBlocks(uint8_t opcode, uint16_t a, uint16_t b);
    // The block a read of `opcode` for `parameter` and `driveIndex` answers
    // as set (a reader's answer for the opcode's reader); empty for none.
    std::vector<uint8_t> blockOf(uint8_t opcode, uint32_t parameter = 0, uint16_t driveIndex = 0) const;
    // A reader computed from the model for every read of `opcode`.
    using Reader = std::function<std::vector<uint8_t>(const Request&)>;
    void onRead(uint8_t opcode, Reader reader);
    // A writer handed every write of `opcode` that no injected fault
    // answers; it answers true with `fault` filled to refuse the write.
    // Readers and writers run under the controller's lock: they must not
    // call the controller.
    using Writer = std::function<bool(const Request&, Fault& fault)>;
    void onWrite(uint8_t opcode, Writer writer);
    // The same for a write that changes nothing the controller holds (a
    // line to its serial console, the end of a host's wait for an event):
    // changesTaken() does not count it.
    void onWriteChangingNothing(uint8_t opcode, Writer writer);
    // An editor handed every answer a read of `opcode` finds (a block or a
    // reader's), which it may change; it runs under the controller's lock
    // too. Reads the model has no answer for are not handed to it.
    using Editor = std::function<void(const Request&, std::vector<uint8_t>& answer)>;
    void onAnswer(uint8_t opcode, Editor editor);

    // An answerer handed every BMIC read of `opcode` once it is recorded,
    // before faults and the model, outside the controller's lock: it may
    // wait (a request the controller holds until it has something to say).
    // It must not call the controller.
    using HeldReader = std::function<ScsiAnswer(const Request&)>;
    void onHeldRead(uint8_t opcode, HeldReader reader);

    // --- faults
    void injectFault(Fault fault, unsigned times = 1);
    void clearFaults();
    // A fault for the commands of `opcode` only, narrowed to one drive index
    // and one parameter (CDB bytes 2 to 5) unless those are Any; it comes
    // before the faults of injectFault. Several may be set; the first that
    // matches answers.
    static constexpr int64_t Any = -1;
    void injectFaultFor(uint8_t opcode, Fault fault, unsigned times = Forever, int64_t driveIndex = Any,
                        int64_t parameter = Any);
    // The same, once `answered` matching commands have been answered by the
    // model.
    void injectFaultAfter(unsigned answered, uint8_t opcode, Fault fault, unsigned times = Forever,
                          int64_t driveIndex = Any, int64_t parameter = Any);

    // The extended physical device report (CDB C3h): its 24-byte entries.
    using ReportEntry = std::array<uint8_t, 24>;
    void setPhysicalDeviceReport(std::vector<ReportEntry> entries);
    // The entries as last set; empty before any.
    std::vector<ReportEntry> reportEntries() const;

    // --- what the controller was sent
    std::vector<Request> requests() const;
    void clearRequests();
    // Its changesTaken() counts the BMIC writes (CDB 27h) it took.

protected:
    ScsiAnswer answer(const ScsiExchange& exchange) override;

private:
    struct TargetedFault {
        uint8_t opcode = 0;
        int64_t driveIndex = Any;
        int64_t parameter = Any;
        Fault fault;
        unsigned left = 0;
        unsigned answeredFirst = 0;
    };
    static uint64_t blockKey(uint8_t opcode, uint32_t parameter, uint16_t driveIndex);
    std::vector<uint8_t> read(const Request& request, bool& known) const;
    std::vector<uint8_t> modelAnswer(const Request& request, bool& known) const;
    // The fault that answers `request`, counted, or null.
    const Fault* takeFault(const Request& request);
    ScsiAnswer physicalDeviceReport(const std::vector<uint8_t>& cdb) const;

    mutable std::mutex mutex_;
    RecordLog<Request, 64, 1024> requests_;
    std::map<uint8_t, std::vector<uint8_t>> blocks_;
    std::map<uint64_t, std::vector<uint8_t>> specificBlocks_;
    std::map<uint8_t, Reader> readers_;
    std::map<uint8_t, Writer> writers_;
    std::set<uint8_t> writesChangingNothing_;
    std::map<uint8_t, Editor> editors_;
    std::map<uint8_t, HeldReader> heldReaders_;
    Fault fault_;
    unsigned faultsLeft_ = 0;
    std::vector<TargetedFault> targetedFaults_;
    bool hasReport_ = false;
    std::vector<ReportEntry> report_;
};

// An answer of a command the controller took: GOOD, the pass-through not
// failed and CISS command status 0.
inline bool bmicAccepted(const ScsiAnswer& reply)
{
    return reply.status == ScsiStatus::Good && reply.failErrno == 0 && reply.commandStatus == CissStatus::Success;
}

// Sense data of CHECK CONDITION for a fault.
BmicController::Fault checkCondition(uint8_t key, uint8_t asc, uint8_t ascq);

} // namespace Sim
