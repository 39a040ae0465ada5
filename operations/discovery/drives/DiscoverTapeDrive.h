// The discovery of the tape and optical drives behind a controller: the
// controller's physical units of the tape kind, each classified by a
// pass-through inquiry and identified through Identify Physical Device.
// The controller keeps those in no enclosure box; a drive cage keeps those
// whose drive numbers lie in it. A sequential-access or CD/DVD device
// becomes a tape drive with its location, paths, identity and QBRM mode; a
// direct-access device that reports a logical block size becomes a
// 4K-native physical drive.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "operations/discovery/module/StorageModuleNames.h"
#include "schema/controllers/ArrayController.h"
#include "schema/enclosures/DriveCage.h"
#include "common/bytes/WireBytes.h"

#include <string>

namespace Operations {

class DiscoverTapeDrive : public Schema::VisitorArrayController,
                          public Schema::VisitorDriveCage,
                          public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    static constexpr const char* Name = Interface::StorageMod::Registration::OPERATION_DISCOVER_TAPE_DRIVES;

    // Always available.
    class DiscoverTapeDriveFilter : public Core::Filter {
    public:
        Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
    };

    DiscoverTapeDrive() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~DiscoverTapeDrive() override = default;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::DriveCage& cage) override;
    std::string nameImpl() const override { return Name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_DISCOVER; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // Fails only when Identify Controller fails.
    Core::OperationReturn discover(Core::Device& visited, BMICDevice& bmic);

    // The QBRM mode value of a pass-through inquiry answer.
    static const char* qbrmMode(const Common::WireBytes& inquiry);
};

} // namespace Operations
