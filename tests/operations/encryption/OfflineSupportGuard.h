// Offline support is process-wide: a case that sets it puts it back off.
#pragma once

#include "transport/adapters/GlobalCapabilityMaskClass.h"

namespace EncryptionOperationTest {

struct OfflineSupport {
    explicit OfflineSupport(bool on) { Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableOfflineSupport = on; }
    ~OfflineSupport() { Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableOfflineSupport = false; }
    OfflineSupport(const OfflineSupport&) = delete;
    OfflineSupport& operator=(const OfflineSupport&) = delete;
};

} // namespace EncryptionOperationTest
