// The BMIC transport of a controller reached by the operating system: it
// holds the controller's handle and the read sizes learned on it, and sends
// every command through the command cache.
#pragma once

#include "common/containers/Map.h"
#include "transport/bmic/BMICDevice.h"

#include <string>

class ConcreteBMICDevice : public BMICDevice {
public:
    ConcreteBMICDevice(const std::string& handle, const unsigned short& maxLogicalUnits,
                       const unsigned short& maxPhysicalUnits);

    std::string handle() const { return m_handle; }
    unsigned short maxLogicalUnits() const override { return m_maxLogicalUnits; }
    unsigned short maxPhysicalUnits() const override { return m_maxPhysicalUnits; }
    // True when the command was sent and ended with SCSI status 0.
    bool sendBMICCommand(BmicCommand& command) const override;
    unsigned int readSizeFromCacheFor(const unsigned char& commandCode) override;
    void WriteSizeToCacheFor(const unsigned char& commandCode, const unsigned int& size) override;

private:
    std::string m_handle;
    Common::map<unsigned char, unsigned int> m_readSizes;
    unsigned short m_maxLogicalUnits;
    unsigned short m_maxPhysicalUnits;
};
