#include "schema/volumes/RemoteVolume.h"

#include "core/devicemodel/TypedVisit.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/volumes/RemoteVolumeVocabulary.h"

namespace Schema {

using namespace Interface::StorageMod::RemoteVolume;

RemoteVolume::RemoteVolume()
{
    Receive(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, ATTR_VALUE_TYPE_REMOTE_VOLUME));
}

std::string RemoteVolume::toStringImpl() const
{
    std::string key = "RV:";
    if (hasAttribute(ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER))
        key += getValueFor(ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
    if (hasAttribute(ATTR_NAME_VOLUME_NUMBER))
        key += ",V:" + getValueFor(ATTR_NAME_VOLUME_NUMBER);
    return key;
}

bool RemoteVolume::identified() const
{
    return hasAttribute(ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER) || hasAttribute(ATTR_NAME_VOLUME_NUMBER);
}

bool RemoteVolume::operator==(const Core::Device& other) const
{
    const RemoteVolume* volume = dynamic_cast<const RemoteVolume*>(&other);
    if (volume == nullptr)
        return false;
    if (volume == this)
        return true;
    if (!identified() || !volume->identified())
        return false;
    return volume->toString() == toString();
}

Core::OperationReturn RemoteVolume::performImpl(Core::VisitorDevice& visitor)
{
    return Core::TypedVisit<VisitorRemoteVolume>(visitor, *this);
}

} // namespace Schema
