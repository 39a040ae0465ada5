// The SCSI method value the battery and NVRAM control requests are sent
// with, held for one call and restored afterwards.
#pragma once

#include "fsaapi/base/fib/FsaControlCodes.h"
#include "fsaapi/context/FsaContext.h"

#include <cstdint>

constexpr uint32_t NVRAM_SCSI_METHOD = 3;

class NvramScsiMethodHold {
public:
    explicit NvramScsiMethodHold(FSAAPI_CONTEXT* context) : context_(context), saved_(context->m_scsiMethod)
    {
        context_->m_scsiMethod = NVRAM_SCSI_METHOD;
    }
    ~NvramScsiMethodHold() { context_->m_scsiMethod = saved_; }
    NvramScsiMethodHold(const NvramScsiMethodHold&) = delete;
    NvramScsiMethodHold& operator=(const NvramScsiMethodHold&) = delete;

private:
    FSAAPI_CONTEXT* context_;
    uint32_t saved_;
};


// Adapter type and option of the boards whose battery is replaced and
// reconditioned by the firmware alone.
constexpr uint32_t NVRAM_SELF_MANAGED_ADAPTER_TYPE = 18;
constexpr uint32_t NVRAM_SELF_MANAGED_OPTION = 0x200;

inline bool NvramNoSoftwareRecondition(const FSAAPI_CONTEXT* context)
{
    return (context->m_generalInfo.fsaSupportedOptions & NVRAM_SELF_MANAGED_OPTION) != 0;
}
inline bool NvramSelfManagedBattery(const FSAAPI_CONTEXT* context)
{
    return context->m_generalInfo.adapterType == NVRAM_SELF_MANAGED_ADAPTER_TYPE && NvramNoSoftwareRecondition(context);
}
