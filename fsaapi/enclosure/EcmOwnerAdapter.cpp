#include "fsaapi/context/FsaContext.h"
#include "fsaapi/enclosure/EcmSendReceiveFib.h"
#include "fsaapi/enclosure/FsaEnclosureMgt.h"
#include "fsaapi/base/fib/FsaBytes.h"

#include <memory>
#include <new>

namespace {

// The word of the configuration record that is 255 when the enclosure
// processor has no slots to report.
constexpr uint32_t CONFIG_SLOT_LAYOUT = 32;
constexpr uint32_t CONFIG_NO_SLOTS = 255;

uint32_t word(uint32_t command, uint32_t subcommand) { return (command << 16) | subcommand; }

} // namespace

FSA_HANDLE ECM_GetOwnerAdapterHandle(FSAAPI_CONTEXT* context, uint32_t processor, uint32_t slot)
{
    std::unique_ptr<unsigned char[]> config(new (std::nothrow) unsigned char[FSA_EM_CONFIG_READ_LENGTH]());
    if (!config)
        FsaThrow(FSA_STS_OUT_OF_MEMORY);
    uint32_t parameter1 = processor;
    ECM_SendReceiveFIB(context->m_hAdapter, word(EM_ENCLOSURE_OP, EM_SUB_ENCL_CONFIG_INFO), &parameter1, nullptr,
                       nullptr, nullptr, nullptr, nullptr, 0, config.get(), FSA_EM_CONFIG_READ_LENGTH, 1);
    if (FsaByteReader(config.get(), FSA_EM_CONFIG_READ_LENGTH).u32(CONFIG_SLOT_LAYOUT) != CONFIG_NO_SLOTS) {
        std::unique_ptr<unsigned char[]> slots(new (std::nothrow) unsigned char[FSA_EM_STATUS_READ_LENGTH]());
        if (!slots)
            FsaThrow(FSA_STS_OUT_OF_MEMORY);
        parameter1 = processor;
        uint32_t parameter2 = slot;
        // The slot status only refreshes what the adapter knows; its
        // answer is not needed here.
        ECM_SendReceiveFIB(context->m_hAdapter, word(EM_SLOT_OP, EM_SUB_SLOT_ALL_STATUS), &parameter1, &parameter2,
                           nullptr, nullptr, nullptr, nullptr, 0, slots.get(), FSA_EM_STATUS_READ_LENGTH, 0);
    }
    return context->m_hAdapter;
}
