/*
 * Builds small controller trees under a TestSystem and checks what the root does with them.
 * Controllers enter through addChild, or through buildChildren from XML; the root then lists them
 * by family, finds nodes below them by address and writes the tree out again. Deleting a root
 * deletes its nodes, so the tests leave added nodes alone and count them with
 * globalRaidObjectCounter, which is compared with an earlier reading rather than with a fixed
 * number.
 */
#include "tests/RaidModel/Interface/TestNodes.h"
#include "tests/RaidModel/Interface/XmlFixture.h"
#include "tests/support/WrittenSettings.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "RaidModel/Interface/search/SASPhySearch.h"
#include "RaidModel/Interface/system/System.h"

#include <gtest/gtest.h>

namespace {

// A bare controller with just its ID and family set. The caller has to hand it to a root, which
// deletes it with the tree.
Adapter* controller(unsigned long id, int family)
{
    auto* adapter = new Adapter();
    adapter->getAddr().setAdapterID(id);
    adapter->getAddr().setNexlorType(static_cast<EnumNexlorType>(family));
    return adapter;
}

TEST(SystemRoot, ListsControllersByFamilyInOrderOfAddition)
{
    TestSystem system;
    Adapter* a = controller(0, 3);
    Adapter* b = controller(1, 1);
    Adapter* c = controller(2, 3);
    for (Adapter* adapter : {a, b, c})
        system.addChild(adapter);
    // Family goes first, order of addition second: b has family 1, then a and c share family 3 in
    // the order they were added. An index past the end gives null.
    EXPECT_EQ(system.getAdapter(0), b);
    EXPECT_EQ(system.getAdapter(1), a);
    EXPECT_EQ(system.getAdapter(2), c);
    EXPECT_EQ(system.getAdapter(3), nullptr);
    EXPECT_EQ(system.getNumAdapters(), 3u);
    EXPECT_EQ(system.getChildren(), (RaidObjectList{a, b, c})) << "children keep their order";
    // The root's operators do not compare identity: a root is unequal even to itself.
    EXPECT_FALSE(system == system);
    EXPECT_TRUE(system != system);
}

TEST(SystemRoot, DeletesTheControllersOfOneFamilyWithTheirSubtrees)
{
    TestSystem system;
    Adapter* keep = controller(0, 5);
    system.addChild(keep);
    for (unsigned long id : {1UL, 2UL}) {
        Adapter* doomed = controller(id, 9);
        doomed->addChild(new SASConnector());
        doomed->addChild(new SASPhy());
        system.addChild(doomed);
    }
    uint64_t before = globalRaidObjectCounter;
    // No controller has family 7, so this call must change nothing. The next one removes two
    // controllers with a connector and a phy each: 2 * 3 = 6 nodes.
    system.DeleteAdapters(static_cast<EnumNexlorType>(7));
    EXPECT_EQ(system.getNumAdapters(), 3u);
    system.DeleteAdapters(static_cast<EnumNexlorType>(9));
    EXPECT_EQ(globalRaidObjectCounter, before - 6);
    EXPECT_EQ(system.getNumAdapters(), 1u);
    EXPECT_EQ(system.getAdapter(0), keep);
    EXPECT_EQ(system.getChildren(), (RaidObjectList{keep}));
}

TEST(SystemRoot, ForwardsAdditionsToItsProxy)
{
    // Declared first and so destroyed last: the proxy outlives the root that forwards to it.
    TestSystem proxy;
    TestSystem building;
    building.setProxySystem(static_cast<SystemInterface*>(&proxy));
    Adapter* adapter = controller(0, 9);
    building.addChild(adapter);
    // The adapter joins one tree, the proxy's. Owned by both roots, it would be deleted twice.
    EXPECT_EQ(building.getChildCount(), 0u);
    EXPECT_EQ(building.getAdapter(0), nullptr);
    EXPECT_EQ(proxy.getAdapter(0), adapter);
    EXPECT_EQ(adapter->getParent(), &proxy);
}

TEST(SystemRoot, BaseOperationsRefuse)
{
    TestSystem system;
    // Starts at 0, so the -1 below has to come from the refusal. TestSystem passes
    // getControllerCount on to the base, whose answer is the one checked here.
    Ret result(0);
    system.disableDebugLogging(result);
    EXPECT_EQ(result.ReturnCode, -1);
    Ret count(0);
    EXPECT_EQ(system.getControllerCount(nullptr, count), 0u);
    EXPECT_EQ(count.ReturnCode, -1);
}

TEST(SystemRoot, DeletingTheRootDeletesEveryNode)
{
    uint64_t before = globalRaidObjectCounter;
    auto* system = new TestSystem();
    Adapter* adapter = controller(0, 9);
    auto* connector = new SASConnector();
    adapter->addChild(connector);
    system->addChild(adapter);
    EXPECT_EQ(globalRaidObjectCounter, before + 3);
    delete system;
    EXPECT_EQ(globalRaidObjectCounter, before);
}

TEST(SystemXml, BuildsControllersUpToTheEndOfTheSystemElement)
{
    // Of the three Controller elements two count: the one inside Other is still found and added to
    // the root, while the one after the closing System tag is left out.
    XmlText text(TestSupport::withWrittenSettings("<System typeName=\"QorSystem\" version=\"2\">\n"
                                                  "  <Controller controllerID=\"0\" nexlorType=\"9\"/>\n"
                                                  "  <Other><Controller controllerID=\"1\" nexlorType=\"5\"></Controller></Other>\n"
                                                  "</System>\n"
                                                  "<Controller controllerID=\"2\"/>"));
    TestSystem system;
    system.buildChildren(text.parser);
    ASSERT_EQ(system.getChildCount(), 2u);
    EXPECT_EQ(system.getAdapter(0)->getAddr().getAdapterID(), 1u) << "family 5 before 9";
    EXPECT_EQ(system.getAdapter(1)->getAddr().getAdapterID(), 0u);
    EXPECT_STREQ(system.getAttributes().GetValue("version"), "2");
    EXPECT_EQ(system.getAttributes().Count(), 2u);
    EXPECT_EQ(system.getAddr().getNexlorType(), 0) << "its own attributes change nothing";
    EXPECT_EQ(system.getAddr().getAdapterID(), Addr::Unset);
}

TEST(SystemXml, WholeTreeReadBackIsWrittenUnchanged)
{
    TestSystem original;
    char version[] = "5.2.0";
    auto* first = new Adapter(1280, 0, {}, version, version, version, version, 1, false, 64, 64,
                              8, 16, 128, 128, 8);
    first->setHardwareRevision("A");
    auto* connector = new SASConnector();
    connector->setConnectorID(0);
    connector->setConnectorName("CN0");
    first->addChild(connector);
    first->addChild(new SASPhy(0, "500605B000000001", 8, 0, 1, "5000C50000000001", 0, 1, {},
                               SAS_LINK_12_GBPS, {}, {}, {}, {}, 0, false, 0, {}, 0, 0, 0, 0, 0));
    original.addChild(first);
    original.addChild(new Adapter(1, 1, {}, version, version, version, version, 2, true, 32, 32,
                                  1, 2, 16, 16, 8));

    std::string written = original.writeTreeXml(false);
    // Made before the tree that is read from it and so destroyed after it: the attribute lists of
    // the nodes point into this text.
    XmlText text(written);
    TestSystem replayed;
    replayed.buildChildren(text.parser);
    EXPECT_EQ(replayed.writeTreeXml(false), written);

    // The saved user configuration leaves the phys and connectors out; a
    // controller whose children were all left out keeps an empty body,
    // which reads back as a controller without children.
    std::string saved = original.writeTreeXml(true);
    XmlText savedText(saved);
    TestSystem played;
    played.buildChildren(savedText.parser);
    ASSERT_EQ(played.getNumAdapters(), 2u);
    std::string emptyBody = saved;
    const std::string body = "\">\n    </Controller>\n";
    // Turns the first empty body into the short form, the one difference expected after reading
    // back. Had the saved text no such body, find would return npos and replace would throw
    // std::out_of_range, so the test also fails if the body is not written.
    emptyBody.replace(emptyBody.find(body), body.size(), "\"/>\n");
    EXPECT_EQ(played.writeTreeXml(true), emptyBody);
    std::string user = original.writeTreeXml(true);
    EXPECT_EQ(user.find("SASPhy"), std::string::npos);
    EXPECT_EQ(user.find("SASConnector"), std::string::npos);
}

TEST(SystemLookup, FindsNodesByAddressAcrossControllers)
{
    TestSystem system;
    Adapter* zero = controller(0, 9);
    Adapter* one = controller(1, 9);
    system.addChild(zero);
    system.addChild(one);
    // A level between controller and drive, so that the lookup has to go further down than the
    // controller's children. The other controller has a logical drive 0 as well, so a match by
    // drive ID alone could give the wrong node.
    auto* array = new NamedNode("Array");
    one->addChild(array);
    auto* driveOfOne = new LogicalDrive(one, 0);
    array->addChild(driveOfOne);
    auto* driveOfZero = new LogicalDrive(zero, 0);
    zero->addChild(driveOfZero);
    auto* connector = new SASConnector();
    one->addChild(connector);

    Addr ld(1, Addr::Unset, 0, Addr::Unset, Addr::Unset, Addr::UnsetChunk, Addr::Unset,
            Addr::Unset);
    EXPECT_EQ(system.getObject(ld), driveOfOne);
    EXPECT_EQ(driveOfOne->getAddr().getAdapterID(), 1u) << "stamped by its controller";
    EXPECT_EQ(system.getChild(Addr(1), true), one);
    EXPECT_EQ(static_cast<RaidObjectInterface&>(system).getChild(Addr(0), false), zero)
        << "the library's view of the tree finds the same node";
    EXPECT_TRUE(system.getChild(Addr(1), true)->isInstanceOf("Adapter"));
    EXPECT_EQ(sasPhysBelow(system).size(), 0u);
}

}  // namespace
