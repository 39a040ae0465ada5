// The diagnostics library's state: one process-wide object, made during
// static initialisation and kept until the process exits. The first
// initialisation makes the library's own copy of the framework root; every
// enumeration, selection, report and console call works on that copy and
// its subtree.
#pragma once

#include "common/containers/Map.h"
#include "common/containers/SharedPtr.h"
#include "common/containers/Vector.h"
#include "core/devicemodel/CloneConsumer.h"
#include "core/devicemodel/Device.h"
#include "diaglib/KvxSharedPtr.h"
#include "diaglib/report/SDReportHelper.h"

#include <string>

namespace KVXSDL_PRIVATE {

class ConsoleMonitor;

class _SDLGlobals : public Core::CloneConsumer {
public:
    _SDLGlobals();
    // Members go in reverse order: a console monitor still running is
    // stopped with its last reference.
    ~_SDLGlobals() override;
    _SDLGlobals(const _SDLGlobals&) = delete;
    // Takes over the other state's members (tests start afresh by assigning
    // a new state). The report job owner is never copied: unless a job is
    // running on it, it is made afresh (idle, no report, no archive).
    _SDLGlobals& operator=(_SDLGlobals&& other);

    // Marks the state initialised (first of all, so that a failure is not
    // retried), enables the library's framework operations, makes the
    // root copy and refreshes it.
    void Initialize();

    // True from the first Initialize on.
    bool m_initialized = false;
    // The library's own copy of the framework root.
    Common::shared_ptr<Core::Device> m_pRoot;
    // The report job, its last report and its archive.
    SDReportHelper m_reportHelper;
    // The unique ids of the selected devices, in selection order; each is
    // a key of m_diagDevices.
    Common::vector<std::string> m_selectedDevices;
    // Every device a recording re-enumeration met, by unique id; entries
    // are inserted or replaced, never removed.
    Common::map<std::string, Common::shared_ptr<Core::Device>> m_diagDevices;
    // The running controller console monitor, if any.
    KVXCOMMON::shared_ptr<ConsoleMonitor> m_consoleMonitor;
};

// The library's state.
extern _SDLGlobals SDLGlobals;

} // namespace KVXSDL_PRIVATE
