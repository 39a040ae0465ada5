#include "operations/config/enclosures/SEPSupportFilter.h"

namespace Operations {

Core::FilterReturn SEPSupportFilter::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result;
    if (!device || device->getValueFor("ATTR_NAME_TYPE") != "ATTR_VALUE_TYPE_SEP")
        return result;
    const Schema::SEP* sep = dynamic_cast<const Schema::SEP*>(device.get());
    if (sep == nullptr || !(sep->*m_supports)())
        result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
    return result;
}

} // namespace Operations
