// One SMART attribute of a drive out of its controller's cached SMART
// statistics: the document for an attribute that is there, the empty text
// for one that is not, and the refusals.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "platform/Kernel.h"
#include "tests/RaidModel/Implementation/Qor/FirmwareControllerWorld.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

// Both drives have an attribute 0x05 with different values, so a lookup that ignored the drive id
// would return "Other drive". The second name holds escaped characters and its threshold is
// negative, to show that both survive the trip.
constexpr const char* Cache =
    "<SmartStats>\n"
    "<PhysicalDriveSmartStats channel=\"0\" id=\"3\" >\n"
    "<Attribute id=\"0x05\" name=\"Other drive\" normalizedCurrent=\"1\" normalizedWorst=\"1\" threshold=\"1\" "
    "rawValue=\"1\" />\n"
    "</PhysicalDriveSmartStats>\n"
    "<PhysicalDriveSmartStats channel=\"0\" id=\"4\" >\n"
    "<Attribute id=\"0x01\" name=\"Read Error Rate\" normalizedCurrent=\"100\" normalizedWorst=\"99\" "
    "threshold=\"6\" rawValue=\"12\" />\n"
    "<Attribute id=\"0x05\" name=\"Reallocated &amp; &lt;Spare&gt;\" normalizedCurrent=\"98\" "
    "normalizedWorst=\"97\" threshold=\"-3\" rawValue=\"42\" />\n"
    "</PhysicalDriveSmartStats>\n"
    "</SmartStats>\n";

class QorSmartInfoByIdTest : public QorTest::FirmwareControllerWorld {
protected:
    void SetUp() override
    {
        // Runs first because the following lines already use the controller.
        FirmwareControllerWorld::SetUp();
        channel = new SCSIChannel(controller.get(), 0, 0, static_cast<EnumSpeed>(0x7FFFFFFF));
        controller->addChild(channel);
        // Channel 0 and id 4 select the second block of the cached text.
        drive = new QorHardDrive(controller.get(), channel, 4, 1000);
        channel->addChild(drive);
        // The angle brackets must come out escaped in the document, as V&lt;1&gt;.
        controller->setDeviceVendor("V<1>");
        controller->setDeviceName("Name");
        controller->setSerialNumber("SN");
    }
    // Passes length in as the capacity and reads it back as the text length. The buffer has one
    // byte more than the capacity and is filled with 'x', so the zero expected at buffer[length]
    // must have been written by the call, also when it fails with an empty text.
    Ret lookUp(const char* id, std::string& text, unsigned long capacity = 4096)
    {
        std::vector<char> buffer(capacity + 1, 'x');
        unsigned long length = capacity;
        std::string idText = id;
        Ret ret = drive->getSmartInfoById(&idText[0], buffer.data(), length);
        text.assign(buffer.data(), length);
        EXPECT_EQ('\0', buffer[length]);
        return ret;
    }

    SCSIChannel* channel = nullptr;
    QorHardDrive* drive = nullptr;
};

TEST_F(QorSmartInfoByIdTest, OneAttributeOfThisDriveAsItsOwnDocument)
{
    controller->setCachedSmartStatXml(Cache, std::strlen(Cache));
    std::string text;
    // Read before the lookup and compared with the time inside the document, so the test relies on
    // the clock giving the same value both times.
    const std::string time = std::to_string(Platform::current().wallClock());
    // The id is given without prefix or padding: "5" finds the entry stored as "0x05". The result
    // holds that single attribute, and its raw value 42 is printed with six decimals.
    ASSERT_EQ(Ret(0), lookUp("5", text));
    EXPECT_EQ("<SmartStats controllerID=\"0\" time=\"" + time +
                  "\" deviceVendor=\"V&lt;1&gt;\" deviceName=\"Name\" serialNumber=\"SN\">\n"
                  "<PhysicalDriveSmartStats channel=\"0\" id=\"4\" nonSpinning=\"false\" >\n"
                  "<Attribute id=\"0x05\" name=\"Reallocated &amp; &lt;Spare&gt;\" normalizedCurrent=\"98\" "
                  "normalizedWorst=\"97\" threshold=\"-3\" rawValue=\"42.000000\" />\n"
                  "</PhysicalDriveSmartStats>\n</SmartStats>\n",
              text);

    // Missing from the cache: -12, empty and terminated.
    EXPECT_EQ(-12, lookUp("C2", text).ReturnCode);
    EXPECT_EQ("", text);

    // Too small a buffer: -14, empty.
    EXPECT_EQ(-14, lookUp("1", text, 64).ReturnCode);
    // Attribute 1 does exist for this drive, so the refusal comes from the 64-byte capacity, and
    // no partial document is left behind.
    EXPECT_EQ("", text);
}

TEST_F(QorSmartInfoByIdTest, EmptyCacheAndNoCapacity)
{
    std::string text;
    // With no cache set, the answer is the same -12 as for an attribute missing from a filled
    // cache.
    EXPECT_EQ(-12, lookUp("1", text).ReturnCode);
    char buffer[4];
    // Zero capacity is refused with -2, distinct from the -14 of a buffer that is merely too
    // small. The call is made directly because lookUp would also demand a terminator.
    unsigned long length = 0;
    char id[] = "1";
    Ret ret = drive->getSmartInfoById(id, buffer, length);
    EXPECT_EQ(-2, ret.ReturnCode);
    EXPECT_EQ(0, ret.SignedReturnValue);
}

} // namespace
