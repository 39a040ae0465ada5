// The line forms of the configuration listings, written to CONFIGOUT
// (nothing while it is null), and the controller facts the printers test.
#pragma once

#include <string>
#include <string_view>

class Adapter;

namespace Listing {

// printf-style formatting into a text.
std::string format(const char* form, ...) __attribute__((format(printf, 1, 2)));
// The digits of a number as "%u" and "%ld" write them, followed by `unit`;
// and the same appended to a text.
std::string decimal(unsigned value, const char* unit = "");
void appendDecimal(std::string& text, unsigned value);
void appendDecimal(std::string& text, long value);

// Writes text unchanged.
void write(std::string_view text);
// "label: value\n" with the label padded to width - 1 at the level.
void line(int level, std::string_view label, std::string_view value, int width = 45);
void line(std::string_view label, std::string_view value);
// The padded label alone and a line end.
void header(int level, std::string_view label, int width = 45);
// Three lines: a rule of three blanks and 56 dashes, the title, the rule.
void subHeader(const char* title);
// "      " and 64 dashes.
void separator();

// The controller's flags and HBA mode: featureOf and isInHbaMode
// (frontend/checks/ControllerChecks.h).
bool volumeMode(Adapter* controller);
// The logical-drive number limit of the controller.
unsigned long logicalDriveLimit(Adapter* controller);

} // namespace Listing
