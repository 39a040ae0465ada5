#include "tests/frontend/BackEndRun.h"

#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "fsaapi/handles/FsaHandleTable.h"

#include <memory>

namespace FrontendTest {

RunResult runWithBackEnd(std::vector<std::string> words)
{
    words.insert(words.begin(), "veldran");
    RunResult result = runEntry(words, [] { return std::unique_ptr<NexlorPlugin>(new QorLib()); });
    UtilFreeHandleResources();
    return result;
}

} // namespace FrontendTest
