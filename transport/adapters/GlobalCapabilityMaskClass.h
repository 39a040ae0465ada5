// The process-wide capability switches of the storage module: features and
// relaxations that the operations governing them read directly. They start
// at fixed values, live in process memory only and are changed only by the
// capability-mask operation on the root device. They sit in the transport
// layer because the adapter discovery here reads the generic-controller
// switch.
#pragma once

namespace Interface {
namespace StorageMod {

class GlobalCapabilityMaskClass {
public:
    static inline bool m_EnableExperimental = false;
    static inline bool m_EnableTBXMasking = false;
    static inline bool m_EnableOfflineSupport = false;
    // Names a controller that no table knows as the generic controller.
    static inline bool m_EnableGenericControllerSupport = false;
    static inline bool m_EnableAcousticDebug = false;
    static inline bool m_EnableVoltrimDebug = false;
    static inline bool m_EnableKVXScripting = false;
    static inline bool m_EnableKVXScriptingSplitJoin = false;
    static inline bool m_EnableAnySEPFlash = true;
    static inline bool m_EnableAnyExpanderFlash = true;
    static inline bool m_PDriveControllerInfo = false;
    static inline bool m_EncryptionSupport = true;
    static inline bool m_LintraSupport = true;
    static inline bool m_OrvaneSupport = true;
    static inline bool m_SanitizeSupport = true;
};

} // namespace StorageMod
} // namespace Interface
