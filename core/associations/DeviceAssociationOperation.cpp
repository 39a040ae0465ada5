#include "core/associations/DeviceAssociationOperation.h"

#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"

namespace Core {

namespace {

using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

} // namespace

DeviceAssociationOperation::AssociationPredicate::AssociationPredicate(const std::string& name,
                                                                       unsigned int directionBits)
    : m_associationName(name), m_directionBits(directionBits)
{
}

DeviceAssociationOperation::DeviceAssociationOperation(const std::string& candidateType)
    : DeviceOperation(TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION), m_candidateType(candidateType)
{
}

void DeviceAssociationOperation::AddAssociationFor(const std::string& name, Common::shared_ptr<Device> device,
                                                   Common::shared_ptr<Device> associate)
{
    if (!device || !associate)
        return;
    // An absent association is not looked up as an empty handle, which
    // would make a count block of its own.
    if (device->hasAssociation(name)) {
        const Common::shared_ptr<DeviceAssociation> association = device->getAssociation(name);
        if (!association->lists(associate.get()))
            association->receive(associate);
        return;
    }
    const Common::shared_ptr<DeviceAssociation> association(new DeviceAssociation(name));
    association->receive(associate);
    device->receive(association);
}

Common::shared_ptr<Device> DeviceAssociationOperation::searchStart(Common::shared_ptr<Device> device,
                                                                   Common::shared_ptr<Device> start)
{
    if (start)
        return start;
    DeviceFinder rootFinder(device);
    rootFinder.AddAttribute(Attribute(ATTR_NAME_TYPE, Interface::KAVUMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT));
    return rootFinder.find(DeviceFinder::UP);
}

unsigned int DeviceAssociationOperation::DoBuild(Common::shared_ptr<Device> device, const AssociationPredicate* rule,
                                                 const std::string& type, Common::shared_ptr<Device> start)
{
    if (!device || rule == nullptr)
        return 0;
    start = searchStart(device, start);
    if (!start)
        return 0;

    DeviceFinder candidateFinder(start);
    candidateFinder.AddAttribute(Attribute(ATTR_NAME_TYPE, type));
    // The candidates of every rule and every device are the same few lists:
    // shared with the open search memo, not copied.
    const Common::shared_ptr<const DeviceList> candidates = candidateFinder.findAll(DeviceFinder::DOWN);

    unsigned int links = 0;
    for (DeviceList::const_iterator it = candidates->begin(); it != candidates->end(); ++it) {
        if (!(*rule)(device, *it))
            continue;
        if (rule->directionBits() & STORE_ON_DEVICE) {
            AddAssociationFor(rule->associationName(), device, *it);
            ++links;
        }
        if (rule->directionBits() & STORE_ON_CANDIDATE) {
            AddAssociationFor(rule->associationName(), *it, device);
            ++links;
        }
    }
    return links;
}

unsigned int DeviceAssociationOperation::buildAssociations(Common::shared_ptr<Device> device,
                                                           const PredicateList& rules,
                                                           Common::shared_ptr<Device> start)
{
    if (!device)
        return 0;
    start = searchStart(device, start);
    if (!start)
        return 0;
    unsigned int links = 0;
    for (PredicateList::const_iterator it = rules.begin(); it != rules.end(); ++it)
        links += DoBuild(device, *it, m_candidateType, start);
    return links;
}

unsigned int DeviceAssociationOperation::buildAssociation(Common::shared_ptr<Device> device,
                                                          const AssociationPredicate& rule, const std::string& type,
                                                          Common::shared_ptr<Device> start)
{
    return DoBuild(device, &rule, type, start);
}

unsigned int DeviceAssociationOperation::buildAssociation(Common::shared_ptr<Device> device,
                                                          const AssociationPredicate& rule,
                                                          Common::shared_ptr<Device> start)
{
    return DoBuild(device, &rule, m_candidateType, start);
}

} // namespace Core
