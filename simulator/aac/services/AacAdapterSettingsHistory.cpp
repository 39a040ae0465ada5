#include "simulator/aac/services/AacAdapterSettingsHistory.h"

#include "simulator/aac/AacCtStatus.h"
#include "simulator/kernel/SimBytes.h"

#include <algorithm>

namespace Sim {

namespace {

enum : size_t { P0 = 8, P1 = 12, P2 = 16, P3 = 20, P4 = 24, P5 = 28, Data = 32 };

} // namespace

AacSmartHistory::AacSmartHistory(AacAdapter& adapter)
{
    AacAdapter::FibHandler before = adapter.fibHandler(Aac::ContainerCommand);
    AacAdapter* owner = &adapter;
    adapter.setFibHandler(Aac::ContainerCommand, [this, before, owner](Aac::Fib& fib) {
        if (answer(fib))
            return;
        if (before)
            before(fib);
        else
            owner->answerContainerFib(fib);
    });
}

void AacSmartHistory::addModule(uint32_t id, const std::vector<std::string>& templates)
{
    Module module;
    module.id = id;
    module.dictionary.assign(80 * templates.size(), 0);
    for (size_t k = 0; k < templates.size(); ++k)
        std::copy_n(templates[k].begin(), std::min<size_t>(templates[k].size(), 79),
                    module.dictionary.begin() + static_cast<std::ptrdiff_t>(80 * k));
    modules.push_back(module);
}

void AacSmartHistory::addRecord(uint8_t module, uint8_t message, uint32_t firstParameter)
{
    std::vector<unsigned char> record(64, 0);
    record[11] = module;
    record[12] = message;
    putLe32(record.data(), 32, firstParameter);
    data.insert(data.end(), record.begin(), record.end());
}

std::vector<unsigned char> AacSmartHistory::descriptors() const
{
    std::vector<unsigned char> table(modules.size() * 12, 0);
    for (size_t i = 0; i < modules.size(); ++i) {
        putLe32(table.data(), i * 12 + 4, modules[i].id);
        putLe32(table.data(), i * 12 + 8, static_cast<uint32_t>(modules[i].dictionary.size() / 80));
    }
    return table;
}

bool AacSmartHistory::answer(Aac::Fib& fib)
{
    const Aac::Bytes payload = fib.payload();
    if (payload.u32(0) != AacVmContainerConfig || payload.u32(4) != Subcommand)
        return false;
    std::vector<uint32_t> words;
    for (size_t offset : {P0, P1, P2, P3, P4, P5})
        words.push_back(payload.u32(offset));
    requests.push_back(words);
    payload.u32(0, 0);
    switch (words[0]) {
    case 0:
        payload.u32(P0, statusAnswer);
        payload.u32(P4, kind);
        payload.u32(P3, word);
        payload.u32(P1, bufferSize);
        payload.u32(P2, static_cast<uint32_t>(data.size()));
        payload.u32(P5, clockRate);
        return true;
    case 1:
        answerTyped(payload);
        return true;
    case 2:
        payload.u32(P0, dataAnswer);
        deliver(payload, data, words[4], words[3], P3);
        return true;
    default:
        payload.u32(P0, AacCtStatus::NoData);
        return true;
    }
}

void AacSmartHistory::answerTyped(const Aac::Bytes& payload)
{
    const uint32_t type = payload.u32(P1);
    payload.u32(P0, typedAnswer);
    if (type == 0 || type == 3) {
        payload.u32(P1, static_cast<uint32_t>(modules.size()));
        return;
    }
    if (type == 1 || type == 4) {
        const uint32_t offset = payload.u32(P3);
        deliver(payload, descriptors(), offset, payload.u32(P2), P2);
        payload.u32(P3, offset + payload.u32(P2));
        return;
    }
    const auto module = std::find_if(modules.begin(), modules.end(),
                                     [&](const Module& m) { return m.id == payload.u32(P2); });
    if (module == modules.end()) {
        payload.u32(P0, AacCtStatus::NoData);
        return;
    }
    deliver(payload, module->dictionary, payload.u32(P4), payload.u32(P3), P3);
}

void AacSmartHistory::deliver(const Aac::Bytes& payload, const std::vector<unsigned char>& source, uint32_t offset,
                              uint32_t length, size_t lengthWord)
{
    const size_t start = std::min<size_t>(offset, source.size());
    const size_t count = std::min<size_t>({length, chunkLimit, source.size() - start, payload.size() - Data});
    payload.copy(Data, source.data() + start, count);
    payload.u32(lengthWord, static_cast<uint32_t>(count));
}

} // namespace Sim
