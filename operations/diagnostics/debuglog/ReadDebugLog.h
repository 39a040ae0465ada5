// Reads a controller's debug log (its current state, its last crash dump or
// its PAL shim log) whole: one request for the log's size, then requests of
// at most 16384 bytes at increasing offsets. The return holds
// "ATTR_NAME_DEBUG_LOG_SIZE" and, for a log that is not empty,
// "ATTR_NAME_DEBUG_LOG_TEXT" with exactly that many bytes, zero bytes
// included. Offered on controllers of the Stellix, Voxtral and Trollan
// firmware families.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <cstdint>
#include <string>

namespace Operations {

class ReadDebugLog : public Schema::VisitorArrayController,
                     public Core::DeviceOperation,
                     public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    // The largest data request.
    static constexpr uint32_t ChunkBytes = 16384;
    // The largest log taken: the size comes from the controller, and a
    // size beyond this is refused before any of the log is asked for.
    static constexpr uint32_t MaxLogBytes = 32u * 1024u * 1024u;

    ReadDebugLog() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_NONE) {}

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The log type (the last crash dump the default) and, below the last
    // crash dump, whether to clear it (false the default).
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
