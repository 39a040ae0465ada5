// The raw SRB front end of a simulated aacraid adapter: plugged into an
// AacAdapter, it answers FSACTL_SEND_RAW_SRB from a storage model. A plain
// CDB goes to the model's device at the SRB's bus, target and LUN; a BMIC
// write of opcode 0x68 carries a CSMI SSP buffer (to the model's device at
// its LUN address) or a CSMI SMP buffer (to the model's expander at its SAS
// address). Every SRB is kept as it arrived.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/kernel/ByteLog.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/kernel/RecordLog.h"
#include "simulator/enclosures/SimSmpExpander.h"
#include "simulator/scsi/StorageModel.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Sim {

class AacRawSrb {
public:
    struct Record {
        uint32_t function = 0, channel = 0, id = 0, lun = 0, timeout = 0, flags = 0, count = 0;
        uint32_t cdbSize = 0, sgCount = 0, sgLength = 0;
        std::vector<uint8_t> cdb;
        std::vector<uint8_t> buffer; // the data the SRB pointed at, as sent
    };

    AacRawSrb(AacAdapter& adapter, std::shared_ptr<StorageModel> model);

    std::vector<Record> records() const;
    // An expander that answers every SMP function of a wrapped SMP buffer
    // to its SAS address in full (the request frame is the buffer's four
    // header bytes and the request bytes after them); an expander of the
    // model without one answers REPORT GENERAL alone.
    void attachSmpExpander(std::shared_ptr<SimSmpExpander> expander);
    // The storage model the SRBs are answered from, for joining devices to it.
    const std::shared_ptr<StorageModel>& model() const { return model_; }
    // Gives the model's device at `bus`, `target` and `lun` its SCSI
    // generic node /dev/sg<minor> in `kernel`, where the OS shows the
    // adapter's drives: SCSI host `host`, OS channel bus + 1. A command
    // sent there reaches the device the model holds at that address when
    // it is sent, and comes back with the node's host and driver statuses
    // and residual as the device's answer gives them (none there: the host
    // status of no connection).
    void giveGenericNode(Kernel& kernel, int host, uint32_t bus, uint32_t target, uint32_t lun, int minor);

    // The firmware status and SRB status of every reply (0 and 1: success);
    // the reply of an ATA PASS-THROUGH that returns its registers in the
    // sense of a CHECK CONDITION has the sense-valid bit (0x80) set besides.
    uint32_t firmwareStatus = 0;
    uint32_t srbStatus = 1;
    // SRB statuses for the next SRBs to a device, one each, in place of
    // srbStatus (0: srbStatus). A queued status other than 1 and 23h
    // (completed after error recovery) without the sense-valid bit (0x80)
    // ends the SRB before it reaches the device; 1, 23h and one with the
    // bit reach it and return the device's status, sense and data.
    std::deque<uint32_t> pendingSrbStatus;
    // Bytes the next SRBs with data out report moved, one each, at most
    // their whole length (none queued: the whole length), the SRB status
    // as given: a device that took a piece in part.
    std::deque<uint32_t> pendingMovedOut;
    // An SRB status for each SRB whose CDB it names (0 for the others),
    // taken as a queued status is: a device that answers one command in
    // error, wherever it falls among the others.
    std::function<uint32_t(const std::vector<uint8_t>& cdb)> srbStatusFor;
    // The wrapper SRB of a wrapped CSMI buffer as it comes back: its own
    // SCSI status, and the bytes of the buffer it leaves unmoved (its SRB
    // status is srbStatus).
    uint32_t wrapperScsiStatus = 0;
    uint32_t wrapperShortBy = 0;
    // The connection status of every wrapped SSP answer (0: accepted); any
    // other value is a drive that never took the connection, the command
    // not reaching it.
    uint8_t wrappedConnectionStatus = 0;

private:
    int answer(Aac::Bytes record, int& error);
    void answerWrappedSsp(unsigned char* buffer, uint32_t size);
    void answerWrappedSmp(unsigned char* buffer, uint32_t size);

    // An SRB as it is kept: its words, with its CDB and data in bytes_
    // (records() spells them out).
    struct KeptRecord {
        Record words;
        ByteLog::Kept cdb;
        ByteLog::Kept buffer;
    };

    std::shared_ptr<StorageModel> model_;
    mutable std::mutex mutex_;
    ByteLog bytes_{256};
    RecordLog<KeptRecord, 16, 1024> records_;
    std::map<Address8, std::shared_ptr<SimSmpExpander>> smpExpanders_;
};

} // namespace Sim
