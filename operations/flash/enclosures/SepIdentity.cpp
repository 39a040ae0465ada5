#include "operations/flash/enclosures/SepIdentity.h"

#include "common/text/Conversion.h"
#include "schema/drives/PhysicalDrive.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"
#include "common/bytes/WireText.h"

#include <vector>

namespace Operations {

namespace {

namespace Field = StructureLayouts::PhysicalDriveStatusLayout;
constexpr std::size_t ProductLength = 16;

} // namespace

SepIdentity SepIdentity::decode(const unsigned char* bytes, std::size_t size)
{
    const Common::ByteReader in(bytes, size);
    SepIdentity identity;
    identity.product = Common::textAt(in, Field::ProductId, ProductLength);
    identity.firmware = Common::textAt(in, Field::DriveFirmwareRevision, Field::FirmwareRevisionLength);
    identity.port = Common::textAt(in, Field::PhysicalPort, 2);
    identity.box = in.u8(Field::PhysicalBox);
    unsigned char wwid[Field::WwidPublishedBytes] = {};
    for (std::size_t i = 0; i < Field::WwidPublishedBytes; ++i)
        wwid[i] = in.u8(Field::Wwid + i);
    identity.wwid = Conversion::arrayToString(wwid, Field::WwidPublishedBytes, "");
    identity.pathPresentMap = in.u8(Field::RedundantPathPresentMap);
    identity.activePath = in.u8(Field::ActivePathNumber);
    for (std::size_t n = 0; n < Paths; ++n) {
        identity.pathPort[n] = Common::textAt(in, Field::MultiPathPort1 + 2 * n, 2);
        identity.pathBox[n] = in.u8(Field::MultiPathBox1 + n);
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
