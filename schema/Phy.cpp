#include "schema/Phy.h"

#include "core/KAVUModVocabulary.h"
#include "core/TypedVisit.h"
#include "schema/PhyVocabulary.h"

namespace Schema {

using namespace Interface::StorageMod::Phy;

namespace {

// The equality key's kind of every phy.
const char EqualityKind = 0;

} // namespace

Phy::Phy(const unsigned short& index) : m_index(index)
{
    setEqualityKey(&EqualityKind, index);
    publishTypeAndNumber();
}

void Phy::publishTypeAndNumber()
{
    Receive(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, ATTR_VALUE_TYPE_PHY));
    Receive(Core::Attribute(ATTR_NAME_PHY_NUMBER, Core::AttributeValue(m_index)));
}

std::string Phy::toStringImpl() const
{
    std::string owner;
    if (hasParent()) {
        if (const Common::shared_ptr<Core::Device> parent = pParent())
            owner = parent->toString();
    }
    return owner + ",PY:" + std::to_string(m_index);
}

bool Phy::operator==(const Core::Device& other) const
{
    const Phy* phy = dynamic_cast<const Phy*>(&other);
    return phy != nullptr && phy->m_index == m_index;
}

Core::OperationReturn Phy::performImpl(Core::VisitorDevice& visitor)
{
    return Core::TypedVisit<VisitorPhy>(visitor, *this);
}

} // namespace Schema
