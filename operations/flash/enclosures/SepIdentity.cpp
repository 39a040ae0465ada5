#include "operations/flash/enclosures/SepIdentity.h"

#include "common/Conversion.h"
#include "schema/PhysicalDrive.h"
#include "transport/records/PhysicalDriveStatusFields.h"
#include "transport/WireBytes.h"

#include <vector>

namespace Operations {

namespace {

namespace Field = Schema::PhysicalDriveStatusField;
constexpr std::size_t ProductLength = 16;

// The characters of a field up to its first zero byte.
std::string text(const Core::SysMod::WireBytes& bytes, std::size_t offset, std::size_t length)
{
    std::string value;
    for (std::size_t i = 0; i < length && bytes.has(offset + i, 1); ++i) {
        const char c = static_cast<char>(bytes.u8(offset + i));
        if (c == '\0')
            break;
        value += c;
    }
    return value;
}

} // namespace

SepIdentity SepIdentity::decode(const unsigned char* bytes, std::size_t size)
{
    const Core::SysMod::WireBytes in(const_cast<unsigned char*>(bytes), size);
    SepIdentity identity;
    identity.product = text(in, Field::ProductId, ProductLength);
    identity.firmware = text(in, Field::DriveFirmwareRevision, Field::FirmwareRevisionLength);
    identity.port = text(in, Field::PhysicalPort, 2);
    identity.box = in.has(Field::PhysicalBox, 1) ? in.u8(Field::PhysicalBox) : 0;
    unsigned char wwid[Field::WwidPublishedBytes] = {};
    for (std::size_t i = 0; i < Field::WwidPublishedBytes; ++i)
        wwid[i] = in.has(Field::Wwid + i, 1) ? in.u8(Field::Wwid + i) : 0;
    identity.wwid = Conversion::arrayToString(wwid, Field::WwidPublishedBytes, "");
    identity.pathPresentMap = in.has(Field::RedundantPathPresentMap, 1) ? in.u8(Field::RedundantPathPresentMap) : 0;
    identity.activePath = in.has(Field::ActivePathNumber, 1) ? in.u8(Field::ActivePathNumber) : 0;
    for (std::size_t n = 0; n < Paths; ++n) {
        identity.pathPort[n] = text(in, Field::MultiPathPort1 + 2 * n, 2);
        identity.pathBox[n] = in.has(Field::MultiPathBox1 + n, 1) ? in.u8(Field::MultiPathBox1 + n) : 0;
    }
    return identity;
}

bool SepIdentity::read(const Common::shared_ptr<Core::Device>& controller, BMICDevice& bmic, unsigned short index,
                       SepIdentity& identity)
{
    Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> answer;
    const bool good = static_cast<bool>(Schema::PhysicalDrive::identifyPhysicalDrive(controller, bmic, index, answer));
    if (good && answer)
        identity = decode(answer->bytes, sizeof answer->bytes);
    else
        identity = decode(std::vector<unsigned char>(Field::RecordSize, 0).data(), Field::RecordSize);
    return good;
}

bool portCounts(const std::string& port) { return !port.empty() && port != "  " && port != "??"; }

bool boxCounts(uint8_t box) { return box != 0 && box != 0xFF; }

} // namespace Operations
