#include "core/devicemodel/VisitorDebugXML.h"

#include "core/capabilities/Capability.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/module/KAVUModVocabulary.h"

namespace Core {

namespace {

using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;

const char* const kValueOpener = "=\"";
const char* const kValueCloser = "\"";
const char* const kAttributeElementCloser = "\" />";
const char* const kOperationOpener = "<Operation Name=\"";
const char* const kNameCloser = "\">";
const char* const kAssociationOpener = "<Association name=\"";

} // namespace

VisitorDebugXML::VisitorDebugXML(Common::shared_ptr<Common::OutputStream> stream) : m_pStream(stream) {}

void VisitorDebugXML::write(const std::string& text)
{
    if (!m_pStream)
        return;
    const unsigned long length = text.size();
    m_pStream->Accept(text.data(), length);
}

OperationReturn VisitorDebugXML::visit(Device& device)
{
    const std::string type = device.getValueFor(ATTR_NAME_TYPE);
    write("<" + type + ">");
    for (AttributeSource::const_iterator it = device.beginAttribute(); it != device.endAttribute(); ++it)
        write("<Attribute " + it->first + kValueOpener + it->second.text() + kAttributeElementCloser);
    writeOperations(device);
    writeUnavailableOperations(device);
    writeAssociations(device);
    for (Device::ChildIterator it = device.beginChild(); it != device.endChild(); ++it) {
        Common::shared_ptr<Device> child = *it;
        visit(*child);
    }
    write("</" + type + ">");
    return OperationReturn();
}

void VisitorDebugXML::writeOperations(Device& device)
{
    Common::shared_ptr<Device> self = device.getDevicePtr();
    for (OperationList::const_iterator it = device.beginOperation(); it != device.endOperation(); ++it) {
        Common::shared_ptr<DeviceOperation> operation = *it;
        Common::shared_ptr<Capability> capability = operation->getCapabilityPtr(self);
        write(kOperationOpener + operation->name() + kNameCloser);
        if (capability && capability->beginChild() != capability->endChild())
            visit(*capability);
        write("</Operation>");
    }
}

void VisitorDebugXML::writeUnavailableOperations(Device& device)
{
    for (Device::ReasonList::const_iterator it = device.beginUnavailableOperationReason();
         it != device.endUnavailableOperationReason(); ++it) {
        write("<UnavailableOperation ");
        for (AttributeSource::const_iterator a = (*it)->beginAttribute(); a != (*it)->endAttribute(); ++a)
            write(" " + a->first + kValueOpener + a->second.text() + kValueCloser);
        write("/>");
    }
}

void VisitorDebugXML::writeAssociations(Device& device)
{
    for (AssociationList::const_iterator it = device.beginAssociation(); it != device.endAssociation(); ++it) {
        write(kAssociationOpener + (*it)->name() + kNameCloser);
        for (DeviceList::const_iterator d = (*it)->beginDevice(); d != (*it)->endDevice(); ++d)
            write(std::string("<device ") + ATTR_NAME_UNIQUE_ID + kValueOpener +
                  (*d)->getValueFor(ATTR_NAME_UNIQUE_ID) + kAttributeElementCloser);
        write("</Association>");
    }
}

void VisitorDebugXML::visit(const Capability& capability)
{
    write("<" + capability.type());
    for (AttributeSource::const_iterator it = capability.beginAttribute(); it != capability.endAttribute(); ++it)
        write(" " + it->first + kValueOpener + it->second.text() + kValueCloser);
    write(">");
    for (Capability::const_iterator it = capability.beginChild(); it != capability.endChild(); ++it)
        visit(**it);
    write("</" + capability.type() + ">");
}

} // namespace Core
