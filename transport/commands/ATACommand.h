// ATA command records: one register set sent through a device's ATA
// transport (carried as ATA PASS-THROUGH (16) by the OS layer), the data
// buffer, and the registers the drive returned.
#pragma once

#include "transport/commands/CommandRequests.h"
#include "transport/commands/CommandTransports.h"
#include "transport/records/ata/AtaIdentifyLayout.h"

#include <string>

class ATACommand {
public:
    // Positions of the returned registers, as kept and as the request holds them.
    enum ResultRegister {
        Error = 0,
        CountHigh,
        CountLow,
        LbaBits31To24,
        LbaBits7To0,
        LbaBits39To32,
        LbaBits15To8,
        LbaBits47To40,
        LbaBits23To16,
        Device,
        Status,
        ResultRegisterCount
    };
    // Positions of the input registers in the request.
    enum InputRegister {
        FeaturesHigh = 0,
        InCountHigh,
        InLbaBits31To24,
        InLbaBits39To32,
        InLbaBits47To40,
        FeaturesLow = 8,
        InCountLow,
        InLbaBits7To0,
        InLbaBits15To8,
        InLbaBits23To16,
        InDevice,
        Command
    };
    // The request's slot for the sense response code after the registers.
    static constexpr std::size_t SenseResponseCode = 11;

    ATACommand() = default;
    virtual ~ATACommand() = default;

    void NoCache(const bool& on) { m_noCache = on; }
    bool NoCache() const { return m_noCache; }
    void PassThrough(const bool& on) { m_passThrough = on; }
    bool PassThrough() const { return m_passThrough; }
    void SetTimeout(const unsigned& seconds) { m_timeout = seconds; }
    Interface::SysMod::Command::ATARequest& Request() { return m_request; }

    // Sends the registers; true when the command ended well and a read
    // brought at least the bytes the record decodes (requiredBytes). The
    // request keeps its length for another run; bytesMoved() tells what
    // the last one moved.
    bool operator()(ATADevice& device);
    virtual void PostProcessCommand() {}
    // The bytes of an answer the record cannot do without (0: any count).
    virtual uint32_t requiredBytes() const { return 0; }
    uint32_t bytesMoved() const { return m_moved; }
    virtual bool sendCommand(ATADevice& device) { return device.sendATACommand(*this); }

    // The 11 returned registers as two-digit upper-case hexadecimal, one
    // space apart.
    std::string ResultRegisters() const;
    unsigned char resultRegister(ResultRegister which) const { return m_result[which]; }
    // The response code of the sense data that carried the registers.
    unsigned char senseResponseCode() const { return m_responseCode; }

protected:
    void setInput(InputRegister which, unsigned char value) { m_request.registers[which] = value; }

private:
    unsigned char m_result[ResultRegisterCount] = {};
    unsigned char m_responseCode = 0;
    uint32_t m_moved = 0;
    Interface::SysMod::Command::ATARequest m_request;
    bool m_noCache = false;
    bool m_passThrough = false;
    unsigned m_timeout = 0;
};

// Exchanges every pair of bytes below `length` (an odd last byte stays).
void SwapBytes(unsigned char* data, unsigned long length);

// IDENTIFY DEVICE into 512 bytes of its own, turned into host form.
class ATAIdentify : public ATACommand {
public:
    static constexpr unsigned Length = StructureLayouts::AtaIdentifyLayout::RecordSize;
    ATAIdentify();
    ~ATAIdentify() override { delete[] m_data; }
    ATAIdentify(const ATAIdentify&) = delete;
    ATAIdentify& operator=(const ATAIdentify&) = delete;
    const unsigned char* data() const { return m_data; }
    void PostProcessCommand() override;
    uint32_t requiredBytes() const override { return Length; }

private:
    unsigned char* m_data;
};

class ATAReadLogExt : public ATACommand {
public:
    ATAReadLogExt(unsigned char logAddress, unsigned char page, unsigned char pageCount, unsigned char* buffer,
                  const unsigned short& length);
};

// Commands whose refusal shows in the error register.
class ATAAbortableCommand : public ATACommand {
public:
    bool isCommandAborted() const { return (resultRegister(Error) & 0x04) != 0; }
};

class ATARequestSense : public ATAAbortableCommand {
public:
    ATARequestSense();
    bool SenseDataAvailable() const { return (resultRegister(Status) & 0x01) != 0; }
    void GetKCQ(unsigned short, unsigned short, unsigned short) {}
};

class ATAGetSanitizeStatus : public ATAAbortableCommand {
public:
    ATAGetSanitizeStatus();
    bool isFixedFormat() const;
    unsigned GetCount() const;
    // Sanitize progress on a 65536 scale.
    unsigned GetLBA() const;
    bool GetUpperCount() const { return (resultRegister(LbaBits47To40) & 0x40) != 0; }
};

class ATAClearFailedSanitize : public ATAAbortableCommand {
public:
    ATAClearFailedSanitize();
};

class ATASanitizeOverwrite : public ATAAbortableCommand {
public:
    explicit ATASanitizeOverwrite(bool failureFlag);
};

class ATASanitizeCryptoScramble : public ATAAbortableCommand {
public:
    explicit ATASanitizeCryptoScramble(bool failureFlag);
};

class ATASanitizeBlockErase : public ATAAbortableCommand {
public:
    explicit ATASanitizeBlockErase(bool failureFlag);
};
