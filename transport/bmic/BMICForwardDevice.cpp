#include "transport/bmic/BMICForwardDevice.h"

#include "common/containers/RememberedCast.h"
#include "core/devicemodel/Device.h"

// Every command of a device below a controller passes here on its way up,
// once per level: the casts are remembered per device class.
BMICDevice* BMICForwardDevice::parentTransport() const
{
    const Core::Device* device = Common::rememberedCast<const Core::Device>(this);
    if (device == nullptr)
        return nullptr;
    const Common::shared_ptr<Core::Device> parent = device->pParent();
    return Common::rememberedCast<BMICDevice>(parent.get());
}

unsigned short BMICForwardDevice::maxLogicalUnits() const
{
    BMICDevice* parent = parentTransport();
    return parent != nullptr ? parent->maxLogicalUnits() : 0;
}

unsigned short BMICForwardDevice::maxPhysicalUnits() const
{
    BMICDevice* parent = parentTransport();
    return parent != nullptr ? parent->maxPhysicalUnits() : 0;
}

bool BMICForwardDevice::sendBMICCommand(BmicCommand& command) const
{
    BMICDevice* parent = parentTransport();
    return parent != nullptr && parent->sendBMICCommand(command);
}

unsigned int BMICForwardDevice::readSizeFromCacheFor(const unsigned char& commandCode)
{
    BMICDevice* parent = parentTransport();
    return parent != nullptr ? parent->readSizeFromCacheFor(commandCode) : 0;
}

void BMICForwardDevice::WriteSizeToCacheFor(const unsigned char& commandCode, const unsigned int& size)
{
    if (BMICDevice* parent = parentTransport())
        parent->WriteSizeToCacheFor(commandCode, size);
}
