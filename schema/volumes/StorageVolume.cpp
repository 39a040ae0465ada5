#include "schema/volumes/StorageVolume.h"

#include "common/text/Conversion.h"
#include "core/devicemodel/TypedVisit.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/devices/HandleChecksumKey.h"
#include "schema/devices/KeyText.h"
#include "schema/volumes/StorageVolumeDeviceVocabulary.h"

namespace Schema {

using namespace Interface::StorageMod::StorageVolume;

namespace {

std::string substitutedIdentifier(const std::string& identifier, const std::string& serialNumber,
                                  const std::string& handle)
{
    if (!identifier.empty())
        return identifier;
    if (!serialNumber.empty())
        return "VSN_" + Common::Trim(serialNumber);
    return handleChecksumKey(handle);
}

} // namespace

StorageVolume::StorageVolume(const std::string& handle, const std::string& uniqueIdentifier,
                             const std::string& model, const std::string& serialNumber)
    : ConcreteSCSIDevice(handle), m_uniqueIdentifier(uniqueIdentifier), m_model(model), m_serialNumber(serialNumber)
{
    Receive(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, ATTR_VALUE_TYPE_STORAGE_VOLUME));
    Receive(Core::Attribute(ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, uniqueIdentifier));
    Receive(Core::Attribute(ATTR_NAME_VOLUME_MODEL, model));
    Receive(Core::Attribute(ATTR_NAME_VOLUME_SERIAL_NUMBER, serialNumber));
    m_uniqueIdentifier = substitutedIdentifier(uniqueIdentifier, serialNumber, handle);
}

std::string StorageVolume::toStringImpl() const
{
    return storageSystemKeyText(*this, ",SV:", m_uniqueIdentifier);
}

void StorageVolume::UpdateWith(Common::shared_ptr<Core::Device> newer)
{
    if (const auto* read = dynamic_cast<const StorageVolume*>(newer.get()))
        m_kernelIdentity = read->m_kernelIdentity;
}

bool StorageVolume::operator==(const Core::Device& other) const
{
    const StorageVolume* volume = dynamic_cast<const StorageVolume*>(&other);
    return volume != nullptr && volume->m_uniqueIdentifier == m_uniqueIdentifier;
}

Core::OperationReturn StorageVolume::performImpl(Core::VisitorDevice& visitor)
{
    return Core::TypedVisit<VisitorStorageVolume>(visitor, *this);
}

} // namespace Schema
