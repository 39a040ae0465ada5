/*
 * Turns benchmark rows into two text tables, a list of repeated requests and two CSV files. A row
 * is judged against others of its series, the rows with the same family and command: growth
 * factors and the choice of rows for the repeat list come from searching the whole vector for the
 * smallest and largest drive count. The printers therefore need the complete set of rows, not one
 * at a time. The listing check and the cache arithmetic are shared by the table and the CSV, so
 * both give the same verdict on a row. Nothing is kept between calls.
 */
#include "bench/BenchReport.h"

#include "bench/RepeatsAskedAgain.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace Bench {
namespace {

// Drive count is left out on purpose of the comparison: rows that differ only in N belong to one
// series.
bool sameSeries(const BenchRow& a, const BenchRow& b) { return a.family == b.family && a.command == b.command; }

// Zero drives gives 0 instead of a division by zero, and growth() in turn reads a 0 baseline as
// "no growth known".
double perDevice(double value, unsigned drives) { return drives == 0 ? 0 : value / drives; }

// Cost per device at the row's N over the cost per device at the baseline.
double growth(double value, unsigned drives, double baseValue, unsigned baseDrives)
{
    const double base = perDevice(baseValue, baseDrives);
    // With 80 commands at 8 drives (10 per device) and 1280 at 64 drives (20 per device) this
    // gives 2.00. A cost that rises in step with N stays at 1.00.
    return base == 0 ? 0 : perDevice(value, drives) / base;
}

struct Growth {
    double commands = 0;
    double cpu = 0;
};

// Growth of commands and CPU time against the row's own baseline. Both stay 0 when there is
// nothing to compare, so a printed 0.00 means "not known" as well as "no cost".
Growth growthOf(const std::vector<BenchRow>& rows, const BenchRow& row)
{
    Growth g;
    const BenchRow* base = baselineOf(rows, row);
    // baselineOf does not look at availability, so the smallest row of a series may be one whose
    // command does not exist. It is null only when no row of the series is in `rows`.
    if (base == nullptr || !base->available || !row.available)
        return g;
    g.commands = growth(double(row.tally.families[row.family].commands), row.drives,
                        double(base->tally.families[base->family].commands), base->drives);
    g.cpu = growth(row.cpuMilliseconds, row.drives, base->cpuMilliseconds, base->drives);
    return g;
}

// The series (family and command) in the order the rows first name them.
std::vector<std::pair<unsigned, std::string>> seriesOf(const std::vector<BenchRow>& rows)
{
    // The search through the vector keeps first-seen order; a std::set would sort the series by
    // family and command instead.
    std::vector<std::pair<unsigned, std::string>> series;
    for (const BenchRow& row : rows)
        if (std::find(series.begin(), series.end(), std::make_pair(row.family, row.command)) == series.end())
            series.emplace_back(row.family, row.command);
    return series;
}

// Mode "w" empties an existing file. The result is null when the file cannot be opened, which both
// CSV writers test before they print.
std::FILE* openForWriting(const std::string& path) { return std::fopen(path.c_str(), "w"); }

} // namespace

// The result points into `rows` and is valid only while that vector is unchanged. A tie on the
// drive count goes to the earlier row, because the comparison is strict. Null means that the
// series has no row at all, which cannot happen when `row` is itself an element of `rows`.
const BenchRow* baselineOf(const std::vector<BenchRow>& rows, const BenchRow& row)
{
    const BenchRow* base = nullptr;
    for (const BenchRow& candidate : rows)
        if (sameSeries(candidate, row) && (base == nullptr || candidate.drives < base->drives))
            base = &candidate;
    return base;
}

// Mirror of baselineOf, with the same rules for ties, null and lifetime. In a series with a single
// drive count both return the same row.
const BenchRow* largestOf(const std::vector<BenchRow>& rows, const BenchRow& row)
{
    const BenchRow* largest = nullptr;
    for (const BenchRow& candidate : rows)
        if (sameSeries(candidate, row) && (largest == nullptr || candidate.drives > largest->drives))
            largest = &candidate;
    return largest;
}

// The key must be spelled exactly as the tally of the first run spelled it. A request missing from
// the cache-on run's repeats was sent at most once there, hence 0.
uint64_t repeatedWithCache(const BenchRow& row, const std::string& request)
{
    const auto& cached = row.cachedTally.families[row.family].repeats;
    const auto found = cached.find(request);
    return found == cached.end() ? 0 : found->second;
}

uint64_t cacheAnswered(const BenchRow& row)
{
    // Without a cache-on run its tally is empty, and every repeat would look as if the cache had
    // answered it. Callers print "?" or an empty field in this case instead of the 0.
    if (!row.cacheRan)
        return 0;
    uint64_t answered = 0;
    for (const auto& repeat : row.tally.families[row.family].repeats)
        answered += repeat.second - std::min(repeat.second, repeatedWithCache(row, repeat.first));
    return answered;
}

// Builds a text such as "14/16 drives, 1/2 arrays" from the found and the expected counts. An
// empty result means either complete or not judged, so callers must look at `available` and
// `failure` themselves.
std::string incompleteness(const BenchRow& row)
{
    if (!row.available || !row.failure.empty())
        return std::string();
    const ControllerListing& listing = row.listing;
    // Families count from 0 and the message from 1, so family 0 is reported as "controller 1". The
    // other counts say nothing without a controller, hence the early return.
    if (!listing.found)
        return "no controller " + std::to_string(row.family + 1) + " in the tree";
    std::string missing;
    // Any difference is reported, too many as well as too few. The comma goes in only when some
    // text is already there.
    const auto check = [&missing](const char* what, unsigned found, unsigned expected) {
        if (found != expected)
            missing += (missing.empty() ? "" : ", ") + std::to_string(found) + "/" + std::to_string(expected) + " " +
                       what;
    };
    // This assigns rather than appends, so it has to stay ahead of the first check(), whose text
    // it would otherwise overwrite.
    if (!listing.statusOk)
        missing = "controller not OK";
    check("drives", listing.drives, row.drives);
    // The firmware-API family's object model has no arrays: its logical
    // drives stand on the drives themselves.
    if (row.family == Framework)
        check("arrays", listing.arrays, row.drives / 8);
    // For N=16 the expected listing is 16 drives, 4 logical drives and, on the framework family, 2
    // arrays. The divisions are whole-number ones and drop a remainder.
    check("logical drives", listing.logicalDrives, row.drives / 4);
    return missing;
}

// The failure is tested separately because incompleteness() returns an empty text for a failed
// run. A command that the program does not have is not broken.
bool broken(const BenchRow& row)
{
    return row.available && (!row.failure.empty() || !incompleteness(row).empty());
}

void printTable(std::FILE* out, const std::vector<BenchRow>& rows)
{
    // The widths here and in the two row formats below must change together, or the columns no
    // longer line up.
    std::fprintf(out,
                 "%-12s %-16s %4s %8s %7s %6s %7s %7s %7s %9s %7s %7s %9s %8s %8s %6s %6s %4s %6s %6s %6s %6s %6s  %s\n",
                 "family", "command", "N", "commands", "per-dev", "other", "ioctls", "repeats", "rep-cc", "cpu-ms", "sys-ms",
                 "faults", "wall-ms",
                 "peak-KiB", "prog-KiB", "g-cmd", "g-cpu", "exit", "stat/d", "acc/d", "open/d", "link/d", "dir/d",
                 "listing");
    for (const BenchRow& row : rows) {
        std::fprintf(out, "%-12s %-16s %4u ", familyName(row.family), row.command.c_str(), row.drives);
        if (!row.available) {
            std::fprintf(out, "not available (the program has no such command)\n");
            continue;
        }
        // A failed run has no figures worth printing, so its message takes the place of all the
        // remaining columns.
        if (!row.failure.empty()) {
            std::fprintf(out, "failed: %s\n", row.failure.c_str());
            continue;
        }
        const FamilyTally& own = row.tally.families[row.family];
        // Swaps 0 and 1, the two families. Since the value is unsigned, a family above 1 would
        // index outside the array.
        const FamilyTally& other = row.tally.families[1 - row.family];
        const Growth g = growthOf(rows, row);
        const FileSystemCalls& files = row.fileSystem;
        const std::string missing = incompleteness(row);
        // The strings made by std::to_string and by the "BROKEN: " concatenation are temporaries
        // that live until this whole call ends, so their c_str() pointers hold for the printing
        // but must not be moved into variables before it.
        std::fprintf(out,
                     "%8llu %7.2f %6llu %7llu %7llu %7s %9.1f %7.1f %7ld %9.1f %8ld %8ld %6.2f %6.2f %4d %6.1f %6.1f "
                     "%6.1f %6.1f "
                     "%6.1f  %s\n",
                     (unsigned long long)own.commands, perDevice(double(own.commands), row.drives),
                     (unsigned long long)other.commands, (unsigned long long)row.tally.ioctls,
                     (unsigned long long)own.repeated,
                     row.cacheRan ? std::to_string(cacheAnswered(row)).c_str() : "?", row.cpuMilliseconds,
                     row.systemMilliseconds, row.pageFaults, row.wallMilliseconds, row.peakKiB,
                     row.programKiB, g.commands, g.cpu, row.exitCode, perDevice(double(files.stat), row.drives),
                     perDevice(double(files.access), row.drives), perDevice(double(files.open), row.drives),
                     perDevice(double(files.readlink), row.drives), perDevice(double(files.directories), row.drives),
                     missing.empty() ? "complete" : ("BROKEN: " + missing).c_str());
    }
}

void printKinds(std::FILE* out, const std::vector<BenchRow>& rows)
{
    for (const auto& series : seriesOf(rows)) {
        // One column per usable run of the series, in the order of the rows; the pointers refer
        // into `rows`.
        std::vector<const BenchRow*> sizes;
        // The union of the kinds over all drive counts, sorted by name. A kind seen only at a
        // large N still gets its line, with 0 under the smaller ones.
        std::set<std::string> kinds;
        for (const BenchRow& row : rows)
            if (row.family == series.first && row.command == series.second && row.available && row.failure.empty()) {
                sizes.push_back(&row);
                for (const auto& kind : row.tally.families[row.family].kinds)
                    kinds.insert(kind.first);
            }
        if (sizes.empty())
            continue;
        std::fprintf(out, "\n%s, %s: commands by kind\n%-28s", familyName(series.first), series.second.c_str(), "kind");
        // The heading is built as one string so that "N=16" as a whole is padded to the 7
        // characters that the counts use.
        for (const BenchRow* row : sizes)
            std::fprintf(out, " %7s", ("N=" + std::to_string(row->drives)).c_str());
        std::fprintf(out, "\n");
        for (const std::string& kind : kinds) {
            std::fprintf(out, "%-28s", kind.c_str());
            for (const BenchRow* row : sizes) {
                const auto& counts = row->tally.families[row->family].kinds;
                const auto found = counts.find(kind);
                std::fprintf(out, " %7llu", (unsigned long long)(found == counts.end() ? 0 : found->second));
            }
            std::fprintf(out, "\n");
        }
    }
}

void printRepeats(std::FILE* out, const std::vector<BenchRow>& rows, std::size_t shown)
{
    for (const BenchRow& row : rows) {
        const FamilyTally& own = row.tally.families[row.family];
        // Both lookups can be dereferenced untested because `row` is itself an element of `rows`,
        // so each finds at least that row. With drive counts 8, 16 and 64 only 8 and 64 are
        // printed.
        if (!row.available || own.repeated == 0 ||
            (row.drives != baselineOf(rows, row)->drives && row.drives != largestOf(rows, row)->drives))
            continue;
        // The count comes first in the pair for the sort. Requests with equal counts end up in no
        // fixed order, since the comparison looks at the count alone.
        std::vector<std::pair<uint64_t, std::string>> repeats;
        for (const auto& repeat : own.repeats)
            repeats.emplace_back(repeat.second, repeat.first);
        std::sort(repeats.begin(), repeats.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::fprintf(out, "\n%s, %s, N=%u: %llu repeated sends of %zu requests", familyName(row.family),
                     row.command.c_str(), row.drives, (unsigned long long)own.repeated, repeats.size());
        if (row.cacheRan)
            std::fprintf(out, ", %llu of them answered by the command cache when it is on (it is off by default)",
                         (unsigned long long)cacheAnswered(row));
        std::fprintf(out, "; the most repeated:\n");
        // `shown` limits only the lines listed; the totals in the heading cover all repeats.
        for (std::size_t i = 0; i < repeats.size() && i < shown; ++i) {
            std::string why;
            if (row.cacheRan) {
                const uint64_t left = repeatedWithCache(row, repeats[i].second);
                why = left == 0 ? "  [command cache]"
                                : "  [sent again with the command cache on: +" + std::to_string(left) + "]";
            }
            // A null reason means there is nothing to add. The note is independent of the cache
            // note, so a line can carry both.
            if (const char* reason = whyAskedAgain(repeats[i].second))
                why += std::string("  [asked again: ") + reason + "]";
            std::fprintf(out, "  +%-5llu %s%s\n", (unsigned long long)repeats[i].first, repeats[i].second.c_str(),
                         why.c_str());
        }
    }
}

bool writeCsv(const std::string& path, const std::vector<BenchRow>& rows)
{
    std::FILE* out = openForWriting(path);
    if (out == nullptr)
        return false;
    // The columns must keep the order of the row format below. System time and page faults stand
    // at the end, not beside the other timings as in the table.
    std::fprintf(out, "family,command,drives,available,commands,commands_per_device,other_family_commands,ioctls,"
                      "repeated,repeated_cache_answered,cpu_ms,wall_ms,peak_kib,program_kib,growth_commands,growth_cpu,exit_code,"
                      "stat_calls,access_calls,open_calls,readlink_calls,directory_opens,listing,system_ms,page_faults\n");
    for (const BenchRow& row : rows) {
        std::fprintf(out, "%s,%s,%u,", familyName(row.family), row.command.c_str(), row.drives);
        // Such a row keeps its place with "no" or "failed" in the `available` column, and the
        // figures are left empty rather than written as 0.
        if (!row.available || !row.failure.empty()) {
            std::fprintf(out, "%s,,,,,,,,,,,,,,,,,,,,,\n", row.available ? "failed" : "no");
            continue;
        }
        const FamilyTally& own = row.tally.families[row.family];
        const Growth g = growthOf(rows, row);
        const FileSystemCalls& files = row.fileSystem;
        const std::string missing = incompleteness(row);
        // The listing text is put in quotes because it can hold commas itself, as in "broken:
        // 14/16 drives, 1/2 arrays". An unknown cache figure is an empty field here, where the
        // table has "?".
        std::fprintf(out, "yes,%llu,%.3f,%llu,%llu,%llu,%s,%.2f,%.2f,%ld,%ld,%.3f,%.3f,%d,%llu,%llu,%llu,%llu,%llu,\"%s\",%.2f,"
                          "%ld\n",
                     (unsigned long long)own.commands, perDevice(double(own.commands), row.drives),
                     (unsigned long long)row.tally.families[1 - row.family].commands,
                     (unsigned long long)row.tally.ioctls, (unsigned long long)own.repeated,
                     row.cacheRan ? std::to_string(cacheAnswered(row)).c_str() : "", row.cpuMilliseconds,
                     row.wallMilliseconds, row.peakKiB, row.programKiB, g.commands, g.cpu, row.exitCode,
                     (unsigned long long)files.stat, (unsigned long long)files.access, (unsigned long long)files.open,
                     (unsigned long long)files.readlink, (unsigned long long)files.directories,
                     missing.empty() ? "complete" : ("broken: " + missing).c_str(), row.systemMilliseconds,
                     row.pageFaults);
    }
    // fclose writes out what is still buffered, so a disk that fills up at this last step is
    // reported as false.
    return std::fclose(out) == 0;
}

// Long format, one line per row and kind. Kinds that a run did not send have no line, unlike the
// zeros of printKinds, and a row without any kinds leaves no trace in the file.
bool writeKindsCsv(const std::string& path, const std::vector<BenchRow>& rows)
{
    std::FILE* out = openForWriting(path);
    if (out == nullptr)
        return false;
    std::fprintf(out, "family,command,drives,kind,count\n");
    for (const BenchRow& row : rows)
        for (const auto& kind : row.tally.families[row.family].kinds)
            std::fprintf(out, "%s,%s,%u,%s,%llu\n", familyName(row.family), row.command.c_str(), row.drives,
                         kind.first.c_str(), (unsigned long long)kind.second);
    return std::fclose(out) == 0;
}

} // namespace Bench
