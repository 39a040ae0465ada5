// The render dispatch of a report tree and the report-level frames: the
// HTML information table with the top-level controllers and the
// consolidated error report, the text headings and device summary, the
// wear report's text frame and the outer frame of its JSON.
#include "diaglib/render/HtmlReport.h"
#include "diaglib/render/RenderEscaping.h"
#include "diaglib/render/RenderOutput.h"
#include "diaglib/render/TextReport.h"
#include "diaglib/report/Property.h"
#include "diaglib/report/ReportVocabulary.h"
#include "diaglib/render/PropertyChildren.h"

#include <string>
#include <vector>

namespace KVXSDL_PRIVATE {

namespace {

using Escape::htmlText;

constexpr const char* kSpacerRow = "<tr><td colspan=\"2\" height=\"15px;\"></td></tr>";
constexpr const char* kControllersCaption = "<tr class=\"captionRow\"><th colspan=\"2\">Top-Level Controller(s)</th></tr>";
constexpr const char* kScrollTitle = " title=\"Click to scroll to this device\" ";

// Header entries carry no marketing name; devices do.
void split(const Property& root, Children& entries, Children& devices)
{
    for (auto it = root.beginChild(); it != root.endChild(); ++it)
        ((*it)->getAttribute(ReportKey::MarketingName).empty() ? entries : devices).push_back(*it);
}

Children errorsOf(const PropertyPtr& device)
{
    Children found;
    for (auto it = device->beginChild(); it != device->endChild(); ++it)
        if ((*it)->name() == ReportNode::Errors)
            found.push_back(*it);
    return found;
}

void htmlFrame(Common::OutputStream& stream, const Property& root)
{
    if (root.beginChild() == root.endChild())
        return;
    Children entries, devices;
    split(root, entries, devices);
    write(stream, "<table id=\"KWTReportTop\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\" "
                  "class=\"dataTable\"><caption>Diagnostic Report Information</caption>");
    for (const PropertyPtr& entry : entries)
        write(stream, "<tr><td width=\"20%\">" + htmlText(entry->getAttribute(ReportKey::Id)) +
                          "</td><td width=\"80%\">" + htmlText(entry->getAttribute(ReportKey::Value)) + "</td></tr>");
    write(stream, kSpacerRow);
    if (devices.empty()) {
        write(stream, std::string(kControllersCaption) +
                          "<tr><td colspan=\"2\">No supported controllers were detected</td></tr>");
    } else {
        write(stream, kControllersCaption);
        std::string errorText;
        int n = 0;
        for (const PropertyPtr& device : devices) {
            const std::string icon = "controllerIcon" + std::to_string(n++);
            const std::string name = device->getAttribute(ReportKey::MarketingName);
            const std::string id = device->getAttribute(ReportKey::Id);
            const bool controller = device->getAttribute(ReportKey::DeviceType) == "ArrayController";
            write(stream, "<tr><td colspan=\"2\">&#160;<script language=\"javascript\">AddFilterToIcon(\"" + icon +
                              "\", \"" + (controller ? "images/ctrl20.png" : "images/vorndevice20.png") +
                              "\", 20, 20);</script><span id=\"" + icon + "\"></span>&#160;&#160;" +
                              deviceLink("", id, htmlText(name)) + "</td></tr>");
            for (const PropertyPtr& errors : errorsOf(device)) {
                for (const PropertyPtr& message : childrenOf(errors)) {
                    // Every device node has its error node: the report
                    // starts with the first message.
                    if (errorText.empty())
                        errorText = "<tr class=\"captionRow\"><th colspan=\"2\">Consolidated Error Report</th></tr>";
                    const std::string raisedBy = message->getAttribute(ReportKey::MarketingName);
                    errorText += "<tr><td nowrap>";
                    if (raisedBy != name)
                        errorText += deviceLink(kScrollTitle, id, htmlText(name)) + " : ";
                    errorText += deviceLink(kScrollTitle, message->getAttribute(ReportKey::Id), htmlText(raisedBy)) +
                                 "</td><td><span><img align=\"absmiddle\" style=\"border:none;height:12px;width:12px;\" "
                                 "src=\"" +
                                 severityIcon(message->getAttribute(ReportKey::Severity)) + "\"/></span>&#160;" +
                                 htmlText(message->getAttribute(ReportKey::Message)) + "</td></tr>";
                }
            }
        }
        write(stream, kSpacerRow);
        if (!errorText.empty())
            write(stream, errorText + kSpacerRow);
    }
    write(stream, "</table>");
    for (const PropertyPtr& device : devices)
        getHTML(stream, device, 0);
}

void textFrame(Common::OutputStream& stream, const Property& root, bool wearReport)
{
    if (root.beginChild() == root.endChild())
        return;
    const auto body = wearReport ? getSSDTextReport : getTextReport;
    Children entries, devices;
    split(root, entries, devices);
    for (const PropertyPtr& entry : entries)
        body(stream, entry, 0);
    write(stream, std::string(kCrLf) + "Device Summary:" + kCrLf);
    std::string errorText;
    for (const PropertyPtr& device : devices) {
        const std::string name = Escape::plainText(device->getAttribute(ReportKey::MarketingName));
        write(stream, "   " + name + kCrLf);
        if (wearReport)
            continue;
        for (const PropertyPtr& errors : errorsOf(device)) {
            for (const PropertyPtr& message : childrenOf(errors)) {
                if (errorText.empty())
                    errorText = std::string("Consolidated Error Report:") + kCrLf;
                const std::string raisedBy = Escape::plainText(message->getAttribute(ReportKey::MarketingName));
                errorText += "   Controller: " + name + kCrLf;
                if (raisedBy != name)
                    errorText += "       Device: " + raisedBy + kCrLf;
                errorText += "      Message: " + Escape::plainText(message->getAttribute(ReportKey::Message)) + kCrLf;
            }
        }
    }
    if (devices.empty())
        write(stream, std::string(kCrLf) + "No supported controllers were detected." + kCrLf);
    else if (!errorText.empty())
        write(stream, kCrLf + errorText);
    write(stream, kCrLf);
    for (const PropertyPtr& device : devices) {
        const std::string title = "Report for " + Escape::plainText(device->getAttribute(ReportKey::MarketingName));
        write(stream, title + kCrLf + std::string(title.size(), '-') + kCrLf);
        body(stream, device, 0);
        write(stream, kCrLf);
    }
}

} // namespace

namespace {

using Renderer = void (*)(Common::OutputStream& stream, const PropertyComposite& root, unsigned depth);

// What each report kind writes in each form; a form without a row writes
// nothing.
struct DispatchRow {
    bool wearReport;
    KVXSDL::EDiagOutputType type;
    Renderer render;
};

constexpr DispatchRow kDispatch[] = {
    {true, KVXSDL::DIAG_OUTPUT_TEXT,
     [](Common::OutputStream& stream, const PropertyComposite& root, unsigned) { textFrame(stream, root, true); }},
    {true, KVXSDL::DIAG_OUTPUT_JSON,
     [](Common::OutputStream& stream, const PropertyComposite& root, unsigned depth) {
         root.getWendleWearGaugeReport(stream, static_cast<int>(depth), 0);
     }},
    {false, KVXSDL::DIAG_OUTPUT_XML,
     [](Common::OutputStream& stream, const PropertyComposite& root, unsigned depth) {
         root.getXML(stream, KVXSDL::DIAG_OUTPUT_XML, false, depth);
     }},
    {false, KVXSDL::DIAG_OUTPUT_HTML,
     [](Common::OutputStream& stream, const PropertyComposite& root, unsigned) { htmlFrame(stream, root); }},
    {false, KVXSDL::DIAG_OUTPUT_TEXT,
     [](Common::OutputStream& stream, const PropertyComposite& root, unsigned) { textFrame(stream, root, false); }},
};

} // namespace

void PropertyComposite::getTextContent(Common::OutputStream& stream, KVXSDL::EDiagOutputType type, bool wearReport,
                                       unsigned depth) const
{
    for (const DispatchRow& row : kDispatch)
        if (row.wearReport == wearReport && row.type == type) {
            row.render(stream, *this, depth);
            return;
        }
}

void PropertyComposite::getContent(Common::OutputStream&, int, unsigned) const {}

void PropertyComposite::getWendleWearGaugeReport(Common::OutputStream& stream, int format, unsigned level) const
{
    const std::string i0(3 * static_cast<std::size_t>(level), ' ');
    const std::string i1 = i0 + "   ";
    const std::string i2 = i1 + "   ";
    write(stream, i0 + "{ " + kCrLf);
    write(stream, i1 + "\"" + ReportNode::WearGaugeReport + "\" : " + kCrLf);
    write(stream, i1 + "{" + kCrLf);
    if (beginChild() != endChild()) {
        auto it = beginChild();
        write(stream, i2);
        getOpenListContent(stream, "MetaPropertyList");
        write(stream, kCrLf + i2 + "[" + kCrLf);
        for (; it != endChild() && (*it)->name() == ReportNode::MetaProperty;) {
            (*it)->getMetaPropertyContent(stream, level + 3);
            if (++it != endChild() && (*it)->name() == ReportNode::MetaProperty)
                write(stream, std::string(", ") + kCrLf);
        }
        write(stream, kCrLf + i2 + "]," + kCrLf);
        write(stream, i2);
        getOpenListContent(stream, "DeviceList");
        write(stream, kCrLf + i2 + "[" + kCrLf);
        for (; it != endChild() && (*it)->name() == ReportNode::Device;) {
            (*it)->getDeviceContent(stream, format, level + 3);
            if (++it != endChild() && (*it)->name() == ReportNode::Device)
                write(stream, std::string(", ") + kCrLf);
        }
        write(stream, kCrLf + i2 + "]" + kCrLf);
    }
    write(stream, i1 + "}" + kCrLf);
    write(stream, i0 + "}");
}

} // namespace KVXSDL_PRIVATE
