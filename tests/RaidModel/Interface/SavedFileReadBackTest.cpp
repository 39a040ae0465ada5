// Small saved configurations, as SAVECONFIG writes them and PLAYCONFIG
// hands them on (from "<System" on), read into a System, written, read
// and written again: the two texts are equal, both reads give the
// controller its family and each dedicated spare its records once, a text
// is cut to its field once (on a character boundary), a spare of a number
// two logical drives carry is refused, and so is a number that is not read
// whole.
#include "fuzz/SavedConfigurationText.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "tests/support/SourcePath.h"
#include "tests/support/WholeFile.h"
#include "tests/support/WrittenSettings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using SavedConfigurationText::ReadSystem;

// A controller (with the settings every writer writes) with one channel
// holding one drive, and logical drive 0;
// `drive` and `logicalDrive` are the inside of those elements' start tags
// and bodies.
std::string savedFile(const std::string& controller, const std::string& channel, const std::string& drive,
                      const std::string& logicalDrive)
{
    return "<System typeName=\"QorSystem\">\n"
           "    <Controller typeName=\"QorAdapter\" nexlorType=\"9\" controllerID=\"0\" controllerType=\"1280\""
           + std::string(TestSupport::ControllerSettings) + TestSupport::FrameworkControllerSettings +
           controller + ">\n" + "        <Channel typeName=\"" + channel +
           "\" nexlorType=\"9\" controllerID=\"0\" channelID=\"0\">\n"
           "            <HardDrive typeName=\"QorHardDrive\" nexlorType=\"9\" controllerID=\"0\" channelID=\"0\" "
           "deviceID=\"5\" state=\"4\" size=\"1172123568\" spareType=\"2\"" +
           TestSupport::HardDriveSettings + drive +
           "\n        </Channel>\n"
           "        <LogicalDrive typeName=\"QorBasicLogicalDrive\" nexlorType=\"9\" controllerID=\"0\" "
           "logicalDriveID=\"0\" raidLevel=\"5\" size=\"614400\" sizeUnit=\"MB\" stripeSize=\"256\"" +
           TestSupport::LogicalDriveSettings + logicalDrive + "\n    </Controller>\n</System>\n";
}

// What one read of a text gave: the first controller's family flag and
// boot firmware version, and the types of the chunks of its first drive
// and of its first logical drive.
struct ReadBack {
    int family = -1;
    std::string bootVersion;
    std::vector<int> driveChunks;
    std::vector<int> logicalDriveChunks;
    bool operator==(const ReadBack& other) const
    {
        return family == other.family && bootVersion == other.bootVersion && driveChunks == other.driveChunks &&
               logicalDriveChunks == other.logicalDriveChunks;
    }
};

void PrintTo(const ReadBack& read, std::ostream* out)
{
    *out << "family " << read.family << ", boot version \"" << read.bootVersion << "\", drive chunks";
    for (int type : read.driveChunks)
        *out << " " << type;
    *out << ", logical drive chunks";
    for (int type : read.logicalDriveChunks)
        *out << " " << type;
}

std::vector<int> chunkTypes(const RaidObject* node)
{
    std::vector<int> types;
    if (node == nullptr)
        return types;
    RaidObjectList chunks;
    node->getChildren(chunks, "Chunk", false, true);
    for (RaidObject* chunk : chunks)
        types.push_back(static_cast<Chunk*>(chunk)->getChunkType());
    return types;
}

// Reads `text`; the written full tree goes into `written`.
ReadBack readBack(const std::string& text, std::string& written)
{
    std::vector<char> bytes(text.begin(), text.end());
    ReadSystem system;
    ReadBack found;
    if (!SavedConfigurationText::read(bytes, system) || system.getAdapter(0) == nullptr) {
        ADD_FAILURE() << "not read:\n" << text;
        return found;
    }
    Adapter& controller = *system.getAdapter(0);
    found.family = controller.getFeature(featBrisnelController);
    found.bootVersion = controller.getFirmwareBootVersion();
    found.driveChunks = chunkTypes(controller.getHardDrive(0));
    found.logicalDriveChunks = chunkTypes(controller.getLogicalDrive(0));
    written = SavedConfigurationText::written(system);
    return found;
}

TEST(SavedFileReadBack, EachReadGivesTheFamilyAndTheSpareRecordsOnce)
{
    const std::string spareRecord =
        "\n                <Chunk typeName=\"Chunk\" nexlorType=\"9\" controllerID=\"0\" channelID=\"0\" "
        "deviceID=\"5\" chunkID=\"128\"/>";
    const std::vector<int> none, record = {CHUNK_TYPE_SPARE_ASSIGNMENT};
    // The rest of a framework controller's logical drive 0 and the array it
    // stands on, as SAVECONFIG writes them.
    const std::string chunkOfLogicalDrive0 =
        "\n            <Chunk typeName=\"QorChunk\" nexlorType=\"9\" controllerID=\"0\" logicalDriveID=\"0\" chunkID=\"0\"/>";
    const std::string onArray0 = ">" + chunkOfLogicalDrive0 +
                                 "\n        </LogicalDrive>"
                                 "\n        <Array typeName=\"QorArray\" nexlorType=\"9\" controllerID=\"0\" arrayID=\"0\">" +
                                 chunkOfLogicalDrive0 + "\n        </Array>";
    struct Case {
        const char* what;
        std::string text;
        ReadBack expected;
    } const cases[] = {
        // A framework controller's spare serves arrays: no record of a
        // logical drive (the logical drive has its own chunk only).
        {"framework spare of array 0",
         savedFile(" featBrisnelController=\"1\"", "SCSIChannel", " assignedTo=\"0\"/>", onArray0),
         {1, "", none, {CHUNK_TYPE_RESERVED}}},
        // A file without the flags reads as a firmware-API controller: the
        // spare of logical drive 0 gets its two records.
        {"spare of a controller without flags", savedFile("", "SCSIChannel", " assignedTo=\"0\"/>", "/>"),
         {0, "", record, record}},
        // The firmware adapter's spare saved with its record on the drive
        // and on the logical drive (the user configuration gives only their
        // place): each is the record, read once.
        {"firmware-API spare named by the logical drive's chunk",
         savedFile(" firmwareBootVersion=\"0\"", "QorSASChannel",
                   " assignedTo=\"0\">" + spareRecord + "\n            </HardDrive>",
                   ">" + spareRecord + "\n        </LogicalDrive>"),
         {0, "0", record, record}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string first, second;
        EXPECT_EQ(c.expected, readBack(c.text, first));
        EXPECT_EQ(c.expected, readBack(first, second));
        EXPECT_EQ(first, second);
    }
}

// A text of a bounded field whose control bytes the writer writes as five
// letters each holds, once read, what the writer will write: cut to the
// field when it is read, and not again at the next read. A spare of a
// number that a logical drive and one nested in it both carry is refused.
TEST(SavedFileReadBack, ATextIsCutToItsFieldOnceAndARepeatedNumberIsRefused)
{
    const std::string tabs(7, '\t'), highTabs(7, '\x8a');
    // The first `length` letters of the writer's text for the control
    // bytes: what a field of `length` characters keeps.
    auto cut = [](std::size_t length) {
        std::string text;
        while (text.size() < length)
            text += "DELIM";
        return text.substr(0, length);
    };
    auto controller = [](const std::string& attributes, const std::string& body) {
        return TestSupport::withWrittenSettings("<System typeName=\"QorSystem\">\n<Controller typeName=\"QorAdapter\" "
                                                "nexlorType=\"9\" controllerID=\"0\"" +
                                                attributes + ">\n" + body + "</Controller>\n</System>\n");
    };
    auto drive = [&](const std::string& attributes) {
        return controller("", "<Channel typeName=\"SASChannel\" channelID=\"0\">\n<HardDrive typeName=\"HardDrive\" "
                              "channelID=\"0\" deviceID=\"0\" state=\"0\" spareType=\"0\"" +
                                  attributes + "/>\n</Channel>\n");
    };
    struct Case {
        const char* what;
        std::string text;
        std::string written; // empty: the file is refused
    } const cases[] = {
        {"drive name", drive(" physicalDriveName=\"" + tabs + "\""), " physicalDriveName=\"" + cut(31) + "\""},
        {"drive vendor, written in seven bits", drive(" vendor=\"" + highTabs + "\""), " vendor=\"" + cut(32) + "\""},
        {"controller version", controller(" biosVersion=\"" + tabs + "\"", ""), " biosVersion=\"" + cut(31) + "\""},
        {"phy address",
         controller("", "<SASPhy typeName=\"SASPhy\" phyID=\"0\" SASaddress=\"" + tabs + tabs + tabs + "\"/>\n"),
         " SASaddress=\"" + cut(31) + "\""},
        {"spare of a number a nested logical drive repeats",
         controller("",
                    "<Channel typeName=\"SASChannel\" channelID=\"0\">\n<HardDrive typeName=\"HardDrive\" "
                    "channelID=\"0\" deviceID=\"5\" size=\"1172123568\" spareType=\"2\" assignedTo=\"0\"/>\n"
                    "</Channel>\n<LogicalDrive typeName=\"LogicalDrive\" logicalDriveID=\"0\">\n"
                    "<LogicalDrive typeName=\"LogicalDrive\" logicalDriveID=\"0\"/>\n</LogicalDrive>\n"),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string first, second;
        const bool read = SavedConfigurationText::writtenTwice(c.text.data(), c.text.size(), first, second);
        EXPECT_EQ(!c.written.empty(), read);
        if (!read)
            continue;
        EXPECT_NE(std::string::npos, first.find(c.written)) << first;
        EXPECT_EQ(first, second);
    }
}

// A saved number is read as the list's number getters read it (blanks
// around it and a sign are the number written), in the range of its
// field, or the file is refused: read by its leading digits, or cut to 32
// bits, it would play as another number. A UTF-8 text cut to its field loses the whole character
// the limit falls in, so that what is written back is UTF-8.
TEST(SavedFileReadBack, ANumberIsReadWholeOrRefusedAndATextIsCutBetweenCharacters)
{
    const std::string e = "\xc3\xa9"; // two bytes of UTF-8
    std::string sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen += e;
    auto logicalDrive = [](const std::string& attributes) {
        return savedFile("", "SCSIChannel", " assignedTo=\"0\"/>", attributes + "/>");
    };
    // The file with the drive's or the logical drive's attribute `from`
    // given as `to`.
    auto edited = [](const std::string& from, const std::string& to) {
        std::string text = savedFile("", "SCSIChannel", " assignedTo=\"0\"/>", "/>");
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
        std::string written; // empty: the file is refused
    } const cases[] = {
        {"block size", logicalDrive(" blockSize=\"4096\""), " BlockSize=\"4096\""},
        {"block size past 32 bits", logicalDrive(" blockSize=\"4294971392\""), ""},
        {"block size with letters after it", logicalDrive(" blockSize=\"512abc\""), ""},
        {"block size with a sign", logicalDrive(" blockSize=\"+512\""), " BlockSize=\"512\""},
        {"block size empty", logicalDrive(" blockSize=\"\""), ""},
        {"older block size name with a blank", logicalDrive(" BlockSize=\"512 \""), " BlockSize=\"512\""},
        {"block size with a blank inside", logicalDrive(" blockSize=\"5 12\""), ""},
        {"block size with a blank after its sign", logicalDrive(" blockSize=\"+ 512\""), ""},
        {"stripe size past 32 bits", logicalDrive(" stripeSize=\"4294967552\""), ""},
        {"negative level", edited("raidLevel=\"5\"", "raidLevel=\"-1\""), ""},
        {"level with letters after it", edited("raidLevel=\"5\"", "raidLevel=\"5e\""), ""},
        {"level after a blank", edited("raidLevel=\"5\"", "raidLevel=\" 5\""), " raidLevel=\"5\""},
        {"level with a plus", edited("raidLevel=\"5\"", "raidLevel=\"+5\""), " raidLevel=\"5\""},
        {"level before a blank", edited("raidLevel=\"5\"", "raidLevel=\"5 \""), " raidLevel=\"5\""},
        {"level between tabs and line ends", edited("raidLevel=\"5\"", "raidLevel=\"\t5\r\n\""), " raidLevel=\"5\""},
        {"level of minus zero", edited("raidLevel=\"5\"", "raidLevel=\"-0\""), " raidLevel=\"0\""},
        {"level past 32 bits after a plus", edited("raidLevel=\"5\"", "raidLevel=\"+2147483648\""), ""},
        {"negative power timer", logicalDrive(" pmStandbyTimer=\"-5\""), ""},
        {"logical drive number past 64 bits", edited("logicalDriveID=\"0\"", "logicalDriveID=\"18446744073709551616\""), ""},
        {"device number with a letter", edited("deviceID=\"5\"", "deviceID=\"5x\""), ""},
        {"device number between blanks", edited("deviceID=\"5\"", "deviceID=\" 5 \""), " deviceID=\"5\""},
        {"negative device number", edited("deviceID=\"5\"", "deviceID=\"-5\""), ""},
        {"spare type with a fraction", edited("spareType=\"2\"", "spareType=\"2.0\""), ""},
        {"a version of two-byte characters",
         savedFile(" biosVersion=\"" + sixteen + "\"", "SCSIChannel", " assignedTo=\"0\"/>", "/>"),
         " biosVersion=\"" + sixteen.substr(0, 30) + "\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string first, second;
        const bool read = SavedConfigurationText::writtenTwice(c.text.data(), c.text.size(), first, second);
        EXPECT_EQ(!c.written.empty(), read) << first;
        if (!read)
            continue;
        EXPECT_EQ(first, second);
        EXPECT_NE(std::string::npos, first.find(c.written)) << first;
    }
}

// A file that is not whole, or whose members, arrays or spares name what
// it does not hold, is refused: played, it would be made in part. A
// framework logical drive stands on an array of the file, and on one only;
// a size whose blocks the playback would count past 64 bits is out of
// range. An element inside a member, or a drive's record outside its
// drive, would be passed over.
TEST(SavedFileReadBack, AFileCutShortOrNamingWhatItLacksIsRefused)
{
    auto member = [](int device) {
        return "\n            <Chunk typeName=\"QorChunk\" nexlorType=\"9\" controllerID=\"0\" channelID=\"0\" deviceID=\"" +
               std::to_string(device) + "\" chunkID=\"128\"/>";
    };
    auto logicalChunk = [](const std::string& attributes) {
        return "\n            <Chunk typeName=\"QorChunk\" nexlorType=\"9\" controllerID=\"0\"" + attributes + " chunkID=\"0\"/>";
    };
    // Firmware-API: drive 5 a member of logical drive 0; `spares` its list.
    auto firmware = [&](const std::string& spares, const std::string& members) {
        return savedFile("", "SCSIChannel", spares + "/>", ">" + members + "\n        </LogicalDrive>");
    };
    // Framework family: logical drive 0 with `attributes`, on array 0 of
    // the chunks `arrayChunks`; drive 5 a hot spare with `spares`.
    const std::string own = logicalChunk(" logicalDriveID=\"0\"");
    auto framework = [&](const std::string& spares, const std::string& attributes, const std::string& arrayChunks) {
        return savedFile(" featBrisnelController=\"1\"", "SCSIChannel", spares + "/>",
                         attributes + ">" + own + "\n        </LogicalDrive>" +
                             (arrayChunks.empty() ? std::string()
                                                  : "\n        <Array typeName=\"QorArray\" nexlorType=\"9\" "
                                                    "controllerID=\"0\" arrayID=\"0\">" +
                                                        arrayChunks + "\n        </Array>"));
    };
    const std::string whole = firmware(" assignedTo=\"0\"", member(5));
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The framework file with a second array, numbered `number`, of
    // logical drive 0.
    auto secondArray = [&](const std::string& number) {
        return replaced(framework(" assignedTo=\"0\"", "", own), "\n        </Array>",
                        "\n        </Array>\n        <Array typeName=\"QorArray\" nexlorType=\"9\" controllerID=\"0\" "
                        "arrayID=\"" + number + "\">" + own + "\n        </Array>");
    };
    struct Case {
        const char* what;
        std::string text;
        bool read;
    } const cases[] = {
        {"whole", whole, true},
        {"text after the root", whole + "<Other", true},
        {"root not closed", whole.substr(0, whole.find("</System>")), false},
        {"cut inside the controller", whole.substr(0, whole.find("</Controller>")), false},
        {"cut inside a tag", whole.substr(0, whole.find("sizeUnit")), false},
        {"no root", whole.substr(whole.find("<Controller"), whole.find("</System>") - whole.find("<Controller")), false},
        {"damaged start tag", replaced(whole, "<LogicalDrive ", "<LogicalDrivX "), false},
        {"damaged end tag", replaced(whole, "</LogicalDrive>", "</LogicalDrivX>"), false},
        {"member of a drive the file lacks", firmware("", member(5) + member(9)), false},
        {"spare of a logical drive the file lacks", firmware(" assignedTo=\"0,5\"", member(5)), false},
        {"spare list entry that is no number", firmware(" assignedTo=\"0,x\"", member(5)), false},
        {"framework, whole", framework(" assignedTo=\"0\"", "", own), true},
        {"framework logical drive on no array", framework("", "", ""), false},
        {"framework array of a logical drive the file lacks",
         framework("", "", own + logicalChunk(" logicalDriveID=\"3\"")), false},
        {"framework array of a drive the file lacks", framework("", "", own + member(9)), false},
        {"framework spare of an array the file lacks", framework(" assignedTo=\"1\"", "", own), false},
        {"framework size of 2^53 - 1 MB", replaced(framework(" assignedTo=\"0\"", "", own), "614400", "9007199254740991"), true},
        {"framework size of 2^53 MB", replaced(framework(" assignedTo=\"0\"", "", own), "614400", "9007199254740992"), false},
        {"firmware-API size 10 MB short of 2^53", replaced(whole, "614400", "9007199254740981"), true},
        {"firmware-API size 9 MB short of 2^53", replaced(whole, "614400", "9007199254740982"), false},
        {"an element inside a member", replaced(whole, "chunkID=\"128\"/>", "chunkID=\"128\"><SASPhy phyID=\"0\"/></Chunk>"),
         false},
        {"a drive's record outside its drive", replaced(whole, "\n        </Channel>", member(5) + "\n        </Channel>"),
         false},
        {"framework array given twice", secondArray("0"), false},
        {"framework logical drive on two arrays", secondArray("1"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string first, second;
        EXPECT_EQ(c.read, SavedConfigurationText::writtenTwice(c.text.data(), c.text.size(), first, second)) << c.text;
        EXPECT_EQ(first, second);
    }
}

// Each machine's own saved file reads; cut or damaged as a user's copy may
// be, it is refused whole.
TEST(SavedFileReadBack, AMachinesFileCutOrDamagedIsRefused)
{
    const auto corpus =
        TestSupport::sourceFolderOf(__FILE__) / "../../../fuzz/corpus/saved_configuration_first_write";
    // The text up to and including the line that holds `mark`, or before
    // the line that holds it.
    auto through = [](const std::string& text, const std::string& mark) {
        return text.substr(0, text.find('\n', text.find(mark)) + 1);
    };
    auto before = [](const std::string& text, const std::string& mark) {
        return text.substr(0, text.rfind('\n', text.find(mark)) + 1);
    };
    for (const char* machine : {"firmware-cage", "framework-aac", "large-16", "mixed"}) {
        SCOPED_TRACE(machine);
        const std::string text =
            TestSupport::readWholeFile((corpus / ("saved-by-machine-" + std::string(machine) + ".xml")).string());
        ASSERT_NE(std::string::npos, text.find("</LogicalDrive>"));
        std::string first, second;
        EXPECT_TRUE(SavedConfigurationText::writtenTwice(text.data(), text.size(), first, second));
        std::string damaged = text;
        damaged.replace(damaged.find("<LogicalDrive "), 13, "<LogicalDrivX");
        const std::string shapes[] = {
            through(text, "</LogicalDrive>"),
            before(text, "<LogicalDrive "),
            before(text, "</System>"),
            text.substr(0, text.size() / 2),
            damaged,
        };
        for (const std::string& shape : shapes)
            EXPECT_FALSE(SavedConfigurationText::writtenTwice(shape.data(), shape.size(), first, second))
                << shape.substr(shape.size() > 300 ? shape.size() - 300 : 0);
    }
}

// Hand-made files of the round-trip corpus whose first written text read
// back as another: a firmware-API dedicated spare whose record an array's
// chunk names too reads back as itself (no array is made of a dedicated
// spare); a drive given twice at one place, under two channels of one
// number or twice in one channel, is refused, and so is a controller whose
// family its flags change after a drive was read. Numbers the writer wrote
// otherwise than the reader takes them back (a spare of a logical drive
// numbered 2^31 or more, an enclosure and slot of 2^32 - 1) and a spare
// record's own slot read back as themselves, in the full tree and in the
// user configuration SAVECONFIG writes, as does the slot of a spare whose
// element gives a chunk number of its own.
TEST(SavedFileReadBack, HandMadeFilesReadBackAsThemselvesOrAreRefused)
{
    const auto corpus =
        TestSupport::sourceFolderOf(__FILE__) / "../../../fuzz/corpus/saved_configuration_first_write";
    struct Case {
        const char* file;
        bool read;
        const char* kept; // in the user configuration of the second read
    } const cases[] = {
        {"firmware-api-spare-record-an-array-names-too.xml", true, ""},
        {"two-channels-of-one-number-holding-a-drive-at-one-address.xml", false, ""},
        {"two-dedicated-spares-at-one-address-one-with-a-slot.xml", false, ""},
        // The framework family's flag taken at a SCSI channel that follows
        // a spare read as a firmware-API controller's.
        {"controller-family-given-after-a-spare-in-its-system.xml", false, ""},
        // A size in no unit the writer writes would be written back as a
        // data space of 0, which does not read back.
        {"firmware-api-size-in-an-unknown-unit.xml", false, ""},
        {"firmware-api-size-in-an-empty-unit.xml", false, ""},
        {"spare-of-a-logical-drive-numbered-past-2-to-the-31.xml", true, " assignedTo=\"4294967295\""},
        {"drive-at-enclosure-and-slot-4294967295.xml", true, " enclosureID=\"4294967295\" slotID=\"4294967295\""},
        {"spare-record-with-a-chunk-number-and-a-slot.xml", true,
         " deviceID=\"5\" chunkID=\"128\" enclosureID=\"1\" slotID=\"6\""},
        // A spare whose own element gives a chunk number: its record in the
        // logical drive, read before the drive, finds the drive by its
        // place and keeps its enclosure and slot.
        {"dedicated-spare-with-a-chunk-number-of-its-own.xml", true,
         " deviceID=\"5\" chunkID=\"128\" enclosureID=\"1\" slotID=\"6\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = TestSupport::readWholeFile((corpus / c.file).string());
        ASSERT_FALSE(text.empty());
        std::string first, second, firstUser, secondUser;
        EXPECT_EQ(c.read, SavedConfigurationText::writtenTwice(text.data(), text.size(), first, second, &firstUser,
                                                               &secondUser));
        EXPECT_EQ(first, second);
        EXPECT_EQ(firstUser, secondUser);
        EXPECT_NE(std::string::npos, secondUser.find(c.kept)) << secondUser;
        // The spare's records are the logical drive's only.
        EXPECT_EQ(std::string::npos, first.find("consumerLogicalID=\"0\" consumerArrayID")) << first;
    }
}

} // namespace
