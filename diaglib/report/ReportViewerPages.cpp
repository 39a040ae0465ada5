#include "diaglib/report/ReportViewerPages.h"

namespace KVXSDL_PRIVATE {

namespace {

// The report frame: one scrolling container sized to the window, and the
// scripts the HTML rendering's links and icons call.
constexpr std::string_view kReportPage = R"PAGE(<!DOCTYPE html>
<html>
<head>
<meta charset="UTF-8">
<title>Controller Diagnostic Report</title>
<style type="text/css">
body { margin: 0; padding: 0; font-family: Arial, Helvetica, sans-serif; font-size: 12px; color: #202020; background: #ffffff; }
#KWT_CONTAINER_AREA { overflow: auto; padding: 8px; box-sizing: border-box; }
table.dataTable { margin-bottom: 16px; border: 1px solid #b0b0b0; }
table.dataTable caption { text-align: left; font-weight: bold; font-size: 13px; padding: 4px 0; }
table.nestedTable { border: 1px solid #d0d0d0; }
tr.captionRow th { font-weight: bold; text-align: left; padding: 3px 4px; background: #e4e8ee; }
tr.altRowColor td { background: #eef1f5; }
td { vertical-align: top; }
a { color: #1a4f8a; }
</style>
<script type="text/javascript">
function KWTContainer() { return document.getElementById("KWT_CONTAINER_AREA"); }
function SizeKWTContainer() {
  var area = KWTContainer();
  if (!area) return;
  area.style.height = window.innerHeight + "px";
  area.style.width = window.innerWidth + "px";
}
function ScrollKWTContainerTo(element) {
  var area = KWTContainer();
  if (!area || !element) return;
  area.scrollTop = element.getBoundingClientRect().top - area.getBoundingClientRect().top + area.scrollTop;
}
function ScrollToKWTReportTop() {
  var area = KWTContainer();
  if (area) area.scrollTop = 0;
}
function ScrollToKWTReportDevice(deviceId) {
  ScrollKWTContainerTo(document.getElementById(deviceId));
}
function ScrollToKWTReportDeviceSection(deviceId, sectionId) {
  var device = document.getElementById(deviceId);
  if (!device) return;
  var marked = device.querySelectorAll("[id]");
  for (var i = 0; i < marked.length; i++) {
    if (marked[i].id === sectionId) { ScrollKWTContainerTo(marked[i]); return; }
  }
  ScrollKWTContainerTo(device);
}
function AddFilterToIcon(parentId, iconFile, iconHeight, iconWidth, iconClass, iconId) {
}
window.onload = SizeKWTContainer;
window.onresize = SizeKWTContainer;
</script>
</head>
<body>
<div id="KWT_CONTAINER_AREA">
<!.DiagHtmlOutput>
</div>
</body>
</html>
)PAGE";

// The wear page: fetches the JSON beside it and draws the report's
// properties and its devices as tables; says so when it cannot.
constexpr std::string_view kWearPage = R"PAGE(<!DOCTYPE html>
<html>
<head>
<meta charset="UTF-8">
<title>Drive Wear Report</title>
<style type="text/css">
body { margin: 8px; font-family: Arial, Helvetica, sans-serif; font-size: 12px; color: #202020; }
table { border-collapse: collapse; margin-bottom: 12px; }
td, th { border: 1px solid #c0c0c0; padding: 3px 6px; text-align: left; vertical-align: top; }
th { background: #e4e8ee; }
h2 { font-size: 14px; margin: 12px 0 4px 0; }
h3 { font-size: 12px; margin: 6px 0 2px 0; }
#WearReportMessage { color: #8a1a1a; }
</style>
<script type="text/javascript">
function WearCell(row, text, header) {
  var cell = document.createElement(header ? "th" : "td");
  cell.textContent = text;
  row.appendChild(cell);
}
function WearValue(value) {
  if (value === null || value === undefined) return "";
  if (typeof value === "object") {
    if (value.value !== undefined) return String(value.value);
    return JSON.stringify(value);
  }
  return String(value);
}
function WearPropertyTable(list) {
  var table = document.createElement("table");
  var head = table.insertRow(-1);
  WearCell(head, "Property", true);
  WearCell(head, "Value", true);
  for (var i = 0; i < list.length; i++) {
    var entry = list[i];
    var row = table.insertRow(-1);
    if (entry && typeof entry === "object" && entry.id !== undefined) {
      WearCell(row, String(entry.id), false);
      WearCell(row, WearValue(entry.value), false);
    } else {
      for (var key in entry) { WearCell(row, key, false); WearCell(row, WearValue(entry[key]), false); }
    }
  }
  return table;
}
function WearDevice(area, device) {
  var block = document.createElement("div");
  block.className = "WearDevice";
  var title = document.createElement("h2");
  title.textContent = (device.marketingName || device.id || "Device");
  block.appendChild(title);
  area.appendChild(block);
  var own = [];
  var sections = [];
  for (var key in device) {
    var value = device[key];
    if (key === "DeviceList" && Array.isArray(value)) continue;
    if (Array.isArray(value)) sections.push([key, value]);
    else own.push({ id: key, value: WearValue(value) });
  }
  block.appendChild(WearPropertyTable(own));
  for (var i = 0; i < sections.length; i++) {
    var caption = document.createElement("h3");
    caption.textContent = sections[i][0];
    block.appendChild(caption);
    block.appendChild(WearPropertyTable(sections[i][1]));
  }
  var below = Array.isArray(device.DeviceList) ? device.DeviceList : [];
  for (var j = 0; j < below.length; j++) WearDevice(area, below[j]);
}
function WearShow(report) {
  var area = document.getElementById("WearReportArea");
  var top = report && report.WendleWearGaugeReport;
  if (!top) throw new Error("no wear report in the file");
  var properties = document.createElement("h2");
  properties.textContent = "Report";
  area.appendChild(properties);
  area.appendChild(WearPropertyTable(top.MetaPropertyList || []));
  var devices = top.DeviceList || [];
  var list = document.createElement("div");
  list.id = "WearDeviceList";
  area.appendChild(list);
  for (var i = 0; i < devices.length; i++) WearDevice(list, devices[i]);
  if (devices.length === 0) list.textContent = "No devices reported.";
}
function WearFail(reason) {
  document.getElementById("WearReportMessage").textContent =
    "The wear report WendleWearGaugeReport.json cannot be shown: " + reason;
}
// A page opened from a file may not read the file beside it: browsers
// refuse the request, with no status and no text.
function WearRefused() {
  var where = window.location.protocol === "file:"
    ? "the browser does not let a page opened from a file (file://) read WendleWearGaugeReport.json beside it"
    : "WendleWearGaugeReport.json could not be read from " + window.location.host;
  WearFail(where + ". Open WendleWearGaugeReport.txt, next to this page, for the same report as text, " +
    "or serve this folder over http (for example with python3 -m http.server) and open this page from there.");
}
function WearLoad() {
  var request = new XMLHttpRequest();
  var done = false;
  request.onreadystatechange = function () {
    if (request.readyState !== 4 || done) return;
    done = true;
    if (request.status === 0 && !request.responseText) { WearRefused(); return; }
    if (request.status !== 200 && request.status !== 0) { WearFail("status " + request.status); return; }
    try { WearShow(JSON.parse(request.responseText)); } catch (e) { WearFail("its contents are no wear report (" + e.message + ")"); }
  };
  try {
    request.open("GET", "WendleWearGaugeReport.json", true);
    request.send();
  } catch (e) { WearRefused(); }
}
window.onload = WearLoad;
</script>
</head>
<body>
<div id="WearReportMessage"></div>
<div id="WearReportArea"></div>
</body>
</html>
)PAGE";

} // namespace

std::string_view ReportViewerPage() { return kReportPage; }
std::string_view WearReportViewerPage() { return kWearPage; }

} // namespace KVXSDL_PRIVATE
