#include "operations/diagnostics/performance/SamplePMSData.h"

namespace Operations {

SamplePMSData::SamplePMSData(uint32_t flags) : SenseControllerCommand<SamplePMSDataTrait>(flags), m_flags(flags)
{
    NoCache(true);
}

PmsSample::View SamplePMSData::sample() const
{
    PmsSample::View view;
    view.bytes = payload.bytes();
    view.size = payload.size();
    view.layout = m_layout;
    return view;
}

bool SamplePMSData::sendCommand(BMICDevice& device)
{
    m_maxLogicalUnits = device.maxLogicalUnits();
    m_maxPhysicalUnits = device.maxPhysicalUnits();
    parameter = m_flags;
    return SenseControllerCommand<SamplePMSDataTrait>::sendCommand(device);
}

void SamplePMSData::PostProcessCommand()
{
    m_layout = convertPowerManagementSample(payload.bytes(), payload.size(), (m_flags & PmsSample::RecordOffsets) != 0,
                                            m_maxLogicalUnits, m_maxPhysicalUnits);
}

} // namespace Operations
