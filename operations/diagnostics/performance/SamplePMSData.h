// The command that fetches one performance-monitoring sample of a
// controller (BMIC A8h, the request flags as its parameter): the answer is
// at least 5464 bytes, more when its total-length word asks for more (the
// size the controller's size cache learns), and never served from the
// command cache. After the send the answer is converted into host order by
// its structure version, for the controller's numbers of logical and
// physical units, and its layout is kept.
#pragma once

#include "operations/diagnostics/performance/PmsSample.h"
#include "transport/bmic/BmicCommandTemplates.h"

#include <cstdint>

namespace Operations {

class SamplePMSData : public SenseControllerCommand<SamplePMSDataTrait> {
public:
    explicit SamplePMSData(uint32_t flags);

    uint32_t flags() const { return m_flags; }
    unsigned short maxLogicalUnits() const { return m_maxLogicalUnits; }
    unsigned short maxPhysicalUnits() const { return m_maxPhysicalUnits; }
    // The answer with the layout found for it.
    PmsSample::View sample() const;

protected:
    bool sendCommand(BMICDevice& device) override;
    void PostProcessCommand() override;

private:
    uint32_t m_flags;
    unsigned short m_maxLogicalUnits = 0;
    unsigned short m_maxPhysicalUnits = 0;
    PowerManagementSampleLayout m_layout;
};

} // namespace Operations
