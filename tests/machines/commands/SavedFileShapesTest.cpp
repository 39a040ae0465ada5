// A machine's own saved file edited into a shape that is still well-formed
// text but that the readers would play as another configuration (a member
// that names nothing or whose element's name is damaged, a drive's record
// damaged or moved out of its drive, a member or logical drive given
// twice, an attribute given twice, a logical drive moved out of its
// controller or into another, a controller inside the controller, a member
// on no record of its drive or on a spare or on a drive without records, a
// size given as the data space or as one below one MB or not a number, a
// block size other than the drives' or, on a firmware-API adapter, than the
// live drives', a spare of a type its family does not make or other than
// its array's mode, a channel inside a channel, a firmware-API logical
// drive without members or below the smallest size made, a RAID volume
// whose legs differ in level, a framework array's record of a logical
// drive that another logical drive's record claims), or whose settings
// are not as the writer writes them (removed, renamed in another letter
// case, out of range), is refused by PLAYCONFIG before anything is made,
// on controllers of both families and under FORCE ALL too; the file
// itself still plays whole.
#include "platform/Kernel.h"
#include "tests/machines/MachineRun.h"
#include "tests/support/WholeFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using TestSupport::readWholeFile;
using TestSupport::writeWholeFile;

// A controller of the saved file: the number the commands name it by (one
// more than its controllerID) and the text its element begins with.
struct SavedController {
    const char* family;
    std::string number;
    std::string start;
    bool framework;
    bool spare; // the controller holds a dedicated spare
};

SavedController controllerOf(const char* family, unsigned id, bool framework, bool spare = false)
{
    return {family, std::to_string(id + 1), "controllerID=\"" + std::to_string(id) + "\" controllerType", framework,
            spare};
}

// The line of `text` holding the first `mark` after `after`: its first byte
// and its length with the line end.
struct Line {
    std::size_t at = std::string::npos;
    std::size_t size = 0;
};

Line lineOf(const std::string& text, std::size_t after, const std::string& mark)
{
    const std::size_t found = text.find(mark, after);
    if (after == std::string::npos || found == std::string::npos) {
        ADD_FAILURE() << mark;
        return {};
    }
    Line line;
    line.at = text.rfind('\n', found) + 1;
    line.size = text.find('\n', found) + 1 - line.at;
    return line;
}

// The first member of the first logical drive (or array) of controller `c`.
Line firstMember(const std::string& text, const SavedController& c, const char* owner)
{
    return lineOf(text, text.find(owner, text.find(c.start)), "<Chunk ");
}

// `text` with `from` given as `to` in `line`.
std::string inLine(std::string text, const Line& line, const std::string& from, const std::string& to)
{
    const std::size_t found = text.find(from, line.at);
    if (line.at == std::string::npos || found == std::string::npos || found >= line.at + line.size) {
        ADD_FAILURE() << from;
        return text;
    }
    return text.replace(found, from.size(), to);
}

// `text` with the attribute `name` of `line` left out.
std::string withoutAttribute(const std::string& text, const Line& line, const std::string& name)
{
    const std::string element = text.substr(line.at, line.size);
    const std::size_t from = element.find(" " + name + "=\"");
    if (from == std::string::npos)
        return text;
    const std::size_t to = element.find('"', from + name.size() + 3) + 1;
    return inLine(text, line, element.substr(from, to - from), "");
}

// The shapes, each an edit of the saved file at controller `c`; those of a
// spare are made where the controller holds one, the others where
// `applies` says so (on every controller when it is not given).
struct Shape {
    const char* what;
    std::function<std::string(const std::string&, const SavedController&)> edit;
    bool ofSpare = false;
    std::function<bool(const std::string&, const SavedController&)> applies = {};
};

// The text of controller `c`'s element.
std::string controllerText(const std::string& text, const SavedController& c)
{
    const std::size_t start = text.find(c.start);
    return text.substr(start, text.find("</Controller>", start) - start);
}

bool onFramework(const std::string&, const SavedController& c) { return c.framework; }
bool onFirmwareApi(const std::string&, const SavedController& c) { return !c.framework; }

// The first logical drive of controller `c`, from its start tag through
// its end tag.
std::string firstLogicalDrive(const std::string& text, const SavedController& c)
{
    const Line first = lineOf(text, text.find(c.start), "<LogicalDrive ");
    const Line last = lineOf(text, first.at, "</LogicalDrive>");
    return text.substr(first.at, last.at + last.size - first.at);
}

// `text` with the first logical drive of controller `c` moved to `place`
// (found in the text without it), inside an element `within` of its own
// when one is named.
std::string logicalDriveMoved(const std::string& text, const SavedController& c,
                              const std::function<std::size_t(const std::string&)>& place,
                              const std::string& within = "")
{
    std::string moved = firstLogicalDrive(text, c);
    std::string edited = text;
    edited.erase(edited.find(moved), moved.size());
    if (!within.empty())
        moved = "<" + within + " typeName=\"" + within + "\">\n" + moved + "</" + within + ">\n";
    return edited.insert(place(edited), moved);
}

// Where the line after the first `mark` from controller `c`'s start
// begins.
std::function<std::size_t(const std::string&)> afterLineOf(const SavedController& c, const std::string& mark)
{
    return [&c, mark](const std::string& text) {
        const Line line = lineOf(text, text.find(c.start), mark);
        return line.at + line.size;
    };
}

// The value of attribute `name` in `line`.
std::string valueIn(const std::string& text, const Line& line, const std::string& name)
{
    const std::size_t from = text.find(" " + name + "=\"", line.at);
    if (from == std::string::npos || from >= line.at + line.size) {
        ADD_FAILURE() << name;
        return std::string();
    }
    const std::size_t start = from + name.size() + 3;
    return text.substr(start, text.find('"', start) - start);
}

// The line of the dedicated spare of controller `c`.
Line spareLine(const std::string& text, const SavedController& c)
{
    return lineOf(text, text.find(c.start), " spareType=\"2\"");
}

// A member of an array on a framework-family controller (its logical
// drives stand on arrays), of a logical drive on a firmware-API one.
const char* memberOwner(const SavedController& c) { return c.framework ? "<Array " : "<LogicalDrive "; }

// `text` with the first `legs` logical drives of controller `c` (they
// follow one another) held by a RAID volume of their controller, `extra`
// after them inside it.
std::string inRaidVolume(const std::string& text, const SavedController& c, unsigned legs, const std::string& extra = "")
{
    const Line first = lineOf(text, text.find(c.start), "<LogicalDrive ");
    std::size_t end = first.at;
    for (unsigned leg = 0; leg < legs; ++leg) {
        const Line last = lineOf(text, end, "</LogicalDrive>");
        end = last.at + last.size;
    }
    const std::string controller = std::to_string(std::stoul(c.number) - 1);
    const std::string volume = "<LogicalDrive typeName=\"QorBasicLogicalDrive\" nexlorType=\"9\" controllerID=\"" +
                               controller +
                               "\" logicalDriveID=\"9\" raidLevel=\"14\" size=\"40940\" sizeUnit=\"MB\" "
                               "stripeSize=\"1\" name=\"Volume\" blockSize=\"512\">\n";
    return std::string(text).insert(end, extra + "</LogicalDrive>\n").insert(first.at, volume);
}

// `text` with `element` (a start tag, an empty element or an end tag)
// put in before the line of the first `mark` from controller `c`'s start.
std::string insertedBefore(const std::string& text, const SavedController& c, const std::string& mark,
                           const std::string& element)
{
    return std::string(text).insert(lineOf(text, text.find(c.start), mark).at, element + "\n");
}

// `text` with the lines of the element that begins at `from` (the line
// of its start tag) on that begin with `prefix` left out, up to its end tag
// `end`.
std::string withoutLinesIn(const std::string& text, const Line& from, const std::string& prefix,
                           const std::string& end)
{
    std::string edited = text.substr(0, from.at + from.size);
    std::size_t at = from.at + from.size;
    while (at < text.size()) {
        const std::size_t next = text.find('\n', at) + 1;
        const std::string line = text.substr(at, next - at);
        const std::size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos && line.compare(first, end.size(), end) == 0)
            break;
        if (first == std::string::npos || line.compare(first, prefix.size(), prefix) != 0)
            edited += line;
        at = next;
    }
    return edited + text.substr(at);
}

// The line of the hard drive of controller `c` at the place `member`
// names.
Line driveOf(const std::string& text, const SavedController& c, const Line& member)
{
    const std::string place = " channelID=\"" + valueIn(text, member, "channelID") + "\" deviceID=\"" +
                              valueIn(text, member, "deviceID") + "\"";
    std::size_t at = text.find(c.start);
    for (;;) {
        const Line drive = lineOf(text, at, "<HardDrive ");
        if (drive.at == std::string::npos || text.substr(drive.at, drive.size).find(place) != std::string::npos)
            return drive;
        at = drive.at + drive.size;
    }
}

// The line of the array `spare` serves on controller `c` (its first).
Line servedArray(const std::string& text, const SavedController& c, const Line& spare)
{
    const std::string served = valueIn(text, spare, "assignedTo");
    return lineOf(text, text.find(c.start),
                  "arrayID=\"" + served.substr(0, served.find(',')) + "\" size=");
}

// `text` with the size of controller `c`'s first logical drive given as
// the data space `blocks`.
std::string dataSpaceInstead(const std::string& text, const SavedController& c, const std::string& blocks)
{
    const Line drive = lineOf(text, text.find(c.start), "<LogicalDrive ");
    return inLine(withoutAttribute(text, drive, "sizeUnit"), drive, " size=\"" + valueIn(text, drive, "size") + "\"",
                  " dataSpace=\"" + blocks + "\"");
}

const std::vector<Shape>& shapes()
{
    static const std::vector<Shape> all = {
        {"a member that names nothing",
         [](const std::string& t, const SavedController& c) {
             std::string edited = t;
             for (const char* name : {"channelID", "deviceID", "logicalDriveID"})
                 edited = withoutAttribute(edited, firstMember(edited, c, memberOwner(c)), name);
             return edited;
         }},
        {"a member element's name damaged",
         [](const std::string& t, const SavedController& c) {
             return inLine(t, firstMember(t, c, memberOwner(c)), "<Chunk ", "<Chunx ");
         }},
        {"a member element's name in lower case",
         [](const std::string& t, const SavedController& c) {
             return inLine(t, firstMember(t, c, memberOwner(c)), "<Chunk ", "<chunk ");
         }},
        {"a drive's record element's name damaged",
         [](const std::string& t, const SavedController& c) {
             return inLine(t, lineOf(t, t.find(c.start), "<Chunk "), "<Chunk ", "<Chunx ");
         }},
        {"a drive's record before its drive",
         [](const std::string& t, const SavedController& c) {
             const Line drive = lineOf(t, t.find(c.start), "<HardDrive ");
             const Line record = lineOf(t, drive.at, "<Chunk ");
             std::string edited = t;
             edited.erase(record.at, record.size);
             return edited.insert(drive.at, t.substr(record.at, record.size));
         }},
        {"a logical drive's member given twice",
         [](const std::string& t, const SavedController& c) {
             const Line member = firstMember(t, c, "<LogicalDrive ");
             return std::string(t).insert(member.at, t.substr(member.at, member.size));
         }},
        {"a logical drive given twice",
         [](const std::string& t, const SavedController& c) {
             const Line first = lineOf(t, t.find(c.start), "<LogicalDrive ");
             const Line last = lineOf(t, first.at, "</LogicalDrive>");
             const std::size_t end = last.at + last.size;
             return std::string(t).insert(end, t.substr(first.at, end - first.at));
         }},
        {"an attribute given twice",
         [](const std::string& t, const SavedController& c) {
             const Line drive = lineOf(t, t.find(c.start), "<LogicalDrive ");
             return inLine(t, drive, " raidLevel=\"", " raidLevel=\"0\" raidLevel=\"");
         }},
        // Passed over, or read as the controller's own, it would be left
        // out or made where the file does not put it.
        {"a logical drive inside a channel",
         [](const std::string& t, const SavedController& c) {
             return logicalDriveMoved(t, c, afterLineOf(c, "<Channel "));
         }},
        // The user configuration writes no phy or connector: the logical
        // drive is put in one of their own, just inside the controller.
        {"a logical drive inside a SAS phy",
         [](const std::string& t, const SavedController& c) {
             return logicalDriveMoved(t, c, afterLineOf(c, c.start), "SASPhy");
         }},
        {"a logical drive inside a SAS connector",
         [](const std::string& t, const SavedController& c) {
             return logicalDriveMoved(t, c, afterLineOf(c, c.start), "SASConnector");
         }},
        {"a logical drive in the system outside its controller",
         [](const std::string& t, const SavedController& c) {
             return logicalDriveMoved(t, c, [](const std::string& text) { return text.find("</System>"); });
         }},
        // Its members would be played as members of the other one.
        {"a logical drive inside another",
         [](const std::string& t, const SavedController& c) {
             return logicalDriveMoved(t, c, afterLineOf(c, "<LogicalDrive "));
         }},
        // The member would be left out.
        {"a member on no record of its drive",
         [](const std::string& t, const SavedController& c) {
             const Line member = firstMember(t, c, memberOwner(c));
             const std::string chunk = valueIn(t, member, "chunkID");
             return inLine(t, member, " chunkID=\"" + chunk + "\"", " chunkID=\"1" + chunk + "\"");
         }},
        {"a drive's record that no member is on",
         [](const std::string& t, const SavedController& c) {
             const Line record = lineOf(t, t.find(c.start), "<Chunk ");
             const std::string chunk = valueIn(t, record, "chunkID");
             return inLine(t, record, " chunkID=\"" + chunk + "\"", " chunkID=\"1" + chunk + "\"");
         }},
        // Taken as the spare's record, it would be left out.
        {"a member on the controller's spare",
         [](const std::string& t, const SavedController& c) {
             const std::string spare = " deviceID=\"" + valueIn(t, spareLine(t, c), "deviceID") + "\"";
             // The last member of the logical drives or arrays: the spare
             // does not serve its owner.
             const std::size_t end = t.find("</Controller>", t.find(c.start));
             const std::size_t at = t.rfind(" deviceID=\"", t.rfind(c.framework ? "</Array>" : "</LogicalDrive>", end));
             const Line member = lineOf(t, at, " deviceID=\"");
             return inLine(t, member, " deviceID=\"" + valueIn(t, member, "deviceID") + "\"", spare);
         },
         true},
        // Shapes no controller of the family makes, which the playback
        // refuses before the first change: a level the family has no
        // layout for (a spanned volume on the framework family, RAID 4 on
        // the firmware API's), a logical drive without its block size, a
        // RAID volume of one leg, or of one and a leg outside it (on the
        // framework family, which has none, the reader refuses them).
        {"a RAID level its family has no layout for",
         [](const std::string& t, const SavedController& c) {
             const Line drive = lineOf(t, t.find(c.start), "<LogicalDrive ");
             return inLine(t, drive, " raidLevel=\"" + valueIn(t, drive, "raidLevel") + "\"",
                           c.framework ? " raidLevel=\"13\"" : " raidLevel=\"4\"");
         }},
        // The first logical drive of each machine's framework controller
        // is a mirror of two drives or a RAID 5 of eight, of its
        // firmware-API adapter a RAID 5 of three or more: a RAID 1ZDQ
        // takes three, a RAID 1 two.
        {"a member count its level does not take",
         [](const std::string& t, const SavedController& c) {
             const Line drive = lineOf(t, t.find(c.start), "<LogicalDrive ");
             return inLine(t, drive, " raidLevel=\"" + valueIn(t, drive, "raidLevel") + "\"",
                           c.framework ? " raidLevel=\"20\"" : " raidLevel=\"1\"");
         }},
        {"a logical drive without its block size",
         [](const std::string& t, const SavedController& c) {
             return withoutAttribute(t, lineOf(t, t.find(c.start), "<LogicalDrive "), "blockSize");
         }},
        {"a RAID volume of one leg",
         [](const std::string& t, const SavedController& c) { return inRaidVolume(t, c, 1); }},
        {"a RAID volume of a leg outside it",
         [](const std::string& t, const SavedController& c) {
             const std::string controller = std::to_string(std::stoul(c.number) - 1);
             const Line second = lineOf(t, lineOf(t, t.find(c.start), "</LogicalDrive>").at, "<LogicalDrive ");
             return inRaidVolume(t, c, 1,
                                 "<Chunk typeName=\"Chunk\" nexlorType=\"9\" controllerID=\"" + controller +
                                     "\" logicalDriveID=\"" + valueIn(t, second, "logicalDriveID") +
                                     "\" chunkID=\"0\"/>\n");
         }},
        // The controller's reader ends at the first controller end tag:
        // what follows would be left out.
        {"an empty controller before the controller's logical drives",
         [](const std::string& t, const SavedController& c) {
             return insertedBefore(t, c, "<LogicalDrive ", "<Controller></Controller>");
         }},
        {"an empty controller element between its logical drives",
         [](const std::string& t, const SavedController& c) {
             const Line first = lineOf(t, t.find(c.start), "<LogicalDrive ");
             const Line end = lineOf(t, first.at, "</LogicalDrive>");
             return std::string(t).insert(end.at + end.size, "<Controller/>\n");
         }},
        {"a controller around a logical drive",
         [](const std::string& t, const SavedController& c) {
             const std::string moved = firstLogicalDrive(t, c);
             const std::size_t at = t.find(moved);
             return std::string(t).replace(at, moved.size(), "<Controller>\n" + moved + "</Controller>\n");
         }},
        // The playback makes the size; without it, the whole free space.
        {"a logical drive's size given as its data space",
         [](const std::string& t, const SavedController& c) {
             const Line drive = lineOf(t, t.find(c.start), "<LogicalDrive ");
             const std::string size = valueIn(t, drive, "size");
             return inLine(t, drive, " size=\"" + size + "\"",
                           " dataSpace=\"" + std::to_string(std::stoull(size) * 2048) + "\"");
         }},
        // The legs are written for a firmware-API RAID 50 or 60 alone, by
        // that name; elsewhere they would be passed over.
        {"legs on a logical drive of no legs",
         [](const std::string& t, const SavedController& c) {
             return inLine(t, lineOf(t, t.find(c.start), "<LogicalDrive "), " raidLevel=", " legs=\"2\" raidLevel=");
         }},
        {"legs under another name",
         [](const std::string& t, const SavedController& c) {
             return inLine(t, lineOf(t, t.find(c.start), "<LogicalDrive "), " raidLevel=", " Legs=\"2\" raidLevel=");
         }},
        // Below one MB, or not a number, it would be made at the whole
        // free space.
        {"a logical drive's data space below one MB",
         [](const std::string& t, const SavedController& c) {
             return dataSpaceInstead(t, c, "2047");
         }},
        {"a logical drive's data space of none", [](const std::string& t, const SavedController& c) {
             return dataSpaceInstead(t, c, "0");
         }},
        {"a logical drive's data space not a number",
         [](const std::string& t, const SavedController& c) {
             return dataSpaceInstead(t, c, "abc");
         }},
        {"a logical drive's data space below nothing",
         [](const std::string& t, const SavedController& c) {
             return dataSpaceInstead(t, c, "-1");
         }},
        // The channel's reader ends at the first channel end tag: the
        // drives after it would be left out.
        {"a channel inside a channel",
         [](const std::string& t, const SavedController& c) {
             const Line channel = lineOf(t, t.find(c.start), "<Channel ");
             return std::string(t).insert(channel.at + channel.size, "<Channel></Channel>\n");
         }},
        // Made with the stripe counted in the file's blocks, not the
        // drives' (the framework family takes its drives' own).
        {"a firmware-API logical drive's and its drives' block size other than the live drives'",
         [](const std::string& t, const SavedController& c) {
             std::string edited = t;
             const std::size_t end = edited.find("</Controller>", edited.find(c.start));
             for (std::size_t at = edited.find(" blockSize=\"512\"", edited.find(c.start)); at < end;
                  at = edited.find(" blockSize=\"512\"", at))
                 edited.replace(at, 17, " blockSize=\"4096\"");
             return edited;
         },
         false, onFirmwareApi},
        // Passed over, or refused after the logical drives before it were
        // made.
        {"a firmware-API logical drive without members",
         [](const std::string& t, const SavedController& c) {
             return withoutLinesIn(t, lineOf(t, t.find(c.start), "<LogicalDrive "), "<Chunk ", "</LogicalDrive>");
         },
         false, onFirmwareApi},
        {"a firmware-API logical drive's size below what is made",
         [](const std::string& t, const SavedController& c) {
             const Line drive = lineOf(t, t.find(c.start), "<LogicalDrive ");
             return inLine(t, drive, " size=\"" + valueIn(t, drive, "size") + "\"", " size=\"9\"");
         },
         false, onFirmwareApi},
        {"a RAID volume whose legs differ in level",
         [](const std::string& t, const SavedController& c) { return inRaidVolume(t, c, 2); },
         false,
         [](const std::string& t, const SavedController& c) {
             if (c.framework)
                 return false;
             const Line first = lineOf(t, t.find(c.start), "<LogicalDrive ");
             const Line second = lineOf(t, lineOf(t, first.at, "</LogicalDrive>").at, "<LogicalDrive ");
             return valueIn(t, first, "raidLevel") != valueIn(t, second, "raidLevel");
         }},
        // Both logical drives would be made on the other one's array.
        {"a framework logical drive's record naming another logical drive",
         [](const std::string& t, const SavedController& c) {
             const Line first = lineOf(t, t.find(c.start), "<LogicalDrive ");
             const Line second = lineOf(t, lineOf(t, first.at, "</LogicalDrive>").at, "<LogicalDrive ");
             const Line record = lineOf(t, first.at, "<Chunk ");
             return inLine(t, record, " logicalDriveID=\"" + valueIn(t, first, "logicalDriveID") + "\"",
                           " logicalDriveID=\"" + valueIn(t, second, "logicalDriveID") + "\"");
         },
         false,
         [](const std::string& t, const SavedController& c) {
             const std::string text = controllerText(t, c);
             return c.framework && text.find("<LogicalDrive ") != text.rfind("<LogicalDrive ");
         }},
        // Made with the stripe counted in other blocks.
        {"a logical drive's block size other than its drives'",
         [](const std::string& t, const SavedController& c) {
             return inLine(t, lineOf(t, t.find(c.start), "<LogicalDrive "), " blockSize=\"512\"",
                           " blockSize=\"4096\"");
         }},
        // Made on the other members alone.
        {"a member on a drive without any record",
         [](const std::string& t, const SavedController& c) {
             return withoutLinesIn(t, driveOf(t, c, firstMember(t, c, memberOwner(c))), "<Chunk ", "</HardDrive>");
         }},
        // A firmware-API adapter's mirror stands on no stripe.
        {"a firmware-API mirror with a stripe",
         [](const std::string& t, const SavedController& c) {
             return inLine(t, lineOf(t, t.find(c.start), " raidLevel=\"1\""), " stripeSize=\"1\"",
                           " stripeSize=\"256\"");
         },
         false,
         [](const std::string& t, const SavedController& c) {
             return !c.framework && controllerText(t, c).find(" raidLevel=\"1\"") != std::string::npos;
         }},
        // The firmware API makes no auto-replace spare: the drive would be
        // left Ready (its record in the logical drive it served is taken
        // out too, as no member stands on a spare of another type).
        {"an auto-replace spare on the firmware API",
         [](const std::string& t, const SavedController& c) {
             const Line spare = spareLine(t, c);
             const std::string place = " channelID=\"" + valueIn(t, spare, "channelID") + "\" deviceID=\"" +
                                       valueIn(t, spare, "deviceID") + "\"";
             std::string edited = inLine(t, spare, " spareType=\"2\"", " spareType=\"4\"");
             // The spare's record among a logical drive's chunks (not
             // among its drive's own).
             const std::size_t end = edited.find("</Controller>", edited.find(c.start));
             int inLogicalDrive = 0;
             for (std::size_t at = edited.find(c.start); at < end;) {
                 const std::size_t next = edited.find('\n', at) + 1;
                 const std::string line = edited.substr(at, next - at);
                 if (line.find("<LogicalDrive ") != std::string::npos)
                     ++inLogicalDrive;
                 if (line.find("</LogicalDrive>") != std::string::npos)
                     --inLogicalDrive;
                 if (inLogicalDrive > 0 && line.find("<Chunk ") != std::string::npos &&
                     line.find(place) != std::string::npos)
                     return edited.erase(at, next - at);
                 at = next;
             }
             ADD_FAILURE() << "no record of the spare in a logical drive";
             return edited;
         },
         true, onFirmwareApi},
        // The framework family makes no global spare, and no spare without
        // a type; a spare's type is its array's spare mode.
        {"a global spare on the framework",
         [](const std::string& t, const SavedController& c) {
             return inLine(t, spareLine(t, c), " spareType=\"2\"", " spareType=\"1\"");
         },
         true, onFramework},
        {"a framework spare of no spare type",
         [](const std::string& t, const SavedController& c) {
             return inLine(t, spareLine(t, c), " spareType=\"2\"", " spareType=\"0\"");
         },
         true, onFramework},
        {"an auto-replace spare of a dedicated spares' array",
         [](const std::string& t, const SavedController& c) {
             return inLine(t, spareLine(t, c), " spareType=\"2\"", " spareType=\"4\"");
         },
         true, onFramework},
        {"a dedicated spare of an auto-replace array",
         [](const std::string& t, const SavedController& c) {
             return inLine(t, servedArray(t, c, spareLine(t, c)), " spareRebuildMode=\"Dedicated\"",
                           " spareRebuildMode=\"Auto Replace\"");
         },
         true, onFramework},
    };
    return all;
}

class SavedFileShapes : public testing::Test {
protected:
    void TearDown() override { leave(); }
    void leave()
    {
        UtilFreeHandleResources();
        machine = Sim::Machines::BuiltMachine();
        sim.reset();
    }
    // A fresh machine `name`, its configuration saved, then every logical
    // drive of `controllers` deleted.
    void savedThenBlank(const std::string& name, const std::vector<SavedController>& controllers)
    {
        leave();
        sim = std::make_unique<Sim::Environment>();
        machine = MachineRun::buildNamedMachine(name, sim->kernel());
        folder = Platform::path("/var/log/");
        ASSERT_EQ(0, run({"SAVECONFIG", folder + "saved.xml", folder + "save.log"}).exitCode);
        saved = readWholeFile(folder + "saved.xml");
        for (const SavedController& c : controllers)
            ASSERT_EQ(0, run({"DELETE", c.number, "LOGICALDRIVE", "ALL"}).exitCode);
        this->controllers = controllers;
    }
    MachineRun::Outcome run(std::vector<std::string> words)
    {
        words.push_back("noprompt");
        return MachineRun::runOnBuiltMachine(words);
    }
    MachineRun::Outcome play(const std::string& text, bool forced)
    {
        writeWholeFile(folder + "shape.xml", text);
        std::remove((folder + "play.log").c_str());
        std::vector<std::string> words = {"PLAYCONFIG", folder + "shape.xml", folder + "play.log"};
        if (forced)
            words.insert(words.end(), {"FORCE", "ALL"});
        return run(words);
    }
    // The logical drives controller `c` has.
    std::string logicalDrives(const SavedController& c)
    {
        return MachineRun::runOnBuiltMachine({"GETCONFIG", c.number, "LD"}).out;
    }
    // Every shape at every controller, with and without FORCE ALL: refused
    // by the reader, nothing made; then the saved file itself plays whole.
    void eachShapeIsRefused(const std::vector<Shape>& table = shapes())
    {
        for (const SavedController& at : controllers) {
            for (const Shape& shape : table) {
                if ((shape.ofSpare && !at.spare) || (shape.applies && !shape.applies(saved, at)))
                    continue;
                const std::string text = shape.edit(saved, at);
                ASSERT_NE(text, saved) << shape.what;
                for (bool forced : {false, true}) {
                    SCOPED_TRACE(std::string(at.family) + ": " + shape.what + (forced ? ", FORCE ALL" : ""));
                    refusedWithNothingMade(text, forced);
                }
            }
        }
        playsWhole();
    }
    // `text` played: refused by the reader, nothing made.
    void refusedWithNothingMade(const std::string& text, bool forced)
    {
        const MachineRun::Outcome played = play(text, forced);
        EXPECT_EQ(1, played.exitCode) << played.out;
        EXPECT_EQ(std::string::npos, played.out.find("Command completed successfully")) << played.out;
        const std::string log = readWholeFile(folder + "play.log");
        EXPECT_NE(std::string::npos, log.find("Exception Captured")) << log;
        EXPECT_EQ(std::string::npos, log.find("created successfully")) << log;
        for (const SavedController& c : controllers) {
            if (logicalDrives(c).find("Logical Device Number") == std::string::npos)
                continue;
            ADD_FAILURE() << c.family << " has logical drives of the file";
            // Blank again, so that the next shape is judged alone.
            run({"DELETE", c.number, "LOGICALDRIVE", "ALL"});
        }
    }
    // The saved file itself plays, and makes the logical drives again.
    void playsWhole()
    {
        EXPECT_EQ(0, play(saved, false).exitCode) << readWholeFile(folder + "play.log");
        for (const SavedController& c : controllers)
            EXPECT_NE(std::string::npos, logicalDrives(c).find("Logical Device Number")) << c.family;
    }

    std::unique_ptr<Sim::Environment> sim;
    Sim::Machines::BuiltMachine machine;
    std::string folder;
    std::string saved;
    std::vector<SavedController> controllers;
};

TEST_F(SavedFileShapes, OnAMachineOfEachFamilysControllerNothingIsMade)
{
    savedThenBlank("large-8", {controllerOf("framework", 0, true), controllerOf("firmware API", 1, false)});
    eachShapeIsRefused();
}

TEST_F(SavedFileShapes, OnAFrameworkControllerBehindItsDriverNothingIsMade)
{
    savedThenBlank("framework-aac", {controllerOf("framework", 0, true)});
    eachShapeIsRefused();
}

TEST_F(SavedFileShapes, OnAMixedMachineNothingIsMade)
{
    savedThenBlank("mixed", {controllerOf("framework", 0, true, true), controllerOf("firmware API", 1, false, true)});
    eachShapeIsRefused();
}

// A setting the playback makes the configuration of: where it stands in
// the controller's text, its name, and values out of the range the
// writer writes.
struct Setting {
    const char* what;
    std::function<Line(const std::string&, const SavedController&)> where;
    const char* name;
    std::vector<std::string> outOfRange;
    // Where the writer writes it (on every controller when not given).
    std::function<bool(const std::string&, const SavedController&)> applies = {};
    // Held to its values where it is given: a file without it plays as
    // files without it played before.
    bool valuesOnly = false;
    // Out of range on a framework-family controller alone.
    std::vector<std::string> outOfRangeOnFramework = {};
};

const std::vector<Setting>& settings()
{
    auto controller = [](const std::string& t, const SavedController& c) {
        return lineOf(t, t.find(c.start), c.start);
    };
    auto logicalDrive = [](const std::string& t, const SavedController& c) {
        return lineOf(t, t.find(c.start), "<LogicalDrive ");
    };
    auto member = [](const std::string& t, const SavedController& c) { return firstMember(t, c, memberOwner(c)); };
    auto memberDrive = [](const std::string& t, const SavedController& c) {
        return driveOf(t, c, firstMember(t, c, memberOwner(c)));
    };
    static const std::vector<Setting> all = {
        {"the controller's number", controller, "controllerID", {"0x1", "1abc", "-1"}},
        // 3: a level neither family has a layout for; 17: RAID 60, of
        // fewer members than eight.
        {"a logical drive's level", logicalDrive, "raidLevel", {"-1", "24", "5x", "0x5", "3", "17"}},
        // The writer writes no size below 1 MB: 0 is the whole free space.
        {"a logical drive's size",
         logicalDrive,
         "size",
         {"-0.5", "-0.4", "-1e-3", "-0", "+1e3", "0", "0.4", ".5", "5e-1", "1e-3", "+0", "00"}},
        // The firmware API reads a size in MB, GB or TB, the framework
        // family in MB alone.
        {"a logical drive's size unit", logicalDrive, "sizeUnit", {"PB", "KB"}, {}, false, {"GB", "TB"}},
        // Those of the first logical drives, a firmware-API RAID 5 and a
        // framework mirror, are powers of two from 4 (8 on the framework)
        // to 1024.
        {"a logical drive's stripe",
         logicalDrive,
         "stripeSize",
         {"-1", "4294967296", "256k", "0", "1", "2", "3", "255", "2048"},
         {},
         false,
         {"4"}},
        {"a spare's state", spareLine, "state", {"0x4", "-1", "4294967296", "1e30"}},
        {"a spare's type", spareLine, "spareType", {"-1", "3", "5", "2.0"}},
        {"a spare's owners", spareLine, "assignedTo", {"0x0", "-1"}},
        {"a member's drive", member, "deviceID", {"0x0"}},
        {"a member's chunk", member, "chunkID", {"-1"}},
        // Anything but "true" would be played as false, a cache setting
        // out of range sent as on or off.
        {"a drive's JBOD state", memberDrive, "jbod", {"True", "1", "yes"}},
        {"a drive's write cache", memberDrive, "writeCacheEnable", {"-1", "5", "0x1"}},
        {"a drive's write cache support", memberDrive, "writeCacheEnableSupported", {"True", "1"}},
        // The settings the playback sends to the controller, or makes a
        // logical drive with.
        {"the controller's alarm state", controller, "alarmState", {"-1", "5", "0x1"}},
        // Removed, it would switch the controller to mode 0.
        {"the controller's mode", controller, "functionalMode", {"-1", "6"}},
        // Minutes of the day and drives spun up at once: -1 would be sent
        // as 4294967295.
        {"the controller's stay-awake start", controller, "pmStayAwakeStart", {"-1", "1441"}},
        {"the controller's stay-awake stop", controller, "pmStayAwakeStop", {"-1", "1441"}},
        {"the controller's internal spin-up limit", controller, "pmSpinupLimitInternal", {"-1", "21"}},
        {"the controller's external spin-up limit", controller, "pmSpinupLimitExternal", {"-1", "21"}},
        // Played as on otherwise.
        {"the controller's automatic failover", controller, "automaticFailOver", {"0", "yes", "False"}},
        // Made a default, or sent wrapped or as another value.
        {"the controller's default task priority", controller, "defaultLDTaskPriority", {"-1", "3", "abc"}},
        {"the controller's performance mode", controller, "performanceMode", {"abc", "0x1", "4294967296"}, {}, false,
         {"5", "-1"}},
        {"the controller's cache preservation", controller, "ddrCachePreservationEnabled", {"", "yes", "1", "enabled"}, {}, true},
        {"the controller's stay-awake days", controller, "pmStayAwakeDays", {"-1", "128", "0x1"}, {}, true},
        {"the controller's drive write cache policy",
         controller,
         "globalPhysicalDevicesWriteCachePolicy",
         {"-1", "256", "1.0"},
         {},
         true},
        {"the controller's link rate", controller, "globalMaxSASPhyLinkRate", {"-1", "256"}, {}, true},
        {"the controller's copy-back", controller, "copyBackEnabled", {"1", "yes"}, {}, true},
        // The framework family's parameters, sent after its logical drives
        // were made: a value its controller does not take is refused there.
        {"the controller's expand priority", controller, "expandPriority", {"-1", "3", "5", "0x1"}, onFramework},
        {"the controller's rebuild priority", controller, "rebuildPriority", {"-1", "5"}, onFramework},
        {"the controller's consistency check mode", controller, "consistencyCheckMode", {"-1", "4"}, onFramework},
        // -1 would be sent as a delay of 30 with mode 1.
        {"the controller's consistency check delay", controller, "consistencyCheckDelay", {"-1", "65536"}, onFramework},
        {"the controller's prompt timeout", controller, "postPromptTimeout", {"-1", "256"}, onFramework},
        {"the controller's monitoring delay", controller, "monitorAndPerformanceDelay", {"-1", "65536"}, onFramework},
        // Anything but "true" would be played as false.
        {"the controller's elevator sort", controller, "elevatorSort", {"", "yes", "True", "1"}, onFramework},
        {"the controller's inconsistency notification",
         controller,
         "consistencyCheckInconsistencyNotification",
         {"", "yes", "0"},
         onFramework},
        {"the controller's wait for cache room", controller, "waitForCacheRoom", {"no"}, onFramework},
        {"the controller's queue depth", controller, "queueDepth", {"-2", "3", "64"}, onFramework},
        {"the controller's latency", controller, "latency", {"-1", "7"}, onFramework},
        // The shares add up to 100, in steps of 5.
        {"the controller's read cache share",
         controller,
         "readCachePercentage",
         {"60", "3", "101", "0.4", "0x10", "4294967296", ""},
         onFramework},
        {"the controller's write cache share", controller, "writeCachePercentage", {"60", "101", "-5"}, onFramework},
        {"a logical drive's initialisation", logicalDrive, "initMethod", {"0", "3"}, {}, true},
        // Removed, it would be made Disabled.
        {"a logical drive's read cache", logicalDrive, "readCacheSetting", {"-1", "3", "7", " 5"}, onFirmwareApi},
        {"a logical drive's write cache", logicalDrive, "writeCacheSetting", {"-1", "4", "7", " 5"}, onFirmwareApi},
        // Made as 0 otherwise.
        {"a logical drive's task priority", logicalDrive, "taskPriority", {"abc", "0.4", "4294967296", "3", "-1"}},
        {"a framework logical drive's read cache", logicalDrive, "readCacheSetting", {"-1", "3"}, onFramework, true},
        // Made disabled, or with a policy the controller refuses after the
        // logical drives before were made.
        {"a logical drive's SSD read cache", logicalDrive, "TembraPreferredSetting", {"-1", "abc", "4294967296"}},
        {"a logical drive's SSD write cache", logicalDrive, "TembraWriteCachePreferredSetting", {"-1", "2x"}},
        {"a logical drive's SSD write policy", logicalDrive, "TembraWriteCachePolicySetting", {"-9", "0x1"}},
    };
    return all;
}

// `name` with its first letter in the other case.
std::string otherCase(std::string name)
{
    name[0] = static_cast<char>(std::islower(static_cast<unsigned char>(name[0])) ? std::toupper(name[0])
                                                                                 : std::tolower(name[0]));
    return name;
}

// Each setting of each controller of the machine's own file removed,
// renamed in another letter case, and given each value out of range: the
// file is refused with nothing made (a default in its place would make a
// RAID 0, the whole free space, no spare, a member left out).
TEST_F(SavedFileShapes, ASettingRemovedRenamedOrOutOfRangeIsRefused)
{
    savedThenBlank("mixed", {controllerOf("framework", 0, true, true), controllerOf("firmware API", 1, false, true)});
    for (const SavedController& at : controllers) {
        for (const Setting& setting : settings()) {
            if (setting.applies && !setting.applies(saved, at))
                continue;
            const Line line = setting.where(saved, at);
            const std::string given = " " + std::string(setting.name) + "=\"";
            const std::string value = valueIn(saved, line, setting.name);
            std::vector<std::pair<std::string, std::string>> edits;
            if (!setting.valuesOnly)
                edits = {
                    {"removed", withoutAttribute(saved, line, setting.name)},
                    {"renamed", inLine(saved, line, given, " " + otherCase(setting.name) + "=\"")},
                };
            std::vector<std::string> bads = setting.outOfRange;
            if (at.framework)
                bads.insert(bads.end(), setting.outOfRangeOnFramework.begin(), setting.outOfRangeOnFramework.end());
            for (const std::string& bad : bads)
                edits.emplace_back(bad, inLine(saved, line, given + value + "\"", given + bad + "\""));
            for (const auto& [how, text] : edits) {
                SCOPED_TRACE(std::string(at.family) + ": " + setting.what + " " + how);
                ASSERT_NE(text, saved);
                refusedWithNothingMade(text, false);
            }
        }
    }
    playsWhole();
}

// ---- What the live controller the file is played on cannot take ----

// `text` with attribute `name` of `line` given the value `value`.
std::string valueGiven(const std::string& text, const Line& line, const std::string& name, const std::string& value)
{
    return inLine(text, line, " " + name + "=\"" + valueIn(text, line, name) + "\"", " " + name + "=\"" + value + "\"");
}

Line controllerLine(const std::string& t, const SavedController& c) { return lineOf(t, t.find(c.start), c.start); }

// The lines of the first two logical drives of controller `c`.
std::pair<Line, Line> firstTwoLogicalDrives(const std::string& t, const SavedController& c)
{
    const Line first = lineOf(t, t.find(c.start), "<LogicalDrive ");
    return {first, lineOf(t, lineOf(t, first.at, "</LogicalDrive>").at, "<LogicalDrive ")};
}

bool holdsTwoLogicalDrives(const std::string& t, const SavedController& c)
{
    const std::string text = controllerText(t, c);
    return text.find("<LogicalDrive ") != text.rfind("<LogicalDrive ");
}

// Controller settings the simulated controllers report they cannot take:
// none has an alarm (each reports "not available"), none offers another
// functional mode or copy back (the framework family's setters take
// none). Refused after the controllers before were made, and under FORCE
// ALL passed over with the setting left as it was.
const std::vector<Shape>& unofferedSettings()
{
    static const std::vector<Shape> all = [] {
        std::vector<Shape> rows;
        auto setTo = [](const char* name, const std::string& value) {
            return [name, value](const std::string& t, const SavedController& c) {
                return valueGiven(t, controllerLine(t, c), name, value);
            };
        };
        for (const char* state : {"1", "2", "3"})
            rows.push_back({"an alarm state of a controller that has none", setTo("alarmState", state)});
        for (const char* mode : {"1", "2", "3", "5"})
            rows.push_back({"a functional mode the controller does not offer", setTo("functionalMode", mode)});
        rows.push_back({"copy back the controller does not offer", setTo("copyBackEnabled", "true")});
        return rows;
    }();
    return all;
}

// The drives and logical drives the live controller cannot make as the
// file says, found when they were made: a JBOD of a drive the file puts
// in a logical drive or as a spare (the framework family makes no JBOD),
// a framework dedicated spare of an array whose logical drives are none
// fault tolerant, a firmware-API member moved onto the record of another
// logical drive's member (it would be made in that one's space, and that
// one refused), a framework logical drive's sectors per track other than
// the family makes (32 or 63).
const std::vector<Shape>& unmadeOnTheLiveController()
{
    auto sectorsPerTrack = [](const std::string& t, const SavedController& c) {
        return lineOf(t, t.find(c.start), "<LogicalDrive ");
    };
    static const std::vector<Shape> all = {
        {"a member made a JBOD",
         [](const std::string& t, const SavedController& c) {
             return valueGiven(t, driveOf(t, c, firstMember(t, c, memberOwner(c))), "jbod", "true");
         }},
        {"a spare made a JBOD",
         [](const std::string& t, const SavedController& c) { return valueGiven(t, spareLine(t, c), "jbod", "true"); },
         true},
        {"a framework RAID 1 made RAID 0 with its array's dedicated spare",
         [](const std::string& t, const SavedController& c) {
             return valueGiven(t, lineOf(t, t.find(c.start), " raidLevel=\"1\""), "raidLevel", "0");
         },
         true,
         [](const std::string& t, const SavedController& c) {
             return c.framework && controllerText(t, c).find(" raidLevel=\"1\"") != std::string::npos;
         }},
        {"a member moved onto the record another logical drive's member is on",
         [](const std::string& t, const SavedController& c) {
             const auto drives = firstTwoLogicalDrives(t, c);
             const Line theirs = lineOf(t, drives.second.at, "<Chunk ");
             std::string edited = t;
             for (const char* name : {"chunkID", "deviceID", "channelID"})
                 edited = valueGiven(edited, lineOf(edited, drives.first.at, "<Chunk "), name, valueIn(t, theirs, name));
             return edited;
         },
         false,
         [](const std::string& t, const SavedController& c) { return !c.framework && holdsTwoLogicalDrives(t, c); }},
        {"a framework logical drive's sectors per track removed",
         [=](const std::string& t, const SavedController& c) {
             return withoutAttribute(t, sectorsPerTrack(t, c), "sectorsPerTrack");
         },
         false, onFramework},
        {"a framework logical drive's sectors per track renamed",
         [=](const std::string& t, const SavedController& c) {
             return inLine(t, sectorsPerTrack(t, c), " sectorsPerTrack=", " SectorsPerTrack=");
         },
         false, onFramework},
        {"a framework logical drive's sectors per track empty",
         [=](const std::string& t, const SavedController& c) {
             return valueGiven(t, sectorsPerTrack(t, c), "sectorsPerTrack", "");
         },
         false, onFramework},
        {"a framework logical drive's sectors per track other than the family makes",
         [=](const std::string& t, const SavedController& c) {
             return valueGiven(t, sectorsPerTrack(t, c), "sectorsPerTrack", "16");
         },
         false, onFramework},
    };
    return all;
}

TEST_F(SavedFileShapes, SettingsTheLiveControllersDoNotOfferAreRefused)
{
    savedThenBlank("mixed", {controllerOf("framework", 0, true, true), controllerOf("firmware API", 1, false, true)});
    eachShapeIsRefused(unofferedSettings());
}

TEST_F(SavedFileShapes, WhatAMixedMachineCannotMakeIsRefused)
{
    savedThenBlank("mixed", {controllerOf("framework", 0, true, true), controllerOf("firmware API", 1, false, true)});
    eachShapeIsRefused(unmadeOnTheLiveController());
}

TEST_F(SavedFileShapes, WhatAFirmwareApiAdapterInACageCannotMakeIsRefused)
{
    savedThenBlank("firmware-cage", {controllerOf("firmware API", 0, false, true)});
    eachShapeIsRefused(unmadeOnTheLiveController());
}

TEST_F(SavedFileShapes, WhatAFrameworkControllerBehindItsDriverCannotMakeIsRefused)
{
    savedThenBlank("framework-aac", {controllerOf("framework", 0, true)});
    eachShapeIsRefused(unmadeOnTheLiveController());
}

TEST_F(SavedFileShapes, WhatAMachineOfEachFamilysControllerCannotMakeIsRefused)
{
    savedThenBlank("large-8", {controllerOf("framework", 0, true), controllerOf("firmware API", 1, false)});
    eachShapeIsRefused(unmadeOnTheLiveController());
}

// A RAID volume CREATE made of two RAID 0 logical drives of four drives
// each, saved: legs of a level CREATE does not put in a volume (RAID 10), or
// named longer than the adapter keeps (the leg is made under the cut name
// and the volume finds no leg of the whole one), are refused with nothing
// made; the file itself plays.
TEST_F(SavedFileShapes, ARaidVolumesLegsCreateWouldNotMakeAreRefused)
{
    savedThenBlank("firmware-cage", {controllerOf("firmware API", 0, false)});
    ASSERT_EQ(0, run({"CREATE", "1", "LOGICALDRIVE", "NAME", "LegA", "20000", "0", "0", "0", "0", "1", "0", "2", "0", "3"})
                     .exitCode);
    ASSERT_EQ(0, run({"CREATE", "1", "LOGICALDRIVE", "NAME", "LegB", "20000", "0", "0", "4", "0", "5", "0", "6", "0", "7"})
                     .exitCode);
    ASSERT_EQ(0, run({"CREATE", "1", "LOGICALDRIVE", "RVOLUME", "0", "1"}).exitCode);
    ASSERT_EQ(0, run({"SAVECONFIG", folder + "saved.xml", folder + "save.log"}).exitCode);
    saved = readWholeFile(folder + "saved.xml");
    ASSERT_EQ(0, run({"DELETE", "1", "LOGICALDRIVE", "ALL"}).exitCode);
    // Each leg's lines, as CREATE named them.
    auto eachLeg = [this](const std::function<std::string(const std::string&, const Line&, const std::string&)>& edit) {
        std::string edited = saved;
        for (const char* leg : {"LegA", "LegB"})
            edited = edit(edited, lineOf(edited, 0, "=\"" + std::string(leg) + "\""), leg);
        return edited;
    };
    const std::vector<std::pair<const char*, std::string>> edits = {
        {"legs of RAID 10",
         eachLeg([](const std::string& t, const Line& line, const std::string&) {
             return valueGiven(t, line, "raidLevel", "9");
         })},
        {"legs named with 17 characters",
         eachLeg([](const std::string& t, const Line& line, const std::string& leg) {
             std::string edited = t;
             for (const char* name : {"name", "logicalName"})
                 if (t.substr(line.at, line.size).find(" " + std::string(name) + "=\"") != std::string::npos)
                     edited = valueGiven(edited, line, name, "Logical Drive " + leg.substr(3) + "00");
             return edited;
         })},
    };
    for (const auto& [what, text] : edits) {
        ASSERT_NE(text, saved) << what;
        for (bool forced : {false, true}) {
            SCOPED_TRACE(std::string(what) + (forced ? ", FORCE ALL" : ""));
            refusedWithNothingMade(text, forced);
        }
    }
    playsWhole();
}

// A controller that publishes no queue depth saves -1, none of a rebuild
// priority 4: played on one that reports a value, neither is sent (the
// setter would refuse it after the logical drives were made), and the
// controller keeps its own.
TEST_F(SavedFileShapes, ASavedValueNotReportedIsNotSent)
{
    savedThenBlank("mixed", {controllerOf("framework", 0, true, true), controllerOf("firmware API", 1, false, true)});
    const SavedController& framework = controllers.front();
    struct NotReported {
        const char* name;
        const char* value;
        const char* shown; // the line of GETCONFIG that shows it
    };
    for (const NotReported& setting : {NotReported{"queueDepth", "-1", "Queue Depth"},
                                       NotReported{"rebuildPriority", "4", "Rebuild Priority"}}) {
        SCOPED_TRACE(setting.name);
        const std::string text = valueGiven(saved, controllerLine(saved, framework), setting.name, setting.value);
        ASSERT_NE(text, saved);
        auto shown = [&] {
            const std::string out = run({"GETCONFIG", framework.number, "AD"}).out;
            const Line line = lineOf(out, 0, setting.shown);
            return out.substr(line.at, line.size);
        };
        const std::string before = shown();
        EXPECT_EQ(0, play(text, false).exitCode);
        const std::string log = readWholeFile(folder + "play.log");
        EXPECT_EQ(std::string::npos, log.find("apply action failed")) << log;
        EXPECT_EQ(before, shown());
        // The file played whole; blank again for the next one.
        for (const SavedController& c : controllers) {
            const bool made = logicalDrives(c).find("Logical Device Number") != std::string::npos;
            EXPECT_TRUE(made) << c.family;
            if (made)
                run({"DELETE", c.number, "LOGICALDRIVE", "ALL"});
        }
    }
}

} // namespace
