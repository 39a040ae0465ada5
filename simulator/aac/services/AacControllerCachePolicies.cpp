#include "simulator/aac/services/AacControllerCachePolicies.h"

namespace Sim {

namespace {

// Supported-options words: drive write caches (options 2, bit 2), the
// controller-wide drive cache policy (options 2, bit 15) and cache
// preservation (options 3, bit 24).
constexpr uint32_t DriveCaches = 1u << 2;
constexpr uint32_t DeviceCachePolicy = 1u << 15;
constexpr uint32_t CachePreservation = 1u << 24;
// The adapter answers its dynamic properties (options 2, bit 16).
constexpr uint32_t DynamicProperties = 1u << 16;

// The dynamic properties: a presence bit for each value, and the values.
constexpr std::size_t PreservationPresent = 8, EnabledPresentBit = 3, StatePresentBit = 4;
constexpr std::size_t PreservationValue = 49;
// Bit 0 of the value: preservation enabled; bits 1 and 2: the state code,
// 2 for a cache in the preserved state.
constexpr uint8_t PreservedStateCode = 2;

} // namespace

AacControllerCachePolicies::AacControllerCachePolicies(AacAdapter& adapter)
{
    state_->adapter = &adapter;
    AacAdapterModel& model = adapter.model();
    model.options2 |= DriveCaches | DeviceCachePolicy;
    std::shared_ptr<State> state = state_;
    adapter.setContainerHandler(AacVmContainerConfig, SetDeviceCachePolicy, [state](const AacContainerRequest& request) {
        state->policy = request.parameters[1] & 3u;
        state->sent.push_back(state->policy);
        return AacContainerAnswer();
    });
    adapter.setContainerHandler(AacVmContainerConfig, GetDeviceCachePolicy, [state](const AacContainerRequest&) {
        AacContainerAnswer answer;
        answer.result1 = state->policy;
        return answer;
    });
}

void AacControllerCachePolicies::setWriteBack(bool sas, bool sata)
{
    state_->policy = (sas ? 1u : 0u) | (sata ? 2u : 0u);
}

void AacControllerCachePolicies::enterPreservedState(bool preservationEnabled)
{
    AacAdapterModel& model = state_->adapter->model();
    model.options3 |= CachePreservation;
    model.options2 |= DynamicProperties;
    model.dynamicProperties[PreservationPresent] |= 1u << EnabledPresentBit | 1u << StatePresentBit;
    model.dynamicProperties[PreservationValue] =
        static_cast<unsigned char>((preservationEnabled ? 1 : 0) | PreservedStateCode << 1);
}

} // namespace Sim
