// The rows of the logical-drive decoder tables: a row of the decoder-table
// runner, or a step of its own for a member that is walked over another
// map or array, or whose entries the runner's row forms do not give.
#pragma once

#include "operations/diagnostics/module/DiagnosticDataVocabulary.h"
#include "operations/diagnostics/decoders/logical/LogicalDriveDecoders.h"
#include "transport/records/bmic/SmallUnitCounts.h"

#include <cstddef>

namespace LogicalDriveDecoders {

constexpr const char* Info = Interface::DiagnosticMod::AttributeComposite::ATTR_VALUE_STATUS_INFORMATIONAL;
constexpr const char* Warning = Interface::DiagnosticMod::AttributeComposite::ATTR_VALUE_STATUS_WARNING;
constexpr const char* Critical = Interface::DiagnosticMod::AttributeComposite::ATTR_VALUE_STATUS_CRITICAL;
constexpr std::size_t BigMapDrives = 128;
using StructureLayouts::SmallPhysicalUnits;

struct Step {
    DecoderTable::DecoderMember member;
    void (*own)(const Stage& stage) = nullptr;
};

constexpr Step row(const DecoderTable::DecoderMember& member) { return {member, nullptr}; }
constexpr Step step(void (*own)(const Stage&)) { return {DecoderTable::DecoderMember{}, own}; }

// Runs the steps in their order over the stage.
void runSteps(const Stage& stage, const Step* steps, std::size_t count);

template <std::size_t N>
void runSteps(const Stage& stage, const Step (&steps)[N])
{
    runSteps(stage, steps, N);
}

// Gates over the reply: the byte at `Offset` is at least `Low` and at most
// `High`.
template <std::size_t Offset, unsigned Low, unsigned High>
bool byteIn(const DecoderTable::DecoderInput& input)
{
    const unsigned value = input.reply.has(Offset, 1) ? input.reply.u8(Offset) : 0;
    return value >= Low && value <= High;
}

inline bool assignedHas(const AssignedDriveMap& assigned, std::size_t drive)
{
    return drive < 8 * assigned.size() && (assigned[drive / 8] >> (drive % 8) & 1u) != 0;
}

// An "ATTR_NAME_INDEX" entry for `index` with the device-number
// association of `device` (and `status` when not null), published into
// `member` (a member of the stage's structure).
void addIndexEntry(const CompositePtr& member, unsigned short index, unsigned short device,
                   const char* status = nullptr);

} // namespace LogicalDriveDecoders
