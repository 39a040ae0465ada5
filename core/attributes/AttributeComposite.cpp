#include "core/attributes/AttributeComposite.h"

namespace Core {

AttributeComposite::AttributeComposite() = default;

AttributeComposite::AttributeComposite(const std::string& name, const AttributeValue& value)
    : Common::pair<std::string, AttributeValue>(name, value)
{
}

AttributeComposite::AttributeComposite(const Common::pair<std::string, AttributeValue>& attribute)
    : Common::pair<std::string, AttributeValue>(attribute)
{
}

AttributeComposite& AttributeComposite::operator=(const AttributeComposite& other)
{
    if (this != &other) {
        first = other.first;
        second = other.second;
        m_children = other.m_children;
    }
    return *this;
}

void AttributeComposite::Receive(Common::shared_ptr<AttributeComposite> child)
{
    m_children.push_back(child);
}

AttributeComposite::ChildList::iterator AttributeComposite::clear(Common::shared_ptr<AttributeComposite> child)
{
    for (ChildList::iterator it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->get() == child.get())
            return m_children.erase(it);
    }
    return m_children.end();
}

AttributeComposite::const_iterator AttributeComposite::beginChild() const
{
    return m_children.begin();
}

AttributeComposite::const_iterator AttributeComposite::endChild() const
{
    return m_children.end();
}

void AttributeCompositePublisher::PublishAttributeComposite(AttributeCompositeSubscriber& subscriber,
                                                             Common::shared_ptr<AttributeComposite> composite)
{
    subscriber.Receive(composite);
}

} // namespace Core
