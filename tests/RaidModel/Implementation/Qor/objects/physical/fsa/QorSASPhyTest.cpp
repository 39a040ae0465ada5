/*
 * Checks how a SAS phy object takes its values from raw bytes, and how it fetches equaliser
 * readings from the controller. The record tests place bytes at fixed offsets with bytesAt and
 * compare the getters, once for a controller phy and once for a drive phy, whose layouts differ.
 * The equaliser tests hang a phy under a simulated controller, let answerDfe script the reply, and
 * call getPhySASDfeInfo. They prefill the caller's record, so that filled, cleared and untouched
 * can be told apart.
 */
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/translations/fsa/QorDfeRecord.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorSASPhy.h"
#include "tests/RaidModel/Implementation/Qor/QorAdapterWorld.h"
#include "simulator/aac/AacFib.h"

#include <gmock/gmock.h>

#include <cstring>
#include <initializer_list>

namespace QorTest {
namespace {

using ::testing::HasSubstr;

// Builds a zeroed record and copies each byte list to its offset, so {20, {5}} sets byte 20 to 5.
// Bytes that are not named stay 0, and an empty list gives an all-zero record. Offsets are not
// checked against the record's size, so the caller must keep offset plus length inside it.
template <class Record> Record bytesAt(std::initializer_list<std::pair<size_t, std::vector<uint8_t>>> fields)
{
    Record record;
    std::memset(&record, 0, sizeof record);
    for (const auto& [offset, bytes] : fields)
        std::memcpy(record.bytes + offset, bytes.data(), bytes.size());
    return record;
}

constexpr uint16_t EqualizerFib = 914;
// The getters print these eight bytes as sixteen hex digits in the order stored. The two addresses
// differ, so mixing up the phy's own and its attached address would show.
const std::vector<uint8_t> Address = {0x50, 0x00, 0x0C, 0xCA, 0xFE, 0x00, 0x12, 0x3B};
const std::vector<uint8_t> Attached = {0x50, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xA7};

TEST(QorSASPhyRecords, ControllerPhyFromItsRecord)
{
    // The four bytes at 29 are the negotiated, lowest and highest hardware rates and the change
    // count. From byte 64 on come four 32-bit counters, low byte first, with the values 1 to 4, so
    // that a counter read from its neighbour's place would be noticed.
    const auto record = bytesAt<FSA_SAS_PHY_INFO>({{2, {0x0E}},
                                                   {3, {0x01}},
                                                   {12, Address},
                                                   {20, {5}},
                                                   {29, {10, 8, 11, 3}},
                                                   {36, {2}},
                                                   {38, {0x08, 0x04}},
                                                   {48, Attached},
                                                   {56, {17}},
                                                   {64, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}}});
    QorSASPhy phy(&record);
    EXPECT_STREQ(phy.getSASaddress(), "50000CCAFE00123B");
    EXPECT_STREQ(phy.getAttachedSASaddress(), "50010203040506A7");
    EXPECT_EQ(phy.getAddr().getSASPhyID(), 5u);
    EXPECT_EQ(phy.getInitiatorProtocols(), 0x0E);
    EXPECT_EQ(phy.getTargetProtocols(), 0x01);
    EXPECT_EQ(phy.getNegPhyLinkRate(), 10);
    EXPECT_EQ(phy.getHwMinPhyLinkRate(), 8);
    EXPECT_EQ(phy.getHwMaxPhyLinkRate(), 11);
    EXPECT_EQ(phy.getPhyChangeCount(), 3);
    // The 8 and 9 are fixed values of the constructor. They are not copies of the hardware limits,
    // which are 8 and 11 in this record.
    EXPECT_EQ(phy.getProgMinPhyLinkRate(), 8); // no programmed rates in the record
    EXPECT_EQ(phy.getProgMaxPhyLinkRate(), 9);
    EXPECT_EQ(phy.getAttachedDeviceType(), 2);
    EXPECT_EQ(phy.getAttachedInitiatorProtocols(), 0x08);
    EXPECT_EQ(phy.getAttachedTargetProtocols(), 0x04);
    EXPECT_EQ(phy.getAttachedPhyID(), 17u);
    EXPECT_EQ(phy.getPhyIdentifier(), 5);
    EXPECT_EQ(phy.getInvalidDwordCount(), 1u);
    EXPECT_EQ(phy.getPhyResetProblemCount(), 4u);
    EXPECT_TRUE(phy.isInstanceOf("QorSASPhy"));
    EXPECT_TRUE(phy.isInstanceOf("SASPhy"));
    EXPECT_STREQ(phy.serializedName(), "SASPhy");

    // A later read refreshes the counters only.
    const auto later = bytesAt<FSA_SAS_PHY_INFO>({{20, {6}}, {68, {9}}, {76, {7}}});
    phy.updateSASPhyErrorLogs(&later);
    // The phy identifier follows the new record along with the counters, while the phy number in
    // the address keeps the 5 it was built with. After an update the two can differ.
    EXPECT_EQ(phy.getPhyIdentifier(), 6);
    EXPECT_EQ(phy.getRunningDisparityErrorCount(), 9u);
    EXPECT_EQ(phy.getPhyResetProblemCount(), 7u);
    EXPECT_EQ(phy.getInvalidDwordCount(), 0u);
    EXPECT_EQ(phy.getAddr().getSASPhyID(), 5u);
    EXPECT_STREQ(phy.getSASaddress(), "50000CCAFE00123B");
}

TEST(QorSASPhyRecords, DrivePhyFromItsDescriptor)
{
    // Several bytes here hold two values. In 0x21 the upper half is the attached device type, 2,
    // and in 0xFA the lower half is the negotiated rate, 10. Byte 32, 0x98, splits into programmed
    // minimum 9 and hardware minimum 8, and 0xBA after it into programmed maximum 11 and hardware
    // maximum 10.
    const auto record =
        bytesAt<FSA_SAS_PHY_DESCRIPTOR>({{1, {1}}, {4, {0x21, 0xFA, 0x01, 0x08}}, {8, Address}, {16, Attached},
                                         {24, {3}}, {32, {0x98, 0xBA}}});
    QorSASPhy phy(&record);
    EXPECT_EQ(phy.getAddr().getSASPhyID(), 1u);
    EXPECT_EQ(phy.getAttachedDeviceType(), 2);
    EXPECT_EQ(phy.getNegPhyLinkRate(), 10);
    EXPECT_EQ(phy.getAttachedInitiatorProtocols(), 0x01);
    EXPECT_EQ(phy.getAttachedTargetProtocols(), 0x08);
    EXPECT_STREQ(phy.getSASaddress(), "50000CCAFE00123B");
    EXPECT_STREQ(phy.getAttachedSASaddress(), "50010203040506A7");
    EXPECT_EQ(phy.getAttachedPhyID(), 3u);
    EXPECT_EQ(phy.getProgMinPhyLinkRate(), 9);
    EXPECT_EQ(phy.getHwMinPhyLinkRate(), 8);
    EXPECT_EQ(phy.getProgMaxPhyLinkRate(), 11);
    EXPECT_EQ(phy.getHwMaxPhyLinkRate(), 10);
    // The descriptor supplies no protocols for the phy itself and no change count, so both stay 0.
    EXPECT_EQ(phy.getInitiatorProtocols(), 0);
    EXPECT_EQ(phy.getPhyChangeCount(), 0);
}

class QorSASPhyDfeTest : public QorAdapterWorld {
protected:
    void SetUp() override
    {
        QorAdapterWorld::SetUp();
        _tagFSA_ADAPTER_ENUM_INFO record = enumerationRecord();
        controller = std::make_unique<QorAdapter>(&record, nullptr, 0, nullptr, nullptr);
        const auto entry = bytesAt<FSA_SAS_PHY_INFO>({{20, {4}}});
        phy = new QorSASPhy(&entry);
        // The phy has to hang under the controller, because getPhySASDfeInfo looks for the adapter
        // above it and fails with 7 when there is none.
        controller->addChild(phy);
        // The filler is neither zero nor a value of the scripted answer, so a record that was left
        // alone can be recognised.
        std::memset(&response, 0xEE, sizeof response);
    }
    void TearDown() override
    {
        // The phy goes with the controller's children and is not deleted separately. The
        // controller goes before the base class takes down the world it was built on.
        controller->deleteAllChildren();
        controller.reset();
        QorAdapterWorld::TearDown();
    }
    // The controller's answer to the equaliser request: `version` first.
    void answerDfe(uint8_t version)
    {
        // The version is captured by value because the handler runs after this function has
        // returned.
        adapter->setFibHandler(EqualizerFib, [version](Sim::Aac::Fib& fib) {
            fib.payload().clear(0, fib.payload().size());
            fib.payload().u8(0, version);
            fib.payload().u8(1, 4);
            fib.payload().u32(8, 0xA1B2C3D4);
            fib.payload().u32(12, 0);
            // Each byte from 16 to 115 holds its own offset, so a reading tells where it came
            // from: second[0] is 28, and second[87] is 28 + 87 = 115.
            for (unsigned k = 16; k < 116; ++k)
                fib.payload().u8(k, static_cast<uint8_t>(k));
            fib.payload().u8(116, 0x5A);
        });
    }

    std::unique_ptr<QorAdapter> controller;
    QorSASPhy* phy = nullptr;
    _DFE_RESP_STRUCT response;
};

TEST_F(QorSASPhyDfeTest, ReadingsPassThroughIntoTheCallersRecord)
{
    controller->setFeature(featSerdesDfeInfoCommand, 1);
    answerDfe(1);
    Ret ret = phy->getPhySASDfeInfo(response);
    ASSERT_EQ(ret.ReturnCode, 0) << errors();
    EXPECT_EQ(response.version, 1);
    EXPECT_EQ(response.number, 4);
    EXPECT_EQ(response.word, 0xA1B2C3D4u);
    EXPECT_EQ(response.first[0], 16);
    EXPECT_EQ(response.second[0], 28);
    EXPECT_EQ(response.second[87], 115);
    EXPECT_EQ(response.last, 0x5A);
    EXPECT_EQ(response.reserved2[0], 0);
}

TEST_F(QorSASPhyDfeTest, RefusalsLeaveTheirCodes)
{
    // Without the feature: 31, the record untouched.
    Ret ret = phy->getPhySASDfeInfo(response);
    EXPECT_EQ(ret.ReturnCode, -5);
    EXPECT_EQ(ret.APIReturnCode, 31);
    EXPECT_EQ(response.version, 0xEE);
    EXPECT_THAT(errors(), HasSubstr("Controller does not support this feature."));

    // A version the back end does not know: 725, the record cleared.
    controller->setFeature(featSerdesDfeInfoCommand, 1);
    answerDfe(2);
    ret = phy->getPhySASDfeInfo(response);
    EXPECT_EQ(ret.ReturnCode, -5);
    EXPECT_EQ(ret.APIReturnCode, 725);
    const _DFE_RESP_STRUCT zero{};
    EXPECT_EQ(std::memcmp(&response, &zero, sizeof zero), 0);

    // A drive phy has no controller above it: 7, the record untouched.
    const auto descriptor = bytesAt<FSA_SAS_PHY_DESCRIPTOR>({});
    QorSASPhy drivePhy(&descriptor);
    // The previous step cleared the record, so the filler has to be put back before "untouched"
    // can be checked again.
    std::memset(&response, 0xEE, sizeof response);
    ret = drivePhy.getPhySASDfeInfo(response);
    EXPECT_EQ(ret.ReturnCode, -5);
    EXPECT_EQ(ret.APIReturnCode, 7);
    EXPECT_EQ(response.version, 0xEE);
    EXPECT_THAT(errors(), HasSubstr("*** FSA API Error: Could not find the adapter object fsaStatus=7 ***"));
}

} // namespace
} // namespace QorTest
