#include "operations/diagnostics/decoders/controller/LocalNvramDump.h"

#include "common/containers/Map.h"
#include "operations/diagnostics/module/DiagnosticDataVocabulary.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/decoders/sensing/SenseDecoding.h"
#include "operations/diagnostics/layouts/TypeProxy.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/controller/IdentifyControllerLayout.h"

#include <algorithm>

namespace LocalNvram {

namespace {

namespace Dc = Interface::DiagnosticMod::AttributeComposite;
namespace Ctl = Interface::StorageMod::ArrayController;
using AttributeMap = Common::map<std::string, Core::AttributeValue>;
using CompositePtr = Common::shared_ptr<Core::AttributeComposite>;

// The identify reply's board id: its low and its high word.
constexpr std::size_t BoardIdLow = StructureLayouts::IdentifyControllerLayout::at("dwBoardID");
constexpr std::size_t BoardIdBytes = StructureLayouts::IdentifyControllerLayout::field("dwBoardID").size;
constexpr std::size_t BoardIdHigh = BoardIdLow + 2;

// The Dravik boards: one board family word, ten board revisions.
constexpr BoardId DravikBoards[] = {
    {0x3C5A, 0x4101}, {0x3C5A, 0x4102}, {0x3C5A, 0x4103}, {0x3C5A, 0x4104}, {0x3C5A, 0x4105},
    {0x3C5A, 0x4106}, {0x3C5A, 0x4107}, {0x3C5A, 0x4108}, {0x3C5A, 0x4109}, {0x3C5A, 0x410A},
};

constexpr const char* DoznerFamilies[] = {
    Ctl::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_DOZNER,
    Ctl::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX,
    Ctl::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL,
    Ctl::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN,
};

constexpr auto& DravikNvram = RegisteredStructures::registered("DRAVIK_LOCAL_NVRAM");
constexpr auto& DoznerNvram = RegisteredStructures::registered("DOZNER_LOCAL_NVRAM");

// The block's first `size` bytes as one raw member of `structure`.
void addRawMember(const CompositePtr& structure, const unsigned char* bytes, std::size_t size)
{
    AttributeMap map;
    map[Dc::ATTR_NAME_TYPE] = Core::AttributeValue("BYTE []");
    map[Dc::ATTR_NAME_SIZE] = Core::AttributeValue(static_cast<unsigned long>(size));
    map[Dc::ATTR_NAME_OFFSET] = Core::AttributeValue(static_cast<unsigned char>(0));
    map[Dc::ATTR_NAME_NAME] = Core::AttributeValue("bNVRAMRawHexDump");
    map[Dc::ATTR_NAME_VALUE] = Core::AttributeValue(toNumberTypeProxyWithSize<unsigned char>(bytes, size));
    structure->Receive(CompositePtr(new Core::AttributeComposite(Dc::ATTR_NAME_MEMBER, Core::AttributeValue(map))));
}

template <class Trait>
void dump(BMICDevice& device, const CompositePtr& parent, const RegisteredStructures::Entry& layout)
{
    SenseControllerCommand<Trait> command;
    const CompositePtr structure = SenseDecoding::decodeCommand(command, device, layout, parent);
    if (!structure)
        return;
    // The buffer may have grown to a size learned for the opcode: the dump
    // shows the form's own bytes.
    const std::size_t size = std::min<std::size_t>(Trait::payloadSize, command.payload.size());
    addRawMember(structure, command.payload.bytes(), size);
}

} // namespace

bool operator==(const BoardId& a, const BoardId& b)
{
    return a.low == b.low && a.high == b.high;
}

const BoardId* dravikBoards(std::size_t& count)
{
    count = sizeof DravikBoards / sizeof DravikBoards[0];
    return DravikBoards;
}

BoardId boardOf(const Common::WireBytes& identify)
{
    if (!identify.has(BoardIdLow, BoardIdBytes))
        return {0, 0};
    return {identify.le16(BoardIdLow), identify.le16(BoardIdHigh)};
}

Form formFor(const std::string& family, const BoardId& board)
{
    if (family == Ctl::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX)
        return Form::None;
    if (std::find(std::begin(DravikBoards), std::end(DravikBoards), board) != std::end(DravikBoards))
        return Form::Dravik;
    for (const char* dozner : DoznerFamilies)
        if (family == dozner)
            return Form::Dozner;
    return Form::None;
}

void addDump(Form form, BMICDevice& device, const CompositePtr& parent)
{
    switch (form) {
    case Form::Dravik:
        dump<DravikLocalNVRAMTrait>(device, parent, DravikNvram);
        break;
    case Form::Dozner:
        dump<DoznerLocalNVRAMTrait>(device, parent, DoznerNvram);
        break;
    case Form::None:
        break;
    }
}

} // namespace LocalNvram
