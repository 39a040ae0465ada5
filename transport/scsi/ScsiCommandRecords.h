// The SCSI records whose CDB carries the caller's arguments: inquiry and
// sense with a length, mode and log pages, capacity, block reads and
// writes, sanitize, supported operation codes, ATA pass-through and the
// enclosure processor's buffers.
#pragma once

#include "common/containers/Bitset.h"
#include "transport/scsi/ScsiCommand.h"
#include "transport/records/scsi/ReadCapacity16Layout.h"
#include "transport/records/scsi/ScsiResponses.h"

#include <cstdint>

// INQUIRY of `length` bytes; the allocation length is 16 bits (bytes 3..4).
class SCSIIdentify : public ScsiCommand {
public:
    SCSIIdentify(unsigned char* buffer, const unsigned& length) : m_buffer(buffer), m_length(length) {}
    bool sendCommand(SCSIDevice& device) override;

protected:
    bool sendInquiry(SCSIDevice& device, bool vpd, unsigned char page);
    unsigned char* m_buffer;
    unsigned m_length;
};

class SCSIReadVPDPage : public SCSIIdentify {
public:
    SCSIReadVPDPage(unsigned char* buffer, const unsigned& length, unsigned char page)
        : SCSIIdentify(buffer, length), m_page(page)
    {
    }
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned char m_page;
};

// REQUEST SENSE; its allocation length is one byte, so at most 255 bytes
// are asked for and moved.
class SCSIRequestSense : public ScsiCommand {
public:
    SCSIRequestSense(unsigned char* buffer, const unsigned& length) : m_buffer(buffer), m_length(length) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned char* m_buffer;
    unsigned m_length;
};

class ModeSelect6 : public ScsiCommand {
public:
    ModeSelect6(const unsigned char* data, const unsigned char& length) : m_data(data), m_length(length) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    const unsigned char* m_data;
    unsigned char m_length;
};

class SCSIModeSelect : public ScsiCommand {
public:
    SCSIModeSelect(unsigned char* buffer, const unsigned& length, unsigned char pageFormat, unsigned char savePages)
        : m_buffer(buffer), m_length(length), m_pageFormat(pageFormat), m_savePages(savePages)
    {
    }
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned char* m_buffer;
    unsigned m_length;
    unsigned char m_pageFormat;
    unsigned char m_savePages;
};

// MODE SENSE (10) without block descriptors; pageByte holds page control
// and page code.
class SCSIModeSense : public ScsiCommand {
public:
    SCSIModeSense(unsigned char* buffer, const unsigned& length, unsigned char pageByte, unsigned char subpage)
        : m_buffer(buffer), m_length(length), m_pageByte(pageByte), m_subpage(subpage)
    {
    }
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned char* m_buffer;
    unsigned m_length;
    unsigned char m_pageByte;
    unsigned char m_subpage;
};

class SCSILogSelect : public ScsiCommand {
public:
    SCSILogSelect(unsigned char* buffer, const unsigned& length, unsigned char page, unsigned char subpage,
                  unsigned char parameterCodeReset, unsigned char saveParameters, unsigned char pageControl)
        : m_buffer(buffer), m_length(length), m_page(page), m_subpage(subpage),
          m_parameterCodeReset(parameterCodeReset), m_saveParameters(saveParameters), m_pageControl(pageControl)
    {
    }
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned char* m_buffer;
    unsigned m_length;
    unsigned char m_page;
    unsigned char m_subpage;
    unsigned char m_parameterCodeReset;
    unsigned char m_saveParameters;
    unsigned char m_pageControl;
};

// LOG SENSE of the supported-pages page: one bit per page listed.
class ReadSupportedLogPages : public ScsiCommand {
public:
    explicit ReadSupportedLogPages(Common::bitset<256>& pages) : m_pages(pages) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    Common::bitset<256>& m_pages;
};

class ReadNVMESupportedLogPages : public ScsiCommand {
public:
    explicit ReadNVMESupportedLogPages(Common::bitset<512>& pages) : m_pages(pages) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    Common::bitset<512>& m_pages;
};

class SCSIReadCapacity10 : public ScsiCommand {
public:
    SCSIReadCapacity10(const unsigned& lba, READ_CAPACITY_10& data) : m_lba(lba), m_data(data) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned m_lba;
    READ_CAPACITY_10& m_data;
};

// READ CAPACITY (16) asking for `allocationLength` bytes (at most 64);
// `answer` is the parameter data as the device returned it.
class SCSIReadCapacity16 : public ScsiCommand {
public:
    static constexpr uint32_t LongestAllocation = 64;

    SCSIReadCapacity16(const unsigned long long& lba, READ_CAPACITY_16& data,
                       uint32_t allocationLength = StructureLayouts::ReadCapacity16Layout::RecordSize)
        : m_lba(lba), m_data(data), m_allocation(allocationLength)
    {
    }
    bool sendCommand(SCSIDevice& device) override;
    const StructureLayouts::ReadCapacity16Layout::ReadCapacity16& answer() const { return m_answer; }

private:
    unsigned long long m_lba;
    READ_CAPACITY_16& m_data;
    uint32_t m_allocation;
    StructureLayouts::ReadCapacity16Layout::ReadCapacity16 m_answer;
};

// READ/WRITE (10) and (16). The block count is the length in blocks of the
// given size; a length that is not a whole number of blocks (or a block
// size of 0, or a count the CDB cannot hold) sends nothing and fails.
class BlockTransferCommand : public ScsiCommand {
protected:
    BlockTransferCommand(unsigned char opcode, unsigned long long lba, unsigned char* buffer, unsigned length,
                         unsigned blockSize)
        : m_opcode(opcode), m_lba(lba), m_buffer(buffer), m_length(length), m_blockSize(blockSize)
    {
    }

public:
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned char m_opcode;
    unsigned long long m_lba;
    unsigned char* m_buffer;
    unsigned m_length;
    unsigned m_blockSize;
};

class SCSIRead10 : public BlockTransferCommand {
public:
    SCSIRead10(const unsigned& lba, unsigned char* buffer, unsigned length, unsigned short blockSize = 512)
        : BlockTransferCommand(0x28, lba, buffer, length, blockSize)
    {
    }
};
class SCSIWrite10 : public BlockTransferCommand {
public:
    SCSIWrite10(const unsigned& lba, unsigned char* buffer, unsigned length, unsigned short blockSize = 512)
        : BlockTransferCommand(0x2A, lba, buffer, length, blockSize)
    {
    }
};
class SCSIRead16 : public BlockTransferCommand {
public:
    SCSIRead16(const unsigned long long& lba, unsigned char* buffer, unsigned length, unsigned short blockSize)
        : BlockTransferCommand(0x88, lba, buffer, length, blockSize)
    {
    }
};
class SCSIWrite16 : public BlockTransferCommand {
public:
    SCSIWrite16(const unsigned long long& lba, unsigned char* buffer, unsigned length, unsigned short blockSize)
        : BlockTransferCommand(0x8A, lba, buffer, length, blockSize)
    {
    }
};

// SANITIZE with the immediate bit: block erase (2), cryptographic erase (3)
// and exit failure mode (1F) carry no data; every other action is an
// overwrite with the record's own one-pass zero pattern.
class SCSISanitize : public ScsiCommand {
public:
    // The buffer and its length are taken and not sent: the overwrite
    // actions send a parameter list of their own (one pass of a four-byte
    // zero pattern).
    SCSISanitize(unsigned char* /*buffer*/, const unsigned& /*length*/, unsigned char serviceAction,
                 unsigned char allowUnrestrictedExit)
        : m_serviceAction(serviceAction), m_allowUnrestrictedExit(allowUnrestrictedExit)
    {
    }
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned char m_serviceAction;
    unsigned char m_allowUnrestrictedExit;
};

class SCSIReportSupportedOpCodes : public ScsiCommand {
public:
    SCSIReportSupportedOpCodes(unsigned char* buffer, const unsigned& length, unsigned char opcode,
                               unsigned char serviceAction, unsigned char reportingOptions)
        : m_buffer(buffer), m_length(length), m_opcode(opcode), m_serviceAction(serviceAction),
          m_reportingOptions(reportingOptions)
    {
    }
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned char* m_buffer;
    unsigned m_length;
    unsigned char m_opcode;
    unsigned char m_serviceAction;
    unsigned char m_reportingOptions;
};

// ATA PASS-THROUGH (16): a derived record fills CDB bytes 1..15 and the
// transfer type; a sense buffer of its own replaces the run's one.
class SCSIATAPassThrough : public ScsiCommand {
public:
    SCSIATAPassThrough(unsigned char* buffer, const unsigned short& length, unsigned char* sense,
                       unsigned short senseLength)
        : m_buffer(buffer), m_length(length), m_sense(sense), m_senseLength(senseLength)
    {
    }
    bool sendCommand(SCSIDevice& device) override;

protected:
    virtual void fillCommand(unsigned char (&cdb)[16], Interface::SysMod::Command::SCSIRequest& request) = 0;

private:
    unsigned char* m_buffer;
    unsigned short m_length;
    unsigned char* m_sense;
    unsigned short m_senseLength;
};

// READ BUFFER mode 1 of an enclosure processor's buffer.
class ReadSEPSubComponentNVRAM : public ScsiCommand {
public:
    ReadSEPSubComponentNVRAM(unsigned char bufferId, unsigned char* buffer, unsigned length)
        : m_bufferId(bufferId), m_buffer(buffer), m_length(length)
    {
    }
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned char m_bufferId;
    unsigned char* m_buffer;
    unsigned m_length;
};
