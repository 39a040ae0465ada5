#include "fsaapi/entry/FsaAdapterEnum.h"

#include "fsaapi/adapter/FsaAdapterType.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/base/fib/FsaFib.h"
#include "fsaapi/handles/FsaWideString.h"
#include "fsaapi/os/adapter/FaosSendReceiveFib.h"
#include "fsaapi/context/FauxCommContext.h"
#include "fsaapi/os/services/FaosServices.h"
#include "fsaapi/os/adapter/FauxAdapterName.h"
#include "fsaapi/base/tracing/FauxDebugFile.h"
#include "platform/Kernel.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <vector>

namespace {

constexpr uint32_t ENUM_XFER_STATE = 1;
constexpr uint32_t SERIAL_XFER_STATE = FIB_XFER_STATE_REQUEST;

// One identity request on the descriptor; the answer stays in `fib`.
FSA_STATUS sendOnDescriptor(int fd, _FIB& fib, uint16_t command, uint32_t xferState)
{
    FsaFibPrepare(fib.bytes, FSA_FIB_SIZE, command, 4);
    return faux_SendFibOnDescriptor(fd, fib.bytes, FSA_FIB_SIZE, xferState);
}

bool containsSecondFamilyModel(const wchar_t* text)
{
    std::string narrow;
    for (size_t i = 0; i < 21 && text[i] != 0; ++i)
        narrow.push_back(static_cast<char>(text[i]));
    return narrow.find("TKR100") != std::string::npos || narrow.find("TKR200") != std::string::npos;
}

std::vector<wchar_t> widened(const char* text)
{
    std::vector<wchar_t> wide;
    if (text == nullptr)
        return wide;
    const size_t length = std::strlen(text);
    wide.resize(length + 1);
    FA_mbstowcs(wide.data(), text, static_cast<int>(length + 1));
    return wide;
}

} // namespace

void PopulateOSIndependentPartAdapterEnum(_tagFSA_ADAPTER_ENUM_INFO* record, const FsaByteReader* adapterInfo,
                                          const FsaByteReader* supplementInfo)
{
    if (record == nullptr)
        return;
    std::memset(record->adapterTypeText, 0, sizeof record->adapterTypeText);
    if (adapterInfo == nullptr) {
        record->adapterType = 0;
        record->serialNumber = record->secondIdentifier = 0;
        record->adapterByte31 = record->adapterByte30 = 0;
        record->oemCode = record->supplementWord = record->thirdIdentifier = record->reservedFlag = 0;
        return;
    }
    const FsaByteReader& adapter = *adapterInfo;
    const bool supplementAnnounced = (adapter.u8(82) & 1u) != 0;
    const FsaByteReader* supplement = supplementAnnounced ? supplementInfo : nullptr;
    char text[21];
    record->adapterType = FsaDeriveAdapterType(adapter, supplement, faos_GetOEMWithNoContext(), text);
    for (size_t i = 0; i < 20 && text[i] != '\0'; ++i)
        record->adapterTypeText[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    record->adapterTypeText[20] = 0;
    record->serialNumber = adapter.u32(68);
    record->secondIdentifier = adapter.u32(72);
    record->adapterByte31 = adapter.u8(31);
    record->adapterByte30 = adapter.u8(30);
    record->oemCode = adapter.u32(84);
    record->thirdIdentifier = 0xFFFFFFFF;
    record->reservedFlag = 0;
    record->supplementWord = supplementInfo != nullptr ? supplementInfo->u32(28) : 0;
}

int faux_FillAdapterInfoStruct(int fd, const char* shortName, _tagFSA_ADAPTER_ENUM_INFO* record,
                               FauxIdentityAnswers* answers)
{
    std::memset(record, 0, sizeof *record);
    for (size_t i = 0; i < 16 && shortName[i] != '\0'; ++i)
        record->adapterName[i] = static_cast<wchar_t>(static_cast<unsigned char>(shortName[i]));

    _FIB adapterFib;
    if (sendOnDescriptor(fd, adapterFib, RequestAdapterInfo, ENUM_XFER_STATE) != FSA_STS_SUCCESS) {
        PopulateOSIndependentPartAdapterEnum(record, nullptr, nullptr);
        FsaThrow(FSA_STS_UX_IOCTL_FAILED);
    }
    if (answers != nullptr) {
        answers->adapter = adapterFib;
        answers->haveSupplement = false;
    }
    FsaByteWriter adapter = FsaFibPayload(adapterFib.bytes, FSA_FIB_SIZE);
    _FIB supplementFib;
    bool haveSupplement = false;
    bool haveSerial = false;
    uint32_t thirdIdentifier = 0xFFFFFFFF;
    if ((adapter.reader().u8(82) & 1u) != 0) {
        haveSupplement = sendOnDescriptor(fd, supplementFib, RequestSupplementAdapterInfo, ENUM_XFER_STATE) == FSA_STS_SUCCESS;
        if (haveSupplement && answers != nullptr) {
            answers->supplement = supplementFib;
            answers->haveSupplement = true;
        }
        if (haveSupplement && (FsaFibAnswer(supplementFib.bytes, FSA_FIB_SIZE).u8(39) & 2u) != 0) {
            _FIB serialFib;
            if (sendOnDescriptor(fd, serialFib, GetMfgPcbaSN, SERIAL_XFER_STATE) == FSA_STS_SUCCESS) {
                const FsaByteReader serial = FsaFibAnswer(serialFib.bytes, FSA_FIB_SIZE);
                if (serial.u32(0) == 1) {
                    adapter.u32(68, serial.u32(4));
                    adapter.u32(72, serial.u32(8));
                    thirdIdentifier = serial.u32(12);
                    haveSerial = true;
                }
            }
        }
    }
    const FsaByteReader adapterAnswer = adapter.reader();
    const FsaByteReader supplementAnswer = FsaFibAnswer(supplementFib.bytes, FSA_FIB_SIZE);
    PopulateOSIndependentPartAdapterEnum(record, &adapterAnswer, haveSupplement ? &supplementAnswer : nullptr);
    if (haveSerial)
        record->thirdIdentifier = thirdIdentifier;

    record->availability = CAdapterLockHandler::instance().QuerryAdapter(shortName);
    uint32_t length = 256;
    faos_GetHostName(record->hostName, &length);
    return 1;
}

int faux_CheckAndFillAdapterInfo(const char* shortName, char* pathBuffer, size_t pathSize, _tagFSA_ADAPTER_ENUM_INFO* record)
{
    if (faux_IsAdapterNameValid(shortName) == 0 || record == nullptr)
        return 0;
    faux_mbFullAdapterName(shortName, pathBuffer, pathSize);
    if (pathBuffer == nullptr || pathBuffer[0] == '\0')
        return 0;
    {
        FAUX_COMM_CONTEXT communication;
        faux_CheckDeviceNode(pathBuffer, &communication);
    }
    Platform::Kernel& kernel = Platform::current();
    const int fd = kernel.open(pathBuffer, O_RDONLY);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return 0;
        FsaUxDbgFilePrintf(FAUX_DBG_DRIVER, 1, "-- failed to open adapter %s, open [ERR:%d:%s]\n", pathBuffer, error,
                           std::strerror(error));
        return 2;
    }
    const FSA_STATUS filled = FsaApiBoundary([&] { return faux_FillAdapterInfoStruct(fd, shortName, record); });
    kernel.close(fd);
    return filled == FSA_STS_SUCCESS ? 1 : 0;
}

int faos_GetAdapterInfo(int index, _tagFSA_ADAPTER_ENUM_INFO* record)
{
    char prefix[4];
    FsaUxGetDeviceNamePrefix(prefix);
    for (; index >= 0 && index < static_cast<int>(FSA_MAX_ADAPTERS); ++index) {
        const std::string name = prefix + std::to_string(index);
        std::vector<char> path(4096);
        switch (faux_CheckAndFillAdapterInfo(name.c_str(), path.data(), path.size(), record)) {
        case 1:
            return index;
        case 2:
            continue;
        default:
            return -1;
        }
    }
    return -1;
}

FSA_STATUS LocalEnumAdapters(int reserved, void* callbackData, FSA_ENUM_ADAPTERS_CALLBACK callback)
{
    (void)reserved;
    FsaApiEntryExit trace("LocalEnumAdapters");
    bool secondFamily = CheckForBelvarDriver(Platform::path("/proc/scsi/scsi").c_str(), "Model: Dorsine", "Vendor: MORVANE");
    bool found = false;
    _tagFSA_ADAPTER_ENUM_INFO record;
    int index = 0;
    for (;;) {
        const int next = faos_GetAdapterInfo(index, &record);
        if (next >= 0) {
            if (containsSecondFamilyModel(record.adapterTypeText))
                secondFamily = true;
            found = true;
            if (callback == nullptr || callback(FSA_ENUM_ADAPTER_FOUND, &record, callbackData) != FSA_STS_SUCCESS)
                break;
            index = next + 1;
        } else if (index <= static_cast<int>(FSA_MAX_ADAPTERS) - 1) {
            ++index;
        } else {
            if (callback != nullptr)
                callback(FSA_ENUM_FINISHED, nullptr, callbackData);
            break;
        }
    }
    if (secondFamily)
        return FSA_STS_BELVAR_CONTROLLER_SEEN;
    return found ? FSA_STS_SUCCESS : FSA_STS_ADAPTER_NOT_FOUND;
}

FSA_STATUS FsaEnumAdaptersW(const wchar_t* server, const wchar_t* domain, void* callbackData,
                            FSA_ENUM_ADAPTERS_CALLBACK callback)
{
    (void)server;
    (void)domain;
    FsaApiEntryExit trace("FsaEnumAdaptersW");
    return FsaApiBoundary([&] { return LocalEnumAdapters(0, callbackData, callback); });
}

FSA_STATUS FsaEnumAdaptersA(const char* server, const char* domain, void* callbackData, FSA_ENUM_ADAPTERS_CALLBACK callback)
{
    const std::vector<wchar_t> wideServer = widened(server);
    const std::vector<wchar_t> wideDomain = widened(domain);
    return FsaEnumAdaptersW(wideServer.empty() ? nullptr : wideServer.data(),
                            wideDomain.empty() ? nullptr : wideDomain.data(), callbackData, callback);
}
