#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"

#include "RaidLib/debug/StorDebug.h"
#include "core/devicemodel/Device.h"

namespace QorOperationChecks {

void badParameter(const char* source, int line, Ret& ret, const char* text, int value)
{
    ret.ReturnCode = -2;
    ret.SignedReturnValue = value;
    QorErrorPrintf(source, line, "*** Bad Parameter: %s, paramValue=%d ***", text, value);
}

Ret badParameter(const char* source, int line, const char* text, int value)
{
    Ret ret;
    badParameter(source, line, ret, text, value);
    return ret;
}

void notSupported(const char* source, int line, Ret& ret, const char* text, int value)
{
    ret.ReturnCode = -1;
    ret.SignedReturnValue = value;
    QorErrorPrintf(source, line, "*** Not Supported: %s, value=%d ***", text, value);
}

Ret notSupported(const char* source, int line, const char* text, int value)
{
    Ret ret;
    notSupported(source, line, ret, text, value);
    return ret;
}

bool statusIsOk(const Common::shared_ptr<Core::Device>& device)
{
    return device && device->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
}

std::string uniqueIdOf(const Common::shared_ptr<Core::Device>& device)
{
    return device ? device->getValueFor("ATTR_NAME_UNIQUE_ID") : std::string();
}

} // namespace QorOperationChecks
