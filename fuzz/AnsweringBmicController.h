// A controller for the fuzz targets of the diagnostic decoders that answers
// every BMIC send from the input: a status byte (low bits: completed,
// underrun, CHECK CONDITION with sense, not delivered), a length and that
// many bytes, cut to the room the request gives; the learned read size
// comes from the input too, so buffers grow past their layouts.
#pragma once

#include "common/records/ScsiStatusAndSenseKeys.h"
#include "fuzz/FuzzInput.h"
#include "transport/bmic/BMICDevice.h"
#include "transport/bmic/BmicCommand.h"

#include <cstddef>
#include <cstdint>
#include <map>

class AnsweringBmicController : public BMICDevice {
public:
    // The default counts are large enough that every extended array is
    // asked for.
    explicit AnsweringBmicController(FuzzInput& input, unsigned short logicalUnits = 64,
                                     unsigned short physicalUnits = 256)
        : m_input(input), m_logicalUnits(logicalUnits), m_physicalUnits(physicalUnits)
    {
    }
    unsigned short maxLogicalUnits() const override { return m_logicalUnits; }
    unsigned short maxPhysicalUnits() const override { return m_physicalUnits; }
    bool sendBMICCommand(BmicCommand& command) const override
    {
        Interface::SysMod::Command::BMICRequest& request = command.Request();
        const uint8_t status = m_input.u8();
        const std::size_t length = m_input.u16();
        if (request.data != nullptr && request.transfer == Interface::SysMod::Command::TransferIn)
            m_input.copy(request.data, length < request.dataLength ? length : request.dataLength);
        switch (status & 3) {
        case 1:
            request.commandStatus = 2; // underrun
            break;
        case 2:
            request.commandStatus = 1;
            request.scsiStatus = StructureLayouts::ScsiStatus::CheckCondition;
            if (request.sense != nullptr)
                m_input.copy(request.sense, request.senseLength);
            break;
        case 3:
            request.lowLevelError = 5;
            return false;
        default:
            break;
        }
        return true;
    }
    unsigned int readSizeFromCacheFor(const unsigned char& code) override
    {
        const auto size = m_sizes.find(code);
        return size == m_sizes.end() ? 0 : size->second;
    }
    void WriteSizeToCacheFor(const unsigned char& code, const unsigned int& size) override
    {
        // The input may learn a larger size for the code than the reply asked.
        m_sizes[code] = size + (m_input.u8() & 1 ? m_input.u16() : 0);
    }

private:
    FuzzInput& m_input;
    unsigned short m_logicalUnits;
    unsigned short m_physicalUnits;
    std::map<unsigned char, unsigned int> m_sizes;
};
