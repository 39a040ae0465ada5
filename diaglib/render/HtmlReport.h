// The HTML fragment of a report: a table per device with its caption path,
// links to its sections and attached devices, and the rows of its sections,
// properties, structure tables and status messages, for a viewer page that
// supplies the styles, icons and scroll functions.
#pragma once

#include "common/streams/OutputStream.h"
#include "diaglib/report/Property.h"

#include <string>

namespace KVXSDL_PRIVATE {

void getHTML(Common::OutputStream& stream, PropertyPtr node, unsigned depth);
// Extends `path` with the top link and the links of the node's ancestors.
void htmlDevicePath(PropertyPtr node, std::string& path, const char* separator);
void WriteChildDeviceLinks(PropertyPtr device, Common::OutputStream& stream);
// The link that scrolls to a device: its id in the script call, the link
// text as given (already markup).
std::string deviceLink(const std::string& attributes, const std::string& id, const std::string& text);
// The status icon of a severity: an image URL that carries the image
// itself, so that it shows wherever the fragment is placed.
const char* severityIcon(const std::string& severity);

} // namespace KVXSDL_PRIVATE
