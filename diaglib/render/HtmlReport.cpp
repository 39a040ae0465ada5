#include "diaglib/render/HtmlReport.h"

#include "diaglib/render/RenderEscaping.h"
#include "diaglib/render/RenderOutput.h"
#include "diaglib/render/TextReport.h"
#include "diaglib/report/ReportVocabulary.h"
#include "diaglib/render/PropertyChildren.h"

#include <vector>

namespace KVXSDL_PRIVATE {

namespace {

constexpr const char* kPathSeparator = "&#160;&#8594;&#160;";
constexpr const char* kCursor = "<a style=\"cursor:hand;cursor:pointer;\"";
constexpr const char* kRisNote =
    "Not displayed.  Note: The configuration metadata has been captured but it is too large to display in this "
    "application. A complete report, including the metadata, is available by clicking on the \"Save Report\" "
    "button below.";

using Escape::htmlText;

// Alternates over every property and structure row of the process.
bool oddProperty = true;

void openRow(Common::OutputStream& stream)
{
    write(stream, oddProperty ? "<tr class=\"altRowColor\">" : "<tr>");
    oddProperty = !oddProperty;
}

std::string idAndVariation(const PropertyPtr& node)
{
    std::string text = htmlText(node->getAttribute(ReportKey::Id));
    const std::string variation = node->getAttribute(ReportKey::Variation);
    if (!variation.empty())
        text += " (" + htmlText(variation) + ")";
    return text;
}

std::string linkPath(const PropertyPtr& node)
{
    std::string path;
    htmlDevicePath(node, path, kPathSeparator);
    return path;
}

void device(Common::OutputStream& stream, const PropertyPtr& node, unsigned depth)
{
    const std::string id = node->getAttribute(ReportKey::Id);
    write(stream, "<table id=\"" + htmlText(id) +
                      "\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\" class=\"dataTable\">\n");
    write(stream, "<caption>" + linkPath(node) + htmlText(node->getAttribute(ReportKey::MarketingName)) +
                      "</caption>");
    write(stream, "<tr><td nowrap=\"1\" width=\"20%\" align=\"right\">Report Section(s):</td><td colspan=\"2\">");
    const Children children = childrenOf(node);
    bool anySection = false;
    for (const PropertyPtr& child : children) {
        if (child->name() != ReportNode::MetaStructure)
            continue;
        if (anySection)
            write(stream, "<br/>");
        anySection = true;
        write(stream, std::string(kCursor) + " onclick=\"ScrollToKWTReportDeviceSection('" + Escape::scriptString(id) +
                          "','" + Escape::scriptString(child->getAttribute(ReportKey::Id)) + "');\">" +
                          idAndVariation(child) + "</a>");
    }
    if (!anySection)
        write(stream, std::string(kCursor) + ">None<br/></a>");
    write(stream, "</td></tr>");
    Children attached;
    for (const PropertyPtr& child : children)
        if (child->name() == ReportNode::Device)
            attached.push_back(child);
    for (std::size_t i = 0; i < attached.size(); ++i) {
        write(stream, "<tr>");
        if (i == 0)
            write(stream, "<td nowrap=\"1\" align=\"right\" valign=\"top\" rowspan=\"" + std::to_string(attached.size()) +
                              "\">Attached Device(s):</td>");
        write(stream, "<td colspan=\"2\">");
        WriteChildDeviceLinks(attached[i], stream);
        write(stream, "</td></tr>");
    }
    for (const PropertyPtr& child : children)
        getHTML(stream, child, depth);
    write(stream, "</table>");
}

void errors(Common::OutputStream& stream, const PropertyPtr& node)
{
    bool first = true;
    for (const PropertyPtr& message : childrenOf(node)) {
        if (message->name() != ReportNode::Message)
            continue;
        if (first)
            write(stream, "<tr class=\"captionRow\"><th colspan=\"3\">" + linkPath(node) +
                              "Device Error Report</th></tr><tr><th>Device</th><th align=\"left\">Status</th></tr>");
        first = false;
        write(stream, "<tr><td nowrap>" +
                          deviceLink(" title=\"Click to scroll to this device\" ", message->getAttribute(ReportKey::Id),
                                     htmlText(message->getAttribute(ReportKey::MarketingName))) +
                          "</td><td><span><img align=\"absmiddle\" style=\"border:none;height:12px;width:12px;\" src=\"" +
                          severityIcon(message->getAttribute(ReportKey::Severity)) + "\"/></span>&#160;" +
                          htmlText(message->getAttribute(ReportKey::Message)) + "</td></tr>");
    }
}

void section(Common::OutputStream& stream, const PropertyPtr& node, unsigned depth)
{
    write(stream, "<tr class=\"captionRow\" id=\"" + htmlText(node->getAttribute(ReportKey::Id)) +
                      "\"><th colspan=\"3\">" + linkPath(node) + idAndVariation(node) + "</th></tr>\r\n");
    for (const PropertyPtr& child : childrenOf(node))
        getHTML(stream, child, depth);
}

void property(Common::OutputStream& stream, const PropertyPtr& node)
{
    openRow(stream);
    const std::string id = node->getAttribute(ReportKey::Id);
    write(stream, "<td width=\"20%\">" + htmlText(id) + "</td><td width=\"80%\" colspan=\"2\">");
    write(stream, id == "RIS Hex Dump" ? std::string(kRisNote) : htmlText(htmlPropVal(node)));
    write(stream, "</td></tr>");
}

void structure(Common::OutputStream& stream, const PropertyPtr& node)
{
    openRow(stream);
    write(stream, "<td>" + htmlText(node->getAttribute(ReportKey::Id)) + "</td><td colspan=\"2\">");
    const std::string value = htmlPropVal(node);
    if (!value.empty() && value != "empty")
        write(stream, htmlText(value));
    write(stream, "<table cellspacing=\"0\" cellpadding=\"3\" class=\"nestedTable\"><tr class=\"captionRow\">");
    const Children rows = childrenOf(node);
    if (!rows.empty())
        for (const PropertyPtr& cell : childrenOf(rows.front()))
            write(stream, "<th>" + htmlText(cell->getAttribute(ReportKey::Id)) + "</th>");
    write(stream, "</th></tr>");
    for (const PropertyPtr& row : rows) {
        write(stream, "<tr>");
        for (const PropertyPtr& cell : childrenOf(row))
            write(stream, "<td>" + htmlText(htmlPropVal(cell)) + "</td>");
        write(stream, "</tr>");
    }
    write(stream, "</table></td></tr>");
}

} // namespace

std::string deviceLink(const std::string& attributes, const std::string& id, const std::string& text)
{
    const bool spaced = !attributes.empty() && attributes.back() == ' ';
    return std::string(kCursor) + attributes + (spaced ? "" : " ") + "onclick=\"ScrollToKWTReportDevice('" +
           Escape::scriptString(id) + "');\">" + text + "</a>";
}

// The status icons are drawn by the page itself, 12 by 12 pixels, as SVG
// data: the report needs no image file beside it. Critical: a red disc
// with a white cross; warning: an amber triangle with an exclamation mark;
// any other severity: a blue disc with an "i".
const char* severityIcon(const std::string& severity)
{
    if (severity == "Critical")
        return "data:image/svg+xml,%3Csvg%20xmlns='http://www.w3.org/2000/svg'%20width='12'%20height='12'%20"
               "viewBox='0%200%2012%2012'%3E%3Ccircle%20cx='6'%20cy='6'%20r='6'%20fill='%23c81e1e'/%3E"
               "%3Cpath%20d='M3.6%203.6l4.8%204.8M8.4%203.6l-4.8%204.8'%20stroke='%23fff'%20stroke-width='1.7'/%3E"
               "%3C/svg%3E";
    if (severity == "Warning")
        return "data:image/svg+xml,%3Csvg%20xmlns='http://www.w3.org/2000/svg'%20width='12'%20height='12'%20"
               "viewBox='0%200%2012%2012'%3E%3Cpath%20d='M6%20.6L11.6%2011.4H.4z'%20fill='%23f0a000'/%3E"
               "%3Cpath%20d='M6%204.2v3.9M6%209v1.4'%20stroke='%23000'%20stroke-width='1.5'/%3E%3C/svg%3E";
    return "data:image/svg+xml,%3Csvg%20xmlns='http://www.w3.org/2000/svg'%20width='12'%20height='12'%20"
           "viewBox='0%200%2012%2012'%3E%3Ccircle%20cx='6'%20cy='6'%20r='6'%20fill='%231e64c8'/%3E"
           "%3Cpath%20d='M6%205.2v4.4M6%202.6V4'%20stroke='%23fff'%20stroke-width='1.6'/%3E%3C/svg%3E";
}

void htmlDevicePath(PropertyPtr node, std::string& path, const char* separator)
{
    for (PropertyPtr at = node; !at.isNull(); at = at->pParent()) {
        if (!at->hasParent()) {
            path = std::string(kCursor) + " title=\"Scroll to the top of the report\"" +
                   " onclick=\"ScrollToKWTReportTop();\">[ Top ]</a>" + path;
            return;
        }
        if (path.empty())
            path = separator;
        else
            path = separator + deviceLink(" title=\"Click to scroll to this device\"", at->getAttribute(ReportKey::Id),
                                          "[ " + htmlText(at->getAttribute(ReportKey::MarketingName)) + " ]") +
                   path;
    }
}

void WriteChildDeviceLinks(PropertyPtr node, Common::OutputStream& stream)
{
    write(stream, deviceLink("", node->getAttribute(ReportKey::Id),
                             htmlText(node->getAttribute(ReportKey::MarketingName))));
    bool opened = false;
    for (const PropertyPtr& child : childrenOf(node)) {
        if (child->name() != ReportNode::Device)
            continue;
        if (!opened)
            write(stream, "<table style=\"margin-left:60px;border-collapse:collapse;\">");
        opened = true;
        write(stream, "<tr><td style=\"border:none;padding:0px;\">");
        WriteChildDeviceLinks(child, stream);
        write(stream, "</td></tr>");
    }
    if (opened)
        write(stream, "</table>");
}

void getHTML(Common::OutputStream& stream, PropertyPtr node, unsigned depth)
{
    const std::string& name = node->name();
    if (name == ReportNode::Device)
        device(stream, node, depth);
    else if (name == ReportNode::Errors)
        errors(stream, node);
    else if (name == ReportNode::MetaStructure)
        section(stream, node, depth);
    else if (name == ReportNode::MetaProperty)
        property(stream, node);
    else if (name == ReportNode::MetaPropertyStructure)
        structure(stream, node);
}

} // namespace KVXSDL_PRIVATE
