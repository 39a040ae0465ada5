#include "schema/controllers/Port.h"

#include "core/module/KAVUModVocabulary.h"
#include "core/devicemodel/TypedVisit.h"
#include "schema/search/ControllerFinders.h"
#include "schema/controllers/PortVocabulary.h"

namespace Schema {

Port::Port(const std::string& controllerHandle, unsigned short number) : m_number(number)
{
    (void)controllerHandle;
    // The controller's key text and the number.
    keepKeyText(true);
    Receive(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE,
                            Interface::StorageMod::Port::ATTR_VALUE_TYPE_PORT));
}

std::string Port::toStringImpl() const
{
    if (!hasParent())
        return "xxx";
    std::string owner;
    if (const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(pParent()))
        owner = controller->toString();
    return owner + ",Port:" + std::to_string(m_number);
}

bool Port::operator==(const Core::Device& other) const
{
    const Port* port = dynamic_cast<const Port*>(&other);
    if (port == nullptr)
        return false;
    // Re-enumeration only compares a new port with the children of one
    // controller, so the number alone tells the ports apart there.
    if (!hasParent() || !port->hasParent())
        return port->m_number == m_number;
    return port->toString() == toString();
}

Core::OperationReturn Port::performImpl(Core::VisitorDevice& visitor)
{
    return Core::TypedVisit<VisitorPort>(visitor, *this);
}

} // namespace Schema
