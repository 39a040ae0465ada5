// The volumes of external array controllers that a controller reports as
// external logical devices: one remote volume child per entry, with its
// unique identifier, volume number and the box index of the remote
// enclosure. Their association with the external controller of the same
// box index is AssociationRemoteVolumeExternalController.
#pragma once

#include "core/associations/DeviceAssociationOperation.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "operations/discovery/module/StorageModuleNames.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class DiscoverRemoteVolumes : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    static constexpr const char* Name = Interface::StorageMod::Registration::OPERATION_DISCOVER_REMOTE_VOLUMES;

    // Always available.
    class DiscoverRemoteVolumeFilter : public Core::Filter {
    public:
        Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
    };

    DiscoverRemoteVolumes() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~DiscoverRemoteVolumes() override = default;

    // Always succeeds.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    std::string nameImpl() const override { return Name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_DISCOVER; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// Accepts an external array controller whose remote enclosure box index
// text is the remote volume's; held on both sides.
class RemoteVolumeExternalControllerPredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
public:
    RemoteVolumeExternalControllerPredicate();
    bool operator()(Common::shared_ptr<Core::Device> volume, Common::shared_ptr<Core::Device> candidate) const override;
};

class AssociationRemoteVolumeExternalController : public Core::DeviceAssociationOperation {
public:
    static constexpr const char* Name =
        Interface::StorageMod::Registration::OPERATION_ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER;

    AssociationRemoteVolumeExternalController() : Core::DeviceAssociationOperation(std::string()) {}
    ~AssociationRemoteVolumeExternalController() override = default;

    // Always succeeds.
    Core::OperationReturn visit(Core::Device& volume) override;
    std::string nameImpl() const override { return Name; }
};

} // namespace Operations
