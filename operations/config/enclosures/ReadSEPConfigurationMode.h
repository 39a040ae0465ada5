// Reads an enclosure processor's configuration mode, the one kept in its
// NVRAM and the one in effect, with the BMIC-form read sent to the
// enclosure processor itself, and records them on the enclosure processor
// as "ATTR_NAME_NVRAM_CONFIGURATION_MODE" and
// "ATTR_NAME_CURRENT_CONFIGURATION_MODE". Runs only when performed.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "schema/enclosures/SEP.h"

#include <cstdint>
#include <string>

namespace Operations {

class ReadSEPConfigurationMode : public Schema::VisitorSEP, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    ReadSEPConfigurationMode() : Core::DeviceOperation(TYPE_MODIFIER_NONE) {}

    // A mode code outside 0 to 7 leaves that attribute as it was.
    Core::OperationReturn visit(Schema::SEP& sep) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }
    // Enclosure processors without static zoning modes are not applicable;
    // other device types pass.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The texts of a mode code; null outside 0 to 7.
    static const char* nvramModeText(uint8_t code);
    static const char* currentModeText(uint8_t code);
};

} // namespace Operations
