// Association operations: rules, sides, candidates and their order, and
// links that are never duplicated.
#include <gtest/gtest.h>

#include <set>

#include "core/associations/DeviceAssociationOperation.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/devicemodel/ModRoot.h"
#include "tests/core/TreeStubs.h"

namespace {

using Common::shared_ptr;
using Core::Device;
using Core::DeviceAssociationOperation;
using TreeStubs::Controller;
using TreeStubs::Drive;
using TreeStubs::associatedIds;
using TreeStubs::make;
namespace Names = TreeStubs::Names;

// Builds a small tree of stub controllers and drives, runs association operations over it and
// checks three things: the count returned, the side that keeps each link and the order of the
// linked identifiers. SetUp makes the tree, a DriveNumbers rule picks candidates by drive number,
// and LinkDrives names the device type that is searched for. The last argument of a build call is
// where the search starts; a null one sends it to the root above the device. Links stay on the
// devices after a call, so a later step that needs a clean slate has to remove them.
const char* const kDataDrive = "ASSOCIATION_DATA_DRIVE";
const char* const kSpareDrive = "ASSOCIATION_SPARE_DRIVE";

class LinkDrives : public DeviceAssociationOperation {
public:
    LinkDrives() : DeviceAssociationOperation(Names::ATTR_VALUE_TYPE_STUB_DRIVE) {}
    std::string nameImpl() const override { return "OPERATION_ASSOCIATION_STUB_DRIVES"; }
};

// Accepts the drives whose numbers it lists.
class DriveNumbers : public DeviceAssociationOperation::AssociationPredicate {
public:
    // The bits decide which side of a link stores it; the numbers decide only which drives are
    // accepted.
    DriveNumbers(const char* name, unsigned int bits, std::set<unsigned int> numbers)
        : AssociationPredicate(name, bits), m_numbers(numbers)
    {
    }
    bool operator()(shared_ptr<Device>, shared_ptr<Device> candidate) const override
    {
        // Counted before the candidate is judged, so rejected candidates show up in the total too.
        ++offered;
        // Any device that is not a Drive casts to null and is turned down before its number is
        // read.
        const Drive* drive = dynamic_cast<const Drive*>(candidate.get());
        return drive != nullptr && m_numbers.count(drive->number()) != 0;
    }
    mutable int offered = 0;

private:
    std::set<unsigned int> m_numbers;
};

// root
//   SC:1: SD:3, SD:1, SD:2
//   SC:2: SD:4
class AssociationOperation : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = (new Schema::ModRoot())->getDevicePtr();
        root->receive(array);
        root->receive(other);
        // The drives go in out of numeric order, so a result in tree order (3, 1, 2) cannot be
        // mistaken for a sorted one.
        for (unsigned int number : {3u, 1u, 2u})
            array->receive(make<Drive>(number));
        other->receive(make<Drive>(4));
    }
    shared_ptr<Device> drive(unsigned int number)
    {
        for (shared_ptr<Device> parent : {array, other}) {
            for (auto it = parent->beginChild(); it != parent->endChild(); ++it) {
                // The static cast relies on the fixture putting nothing but drives below the two
                // controllers.
                if (static_cast<Drive&>(**it).number() == number)
                    return *it;
            }
        }
        // An unknown number gives a null pointer, so tests ask only for 1 to 4.
        return shared_ptr<Device>();
    }

    shared_ptr<Device> root;
    // Both controllers are made once per test, while SetUp makes a new root each time it runs.
    shared_ptr<Device> array = make<Controller>(1);
    shared_ptr<Device> other = make<Controller>(2);
    LinkDrives operation;
};

TEST_F(AssociationOperation, SidesFollowTheDirectionBits)
{
    const struct {
        unsigned int bits;
        bool onDevice, onCandidate;
        // Counts stored sides, not pairs: one matching drive gives 2 when both sides keep the
        // link.
        unsigned int links;
    } cases[] = {
        {DeviceAssociationOperation::STORE_ON_BOTH, true, true, 2},
        {DeviceAssociationOperation::STORE_ON_DEVICE, true, false, 1},
        {DeviceAssociationOperation::STORE_ON_CANDIDATE, false, true, 1},
    };
    for (const auto& c : cases) {
        // The tree is set up again for each case, as the last one expects no link on the
        // controller although the two before it stored one there.
        SetUp();
        DriveNumbers rule(kDataDrive, c.bits, {2});
        EXPECT_EQ(c.links, operation.buildAssociation(array, rule, shared_ptr<Device>())) << c.bits;
        EXPECT_EQ(c.onDevice, array->hasAssociation(kDataDrive)) << c.bits;
        EXPECT_EQ(c.onCandidate, drive(2)->hasAssociation(kDataDrive)) << c.bits;
        if (c.onCandidate) {
            EXPECT_EQ(std::vector<std::string>({"SC:1"}), associatedIds(*drive(2), kDataDrive));
        }
        // A device never holds an empty association.
        EXPECT_FALSE(drive(1)->hasAssociation(kDataDrive));
    }
}

TEST_F(AssociationOperation, CandidatesComeInTreeOrderOnceEach)
{
    DriveNumbers data(kDataDrive, DeviceAssociationOperation::STORE_ON_BOTH, {1, 2, 3});
    DriveNumbers moreData(kDataDrive, DeviceAssociationOperation::STORE_ON_DEVICE, {4});
    DriveNumbers spare(kSpareDrive, DeviceAssociationOperation::STORE_ON_DEVICE, {4});
    DeviceAssociationOperation::PredicateList rules;
    // The list takes the addresses of the rules, so they have to outlive both build calls.
    for (const DeviceAssociationOperation::AssociationPredicate* rule : {&data, &moreData, &spare})
        rules.push_back(rule);

    // Six links come from data (three drives, both sides), one from moreData and one from spare,
    // which makes 8. Since data and moreData share a name, SD:4 joins the controller's existing
    // list, behind the three drives of its own.
    EXPECT_EQ(8u, operation.buildAssociations(array, rules, shared_ptr<Device>()));
    EXPECT_EQ(std::vector<std::string>({"SD:3", "SD:1", "SD:2", "SD:4"}), associatedIds(*array, kDataDrive));
    EXPECT_EQ(std::vector<std::string>({"SD:4"}), associatedIds(*array, kSpareDrive));

    // Running again confirms the same links without listing anything twice.
    EXPECT_EQ(8u, operation.buildAssociations(array, rules, shared_ptr<Device>()));
    // The count covers links that hold, whether new or already there, so it is 8 again while the
    // lists stay as they were.
    EXPECT_EQ(std::vector<std::string>({"SD:3", "SD:1", "SD:2", "SD:4"}), associatedIds(*array, kDataDrive));
    EXPECT_EQ(std::vector<std::string>({"SC:1"}), associatedIds(*drive(3), kDataDrive));
}

TEST_F(AssociationOperation, OnlyValidCandidatesOfTheTypeBelowTheStart)
{
    DriveNumbers rule(kDataDrive, DeviceAssociationOperation::STORE_ON_DEVICE, {1, 2, 3, 4});
    // Below controller 1 only; controllers are not of the candidate type.
    EXPECT_EQ(3u, operation.buildAssociation(array, rule, array));
    // The rule would accept drive 4 as well, but it was never offered: the search stayed below the
    // start.
    EXPECT_EQ(3, rule.offered);

    // A drive marked deleted is no candidate.
    shared_ptr<Device> drive4 = drive(4);
    // The pointer to drive 4 is fetched before this call because drive() walks the children and
    // could not find it afterwards.
    other->ClearChildrenFor(other);
    other->addChildImpl(drive4);
    array->removeAssociation(kDataDrive);
    // Drive 4 is back under its controller and the search starts at the root, yet the count stays
    // at 3 instead of 4.
    EXPECT_EQ(3u, operation.buildAssociation(array, rule, shared_ptr<Device>()));
    other->removeChildImpl(drive4);

    // An explicit type replaces the operation's own.
    DriveNumbers any(kSpareDrive, DeviceAssociationOperation::STORE_ON_DEVICE, {});
    // The rule lists no numbers, so it links nothing; its counter alone shows what was searched.
    // Both controllers are offered, even the one the links are built for.
    EXPECT_EQ(0u, operation.buildAssociation(array, any, Names::ATTR_VALUE_TYPE_STUB_CONTROLLER, root));
    EXPECT_EQ(2, any.offered);
}

TEST_F(AssociationOperation, NoRootAboveMeansNoLinks)
{
    shared_ptr<Device> loose = make<Controller>(9);
    loose->receive(make<Drive>(1));
    DriveNumbers rule(kDataDrive, DeviceAssociationOperation::STORE_ON_BOTH, {1});
    // With a null start the search needs a root to begin from. This controller was never put under
    // one, so the rule is not even asked.
    EXPECT_EQ(0u, operation.buildAssociation(loose, rule, shared_ptr<Device>()));
    EXPECT_EQ(0, rule.offered);
    // Given an explicit start, no root is needed. The one drive is linked on both sides, and 2 / 2
    // gives 1.
    EXPECT_EQ(1u, operation.buildAssociation(loose, rule, loose) / 2);
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_ASSOCIATION, operation.eType());
    EXPECT_EQ(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION, operation.typeModifier());
    // The drive lists its own parent: only emptying the subtree's
    // associations lets the two go.
    Device::ResultList ignored;
    loose->DeleteAssociations(ignored, true);
}

} // namespace
