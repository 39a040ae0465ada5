// Downloads microcode held in the caller's memory into one enclosure
// processor with WRITE BUFFER sent to the processor itself, in the download
// mode the caller names: 01h (vendor specific), 07h or 0Eh in pieces with
// their offsets, 05h whole, 0Fh to activate deferred microcode, or EFh for
// 0Eh followed by 0Fh when the download went well.
//
// The image is the bytes held under "ATTR_NAME_BUFFER_ADDRESS"; a text
// address is never followed. Nothing is sent for an image or piece size the
// WRITE BUFFER fields cannot carry.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/enclosures/SEP.h"

#include <string>

namespace Operations {

class WriteFlashSESFirmware : public Schema::VisitorSEP,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteFlashSESFirmware() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    Core::OperationReturn visit(Schema::SEP& sep) override;
    // The buffer, the mode, the buffer id (0) and the piece size (4096); the
    // same for every processor.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // Behind a CSMI host bus adapter, or behind a healthy, unlocked
    // controller whose firmware downloads to enclosure processors.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
