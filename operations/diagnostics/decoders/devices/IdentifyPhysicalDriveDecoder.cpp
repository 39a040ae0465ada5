// A device's identify reply from its controller, read by the device's BMIC
// index and decoded into the "PHYSICAL_DRIVE_STATUS" section: the stamp
// and the last failure reason, the device-flag bits, the rotational
// speed and interface, the per-PHY attachments and link rates, the
// external-array support, the encryption and drive flags and the path
// failures.
#include "operations/diagnostics/module/DiagnosticAssociations.h"
#include "operations/diagnostics/module/DiagnosticDataVocabulary.h"
#include "operations/diagnostics/decoders/devices/IdentifyPhysicalDriveFlagTables.h"
#include "operations/diagnostics/module/PhysicalDriveDiagnosticVocabulary.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/decoders/sensing/SenseDecoding.h"
#include "operations/diagnostics/decoders/sensing/SenseEnrichment.h"
#include "schema/controllers/ArrayController.h"
#include "schema/drives/PhysicalDrive.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"
#include "transport/bmic/BmicCommandTemplates.h"

#include <cstdint>
#include <string>

namespace Operations {

namespace {

namespace Dc = Interface::DiagnosticMod::AttributeComposite;
namespace Pd = Interface::DiagnosticMod::PhysicalDrive;
using namespace SenseEnrichment;
using Common::WireBytes;
using IdentifyCommand = SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true>;

namespace Field = StructureLayouts::PhysicalDriveStatusLayout;

// These references are constant expressions, so each member is looked up by name at compile time
// and the functions below only pass the result to findComposite.
constexpr auto& DriveStatus = RegisteredStructures::registered("PHYSICAL_DRIVE_STATUS");
constexpr auto& BaldrenDriveStampedMember = DriveStatus.member("bBaldrenDriveStamped");
constexpr auto& LastFailureReasonMember = DriveStatus.member("bLastFailureReason");
constexpr auto& RpmMember = DriveStatus.member("dwRPM");
constexpr auto& DeviceTypeMember = DriveStatus.member("bDeviceType");
constexpr auto& PHYConnectedDeviceTypeMember = DriveStatus.member("bPHYConnectedDeviceType");
constexpr auto& PHYToAttachedDeviceIndexMember = DriveStatus.member("wPHYToAttachedDeviceIndex");
constexpr auto& VORNSupportMember = DriveStatus.member("bVORNSupport");
constexpr auto& NegotiatedLinkRateMember = DriveStatus.member("bNegotiatedLinkRate");
constexpr auto& RedundantPathFailureMapMember = DriveStatus.member("bRedundantPathFailureMap");

// Runs one table row against the reply. The four device-flag rows and the three single ones all
// pass through here, so every flag bit is published in the same way.
void addFlags(const CompositePtr& structure, const Common::WireBytes& reply, const IdentifyPhysicalDriveFlags::FlagMember& m)
{
    DecoderTable::decodeMember(structure, {reply, 0}, m);
}

// The stamp and the last failure reason, then the device-flag bytes.
void addStampAndDeviceFlags(const CompositePtr& structure, const Common::WireBytes& reply)
{
    // Any nonzero byte counts as stamped, not just 1.
    const bool stamped = reply.u8(Field::DriveStamped) != 0;
    setMetaValue(ReadDeviceDiagnosticInfo::findComposite(structure, BaldrenDriveStampedMember), Pd::ATTR_NAME_STAMPED,
                 Core::AttributeValue(std::string(stamped ? Pd::ATTR_VALUE_STAMPED_YES : Pd::ATTR_VALUE_STAMPED_NO)));
    // The yes or no text is set in either case; only an unstamped drive also gets a warning mark,
    // on the same node as the text.
    if (!stamped)
        setStatusMark(ReadDeviceDiagnosticInfo::findComposite(structure, BaldrenDriveStampedMember),
                      Dc::ATTR_VALUE_STATUS_WARNING);
    setMetaValue(ReadDeviceDiagnosticInfo::findComposite(structure, LastFailureReasonMember),
                 Pd::ATTR_NAME_LAST_FAILURE_REASON,
                 Core::AttributeValue(Schema::PhysicalDrive::lastFailureReason(reply.u8(Field::LastFailureReason))));
    // The table reports its own length, so a row added there is decoded here without a change. The
    // rows run in table order.
    std::size_t count = 0;
    const IdentifyPhysicalDriveFlags::FlagMember* members = IdentifyPhysicalDriveFlags::deviceFlagMembers(count);
    for (std::size_t i = 0; i < count; ++i)
        addFlags(structure, reply, members[i]);
}

// One index entry per PHY up to the count, each with what `entry` puts in it.
template <class Fill>
void addPhyEntries(const CompositePtr& structure, const StructureLayout::Member& member, unsigned phys, Fill entry)
{
    // With a count of 0 nothing is published. The caller must keep phys within the array it reads,
    // because entry gets no other bound.
    for (unsigned i = 0; i < phys; ++i) {
        AttributeMap map = indexEntryMap(static_cast<unsigned short>(i));
        // The entry is filled before it is published, so that its index and its value go out
        // together.
        entry(map, i);
        publishIndexEntry(ReadDeviceDiagnosticInfo::findComposite(structure, member), map);
    }
}

void addDriveMembers(const CompositePtr& structure, const Common::WireBytes& reply, const IdentifyCommand& command)
{
    // The speed is rounded to the nearest hundred by integer division: 7180 + 50 = 7230, 7230 /
    // 100 = 72, published as 7200. A speed of 49 or less becomes 0, and 50 becomes 100.
    const uint32_t rpm = reply.le32(Field::Rpm);
    setMetaValue(ReadDeviceDiagnosticInfo::findComposite(structure, RpmMember), Pd::ATTR_NAME_ROTATIONAL_SPEED,
                 Core::AttributeValue(static_cast<uint32_t>((rpm + 50u) / 100u * 100u)));
    // The drive's own interface text is made from the whole payload, because more than the type
    // byte shapes it; the per-PHY texts below need just one byte each. This is why the command is
    // passed in beside the reply.
    setMetaValue(ReadDeviceDiagnosticInfo::findComposite(structure, DeviceTypeMember), Pd::ATTR_NAME_INTERFACE,
                 Core::AttributeValue(Schema::PhysicalDrive::interfaceTypeEx(command.payload)));

    // A count above the arrays' 256 elements is cut to them.
    const unsigned reported = reply.le16(Field::PhyCount);
    // Without the cap, offset + i would run out of the array into whatever member follows it. A
    // reported 300 gives 256 entries, numbered 0 to 255; a reported 8 gives 0 to 7. All three
    // per-PHY lists below share this count.
    const unsigned phys = reported < Field::PhyArrayElements ? reported : Field::PhyArrayElements;
    addPhyEntries(structure, PHYConnectedDeviceTypeMember, phys, [&](AttributeMap& map, unsigned i) {
        putMetaValue(map, Pd::ATTR_NAME_INTERFACE,
                     Core::AttributeValue(Schema::PhysicalDrive::interfaceType(reply.u8(Field::PhyConnectedDeviceType + i))));
    });
    // The elements here are little-endian words, hence the step of 2: the index for PHY 3 is read
    // 6 bytes into the array. The lists before and after this one have one byte per PHY.
    addPhyEntries(structure, PHYToAttachedDeviceIndexMember, phys, [&](AttributeMap& map, unsigned i) {
        putAssociation(map, deviceNumberAssociationBig(reply.le16(Field::PhyToAttachedDeviceIndex + 2 * i)));
    });

    // Zero leaves the member with neither text nor mark; any other value gets both, and the mark
    // is a warning whatever the value.
    const uint8_t vorn = reply.u8(Field::VornSupport);
    if (vorn != 0) {
        const CompositePtr member = ReadDeviceDiagnosticInfo::findComposite(structure, VORNSupportMember);
        setMetaValue(member, Pd::ATTR_NAME_VORN_SUPPORT, Core::AttributeValue(Schema::ArrayController::vornSupport(vorn)));
        setStatusMark(member, Dc::ATTR_VALUE_STATUS_WARNING);
    }
    addFlags(structure, reply, IdentifyPhysicalDriveFlags::extraDeviceFlags());
    addFlags(structure, reply, IdentifyPhysicalDriveFlags::encryptionFlags());
    addFlags(structure, reply, IdentifyPhysicalDriveFlags::miscDriveFlags());
    // Published after the flag members but with the same capped count, so PHY i here is the PHY i
    // of the two lists above.
    addPhyEntries(structure, NegotiatedLinkRateMember, phys, [&](AttributeMap& map, unsigned i) {
        putMetaValue(map, Pd::ATTR_NAME_NEGOTIATED_LINK_RATE,
                     Core::AttributeValue(Schema::PhysicalDrive::negotiatedLinkRate(reply.u8(Field::NegotiatedLinkRate + i))));
    });
    // Any set bit makes the whole member critical. No text is added, so the entry does not say
    // which path failed.
    if (reply.u8(Field::RedundantPathFailureMap) != 0)
        setStatusMark(ReadDeviceDiagnosticInfo::findComposite(structure, RedundantPathFailureMapMember),
                      Dc::ATTR_VALUE_STATUS_CRITICAL);
}

} // namespace

// Sends the command for one device index and adds to the resulting structure in two passes, the
// stamp and device flags first and the remaining members second. Both passes look up nodes in that
// structure, so it has to be built before either runs.
void ReadDeviceDiagnosticInfo::GetIdentifyPhysicalDrive(BMICDevice& device, CompositePtr parent,
                                                         unsigned short const& deviceIndex)
{
    IdentifyCommand command(deviceIndex);
    // A null structure ends the decoding here, because the later steps would have no node to add
    // to.
    const CompositePtr structure = SenseDecoding::decodeCommand(command, device, DriveStatus, parent);
    if (!structure)
        return;
    // Taken only after the command has run, since the answer comes out of the command object
    // itself.
    const Common::WireBytes reply = SenseDecoding::answerOf(command);
    addStampAndDeviceFlags(structure, reply);
    addDriveMembers(structure, reply, command);
}

} // namespace Operations
