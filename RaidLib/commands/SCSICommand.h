// One SCSI command addressed to a physical device: its command descriptor
// block, transfer direction, data-in, data-out and sense buffers, and the
// two status words the sender fills in. The builders fill the record for
// the standard commands the system sends, ATA PASS-THROUGH carrying ATA
// commands to SATA drives among them.
//
// A record that carried an ATA security password wipes the password block
// before the block is rebuilt, replaced or freed, and says so through
// isSecret(): whoever logs or prints a record leaves the data of a secret
// one out. Nothing here prints a record's data.
#pragma once

#include "RaidLib/types/Buffer.h"
#include "common/records/NormalisedSense.h"

#include <cstdint>

enum EnumDirection : int32_t {
    DIRECTION_READ = 0,
    DIRECTION_WRITE = 1,
    DIRECTION_BIDIRECTIONAL = 2,
    DIRECTION_WRITE_WITH_SENSE = 3,
    DIRECTION_READ_WITH_SENSE = 4,
    DIRECTION_NO_TRANSFER = 5,
    DIRECTION_NO_TRANSFER_WITH_SENSE = 6,
};

class SCSICommand {
public:
    // The longest ATA security password: the 32 bytes of the password
    // field.
    static constexpr unsigned long MaxAtaPasswordLength = 32;

    SCSICommand() = default;
    SCSICommand(Buffer& cdb, EnumDirection direction);
    // The direction and deep copies of the four buffers; status words and the counts moved 0.
    SCSICommand(const SCSICommand& other);
    SCSICommand& operator=(const SCSICommand& other);
    ~SCSICommand();

    EnumDirection getDirection() const { return direction; }
    Buffer& getCdb() { return cdb; }
    const Buffer& getCdb() const { return cdb; }
    Buffer& getReadData() { return readData; }
    const Buffer& getReadData() const { return readData; }
    Buffer& getWriteData() { return writeData; }
    const Buffer& getWriteData() const { return writeData; }
    Buffer& getSenseData() { return senseData; }
    const Buffer& getSenseData() const { return senseData; }
    uint32_t getScsiStatus() const { return scsiStatus; }
    uint32_t getSrbStatus() const { return srbStatus; }
    // The bytes the command moved, as the sender counted them (0 before it
    // was sent): the part of the data-in buffer that holds an answer.
    uint32_t getTransferred() const { return transferred; }
    // A copy of the bytes of the data-in buffer that hold the answer: the
    // first getTransferred() of them, never more than the buffer holds. A
    // decoder reads these, never the fill behind them.
    Buffer receivedData() const;
    // The sense bytes the device delivered into the sense buffer, as the
    // sender counted them (0 before it was sent, or when none came).
    uint32_t getSenseReceived() const { return senseReceived; }
    // The sense that arrived, decoded from the first getSenseReceived()
    // bytes of the sense buffer (never more than it holds): a field those
    // bytes stop short of is absent, not a zero the buffer was cleared to.
    StructureLayouts::Sense::NormalisedSense receivedSense() const;
    // The data-out buffer holds a secret (an ATA security password block):
    // its bytes are never logged, traced or shown.
    bool isSecret() const { return secret; }
    // The sender's results.
    void setScsiStatus(uint32_t value) { scsiStatus = value; }
    void setSrbStatus(uint32_t value) { srbStatus = value; }
    void setTransferred(uint32_t value) { transferred = value; }
    void setSenseReceived(uint32_t value) { senseReceived = value; }

    void setReadData(Buffer& data);
    void setWriteData(Buffer& data);
    void setSenseData(Buffer& data);
    // By direction: the data-in length (0, 4), the data-out length (1, 3),
    // the larger of both (2); 0 otherwise.
    long getMaxTransferLength() const;

    // --- Builders ---
    void initTestUnitReady();
    void initInquiry(uint8_t page, unsigned long size, bool evpd);
    void initInquiry(uint8_t page);
    void reportLuns12(uint8_t selectReport);
    void initReadCapacity16();
    void initReadCapacity10();
    void initReadDefectData12();
    void initReadDefectData10();
    void initLogSenseCommand(uint8_t page);
    void initModeSense(uint8_t page);
    // `length` bytes from `data` (zeros when null).
    void initModeSelect(uint8_t length, const unsigned char* data);
    void initRead(unsigned long lba, unsigned long blocks, bool fua);
    // `blocks` × 512 bytes from `data` (zeros when null).
    void initWrite(unsigned long lba, unsigned long blocks, const unsigned char* data, bool fua);
    // The caller sets the data to send.
    void initWriteBuffer(uint8_t mode, unsigned long length);
    void initSESDownloadMicrocode(unsigned long length, uint8_t mode);
    // RECEIVE DIAGNOSTIC RESULTS for an enclosure page.
    void initReadSES(uint8_t page, unsigned long size);
    void initAtaPassthrough12IdentifyDevice();
    // The SATA PHY event counters log.
    void initATAReadLogExt();
    // SMART: features 0xD0 (read data) or 0xDA (return status), command
    // 0xB0.
    void initRead(uint8_t features, uint8_t command, EnumDirection direction);
    void initAtaPassthrough12DownloadMicrocode(uint8_t subcommand, unsigned long blocks);
    // SECURITY SET PASSWORD and SECURITY DISABLE PASSWORD with the user
    // password in the password field (bytes 2 to 33 of the block); false,
    // with an all-zero block, for a password longer than 32 characters or
    // a null one.
    bool initAtaPassthroughSetPassword(const char* password);
    bool initAtaPassthroughDisablePassword(const char* password);
    // SECURITY DISABLE PASSWORD with the password one byte early (bytes 1
    // to 31), the block that older releases set passwords with: a drive
    // that refuses the standard block for disabling is asked once more
    // with this one. False for a password longer than 31 characters.
    bool initAtaPassthroughDisablePasswordEarlyBlock(const char* password);

private:
    // Sizes the CDB and clears it.
    unsigned char* newCdb(unsigned long length);
    // Sizes `buffer` and clears it.
    static void sized(Buffer& buffer, unsigned long length);
    // Sizes the data-in buffer and the sense buffer and sets the direction.
    void expectRead(unsigned long dataLength, unsigned long senseLength);
    void withSense(EnumDirection dir, unsigned long senseLength);
    // Clears a password block before its storage is rebuilt or freed.
    void wipeSecret();
    bool buildPasswordCommand(const char* password, uint8_t command, unsigned long offset,
                              unsigned long capacity);

    EnumDirection direction = DIRECTION_READ;
    Buffer cdb;
    Buffer readData;
    Buffer writeData;
    Buffer senseData;
    uint32_t scsiStatus = 0;
    uint32_t srbStatus = 0;
    uint32_t transferred = 0;
    uint32_t senseReceived = 0;
    // writeData holds an ATA password block.
    bool secret = false;
};
