#include "operations/discovery/drives/DiscoverPhy.h"

#include "common/containers/RememberedCast.h"
#include "core/memo/DeviceSearchMemo.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/discovery/senses/KeptDriveIdentify.h"
#include "operations/discovery/module/PeripheryVocabulary.h"
#include "operations/discovery/module/PublishAttribute.h"
#include "schema/search/ControllerFinders.h"
#include "schema/enclosures/Phy.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace Operations {

using namespace Interface::StorageMod::PeripheryDiscovery;
using Common::WireBytes;

namespace {

namespace PhyField {
namespace Field = StructureLayouts::PhysicalDriveStatusLayout;
constexpr std::size_t Count = Field::PhyCount;
constexpr std::size_t ConnectedDeviceType = Field::PhyConnectedDeviceType;
constexpr std::size_t AttachedDeviceIndex = Field::PhyToAttachedDeviceIndex;
constexpr std::size_t NegotiatedLinkRate = Field::NegotiatedLinkRate;
constexpr std::size_t MaxLinkRate = Field::MaxLinkRate;
constexpr unsigned char NothingAttached = 0xFF;
} // namespace PhyField

// The phys below `device` whose index is below `count`, by index: of each
// index the first in the child list, the one a new phy of that index would
// be merged into.
// An index without a phy holds no pointer at all: an empty shared pointer
// would make a count block of its own.
struct KnownPhy {
    std::optional<Common::shared_ptr<Core::Device>> device;
    Schema::Phy* phy = nullptr;
};

std::vector<KnownPhy> physBelow(const Core::Device& device, unsigned count)
{
    std::vector<KnownPhy> phys(count);
    for (Core::Device::ChildIterator it = device.beginChild(); it != device.endChild(); ++it) {
        auto* phy = Common::rememberedCast<Schema::Phy>(it->get());
        if (phy != nullptr && phy->phyIndex() < count && phys[phy->phyIndex()].phy == nullptr) {
            phys[phy->phyIndex()].device.emplace(*it);
            phys[phy->phyIndex()].phy = phy;
        }
    }
    return phys;
}

// The value texts of a phy's one-byte codes, each made on its first use on
// the thread and shared by every phy of the re-enumeration from then on (a
// copy of a held text shares it).
class CodeTexts {
public:
    explicit CodeTexts(std::string (*textOf)(unsigned char)) : m_textOf(textOf) {}
    const Core::AttributeValue& operator[](unsigned char code)
    {
        if (!m_made[code]) {
            m_values[code] = Core::AttributeValue(m_textOf(code));
            m_made[code] = true;
        }
        return m_values[code];
    }

private:
    std::string (*m_textOf)(unsigned char);
    Core::AttributeValue m_values[256];
    bool m_made[256] = {};
};

struct PhyTexts {
    Core::AttributeValue notAttached = Core::AttributeValue(ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED);
    Core::AttributeValue ok = Core::AttributeValue(ATTR_VALUE_STATUS_OK);
    CodeTexts negotiatedRates{[](unsigned char code) { return Schema::PhysicalDrive::negotiatedLinkRate(code); }};
    CodeTexts maximumRates{[](unsigned char code) { return Schema::PhysicalDrive::maximumLinkRate(code); }};
    CodeTexts deviceTypes{[](unsigned char code) { return std::to_string(code); }};
};

thread_local std::optional<PhyTexts> t_phyTexts;

// The texts go as a re-enumeration ends; the next one makes them again.
[[maybe_unused]] const bool phyTextsDropHandedIn = Core::dropAtPassEnd([] { t_phyTexts.reset(); });

PhyTexts& phyTexts()
{
    if (!t_phyTexts)
        t_phyTexts.emplace();
    return *t_phyTexts;
}

// The identify answer of the drive whose phys are read, in a buffer of the
// thread that the next drive's answer is written into again (a fresh one
// would be allocated and zeroed first for every drive); it goes as a
// re-enumeration ends. A read while the buffer is in use on the thread gets
// its own.
struct KeptAnswer {
    std::optional<Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>> answer;
    bool busy = false;
};

thread_local KeptAnswer t_answer;

[[maybe_unused]] const bool answerDropHandedIn = Core::dropAtPassEnd([] {
    if (!t_answer.busy)
        t_answer.answer.reset();
});

// A new phy takes each attribute as it is made (its name is made once, for
// the bag); a phy found again takes only what changed.
void publishOnPhy(Core::Device& phy, bool again, const char* name, const Core::AttributeValue& value)
{
    if (again)
        AttributeWriting::republish(phy, name, value);
    else
        publishAttributeValue(phy, name, Core::AttributeValue(value));
}

} // namespace

Core::OperationReturn DiscoverPhy::visit(Schema::Expander& expander)
{
    return discover(expander, expander, expander.bmicIndex());
}

Core::OperationReturn DiscoverPhy::visit(Schema::PhysicalDrive& drive)
{
    return discover(drive, drive, drive.physicalDriveNumber(), MaxDrivePhys);
}

Core::OperationReturn DiscoverPhy::visit(Schema::SEP& sep) { return discover(sep, sep, sep.bmicIndex()); }

Core::OperationReturn DiscoverPhy::discover(Core::Device& visited, BMICDevice& bmic, unsigned short bmicIndex,
                                            unsigned short mostPhys)
{
    std::optional<Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>> own;
    const bool kept = !t_answer.busy;
    if (kept && !t_answer.answer)
        t_answer.answer.emplace();
    Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& response = kept ? *t_answer.answer : own.emplace();
    struct Release {
        bool kept;
        ~Release()
        {
            if (kept)
                t_answer.busy = false;
        }
    } release{kept};
    t_answer.busy = kept;
    const EnumerationSenses senses(*this, arrayControllerFinder(visited.getDevicePtr()).get());
    const Core::OperationReturn result = identifyPhysicalDrive(senses, bmic, bmicIndex, response);
    if (!result)
        return result;
    const Common::WireBytes status(response.bytes(), response.size());
    const unsigned count = std::min<unsigned>({status.le16(PhyField::Count), mostPhys, MaxPhys});
    // A phy found again takes the attributes in place, as a merge of a new
    // phy into it would: what this answer publishes replaces, the rest stays.
    const std::vector<KnownPhy> known = physBelow(visited, count);
    PhyTexts& texts = phyTexts();
    for (unsigned i = 0; i < count; ++i) {
        const unsigned short index = static_cast<unsigned short>(i);
        const bool again = known[i].phy != nullptr;
        Schema::Phy* phy = again ? known[i].phy : new Schema::Phy(index);
        const Common::shared_ptr<Core::Device> device = again ? *known[i].device : Common::shared_ptr<Core::Device>(phy);
        if (again)
            phy->publishTypeAndNumber();
        const unsigned char attached = status.u8(PhyField::ConnectedDeviceType + i);
        if (attached == PhyField::NothingAttached) {
            publishOnPhy(*phy, again, ATTR_NAME_STATUS, texts.notAttached);
        } else {
            publishOnPhy(*phy, again, ATTR_NAME_STATUS, texts.ok);
            publishOnPhy(*phy, again, ATTR_NAME_NEGOTIATED_LINK_RATE,
                         texts.negotiatedRates[status.u8(PhyField::NegotiatedLinkRate + i)]);
            publishOnPhy(*phy, again, ATTR_NAME_MAXIMUM_LINK_RATE,
                         texts.maximumRates[status.u8(PhyField::MaxLinkRate + i)]);
            publishOnPhy(*phy, again, ATTR_NAME_ATTACHED_DEVICE_TYPE, texts.deviceTypes[attached]);
            // Each phy names another device: its own text, made only where
            // the phy does not hold it already.
            const std::string attachedIndex = std::to_string(status.le16(PhyField::AttachedDeviceIndex + 2 * i));
            if (!again || !AttributeWriting::holdsText(*phy, ATTR_NAME_ATTACHED_BMIC_INDEX, attachedIndex))
                publishOnPhy(*phy, again, ATTR_NAME_ATTACHED_BMIC_INDEX, Core::AttributeValue(attachedIndex));
        }
        if (again)
            visited.receiveAgain(device);
        else
            visited.receive(device);
    }
    return Core::OperationReturn();
}

} // namespace Operations
