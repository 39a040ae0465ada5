// SCSI records whose CDB, direction and transfer length never change: each
// is one row of the fixed command table, with the fields its good response
// has converted to host order. The named records below are those rows.
#pragma once

#include "transport/scsi/ScsiCommand.h"
#include "transport/records/scsi/ScsiResponses.h"

#include <cstdint>

enum class FixedScsiCommandId {
    StandardInquiry,
    VPDPage80,
    VPDPage86,
    VPDPageD0,
    TestUnitReady,
    WLLPage,
    WLLSmartPageParam0,
    WLLSmartPageParam4,
    EnclosureConfigurationPage,
    ElementDescriptorPage,
    ManufacturingInquiryParameters,
    ExpanderAsicRevision,
    SwitchConfiguration,
    SEPZoning,
    SEPConfigurationMode,
};

struct FieldConversion {
    uint16_t offset;
    uint8_t width; // 2, 4 or 8
};

struct FixedScsiCommandRow {
    FixedScsiCommandId id;
    uint8_t cdb[10];
    uint8_t cdbLength;
    Interface::SysMod::Command::EnTransferType transfer;
    uint32_t length;
    FieldConversion conversions[3];
    uint8_t conversionCount;
};

// The row of the id (every id has one).
const FixedScsiCommandRow& fixedScsiCommand(FixedScsiCommandId id);

class FixedScsiCommand : public ScsiCommand {
public:
    // `data` must hold at least the row's length (checked: a smaller area
    // sends nothing).
    FixedScsiCommand(FixedScsiCommandId id, unsigned char* data, std::size_t size);
    bool sendCommand(SCSIDevice& device) override;
    // The bytes of the last good answer (0 before one arrived).
    std::size_t received() const { return m_received; }

private:
    const FixedScsiCommandRow& m_row;
    std::size_t m_received = 0;
    unsigned char* m_data;
    std::size_t m_size;
};

// Converts the big-endian field at `offset` of `width` bytes to host order
// in place; false when it does not lie within the first `valid` bytes.
bool convertToHostOrder(unsigned char* data, std::size_t valid, std::size_t offset, std::size_t width);

template <class Image>
class FixedImageCommand : public FixedScsiCommand {
public:
    FixedImageCommand(FixedScsiCommandId id, Image& image) : FixedScsiCommand(id, image.bytes, sizeof image.bytes) {}
};

class ReportStandardInquiry : public FixedImageCommand<_StandardInquiry> {
public:
    explicit ReportStandardInquiry(_StandardInquiry& data) : FixedImageCommand(FixedScsiCommandId::StandardInquiry, data) {}
};
class VPDPage80 : public FixedImageCommand<_VPD_PAGE_80> {
public:
    explicit VPDPage80(_VPD_PAGE_80& data) : FixedImageCommand(FixedScsiCommandId::VPDPage80, data) {}
};
class VPDPage86 : public FixedImageCommand<_VPD_PAGE_86> {
public:
    explicit VPDPage86(_VPD_PAGE_86& data) : FixedImageCommand(FixedScsiCommandId::VPDPage86, data) {}
};
class VPDPageD0 : public FixedImageCommand<_VPD_PAGE_D0> {
public:
    explicit VPDPageD0(_VPD_PAGE_D0& data) : FixedImageCommand(FixedScsiCommandId::VPDPageD0, data) {}
};
class TestUnitReady : public FixedScsiCommand {
public:
    TestUnitReady() : FixedScsiCommand(FixedScsiCommandId::TestUnitReady, nullptr, 0) {}
};
class ReadWLLPage : public FixedImageCommand<_WLL_PAGE_36> {
public:
    explicit ReadWLLPage(_WLL_PAGE_36& data) : FixedImageCommand(FixedScsiCommandId::WLLPage, data) {}
};
class ReadWLLSmartPageParam0 : public FixedImageCommand<_WLL_PAGE_2F_PARAM_0> {
public:
    explicit ReadWLLSmartPageParam0(_WLL_PAGE_2F_PARAM_0& data)
        : FixedImageCommand(FixedScsiCommandId::WLLSmartPageParam0, data)
    {
    }
};
class ReadWLLSmartPageParam4 : public FixedImageCommand<_WLL_PAGE_2F_PARAM_4> {
public:
    explicit ReadWLLSmartPageParam4(_WLL_PAGE_2F_PARAM_4& data)
        : FixedImageCommand(FixedScsiCommandId::WLLSmartPageParam4, data)
    {
    }
};
class ReadExpanderAsicRevision : public FixedImageCommand<MANUFACTURING_DIAGNOSTIC_INQUIRY_ID> {
public:
    explicit ReadExpanderAsicRevision(MANUFACTURING_DIAGNOSTIC_INQUIRY_ID& data)
        : FixedImageCommand(FixedScsiCommandId::ExpanderAsicRevision, data)
    {
    }
};
class ReadSwitchConfiguration : public FixedImageCommand<SWITCH_CONFIGURATION_PAGE> {
public:
    explicit ReadSwitchConfiguration(SWITCH_CONFIGURATION_PAGE& data)
        : FixedImageCommand(FixedScsiCommandId::SwitchConfiguration, data)
    {
    }
};
