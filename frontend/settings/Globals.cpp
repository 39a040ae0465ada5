#include "frontend/settings/Globals.h"

int32_t QELM_DEVELOPER_MODE = 0;
int32_t QELM_DEBUG = 0;
int32_t prompt = 1;
bool disableQelmLog = false;

bool useUserEventLog = false;
std::string userEventLog;
bool useUserErrorLog = false;
std::string userErrorLog;

std::string logFilePath;
std::string logEntryAction;
std::string cliEchoStr;

char** argv2 = nullptr;
int argc2 = 0;

int32_t controllerType = 0;
int32_t controllerMode = 0;

Ret returnCodes(-1);
Ret internalRet(0);

FILE* CONFIGOUT = stdout;

namespace Frontend {

void resetSettings()
{
    QELM_DEVELOPER_MODE = 0;
    QELM_DEBUG = 0;
    prompt = 1;
    disableQelmLog = false;
    useUserEventLog = false;
    userEventLog.clear();
    useUserErrorLog = false;
    userErrorLog.clear();
    logFilePath.clear();
    logEntryAction.clear();
    cliEchoStr.clear();
    argv2 = nullptr;
    argc2 = 0;
    controllerType = 0;
    controllerMode = 0;
    returnCodes = Ret(-1);
    internalRet = Ret(0);
    CONFIGOUT = stdout;
}

void flushAll()
{
    std::fflush(stdout);
}

} // namespace Frontend
