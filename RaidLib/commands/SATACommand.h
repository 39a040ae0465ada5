// One ATA command for a SATA drive as a register set, with its data buffers
// and the settings the sender needs: the ATA pass-through protocol, the
// direction of the data and the two control bits of the request.
#pragma once

#include "RaidLib/types/Buffer.h"
#include "RaidLib/commands/SCSICommand.h"

#include <cstdint>

// Features, sector count, LBA low, LBA mid, LBA high, device, command and
// one byte more; the extended set adds the high-order bytes of a 48-bit
// command.
struct _ATARegistersNonExtended {
    uint8_t bytes[8];
};
struct _ATARegistersExtended {
    uint8_t bytes[13];
};

class SATACommand {
public:
    static constexpr int ProtocolNonData = 3;
    static constexpr int ProtocolPioIn = 4;
    static constexpr int ProtocolPioOut = 5;
    // The longest image one DOWNLOAD MICROCODE command carries.
    static constexpr unsigned long MaxDownloadLength = 33554432;

    SATACommand() = default;
    explicit SATACommand(_ATARegistersExtended& registers);
    explicit SATACommand(_ATARegistersNonExtended& registers);
    // The registers and settings; the copy's data buffers start empty.
    SATACommand(const SATACommand& other);
    SATACommand& operator=(const SATACommand&) = delete;
    virtual ~SATACommand() = default;

    void setATAExtRegs(_ATARegistersExtended& registers);
    void setATAExtRegs(_ATARegistersExtended* registers);
    // Bytes 8 to 12 keep their values.
    void setATARegs(_ATARegistersNonExtended& registers);
    void setATARegs(_ATARegistersNonExtended* registers);
    // ATA DOWNLOAD MICROCODE for the image already in writeData.
    void initDownloadMicroCode(uint8_t subcommand);

    const uint8_t* getRegisters() const { return registers; }
    bool isExtended() const { return extended; }
    Buffer& getReadData() { return readData; }
    Buffer& getWriteData() { return writeData; }
    int getProtocol() const { return protocol; }
    void setProtocol(int value) { protocol = value; }
    EnumDirection getDirection() const { return direction; }
    void setDirection(EnumDirection value) { direction = value; }
    int getControlBits() const { return controlBits; }
    void setControlBits(int value) { controlBits = value; }

private:
    uint8_t registers[13] = {};
    bool extended = false;
    Buffer readData;
    Buffer writeData;
    int protocol = ProtocolNonData;
    EnumDirection direction = DIRECTION_NO_TRANSFER;
    int controlBits = 0;
};
