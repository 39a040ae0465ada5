// Changes a controller's own settings: rebuild and expand priority, the
// power-on prompt time-out, the physical drives' write cache, the right
// phys and the search for missing spares at boot (in the parameter block,
// read, edited and written back whole), and the surface analysis delay
// with the parallel surface scan count (a block of their own, built from
// zero). Its capability lists each setting the controller offers with the
// current and the default value; the default restoration of a controller
// performs it with those defaults.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <cstdint>
#include <string>

namespace Operations {

class WriteManageControllerParameters : public Schema::VisitorArrayController,
                                        public Core::DeviceOperation,
                                        public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    static constexpr uint16_t SURFACE_DELAY_MIN = 0;
    static constexpr uint16_t SURFACE_DELAY_MAX = 30;
    static constexpr uint16_t SURFACE_DELAY_DEFAULT = 3;
    static constexpr uint16_t SURFACE_DELAY_DEFAULT_FW_UPDATE_REQUIRED = 15;
    static constexpr uint16_t SURFACE_DELAY_MIN_EX = 0;
    static constexpr uint16_t SURFACE_DELAY_MAX_EX = 300;
    static constexpr uint16_t SURFACE_DELAY_DEFAULT_EX = 30;
    static constexpr uint16_t SURFACE_DELAY_DEFAULT_FW_UPDATE_REQUIRED_EX = 150;
    static constexpr uint8_t PARALLEL_SURFACE_COUNT_MIN = 1;
    static constexpr uint8_t PARALLEL_SURFACE_COUNT_DEFAULT = 1;

    WriteManageControllerParameters() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~WriteManageControllerParameters() override = default;

    // A numeric argument that does not fit its field (or is no plain
    // decimal number) is refused before anything is sent; then Sense
    // Controller Parameters, Set Controller Parameters of the sensed length
    // when an argument was applied, and Set Surface Analysis Delay when a
    // delay or the scan count was given.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The settings the controller offers; sends nothing.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // Controller status; then a configured controller, unless it supports
    // the right-phys switch.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    // The first numeric argument that does not fit its field, or null.
    const char* invalidNumber() const;
    // Edits the sensed block by the block arguments; true when one was
    // applied.
    bool applyBlockArguments(const Core::Device& controller, unsigned char* block, std::size_t size) const;
    void setSurfaceDelay(const Core::Device& controller, BMICDevice& transport, Core::OperationReturn& result) const;
};

} // namespace Operations
