// The BMIC transport of a device below a controller (array, logical or
// physical drive, enclosure, port and the like): every operation goes to
// the parent device's BMIC transport, up to the controller's. The object
// must also be a Core::Device; without a BMIC-capable parent the answers
// are false and 0.
#pragma once

#include "transport/bmic/BMICDevice.h"

class BMICForwardDevice : public BMICDevice {
public:
    unsigned short maxLogicalUnits() const override;
    unsigned short maxPhysicalUnits() const override;
    bool sendBMICCommand(BmicCommand& command) const override;
    unsigned int readSizeFromCacheFor(const unsigned char& commandCode) override;
    void WriteSizeToCacheFor(const unsigned char& commandCode, const unsigned int& size) override;

private:
    // The parent's BMIC transport, or null.
    BMICDevice* parentTransport() const;
};
