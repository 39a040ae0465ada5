#include "schema/enclosures/Phy.h"

#include "common/text/DigitText.h"
#include "core/devicemodel/TypedVisit.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/devices/KeyText.h"
#include "schema/enclosures/PhyVocabulary.h"

#include <vector>

namespace Schema {

using namespace Interface::StorageMod::Phy;

namespace {

// The equality key's kind of every phy.
const char EqualityKind = 0;

// The phy number attribute; the numbers a device's phys take share one held
// value each.
constexpr unsigned short KeptPhyNumbers = 64;

const std::vector<Core::Attribute>& keptNumbers()
{
    static const std::vector<Core::Attribute> kept = [] {
        std::vector<Core::Attribute> numbers;
        numbers.reserve(KeptPhyNumbers);
        for (unsigned short number = 0; number < KeptPhyNumbers; ++number)
            numbers.emplace_back(ATTR_NAME_PHY_NUMBER, Core::AttributeValue(number));
        return numbers;
    }();
    return kept;
}

// Receives `attribute` unless the phy holds that very value under its name
// already (a phy found again), which receiving it would leave as it is.
void receiveUnlessHeld(Phy& phy, const Core::Attribute& attribute)
{
    const Core::AttributeValue* held = phy.heldValue(attribute.first);
    if (held == nullptr || held->any().content() != attribute.second.any().content())
        phy.Receive(attribute);
}

} // namespace

Phy::Phy(const unsigned short& index) : m_index(index)
{
    setEqualityKey(&EqualityKind, index);
    // The owner's key text and the index.
    keepKeyText(true);
    publishTypeAndNumber();
}

void Phy::publishTypeAndNumber()
{
    // Every phy's type attribute shares one held text.
    static const Core::Attribute type(Interface::KAVUMod::Device::ATTR_NAME_TYPE, ATTR_VALUE_TYPE_PHY);
    receiveUnlessHeld(*this, type);
    if (m_index < KeptPhyNumbers)
        receiveUnlessHeld(*this, keptNumbers()[m_index]);
    else
        Receive(Core::Attribute(ATTR_NAME_PHY_NUMBER, Core::AttributeValue(m_index)));
}

std::string Phy::toStringImpl() const
{
    // The owner's key text, then ",PY:" and the index: one text made once,
    // with room for all of it.
    Core::AttributeValue owner;
    if (const Common::shared_ptr<Core::Device> parent = pParent())
        owner = parent->keyText();
    std::string text = withRoomFor(owner, 4 + 5);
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
