// The program: the front end's entry over the back end's library object.
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "frontend/entry/ProgramEntry.h"

#include <new>

int main(int argc, char** argv)
{
    return Frontend::runProgram(argc, argv, []() -> std::unique_ptr<NexlorPlugin> {
        return std::unique_ptr<NexlorPlugin>(new (std::nothrow) QorLib());
    });
}
