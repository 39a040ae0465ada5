// The diagnostic data of drive cages and storage enclosures behind the
// simulated controller: the bus parameters of each location in order and
// on the wire, and the enclosure processor's subcomponent versions chosen
// by its trimmed product id from the families SEP discovery knows.
#include "operations/discovery/enclosures/EnclosureProductNames.h"
#include "schema/enclosures/DriveCage.h"
#include "schema/enclosures/SEP.h"
#include "schema/enclosures/StorageEnclosure.h"
#include "tests/operations/diagnostics/BmicDiagnosticRig.h"
#include "tests/operations/diagnostics/DeviceVisitRig.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace DiagnosticTest;

constexpr uint8_t BusParameters = 0x65;
constexpr uint8_t ReadBuffer = 0x3C;
constexpr uint8_t ReceiveDiagnostic = 0x1C;

class CageAndEnclosureVisits : public ::testing::Test {
protected:
    CageAndEnclosureVisits()
    {
        Reply reply(1536);
        reply.set(412, 4, 1536).set(324, 1, 1).set(341, 2, 77);
        rig.bmic->setBlock(BusParameters, reply.bytes);
        enclosure = SchemaTest::attach(rig.controller->getDevicePtr(),
                                       SchemaTest::make<Schema::StorageEnclosure>(1, "SN-1", "ENC-UID", 0));
        enclosure->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", "ENC-UID"));
    }

    // The parameters (CDB bytes 2 to 5) of the bus-parameters reads.
    std::vector<uint32_t> locationsRead() const
    {
        std::vector<uint32_t> read;
        for (const auto& request : rig.sent(BusParameters)) {
            EXPECT_EQ(0, request.cdb.at(1));
            EXPECT_EQ(0, request.cdb.at(9));
            read.push_back(request.parameter);
        }
        return read;
    }

    // A SEP of `product` (none when null) below `parent`, answering SCSI on
    // the rig's disk.
    Common::shared_ptr<Schema::SEP> sepBelow(const SchemaTest::DevicePtr& parent, const char* product)
    {
        const auto sep = SchemaTest::attach(parent, SchemaTest::make<Schema::SEP>(BmicDiagnosticRig::driveHandle()));
        if (product)
            sep->Receive(Core::Attribute("ATTR_NAME_PRODUCT_ID", product));
        return sep;
    }

    // The opcodes the enclosure processors were sent.
    std::vector<uint8_t> sepCommands() const
    {
        std::vector<uint8_t> opcodes;
        for (const auto& exchange : rig.disk->exchanges())
            opcodes.push_back(exchange.cdb.at(0));
        return opcodes;
    }

    BmicDiagnosticRig rig;
    Common::shared_ptr<Schema::StorageEnclosure> enclosure;
};

TEST_F(CageAndEnclosureVisits, ACageReadsItsLocationTargetFirst)
{
    const auto cage = SchemaTest::attach(enclosure->getDevicePtr(),
                                         SchemaTest::make<Schema::DriveCage>(2, 5, "1I", PhysicalDriveMap(16)));
    cage->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", "CAGE-UID"));
    const CompositePtr node = performDiagnostics(*cage);
    EXPECT_EQ("ATTR_VALUE_TYPE_DRIVE_CAGE", text(node, "ATTR_NAME_TYPE"));
    EXPECT_EQ("CAGE-UID", mapOf(node).find("ATTR_NAME_ASSOCIATION")->second.get<AttributeMap>()
                              .find("ATTR_NAME_UNIQUE_ID")->second.text());
    EXPECT_EQ((Sections{dataSection("SENSE_BUS_PARAMETERS")}), sectionsOf(node));
    EXPECT_EQ((std::vector<uint32_t>{5 * 256 + 2}), locationsRead());
    const CompositePtr seps = childNamed(children(node)[0], "wSEPDeviceNumbers");
    ASSERT_TRUE(seps);
    ASSERT_EQ(1u, children(seps).size());
}

TEST_F(CageAndEnclosureVisits, AFailedCageReadLeavesItsErrorNode)
{
    rig.bmic->injectFaultFor(BusParameters, Sim::checkCondition(5, 0x24, 0));
    const auto cage = SchemaTest::attach(enclosure->getDevicePtr(),
                                         SchemaTest::make<Schema::DriveCage>(0, 1, "1I", PhysicalDriveMap(16)));
    EXPECT_EQ((Sections{errorSection("SENSE_BUS_PARAMETERS")}), sectionsOf(performDiagnostics(*cage)));
}

// Each location in list order with its own numbers; a failed one leaves
// its error node and the next is still read.
TEST_F(CageAndEnclosureVisits, AnEnclosureReadsEveryLocationInOrder)
{
    enclosure->AddDriveCageLocation(Schema::StorageEnclosure::CageLocation(1, 0));
    enclosure->AddDriveCageLocation(Schema::StorageEnclosure::CageLocation(2, 5));
    rig.bmic->injectFaultFor(BusParameters, Sim::checkCondition(5, 0x24, 0), Sim::BmicController::Forever,
                             Sim::BmicController::Any, 1);
    const CompositePtr node = performDiagnostics(*enclosure);
    EXPECT_EQ("ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", text(node, "ATTR_NAME_TYPE"));
    EXPECT_EQ((Sections{errorSection("SENSE_BUS_PARAMETERS"), dataSection("SENSE_BUS_PARAMETERS")}),
              sectionsOf(node));
    EXPECT_EQ((std::vector<uint32_t>{1, 5 * 256 + 2}), locationsRead());
}

TEST_F(CageAndEnclosureVisits, TheFirstSepsTrimmedIdChoosesHowVersionsAreRead)
{
    const std::string buffered = Operations::VersionBufferFamily[1];
    const std::string described = Operations::ElementDescriptorFamilyId;
    std::string lower = buffered;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const struct {
        const char* name;
        std::string product; // "-": no product id
        std::vector<uint8_t> first; // the first command to the processor; empty: none
    } cases[] = {
        {"a buffer family padded with blanks", buffered + "        ", {ReadBuffer}},
        {"a leading blank", " " + buffered, {ReadBuffer}},
        {"the descriptor family", described, {ReceiveDiagnostic}},
        {"another letter case", lower, {}},
        {"no listed family", "VX-NOT-LISTED", {}},
        {"no product id", "-", {}},
    };
    unsigned char box = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.disk->clearExchanges();
        // Each case its own enclosure, told apart by its box.
        const std::string id = "ENC-" + std::to_string(box);
        const auto local = SchemaTest::attach(rig.controller->getDevicePtr(),
                                              SchemaTest::make<Schema::StorageEnclosure>(box, id, id, 0));
        ++box;
        sepBelow(local->getDevicePtr(), c.product == "-" ? nullptr : c.product.c_str());
        const CompositePtr node = performDiagnostics(*local);
        const std::vector<uint8_t> sent = sepCommands();
        if (c.first.empty()) {
            EXPECT_TRUE(sent.empty());
            EXPECT_TRUE(children(node).empty());
            continue;
        }
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(c.first[0], sent[0]);
        // No location: the versions are the only section.
        ASSERT_EQ(1u, children(node).size());
        EXPECT_EQ("SUBCOMPONENT_VERSIONS", text(children(node)[0], "ATTR_NAME_NAME"));
    }
}

// The search goes depth first: a SEP inside the first cage comes before
// one hung directly below the enclosure after that cage.
TEST_F(CageAndEnclosureVisits, OnlyTheFirstSepDepthFirstIsConsulted)
{
    const auto cage = SchemaTest::attach(enclosure->getDevicePtr(),
                                         SchemaTest::make<Schema::DriveCage>(0, 1, "1I", PhysicalDriveMap(16)));
    sepBelow(cage->getDevicePtr(), "VX-NOT-LISTED");
    sepBelow(enclosure->getDevicePtr(), Operations::VersionBufferFamily[0]);
    const CompositePtr node = performDiagnostics(*enclosure);
    EXPECT_TRUE(sectionsOf(node).empty());
    EXPECT_TRUE(sepCommands().empty());
}

} // namespace
