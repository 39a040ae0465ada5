#include "schema/controllers/ArrayController.h"

#include <iterator>

#include "core/module/KAVUModVocabulary.h"
#include "core/devicemodel/TypedVisit.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/logical/ArrayVocabulary.h"
#include "transport/records/bmic/controller/IdentifyControllerLayout.h"
#include "common/bytes/WireBytes.h"

namespace Schema {

namespace Vocabulary = Interface::StorageMod::ArrayController;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

namespace {

// Where the support flags lie in the identify-controller reply.
constexpr std::size_t YetMoreControllerFlags = StructureLayouts::IdentifyControllerLayout::at("dwYetMoreControllerFlags");
constexpr std::size_t MoreControllerFlags = StructureLayouts::IdentifyControllerLayout::at("bMoreControllerFlags");

void readBit(const Common::WireBytes& reply, std::size_t offset, unsigned bit, bool& flag)
{
    if (reply.has(offset, 1))
        flag = (reply.u8(offset) >> bit) & 1u;
}

} // namespace

ArrayController::ArrayController(const std::string& handle, const bool&, const unsigned short& maxLogicalUnits,
                                 const unsigned short& maxPhysicalUnits, const std::string& key)
    : ConcreteBMICDevice(handle, maxLogicalUnits, maxPhysicalUnits), ConcreteSCSIDevice(handle), m_key(key)
{
    // The key, fixed here.
    keepKeyText(true);
    Receive(Core::Attribute(ATTR_NAME_TYPE, Vocabulary::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
}

void ArrayController::InitializeSupport(const Common::copy_ptr<_IDENTIFY_CONTROLLER>& identify)
{
    const Common::WireBytes reply(identify.bytes(), identify.size());
    if (reply.has(YetMoreControllerFlags, 4))
        m_allowRAID56 = (reply.le32(YetMoreControllerFlags) & 1u) == 0;
    readBit(reply, StructureLayouts::IdentifyControllerLayout::NWayMirroringSupported.offset, StructureLayouts::IdentifyControllerLayout::NWayMirroringSupported.bit,
            m_allowNWayMirror);
    readBit(reply, MoreControllerFlags, 6, m_extendedDrivemapSupport);
    readBit(reply, MoreControllerFlags, 7, m_over2TBSupport);
    readBit(reply, MoreControllerFlags, 5, m_sasFeatureSupport);
    readBit(reply, MoreControllerFlags, 4, m_splitMirrorSupport);
}

void ArrayController::SetControllerStatusNotOk(const std::string& reason)
{
    Receive(Core::Attribute(Vocabulary::ATTR_NAME_STATUS, Vocabulary::ATTR_VALUE_STATUS_NOT_OK));
    Receive(Core::Attribute(Vocabulary::ATTR_NAME_CONTROLLER_STATE, reason));
}

bool ArrayController::isTessivController() const
{
    return hasAttributeAndIs(Vocabulary::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                             Vocabulary::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX);
}

std::string ArrayController::toStringImpl() const
{
    return "AC:" + m_key;
}

bool ArrayController::operator==(const Core::Device& other) const
{
    const ArrayController* controller = dynamic_cast<const ArrayController*>(&other);
    return controller != nullptr && controller->m_key == m_key;
}

Core::OperationReturn ArrayController::performImpl(Core::VisitorDevice& visitor)
{
    return Core::TypedVisit<VisitorArrayController>(visitor, *this);
}

void ArrayController::UpdateWith(Common::shared_ptr<Core::Device> newer)
{
    Clear();
    const ArrayController* controller = dynamic_cast<const ArrayController*>(newer.get());
    if (controller == nullptr)
        return;
    m_allowRAID56 = controller->m_allowRAID56;
    m_allowNWayMirror = controller->m_allowNWayMirror;
    m_extendedDrivemapSupport = controller->m_extendedDrivemapSupport;
    m_over2TBSupport = controller->m_over2TBSupport;
    m_sasFeatureSupport = controller->m_sasFeatureSupport;
    m_splitMirrorSupport = controller->m_splitMirrorSupport;
    m_transformationMemorySize = controller->m_transformationMemorySize;
    m_powerlessTransformSupport = controller->m_powerlessTransformSupport;
}

bool ArrayController::addChildImpl(Common::shared_ptr<Core::Device> child)
{
    if (isLogical(child))
        return DeviceComposite::addChildImpl(child);
    // Arrays only ever join at the end, so they are the tail of the list:
    // the child goes before it. Looking from the end costs a question per
    // array, where a controller of a thousand drives has few arrays.
    ChildIterator position = endChild();
    while (position != beginChild() && isLogical(*std::prev(position)))
        --position;
    return insertChildImpl(position, child);
}

bool isLogical(const Common::shared_ptr<Core::Device>& device)
{
    return device && device->hasAttributeAndIs(ATTR_NAME_TYPE, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
}

} // namespace Schema
