// A CSMI host bus adapter's control node: answers driver information,
// controller configuration and status, phy information, SMP pass-through
// to the model's expanders, SSP pass-through to the model's SAS devices and
// the pause and resume of background activity. Each request is kept as it
// arrived (header fields and the whole buffer).
#pragma once

#include "simulator/kernel/SimDevice.h"
#include "simulator/scsi/StorageModel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <mutex>
#include <vector>

namespace Sim {

class CsmiHba : public Device {
public:
    struct Record {
        uint32_t controlCode = 0;
        uint32_t controllerNumber = 0;
        uint32_t length = 0;
        uint32_t timeout = 0;
        uint16_t direction = 0;
        std::vector<uint8_t> bytes; // the buffer as sent, `length` bytes
    };

    explicit CsmiHba(std::shared_ptr<StorageModel> model) : model_(std::move(model)) {}
    int ioctl(unsigned long request, void* argument, int& error) override;

    std::vector<Record> records() const;
    void clearRecords();

    // The adapter as the identification requests describe it.
    struct Identity {
        std::string driverName = "mpt2sas";
        std::string driverDescription = "SAS host adapter driver";
        uint16_t driverRevision[4] = {20, 100, 0, 0}; // major, minor, build, release
        uint16_t slot = 0xFFFF;                       // 0xFFFF: no slot number
        uint8_t pciBus = 0, pciDevice = 0, pciFunction = 0;
        std::string serialNumber;
        uint16_t firmwareRevision[4] = {0, 0, 0, 0};
        uint16_t biosRevision[4] = {0, 0, 0, 0};
        uint32_t status = 1; // 1 good, 2 failed, 3 offline, 4 powered off
        uint32_t offlineReason = 0;
    };
    // Lays the identity out in the three answer bodies below.
    void setIdentity(const Identity& identity);

    // Answer bodies (after the 20-byte header) of the identification requests.
    std::vector<uint8_t> driverInfo;
    std::vector<uint8_t> controllerConfig;
    std::vector<uint8_t> controllerStatus;
    // ReturnCode of every answer (0 success); and the ReturnCode of an SSP
    // request to an address the model does not hold.
    uint32_t returnCode = 0;
    static constexpr uint32_t NoDevice = 1;
    // The connection status of every SSP answer (0: accepted). Any other
    // value is a target that never took the connection: the command does
    // not reach it and nothing moves, the return code staying 0.
    uint8_t sspConnectionStatus = 0;
    // The return code and connection status of every SMP answer (0 and 0:
    // answered), the response still laid out as the expander would send
    // it.
    uint32_t smpReturnCode = 0;
    uint8_t smpConnectionStatus = 0;
    // The ReturnCode of the answers to these control codes, in place of
    // returnCode: a request the driver refused, its answer still laid out.
    std::map<uint32_t, uint32_t> returnCodeFor;
    // Control codes whose ioctl fails with this errno.
    std::vector<uint32_t> failing;
    int failErrno = EIO;

private:
    void answerPhyInfo(unsigned char* buffer, uint32_t length);
    void answerSmp(unsigned char* buffer, uint32_t length);
    uint32_t answerSsp(unsigned char* buffer, uint32_t length);

    std::shared_ptr<StorageModel> model_;
    mutable std::mutex mutex_;
    std::vector<Record> records_;
};

} // namespace Sim
