// The text of a character member of a record, read through the text reader
// at the member's offset and as wide as the member.
#pragma once

#include "common/bytes/WireText.h"
#include "common/records/StructureLayout.h"

#include <string>

namespace StructureLayout {

inline std::string textOf(const Common::ByteReader& record, const Member& member,
                          const Common::TextOptions& options = {})
{
    return Common::textAt(record, member.offset, member.size, options);
}

} // namespace StructureLayout
