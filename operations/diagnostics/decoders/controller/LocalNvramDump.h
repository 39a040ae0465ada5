// The controller's local NVRAM in the diagnostic data: which of its two
// forms a controller keeps (by its board, then by its firmware family),
// and the dump that reads it (BMIC 43h), lays it out and adds the whole
// block as the raw member "bNVRAMRawHexDump".
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/attributes/AttributeComposite.h"
#include "transport/bmic/BMICDevice.h"
#include "common/bytes/WireBytes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace LocalNvram {

enum class Form : uint8_t { None, Dravik, Dozner };

// A board identifier: the identify reply's dwBoardID as its two words.
struct BoardId {
    uint16_t low;  // byte 26
    uint16_t high; // byte 28
};
bool operator==(const BoardId& a, const BoardId& b);

// The boards whose local NVRAM has the Dravik form.
const BoardId* dravikBoards(std::size_t& count);

// The board identifier of an identify reply; {0, 0} for a reply too short.
BoardId boardOf(const Common::WireBytes& identify);

// No dump for the VORN TALONIX family; the Dravik form for a listed
// board; the Dozner form for the Dozner, Stellix, Voxtral and Trollan
// families; else none.
Form formFor(const std::string& family, const BoardId& board);

// Reads the form's block and adds its structure, with the raw member, or
// its error node, to `parent`; nothing for Form::None.
void addDump(Form form, BMICDevice& device, const Common::shared_ptr<Core::AttributeComposite>& parent);

} // namespace LocalNvram
