// What the system reads and sets on an enclosure processor: the
// configuration page and its revision, the versions of the enclosure's
// subcomponents (from the manufacturing buffer or the element descriptor
// page), zoning and configuration mode, and the controller's rescan after
// a firmware update.
#pragma once

#include "transport/scsi/FixedScsiCommand.h"
#include "transport/scsi/ScsiCommand.h"
#include "transport/records/scsi/ScsiResponses.h"

#include <string>

// A controller message, not a SCSI command: the controller rescans its
// devices.
class CISSScan : public ScsiCommand {
public:
    bool sendCommand(SCSIDevice& device) override;
};

class ReadEnclosureConfigurationDiagnosticPage : public FixedImageCommand<ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA> {
public:
    explicit ReadEnclosureConfigurationDiagnosticPage(ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA& page);
    // The product revision level of the primary enclosure descriptor; empty
    // when the page did not hold it.
    std::string getSEPRevisionLevel() const;

private:
    ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA& m_page;
};

// Versions per subcomponent type 0..6 from the manufacturing buffer.
class ReadEnclosureSubcomponentVersions
    : public FixedImageCommand<MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_PARAMETER_DATA> {
public:
    static constexpr unsigned TypeCount = 7;
    explicit ReadEnclosureSubcomponentVersions(MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_PARAMETER_DATA& data);
    bool getEnclosureSubcomponentVersions();
    const std::string& version(unsigned type) const { return m_versions[type < TypeCount ? type : 0]; }

private:
    MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_PARAMETER_DATA& m_data;
    std::string m_versions[TypeCount];
};

// Versions per type descriptor position 0..21, from the element descriptor
// page walked together with the configuration page.
class ReadEnclosureSubcomponentVersions2 : public FixedImageCommand<ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE> {
public:
    static constexpr unsigned PositionCount = 22;
    explicit ReadEnclosureSubcomponentVersions2(ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE& page);
    bool getEnclosureSubcomponentVersions(ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA& configuration);
    const std::string& version(unsigned position) const
    {
        return m_versions[position < PositionCount ? position : 0];
    }

private:
    ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE& m_page;
    std::string m_versions[PositionCount];
};

class WriteSEPZoning : public ScsiCommand {
public:
    explicit WriteSEPZoning(const bool& on) : m_mode(on ? 2 : 0) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned char m_mode;
};

class WriteSEPConfigurationMode : public ScsiCommand {
public:
    explicit WriteSEPConfigurationMode(const unsigned char& mode) : m_mode(mode) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned char m_mode;
};

class ReadSEPZoning : public FixedImageCommand<_SEP_ZONING_BUFFER> {
public:
    explicit ReadSEPZoning(_SEP_ZONING_BUFFER& data) : FixedImageCommand(FixedScsiCommandId::SEPZoning, data) {}
};

class ReadSEPConfigurationMode : public FixedImageCommand<_SEP_CONFIGURATION_MODE_BUFFER> {
public:
    explicit ReadSEPConfigurationMode(_SEP_CONFIGURATION_MODE_BUFFER& data)
        : FixedImageCommand(FixedScsiCommandId::SEPConfigurationMode, data)
    {
    }
};
