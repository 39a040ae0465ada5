#include "bench/SavedFileRead.h"

#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"

#include <algorithm>
#include <ctime>
#include <string>

namespace Bench {

namespace {

// A saved configuration as the writer writes one controller with one
// drive, the drive's element carrying `extra` attributes of names no
// reader knows.
std::string savedText(std::size_t extra)
{
    std::string text = "<System typeName=\"QorSystem\" version=\"1\">\n"
                       "<Controller typeName=\"QorAdapter\" nexlorType=\"9\" controllerID=\"0\" controllerType=\"0\">\n"
                       "<Channel typeName=\"QorSASChannel\" nexlorType=\"9\" controllerID=\"0\" channelID=\"0\">\n"
                       "<HardDrive typeName=\"QorHardDrive\" nexlorType=\"9\" controllerID=\"0\" channelID=\"0\" "
                       "deviceID=\"0\" state=\"0\" spareType=\"0\" blockSize=\"512\"";
    for (std::size_t i = 0; i < extra; ++i)
        text += " extra" + std::to_string(i) + "=\"0\"";
    text += ">\n</HardDrive>\n</Channel>\n</Controller>\n</System>\n";
    return text;
}

double cpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

} // namespace

std::vector<SavedFileReadRow> measureSavedFileReads(const std::vector<std::size_t>& counts, unsigned runs)
{
    std::vector<SavedFileReadRow> rows;
    for (std::size_t count : counts) {
        SavedFileReadRow row;
        row.attributes = count;
        const std::string text = savedText(count);
        row.bytes = text.size();
        std::vector<double> times;
        for (unsigned run = 0; run < runs; ++run) {
            std::vector<char> copy(text.begin(), text.end());
            SimpleXmlParser parser(copy.data(), static_cast<unsigned long>(copy.size()));
            // The system a playback reads its saved file into.
            QorSystem system;
            const double start = cpuMilliseconds();
            try {
                system.buildChildren(parser);
                row.read = system.getNumAdapters() == 1;
            } catch (const SimpleXmlException&) {
                row.read = false;
            }
            times.push_back(cpuMilliseconds() - start);
            system.deleteAllChildren();
        }
        std::sort(times.begin(), times.end());
        row.cpuMilliseconds = times[times.size() / 2];
        rows.push_back(row);
    }
    return rows;
}

void printSavedFileReads(std::FILE* out, const std::vector<SavedFileReadRow>& rows)
{
    std::fprintf(out, "\nSaved-file read, extra attributes on one element\n\n");
    std::fprintf(out, "%12s %12s %8s %12s\n", "attributes", "bytes", "read", "CPU ms");
    for (const SavedFileReadRow& row : rows)
        std::fprintf(out, "%12zu %12zu %8s %12.1f\n", row.attributes, row.bytes, row.read ? "yes" : "REFUSED",
                     row.cpuMilliseconds);
}

} // namespace Bench
