// The adapter kind stored in the AdapterKind field of every device handle.
// Adapter discovery writes it, every command path dispatches on it: this
// one table is the only meaning of the field.
#pragma once

#include <string>

namespace Interface {
namespace SysMod {
namespace Discovery {

enum EnStorageAdapterType {
    StorageAdapterBmic = 0,       // array controller on the cciss-family driver
    StorageAdapterAac = 1,        // array controller on the aacraid driver
    StorageAdapterCsmiDevice = 2, // a SAS device behind a CSMI host bus adapter
    StorageAdapterCsmi = 3,       // CSMI host bus adapter
    StorageAdapterNvme = 4,       // NVMe device; also the masked logical drive
    StorageAdapterGeneric = 5,    // any other SCSI device, reached by SG_IO
    StorageAdapterMaskedPhysical = 6 // masked physical drive: no command path
};

// The kind as the field holds it: unpadded decimal.
inline std::string adapterKindText(EnStorageAdapterType kind) { return std::to_string(static_cast<int>(kind)); }

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
