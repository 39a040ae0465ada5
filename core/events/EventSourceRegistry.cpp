/*
 * Holds the process's one list of event-source records. RegisterEventSource appends to it, and
 * getEventSourceCreator searches it by name and hands back a pointer to the stored record, so
 * brokers change the source and its use count in place. The lookup takes no lock itself.
 */
#include "core/events/EventSourceRegistry.h"

#include "common/synchronization/ScopedMutexLock.h"

namespace Core {

namespace {

// Released at exit with the names and creators; the sources are the
// brokers' to delete.
Common::list<_EVENT_SOURCE_CREATOR>& s_eventSourceList()
{
    static Common::list<_EVENT_SOURCE_CREATOR> list;
    return list;
}

} // namespace

Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex> brokerMutex()
{
    static Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex> mutex(
        new Common::Synchronization::RecursiveProcessMutex());
    return mutex;
}

void RegisterEventSource(const std::string& name, Common::shared_ptr<EventSourceCreatorBase> creator)
{
    Common::Synchronization::ScopedMutexLock<Common::Synchronization::RecursiveProcessMutex> lock(*brokerMutex());
    _EVENT_SOURCE_CREATOR* existing = nullptr;
    if (getEventSourceCreator(name, existing))
        return;
    _EVENT_SOURCE_CREATOR record;
    record.sourceName = name;
    record.pCreator = creator;
    // The stored record has a null source and a count of 0, which makes the first broker naming it
    // create the source.
    s_eventSourceList().push_back(record);
}

bool getEventSourceCreator(const std::string& name, _EVENT_SOURCE_CREATOR*& record, bool)
{
    Common::list<_EVENT_SOURCE_CREATOR>& list = s_eventSourceList();
    for (Common::list<_EVENT_SOURCE_CREATOR>::iterator it = list.begin(); it != list.end(); ++it) {
        if (it->sourceName == name) {
            record = &*it;
            return true;
        }
    }
    // The caller's record pointer is left as it was.
    return false;
}

} // namespace Core
