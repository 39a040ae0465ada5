// The node of a controller that the operating system lists but that cannot
// be used. It has no transport; it stands in for an array controller in the
// tree's searches, so the devices below it still find a storage system.
#pragma once

#include "common/containers/CloneableInherit.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/devicemodel/OperationRegistry.h"

#include <string>

namespace Schema {

class FailedArrayController;

class VisitorFailedArrayController {
public:
    virtual ~VisitorFailedArrayController() = default;
    virtual Core::OperationReturn visit(FailedArrayController& controller) = 0;
};

class FailedArrayController
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, FailedArrayController>,
      public DeviceOperationRegistry<FailedArrayController> {
public:
    // Publishes only the type attribute.
    explicit FailedArrayController(const std::string& key);
    FailedArrayController(const FailedArrayController& other) = default;
    ~FailedArrayController() override = default;

    // "FAC:" and the key.
    std::string toStringImpl() const override;
    // Another failed array controller with the same key.
    bool operator==(const Core::Device& other) const override;
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override;

private:
    std::string m_key;
};

} // namespace Schema
