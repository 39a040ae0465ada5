// The names of the VM commands, indexed by code; codes of 30 and more, and
// codes without a command, give MAX_VMCOMMAND_NUM.
#include "fsaapi/base/tracing/FsaCodeNames.h"

namespace {

constexpr const char* Names[] = {
    "VM_Null", "VM_NameServe", "VM_ContainerConfig", "VM_Ioctl", "VM_FilesystemIoctl", // 0
    "VM_CloseAll", "VM_CtBlockRead", "VM_CtBlockWrite", "VM_SliceBlockRead", "VM_SliceBlockWrite", // 5
    "VM_DriveBlockRead", "VM_DriveBlockWrite", "VM_EnclosureMgt", "VM_Unused", "VM_CtBlockVerify", // 10
    "VM_CtPerf", "VM_CtBlockRead64", "VM_CtBlockWrite64", "VM_CtBlockVerify64", "VM_CtHostRead64", // 15
    "VM_CtHostWrite64", "VM_DrvErrTblLog", "VM_NameServe64", "VM_SasNvsramAccess", "MAX_VMCOMMAND_NUM", // 20
    "VM_GetDynAdapProps", "VM_SetDynAdapProps", "VM_UpdateSSDODM", "VM_GetSPMParameters", "VM_SetSPMParameters", // 25
};
constexpr uint32_t Count = sizeof Names / sizeof Names[0];

} // namespace

const char* FSA_API_XLATE_CTVM_SUBCMD(uint32_t code) { return code < Count ? Names[code] : "MAX_VMCOMMAND_NUM"; }
