#include "schema/enclosures/SEP.h"

#include "common/text/Conversion.h"
#include "core/devicemodel/TypedVisit.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/devices/CodeText.h"
#include "schema/devices/KeyText.h"
#include "schema/enclosures/SEPVocabulary.h"
#include "transport/handles/DeviceHandle.h"

namespace Schema {

using namespace Interface::StorageMod::SEP;

namespace {

constexpr CodeText SepTypeTexts[] = {
    {0, ATTR_VALUE_SEP_TYPE_SIMPLE},
    {1, ATTR_VALUE_SEP_TYPE_DIRECT_SGPIO},
    {2, ATTR_VALUE_SEP_TYPE_SGPIO_OVER_SMP},
    {3, ATTR_VALUE_SEP_TYPE_SSP},
    {4, ATTR_VALUE_SEP_TYPE_DIRECT_I2C},
};

// Product ids as the processors report them: 16 characters, blank padded,
// compared as they stand.
constexpr const char* ZoningProducts[] = {
    "VX-ENCL-ZN10    ",
    "VX-ENCL-ZN20    ",
    "VX-ENCL-ZN30    ",
};
constexpr const char* StaticZoningProducts[] = {
    "VX-BLADE-SASMOD ",
    "VX-ENCL-SZ2     ",
};

template <std::size_t N>
bool productRevisionAtLeast(const SEP& sep, const char* const (&products)[N], float minimum)
{
    if (!sep.hasAttribute(ATTR_NAME_PRODUCT_ID) || !sep.hasAttribute(ATTR_NAME_FIRMWARE_REVISION))
        return false;
    const std::string product = sep.getValueFor(ATTR_NAME_PRODUCT_ID);
    const float revision = Conversion::toNumber<float>(sep.getValueFor(ATTR_NAME_FIRMWARE_REVISION));
    for (const char* known : products) {
        if (product == known)
            return !(revision < minimum);
    }
    return false;
}

} // namespace

SEP::SEP(const std::string& handle) : ConcreteSCSIDevice(handle), ConcreteCSMIDevice(handle)
{
    Receive(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, ATTR_VALUE_TYPE_SEP));
    Receive(Core::Attribute(ATTR_NAME_DEVICE_NUMBER, bmicIndex()));
}

unsigned short SEP::bmicIndex() const
{
    return Core::SysMod::getDeviceIndex(handle());
}

std::string SEP::sepType(const unsigned char& code)
{
    return textOfCode(SepTypeTexts, code, ATTR_VALUE_SEP_TYPE_SIMPLE);
}

bool SEP::SupportSEPZoning() const
{
    return productRevisionAtLeast(*this, ZoningProducts, 3.1f);
}

bool SEP::SupportsStaticZoningModes() const
{
    return productRevisionAtLeast(*this, StaticZoningProducts, 2.0f);
}

std::string SEP::toStringImpl() const
{
    return storageSystemKeyText(*this, ",S:", bmicIndex());
}

bool SEP::operator==(const Core::Device& other) const
{
    const SEP* sep = dynamic_cast<const SEP*>(&other);
    return sep != nullptr && Core::SysMod::isSameDevice(handle(), sep->handle());
}

Core::OperationReturn SEP::performImpl(Core::VisitorDevice& visitor)
{
    return Core::TypedVisit<VisitorSEP>(visitor, *this);
}

} // namespace Schema
