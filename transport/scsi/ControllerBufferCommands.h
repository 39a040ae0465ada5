// Buffers read from a controller and an enclosure processor: the
// controller's self-describing buffer (READ BUFFER mode 5), the enclosure
// revision found in its memory, its chassis serial number, and its switch
// configuration. The two writers wait for the device to become ready
// again before they answer.
#pragma once

#include "transport/scsi/ScsiCommand.h"
#include "transport/records/scsi/ScsiResponses.h"

#include <cstdint>
#include <memory>

struct _AUTO_REV_NUMBER {
    unsigned char bRevision = 0;
    unsigned char reserved[3] = {};
};

struct _CHASSIS_SERIAL_NUMBER_PAGE : ScsiByteImage<32> {};

class ReadSOB : public ScsiCommand {
public:
    static constexpr uint32_t FirstRead = 1024;
    // Reads allowed for the buffer to settle on its size.
    static constexpr unsigned MaxRounds = 4;

    ReadSOB() = default;
    ReadSOB(const ReadSOB&) = delete;
    ReadSOB& operator=(const ReadSOB&) = delete;

    // Reads the buffer in full: 1024 bytes first, then as many as its
    // size word names, until the size word stops changing.
    bool sendCommand(SCSIDevice& device) override;
    // One read of `length` bytes into the caller's buffer, its words turned
    // into host order when it carries the buffer signature.
    bool sendCommand(SCSIDevice& device, unsigned char* buffer, const unsigned& length);

    // The buffer of the last full read (null before one), kept by the record.
    unsigned char* pBuffer() const { return m_buffer.get(); }
    uint32_t size() const { return m_size; }
    // Hands the buffer over to the caller; the record then holds none.
    std::unique_ptr<unsigned char[]> takeBuffer();

private:
    std::unique_ptr<unsigned char[]> m_buffer;
    uint32_t m_size = 0;
};

class ReadAutoRevNumber : public ScsiCommand {
public:
    static constexpr unsigned MemorySize = 256;

    explicit ReadAutoRevNumber(_AUTO_REV_NUMBER& revision) : m_revision(revision) {}
    // Reads the enclosure memory four bytes at a time; the revision is the
    // byte three places after the first 's' (73h). False when a read fails
    // or the memory holds no such byte.
    bool sendCommand(SCSIDevice& device) override;

private:
    _AUTO_REV_NUMBER& m_revision;
};

class ReadChassisSerialNumber : public ScsiCommand {
public:
    explicit ReadChassisSerialNumber(_CHASSIS_SERIAL_NUMBER_PAGE& page) : m_page(page) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    _CHASSIS_SERIAL_NUMBER_PAGE& m_page;
};

class WriteChassisSerialNumber : public ScsiCommand {
public:
    explicit WriteChassisSerialNumber(const _CHASSIS_SERIAL_NUMBER_PAGE& page) : m_page(page) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    _CHASSIS_SERIAL_NUMBER_PAGE m_page;
};

// Writes the page that ReadSwitchConfiguration reads: the page is kept as
// given (its two 16-bit fields at bytes 2 and 16 in host order) and every
// send puts them into big-endian order on a copy, so a repeated send
// carries the same bytes.
class WriteSwitchConfiguration : public ScsiCommand {
public:
    explicit WriteSwitchConfiguration(const SWITCH_CONFIGURATION_PAGE& page) : m_page(page) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    SWITCH_CONFIGURATION_PAGE m_page;
};
