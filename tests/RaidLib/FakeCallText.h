// The text of a call made on a fake tree object: its name and its
// arguments, so a test can compare it with the call it expects.
//   enumerations and integers   their value
//   bool                        true / false
//   texts                       "text" (null when missing)
//   records and buffers         their tag or size, so the caller's own
//                               record is seen to arrive
#pragma once

#include "RaidLib/types/Addr.h"
#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/types/Buffer.h"
#include "RaidLib/types/ChunkSpec.h"
#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidLib/types/ModelTypes.h"
#include "RaidLib/types/PbsiRecord.h"
#include "RaidLib/types/ControllerTuningRecords.h"

#include <string>
#include <type_traits>
#include <vector>

// The PBSI record and the error-tunable list are the library's own (one
// definition in the program); a test names the caller's record by its
// first field (the PBSI sub-command, the list's low mask). The records
// defined only by layers above the library are stood in for here, as far
// as the tests need them: a tag that names the caller's record.
struct PERF_MODE_PARAMS {
    int tag;
};
struct HARDWARE_DIAG_STATUS_STRUCT {
    int tag;
};
struct DISK_DIAGNOSTIC_STATE {
    int tag;
};
// The object model's record collections, as the library's tests need
// them: a tag naming the caller's collection and what the objects append.
class ProgressCollection {
public:
    int tag = 0;
    int records = 0;
};
class StorEventCollection {
public:
    int tag = 0;
};
class GenericRecord {
public:
    int tag = 0;
};

namespace RaidLibTest {

inline std::string show(bool value)
{
    return value ? "true" : "false";
}
template <class T>
std::enable_if_t<std::is_enum_v<T> || (std::is_integral_v<T> && !std::is_same_v<T, bool>),
                 std::string>
show(T value)
{
    return std::to_string(static_cast<long long>(value));
}
template <class T> std::string show(T* value) = delete; // every pointer kind is listed below
inline std::string show(const char* text)
{
    return text == nullptr ? "null" : "\"" + std::string(text) + "\"";
}
inline std::string show(char* text)
{
    return show(static_cast<const char*>(text));
}
template <class Record> std::string tagOf(const Record* record)
{
    return record == nullptr ? "null" : "#" + std::to_string(record->tag);
}
inline std::string show(_PBSI_REQ_RESP_STRUCT& r)
{
    return "#" + std::to_string(r.subCommand);
}
inline std::string show(PERF_MODE_PARAMS& r)
{
    return tagOf(&r);
}
inline std::string show(ERROR_TUNABLE_PARAM_STRUCT* r)
{
    return r == nullptr ? "null" : "#" + std::to_string(r->maskLow);
}
inline std::string show(DISK_DIAGNOSTIC_STATE& r)
{
    return tagOf(&r);
}
inline std::string show(ProgressCollection& r)
{
    return tagOf(&r);
}
inline std::string show(StorEventCollection& r)
{
    return tagOf(&r);
}
inline std::string show(std::vector<GenericRecord>& records)
{
    return std::to_string(records.size()) + " records";
}
inline std::string show(std::string& text)
{
    return "text(" + std::to_string(text.size()) + ")";
}
inline std::string show(unsigned char* bytes)
{
    return bytes == nullptr ? "null" : "bytes";
}
inline std::string show(unsigned long* value)
{
    return value == nullptr ? "null" : "ulong*";
}
inline std::string show(void (*callback)(HARDWARE_DIAG_STATUS_STRUCT*))
{
    return callback == nullptr ? "null" : "callback";
}
inline std::string show(int* value)
{
    return value == nullptr ? "null" : "int*";
}
inline std::string show(const AddrCollection& c)
{
    return std::to_string(c.getAddrCount()) + " addrs";
}
inline std::string show(const Buffer& b)
{
    return std::to_string(b.length) + " bytes";
}
inline std::string show(const LogicalDriveSpec& spec)
{
    return "spec " + std::string(spec.name);
}
inline std::string show(const std::vector<ChunkSpec>& chunks)
{
    return std::to_string(chunks.size()) + " chunks";
}
inline std::string show(const std::vector<unsigned int>& drives)
{
    return std::to_string(drives.size()) + " drives";
}
inline std::string show(const Addr& addr)
{
    return "addr " + std::to_string(addr.getAdapterID());
}

template <class... Args> std::string callText(const char* name, Args&&... args)
{
    std::string text = std::string(name) + "(";
    [[maybe_unused]] const char* separator = "";
    ((text += separator, text += show(args), separator = ", "), ...);
    return text + ")";
}

} // namespace RaidLibTest
