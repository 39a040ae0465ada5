#include "RaidModel/Implementation/Qor/familycalls/framework/QorReturnCodes.h"

#include <cstring>

std::map<std::string, FSA_STATUS> returnCodeMap;

void IntializeReturnCodesForBrisnelController()
{
    const QorReturnCodeRow* rows = returnCodeString();
    for (std::size_t i = 0; i < returnCodeStringCount(); ++i) {
        if (std::strcmp(rows[i].text, ReturnCodeEndMarker) == 0)
            break;
        returnCodeMap[rows[i].text] = rows[i].code;
    }
}

// A text not in the table, or none, maps to the general failure.
FSA_STATUS getFsaReturnCode(const char* text)
{
    if (text == nullptr)
        return FSA_STS_FAILURE;
    auto it = returnCodeMap.find(text);
    return it == returnCodeMap.end() ? FSA_STS_FAILURE : it->second;
}
