#include "RaidModel/Implementation/Qor/familycalls/framework/QorReturnCodes.h"

#include <cstring>

namespace {

// What a failure maps to when its text is not in the table.
constexpr FSA_STATUS GeneralFailure = 6;

} // namespace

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

FSA_STATUS getFsaReturnCode(const char* text)
{
    if (text == nullptr)
        return GeneralFailure;
    auto it = returnCodeMap.find(text);
    return it == returnCodeMap.end() ? GeneralFailure : it->second;
}
