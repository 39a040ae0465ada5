// The BMIC transport a device class mixes in: where a BMIC command record
// is sent, and the controller's learned read sizes per command code.
#pragma once

class BmicCommand;

class BMICDevice {
public:
    virtual unsigned short maxLogicalUnits() const = 0;
    virtual unsigned short maxPhysicalUnits() const = 0;
    // Sends the command's request once.
    virtual bool sendBMICCommand(BmicCommand& command) const = 0;
    // The learned read size of the command code on this controller, 0 when
    // none has been learned.
    virtual unsigned int readSizeFromCacheFor(const unsigned char& commandCode) = 0;
    virtual void WriteSizeToCacheFor(const unsigned char& commandCode, const unsigned int& size) = 0;
    virtual ~BMICDevice() = default;
};
