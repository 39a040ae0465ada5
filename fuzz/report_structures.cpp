// Decoded diagnostic structures as a controller's answers can make them,
// through the report's conversion: any tree of the six node kinds with the
// names that pick the tables, error logs and dumps, and any value texts
// (counters and byte lists included), and the nodes made from them through
// every rendering.
#include "diaglib/report/ByteList.h"
#include "common/streams/OutputStreamToBuffer.h"
#include "diaglib/report/CReportGenerator.h"
#include "fuzz/FuzzInput.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using KVXSDL_PRIVATE::CReportGenerator;
using Composite = CReportGenerator::CompositePtr;

constexpr const char* kKinds[] = {"ATTR_NAME_STRUCTURE", "ATTR_NAME_MEMBER", "ATTR_NAME_MEMBER_STRUCTURE",
                                  "ATTR_NAME_INDEX", "ATTR_NAME_BIT_POSITION", "ATTR_NAME_ERROR"};
constexpr const char* kNames[] = {"SURFACE_STATUS", "SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", "dwErrorsLogged",
                                  "wEntryCount", "PhysicalDriveErrorLogEntries", "bBuffer", "bQualifier",
                                  "bSenseCode", "boxInquiryData", "internalPortInfo", "wDeviceNumber", "wBlockSize"};
constexpr const char* kKeys[] = {"ATTR_NAME_VALUE", "ATTR_NAME_OFFSET", "ATTR_NAME_SIZE", "ATTR_NAME_STATUS",
                                 "ATTR_NAME_TYPE"};

template <class T, std::size_t N>
const T& pick(FuzzInput& in, const T (&table)[N])
{
    return table[in.u8() % N];
}

std::string text(FuzzInput& in)
{
    const std::vector<uint8_t> bytes = in.bytes(in.u8() % 48);
    return std::string(bytes.begin(), bytes.end());
}

Composite node(FuzzInput& in, int depth)
{
    CReportGenerator::Descriptor descriptor;
    descriptor["ATTR_NAME_NAME"] = Core::AttributeValue(pick(in, kNames));
    for (int entries = in.u8() % 4; entries > 0; --entries)
        descriptor[pick(in, kKeys)] = Core::AttributeValue(text(in));
    if (in.u8() & 1)
        descriptor["ATTR_NAME_META_VALUE"] = Core::AttributeValue(
            Common::pair<std::string, Core::AttributeValue>(text(in), Core::AttributeValue(text(in))));
    Composite made(new Core::AttributeComposite(pick(in, kKinds), Core::AttributeValue(descriptor)));
    if (depth < 4)
        for (int children = in.u8() % 5; children > 0; --children)
            made->Receive(node(in, depth + 1));
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    KVXSDL_PRIVATE::ByteListDigits(std::string(reinterpret_cast<const char*>(data), size));
    CReportGenerator generator;
    KVXSDL_PRIVATE::PropertyPtr parent = KVXSDL_PRIVATE::makeProperty("Device");
    parent->AddAttribute("deviceType", (size & 1) ? "ArrayController" : "PhysicalDrive");
    // Past the input's end every count reads 0, so each tree ends there.
    for (std::size_t trees = 1 + std::min<std::size_t>(size / 16, 64); trees > 0; --trees)
        generator.ProcessAttribute(node(in, 0), parent);

    KVXSDL_PRIVATE::PropertyPtr root = KVXSDL_PRIVATE::makeProperty("KWTReport");
    parent->AddAttribute("marketingName", "Controller");
    root->AddChild(parent);
    for (int type = KVXSDL::DIAG_OUTPUT_HTML; type <= KVXSDL::DIAG_OUTPUT_TEXT; ++type)
        for (bool wear : {false, true}) {
            Common::OutputStreamToBuffer rendering;
            root->getTextContent(rendering, static_cast<KVXSDL::EDiagOutputType>(type), wear, 0);
            // No rendering holds a NUL byte.
            if (rendering.buffer().find('\0') != std::string::npos)
                __builtin_trap();
        }
    return 0;
}
