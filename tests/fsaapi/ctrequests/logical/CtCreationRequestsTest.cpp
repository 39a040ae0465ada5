/*
 * Tests the requests that create logical drives, by sending them to a simulated adapter and
 * comparing the bytes and subcommand that arrive with what the caller passed in. The fixture
 * installs a creation model that records each creation it receives and answers with a status the
 * test picks. Failures of CT_ContainerCreate are raised and read through raised(), while the QorIo
 * creation hands its status back as a return value. The conversion to the older form, the creation
 * stamps, the RAID 6 size and the type codes are called directly and compared with values worked
 * out by hand.
 */
#include "fsaapi/adapter/FsaAdapterQueries.h"
#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/logical/CtContainerTypes.h"
#include "fsaapi/ctrequests/logical/CtCreationRequests.h"
#include "tests/fsaapi/CtRequestFixture.h"
#include "tests/fsaapi/TestTimeZone.h"
#include "simulator/aac/logical/AacCreationCommands.h"
#include "simulator/kernel/SimBytes.h"

#include <cstring>

namespace {

// The model is installed in SetUp, before any request goes out, so each test starts with its own
// record of creations. Settings such as createdStatus and knowsCurrentForm stay in force until the
// test changes them again, so the order of steps within a test matters.
class CtCreationRequestsTest : public CtRequestFixture {
protected:
    void SetUp() override { creation = Sim::AacCreationModel::install(*adapter.adapter); }

    // A description of `type` whose bytes from 4 on count up.
    static std::vector<unsigned char> description(uint32_t type)
    {
        // The pattern makes neighbouring bytes differ, so a copy shifted by one shows up: byte 4
        // is 29, byte 5 is 36, byte 99 is 182. It also fills the word at 32 with a huge number,
        // which is why the type-10 tests write a member count there themselves. The type goes in
        // last, over bytes 0 to 3.
        std::vector<unsigned char> bytes(CT_CREATE_CONTAINER_SIZE);
        for (size_t i = 4; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>(i * 7 + 1);
        Sim::putLe32(bytes.data(), 0, type);
        return bytes;
    }
    static std::vector<unsigned char> older(const std::vector<unsigned char>& bytes)
    {
        unsigned char out[CT_CREATE_CONTAINER_SIZE];
        // The output starts as 0xEE so that a byte the conversion leaves unwritten cannot pass for
        // a zero. The tests that expect zeros after the copied stretch therefore also check that
        // the conversion clears its whole output.
        std::memset(out, 0xEE, sizeof out);
        CtConvertToOldCreateForm(bytes.data(), static_cast<uint32_t>(bytes.size()), out);
        return std::vector<unsigned char>(out, out + sizeof out);
    }
    void raid6Record(uint32_t table, uint32_t members, uint8_t u1, uint16_t u2)
    {
        // Records are four bytes each and start at four members, so six members sit at table + 8.
        // Fewer than four would wrap the unsigned subtraction. Byte 0 of the record is left as it
        // was.
        unsigned char* record = context()->m_raid6Options + table + 4 * (members - 4);
        record[1] = u1;
        Sim::putLe16(record, 2, u2);
    }

    std::shared_ptr<Sim::AacCreationModel> creation;
};

TEST_F(CtCreationRequestsTest, CurrentFormByAddressWidthAndTheStatusesOfSuccess)
{
    const auto desc = description(1);
    CT_ContainerCreate(context(), desc.data(), 424);
    ASSERT_EQ(creation->created.size(), 1u);
    EXPECT_EQ(creation->created[0].subcommand, CT_CREATE_CONTAINER);
    EXPECT_EQ(std::memcmp(creation->created[0].data.data(), desc.data(), 424), 0);

    // Both settings are made before the second creation: large FIBs on the adapter and bit 18 in
    // the supported options. The same call then goes out under the 64 subcommand with the
    // description unchanged.
    adapter.setLargeFibs(true);
    context()->m_generalInfo.fsaSupportedOptions = 1u << 18;
    CT_ContainerCreate(context(), desc.data(), CT_CREATE_CONTAINER_SIZE);
    EXPECT_EQ(creation->created.back().subcommand, CT_CREATE_CONTAINER_64);
    EXPECT_EQ(std::memcmp(creation->created.back().data.data(), desc.data(), CT_CREATE_CONTAINER_SIZE), 0);

    // Four different statuses count as success here, and 218, which the serial number request
    // below takes as a good answer, is a failure. 389 keeps a status of its own; 218 and 0 end in
    // the general 522.
    const std::pair<uint32_t, FSA_STATUS> statuses[] = {{37, 1},  {131, 1}, {293, 1}, {374, 1},
                                                        {389, 610}, {218, 522}, {0, 522}};
    for (const auto& [ct, expected] : statuses) {
        creation->createdStatus = ct;
        EXPECT_EQ(raised([&] { CT_ContainerCreate(context(), desc.data(), 424); }), expected) << ct;
    }
    // A transport error ends in the same 522 as an unknown creation status, so a caller cannot
    // tell the two apart by the number.
    adapter.adapter->failFib(ContainerCommand, EIO, 1);
    EXPECT_EQ(raised([&] { CT_ContainerCreate(context(), desc.data(), 424); }), 522);

    // A description larger than any form is refused unsent.
    adapter.adapter->clearRequests();
    std::vector<unsigned char> large(CT_CREATE_CONTAINER_SIZE + 1);
    EXPECT_EQ(raised([&] { CT_ContainerCreate(context(), large.data(), static_cast<uint32_t>(large.size())); }), 7);
    EXPECT_EQ(sentCount(), 0u);
}

TEST_F(CtCreationRequestsTest, OlderFirmwareGetsTheOlderFormOf432Bytes)
{
    creation->knowsCurrentForm = false;
    auto desc = description(3);
    std::fill(desc.begin() + CT_CREATE_CONTAINER_OLD_SENT, desc.end(), 0); // every member within the form
    CT_ContainerCreate(context(), desc.data(), CT_CREATE_CONTAINER_SIZE);
    ASSERT_EQ(creation->created.size(), 1u);
    const auto& sentForm = creation->created[0];
    EXPECT_EQ(sentForm.subcommand, CT_CREATE_CONTAINER_OLD);
    ASSERT_GE(sentForm.data.size(), 440u);
    EXPECT_EQ(Sim::le32At(sentForm.data.data(), 0), 3u);
    // The type word is checked separately above, so the comparison covers 4 + 428 = 432 bytes.
    // What follows in the request has to be zero, not leftovers of the longer description.
    EXPECT_EQ(std::memcmp(sentForm.data.data() + 4, desc.data() + 4, 428), 0);
    for (size_t i = 432; i < sentForm.data.size(); ++i)
        ASSERT_EQ(sentForm.data[i], 0) << i;

    creation->createdStatus = 5;
    EXPECT_EQ(raised([&] { CT_ContainerCreate(context(), desc.data(), CT_CREATE_CONTAINER_SIZE); }), 522);

    // Members the older form cannot carry are refused, never cut off into
    // a smaller drive: a stripe reaching past its 432 bytes, a type-10
    // drive of more than 16 members.
    creation->created.clear();
    // The pattern is left in place past the older form's end, unlike the description above whose
    // tail was cleared. createdStatus is still 5, which would surface as 522 if the older form
    // were sent, so 24 shows that the refusal comes from the conversion check.
    const auto stripe = description(3);
    EXPECT_EQ(raised([&] { CT_ContainerCreate(context(), stripe.data(), CT_CREATE_CONTAINER_SIZE); }), 24);
    auto wide = description(10);
    // 17 is the first member count past the limit of 16.
    Sim::putLe32(wide.data(), 32, 17);
    EXPECT_EQ(raised([&] { CT_ContainerCreate(context(), wide.data(), CT_CREATE_CONTAINER_SIZE); }), 24);
    EXPECT_TRUE(creation->created.empty());
}

TEST_F(CtCreationRequestsTest, OlderFormCopiesTheStretchOfEachType)
{
    struct Case {
        uint32_t type;
        // Offset of the last byte taken over, counted inclusively. For type 2 it is 51, so the
        // comparison runs over 51 - 3 = 48 bytes, from 4 to 51, and zeros are expected from 52 on.
        uint32_t lastCopied;
    };
    const Case cases[] = {{1, 423}, {2, 51}, {4, 171}, {15, 171}, {3, 431}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto desc = description(c.type);
        std::fill(desc.begin() + CT_CREATE_CONTAINER_OLD_SENT, desc.end(), 0);
        const auto form = older(desc);
        EXPECT_EQ(Sim::le32At(form.data(), 0), c.type);
        EXPECT_EQ(std::memcmp(form.data() + 4, desc.data() + 4, c.lastCopied - 3), 0);
        for (size_t i = c.lastCopied + 1; i < form.size(); ++i)
            ASSERT_EQ(form[i], 0) << i;
    }
    // For a type without a known stretch not even the type word is carried over: the result is
    // zero from byte 0.
    const auto unknown = older(description(7));
    EXPECT_EQ(unknown, std::vector<unsigned char>(CT_CREATE_CONTAINER_SIZE, 0));

    // A short description reads as zeros past its end.
    const auto desc = description(1);
    unsigned char form[CT_CREATE_CONTAINER_SIZE];
    // The length passed is 100, although the vector behind it goes on with nonzero bytes. Byte 99
    // is the last one within the length, and byte 100 must come out as zero instead of the 189
    // that lies there.
    CtConvertToOldCreateForm(desc.data(), 100, form);
    EXPECT_EQ(form[99], desc[99]);
    EXPECT_EQ(form[100], 0);
}

TEST_F(CtCreationRequestsTest, OlderFormOfAType10KeepsSixteenMembersOfEachArray)
{
    auto desc = description(10);
    Sim::putLe32(desc.data(), 32, 16);
    const auto form = older(desc);
    // These are the words outside the two member arrays, among them the member count at 32.
    for (uint32_t offset : {4u, 8u, 12u, 32u, 36u})
        EXPECT_EQ(Sim::le32At(form.data(), offset), Sim::le32At(desc.data(), offset)) << offset;
    EXPECT_EQ(std::memcmp(form.data() + 16, desc.data() + 16, 16), 0);
    EXPECT_EQ(std::memcmp(form.data() + 40, desc.data() + 40, 16 * 8), 0);
    // The second array begins at 552 in the description but at 296 in the older form, because the
    // older arrays have less room. Sixteen members of 8 bytes fill 40 to 167 and 296 to 423, and
    // the loops below check that the gap and the tail are zero.
    EXPECT_EQ(std::memcmp(form.data() + 296, desc.data() + 552, 16 * 8), 0);
    for (size_t i = 40 + 16 * 8; i < 296; ++i)
        ASSERT_EQ(form[i], 0) << i;
    for (size_t i = 296 + 16 * 8; i < form.size(); ++i)
        ASSERT_EQ(form[i], 0) << i;

    // Fewer members: only theirs.
    Sim::putLe32(desc.data(), 32, 2);
    const auto two = older(desc);
    EXPECT_EQ(std::memcmp(two.data() + 40, desc.data() + 40, 16), 0);
    EXPECT_EQ(two[56], 0);
}

TEST_F(CtCreationRequestsTest, OlderFormOfAType12SplitsEachMemberIntoTwoRecords)
{
    std::vector<unsigned char> desc(CT_CREATE_CONTAINER_SIZE);
    Sim::putLe32(desc.data(), 0, 12);
    Sim::putLe32(desc.data(), 4, 0x44);
    Sim::putLe32(desc.data(), 24, 0x2424);
    desc[8] = 0x88;
    // Member 5 is used rather than member 0 because the strides differ: 16 bytes in the
    // description, 12 in the older form. Its record lies at 112 here and at 92 and 476 after the
    // conversion, so a wrong stride would miss it.
    const uint32_t member = 32 + 16 * 5;
    Sim::putLe16(desc.data(), member, 0xFFFE); // A = -2
    Sim::putLe16(desc.data(), member + 2, 7);  // B
    Sim::putLe32(desc.data(), member + 4, 0xC);
    Sim::putLe32(desc.data(), member + 8, 0xD);
    Sim::putLe32(desc.data(), member + 12, 0xE);
    const auto form = older(desc);
    EXPECT_EQ(Sim::le32At(form.data(), 4), 0x44u);
    EXPECT_EQ(Sim::le32At(form.data(), 24), 0x2424u);
    EXPECT_EQ(form[8], 0x88);
    const uint32_t first = 32 + 12 * 5, second = 416 + 12 * 5;
    // A is a signed 16-bit value and must be sign-extended: 0xFFFE becomes 0xFFFFFFFE, not
    // 0x0000FFFE. The first record is A, D, C and the second is B, E, C, so C appears in both.
    EXPECT_EQ(Sim::le32At(form.data(), first), 0xFFFFFFFEu);
    EXPECT_EQ(Sim::le32At(form.data(), first + 4), 0xDu);
    EXPECT_EQ(Sim::le32At(form.data(), first + 8), 0xCu);
    EXPECT_EQ(Sim::le32At(form.data(), second), 7u);
    EXPECT_EQ(Sim::le32At(form.data(), second + 4), 0xEu);
    EXPECT_EQ(Sim::le32At(form.data(), second + 8), 0xCu);
}

TEST_F(CtCreationRequestsTest, QorIoCreationSendsHeaderEntriesAndTrailer)
{
    // 64 bytes of header, three entries of 20 bytes and 64 bytes of trailer make 188. The header
    // pointer aliases this buffer, so the later writes through header change the request in place.
    std::vector<unsigned char> buffer(64 + 3 * 20 + 64, 0);
    auto* header = reinterpret_cast<QORIO_CREATE_HEADER_S*>(buffer.data());
    header->bytes[QORIO_CREATE_ENTRY_FORM] = 1;
    Sim::putLe16(header->bytes, QORIO_CREATE_ENTRY_COUNT, 3);
    buffer[64 + 59] = 0x5A; // last byte of the third entry
    EXPECT_EQ(CT_QorIoCreateLogicalDrive(context(), header, static_cast<uint32_t>(buffer.size())), FSA_STS_SUCCESS);
    ASSERT_EQ(creation->created.size(), 1u);
    EXPECT_EQ(creation->created[0].subcommand, CT_CREATE_LOGICAL_DRIVE);
    EXPECT_EQ(creation->created[0].data.at(64 + 59), 0x5A);

    // Twelve-byte entries make a shorter request; the caller's buffer must hold it.
    header->bytes[QORIO_CREATE_ENTRY_FORM] = 0;
    EXPECT_EQ(CtQorIoCreateLength(header), 128u + 36u);
    // Twenty entries of 12 bytes need 128 + 240 = 368 bytes, more than the 188 of the buffer, so
    // the call returns 7 before anything is sent. The count is set back to 3 before the status
    // checks, which need a request that fits.
    Sim::putLe16(header->bytes, QORIO_CREATE_ENTRY_COUNT, 20);
    adapter.adapter->clearRequests();
    EXPECT_EQ(CT_QorIoCreateLogicalDrive(context(), header, static_cast<uint32_t>(buffer.size())), 7);
    EXPECT_EQ(sentCount(), 0u);

    Sim::putLe16(header->bytes, QORIO_CREATE_ENTRY_COUNT, 3);
    // 354 is the success status of this request. 389, which has its own status for
    // CT_ContainerCreate, falls into the general 522 here.
    for (const auto& [ct, expected] : {std::pair<uint32_t, FSA_STATUS>{354, 1}, {218, 522}, {389, 522}}) {
        creation->createdStatus = ct;
        EXPECT_EQ(CT_QorIoCreateLogicalDrive(context(), header, static_cast<uint32_t>(buffer.size())), expected) << ct;
    }
    refuseVm(CT_CREATE_LOGICAL_DRIVE);
    EXPECT_EQ(CT_QorIoCreateLogicalDrive(context(), header, static_cast<uint32_t>(buffer.size())), 522);
}

TEST_F(CtCreationRequestsTest, CreationStampsCarryLocalTimeAndTheSerialNumber)
{
    // The simulated clock stands at 2026-01-01 00:00:00 UTC: New Year's Eve in New York.
    TestTimeZone eastern("EST5");
    // 754 seconds past midnight UTC is 19:12:34 on 31 December 2025 at five hours behind. Month,
    // day, hour and year all differ from their UTC values, so a stamp built from UTC would fail.
    sim.kernel().advanceClock((12 * 60 + 34) * 1000000ull); // 00:12:34 UTC
    answer(CT_READ_SERIAL_NUMBER, 218, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88});
    _ContainerCreationInfo stamp;
    // The 0xAA fill shows which fields the call leaves alone: reserved must still hold it
    // afterwards.
    std::memset(&stamp, 0xAA, sizeof stamp);
    CT_GenCreateInfo(context(), &stamp);
    // From the low bits up: month counted from 1, day from bit 4, hour from bit 10, minute from
    // bit 16, second from bit 22. The year is kept apart as years since 1900, so 2025 is 125.
    const uint32_t packed = 12u | 31u << 4 | 19u << 10 | 12u << 16 | 34u << 22;
    EXPECT_EQ(stamp.creationAttr, 1);
    EXPECT_EQ(stamp.reserved, 0xAA);
    EXPECT_EQ(stamp.creationExtra, 2);
    EXPECT_EQ(stamp.creationYear, 125);
    EXPECT_EQ(stamp.creationTime, packed);
    // The eight serial number bytes are read as two little-endian words, so 11 22 33 44 becomes
    // 0x44332211.
    EXPECT_EQ(stamp.creatorId1, 0x44332211u);
    EXPECT_EQ(stamp.creatorId2, 0x88776655u);

    QORIO_CREATE_HEADER_S header{};
    header.bytes[QORIO_CREATE_YEAR + 2] = 0x5A; // the stripe field after the year stays
    CT_SetDateTimeInfo(&header);
    EXPECT_EQ(Sim::le32At(header.bytes, QORIO_CREATE_DATE_TIME), packed);
    EXPECT_EQ(header.bytes[QORIO_CREATE_YEAR], 125u);
    EXPECT_EQ(header.bytes[QORIO_CREATE_YEAR + 1], 0u);
    EXPECT_EQ(header.bytes[QORIO_CREATE_YEAR + 2], 0x5A);
}

TEST_F(CtCreationRequestsTest, Raid6UsableSizeFromTheGeometryTable)
{
    raid6Record(RAID6_ENTRIES, 6, 2, 4);
    uint64_t usable = 1;
    EXPECT_EQ(CT_GetRaid6Size(adapter.handle(), 6, 10000000, &usable, 1), FSA_STS_SUCCESS);
    // The two record values add up to g = 6, one unit of 2048 per member. 10000000 / 2048 is cut
    // to 4882 whole units, and 4 of 6 parts are usable: 39993344.
    EXPECT_EQ(usable, 4ull * 6 * 2048 * (10000000 / 2048) / 6);
    // Twice the size with a last argument of 2 gives the same result, so the size is divided by
    // that argument before it is rounded to units.
    EXPECT_EQ(CT_GetRaid6Size(adapter.handle(), 6, 20000000, &usable, 2), FSA_STS_SUCCESS);
    EXPECT_EQ(usable, 4ull * 6 * 2048 * (10000000 / 2048) / 6);

    // The second table when the options announced it.
    raid6Record(RAID6_EXTRA_ENTRIES, 6, 1, 11); // g = 12: two units per member
    Sim::putLe32(context()->m_raid6Options, RAID6_FLAGS, 1);
    EXPECT_EQ(CT_GetRaid6Size(adapter.handle(), 6, 1u << 20, &usable, 1), FSA_STS_SUCCESS);
    // The unit is 12 / 6 * 2048 = 4096, of which 1048576 holds 256. 11 * 6 * 1048576 / 12 gives
    // 5767168.
    EXPECT_EQ(usable, 11ull * 6 * 4096 * ((1u << 20) / 4096) / 12);

    // Large drives are not cut short by the arithmetic.
    raid6Record(RAID6_EXTRA_ENTRIES, 35, 255, 65535);
    const uint64_t huge = 1ull << 56;
    EXPECT_EQ(CT_GetRaid6Size(adapter.handle(), 35, huge, &usable, 1), FSA_STS_SUCCESS);
    // 65790 / 35 is cut to 1879, so the unit is 3848192. The product before the last division is
    // about 1.7e23, far past 64 bits, while the quotient fits again. That is why the expected
    // value is widened to 128 bits before the multiplication by the unit count.
    const uint64_t unit = (255 + 65535) / 35 * 2048;
    EXPECT_EQ(usable, static_cast<uint64_t>(static_cast<unsigned __int128>(65535ull * 35 * unit) * (huge / unit) /
                                            (255 + 65535)));
    EXPECT_GT(usable, huge / 2);

    // No geometry, or fewer units than members: nothing usable.
    EXPECT_EQ(CT_GetRaid6Size(adapter.handle(), 7, 1u << 20, &usable, 1), FSA_STS_FAILURE);
    EXPECT_EQ(usable, 0u);
    // g is 1 + 2 = 3, and 3 / 8 gives zero units per member. The call has to fail there, since a
    // unit of zero would go on to be a divisor.
    raid6Record(RAID6_EXTRA_ENTRIES, 8, 1, 2);
    EXPECT_EQ(CT_GetRaid6Size(adapter.handle(), 8, 1u << 20, &usable, 1), FSA_STS_FAILURE);

    // 3 lies below the first record of the table and 36 above the largest count used here. The
    // last argument is a divisor, so zero is refused as a bad parameter too.
    EXPECT_EQ(CT_GetRaid6Size(adapter.handle(), 3, 1, &usable, 1), 7);
    EXPECT_EQ(CT_GetRaid6Size(adapter.handle(), 36, 1, &usable, 1), 7);
    EXPECT_EQ(CT_GetRaid6Size(adapter.handle(), 6, 1, &usable, 0), 7);
    EXPECT_EQ(CT_GetRaid6Size(FsaHandleFromNumber(77), 6, 1, &usable, 1), FSA_STS_INVALID_HANDLE);
}

// These helpers take no context, so the test needs neither the fixture nor an adapter.
TEST(CtCreationHelpers, DiskOffsetsAndTypeCodes)
{
    EXPECT_EQ(CT_FindDiskOffset(UINT64_MAX, 512), 0xFFFFFFFFu);
    // 524388 / 512 leaves a remainder of 100, which is dropped. A block size of zero gives
    // 0xFFFFFFFF instead of a division by zero.
    EXPECT_EQ(CT_FindDiskOffset(1024 * 512 + 100, 512), 1024u);
    EXPECT_EQ(CT_FindDiskOffset(4096, 0), 0xFFFFFFFFu);

    struct Row {
        uint32_t code, qorIo, raid;
    };
    // 22 is the answer of both conversions for 6 and 99. Codes 17 and 18 share 22 in the first
    // conversion but stay distinct in the second, so neither result can be derived from the other.
    const Row rows[] = {{0, 3, 0},  {1, 3, 3},   {3, 1, 2},   {5, 40, 22},  {8, 26, 21},
                        {15, 55, 34}, {17, 22, 40}, {18, 22, 45}, {6, 22, 22}, {99, 22, 22}};
    for (const Row& row : rows) {
        EXPECT_EQ(CT_ConvertQorIoLogDevType(row.code), row.qorIo) << row.code;
        EXPECT_EQ(CT_GetFsaCtrType(row.code), row.raid) << row.code;
    }
}

} // namespace
