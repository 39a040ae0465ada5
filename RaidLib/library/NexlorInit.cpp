/*
 * A static flag admits one instance; its own member then remembers that it owes Finish.
 */
#include "RaidLib/library/NexlorInit.h"

#include "RaidLib/library/Nexlor.h"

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
