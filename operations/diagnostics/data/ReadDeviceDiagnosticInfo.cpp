#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"

#include "common/containers/Map.h"
#include "core/attributes/AttributePublisher.h"
#include "operations/diagnostics/module/DiagnosticAssociations.h"
#include "operations/diagnostics/module/DiagnosticDataVocabulary.h"
#include "operations/diagnostics/module/DiagnosticModuleNames.h"
#include "operations/diagnostics/layouts/TypeProxy.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/logical/ArrayVocabulary.h"
#include "schema/enclosures/DriveCageVocabulary.h"
#include "schema/enclosures/ExpanderVocabulary.h"
#include "schema/controllers/ExternalArrayControllerVocabulary.h"
#include "schema/controllers/HostBusAdapterVocabulary.h"
#include "schema/drives/NonBrisnelPhysicalDriveVocabulary.h"
#include "schema/drives/PhysicalDriveVocabulary.h"
#include "schema/enclosures/SEPVocabulary.h"
#include "schema/enclosures/StorageEnclosureVocabulary.h"
#include "schema/drives/TapeDriveVocabulary.h"

namespace Operations {

namespace {

namespace Dc = Interface::DiagnosticMod::AttributeComposite;
using AttributeMap = Common::map<std::string, Core::AttributeValue>;

template <class Proxy>
void addProxy(TypeProxyFactory& factory, const char* name)
{
    factory.Add(Common::shared_ptr<TypeProxy>(new Proxy(name)));
}

} // namespace

ReadDeviceDiagnosticInfo::ReadDeviceDiagnosticInfo() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_NONE)
{
    static bool isMyTypeProxiesRegistered = false;
    if (isMyTypeProxiesRegistered)
        return;
    isMyTypeProxiesRegistered = true;
    TypeProxyFactory factory;
    addProxy<NumberTypeProxy<unsigned char, true>>(factory, "BYTE");
    addProxy<NumberTypeProxy<unsigned short, true>>(factory, "WORD");
    addProxy<NumberTypeProxy<unsigned int, true>>(factory, "DWORD");
    addProxy<NumberTypeProxy<unsigned long long, true>>(factory, "QWORD");
    addProxy<NumberArrayTypeProxy<unsigned char, true>>(factory, "BYTE []");
    addProxy<NumberArrayTypeProxy<unsigned short, true>>(factory, "WORD []");
    addProxy<NumberArrayTypeProxy<unsigned int, true>>(factory, "DWORD []");
    addProxy<NumberArrayTypeProxy<unsigned long long, true>>(factory, "QWORD []");
    addProxy<StringTypeProxy>(factory, "char");
    addProxy<StringTypeProxy>(factory, "char []");
    addProxy<NullTypeProxy>(factory, "RESERVED");
    addProxy<NullTypeProxy>(factory, "RESERVED []");
}

std::string ReadDeviceDiagnosticInfo::nameImpl() const
{
    return Interface::DiagnosticMod::ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::frame(Core::Device& device, char const* type, CompositePtr& node)
{
    Core::OperationReturn result("ATTR_VALUE_STATUS_SUCCESS");
    AttributeMap map;
    map[Dc::ATTR_NAME_TYPE] = Core::AttributeValue(type);
    map[Dc::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(uniqueIDAssociation(device));
    node = CompositePtr(new Core::AttributeComposite(Dc::ATTR_NAME_DIAGNOSTIC_DATA, Core::AttributeValue(map)));
    Core::AttributePublisher::Publish(result, Core::Attribute(Dc::ATTR_NAME_DIAGNOSTIC_DATA, Core::AttributeValue(node)),
                                      false);
    return result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::Array& array)
{
    CompositePtr node;
    return frame(array, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, node);
}

} // namespace Operations
