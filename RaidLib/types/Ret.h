// The status record every library, object-model and back-end operation
// returns by value: the library return code and, beside it, the firmware
// API status, the ioctl status, a retry count, two result values, SCSI
// sense data and three detail words of a failed controller command.
//
// The fields are public: the code that produces a status writes them
// directly, the code that interprets one reads them directly or through
// the getters. A record is always copied and compared as a whole.
#pragma once

#include <cstdint>
#include <cstdio>

class Ret {
public:
    Ret() = default;
    explicit Ret(int returnCode) : ReturnCode(returnCode) {}

    // Every field back to 0.
    void clear() { *this = Ret(); }

    bool operator==(const Ret& other) const;
    bool operator!=(const Ret& other) const { return !(*this == other); }

    int32_t GetReturnCode() const { return ReturnCode; }
    int32_t GetAPIReturnCode() const { return APIReturnCode; }
    int32_t GetIOCTLReturnCode() const { return IOCTLReturnCode; }
    int32_t GetRetryNumber() const { return RetryNumber; }
    uint32_t GetUnsignedReturnValue() const { return UnsignedReturnValue; }
    int32_t GetSignedReturnValue() const { return SignedReturnValue; }
    int32_t getSenseDataError() const { return SenseDataError; }
    int32_t getSenseKey() const { return SenseKey; }
    int32_t getSenseCode() const { return SenseCode; }
    int32_t getSenseCodeQualifier() const { return SenseCodeQualifier; }

    // Writes the ten status fields (not the detail words) to `stream`.
    void debug(FILE* stream) const;

    // The user's message text for the record, NUL-terminated at the start
    // of `buffer`, which holds at least MessageBufferSize bytes. Reads
    // ReturnCode, APIReturnCode and IOCTLReturnCode only.
    char* getErrorMessage(char* buffer) const;
    static constexpr size_t MessageBufferSize = 286;

    int32_t ReturnCode = 0;          // 0 success, negative library errors
    int32_t APIReturnCode = 0;       // firmware API status (-5), check code (-2)
    int32_t IOCTLReturnCode = 0;     // ioctl status (-4)
    int32_t RetryNumber = 0;
    uint32_t UnsignedReturnValue = 0;
    int32_t SignedReturnValue = 0;   // offending parameter value (-2)
    int32_t SenseDataError = 0;
    int32_t SenseKey = 0;
    int32_t SenseCode = 0;
    int32_t SenseCodeQualifier = 0;
    int32_t ErrorData1 = 0;          // detail words of a failed controller command
    int32_t ErrorData2 = 0;
    int32_t ErrorData3 = 0;
};
