// Enclosure Control pages of an SES-2 enclosure device, byte for byte,
// through a device that records what it is asked to send.
#include "tests/RaidModel/Interface/SESPageBuilder.h"

#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "RaidModel/Interface/objects/enclosures/SESElement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Replaces only the sending step; the pages are still built by SES2EnclosureDevice. Entry i of
// codes belongs to entry i of pages, and an empty list means that a request was refused before
// anything was sent.
class RecordingEnclosure : public SES2EnclosureDevice {
public:
    // Children are deleted here, while the two recording vectors still exist.
    ~RecordingEnclosure() override { deleteAllChildren(); }
    Ret sendDiagnosticPage(EnumSESPageCodes code, unsigned char* page,
                           unsigned long length) override
    {
        codes.push_back(code);
        // Copied, since the buffer is the caller's and need not outlive the call.
        pages.emplace_back(page, page + length);
        return Ret(0);
    }
    std::vector<EnumSESPageCodes> codes;
    std::vector<std::vector<uint8_t>> pages;
};

// Twelve device slots, two fans and an alarm: the control page is
// 8 + 52 + 12 + 8 = 80 bytes.
class SESControl : public ::testing::Test {
protected:
    SESControl()
    {
        SesPages pages;
        pages.generation = 0x00000007;
        // Each type takes four bytes for its overall element and four for each of its elements, so
        // the twelve slots need 13 * 4 = 52.
        pages.types = {{1, std::vector<SesElementSpec>(12)}, {3, {{}, {}}}, {6, {{}}}};
        pages.deliverTo(enclosure);
    }
    // Valid only after a page has been sent, because back() on an empty vector is undefined. The
    // tests therefore assert the return code of the request first.
    const std::vector<uint8_t>& sent() const { return enclosure.pages.back(); }
    // The page with only the header: code, length 76 and generation code.
    static std::vector<uint8_t> emptyPage()
    {
        std::vector<uint8_t> page(80, 0);
        page[0] = 0x02;
        // The length field does not count the first four bytes of the page: 80 - 4 = 76.
        page[3] = 76;
        page[7] = 0x07;
        return page;
    }

    RecordingEnclosure enclosure;
};

TEST_F(SESControl, AlarmStatesSetTheFirstAlarmElement)
{
    // The alarm's control element is bytes 76-79.
    struct Case {
        int state;
        uint8_t byte0;
        uint8_t byte3;
    };
    // State 2 is the only one that changes the first byte, 0x80 with 0x20 added. States 0, 1 and 5
    // send the same bytes, the element selected and nothing requested.
    const Case cases[] = {
        {0, 0x80, 0x00}, {1, 0x80, 0x00}, {2, 0xa0, 0x00},
        {3, 0x80, 0x40}, {4, 0x80, 0x02}, {5, 0x80, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        ASSERT_EQ(enclosure.setAlarmState(static_cast<EnumAlarmState>(c.state)).ReturnCode, 0);
        EXPECT_EQ(enclosure.codes.back(), SES_PAGE_ENCLOSURE_STATUS_CONTROL);
        // Built anew for each state, so a bit left over from the state before would show as a
        // difference.
        std::vector<uint8_t> expected = emptyPage();
        expected[76] = c.byte0;
        expected[79] = c.byte3;
        EXPECT_EQ(sent(), expected);
    }
}

TEST_F(SESControl, BlinkingTheThirdSlotRequestsItsIdentify)
{
    auto* third = enclosure.getSESDevice(2);
    ASSERT_NE(third, nullptr);
    ASSERT_EQ(enclosure.blinkElement(true, *third).ReturnCode, 0);
    std::vector<uint8_t> expected = emptyPage();
    // Overall element at 8, slots from 12: the third at 20.
    expected[20] = 0x80;
    expected[22] = 0x02;
    EXPECT_EQ(sent(), expected);

    ASSERT_EQ(enclosure.blinkElement(false, *third).ReturnCode, 0);
    // Switching off clears only the request. Byte 20 keeps 0x80, because an enclosure ignores a
    // control element that is not selected.
    expected[22] = 0x00;
    EXPECT_EQ(sent(), expected);
}

TEST_F(SESControl, BlinkingAFanSendsThePageWithoutATarget)
{
    auto* fan = enclosure.getOtherSESElement(0);
    ASSERT_EQ(fan->getType(), 3);
    ASSERT_EQ(enclosure.blinkElement(true, *fan).ReturnCode, 0);
    // The call succeeds and a page goes out, but no element in it is selected, so the fan is left
    // as it was.
    EXPECT_EQ(sent(), emptyPage());
}

TEST_F(SESControl, ControlBytesOfAnElementGoToItsControlElement)
{
    // Slots are not counted among the other elements, so index 0 is the first fan and 1 the
    // second. Its element follows the overall one and the first fan: 60 + 4 + 4 = 68.
    auto* secondFan = enclosure.getOtherSESElement(1);
    ASSERT_EQ(secondFan->setControlBytes(0x81, 0x02, 0x03, 0x04).ReturnCode, 0);
    std::vector<uint8_t> expected = emptyPage();
    // Slots end at 60; the fans' overall element at 60, the second fan at 68.
    expected[68] = 0x81;
    expected[69] = 0x02;
    expected[70] = 0x03;
    expected[71] = 0x04;
    EXPECT_EQ(sent(), expected);
}

TEST_F(SESControl, EnclosureControlBytesNeedAnEnclosureElement)
{
    // This configuration has types 1, 3 and 6 but no enclosure element of type 14, so there is no
    // place for the bytes and no page is sent.
    EXPECT_EQ(enclosure.setControlBytes(1, 2, 3, 4).ReturnCode, -1);
    EXPECT_TRUE(enclosure.pages.empty());
}

TEST_F(SESControl, ElementNotOfThisEnclosureIsRefused)
{
    // Belongs to no enclosure. Asked about it, the enclosure answers -2, the same as for null; the
    // element itself, with nothing to send through, answers -1.
    SESElement stranger(0x01, "x", 3);
    EXPECT_EQ(enclosure.setElementControlBytes(&stranger, 1, 2, 3, 4).ReturnCode, -2);
    EXPECT_EQ(enclosure.setElementControlBytes(nullptr, 1, 2, 3, 4).ReturnCode, -2);
    EXPECT_EQ(stranger.setControlBytes(1, 2, 3, 4).ReturnCode, -1);
    EXPECT_TRUE(enclosure.pages.empty());
}

TEST(SESControlPages, EnclosureIdentifyAndControlBytes)
{
    RecordingEnclosure enclosure;
    SesPages pages;
    pages.types = {{14, {{}}}, {1, {{}, {}}}};
    pages.deliverTo(enclosure);
    auto* element = enclosure.getOtherSESElement(0);
    ASSERT_EQ(enclosure.blinkElement(true, *element).ReturnCode, 0);
    std::vector<uint8_t> page = enclosure.pages.back();
    // Header 8, type 14 with one element 8, type 1 with two slots 12: 28 bytes.
    ASSERT_EQ(page.size(), 8u + 8u + 12u);
    EXPECT_EQ(page[12], 0x80);
    // The enclosure element takes its identify request in the second byte, unlike a slot, which
    // takes it in the third.
    EXPECT_EQ(page[13], 0x80);
    // The generation code is carried over from the configuration that was delivered; this test
    // leaves it at the builder's default.
    EXPECT_EQ(page[4], 0x11);
    EXPECT_EQ(page[7], 0x44);

    ASSERT_EQ(enclosure.setControlBytes(9, 8, 7, 6).ReturnCode, 0);
    page = enclosure.pages.back();
    EXPECT_EQ((std::vector<uint8_t>(page.begin() + 12, page.begin() + 16)),
              (std::vector<uint8_t>{9, 8, 7, 6}));
    // No audible alarm in this configuration: nothing to set.
    EXPECT_EQ(enclosure.setAlarmState(ALARM_ENABLED).ReturnCode, -2);
}

TEST(SESControlPages, SlotOfASecondSubenclosureIsFoundInItsOwnTypeHeader)
{
    RecordingEnclosure enclosure;
    SesPages pages;
    // The last value in each entry is the subenclosure. Slots are numbered across both headers, so
    // getSESDevice(1) is the last of the first header and getSESDevice(2) the first of the second.
    pages.types = {{1, {{}, {}}, 0}, {1, {{}, {}}, 1}};
    pages.deliverTo(enclosure);
    // The second slot of the first header and the first of the second.
    ASSERT_EQ(enclosure.blinkElement(true, *enclosure.getSESDevice(1)).ReturnCode, 0);
    std::vector<uint8_t> page = enclosure.pages.back();
    // Header 0: overall at 8, slots at 12 and 16; header 1: overall at
    // 20, slots at 24 and 28.
    EXPECT_EQ(page[16], 0x80);
    // The same position in the other header must stay untouched, which a search by slot position
    // alone would get wrong.
    EXPECT_EQ(page[28], 0x00);
    ASSERT_EQ(enclosure.blinkElement(true, *enclosure.getSESDevice(2)).ReturnCode, 0);
    page = enclosure.pages.back();
    // Each page starts from zeros, so the earlier blink of another slot is not repeated.
    EXPECT_EQ(page[16], 0x00);
    EXPECT_EQ(page[24], 0x80);
    EXPECT_EQ(page[26], 0x02);
}

TEST(SESControlPages, TheModelItselfSendsNothing)
{
    // Uses the model's own sending step, with no recorder in between. An alarm element is present,
    // so the -1 comes from sending and not from the search, which would give -2. Quiescing is the
    // one call here that succeeds.
    StandAlone<> enclosure;
    SesPages pages;
    pages.types = {{6, {{}}}};
    pages.deliverTo(enclosure);
    EXPECT_EQ(enclosure.setAlarmState(ALARM_SILENCED).ReturnCode, -1);
    EXPECT_EQ(enclosure.quiesceForDownload(true).ReturnCode, 0);
    Buffer buffer;
    EXPECT_EQ(enclosure.readSESFirmwareFile("x", buffer).ReturnCode, -1);
    EXPECT_EQ(enclosure.upgradeSASExpanderFirmware("x", 1, 2, 3).ReturnCode, -1);
    EXPECT_EQ(enclosure.upgradeSASExpanderCPLDImage("x", 1).ReturnCode, -1);
    EXPECT_EQ(enclosure.upgradeSES2EnclosureFirmware("x", SES2_UPGRADE_CPLD_IMAGE, 1, 2).ReturnCode,
              -1);
    EXPECT_EQ(enclosure.setConfigurationMode(1).ReturnCode, -1);
    EXPECT_EQ(enclosure.sendDownloadMicrocodeControlPage(0, 7, 2, 0, 0, buffer).ReturnCode, -1);
    EXPECT_EQ(enclosure.getDownloadMicrocodeStatusPage(buffer).ReturnCode, -1);
}

}  // namespace
