#include "fsaapi/adapter/FsaStatusText.h"

#include "fsaapi/adapter/FsaGeneralInformation.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/os/services/FaosServices.h"

#include <cstdlib>
#include <cstring>

int FsaGetErrorTextA(FSA_STATUS status, char* text)
{
    FsaApiEntryExit trace("FsaGetErrorTextA");
    const FSA_STATUS_TEXT* found = nullptr;
    if (status == FSA_STS_SUCCESS) {
        found = &StatusTextTable[1];
    } else {
        for (unsigned row = 2; row < FSA_STATUS_TEXT_ROWS && StatusTextTable[row].code != FSA_STATUS_TEXT_END; ++row) {
            if (StatusTextTable[row].code == status) {
                found = &StatusTextTable[row];
                break;
            }
        }
    }
    const char* chosen = found != nullptr ? found->text : StatusTextTable[0].text;
    if (text != nullptr) {
        const size_t length = strnlen(chosen, FSA_STATUS_TEXT_SIZE - 1);
        std::memcpy(text, chosen, length);
        text[length] = '\0';
    }
    return found != nullptr ? 1 : 0;
}

int FsaGetErrorTextW(FSA_STATUS status, wchar_t* text)
{
    char narrow[320];
    const int result = FsaGetErrorTextA(status, narrow);
    if (text != nullptr && std::mbstowcs(text, narrow, FSA_STATUS_TEXT_SIZE) == static_cast<size_t>(-1))
        text[0] = 0;
    return result;
}

int FsaIsNTOS(uint32_t osType) { return osType == 1 || osType == 8 || osType == 10 ? 1 : 0; }

int FsaIsUnixOS(uint32_t osType)
{
    switch (osType) {
    case 4:
    case 5:
    case 9:
    case 11:
    case 12:
    case 13:
        return 1;
    default:
        return 0;
    }
}

FSA_STATUS FsaValidHostOs()
{
    const uint32_t type = faos_GetOSType();
    return type == 2 || type == 7 || type == 8 ? FSA_STS_INVALID_HOST_OS : FSA_STS_SUCCESS;
}

uint32_t FsaGetOSType()
{
    FSA_GENERAL_INFO2 info;
    FsaGetGeneralInformation2(nullptr, &info, 0);
    return info.osType != 0 ? info.osType : faos_GetOSType();
}

uint64_t FsaGetOwnerId(FSA_HANDLE handle)
{
    if (handle == nullptr)
        return 0;
    FSA_GENERAL_INFO2 info;
    FsaGetGeneralInformation2(handle, &info, 0);
    return (static_cast<uint64_t>(info.adapterSerial[1]) << 32) | info.adapterSerial[0];
}
