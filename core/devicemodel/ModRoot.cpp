#include "core/devicemodel/ModRoot.h"

#include <cstdio>

#include "core/devicemodel/TypedVisit.h"
#include "core/module/KAVUModVocabulary.h"
#include "core/module/KAVUModule.h"

namespace Schema {

namespace {

namespace Names = Interface::KAVUMod;

// Major, minor, build and internal number, each cut to its low 8 bits.
std::string versionText()
{
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", static_cast<unsigned>(Names::VersionMajor()) & 0xFFu,
                  static_cast<unsigned>(Names::VersionMinor()) & 0xFFu,
                  static_cast<unsigned>(Names::VersionBuild()) & 0xFFu,
                  static_cast<unsigned>(Names::VersionInternal()) & 0xFFu);
    return text;
}

std::string nextUniqueId()
{
    static unsigned int instance = 0;
    char text[16];
    std::snprintf(text, sizeof text, "MR:%u", instance);
    ++instance;
    return text;
}

} // namespace

ModRoot::ModRoot() : m_uniqueId(nextUniqueId())
{
    Receive(Core::Attribute(Names::Device::ATTR_NAME_TYPE, Names::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT));
    Receive(Core::Attribute(Names::Device::ATTR_NAME_UNIQUE_ID, m_uniqueId));
    Receive(Core::Attribute(Names::ModRoot::ATTR_NAME_KAVUMOD_VERSION, versionText()));
}

ModRoot::ModRoot(const ModRoot& other)
    : Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, ModRoot>(other),
      DeviceOperationRegistry<ModRoot>(other),
      Common::enable_shared_from_this<ModRoot>(),
      m_uniqueId(other.m_uniqueId)
{
}

Common::shared_ptr<Core::Device> ModRoot::getDevicePtr() const
{
    ModRoot* self = const_cast<ModRoot*>(this);
    Common::shared_ptr<ModRoot> handle = self->shared_from_this();
    if (!handle) {
        // The first handle becomes the owner; it also arms shared_from_this
        // for every later call.
        return Common::shared_ptr<Core::Device>(self);
    }
    return handle;
}

std::string ModRoot::toStringImpl() const
{
    return m_uniqueId;
}

bool ModRoot::operator==(const Core::Device& other) const
{
    const ModRoot* root = dynamic_cast<const ModRoot*>(&other);
    return root != nullptr && root->m_uniqueId == m_uniqueId;
}

Common::shared_ptr<Core::Device> ModRoot::cloneImpl() const
{
    return (new ModRoot(*this))->getDevicePtr();
}

Core::OperationReturn ModRoot::performImpl(Core::VisitorDevice& visitor)
{
    return Core::TypedVisit<VisitorModRoot>(visitor, *this);
}

} // namespace Schema
