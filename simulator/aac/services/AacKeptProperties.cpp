#include "simulator/aac/services/AacKeptProperties.h"

#include "simulator/kernel/SimBytes.h"

#include <vector>

namespace Sim {

namespace {

constexpr size_t PropertyWord = 36;
constexpr size_t PresenceBytes = 4;

// Where a property's setting stands, in the request and in the answer
// alike: `length` bytes at `offset`, of whose first byte only the bits of
// `bits` (when not 0) belong to it (switches and flags that share a byte).
struct KeptField {
    uint32_t property;
    uint16_t offset;
    uint16_t length;
    uint8_t bits;
};

constexpr KeptField Fields[] = {
    {0, 44, 4, 0},      // default task priority
    {3, 52, 1, 0},      // drives' write-cache policy
    {10, 88, 4, 0},     // performance mode
    {11, 48, 1, 0x10},  // statistics collection
    {14, 96, 8, 0},     // stay-awake period (older form)
    {15, 104, 8, 0},    // spin-up limits
    {16, 112, 4, 0},    // UTC to local time
    {18, 92, 12, 0xE0}, // stay-awake switch, days and period
    {19, 48, 1, 0x20},  // SATA NCQ
    {21, 54, 2, 0},     // SSD cache flush and fetch rate
    {22, 58, 2, 0},     // SSD cache read and write balance factors
    {23, 120, 1, 0},    // SSD cache dirty page threshold
    {24, 48, 1, 0x40},  // SSD write cache
    {25, 121, 1, 0},    // controller mode
    {35, 49, 1, 0x01},  // DDR cache preservation
    {38, 82, 1, 0},     // BIOS: missing drives that halt it
    {39, 185, 1, 0},    // monitor log severity
    {40, 184, 1, 0},    // maximum SAS link rate
    {42, 49, 1, 0x20},  // BIOS: run-time BIOS
    {43, 49, 1, 0x40},  // BIOS: array BBS support
    {44, 49, 1, 0x80},  // BIOS: drives shown during POST
    {45, 50, 1, 0x03},  // BIOS: backplane mode
    {47, 208, 12, 0},   // fairness mode and parameters
    {49, 50, 1, 0x04},  // verify write
};

const KeptField* fieldOf(uint32_t property)
{
    for (const KeptField& field : Fields)
        if (field.property == property)
            return &field;
    return nullptr;
}

void keep(AacAdapterModel& model, const std::vector<unsigned char>& request)
{
    if (request.size() < PropertyWord + 4)
        return;
    const uint32_t property = le32At(request.data(), PropertyWord);
    const KeptField* field = fieldOf(property);
    if (field == nullptr || field->offset + field->length > request.size() ||
        field->offset + field->length > model.dynamicProperties.size())
        return;
    for (size_t i = 0; i < field->length; ++i) {
        const uint8_t bits = i == 0 && field->bits != 0 ? field->bits : 0xFF;
        unsigned char& kept = model.dynamicProperties[field->offset + i];
        kept = static_cast<unsigned char>((kept & ~bits) | (request[field->offset + i] & bits));
    }
    model.dynamicProperties[PresenceBytes + property / 8] |= static_cast<unsigned char>(1u << (property % 8));
}

} // namespace

void AacKeptProperties::install(AacAdapter& adapter)
{
    AacAdapter* target = &adapter;
    adapter.setFibHandler(Aac::ContainerCommand, [target](Aac::Fib& fib) {
        const Aac::Bytes payload = fib.payload();
        const std::vector<unsigned char> request(payload.data(), payload.data() + payload.size());
        target->answerContainerFib(fib);
        // Accepted: status 0 and no detail code.
        if (payload.u32(0) == 0 && payload.u32(40) == 0)
            keep(target->model(), request);
    });
}

} // namespace Sim
