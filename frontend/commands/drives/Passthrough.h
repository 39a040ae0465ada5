// PASSTHROUGH: one SCSI command, given as its CDB bytes in hexadecimal, to
// one or several devices on a channel, with the data and sense bytes that
// come back shown; write data comes from a file. The direction and length
// are taken from the command line or inferred from the operation code.
#pragma once

#include "RaidLib/commands/SCSICommand.h"
#include "frontend/commands/QelmFunction.h"

#include <cstdint>
#include <string>
#include <vector>

class Adapter;

class Passthrough : public QelmFunction {
public:
    static constexpr std::size_t MaxDevices = 256;
    static constexpr std::size_t MaxCdbBytes = 16;
    static constexpr uint32_t SenseBytes = 30;

    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    // The direction an operation code implies; -1 when it implies none.
    static int directionOf(uint8_t opcode);
    // The transfer length a CDB implies; -1 when its operation code has no
    // rule. Bytes beyond the CDB count as 0.
    static int64_t lengthOf(const std::vector<uint8_t>& cdb);

    const std::vector<int32_t>& deviceIds() const { return devices; }
    EnumDirection transferDirection() const { return direction; }
    uint32_t dataLength() const { return length; }
    const std::vector<uint8_t>& cdbBytes() const { return cdb; }

private:
    int serve(NexlorPlugin* library, Adapter* controller, int32_t device, bool several);

    int32_t channel = -1;
    std::vector<int32_t> devices;
    EnumDirection direction = DIRECTION_READ;
    uint32_t length = 0;
    std::vector<uint8_t> cdb;
    bool rawhex = false;
    std::string dataFile;
    bool sent = false; // the device served last was sent the command
};
