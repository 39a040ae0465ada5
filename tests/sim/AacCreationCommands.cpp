/*
 * Answers four container configuration subcommands on a simulated adapter with one shared model.
 */
#include "tests/sim/AacCreationCommands.h"

namespace Sim {

std::shared_ptr<AacCreationModel> AacCreationModel::install(AacAdapter& adapter)
{
    auto model = std::make_shared<AacCreationModel>();
    // Each handler holds the shared pointer, so the model lives as long as any of them.
    for (uint32_t subcommand : {124u, 179u, 221u, 237u})
        adapter.setContainerHandler(AacVmContainerConfig, subcommand,
                                    [model](const AacContainerRequest& request) { return model->answer(request); });
    return model;
}

AacContainerAnswer AacCreationModel::answer(const AacContainerRequest& request)
{
    AacContainerAnswer answer;
    // Refused requests return before they are recorded; 124 and 237 are accepted either way.
    if (!knowsCurrentForm && (request.subcommand == 179 || request.subcommand == 221)) {
        answer.vmStatus = 22;
        return answer;
    }
    created.push_back({request.subcommand, request.data});
    if (onCreated)
        onCreated(created.back());
    answer.ctStatus = createdStatus;
    return answer;
}

} // namespace Sim
