// Expanding a monitoring message template of the controller's making: only
// "%%" and the integer conversions (d, i, u, o, x, X, c with their flags,
// width, precision and length modifiers) are carried out, each with the
// next of the record's parameter words (0 once they are used up); any
// other conversion is copied unchanged. The template is never used as a
// format of the C library; widths and precisions are bounded.
#pragma once

#include <cstdint>
#include <string>

std::string qorExpandHistoryTemplate(const std::string& templateText, const uint32_t (&parameters)[8]);
