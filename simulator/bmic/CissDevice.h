// The control node of a controller on the cciss-family driver: answers
// CCISS_PASSTHRU, CCISS_BIG_PASSTHRU and CCISS_REGNEWD, routing each command
// by its LUN address to the model's device there (all zeros: the controller).
#pragma once

#include "simulator/kernel/RecordLog.h"
#include "simulator/kernel/SimDevice.h"
#include "simulator/scsi/StorageModel.h"

#include <memory>
#include <mutex>
#include <vector>

namespace Sim {

class CissDevice : public Device {
public:
    struct Record {
        unsigned long request = 0;
        Address8 lun{};
        uint8_t type = 0;        // type | attribute << 3 | direction << 6
        uint16_t timeout = 0;    // seconds
        std::vector<uint8_t> cdb;
        uint32_t bufferSize = 0;
        uint32_t mallocSize = 0; // big pass-through only
    };

    explicit CissDevice(std::shared_ptr<StorageModel> model) : model_(std::move(model)) {}
    int ioctl(unsigned long request, void* argument, int& error) override;

    std::vector<Record> records() const;
    unsigned registrations() const;

private:
    template <typename Command>
    int passthrough(unsigned long request, Command& command, uint32_t mallocSize);

    std::shared_ptr<StorageModel> model_;
    mutable std::mutex mutex_;
    RecordLog<Record, 64, 1024> records_;
    unsigned registrations_ = 0;
};

} // namespace Sim
