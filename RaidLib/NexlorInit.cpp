#include "RaidLib/NexlorInit.h"

#include "RaidLib/Nexlor.h"

bool NexlorInit::isInstance = false;

NexlorInit::NexlorInit()
{
    if (isInstance)
        return;
    isInstance = true;
    initializedLibrary = true;
    Nexlor::Init();
}

NexlorInit::~NexlorInit()
{
    if (initializedLibrary)
        Nexlor::Finish();
}
