#include "RaidModel/Implementation/Qor/system/QorLib.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"

QorLib::QorLib() : NexlorPlugin(NEXLOR_TYPE_QOR)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime, "QorLib::QorLib()");
}

QorLib::~QorLib()
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime, "QorLib::~QorLib()");
}

SystemInterface* QorLib::newSystem()
{
    QorSystem* system = new QorSystem();
    system->rememberIn(pLastQorSystem);
    *pLastQorSystem = system;
    return system;
}

unsigned long QorLib::getNumQorAdapters() const
{
    QorSystem* last = *pLastQorSystem;
    return last != nullptr ? last->getNumQorAdapters() : 0;
}

QorAdapter* QorLib::getQorAdapter(unsigned long index) const
{
    QorSystem* last = *pLastQorSystem;
    return last != nullptr ? last->getQorAdapter(index) : nullptr;
}
