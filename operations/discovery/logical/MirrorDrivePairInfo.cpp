/*
 * Copies the controller's mirror pair answer for one logical drive and then serves single entries
 * from that copy. Only after read() has returned true may entry() be used, and only for the
 * array's data drives, since read() checks the bounds of just those. levelOf() gives the level by
 * which DiscoverParityGroup chooses how to interpret the entries.
 */
#include "operations/discovery/logical/MirrorDrivePairInfo.h"

#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/discovery/module/DiscoveryVocabulary.h"
#include "schema/logical/Array.h"
#include "schema/controllers/ArrayController.h"
#include "schema/logical/ArrayVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/logical/MirrorDrivePairInfoLayout.h"
#include "common/bytes/WireBytes.h"

namespace Operations {

namespace {

// The pair info's word per physical drive number.
constexpr std::size_t PairedDrive = StructureLayouts::MirrorDrivePairInfoLayout::at("pwPairedDrive");

} // namespace

bool MirrorDrivePairInfo::read(Schema::LogicalDrive& drive)
{
    const Common::shared_ptr<Core::Device> self = drive.getDevicePtr();
    const auto* controller = dynamic_cast<const Schema::ArrayController*>(arrayControllerFinder(self).get());
    Core::DeviceFinder finder(self);
    finder.AddAttribute(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE,
                                        Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY));
    const auto* array = dynamic_cast<const Schema::Array*>(finder.find(Core::DeviceFinder::UP).get());
    // Tested before the command is built, so a controller without split mirror support is never
    // sent it.
    if (controller == nullptr || array == nullptr || !controller->splitMirrorSupport())
        return false;

    SenseLogicalDriveCommand<MirrorDrivePairInfoTrait> pairs(drive.logicalDriveNumber());
    if (!pairs(drive))
        return false;
    // Both members are filled before the bounds check below, so a false return can leave them set;
    // callers must go by the result.
    m_answer.assign(pairs.payload.bytes(), pairs.payload.bytes() + pairs.payload.size());
    m_dataDrives = array->dataDriveList();
    const Common::WireBytes answer(m_answer.data(), m_answer.size());
    // Drive index 5, for example, needs two bytes at PairedDrive + 10; gaps in the drive map are
    // not checked.
    for (uint64_t k = 0; k < m_dataDrives.size(); ++k)
        if (m_dataDrives.isSet(k) && !answer.has(PairedDrive + 2 * k, 2))
            return false;
    return true;
}

uint16_t MirrorDrivePairInfo::entry(uint64_t k) const
{
    return Common::WireBytes(const_cast<unsigned char*>(m_answer.data()), m_answer.size())
        .le16(PairedDrive + 2 * k);
}

std::string levelOf(const Schema::LogicalDrive& drive)
{
    return drive.getValueFor(Interface::StorageMod::Discovery::ATTR_NAME_RAID);
}

} // namespace Operations
