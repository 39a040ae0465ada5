#include "diaglib/render/TextReport.h"

#include "common/streams/DebugLogger.h"
#include "diaglib/render/RenderEscaping.h"
#include "diaglib/render/RenderOutput.h"
#include "diaglib/report/ReportVocabulary.h"
#include "diaglib/render/PropertyChildren.h"

#include <algorithm>
#include <vector>

namespace KVXSDL_PRIVATE {

namespace {

constexpr unsigned long kValueColumn = 40;
constexpr unsigned long kWrapWidth = 160;
constexpr unsigned kIndent = 3;
constexpr const char* kTitleSeparator = " : ";

void writeText(Common::OutputStream& stream, const std::string& text) { write(stream, Escape::plainText(text)); }

void padded(Common::OutputStream& stream, const std::string& text, std::size_t width)
{
    writeText(stream, text);
    writeSpaces(stream, width > text.size() ? width - text.size() : 0);
}

void logSkipped(const PropertyPtr& node)
{
    Common::DebugLogger::LogCommand("Plain text generator property name undefined: %s", node->name().c_str());
}

// An empty line, the title, an empty line.
void sectionTitle(Common::OutputStream& stream, const PropertyPtr& node, const std::string& start)
{
    std::string title = start;
    devicePath(node, title, kTitleSeparator);
    write(stream, kCrLf);
    writeText(stream, title);
    write(stream, kCrLf);
    write(stream, kCrLf);
}

// Indent, the node's id and the blanks up to its value column, which it
// answers.
unsigned long nameLine(Common::OutputStream& stream, const PropertyPtr& node, unsigned depth)
{
    const std::string name = node->getAttribute(ReportKey::Id);
    const unsigned long start = kIndent * depth + name.size();
    const unsigned long pad = start < kValueColumn ? kValueColumn - start : 1;
    writeSpaces(stream, kIndent * depth);
    writeText(stream, name);
    writeSpaces(stream, pad);
    return start + pad;
}

void propertyLine(Common::OutputStream& stream, const PropertyPtr& node, unsigned depth)
{
    const unsigned long column = nameLine(stream, node, depth);
    outputTextValueLine(stream, Escape::plainText(htmlPropVal(node)), kCrLf, column, kWrapWidth);
    write(stream, kCrLf);
}

void errorTable(Common::OutputStream& stream, const PropertyPtr& errors)
{
    const Children messages = childrenOf(errors);
    if (messages.empty())
        return;
    sectionTitle(stream, errors, "Device Error Report");
    const char* headings[] = {"Device", "Severity", "Error"};
    const char* keys[] = {ReportKey::MarketingName, ReportKey::Severity, ReportKey::Message};
    std::size_t widths[3];
    for (int column = 0; column < 3; ++column) {
        widths[column] = std::string(headings[column]).size();
        for (const PropertyPtr& message : messages)
            widths[column] = std::max(widths[column], message->getAttribute(keys[column]).size());
    }
    for (int column = 0; column < 3; ++column)
        padded(stream, headings[column], widths[column] + 1);
    write(stream, kCrLf);
    for (std::size_t width : widths) {
        write(stream, std::string(width, '-'));
        writeSpaces(stream, 1);
    }
    write(stream, kCrLf);
    for (const PropertyPtr& message : messages) {
        padded(stream, message->getAttribute(keys[0]), widths[0] + 1);
        padded(stream, message->getAttribute(keys[1]), widths[1] + 1);
        writeText(stream, message->getAttribute(keys[2]));
        write(stream, kCrLf);
    }
    write(stream, kCrLf);
}

void structureTable(Common::OutputStream& stream, const PropertyPtr& node, unsigned depth)
{
    const unsigned long column = nameLine(stream, node, depth);
    const std::string value = htmlPropVal(node);
    if (!value.empty() && value != "empty") {
        outputTextValueLine(stream, Escape::plainText(value), kCrLf, column, kWrapWidth);
        write(stream, kCrLf);
        writeSpaces(stream, column);
    }
    const Children rows = childrenOf(node);
    if (!rows.empty()) {
        // Columns in the order their ids are first met.
        std::vector<std::string> ids;
        std::vector<std::size_t> widths;
        for (const PropertyPtr& row : rows)
            for (const PropertyPtr& cell : childrenOf(row)) {
                const std::string id = cell->getAttribute(ReportKey::Id);
                auto at = std::find(ids.begin(), ids.end(), id);
                if (at == ids.end()) {
                    ids.push_back(id);
                    widths.push_back(id.size());
                    at = ids.end() - 1;
                }
                std::size_t& width = widths[static_cast<std::size_t>(at - ids.begin())];
                width = std::max(width, htmlPropVal(cell).size());
            }
        for (std::size_t i = 0; i < ids.size(); ++i)
            padded(stream, ids[i], widths[i] + 1);
        write(stream, kCrLf);
        const unsigned long lead = column - kIndent * depth;
        writeSpaces(stream, kIndent * depth);
        writeSpaces(stream, lead);
        for (std::size_t width : widths) {
            write(stream, std::string(width, '-'));
            writeSpaces(stream, 1);
        }
        write(stream, kCrLf);
        for (const PropertyPtr& row : rows) {
            writeSpaces(stream, kIndent * depth);
            writeSpaces(stream, lead);
            const Children cells = childrenOf(row);
            for (std::size_t i = 0; i < ids.size(); ++i) {
                // The later of two cells with one id is shown.
                PropertyPtr shown;
                for (const PropertyPtr& cell : cells)
                    if (cell->getAttribute(ReportKey::Id) == ids[i])
                        shown = cell;
                if (shown.isNull())
                    writeSpaces(stream, widths[i] + 1);
                else
                    padded(stream, htmlPropVal(shown), widths[i] + 1);
            }
            write(stream, kCrLf);
        }
    }
    write(stream, kCrLf);
}

// The diagnostic report writes every section and the error tables; the
// wear report only its wear-related sections.
void writeNode(Common::OutputStream& stream, const PropertyPtr& node, unsigned depth, bool wearReport)
{
    const std::string& name = node->name();
    const std::string id = node->getAttribute(ReportKey::Id);
    const bool wearSection = id == "Wendle Wear Gauge" || id == "Physical Drive Info";
    if (name == ReportNode::MetaStructure && (!wearReport || wearSection)) {
        sectionTitle(stream, node, "");
        for (const PropertyPtr& child : childrenOf(node))
            writeNode(stream, child, depth + 1, wearReport);
    } else if (name == ReportNode::Errors && !wearReport) {
        errorTable(stream, node);
    } else if (name == ReportNode::MetaProperty) {
        propertyLine(stream, node, depth);
    } else if (name == ReportNode::MetaPropertyStructure) {
        structureTable(stream, node, depth);
    } else if (name == ReportNode::Device) {
        for (const PropertyPtr& child : childrenOf(node))
            writeNode(stream, child, depth, wearReport);
    } else {
        logSkipped(node);
    }
}

} // namespace

std::string htmlPropVal(PropertyPtr node)
{
    const std::string value = node->getAttribute(ReportKey::Value);
    if (value.empty())
        return "empty";
    const std::string meaning = node->getAttribute(ReportKey::MetaValue);
    return meaning.empty() ? value : meaning + " (" + value + ")";
}

void devicePath(PropertyPtr node, std::string& path, const char* separator)
{
    for (PropertyPtr at = node; !at.isNull(); at = at->hasParent() ? at->pParent() : PropertyPtr()) {
        if (path.empty()) {
            path = at->getAttribute(ReportKey::Id);
            const std::string variation = at->getAttribute(ReportKey::Variation);
            if (!variation.empty())
                path += " (" + variation + ")";
        } else {
            const std::string name = at->getAttribute(ReportKey::MarketingName);
            if (!name.empty())
                path = name + separator + path;
        }
    }
}

void outputTextValueLine(Common::OutputStream& stream, const std::string& text, const std::string& lineEnd,
                         unsigned long column, unsigned long width)
{
    if (column + text.size() <= width || column >= width) {
        write(stream, text);
        return;
    }
    const std::size_t room = width - column;
    std::size_t at = 0;
    bool first = true;
    while (text.size() - at > room) {
        const std::string piece = text.substr(at, room);
        const std::size_t blank = piece.rfind(' ');
        if (!first)
            writeSpaces(stream, column);
        if (blank == std::string::npos || blank < 2) {
            write(stream, piece);
            at += room;
        } else {
            write(stream, piece.substr(0, blank));
            at += blank + 1;
        }
        write(stream, lineEnd);
        first = false;
    }
    if (at >= text.size())
        return;
    writeSpaces(stream, column);
    write(stream, text.substr(at));
}

void getTextReport(Common::OutputStream& stream, PropertyPtr node, unsigned depth)
{
    writeNode(stream, node, depth, false);
}

void getSSDTextReport(Common::OutputStream& stream, PropertyPtr node, unsigned depth)
{
    writeNode(stream, node, depth, true);
}

} // namespace KVXSDL_PRIVATE
