#include "RaidLib/types/Ret.h"

#include "RaidLib/types/StatusMessageTable.h"

#include <cstring>

bool Ret::operator==(const Ret& other) const
{
    return ReturnCode == other.ReturnCode && APIReturnCode == other.APIReturnCode &&
           IOCTLReturnCode == other.IOCTLReturnCode && RetryNumber == other.RetryNumber &&
           UnsignedReturnValue == other.UnsignedReturnValue &&
           SignedReturnValue == other.SignedReturnValue &&
           SenseDataError == other.SenseDataError && SenseKey == other.SenseKey &&
           SenseCode == other.SenseCode && SenseCodeQualifier == other.SenseCodeQualifier &&
           ErrorData1 == other.ErrorData1 && ErrorData2 == other.ErrorData2 &&
           ErrorData3 == other.ErrorData3;
}

void Ret::debug(FILE* stream) const
{
    if (stream == nullptr)
        return;
    auto hex = [](int32_t value) { return static_cast<unsigned>(static_cast<uint32_t>(value)); };
    std::fprintf(stream, " -------------------------------------------------------------\n");
    std::fprintf(stream, "(DEBUG) Return structure details:\n");
    std::fprintf(stream, "   GetReturnCode()=0x%x\n", hex(ReturnCode));
    std::fprintf(stream, "   GetAPIReturnCode()=0x%x\n", hex(APIReturnCode));
    std::fprintf(stream, "   GetIOCTLReturnCode()=0x%x\n", hex(IOCTLReturnCode));
    std::fprintf(stream, "   GetRetryNumber()=0x%x\n", hex(RetryNumber));
    std::fprintf(stream, "   GetUnsignedReturnValue()=0x%x\n", static_cast<unsigned>(UnsignedReturnValue));
    std::fprintf(stream, "   GetSignedReturnValue()=0x%x\n", hex(SignedReturnValue));
    std::fprintf(stream, "   getSenseDataError()=0x%x\n", hex(SenseDataError));
    std::fprintf(stream, "   getSenseKey()=0x%x\n", hex(SenseKey));
    std::fprintf(stream, "   getSenseCode()=0x%x\n", hex(SenseCode));
    std::fprintf(stream, "   getSenseCodeQualifier()=0x%x\n", hex(SenseCodeQualifier));
    std::fprintf(stream, " --------------------------------------------------------------\n");
}

namespace {

char* copyText(char* buffer, const char* text)
{
    std::size_t length = std::strlen(text);
    if (length >= Ret::MessageBufferSize)
        length = Ret::MessageBufferSize - 1;
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return buffer;
}

char* formatField(char* buffer, const char* format, int32_t field)
{
    std::snprintf(buffer, Ret::MessageBufferSize, format,
                  static_cast<unsigned>(static_cast<uint32_t>(field)));
    return buffer;
}

} // namespace

char* Ret::getErrorMessage(char* buffer) const
{
    if (buffer == nullptr)
        return buffer;
    switch (ReturnCode) {
    case -5: {
        const char* text = StatusMessages::apiStatusText(static_cast<uint32_t>(APIReturnCode));
        if (text != nullptr)
            return copyText(buffer, text);
        return formatField(buffer, "API failure occurred (0x%x)", APIReturnCode);
    }
    case -4:
        return formatField(buffer, "IOCTL failure occurred (0x%x)", IOCTLReturnCode);
    case -2:
        if (APIReturnCode == 30)
            return copyText(buffer, "Specified driver(s) do not match any currently installed device.");
        if (APIReturnCode == 31)
            return copyText(buffer, "Specified driver file does not exist.");
        return formatField(buffer, "Parameter Check failure occured (0x%x)", APIReturnCode);
    default: {
        const char* text = StatusMessages::libraryStatusText(ReturnCode);
        return copyText(buffer, text != nullptr ? text : "Unsupported Error (unknown failure)");
    }
    }
}
