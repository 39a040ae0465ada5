#include "operations/discovery/enclosures/ConnectorName.h"

#include "common/text/Conversion.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/discovery/enclosures/EnclosureVocabulary.h"

namespace Operations {

using AttributeWriting::textAt;

namespace {
constexpr std::size_t LongNameLength = 64;
constexpr std::size_t ShortNameLength = 2;
} // namespace

std::string connectorName(const Core::Device& storageSystem, const Common::WireBytes& answer,
                          std::size_t longNameOffset, std::size_t shortNameOffset)
{
    if (storageSystem.hasAttributeAndIsTrue(
            Interface::StorageMod::EnclosureDiscovery::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED)) {
        const std::string name = Common::Trim(textAt(answer, longNameOffset, LongNameLength));
        if (!name.empty())
            return name;
    }
    return textAt(answer, shortNameOffset, ShortNameLength);
}

} // namespace Operations
