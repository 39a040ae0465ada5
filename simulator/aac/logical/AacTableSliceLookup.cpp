/*
 * Registers one handler that turns a device handle into the index of the first slice holding it,
 * searching the table's slices anew on each request so that later changes show. The handler shares
 * the set of unknown handles but keeps only a plain pointer to the table's model, which must
 * therefore outlive the handler.
 */
#include "simulator/aac/logical/AacTableSliceLookup.h"

#include "simulator/aac/AacFib.h"

namespace Sim {

namespace {

constexpr uint32_t CtGetSliceFromDevt = 154;
constexpr uint32_t NoSlice = 0xFFFFFFFFu;
constexpr size_t AnswerSize = 32;

} // namespace

AacTableSliceLookup::AacTableSliceLookup(AacAdapter& adapter, AacPartitionTable& table)
{
    AacPartitionTableModel* model = &table.model();
    auto unknown = unknown_;
    adapter.setContainerHandler(AacVmContainerConfig, CtGetSliceFromDevt, [model, unknown](const AacContainerRequest& request) {
        const uint32_t handle = request.parameters[0];
        AacContainerAnswer answer;
        answer.ctStatus = NoSlice;
        answer.data.assign(AnswerSize, 0);
        // The unknown set wins over the table, so a listed handle gets no slice even if a drive
        // has it.
        if (unknown->count(handle) != 0)
            return answer;
        for (size_t slice = 0; slice < model->slices.size(); ++slice) {
            if (model->slices[slice].handle != handle)
                continue;
            answer.ctStatus = static_cast<uint32_t>(slice);
            Aac::Bytes out(answer.data);
            out.u32(12, handle);
            out.u32(20, model->slices[slice].type);
            break;
        }
        return answer;
    });
}

} // namespace Sim
