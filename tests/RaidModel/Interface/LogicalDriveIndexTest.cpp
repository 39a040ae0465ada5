#include "tests/RaidModel/Interface/TestNodes.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/tree/LogicalDriveIndex.h"

#include <gtest/gtest.h>

namespace {

Addr logicalDriveAddress(unsigned long controller, unsigned long logicalDrive)
{
    return Addr(controller, Addr::Unset, logicalDrive, Addr::Unset, Addr::Unset, Addr::UnsetChunk, Addr::Unset,
                Addr::Unset);
}

// Three controllers: logical drive 0 on the first and (below an array) on
// the second, two drives numbered 3 on the third (the deeper one first in
// pre-order), and a drive without a controller.
class LogicalDriveIndexTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        Adapter* first = controller(0);
        Adapter* second = controller(1);
        Adapter* third = controller(2);
        ldOfFirst = new LogicalDrive(first, 0);
        first->addChild(ldOfFirst);
        auto* array = new NamedNode("Arr");
        second->addChild(array);
        ldOfSecond = new LogicalDrive(second, 0);
        array->addChild(ldOfSecond);
        auto* deepArray = new NamedNode("Arr");
        third->addChild(deepArray);
        deep = new LogicalDrive(third, 3);
        deepArray->addChild(deep);
        shallow = new LogicalDrive(third, 3);
        third->addChild(shallow);
        auto* orphan = new LogicalDrive();
        orphan->getAddr().setAdapterID(7);
        orphan->getAddr().setLogicalDriveID(0);
        root.addChild(orphan);
    }
    void TearDown() override { root.deleteAllChildren(); }

    Adapter* controller(unsigned long id)
    {
        auto* adapter = new Adapter();
        adapter->getAddr().setAdapterID(id);
        root.addChild(adapter);
        return adapter;
    }

    NamedNode root{"Root"};
    LogicalDrive* ldOfFirst = nullptr;
    LogicalDrive* ldOfSecond = nullptr;
    LogicalDrive* deep = nullptr;
    LogicalDrive* shallow = nullptr;
};

TEST_F(LogicalDriveIndexTree, AnswersAsTheWalkOfTheWholeTreeDoes)
{
    struct Case {
        unsigned long controller;
        unsigned long logicalDrive;
    } cases[] = {{0, 0}, {1, 0}, {2, 3}, {7, 0}, {0, 3}, {2, 0}, {9, 9}};
    std::vector<RaidObject*> walked;
    for (const Case& c : cases)
        walked.push_back(shallow->getObject(logicalDriveAddress(c.controller, c.logicalDrive)));
    EXPECT_EQ(walked, (std::vector<RaidObject*>{ldOfFirst, ldOfSecond, deep, nullptr, nullptr, nullptr, nullptr}));

    const LogicalDriveIndex index(&root);
    EXPECT_EQ(LogicalDriveIndex::openFor(&root), &index);
    for (size_t i = 0; i < walked.size(); ++i) {
        const Addr address = logicalDriveAddress(cases[i].controller, cases[i].logicalDrive);
        EXPECT_EQ(shallow->getObject(address), walked[i]) << cases[i].controller << ":" << cases[i].logicalDrive;
        EXPECT_EQ(root.getObject(address), walked[i]) << cases[i].controller << ":" << cases[i].logicalDrive;
    }
    // Nodes other than logical drives may come and go while it is open.
    auto* extra = new NamedNode("Extra");
    ldOfFirst->addChild(extra);
    EXPECT_EQ(root.getObject(logicalDriveAddress(0, 0)), ldOfFirst);
}

TEST_F(LogicalDriveIndexTree, ServesOnlyTheTreeItIsOpenOverAndOnlyWhileOpen)
{
    NamedNode otherRoot{"Other"};
    auto* otherController = new Adapter();
    otherController->getAddr().setAdapterID(0);
    otherRoot.addChild(otherController);
    auto* otherDrive = new LogicalDrive(otherController, 0);
    otherController->addChild(otherDrive);
    {
        const LogicalDriveIndex index(&root);
        EXPECT_EQ(LogicalDriveIndex::openFor(&otherRoot), nullptr);
        EXPECT_EQ(otherRoot.getObject(logicalDriveAddress(0, 0)), otherDrive);
        EXPECT_EQ(root.getObject(logicalDriveAddress(0, 0)), ldOfFirst);
        {
            const LogicalDriveIndex inner(&otherRoot);
            EXPECT_EQ(LogicalDriveIndex::openFor(&root), &index);
            EXPECT_EQ(otherRoot.getObject(logicalDriveAddress(0, 0)), otherDrive);
        }
        EXPECT_EQ(LogicalDriveIndex::openFor(&otherRoot), nullptr);
    }
    EXPECT_EQ(LogicalDriveIndex::openFor(&root), nullptr);
    // Closed, a drive added later is found again by the walk.
    auto* later = new LogicalDrive(otherController, 5);
    otherController->addChild(later);
    EXPECT_EQ(otherRoot.getObject(logicalDriveAddress(0, 5)), later);
    otherRoot.deleteAllChildren();
}

} // namespace
