// A device that carries exactly the attributes a test gives it, for the
// functions that only read a device's attributes (and its parent's).
#pragma once

#include "common/containers/CloneableInherit.h"
#include "common/containers/SharedPtr.h"
#include "core/attributes/Attribute.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/module/KAVUModVocabulary.h"

#include <map>
#include <string>

namespace DiagLibTest {

class AttributeDevice
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, AttributeDevice> {
public:
    std::string toStringImpl() const override { return getValueFor("ATTR_NAME_UNIQUE_ID"); }
    bool operator==(const Core::Device& other) const override { return this == &other; }
    Core::OperationReturn performImpl(Core::VisitorDevice&) override
    {
        return Core::OperationReturn(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    }
};

inline Common::shared_ptr<Core::Device> deviceWith(const std::map<std::string, std::string>& attributes)
{
    Common::shared_ptr<Core::Device> device(new AttributeDevice());
    for (const auto& attribute : attributes)
        device->Receive(Core::Attribute(attribute.first, Core::AttributeValue(attribute.second)));
    return device;
}

} // namespace DiagLibTest
