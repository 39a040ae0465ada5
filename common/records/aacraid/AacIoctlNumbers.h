// The aacraid driver's ioctl numbers on its adapter control node, the one
// list every sender and the simulated driver's check read.
#pragma once

namespace StructureLayouts {
namespace AacLayout {

constexpr unsigned long SendFib = 0x42008;                // FSACTL_SENDFIB: a 512-byte FIB
constexpr unsigned long SendRawSrb = 0x4204C;             // FSACTL_SEND_RAW_SRB
constexpr unsigned long OpenGetAdapterFib = 0x420D0;      // FSACTL_OPEN_GET_ADAPTER_FIB
constexpr unsigned long GetNextAdapterFib = 0x420D4;      // FSACTL_GET_NEXT_ADAPTER_FIB
constexpr unsigned long CloseGetAdapterFib = 0x420D8;     // FSACTL_CLOSE_GET_ADAPTER_FIB
constexpr unsigned long MiniportRevCheck = 0x420EC;       // FSACTL_MINIPORT_REV_CHECK
constexpr unsigned long GetPciInfo = 0x4211C;             // FSACTL_GET_PCI_INFO
constexpr unsigned long GetVersionMatching = 0x42164;     // FSACTL_GET_VERSION_MATCHING
constexpr unsigned long SendLargeFib = 0x42168;           // FSACTL_SEND_LARGE_FIB: any other size
constexpr unsigned long QueryDisk = 0x173;                // FSACTL_QUERY_DISK
constexpr unsigned long DeleteDisk = 0x163;               // FSACTL_DELETE_DISK

} // namespace AacLayout
} // namespace StructureLayouts
