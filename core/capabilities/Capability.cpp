#include "core/capabilities/Capability.h"

#include "core/module/KAVUModVocabulary.h"

namespace Names = Interface::KAVUMod::Capability;

namespace Core {

Capability::Capability() : m_type(Names::ATTR_NAME_CAPABILITY) {}

Capability::Capability(const std::string& type) : m_type(type) {}

Capability& Capability::operator=(const Capability& other)
{
    if (this != &other) {
        AttributeSource::operator=(other);
        m_type = other.m_type;
        m_children = other.m_children;
    }
    return *this;
}

Common::shared_ptr<Capability> Capability::clone() const
{
    Common::shared_ptr<Capability> copy(new Capability(*this));
    copy->m_children.clear();
    for (const_iterator it = beginChild(); it != endChild(); ++it)
        copy->m_children.push_back((*it)->clone());
    return copy;
}

const std::string& Capability::type() const
{
    return m_type;
}

Capability::const_iterator Capability::beginChild() const
{
    return m_children.begin();
}

Capability::const_iterator Capability::endChild() const
{
    return m_children.end();
}

void Capability::Subscribe(Common::shared_ptr<Capability> child)
{
    if (!child)
        return;
    if (m_type == Names::ATTR_NAME_CAPABILITY_CLASS && child->type() == Names::ATTR_NAME_CAPABILITY_INSTANCE) {
        const std::string argument = getValueFor(Names::ATTR_NAME_ATTRIBUTE_NAME);
        const std::string value = child->getValueFor(Names::ATTR_NAME_CAPABILITY_INSTANCE);
        child->Receive(Attribute(argument, AttributeValue(value)));
        child->Clear(Names::ATTR_NAME_CAPABILITY_INSTANCE);
        // A class never holds two instances of one value: the newer wins.
        for (ChildList::iterator it = m_children.begin(); it != m_children.end();) {
            if ((*it)->getValueFor(argument) == value)
                it = m_children.erase(it);
            else
                ++it;
        }
    }
    m_children.push_back(child);
}

void Capability::Unsubscribe(Common::shared_ptr<Capability> child)
{
    for (ChildList::iterator it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->get() == child.get()) {
            m_children.erase(it);
            return;
        }
    }
}

} // namespace Core

CapabilityClass::CapabilityClass(const Core::AttributeValue& attributeName, const Core::AttributeValue& instanceType,
                                 const Core::AttributeValue& cardinality, const Core::AttributeValue& action,
                                 const Core::AttributeValue& range)
    : Core::Capability(Names::ATTR_NAME_CAPABILITY_CLASS)
{
    Receive(Core::Attribute(Names::ATTR_NAME_ATTRIBUTE_NAME, attributeName));
    Receive(Core::Attribute(Names::ATTR_NAME_INSTANCE_TYPE, instanceType));
    Receive(Core::Attribute(Names::ATTR_NAME_CARDINALITY, cardinality));
    Receive(Core::Attribute(Names::ATTR_NAME_ACTION, action));
    Receive(Core::Attribute(Names::ATTR_NAME_INSTANCE_RANGE, range));
}

CapabilityInstance::CapabilityInstance(const Core::AttributeValue& value, const bool& isDefault, const bool& isCurrent)
    : Core::Capability(Names::ATTR_NAME_CAPABILITY_INSTANCE)
{
    Receive(Core::Attribute(Names::ATTR_NAME_CAPABILITY_INSTANCE, value));
    if (isCurrent)
        Receive(Core::Attribute(Names::ATTR_NAME_CURRENT_VALUE, Core::AttributeValue(Names::ATTR_VALUE_CURRENT_VALUE_TRUE)));
    if (isDefault)
        Receive(Core::Attribute(Names::ATTR_NAME_DEFAULT_VALUE, Core::AttributeValue(Names::ATTR_VALUE_DEFAULT_VALUE_TRUE)));
}
