#include "diaglib/report/Property.h"

namespace KVXSDL_PRIVATE {

namespace {

const PropertyList& emptyList()
{
    static const PropertyList empty;
    return empty;
}

} // namespace

Property::Property(const std::string& name) : m_name(name) {}

Property::~Property() = default;

PropertyList::const_iterator Property::beginChild() const { return emptyList().begin(); }

PropertyList::const_iterator Property::endChild() const { return emptyList().end(); }

void Property::SortChildren(PropertySorter) {}

void Property::getTextContent(Common::OutputStream&, KVXSDL::EDiagOutputType, bool, unsigned) const {}
void Property::getContent(Common::OutputStream&, int, unsigned) const {}
void Property::getMetaPropertyContent(Common::OutputStream&, unsigned) const {}
void Property::getMetaStructureContent(Common::OutputStream&, int, unsigned, std::string) const {}
void Property::getDeviceContent(Common::OutputStream&, int, unsigned) const {}
void Property::getOpenListContent(Common::OutputStream&, std::string) const {}

bool Property::hasParent() const { return m_parent != nullptr; }

PropertyPtr Property::pParent() const
{
    if (m_parent == nullptr)
        return PropertyPtr();
    return m_parent->getPropertyPtr();
}

PropertyPtr Property::getPropertyPtr() const
{
    if (m_parent == nullptr)
        return PropertyFactory::pRoot("");
    for (auto it = m_parent->beginChild(); it != m_parent->endChild(); ++it)
        if (it->get() == this)
            return *it;
    return PropertyPtr();
}

bool Property::AddChild(PropertyPtr child)
{
    if (child.isNull() || !AddChildImp(child))
        return false;
    child->m_parent = this;
    return true;
}

bool Property::AddChildImp(PropertyPtr) { return false; }

void Property::AddAttribute(const std::string& key, const std::string& value) { m_attributes[key] = value; }

std::string Property::getAttribute(const std::string& key) const
{
    auto found = m_attributes.find(key);
    return found == m_attributes.end() ? std::string() : found->second;
}

PropertyComposite::PropertyComposite(const std::string& name) : Property(name) {}

PropertyComposite::~PropertyComposite() = default;

const PropertyList& PropertyComposite::children() const
{
    if (m_children.isNull())
        m_children = KVXCOMMON::shared_ptr<PropertyList>(new PropertyList());
    return *m_children;
}

PropertyList::const_iterator PropertyComposite::beginChild() const { return children().begin(); }

PropertyList::const_iterator PropertyComposite::endChild() const { return children().end(); }

void PropertyComposite::SortChildren(PropertySorter) {}

bool PropertyComposite::AddChildImp(PropertyPtr child)
{
    children();
    m_children->push_back(child);
    return true;
}

PropertyPtr makeProperty(const std::string& name) { return PropertyPtr(new PropertyComposite(name)); }

bool IDSorter(PropertyPtr a, PropertyPtr b)
{
    // std::string compares its bytes as unsigned char, a prefix first.
    return a->getAttribute("id").compare(b->getAttribute("id")) <= 0;
}

PropertyPtr PropertyFactory::sm_pRoot;

PropertyPtr PropertyFactory::pRoot(const std::string& name)
{
    if (sm_pRoot.isNull() || !name.empty())
        sm_pRoot = makeProperty(name);
    return sm_pRoot;
}

void PropertyFactory::releaseRoot() { sm_pRoot = PropertyPtr(); }

} // namespace KVXSDL_PRIVATE
