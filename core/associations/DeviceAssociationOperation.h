// Base of the association operations, which link devices across the tree
// in the association pass of re-enumeration. A concrete operation states
// its rules (which pairs belong together, under which association name,
// stored on which side) and lets this base find the candidates and make the
// links. Candidates are the valid devices of one type in the subtree of a
// start device (by default the root above the visited device), in
// depth-first pre-order; an association never lists a device twice.
#pragma once

#include <string>

#include "common/containers/List.h"
#include "common/containers/SharedPtr.h"
#include "core/associations/DeviceAssociationPublisher.h"
#include "core/devicemodel/DeviceOperation.h"

namespace Core {

class DeviceAssociationOperation : public DeviceOperation, public DeviceAssociationPublisher {
public:
    // Which side holds the association a rule builds.
    enum EnDirectionBits : unsigned int {
        // Each matching device holds it, listing the visited device.
        STORE_ON_CANDIDATE = 0x1,
        // The visited device holds it, listing each matching device.
        STORE_ON_DEVICE = 0x2,
        STORE_ON_BOTH = 0x3,
    };

    // The rule that decides whether two devices belong together.
    class AssociationPredicate {
    public:
        AssociationPredicate(const std::string& name, unsigned int directionBits);
        virtual ~AssociationPredicate() = default;
        virtual bool operator()(Common::shared_ptr<Device> device, Common::shared_ptr<Device> candidate) const = 0;

        const std::string& associationName() const { return m_associationName; }
        unsigned int directionBits() const { return m_directionBits; }

    private:
        std::string m_associationName;
        unsigned int m_directionBits;
    };

    using PredicateList = Common::list<const AssociationPredicate*>;

    // Candidates must have this "ATTR_NAME_TYPE" value. Runs in the
    // top-down and association passes.
    explicit DeviceAssociationOperation(const std::string& candidateType);
    ~DeviceAssociationOperation() override = default;

    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_ASSOCIATION; }
    const std::string& candidateType() const { return m_candidateType; }

    // Makes sure `device` holds an association of that name listing
    // `associate`.
    void AddAssociationFor(const std::string& name, Common::shared_ptr<Device> device,
                           Common::shared_ptr<Device> associate);
    // Links `device` with every candidate of `type` below `start` that the
    // rule accepts; the number of links made or confirmed.
    unsigned int DoBuild(Common::shared_ptr<Device> device, const AssociationPredicate* rule,
                         const std::string& type, Common::shared_ptr<Device> start);
    // Every rule of the list with this operation's candidate type.
    unsigned int buildAssociations(Common::shared_ptr<Device> device, const PredicateList& rules,
                                   Common::shared_ptr<Device> start);
    unsigned int buildAssociation(Common::shared_ptr<Device> device, const AssociationPredicate& rule,
                                  const std::string& type, Common::shared_ptr<Device> start);
    unsigned int buildAssociation(Common::shared_ptr<Device> device, const AssociationPredicate& rule,
                                  Common::shared_ptr<Device> start);

private:
    // `start`, or the root above `device` (itself included) when empty.
    static Common::shared_ptr<Device> searchStart(Common::shared_ptr<Device> device,
                                                  Common::shared_ptr<Device> start);

    std::string m_candidateType;
};

} // namespace Core
