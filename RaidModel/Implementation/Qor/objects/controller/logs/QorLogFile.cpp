#include "RaidModel/Implementation/Qor/objects/controller/logs/QorLogFile.h"

#include "RaidLib/debug/StorDebug.h"

namespace QorLogFile {

bool placed(Common::ReplacedFile& file, Ret& ret, const char* source, int line)
{
    if (file.commit())
        return true;
    QorErrorPrintf(source, line, "*** File Error: %s could not be written whole, errno=%d ***", file.path().c_str(),
                   file.error());
    if (ret.ReturnCode == 0) {
        ret.ReturnCode = -3;
        ret.SignedReturnValue = file.error();
    }
    return false;
}

} // namespace QorLogFile
