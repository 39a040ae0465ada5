#include "operations/flash/SepIdentity.h"

#include "common/Conversion.h"
#include "schema/PhysicalDrive.h"
#include "transport/WireBytes.h"

#include <vector>

namespace Operations {

namespace {

constexpr std::size_t IdentifySize = 2560;
constexpr std::size_t ProductText = 20, ProductLength = 16;
constexpr std::size_t FirmwareRevision = 92, FirmwareLength = 8;
constexpr std::size_t PhysicalPort = 112, PhysicalBox = 114;
constexpr std::size_t Wwid = 142, WwidLength = 8;
constexpr std::size_t RedundantPathPresentMap = 1736, ActivePathNumber = 1738;
constexpr std::size_t MultiPathPorts = 1739, MultiPathBoxes = 1755;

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
    identity.product = text(in, ProductText, ProductLength);
    identity.firmware = text(in, FirmwareRevision, FirmwareLength);
    identity.port = text(in, PhysicalPort, 2);
    identity.box = in.has(PhysicalBox, 1) ? in.u8(PhysicalBox) : 0;
    unsigned char wwid[WwidLength] = {};
    for (std::size_t i = 0; i < WwidLength; ++i)
        wwid[i] = in.has(Wwid + i, 1) ? in.u8(Wwid + i) : 0;
    identity.wwid = Conversion::arrayToString(wwid, WwidLength, "");
    identity.pathPresentMap = in.has(RedundantPathPresentMap, 1) ? in.u8(RedundantPathPresentMap) : 0;
    identity.activePath = in.has(ActivePathNumber, 1) ? in.u8(ActivePathNumber) : 0;
    for (std::size_t n = 0; n < Paths; ++n) {
        identity.pathPort[n] = text(in, MultiPathPorts + 2 * n, 2);
        identity.pathBox[n] = in.has(MultiPathBoxes + n, 1) ? in.u8(MultiPathBoxes + n) : 0;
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
        identity = decode(std::vector<unsigned char>(IdentifySize, 0).data(), IdentifySize);
    return good;
}

bool portCounts(const std::string& port) { return !port.empty() && port != "  " && port != "??"; }

bool boxCounts(uint8_t box) { return box != 0 && box != 0xFF; }

} // namespace Operations
