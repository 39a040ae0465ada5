#include "transport/BMICForwardDevice.h"

#include "core/Device.h"

BMICDevice* BMICForwardDevice::parentTransport() const
{
    const Core::Device* device = dynamic_cast<const Core::Device*>(this);
    if (device == nullptr || !device->hasParent())
        return nullptr;
    const Common::shared_ptr<Core::Device> parent = device->pParent();
    return dynamic_cast<BMICDevice*>(parent.get());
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
