#include "schema/Phy.h"

#include "common/DigitText.h"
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
    // Every phy's type attribute shares one held text.
    static const Core::Attribute type(Interface::KAVUMod::Device::ATTR_NAME_TYPE, ATTR_VALUE_TYPE_PHY);
    Receive(type);
    Receive(Core::Attribute(ATTR_NAME_PHY_NUMBER, Core::AttributeValue(m_index)));
}

std::string Phy::toStringImpl() const
{
    // The owner's key text, then ",PY:" and the index: one text grown once.
    std::string text;
    if (const Common::shared_ptr<Core::Device> parent = pParent())
        text = parent->toString();
    text.reserve(text.size() + 4 + 5);
    text += ",PY:";
    Common::appendDecimal(text, m_index);
    return text;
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
