#include "operations/config/enclosures/ReadSEPZoning.h"

#include "operations/config/enclosures/SEPSupportFilter.h"
#include "operations/config/enclosures/SEPZoningVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/scsi/EnclosureCommands.h"

namespace Operations {

namespace Sep = Interface::ConfigMod::SEP;

std::string ReadSEPZoning::nameImpl() const { return Sep::OPERATION_READ_SEP_ZONING; }

Common::shared_ptr<Core::Filter> ReadSEPZoning::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new SEPSupportFilter(&Schema::SEP::SupportSEPZoning));
}

Core::OperationReturn ReadSEPZoning::visit(Schema::SEP& sep)
{
    Core::OperationReturn result;
    // Zeroed: a byte a short answer leaves out reads as 0.
    _SEP_ZONING_BUFFER zoning;
    ::ReadSEPZoning read(zoning);
    SCSIDevice& scsi = sep;
    if (!DeviceCommandReturn::executeCommand(read, scsi, result))
        return result;
    const bool on = zoning.bytes[0] == 2 && zoning.bytes[1] == 0;
    sep.Receive(Core::Attribute(Sep::ATTR_NAME_ENABLE_SEP_ZONING,
                                on ? Sep::ATTR_VALUE_ENABLE_SEP_ZONING_TRUE : Sep::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE));
    return result;
}

} // namespace Operations
