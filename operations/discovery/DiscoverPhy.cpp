/*
 * Builds or refreshes the phys below an expander, a physical drive or an SEP from the identify
 * reply for its number. The three visits all end in discover, which reads the reply, matches each
 * phy index to a phy already below the device, and updates that one or creates a new one.
 * Attributes are published on a phy before the device receives it.
 */
#include "operations/discovery/DiscoverPhy.h"

#include "operations/discovery/KeptDriveIdentify.h"
#include "operations/discovery/PeripheryVocabulary.h"
#include "operations/discovery/PublishAttribute.h"
#include "schema/ControllerFinders.h"
#include "schema/Phy.h"
#include "transport/WireBytes.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Operations {

using namespace Interface::StorageMod::PeripheryDiscovery;
using Core::SysMod::WireBytes;

namespace {

namespace PhyField {
// Byte offsets into the identify reply. Each table is indexed by phy, with the entry count and
// entry width noted beside it.
constexpr std::size_t Count = 194;                 // 16 bits
constexpr std::size_t ConnectedDeviceType = 196;   // 256 x 1
constexpr std::size_t AttachedDeviceIndex = 708;   // 256 x 2
constexpr std::size_t NegotiatedLinkRate = 1224;   // 256 x 1
constexpr std::size_t MaxLinkRate = 2031;          // 256 x 1
constexpr unsigned char NothingAttached = 0xFF;
} // namespace PhyField

// The phys below `device` whose index is below `count`, by index: of each
// index the first in the child list, the one a new phy of that index would
// be merged into.
struct KnownPhy {
    Common::shared_ptr<Core::Device> device;
    Schema::Phy* phy = nullptr;
};

std::vector<KnownPhy> physBelow(const Core::Device& device, unsigned count)
{
    std::vector<KnownPhy> phys(count);
    for (Core::Device::ChildIterator it = device.beginChild(); it != device.endChild(); ++it) {
        auto* phy = dynamic_cast<Schema::Phy*>(it->get());
        // The range test has to come before the lookup, as phys has just count entries. Children
        // of other types drop out on the failed cast.
        if (phy != nullptr && phy->phyIndex() < count && phys[phy->phyIndex()].phy == nullptr)
            phys[phy->phyIndex()] = KnownPhy{*it, phy};
    }
    return phys;
}

} // namespace

Core::OperationReturn DiscoverPhy::visit(Schema::Expander& expander)
{
    return discover(expander, expander, expander.bmicIndex());
}

Core::OperationReturn DiscoverPhy::visit(Schema::PhysicalDrive& drive)
{
    // A drive passes its own cap on the number of phys; the other two visits rely on the
    // parameter's default.
    return discover(drive, drive, drive.physicalDriveNumber(), MaxDrivePhys);
}

Core::OperationReturn DiscoverPhy::visit(Schema::SEP& sep) { return discover(sep, sep, sep.bmicIndex()); }

Core::OperationReturn DiscoverPhy::discover(Core::Device& visited, BMICDevice& bmic, unsigned short bmicIndex,
                                            unsigned short mostPhys)
{
    Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> response;
    const EnumerationSenses senses(*this, arrayControllerFinder(visited.getDevicePtr()).get());
    // A failed identify returns before any phy is touched, so those already known stay as they
    // were.
    const Core::OperationReturn result = identifyPhysicalDrive(senses, bmic, bmicIndex, response);
    if (!result)
        return result;
    const WireBytes status(response.bytes(), response.size());
    // The smallest of the three limits wins: a reported 12 with a mostPhys of 8 gives at most 8. A
    // count of zero creates and refreshes nothing.
    const unsigned count = std::min<unsigned>({status.le16(PhyField::Count), mostPhys, MaxPhys});
    // A phy found again takes the attributes in place, as a merge of a new
    // phy into it would: what this answer publishes replaces, the rest stays.
    const std::vector<KnownPhy> known = physBelow(visited, count);
    for (unsigned i = 0; i < count; ++i) {
        const unsigned short index = static_cast<unsigned short>(i);
        const bool again = known[i].phy != nullptr;
        Schema::Phy* phy = again ? known[i].phy : new Schema::Phy(index);
        // A known phy must reuse the child's shared pointer: a second owner made from the raw
        // pointer would delete the phy twice. A new phy gets its first owner here.
        const Common::shared_ptr<Core::Device> device = again ? known[i].device : Common::shared_ptr<Core::Device>(phy);
        if (again)
            phy->publishTypeAndNumber();
        const auto publish = [again](Core::Device& target, const char* name, std::string value) {
            if (again)
                republishAttribute(target, name, value);
            else
                publishAttribute(target, name, std::move(value));
        };
        const unsigned char attached = status.u8(PhyField::ConnectedDeviceType + i);
        // With nothing attached only the status is published, as the other table entries are not
        // read for this phy.
        if (attached == PhyField::NothingAttached) {
            publish(*phy, ATTR_NAME_STATUS, ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED);
        } else {
            publish(*phy, ATTR_NAME_STATUS, ATTR_VALUE_STATUS_OK);
            publish(*phy, ATTR_NAME_NEGOTIATED_LINK_RATE,
                    Schema::PhysicalDrive::negotiatedLinkRate(status.u8(PhyField::NegotiatedLinkRate + i)));
            publish(*phy, ATTR_NAME_MAXIMUM_LINK_RATE,
                    Schema::PhysicalDrive::maximumLinkRate(status.u8(PhyField::MaxLinkRate + i)));
            publish(*phy, ATTR_NAME_ATTACHED_DEVICE_TYPE, std::to_string(attached));
            // The entries are two bytes wide, little-endian: phy 3 reads at 708 + 6 = 714.
            publish(*phy, ATTR_NAME_ATTACHED_BMIC_INDEX,
                    std::to_string(status.le16(PhyField::AttachedDeviceIndex + 2 * i)));
        }
        if (again)
            visited.receiveAgain(device);
        else
            visited.receive(device);
    }
    return Core::OperationReturn();
}

} // namespace Operations
