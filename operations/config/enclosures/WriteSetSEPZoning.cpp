#include "operations/config/enclosures/WriteSetSEPZoning.h"

#include "operations/config/enclosures/SEPSupportFilter.h"
#include "operations/config/enclosures/SEPZoningVocabulary.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/scsi/EnclosureCommands.h"

namespace Operations {

using namespace Interface::ConfigMod::SEP;

std::string WriteSetSEPZoning::nameImpl() const { return OPERATION_WRITE_SET_SEP_ZONING; }

Core::OperationReturn WriteSetSEPZoning::visit(Schema::SEP& sep)
{
    Core::OperationReturn result;
    if (!hasArgument(ATTR_NAME_ENABLE_SEP_ZONING)) {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_MISSING", ATTR_NAME_ENABLE_SEP_ZONING, result);
        return result;
    }
    const std::string requested = getArgAnyValue(ATTR_NAME_ENABLE_SEP_ZONING).text();
    const bool on = requested == ATTR_VALUE_ENABLE_SEP_ZONING_TRUE;
    // Only the two values switch; an unknown text is not taken for "off".
    if (!on && requested != ATTR_VALUE_ENABLE_SEP_ZONING_FALSE) {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_INVALID", ATTR_NAME_ENABLE_SEP_ZONING, result);
        return result;
    }
    WriteSEPZoning zoning(on);
    SCSIDevice& scsi = sep;
    // The state is recorded only once the enclosure processor has taken it.
    if (DeviceCommandReturn::executeCommand(zoning, scsi, result))
        sep.Receive(Core::Attribute(ATTR_NAME_ENABLE_SEP_ZONING, requested));
    return result;
}

Common::shared_ptr<Core::Capability> WriteSetSEPZoning::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    std::string current = ATTR_VALUE_ENABLE_SEP_ZONING_FALSE;
    if (device && device->hasAttribute(ATTR_NAME_ENABLE_SEP_ZONING))
        current = device->getValueFor(ATTR_NAME_ENABLE_SEP_ZONING);
    Common::shared_ptr<Core::Capability> zoning = PolicyCapability::closedStringClass(ATTR_NAME_ENABLE_SEP_ZONING);
    PolicyCapability::addInstance(*zoning, ATTR_VALUE_ENABLE_SEP_ZONING_TRUE, true,
                                  current == ATTR_VALUE_ENABLE_SEP_ZONING_TRUE);
    PolicyCapability::addInstance(*zoning, ATTR_VALUE_ENABLE_SEP_ZONING_FALSE, false,
                                  current == ATTR_VALUE_ENABLE_SEP_ZONING_FALSE);
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(zoning);
    return root;
}

Common::shared_ptr<Core::Filter> WriteSetSEPZoning::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new SEPSupportFilter(&Schema::SEP::SupportSEPZoning));
}

} // namespace Operations
