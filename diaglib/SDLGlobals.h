// The diagnostics library's state: one process-wide object, made during
// static initialisation and kept until the process exits. The first
// initialisation makes the library's own copy of the framework root; every
// enumeration and selection works on that copy and its subtree.
#pragma once

#include "common/Map.h"
#include "common/SharedPtr.h"
#include "common/Vector.h"
#include "core/CloneConsumer.h"
#include "core/Device.h"

#include <string>

namespace KVXSDL_PRIVATE {

class _SDLGlobals : public Core::CloneConsumer {
public:
    // Marks the state initialised (first of all, so that a failure is not
    // retried), enables the library's framework operations, makes the
    // root copy and refreshes it.
    void Initialize();

    // True from the first Initialize on.
    bool m_initialized = false;
    // The library's own copy of the framework root.
    Common::shared_ptr<Core::Device> m_pRoot;
    // The unique ids of the selected devices, in selection order; each is
    // a key of m_diagDevices.
    Common::vector<std::string> m_selectedDevices;
    // Every device a recording re-enumeration met, by unique id; entries
    // are inserted or replaced, never removed.
    Common::map<std::string, Common::shared_ptr<Core::Device>> m_diagDevices;
};

// The library's state.
extern _SDLGlobals SDLGlobals;

} // namespace KVXSDL_PRIVATE
