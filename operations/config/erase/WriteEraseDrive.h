// Erases a drive: an unassigned physical drive with one of the overwrite
// patterns or by sanitize, or a logical drive. The controller erases by
// itself once asked by an erase request; a sanitize of a physical drive on
// a controller that does not run sanitize itself is sent straight to the
// drive. A logical drive is first hidden from the host in its
// configuration (bit 1 of byte 73) with its spare map cleared.
//
// Arguments: "ATTR_NAME_ERASE_PATTERN" (required) and
// "ATTR_NAME_ERASE_SANITIZE_COMPLETION_MODE" (sanitize patterns only).
// Offered only on unassigned (or HBA-mode) physical drives and logical
// drives that nothing uses; registered on arrays and controllers too,
// where it is never available.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"

#include <string>

class BMICDevice;

namespace Operations {

class WriteEraseDrive : public Schema::VisitorLogicalDrive,
                        public Schema::VisitorPhysicalDrive,
                        public Core::DeviceOperation,
                        public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteEraseDrive() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~WriteEraseDrive() override = default;

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    Core::OperationReturn visit(Core::Device& device, BMICDevice& transport);
    // A sanitize sent to the drive itself; `transport` is not used.
    Core::OperationReturn visitDirectErase(Core::Device& device, BMICDevice& transport, unsigned short code);

    // The erase code of a pattern (bits 3-7 of the request word), and
    // whether the pattern is a sanitize; UnknownPatternCode for a pattern
    // outside the table, which no request carries.
    static unsigned short eraseCode(const std::string& pattern, bool unrestricted, bool& sanitize);
    static constexpr unsigned short UnknownPatternCode = 0xFFFF;
};

} // namespace Operations
