// Microcode download into a framework-family SATA or SAS drive: the drive
// flash operation's arguments as the given mode or the capability's
// defaults choose them, the image handed over as bytes the argument owns,
// and the refusals before anything is performed.
#include "tests/RaidModel/Implementation/Qor/FrameworkSettingsWorld.h"

#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorImageFile.h"
#include "core/capabilities/Capability.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/module/KAVUModVocabulary.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
namespace Names = Interface::KAVUMod::Capability;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;

// Runs the SATA and SAS firmware downloads of a hard drive against a scripted controller module
// and compares the flash operation the module recorded with the expected arguments, return codes
// and error texts. The base fixture scripts one drive and a capability tree, discovers the adapter
// and keeps the drive found. The SAS fixture goes through the same build and then puts in a
// capability of its own. Scripts that withhold the operation are followed by a new discovery, and
// a reset clears the recorded calls between scenarios. The last test takes the image reader alone,
// without a controller.
constexpr const char* Flash = "OPERATION_WRITE_FLASH_PHYSICAL_DRIVE";
constexpr const char* BufferMode = "ATTR_NAME_SCSI_WRITE_BUFFER_MODE";
constexpr const char* Subcommand = "ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND";
constexpr const char* TransferSize = "ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE";

// An open range whose default is `value`.
void addRange(const CapabilityPtr& root, const char* argument, const char* value)
{
    CapabilityPtr range(new CapabilityClass(argument, Names::ATTR_VALUE_INSTANCE_TYPE_NUMERIC,
                                            Names::ATTR_VALUE_CARDINALITY_SINGLE, Names::ATTR_VALUE_ACTION_ABSOLUTE,
                                            Names::ATTR_VALUE_INSTANCE_RANGE_OPEN));
    root->Subscribe(range);
    range->Subscribe(CapabilityPtr(new CapabilityInstance(value, true, false)));
}

class QorSataDriveFirmwareFrameworkTest : public FrameworkSettingsWorld {
protected:
    // Returns void because the ASSERT macros need a function without a return value. An empty
    // subcommand builds a capability that does not describe that argument at all.
    void build(const char* interface, const char* subcommand = "3")
    {
        scriptDrives(1);
        script().children[0].attributes["ATTR_NAME_INTERFACE"] = interface;
        // The capability function is stored in the module and can run after this call has
        // returned, so it captures its own copy of the text instead of the caller's pointer.
        const std::string chosen = subcommand;
        module().capabilities[Flash] = [chosen](Common::shared_ptr<Core::Device>) {
            CapabilityPtr root(new Core::Capability());
            addRange(root, BufferMode, "7");
            if (!chosen.empty())
                addRange(root, Subcommand, chosen.c_str());
            addRange(root, TransferSize, "32768");
            return root;
        };
        adapter = discover();
        ASSERT_NE(nullptr, adapter);
        drive = static_cast<QorHardDrive*>(adapter->getHardDrive(0));
        ASSERT_NE(nullptr, drive);
    }
    // Byte i is 0x40 + i % 26, so the content runs from '@' to 'Y' and starts again at byte 26,
    // with no zero byte in it. Size 0 leaves an empty file. Every call overwrites the same
    // drive.img.
    std::string image(size_t size)
    {
        const std::string path = sim->root() + "/drive.img";
        FILE* file = std::fopen(path.c_str(), "wb");
        for (size_t i = 0; i < size; ++i)
            std::fputc(static_cast<int>(0x40 + i % 26), file);
        std::fclose(file);
        return path;
    }
    // The recorded arguments with the image's own text left out.
    Arguments flashArguments(std::string& address)
    {
        Arguments out;
        // The remaining arguments keep their recorded order, so a comparison with the expected
        // list checks order as well as values. When no buffer address was recorded, address stays
        // as the caller passed it; an empty string then fails the callers' search for a colon.
        for (const auto& argument : onlyCall(Flash)) {
            if (argument.first == "ATTR_NAME_BUFFER_ADDRESS")
                address = argument.second;
            else
                out.push_back(argument);
        }
        return out;
    }

    // Both point into the model of the latest discovery and are null until build() has run; a test
    // that discovers again has to fetch both again.
    QorAdapter* adapter = nullptr;
    QorHardDrive* drive = nullptr;
};

TEST_F(QorSataDriveFirmwareFrameworkTest, ArgumentsComeFromTheCapabilityOrTheMode)
{
    // Mode 255 stands for no mode of its own: with the default at 7 the first row expects buffer
    // mode 7, while mode 5 in the second row replaces that default. The sub-command is the
    // capability's in all four rows. Sub-commands 3 and 239 are expected with the transfer size
    // 32768, 7 and the empty one without it.
    const struct {
        const char* name;
        const char* interface;
        const char* subcommand;
        unsigned char mode;
        Arguments expected;
    } cases[] = {
        {"mode 255 takes every default", "ATTR_VALUE_INTERFACE_SATA", "3", 255,
         {{BufferMode, "7"}, {Subcommand, "3"}, {TransferSize, "32768"}, {"ATTR_NAME_BUFFER_SIZE", "700"}}},
        {"another mode is the buffer mode; an SSD is a SATA drive", "ATTR_VALUE_INTERFACE_SATA_SSD", "239", 5,
         {{BufferMode, "5"}, {Subcommand, "239"}, {TransferSize, "32768"}, {"ATTR_NAME_BUFFER_SIZE", "700"}}},
        {"sub-command 7 goes in one command", "ATTR_VALUE_INTERFACE_SATA", "7", 255,
         {{BufferMode, "7"}, {Subcommand, "7"}, {"ATTR_NAME_BUFFER_SIZE", "700"}}},
        {"no sub-command description: empty, no transfer size", "ATTR_VALUE_INTERFACE_SATA", "", 255,
         {{BufferMode, "7"}, {Subcommand, ""}, {"ATTR_NAME_BUFFER_SIZE", "700"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset drops the call recorded for the previous row, so flashArguments() finds only
        // this row's flash. It precedes build(), which scripts the module anew.
        module().reset();
        build(c.interface, c.subcommand);
        // A chunk size of 1 is passed, yet the expected transfer size stays 32768: on this path
        // the size comes from the capability and not from the caller.
        Ret ret = drive->upgradeSATADriveFirmware(image(700).c_str(), 1, c.mode);
        EXPECT_EQ(Ret(0), ret) << errors();
        std::string address;
        EXPECT_EQ(c.expected, flashArguments(address));
        // The image travels as owned bytes, never as a bare address.
        EXPECT_THAT(address, HasSubstr(":"));
    }
}

TEST_F(QorSataDriveFirmwareFrameworkTest, RefusalsAndFailures)
{
    build("ATTR_VALUE_INTERFACE_SAS");
    drive->setInterfaceType(CHANNEL_TYPE_SAS);
    Ret sas = drive->upgradeSATADriveFirmware(image(10).c_str(), 512, 255);
    EXPECT_EQ(-1, sas.ReturnCode);
    // The refusal carries the drive's actual interface type in SignedReturnValue.
    EXPECT_EQ(CHANNEL_TYPE_SAS, sas.SignedReturnValue);
    EXPECT_THAT(errors(), HasSubstr("Hard drive is not SATA"));

    module().reset();
    build("ATTR_VALUE_INTERFACE_SATA");
    Ret missing = drive->upgradeSATADriveFirmware((sim->root() + "/none.img").c_str(), 512, 255);
    EXPECT_EQ(-2, missing.ReturnCode);
    EXPECT_EQ(0, missing.SignedReturnValue);
    EXPECT_THAT(errors(), HasSubstr("File doesnt exist drive"));
    EXPECT_TRUE(module().calls.empty());

    // Here the operation is performed and the module answers with an error: the flash returns -5,
    // and API code 7 comes from the scripted status. The 10-byte image is no whole block, and
    // still it is handed on rather than refused.
    module().answers[Flash].status = "ATTR_VALUE_STATUS_ARGUMENT_INVALID";
    Ret failed = drive->upgradeSATADriveFirmware(image(10).c_str(), 512, 255);
    EXPECT_EQ(-5, failed.ReturnCode);
    EXPECT_EQ(7, failed.APIReturnCode);

    module().reset();
    build("ATTR_VALUE_INTERFACE_SATA");
    module().answers[Flash].unavailableReason = "ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED";
    // The operation is now scripted as unavailable, and the drive is discovered again so that it
    // is built with that script in force. The download ends with -5 and API code 17 and no call is
    // recorded, unlike the failure above, which came from a performed operation.
    adapter = discover();
    drive = static_cast<QorHardDrive*>(adapter->getHardDrive(0));
    Ret withheld = drive->upgradeSATADriveFirmware(image(10).c_str(), 512, 255);
    EXPECT_EQ(-5, withheld.ReturnCode);
    EXPECT_EQ(17, withheld.APIReturnCode);
    EXPECT_TRUE(module().calls.empty());
}

// The same drive answering as a SAS drive, its capability's buffer mode
// `defaultMode` and its transfer size 65536.
class QorSasDriveFirmwareFrameworkTest : public QorSataDriveFirmwareFrameworkTest {
protected:
    void buildSas(const char* interface, const char* defaultMode = "7")
    {
        module().reset();
        build(interface);
        const std::string chosen = defaultMode;
        // Replaces the capability build() installed. The tests expect the transfer size 65536 and
        // not 32768, so a capability set after discovery is still the one used.
        module().capabilities[Flash] = [chosen](Common::shared_ptr<Core::Device>) {
            CapabilityPtr root(new Core::Capability());
            addRange(root, BufferMode, chosen.c_str());
            addRange(root, TransferSize, "65536");
            return root;
        };
    }
    // The recorded arguments; the image only as held bytes (a text with a
    // type mark) rather than a bare number.
    Arguments sasArguments()
    {
        std::string address;
        Arguments out = flashArguments(address);
        EXPECT_THAT(address, HasSubstr(":"));
        return out;
    }
};

TEST_F(QorSasDriveFirmwareFrameworkTest, ModeGivenOrChosenAndTheTransferSizeForPiecewiseModes)
{
    // The effective mode decides about the transfer size, wherever it came from: 7 and 14 carry
    // 65536, while 5 omits it both when given and when 255 falls back to a default of 5.
    const struct {
        const char* name;
        const char* interface;
        const char* defaultMode;
        unsigned char mode;
        Arguments expected;
    } cases[] = {
        {"mode 255: the capability's mode 7 and its transfer size", "ATTR_VALUE_INTERFACE_SAS", "7", 255,
         {{BufferMode, "7"}, {TransferSize, "65536"}, {"ATTR_NAME_BUFFER_SIZE", "900"}}},
        {"mode 5 goes whole: no transfer size; an SSD is a SAS drive", "ATTR_VALUE_INTERFACE_SAS_SSD", "7", 5,
         {{BufferMode, "5"}, {"ATTR_NAME_BUFFER_SIZE", "900"}}},
        {"mode 14 given", "ATTR_VALUE_INTERFACE_SAS", "5", 14,
         {{BufferMode, "14"}, {TransferSize, "65536"}, {"ATTR_NAME_BUFFER_SIZE", "900"}}},
        {"mode 255 choosing 5", "ATTR_VALUE_INTERFACE_SAS", "5", 255,
         {{BufferMode, "5"}, {"ATTR_NAME_BUFFER_SIZE", "900"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        buildSas(c.interface, c.defaultMode);
        // The chunk size and buffer ID play no part for a hard drive here.
        EXPECT_EQ(Ret(0), drive->upgradeSASDriveFirmware(image(900).c_str(), 0, c.mode, 3)) << errors();
        EXPECT_EQ(c.expected, sasArguments());
    }
}

TEST_F(QorSasDriveFirmwareFrameworkTest, RefusalsAndFailures)
{
    buildSas("ATTR_VALUE_INTERFACE_SATA");
    drive->setInterfaceType(CHANNEL_TYPE_SATA);
    Ret sata = drive->upgradeSASDriveFirmware(image(10).c_str(), 0, 255, 255);
    EXPECT_EQ(-1, sata.ReturnCode);
    EXPECT_EQ(CHANNEL_TYPE_SATA, sata.SignedReturnValue);
    EXPECT_THAT(errors(), HasSubstr("Hard drive is not SAS"));
    EXPECT_TRUE(module().calls.empty());

    buildSas("ATTR_VALUE_INTERFACE_SAS");
    Ret missing = drive->upgradeSASDriveFirmware((sim->root() + "/none.img").c_str(), 0, 255, 255);
    EXPECT_EQ(-2, missing.ReturnCode);
    EXPECT_THAT(errors(), HasSubstr("File doesnt exist drive"));
    // Missing and empty files both give -2, so only the error text tells them apart.
    Ret empty = drive->upgradeSASDriveFirmware(image(0).c_str(), 0, 255, 255);
    EXPECT_EQ(-2, empty.ReturnCode);
    EXPECT_THAT(errors(), HasSubstr("The image file is empty"));
    EXPECT_TRUE(module().calls.empty());

    module().answers[Flash].status = "ATTR_VALUE_STATUS_ARGUMENT_INVALID";
    Ret failed = drive->upgradeSASDriveFirmware(image(10).c_str(), 0, 5, 255);
    EXPECT_EQ(-5, failed.ReturnCode);
    EXPECT_EQ(7, failed.APIReturnCode);

    buildSas("ATTR_VALUE_INTERFACE_SAS");
    module().answers[Flash].unavailableReason = "ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED";
    adapter = discover();
    drive = static_cast<QorHardDrive*>(adapter->getHardDrive(0));
    Ret withheld = drive->upgradeSASDriveFirmware(image(10).c_str(), 0, 255, 255);
    EXPECT_EQ(-5, withheld.ReturnCode);
    EXPECT_EQ(17, withheld.APIReturnCode);
    EXPECT_TRUE(module().calls.empty());
}

// An image file that ends before its size (it shrank while it was read)
// is refused before anything reaches the drive.
TEST_F(QorSasDriveFirmwareFrameworkTest, AShortImageReadSendsNothing)
{
    const struct {
        const char* name;
        const char* interface;
        std::function<Ret(QorHardDrive&, const char*)> flash;
    } cases[] = {
        {"SAS drive", "ATTR_VALUE_INTERFACE_SAS",
         [](QorHardDrive& d, const char* path) { return d.upgradeSASDriveFirmware(path, 0, 255, 255); }},
        {"SATA drive", "ATTR_VALUE_INTERFACE_SATA",
         [](QorHardDrive& d, const char* path) { return d.upgradeSATADriveFirmware(path, 512, 255); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        buildSas(c.interface);
        const std::string path = image(700);
        // The file still measures 700 bytes, but only 300 of them can be read.
        sim->shortenReads(path, 300);
        const Ret ret = c.flash(*drive, path.c_str());
        // Both rows write the same path, so the limit has to go before the next row.
        sim->clearShortReads();
        EXPECT_EQ(-2, ret.ReturnCode);
        EXPECT_THAT(errors(), HasSubstr("The image file could not be read whole"));
        EXPECT_TRUE(module().calls.empty());
    }
}

TEST(QorImageFile, HoldsTheFileAndOneZeroByteAndHandsThemOver)
{
    Sim::Environment sim;
    const std::string path = sim->root() + "/nvram.bin";
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs("ABC", file);
    std::fclose(file);
    QorImageFile::Image image = QorImageFile::read(path.c_str(), LargestWriteBufferImage);
    ASSERT_EQ(QorImageFile::Outcome::Read, image.outcome);
    EXPECT_EQ(3u, image.size);
    EXPECT_EQ((std::vector<unsigned char>{'A', 'B', 'C', 0}), *image.bytes);

    // DeviceOperation leaves its name and type to subclasses; this one supplies just these, enough
    // to collect arguments without performing anything.
    struct Recorder : Core::DeviceOperation {
        Recorder() : DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_NONE) {}
        std::string nameImpl() const override { return "recorder"; }
        EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    } operation;
    QorImageFile::setArguments(operation, image);
    const Core::DeviceOperation::Argument* bytes = nullptr;
    for (auto it = operation.beginArgument(); it != operation.endArgument(); ++it)
        if (it->second.first == "ATTR_NAME_BUFFER_ADDRESS")
            bytes = &*it;
    ASSERT_NE(nullptr, bytes);
    EXPECT_TRUE(bytes->second.second.holds<QorImageFile::Bytes>());
    // Equal handles mean that the operation refers to the very buffer image holds, not to a copy.
    EXPECT_EQ(image.bytes, bytes->second.second.get<QorImageFile::Bytes>());
    EXPECT_EQ("3", operation.getArgValue("ATTR_NAME_BUFFER_SIZE"));

    EXPECT_EQ(QorImageFile::Outcome::NotOpened, QorImageFile::read((sim->root() + "/none").c_str(), LargestWriteBufferImage).outcome);
    // A directory yields no usable image size, and it is reported differently from a file that
    // cannot be opened.
    EXPECT_EQ(QorImageFile::Outcome::NotSized, QorImageFile::read(sim->root().c_str(), LargestWriteBufferImage).outcome);
    // Two of the three bytes can be read. A short read gives up everything, with no buffer and
    // size 0, so a partial image cannot be passed on.
    sim->shortenReads(path, 2);
    const QorImageFile::Image cut = QorImageFile::read(path.c_str(), LargestWriteBufferImage);
    EXPECT_EQ(QorImageFile::Outcome::ShortRead, cut.outcome);
    EXPECT_FALSE(cut.bytes);
    EXPECT_EQ(0u, cut.size);
}

} // namespace
