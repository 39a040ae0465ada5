/*
 * Builds the controller tree and the command words for tests of migrating a logical drive. The
 * builder from migrateTree holds its own copy of the description and creates the objects only when
 * it is run on a System: controller, channel, drives, then logical drives with one segment per
 * member. Pairs from morphFlag go into the description's flags, and migrateLine gives the words to
 * run against the finished tree.
 */
#include "tests/frontend/commands/logical/ModifyMigrateWorld.h"

#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "frontend/commands/logical/ModifyTables.h"
#include "tests/frontend/ListingWorlds.h"

#include <string>

namespace FrontendTest {

namespace {

class MigratingLogicalDrive : public TestLogicalDrive {
public:
    using TestLogicalDrive::TestLogicalDrive;
    // Succeeds whether busy or not; an idle drive leaves the caller's progress object untouched.
    Ret getProgress(Progress& progress) override
    {
        if (busy)
            progress = Progress(static_cast<EnumTaskType>(2), getAddr(), static_cast<EnumTaskState>(2), 10);
        return Ret(0);
    }
    bool busy = false;
};

} // namespace

TreeBuilder migrateTree(MigrateTree tree)
{
    return [tree](System& system) {
        auto* controller = new TestAdapter(0, tree.second);
        for (int flag : {0, 1, 3, 4, 5, 6, 7, 8, 12, 44, 45})
            controller->setFeature(static_cast<FeatureEnum>(flag), 1);
        // Runs after the defaults, so a test can switch one off again, for example with {5, 0}.
        for (const auto& [flag, value] : tree.flags)
            controller->setFeature(static_cast<FeatureEnum>(flag), value);
        controller->setMinStripeSize(16);
        controller->setMaxStripeSize(1024);
        controller->setReservedInBeginning(2048);
        system.addChild(controller);
        auto* sas = new SASChannel(controller, 0, static_cast<EnumSpeed>(403));
        controller->addChild(sas);
        std::vector<HardDrive*> drives;
        for (unsigned d = 0; d < tree.drives; ++d)
            drives.push_back(addDrive(controller, sas, d, tree.driveBlocks, 0));
        std::vector<LogicalDrive*> logicalDrives;
        for (const MigrateLogical& l : tree.logical) {
            auto* logical =
                new MigratingLogicalDrive(controller, nullptr, l.number, l.state, l.level, l.dataBlocks, 0);
            logical->setName(("Data " + std::to_string(l.number)).c_str());
            logical->stripeSize = static_cast<EnumStripeSize>(256);
            logical->taskPriority = static_cast<EnumPriorityLevel>(2);
            logical->busy = l.busy;
            controller->addChild(logical);
            // Member numbers index the drives created above, and at() throws for one outside them.
            // A groups list shorter than members is filled up with 0: {0, 1} for three members
            // gives 0, 1, 0.
            for (size_t i = 0; i < l.members.size(); ++i)
                addSegment(drives.at(l.members[i].first), logical, l.members[i].second, l.memberBlocks,
                           i < l.groups.size() ? l.groups[i] : 0, i, l.members.size());
            logicalDrives.push_back(logical);
        }
        // Comes last so that the callback sees every drive and logical drive and can override what
        // was set above.
        if (tree.change)
            tree.change(*controller, drives, logicalDrives);
    };
}

std::pair<int, int> morphFlag(int source, int target, int value)
{
    // A pair of levels without a table row gives flag -1.
    const ModifyTables::Morph* row = ModifyTables::findMorph(source, target);
    return {row != nullptr ? row->feature : -1, value};
}

std::vector<std::string> migrateLine(unsigned number, std::initializer_list<const char*> rest)
{
    const std::string ld = std::to_string(number);
    std::vector<std::string> words{"veldran", "MODIFY", "1", "FROM", ld, "TO"};
    words.insert(words.end(), rest.begin(), rest.end());
    words.push_back("noprompt");
    return words;
}

} // namespace FrontendTest
