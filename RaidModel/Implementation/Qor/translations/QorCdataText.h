// Text placed inside an XML CDATA section: the controller's own output
// may hold the section's end marker "]]>", which would end the section
// early and let the rest read as markup. Each marker's '>' becomes a blank,
// so the text keeps its length.
#pragma once

#include <cstddef>

namespace QorCdataText {

// Defuses every "]]>" that starts in [from, to) of `text`, where `to` is
// the end of the text.
void defuse(char* text, std::size_t from, std::size_t to);

} // namespace QorCdataText
