// Saved configurations read back: one cut by a syntax error inside an
// element throws and frees everything already built for the element (the
// object counter comes back, and LeakSanitizer sees no leak); one written
// and read again gives the same tree; a drive's records are linked to the
// logical drive they name, and a file that leaves a place without an
// agreed owner is refused.
#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/tree/RaidObject.h"
#include "RaidModel/Interface/writers/XMLWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(XmlCutShort, EachKindOfElementFreesWhatItBuiltBeforeTheError)
{
    struct Case {
        const char* what;
        const char* xml;
    } const cases[] = {
        {"channel after a hard drive",
         "<Controller><Channel typeName=\"SASChannel\" channelID=\"0\"><HardDrive deviceID=\"1\"/>"
         "<HardDrive deviceID=2/></Channel></Controller>"},
        {"channel after a tape and an enclosure",
         "<Controller><Channel typeName=\"SCSIChannel\" channelID=\"0\"><TapeDrive deviceID=\"1\"/>"
         "<Enclosure deviceID=\"2\"/><CDROMDrive deviceID=3/></Channel></Controller>"},
        {"SATA channel",
         "<Controller><Channel typeName=\"SATAChannel\" channelID=\"0\"><HardDrive deviceID=\"1\"/>"
         "<HardDrive deviceID=2/></Channel></Controller>"},
        {"hard drive after a chunk and a phy",
         "<Controller><Channel typeName=\"SASChannel\" channelID=\"0\"><HardDrive deviceID=\"1\">"
         "<Chunk startSector=\"0\"/><SASPhy phyID=\"0\"/><SASPhy phyID=1/></HardDrive></Channel></Controller>"},
        {"enclosure after its SAF-TE configuration",
         "<Controller><Channel typeName=\"SCSIChannel\" channelID=\"0\"><Enclosure deviceID=\"1\">"
         "<SafteConfig numFans=\"1\"/><Fan fanID=\"0\"/><Slot slotID=0/></Enclosure></Channel></Controller>"},
        {"SAF-TE configuration itself",
         "<Controller><Channel typeName=\"SCSIChannel\" channelID=\"0\"><Enclosure deviceID=\"1\">"
         "<SafteConfig numFans=1/></Enclosure></Channel></Controller>"},
        {"tape drive after a phy",
         "<Controller><Channel typeName=\"SASChannel\" channelID=\"0\"><TapeDrive deviceID=\"1\">"
         "<SASPhy phyID=\"0\"/><SASPhy phyID=1/></TapeDrive></Channel></Controller>"},
        {"other device after a phy",
         "<Controller><Channel typeName=\"SASChannel\" channelID=\"0\"><OtherDevice deviceID=\"1\">"
         "<SASPhy phyID=\"0\"/><SASPhy phyID=1/></OtherDevice></Channel></Controller>"},
        {"array after a chunk",
         "<Controller><Array arrayID=\"0\"><Chunk startSector=\"0\"/><Chunk startSector=1/></Array>"
         "</Controller>"},
        {"logical drive after a chunk",
         "<Controller><LogicalDrive logicalDriveID=\"0\"><Chunk startSector=\"0\"/>"
         "<Chunk startSector=1/></LogicalDrive></Controller>"},
        {"logical drive after a nested one",
         "<Controller><LogicalDrive logicalDriveID=\"0\"><LogicalDrive logicalDriveID=\"1\">"
         "<Chunk startSector=\"0\"/></LogicalDrive><LogicalDrive logicalDriveID=2/></LogicalDrive>"
         "</Controller>"},
        {"nested logical drive after a chunk",
         "<Controller><LogicalDrive logicalDriveID=\"0\"><LogicalDrive logicalDriveID=\"1\">"
         "<Chunk startSector=\"0\"/><Chunk startSector=1/></LogicalDrive></LogicalDrive></Controller>"},
    };
    for (const Case& c : cases) {
        std::string text = c.xml;
        SimpleXmlParser parser(&text[0], text.size());
        parser.parseNext();
        const uint64_t before = globalRaidObjectCounter;
        std::unique_ptr<Adapter> adapter;
        EXPECT_THROW(adapter.reset(new Adapter(parser)), SimpleXmlException) << c.what;
        EXPECT_EQ(globalRaidObjectCounter, before) << c.what;
    }
}

} // namespace

namespace {

// Reads `text`, then three times what the last read wrote (the whole tree,
// or with `userConfig` the user configuration): drive 4 keeps one spare
// record for each of the first `served` logical drives, linked to its own
// single record, and every text written is the same.
void readsBackTheSame(std::string text, bool userConfig = false, unsigned long served = 2)
{
    std::string first;
    for (int round = 0; round < 4; ++round) {
        std::vector<char> bytes(text.begin(), text.end());
        SimpleXmlParser parser(bytes.data(), static_cast<unsigned long>(bytes.size()));
        parser.parseNext();
        Adapter adapter(parser);
        RaidObjectList chunks;
        adapter.getHardDrive(0)->getChildren(chunks, "Chunk", false, true);
        ASSERT_EQ(chunks.size(), served) << "round " << round;
        for (unsigned long i = 0; i < served; ++i) {
            EXPECT_EQ(static_cast<Chunk*>(chunks[i])->getConsumer(), adapter.getLogicalDrive(i)) << "round " << round;
            RaidObjectList own;
            adapter.getLogicalDrive(i)->getChildren(own, "Chunk", false, true);
            EXPECT_EQ(own.size(), 1u) << "round " << round << " logical drive " << i;
        }
        char* out = nullptr;
        {
            XMLWriter writer(&out);
            if (userConfig)
                writer.writeUserConfigTree(&adapter);
            else
                writer.writeTree(adapter);
            text = out == nullptr ? std::string() : out;
        }
        if (round == 0)
            first = text;
        EXPECT_EQ(text, first) << "round " << round;
        adapter.deleteAllChildren();
    }
}

// The spare records of a drive assigned to two logical drives share their
// place on the drive; a record read before its logical drive names it only
// by number. Neither is made twice, however often the text is read back.
TEST(XmlReadBack, ASpareOfTwoLogicalDrivesKeepsOneRecordForEach)
{
    const std::string head = "<Controller typeName=\"Adapter\" controllerID=\"0\" nexlorType=\"9\">";
    const std::string channel = "<Channel typeName=\"SASChannel\" channelID=\"0\">"
                                "<HardDrive typeName=\"HardDrive\" deviceID=\"4\" spareType=\"2\" "
                                "assignedTo=\"0,1\" size=\"1000000\"/></Channel>";
    const std::string logicalDrives = "<LogicalDrive typeName=\"LogicalDrive\" logicalDriveID=\"0\"/>"
                                      "<LogicalDrive typeName=\"LogicalDrive\" logicalDriveID=\"1\"/>";
    // The drives' channel first, as the writer puts it, and last, as an
    // edited file may.
    readsBackTheSame(head + channel + logicalDrives + "</Controller>");
    readsBackTheSame(head + logicalDrives + channel + "</Controller>");
}

} // namespace

namespace {

// A user configuration saves no chunk types and no record owners: a
// dedicated spare's records read back from one are the records, one on the
// drive and one on each logical drive it serves.
TEST(XmlReadBack, AUserConfigurationKeepsOneSpareRecordForEachLogicalDrive)
{
    for (const char* assigned : {"0", "0,1"}) {
        SCOPED_TRACE(assigned);
        readsBackTheSame(std::string("<Controller typeName=\"Adapter\" controllerID=\"0\" nexlorType=\"9\">"
                                     "<Channel typeName=\"SASChannel\" channelID=\"0\">"
                                     "<HardDrive typeName=\"HardDrive\" deviceID=\"4\" spareType=\"2\" "
                                     "assignedTo=\"") +
                             assigned +
                             "\" size=\"1000000\"/></Channel>"
                             "<LogicalDrive typeName=\"LogicalDrive\" logicalDriveID=\"0\"/>"
                             "<LogicalDrive typeName=\"LogicalDrive\" logicalDriveID=\"1\"/></Controller>",
                         true, std::string(assigned).size() / 2 + 1);
    }
}

} // namespace

namespace {

const std::string RecordsHead = "<Controller typeName=\"Adapter\" controllerID=\"0\" nexlorType=\"9\">"
                                "<Channel typeName=\"SASChannel\" channelID=\"0\"><HardDrive deviceID=\"4\">";
const std::string RecordsTail = "</HardDrive></Channel><LogicalDrive logicalDriveID=\"1\">"
                                "<Chunk nexlorType=\"9\" controllerID=\"0\" channelID=\"0\" deviceID=\"4\" chunkID=\"9\"/>"
                                "</LogicalDrive></Controller>";

// The controller read from `text` is refused with the parser's exception,
// and nothing built for it stays.
void expectRefusedWhole(std::string text)
{
    SimpleXmlParser parser(&text[0], text.size());
    parser.parseNext();
    const uint64_t before = globalRaidObjectCounter;
    std::unique_ptr<Adapter> adapter;
    EXPECT_THROW(adapter.reset(new Adapter(parser)), SimpleXmlException);
    EXPECT_EQ(globalRaidObjectCounter, before);
}

std::string recordAtNine(const char* owner)
{
    std::string record = "<Chunk nexlorType=\"9\" controllerID=\"0\" channelID=\"0\" deviceID=\"4\" chunkID=\"9\"";
    if (owner != nullptr)
        record += std::string(" consumerLogicalID=\"") + owner + "\"";
    return record + "/>";
}

// A drive's record that names its logical drive is the one that drive
// takes: an unnamed record at the same place stays without a consumer, and
// the text written reads back as the same text.
TEST(XmlReadBack, ARecordIsTakenOnlyByTheLogicalDriveItNames)
{
    for (bool ownFirst : {true, false}) {
        SCOPED_TRACE(ownFirst ? "own record first" : "unnamed record first");
        std::string text = RecordsHead +
                           (ownFirst ? recordAtNine("1") + recordAtNine(nullptr)
                                     : recordAtNine(nullptr) + recordAtNine("1")) +
                           RecordsTail;
        std::string previous;
        for (int round = 0; round < 3; ++round) {
            std::vector<char> bytes(text.begin(), text.end());
            SimpleXmlParser parser(bytes.data(), static_cast<unsigned long>(bytes.size()));
            parser.parseNext();
            Adapter adapter(parser);
            RaidObjectList records;
            adapter.getHardDrive(0)->getChildren(records, "Chunk", false, true);
            ASSERT_EQ(records.size(), 2u);
            const bool firstIsOwn = records[0]->getAttributes().Exists("consumerLogicalID");
            EXPECT_NE(firstIsOwn, records[1]->getAttributes().Exists("consumerLogicalID")) << "round " << round;
            const auto* own = static_cast<Chunk*>(records[firstIsOwn ? 0 : 1]);
            const auto* unnamed = static_cast<Chunk*>(records[firstIsOwn ? 1 : 0]);
            EXPECT_EQ(own->getConsumer(), adapter.getLogicalDrive(0)) << "round " << round;
            EXPECT_EQ(unnamed->getConsumer(), nullptr) << "round " << round;
            char* out = nullptr;
            {
                XMLWriter writer(&out);
                writer.writeTree(adapter);
                text = out == nullptr ? std::string() : out;
            }
            if (round > 0) {
                EXPECT_EQ(text, previous) << "round " << round;
            }
            previous = text;
            adapter.deleteAllChildren();
        }
    }
}

// Records of another logical drive and of none at the place a logical drive
// reads leave it no owner the file agrees on: the file is refused with the
// parser's exception, and nothing built for it stays.
TEST(XmlReadBack, AFileWhoseRecordsDisagreeOnTheirOwnerIsRefused)
{
    expectRefusedWhole(RecordsHead + recordAtNine("5") + recordAtNine(nullptr) + RecordsTail);
}

} // namespace

namespace {

// A dedicated spare assigned to a number two logical drives carry serves
// neither for certain (every read of the file would give it one more spare
// record): the file is refused, and nothing built for it stays.
TEST(XmlReadBack, ASpareOfARepeatedLogicalDriveNumberIsRefused)
{
    expectRefusedWhole("<Controller typeName=\"Adapter\" controllerID=\"0\" nexlorType=\"9\">"
                       "<LogicalDrive typeName=\"LogicalDrive\" logicalDriveID=\"0\"/>"
                       "<Channel typeName=\"SASChannel\" channelID=\"0\"><HardDrive typeName=\"HardDrive\" "
                       "deviceID=\"4\" spareType=\"2\" assignedTo=\"0\"/></Channel>"
                       "<LogicalDrive typeName=\"LogicalDrive\" logicalDriveID=\"0\"/></Controller>");
}

} // namespace

namespace {

// Reads `text` as a controller, hands it to `check` and writes it, three
// times over, each round reading what the last wrote: every text written
// from the first on is the same.
void writesTheSameFromTheFirstWrite(std::string text, const std::function<void(Adapter&)>& check)
{
    std::string first;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<char> bytes(text.begin(), text.end());
        SimpleXmlParser parser(bytes.data(), static_cast<unsigned long>(bytes.size()));
        parser.parseNext();
        Adapter adapter(parser);
        check(adapter);
        char* out = nullptr;
        {
            XMLWriter writer(&out);
            writer.writeTree(adapter);
            text = out == nullptr ? std::string() : out;
        }
        if (round == 0)
            first = text;
        EXPECT_EQ(text, first);
        adapter.deleteAllChildren();
    }
}

// A logical drive's chunk is written with its controller's number and
// family whatever the file gave: one that leaves either out, or names
// another (a controller's element copied and only its own number changed),
// is matched to the drive's record as it will be written, so the drive
// that backs the logical drive is the same after every read and every
// text written from the first on is the same.
TEST(XmlReadBack, AChunkIsMatchedByTheControllerItIsWrittenWith)
{
    const char* chunks[] = {
        "<Chunk nexlorType=\"9\" channelID=\"0\" deviceID=\"4\" chunkID=\"9\"/>",
        "<Chunk controllerID=\"0\" channelID=\"0\" deviceID=\"4\" chunkID=\"9\"/>",
        "<Chunk channelID=\"0\" deviceID=\"4\" chunkID=\"9\"/>",
        "<Chunk nexlorType=\"9\" controllerID=\"1\" channelID=\"0\" deviceID=\"4\" chunkID=\"9\"/>",
        "<Chunk nexlorType=\"3\" controllerID=\"0\" channelID=\"0\" deviceID=\"4\" chunkID=\"9\"/>",
    };
    for (const char* chunk : chunks) {
        SCOPED_TRACE(chunk);
        writesTheSameFromTheFirstWrite(RecordsHead + recordAtNine(nullptr) +
                                           "</HardDrive></Channel><LogicalDrive logicalDriveID=\"1\">" + chunk +
                                           "</LogicalDrive></Controller>",
                                       [](Adapter& adapter) {
                                           RaidObjectList records;
                                           adapter.getHardDrive(0)->getChildren(records, "Chunk", false, true);
                                           ASSERT_EQ(records.size(), 1u);
                                           EXPECT_EQ(static_cast<Chunk*>(records[0])->getConsumer(),
                                                     adapter.getLogicalDrive(0));
                                       });
    }
}

// A drive's record that names a logical drive which never takes it is
// written without its name, and the text written would give it to the
// logical drive reading its place: the file is refused, whether the number
// is one no logical drive of the file carries, no number at all, or one
// whose logical drive reads no chunk there. The one it names taking it,
// even from further down the file, keeps it through every read.
TEST(XmlReadBack, ARecordNamingALogicalDriveThatNeverTakesItIsRefused)
{
    const std::string drive = "<Controller controllerID=\"0\">\n"
                              "  <Channel typeName=\"SASChannel\" channelID=\"0\">\n"
                              "    <HardDrive deviceID=\"4\">\n"
                              "      <Chunk controllerID=\"0\" channelID=\"0\" deviceID=\"4\" startSector=\"0\" "
                              "consumerLogicalID=\"";
    const std::string driveEnd = "\"/>\n    </HardDrive>\n  </Channel>\n";
    auto logicalDrive = [](const char* id) {
        return std::string("  <LogicalDrive logicalDriveID=\"") + id +
               "\">\n    <Chunk controllerID=\"0\" channelID=\"0\" deviceID=\"4\" startSector=\"0\"/>\n"
               "  </LogicalDrive>\n";
    };
    const struct {
        const char* owner;
        std::string logicalDrives;
    } refused[] = {
        {"5", logicalDrive("0")},
        {"2147483647", logicalDrive("0")},
        {"abc", logicalDrive("1")},
        {"5", logicalDrive("0") + "  <LogicalDrive logicalDriveID=\"5\"/>\n"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(std::string(row.owner) + "\n" + row.logicalDrives);
        expectRefusedWhole(drive + row.owner + driveEnd + row.logicalDrives + "</Controller>");
    }
    writesTheSameFromTheFirstWrite(drive + "5" + driveEnd + logicalDrive("0") + logicalDrive("5") + "</Controller>",
                                   [](Adapter& adapter) {
                                       RaidObjectList records;
                                       adapter.getHardDrive(0)->getChildren(records, "Chunk", false, true);
                                       ASSERT_EQ(records.size(), 1u);
                                       ASSERT_NE(adapter.getLogicalDrive(1), nullptr);
                                       EXPECT_EQ(static_cast<Chunk*>(records[0])->getConsumer(),
                                                 adapter.getLogicalDrive(1));
                                   });
}

// Two logical drives at a place of three unnamed records each take one; the
// text written names them, and read back each logical drive takes its own
// beside the other's and the unnamed one left, as it did before.
TEST(XmlReadBack, ALogicalDriveTakesItsOwnRecordBesideAnothersAndAnUnnamedOne)
{
    const std::string chunk = "<Chunk nexlorType=\"9\" controllerID=\"0\" channelID=\"0\" deviceID=\"4\" chunkID=\"9\"/>";
    writesTheSameFromTheFirstWrite(RecordsHead + recordAtNine(nullptr) + recordAtNine(nullptr) + recordAtNine(nullptr) +
                                       "</HardDrive></Channel><LogicalDrive logicalDriveID=\"0\">" + chunk +
                                       "</LogicalDrive><LogicalDrive logicalDriveID=\"1\">" + chunk +
                                       "</LogicalDrive></Controller>",
                                   [](Adapter& adapter) {
                                       RaidObjectList records;
                                       adapter.getHardDrive(0)->getChildren(records, "Chunk", false, true);
                                       ASSERT_EQ(records.size(), 3u);
                                       EXPECT_EQ(static_cast<Chunk*>(records[0])->getConsumer(),
                                                 adapter.getLogicalDrive(0));
                                       EXPECT_EQ(static_cast<Chunk*>(records[1])->getConsumer(),
                                                 adapter.getLogicalDrive(1));
                                       EXPECT_EQ(static_cast<Chunk*>(records[2])->getConsumer(), nullptr);
                                   });
}

// A controller's number given twice counts by its first value, for the
// controller and for the children linked with it alike: the text written
// reads back as the same text.
TEST(XmlReadBack, AControllerNumberGivenTwiceCountsByItsFirstValue)
{
    writesTheSameFromTheFirstWrite(
        "<Controller controllerID=\"3\" controllerID=\"9\"><LogicalDrive logicalDriveID=\"0\"/></Controller>",
        [](Adapter& adapter) {
            EXPECT_EQ(adapter.getAddr().getAdapterID(), 3u);
            ASSERT_NE(adapter.getLogicalDrive(0), nullptr);
            EXPECT_EQ(adapter.getLogicalDrive(0)->getAddr().getAdapterID(), 3u);
        });
}

// Attributes of an element after its first child are those of an element
// of the same name nested in it, which would change the address its
// children took from it: the file is refused whole.
TEST(XmlReadBack, AnElementNestedInOneOfItsOwnNameIsRefused)
{
    const char* const texts[] = {
        "<Controller><SASPhy/><Controller nexlorType=\"9\"/></Controller>",
        "<Controller controllerID=\"0\"><LogicalDrive logicalDriveID=\"0\"/><Controller controllerID=\"1\"/></Controller>",
        "<Controller><Channel typeName=\"SCSIChannel\"><CDROMDrive/><Channel channelID=\"2\"/></Channel></Controller>",
        "<Controller><Channel typeName=\"SASChannel\" channelID=\"0\"><TapeDrive><SASPhy/><TapeDrive deviceID=\"6\"/>"
        "</TapeDrive></Channel></Controller>",
        "<Controller><Channel typeName=\"SASChannel\" channelID=\"0\"><HardDrive><Chunk/><HardDrive deviceID=\"6\"/>"
        "</HardDrive></Channel></Controller>",
        "<Controller><Channel typeName=\"SCSIChannel\" channelID=\"0\"><Enclosure><SafteConfig/>"
        "<Enclosure deviceID=\"7\"/></Enclosure></Channel></Controller>",
        "<Controller><Array><Chunk/><Array arrayID=\"1\"/></Array></Controller>",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        expectRefusedWhole(text);
    }
}

} // namespace
