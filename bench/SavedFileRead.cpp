/*
 * Builds synthetic saved configurations in memory and measures the CPU time a QorSystem takes to
 * build its children from each one. measureSavedFileReads passes a shape and a count to savedText,
 * which picks one builder function, then parses the resulting text afresh for each run and keeps
 * the median time. Each builder starts from the opening System element and closes it itself, and
 * its text grows with the count, so rows of one shape show how the time scales.
 * printSavedFileReads lays the finished rows out as a table.
 */
#include "bench/SavedFileRead.h"

#include "bench/SavedFileElements.h"

#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"

#include <algorithm>
#include <ctime>
#include <string>

namespace Bench {

namespace {

constexpr const char* Start = "<System typeName=\"QorSystem\" version=\"1\">\n";

// A saved configuration as the writer writes one controller with one
// drive, the drive's element carrying `extra` attributes of names no
// reader knows.
std::string extraAttributes(std::size_t extra)
{
    std::string drive = writtenElement("HardDrive", FirmwareApiDrive, {{"controllerID", "0"}});
    // Cutting these two characters leaves the start tag open, so attributes can be appended; the
    // return expression closes it again. The names are numbered to keep them distinct: with extra
    // = 2 the tag gains extra0 and extra1.
    drive.erase(drive.size() - 2); // the start tag's ">\n", extras before it
    for (std::size_t i = 0; i < extra; ++i)
        drive += " extra" + std::to_string(i) + "=\"0\"";
    return std::string(Start) + writtenElement("Controller", FirmwareApiController, {{"controllerID", "0"}}) +
           "<Channel typeName=\"QorSASChannel\" nexlorType=\"9\" controllerID=\"0\" channelID=\"0\">\n" + drive +
           ">\n</HardDrive>\n</Channel>\n</Controller>\n</System>\n";
}

// `count` empty controller elements inside as many nested elements no
// reader knows.
std::string nestedControllers(std::size_t count)
{
    std::string text = Start;
    for (std::size_t i = 0; i < count; ++i)
        text += "<Extra>";
    // These are siblings at the deepest level, since no Extra element is closed before the last of
    // them: count = 3 gives three controllers, each below three Extra elements. Depth and number
    // grow together while the text stays linear in count.
    for (std::size_t i = 0; i < count; ++i)
        text += "<Controller/>\n";
    for (std::size_t i = 0; i < count; ++i)
        text += "</Extra>";
    return text + "\n</System>\n";
}

// A firmware-API adapter of `count` drives, each the one member of a
// logical drive of its own (a simple volume), as the writer writes them.
std::string oneMemberLogicalDrives(std::size_t count)
{
    std::string text = std::string(Start) + writtenElement("Controller", FirmwareApiController, {{"controllerID", "0"}}) +
                       "<Channel typeName=\"QorSCSIChannel\" nexlorType=\"9\" controllerID=\"0\" channelID=\"0\">\n";
    // Drive i carries the same Chunk record, character for character, as logical drive i in the
    // loop below. That shared deviceID is what pairs them, so the two strings must change
    // together.
    for (std::size_t i = 0; i < count; ++i) {
        const std::string device = std::to_string(i);
        text += writtenElement("HardDrive", FirmwareApiDrive, {{"controllerID", "0"}, {"deviceID", device}}) +
                "<Chunk typeName=\"QorChunk\" nexlorType=\"9\" controllerID=\"0\" channelID=\"0\" deviceID=\"" +
                device + "\" chunkID=\"0\"/>\n</HardDrive>\n";
    }
    text += "</Channel>\n";
    // A second loop is needed because logical drives are children of the controller, not of the
    // channel, which has to be closed first.
    for (std::size_t i = 0; i < count; ++i) {
        const std::string number = std::to_string(i);
        text += writtenElement("LogicalDrive", FirmwareApiLogicalDrive,
                               {{"controllerID", "0"}, {"logicalDriveID", number}, {"raidLevel", "15"}, {"size", "100"}, {"stripeSize", "1"}}) +
                "<Chunk typeName=\"QorChunk\" nexlorType=\"9\" controllerID=\"0\" channelID=\"0\" deviceID=\"" +
                number + "\" chunkID=\"0\"/>\n</LogicalDrive>\n";
    }
    return text + "</Controller>\n</System>\n";
}

// `count` firmware-API adapters of no drives, as the writer writes them.
std::string manyControllers(std::size_t count)
{
    std::string text = Start;
    // The IDs run from 0 to count - 1, so no two adapters share one; measureSavedFileReads counts
    // a read as successful only if it finds exactly count adapters.
    for (std::size_t i = 0; i < count; ++i)
        text += writtenElement("Controller", FirmwareApiController, {{"controllerID", std::to_string(i)}}) +
                "</Controller>\n";
    return text + "</System>\n";
}

// A framework-family controller of `count` drives, each the one drive of
// an array of its own that holds one RAID 0, as the writer writes them.
std::string frameworkArrays(std::size_t count)
{
    std::string text = std::string(Start) + writtenElement("Controller", FrameworkController, {}) +
                       "<Channel typeName=\"SCSIChannel\" nexlorType=\"9\" controllerID=\"0\" channelID=\"0\">\n";
    for (std::size_t i = 0; i < count; ++i) {
        const std::string device = std::to_string(i);
        text += writtenElement("HardDrive", FrameworkDrive, {{"deviceID", device}}) +
                "<Chunk typeName=\"QorChunk\" nexlorType=\"9\" controllerID=\"0\" channelID=\"0\" deviceID=\"" +
                device + "\" chunkID=\"0\"/>\n</HardDrive>\n";
    }
    text += "</Channel>\n";
    // Here the logical drive's Chunk names the logical drive itself and no device. The link to
    // drive i comes only from array i, written below.
    for (std::size_t i = 0; i < count; ++i) {
        const std::string number = std::to_string(i);
        text += writtenElement("LogicalDrive", FrameworkLogicalDrive,
                               {{"logicalDriveID", number}, {"raidLevel", "0"}, {"size", "100"}}) +
                "<Chunk typeName=\"QorChunk\" nexlorType=\"9\" controllerID=\"0\" logicalDriveID=\"" + number +
                "\" chunkID=\"0\"/>\n</LogicalDrive>\n";
    }
    // Each array holds two Chunk records, one naming the device and one the logical drive. For i =
    // 3, the first has arrayID 3 and deviceID 3, the second arrayID 3 and logicalDriveID 3, which
    // joins drive 3 to logical drive 3.
    for (std::size_t i = 0; i < count; ++i) {
        const std::string number = std::to_string(i);
        text += writtenElement("Array", FrameworkArray, {{"arrayID", number}}) +
                "<Chunk typeName=\"QorChunk\" nexlorType=\"9\" controllerID=\"0\" arrayID=\"" + number +
                "\" channelID=\"0\" deviceID=\"" + number + "\" chunkID=\"0\"/>\n"
                "<Chunk typeName=\"QorChunk\" nexlorType=\"9\" controllerID=\"0\" arrayID=\"" + number +
                "\" logicalDriveID=\"" + number + "\" chunkID=\"0\"/>\n</Array>\n";
    }
    return text + "</Controller>\n</System>\n";
}

// A firmware-API adapter of `count` drives, all members of one RAID 0, as
// the writer writes them.
std::string wideRaidZero(std::size_t count)
{
    std::string text = std::string(Start) + writtenElement("Controller", FirmwareApiController, {{"controllerID", "0"}}) +
                       "<Channel typeName=\"QorSASChannel\" nexlorType=\"9\" controllerID=\"0\" channelID=\"0\">\n";
    // Collects each drive's record while the drives are written, so the one logical drive can
    // repeat them all, identical and in the same order, after the channel is closed.
    std::string members;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string record = "<Chunk typeName=\"QorChunk\" nexlorType=\"9\" controllerID=\"0\" channelID=\"0\" "
                                   "deviceID=\"" + std::to_string(i) + "\" chunkID=\"128\"/>\n";
        text += writtenElement("HardDrive", FirmwareApiDrive, {{"controllerID", "0"}, {"deviceID", std::to_string(i)}}) +
                record + "</HardDrive>\n";
        members += record;
    }
    // The size allows 100 for each member, so four drives give a logical drive of size 400.
    text += "</Channel>\n" +
            writtenElement("LogicalDrive", FirmwareApiLogicalDrive,
                           {{"controllerID", "0"}, {"raidLevel", "0"}, {"size", std::to_string(count * 100)}}) +
            members + "</LogicalDrive>\n";
    return text + "</Controller>\n</System>\n";
}

std::string savedText(SavedFileShape shape, std::size_t count)
{
    // ExtraAttributes leaves the switch and is built by the final return, so every path returns a
    // text.
    switch (shape) {
    case SavedFileShape::NestedControllers:
        return nestedControllers(count);
    case SavedFileShape::OneMemberLogicalDrives:
        return oneMemberLogicalDrives(count);
    case SavedFileShape::ManyControllers:
        return manyControllers(count);
    case SavedFileShape::FrameworkArrays:
        return frameworkArrays(count);
    case SavedFileShape::WideRaidZero:
        return wideRaidZero(count);
    case SavedFileShape::ExtraAttributes:
        break;
    }
    return extraAttributes(count);
}

// Counts processor time of the whole process, not time spent waiting. Only the difference of two
// calls is meaningful; 2 s and 500000000 ns give 2500.0.
double cpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

} // namespace

// Returns string literals, which the caller must not free. The longest has 25 characters and fits
// the 26-wide first column of the printed table; a longer name would push its row out of line.
const char* shapeName(SavedFileShape shape)
{
    switch (shape) {
    case SavedFileShape::NestedControllers:
        return "nested controllers";
    case SavedFileShape::OneMemberLogicalDrives:
        return "one-member logical drives";
    case SavedFileShape::ManyControllers:
        return "drive-less controllers";
    case SavedFileShape::FrameworkArrays:
        return "framework arrays";
    case SavedFileShape::WideRaidZero:
        return "RAID 0 members";
    case SavedFileShape::ExtraAttributes:
        break;
    }
    return "extra attributes";
}

// Gives one row per count, in the order of counts. runs must be at least 1, because the median is
// picked from the recorded times.
std::vector<SavedFileReadRow> measureSavedFileReads(SavedFileShape shape, const std::vector<std::size_t>& counts,
                                                    unsigned runs)
{
    std::vector<SavedFileReadRow> rows;
    for (std::size_t count : counts) {
        SavedFileReadRow row;
        row.shape = shape;
        row.attributes = count;
        row.readExpected = shape != SavedFileShape::NestedControllers;
        const std::string text = savedText(shape, count);
        row.bytes = text.size();
        std::vector<double> times;
        for (unsigned run = 0; run < runs; ++run) {
            // Every run parses its own copy, so nothing done to the buffer carries over to the
            // next run. It is declared before the parser and therefore outlives it.
            std::vector<char> copy(text.begin(), text.end());
            SimpleXmlParser parser(copy.data(), static_cast<unsigned long>(copy.size()));
            // The system a playback reads its saved file into.
            QorSystem system;
            // Copying the text and constructing the parser and system come before this point, and
            // deleteAllChildren comes after the time is recorded, so neither setup nor teardown is
            // measured.
            const double start = cpuMilliseconds();
            try {
                system.buildChildren(parser);
                // A read that ends without an exception still counts as failed if the number of
                // adapters is wrong. Each run overwrites the flag, so the row keeps the last run's
                // result.
                row.read = system.getNumAdapters() == (shape == SavedFileShape::ManyControllers ? count : 1);
            } catch (const SimpleXmlException&) {
                row.read = false;
            }
            // Placed after the catch so that a refused file is timed too, up to the point of
            // refusal.
            times.push_back(cpuMilliseconds() - start);
            system.deleteAllChildren();
        }
        std::sort(times.begin(), times.end());
        // With 5 runs this is the third smallest time; with 4 it is the larger of the middle two.
        row.cpuMilliseconds = times[times.size() / 2];
        rows.push_back(row);
    }
    return rows;
}

void printSavedFileReads(std::FILE* out, const std::vector<SavedFileReadRow>& rows)
{
    std::fprintf(out, "\nSaved-file reads\n\n");
    std::fprintf(out, "%-26s %10s %12s %8s %12s\n", "shape", "count", "bytes", "read", "CPU ms");
    for (const SavedFileReadRow& row : rows)
        std::fprintf(out, "%-26s %10zu %12zu %8s %12.1f\n", shapeName(row.shape), row.attributes, row.bytes,
                     row.read ? "yes" : "refused", row.cpuMilliseconds);
}

} // namespace Bench
