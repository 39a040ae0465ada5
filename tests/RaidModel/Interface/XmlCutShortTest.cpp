// A saved configuration cut by a syntax error inside an element: reading
// throws and everything already built for the element is freed (the object
// counter comes back, and LeakSanitizer sees no leak).
#include "RaidLib/SimpleXmlParser.h"
#include "RaidModel/Interface/Adapter.h"
#include "RaidModel/Interface/RaidObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Rows share one pattern: valid markup comes first, then an attribute value without quotes stops
// the reader. In the first row, drive 1 is complete when deviceID=2 fails, so the exception has to
// pass through the channel and the controller while they are half built. The labels name the
// element whose cleanup is under test.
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
        // The parser takes a pointer into writable text, so each row gets its own copy, declared
        // before the parser so that it outlives it.
        std::string text = c.xml;
        SimpleXmlParser parser(&text[0], text.size());
        // The Adapter constructor expects the parser to stand on the first element already. The
        // Controller tag is valid in every row, so this step is outside the expected throw.
        parser.parseNext();
        // A difference is compared, not zero, since objects from elsewhere may be alive.
        const uint64_t before = globalRaidObjectCounter;
        // If the constructor throws, reset is never reached and this stays null. The Adapter
        // destructor does not run for an object whose constructor failed, so children read so far
        // must be released while the exception unwinds. Were nothing thrown, the pointer would own
        // the adapter and free it at the end of the round.
        std::unique_ptr<Adapter> adapter;
        EXPECT_THROW(adapter.reset(new Adapter(parser)), SimpleXmlException) << c.what;
        // Checked while the pointer is still in scope, so an adapter built by mistake would show
        // up here too.
        EXPECT_EQ(globalRaidObjectCounter, before) << c.what;
    }
}

} // namespace
