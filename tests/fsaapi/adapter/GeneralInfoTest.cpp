/*
 * Checks how an adapter's general information is filled from several firmware answers and
 * refreshed later. A test sets what the simulated firmware reports through model(), runs the code,
 * then reads info() or a returned copy. Some tests fetch a raw answer and hand it to a single
 * apply function, while others call the readers that send the requests themselves. Steps inside a
 * test depend on their order, because later ones start from the information and option bits left
 * by earlier ones.
 */
#include "fsaapi/adapter/FsaAdapterType.h"
#include "fsaapi/adapter/FsaGeneralInformation.h"
#include "fsaapi/handles/fib/FsaFibTransport.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Keeps one char for each wide character, which is enough for the plain ASCII texts compared here.
// The text must end with a zero, the loop's only stop.
std::string narrow(const wchar_t* text)
{
    std::string out;
    for (; *text != 0; ++text)
        out.push_back(static_cast<char>(*text));
    return out;
}

class GeneralInfoTest : public ::testing::Test {
protected:
    // The answer of `command` as the simulated adapter gives it.
    _FIB answer(uint16_t command)
    {
        // The ASSERT macros return without a value and so cannot be used in a function returning a
        // _FIB. After a failed send the test is marked as failed but goes on.
        _FIB fib;
        EXPECT_EQ(FsaSendInformationFib(adapter.context.get(), command, 4, fib.bytes, 0), FSA_STS_SUCCESS);
        return fib;
    }
    // A reference to the adapter's live information, not a copy: what a test writes here is what
    // the next call works from.
    FSA_GENERAL_INFO2& info() { return adapter->m_generalInfo; }
    Sim::AacAdapterModel& model() { return adapter.adapter->model(); }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
};

TEST_F(GeneralInfoTest, AdapterInformationFillsRevisionsSizesAndProcessor)
{
    model().options = (1u << FSA_OPT_LARGE_FIBS) | (1u << FSA_OPT_64BIT_LBA);
    model().processor = 2;
    model().processorSubCode = 7;
    _FIB fib = answer(RequestAdapterInfo);
    FsaApplyAdapterInfo(info(), FsaFibAnswer(fib.bytes, FSA_FIB_SIZE), false);
    EXPECT_EQ(info().monitorRevision.major, 5);
    EXPECT_EQ(info().monitorRevision.BN, 4000u);
    // The model reports two option bits, but the 64-bit one does not survive the call above, which
    // passes false.
    EXPECT_EQ(info().fsaSupportedOptions, 1u << FSA_OPT_LARGE_FIBS); // no 64-bit block addresses
    // The sizes step down by 32: 2048, 2016, 1984. The small request limit does not grow with the
    // 2048; it is 512 less the same 64, which gives 448.
    EXPECT_EQ(info().fibSize, 2048u);
    EXPECT_EQ(info().fibPayloadSize, 2016u);
    EXPECT_EQ(info().maxContainerRequestSize, 1984u);
    EXPECT_EQ(info().maxSmallRequestSize, 448u);
    EXPECT_EQ(info().processorType, 8u);
    EXPECT_EQ(info().fsaAdapterMemorySizeInBytes, model().totalMemory);

    // Each row holds a code, its sub code and the expected type. Code 2 depends on the sub code: 7
    // gave type 8 above, and 3 gives type 3 here.
    const std::pair<std::pair<uint32_t, uint32_t>, uint32_t> processors[] = {
        {{1, 0}, 0}, {{2, 3}, 3}, {{3, 0}, 5}, {{5, 0}, 7}, {{9, 0}, 9}, {{10, 0}, 10}, {{4, 0}, 6}};
    for (const auto& [codes, type] : processors)
        EXPECT_EQ(FsaProcessorTypeFromCodes(codes.first, codes.second), type);
}

TEST_F(GeneralInfoTest, IdentityAtOpenComesFromTheAnswers)
{
    model().options = (1u << FSA_OPT_SUPPLEMENT_INFO) | (1u << FSA_OPT_ENVIRONMENT_INFO) | (1u << FSA_OPT_64BIT_LBA);
    model().options2 = (1u << FSA_OPT2_SUPPLEMENT_EXT) | (1u << FSA_OPT2_MFG_SERIAL);
    model().options4 = 1u << 5;
    model().supplementExtension[15] = 0x77;
    // In binary this is 10 1101: the low three bits, 101, are state 5, bits 3 and 5 are set and
    // bit 4 is clear.
    model().powerBackupBits = 0x2D; // state 5, flags 3 and 5
    model().powerBackupLevel = 9;
    model().oemCode = 3;
    // This read comes first because it fills the option words. The later steps then find the
    // environment and manufacturing-serial bits set.
    FsaInternalReadAdapterInformation(adapter.context.get());
    FsaInternalReadEnvironmentInfo(adapter.context.get());
    FsaInternalReadPowerBackup(adapter.context.get());
    // All zero, so a serial number found afterwards cannot have come from the miscellaneous
    // status.
    unsigned char misc[48] = {};
    FsaInternalApplySerialAtOpen(adapter.context.get(), FsaByteReader(misc, sizeof misc));

    EXPECT_EQ(info().fsaSupportedOptions, model().options);
    EXPECT_EQ(info().fsaSupportedOptions2, model().options2);
    EXPECT_EQ(info().supplementVersion, 15u);
    // The firmware's code 3 is kept as 4, so the stored value is not the raw code.
    EXPECT_EQ(info().fsaOem, 4u);
    EXPECT_EQ(info().maxPassthroughBufferSize, 262144u);
    EXPECT_EQ(info().maxFibSize, 0u);
    EXPECT_EQ(info().supplementExtension[15], 0x77);
    EXPECT_EQ(info().heatSensorTemperature, model().temperature);
    EXPECT_EQ(info().heatSensorThresholdHi, model().temperatureHigh);
    EXPECT_EQ(info().backupState, 5u);
    EXPECT_EQ(info().backupFlag3, 1u);
    EXPECT_EQ(info().backupFlag5, 1u);
    EXPECT_EQ(info().backupLevel, 9u);
    EXPECT_EQ(info().worldWideName, model().worldWideName);
    EXPECT_EQ(info().flashFirmwareBootRevision.BN, 4099u);
    EXPECT_EQ(std::string(info().vpdAssemblyPn, 8), "ASSY0001");
    EXPECT_EQ(info().adapterSerial[0], model().mfgSerial[0]);
    EXPECT_EQ(info().fsaLongSerialNum, model().longSerial);

    // Without a manufacturing serial the miscellaneous status gives it.
    model().answersMfgSerial = false;
    // Cleared so that the serial checked below can only come from the next call, not from the
    // successful one above.
    info().adapterSerial[0] = 0;
    FsaByteWriter(misc, sizeof misc).u32(24, 0xABCD);
    FsaInternalApplySerialAtOpen(adapter.context.get(), FsaByteReader(misc, sizeof misc));
    EXPECT_EQ(info().adapterSerial[0], 0xABCDu);
    // The failed attempt also clears the option bit, although the model's own options still report
    // it.
    EXPECT_FALSE(FsaBit(info().fsaSupportedOptions2, FSA_OPT2_MFG_SERIAL));

    // A supplement that cannot be read ends the identity read.
    adapter.adapter->failFib(RequestSupplementAdapterInfo, EIO);
    // The status value itself is thrown, so a caller has to catch FSA_STATUS and not an exception
    // class.
    EXPECT_THROW(FsaInternalReadAdapterInformation(adapter.context.get()), FSA_STATUS);
}

TEST_F(GeneralInfoTest, SupplementFieldsFollowItsVersion)
{
    struct Row {
        uint32_t version;
        uint8_t slot;
        uint8_t bootUnknown;
        uint16_t expectSlot;
        uint8_t expectBootTarget;
        bool vpd;
        uint32_t morph;
        uint32_t cpldValid;
    };
    // Version 2 reports slot 3 but still gets 0xFFFF, the value for an unknown slot, and version 7
    // gets the same for slot 255. The boot target 9 is taken only in the last row: versions 2 and
    // 7 leave it at 0, and the unknown flag turns it into 255.
    const Row rows[] = {
        {2, 3, 0, 0xFFFF, 0, false, 0xF0F9B, 0},
        {7, 255, 0, 0xFFFF, 0, true, 0x1234, 0},
        {14, 4, 1, 4, 255, true, 0x1234, 1},
        {14, 4, 0, 4, 9, true, 0x1234, 1},
    };
    for (const Row& row : rows) {
        // Clears what the previous row filled in. Without this, a field that an older version does
        // not supply would still hold an earlier value and the zero checks would mean nothing.
        std::memset(&info(), 0, sizeof info());
        model().supplementVersion = row.version;
        model().physicalSlot = row.slot;
        model().bootDeviceUnknown = row.bootUnknown;
        model().bootTarget = 9;
        model().options2 = 0x00100010;
        _FIB fib = answer(RequestSupplementAdapterInfo);
        const FsaByteReader supplement = FsaFibAnswer(fib.bytes, FSA_FIB_SIZE);
        FsaApplySupplementInfo(info(), &supplement);
        EXPECT_EQ(info().fsaSupportedOptions2, 0x00100010u) << row.version;
        EXPECT_EQ(info().fsaPCIPhysicalSlotNumber, row.expectSlot) << row.version;
        EXPECT_EQ(info().bootTarget, row.expectBootTarget) << row.version;
        EXPECT_EQ(info().vpdFruPn[0] != 0, row.vpd) << row.version;
        // The comparison gives the expected presence by version: 2 has no flash revision, while 7
        // and 14 do. The host bus speed below needs more than version 10, so only the two rows
        // with 14 have it.
        EXPECT_EQ(info().flashFirmwareRevision.BN != 0, row.version > 5) << row.version;
        EXPECT_EQ(info().fsaMorphSupportMask, row.morph) << row.version;
        EXPECT_EQ(info().cpldVersionsValid, row.cpldValid) << row.version;
        EXPECT_EQ(info().fsaHostBusSpeed != 0, row.version > 10) << row.version;
    }
    // With no supplement at all, the slot becomes unknown and the second option word is cleared,
    // even though the last row had left 0x00100010 there.
    FsaApplySupplementInfo(info(), nullptr);
    EXPECT_EQ(info().fsaPCIPhysicalSlotNumber, 0xFFFF);
    EXPECT_EQ(info().fsaSupportedOptions2, 0u);
}

TEST_F(GeneralInfoTest, AdapterTypeFromPlatformOrSupplement)
{
    // Type 0 means that the platform gives no type. This holds for the unlisted code 99, but also
    // for code 13 with sub code 1, while sub code 2 gives type 9.
    const std::pair<std::pair<uint32_t, uint32_t>, uint32_t> platforms[] = {
        {{1, 0}, 1}, {{6, 0}, 4}, {{13, 2}, 9}, {{13, 1}, 0}, {{19, 2}, 10}, {{19, 3}, 11}, {{19, 9}, 12},
        {{21, 7}, 21}, {{21, 1}, 19}, {{22, 0}, 20}, {{99, 0}, 0}};
    for (const auto& [codes, type] : platforms)
        EXPECT_EQ(TranslatePLATtoAT(codes.first, codes.second), type) << codes.first << "/" << codes.second;

    model().platform = 99; // no type of its own
    _FIB adapterFib = answer(RequestAdapterInfo);
    _FIB supplementFib = answer(RequestSupplementAdapterInfo);
    const FsaByteReader adapterInfo = FsaFibAnswer(adapterFib.bytes, FSA_FIB_SIZE);
    const FsaByteReader supplement = FsaFibAnswer(supplementFib.bytes, FSA_FIB_SIZE);
    // As platform 99 has no type, type and text come from the supplement. The second call passes
    // none, and the text then falls back to "No Info".
    FsaApplyAdapterType(info(), adapterInfo, &supplement, 1);
    EXPECT_EQ(info().adapterType, 22u);
    EXPECT_EQ(narrow(info().adapterTypeText), "Sim RAID 8i");
    FsaApplyAdapterType(info(), adapterInfo, nullptr, 1);
    EXPECT_EQ(narrow(info().adapterTypeText), "No Info");
    EXPECT_STREQ(TranslateAdapterTypeToText(3, 1), "Unknown");
    EXPECT_STRNE(TranslateAdapterTypeToText(19, 9), TranslateAdapterTypeToText(19, 1));
}

// Container options of eight entries, with entry `k` replaced.
struct Options {
    // Eight entries of nine 32-bit words, 8 * 36 = 288 bytes. Word w of entry k is at 36 * k + 4 *
    // w, so word 2 of entry 3 is at 116. The constructor writes each entry, which is why the array
    // needs no initial value.
    unsigned char bytes[288];
    Options(const Sim::AacAdapterModel& model)
    {
        for (unsigned k = 0; k < 8; ++k)
            set(k, model.containerOptions[k]);
    }
    void set(unsigned k, const Sim::AacContainerOption& entry)
    {
        // The cast stores -1 as 0xFFFFFFFF, the form in which an absent entry or an unlimited
        // count arrives.
        for (unsigned w = 0; w < 9; ++w)
            FsaByteWriter(bytes, sizeof bytes).u32(36 * k + 4 * w, static_cast<uint32_t>(entry[w]));
    }
    FsaByteReader reader() const { return FsaByteReader(bytes, sizeof bytes); }
};

TEST_F(GeneralInfoTest, RaidLimitsFromContainerOptions)
{
    // The two leading words, the least and greatest member count, are both -1 in an absent entry.
    const Sim::AacContainerOption absent = {-1, -1, 0, 0, 0, 0, 0, 0, 8};
    Options options(model());
    ASSERT_TRUE(FsaApplyRaidLimits(info(), options.reader(), nullptr));
    EXPECT_EQ(info().raidSupportMask, 0x1BFu); // extended kinds cleared without the option
    EXPECT_EQ(info().maxLogicalDriveMembers, 32u);
    EXPECT_EQ(info().minStripeSize, 16u * 512);
    EXPECT_EQ(info().volumeOptionSize, 2048u * 512);
    EXPECT_EQ(info().maxSpares, 8);

    // At most one member clears bit 1 of the mask. The ninth word is the spare count, so the limit
    // follows it from 8 to 3.
    options.set(0, {1, 1, 0, 0, 0, 0, 0, 0, 3});
    ASSERT_TRUE(FsaApplyRaidLimits(info(), options.reader(), nullptr));
    EXPECT_EQ(info().raidSupportMask & 0x2u, 0u);
    EXPECT_EQ(info().maxSpares, 3);

    options.set(0, absent);
    options.set(1, absent);
    // The words used here are 3 to 16 members and stripes of 32 to 1024 blocks, which the limits
    // keep in bytes, multiplied by 512.
    options.set(3, {3, 16, 32, 1024, 32, 0, 0, 0, 8});
    ASSERT_TRUE(FsaApplyRaidLimits(info(), options.reader(), nullptr));
    // The low digit of 0xFFC is 0xC, binary 1100. Losing bit 3 with the absent RAID 0 entry leaves
    // 0100, or 0x4.
    EXPECT_EQ(info().raidSupportMask & 0xFu, 0x4u); // 0xFFC, RAID 0 gone
    EXPECT_EQ(info().maxRaid0Members, 0u);
    EXPECT_EQ(info().minStripeSize, 32u * 512); // the larger of E0 and E3
    EXPECT_EQ(info().maxStripeSize, 1024u * 512);

    // More members than a request carries: refused, the limits stay.
    const FSA_GENERAL_INFO2 before = info();
    options.set(1, {-1, 200, 16, 2048, 16, 0, 0, 0, 8});
    EXPECT_FALSE(FsaApplyRaidLimits(info(), options.reader(), nullptr));
    // The whole structure is compared, so a refused call may not leave even one limit half
    // updated.
    EXPECT_EQ(std::memcmp(&before, &info(), sizeof before), 0);
}

TEST_F(GeneralInfoTest, RefreshOfRaidFeaturesKeepsSoundLimits)
{
    // With this bit set the refresh also asks for the extended options, the second of the three
    // requests counted below.
    info().fsaSupportedOptions2 = 1u << FSA_OPT2_EXTENDED_OPTIONS;
    model().extendedOptions[2] = {-1, -1, 0, 0, 0, 0, 0, 0, 8};
    FsaRefreshSupportedRAIDFeatures(adapter.handle());
    // This is 0xFFF without bit 6, the bit lost with extended entry 2. The 0x1BF of the test
    // without extended options lacks bits 9 to 11 as well.
    EXPECT_EQ(info().raidSupportMask, 0xFBFu); // X2 absent
    EXPECT_EQ(info().fsaMaxContainerNumber, 63u);
    EXPECT_EQ(adapter.adapter->containerRequests().size(), 3u); // options, extended options, count

    // The minimum of 2 is sound, but the maximum reads as 0xFFFFFFFF, and the container limit
    // becomes 0. The refresh takes neither and keeps the earlier 32 and 63.
    model().containerOptions[1] = {2, -1, 0, 0, 0, 0, 0, 0, 8}; // 2^32 - 1 members at most
    model().containerLimit = 0;
    FsaRefreshSupportedRAIDFeatures(adapter.handle());
    EXPECT_EQ(info().maxLogicalDriveMembers, 32u);
    EXPECT_EQ(info().fsaMaxContainerNumber, 63u);
    FsaRefreshSupportedRAIDFeatures(FsaHandleFromNumber(3)); // unknown: nothing
}

TEST_F(GeneralInfoTest, DynamicPropertiesByPresenceBit)
{
    // The indexes are byte offsets into the record, written in decimal, while the result fields
    // use hexadecimal: 132 is 0x84 and 192 is 0xC0. Bytes 4, 7 and 9 hold presence bits; 0x1A, for
    // example, sets bits 1, 3 and 4. A value counts only when its presence bit is set.
    auto& p = model().dynamicProperties;
    p.fill(0);
    p[4] = 0x09;         // 4.0 task priority, 4.3 device cache policy
    p[7] = 0x1A;         // 7.1 controller mode, 7.3 and 7.4 group flags
    p[9] = 0x40;         // 9.6 port count and nibbles
    p[44] = 2;           // rest 1 becomes 2
    p[52] = 5;
    p[121] = 6;
    p[192] = 0x21;
    p[204] = 4;
    p[132] = 0xAB;
    // Set by hand, because a dynamicOnly call skips the requests that would read the option words.
    info().fsaSupportedOptions2 = 1u << FSA_OPT2_DYN_PROPS;
    FSA_GENERAL_INFO2 out;
    FsaGetGeneralInformation2(adapter.handle(), &out, 1);
    EXPECT_EQ(out.fsaFeatureFlags & 1u, 1u);
    EXPECT_EQ(out.taskPriorityCode, 2u);
    EXPECT_EQ(out.fsaDeviceCachePolicy, 5u);
    EXPECT_EQ(out.controllerModeCode, 1u);
    EXPECT_EQ(out.dynGroupFlags, 3u);
    // Byte 132 holds 0xAB, whose high half is 0xA. In byte 192 the low half comes first, so 0x21
    // gives 1 and then 2.
    EXPECT_EQ(out.dynNibble84High, 0xAu);
    EXPECT_EQ(out.dynNibblesC0[0], 1u);
    EXPECT_EQ(out.dynNibblesC0[1], 2u);
    EXPECT_EQ(out.dynPortCount, 4u);
    // A property whose presence bit is clear is reported as -1, so that it differs from a real 0.
    EXPECT_EQ(out.dynBit32_2, -1);
    EXPECT_EQ(out.dynPresence, 0u);
    // dynamicOnly sends none of the static requests.
    for (uint16_t command : {RequestAdapterInfo, RequestSupplementAdapterInfo, AdapterEnvironmentInfo, GetMfgPcbaSN})
        EXPECT_TRUE(adapter.adapter->fibs(command).empty()) << command;

    // A failed read keeps the previous answer.
    adapter.adapter->failIoctl(FSACTL_SENDFIB, EIO, 2);
    FsaGetGeneralInformation2(adapter.handle(), &out, 1);
    EXPECT_EQ(out.dynPortCount, 4u);
    EXPECT_EQ(out.dynNibblesC0[1], 2u);
    EXPECT_EQ(adapter.adapter->requests().size(), 3u); // one read, then one read and its retry

    // The first word is the firmware's own status, so the request is delivered and still fails.
    // Once the option bit is cleared below, the answer is that the read is not supported.
    p[0] = 1; // a failing status word
    unsigned char record[FSA_DYN_PROPS_SIZE];
    EXPECT_EQ(SendGetDynamicAdapterPropertiesFib(adapter.context.get(), record), FSA_STS_DYN_PROPS_FAILED);
    info().fsaSupportedOptions2 = 0;
    EXPECT_EQ(SendGetDynamicAdapterPropertiesFib(adapter.context.get(), record), FSA_STS_NOT_SUPPORTED);
}

TEST_F(GeneralInfoTest, WordFortyFourIsReencodedOnArrival)
{
    // Bit 0 is kept and only the bits above it are recoded: 1 becomes 2, 2 becomes 0, 0 becomes 4
    // and 4 stays. So 0x3, which is rest 1 with bit 0 set, becomes 0x5, and 0x0 becomes 0x8.
    const std::pair<uint32_t, uint32_t> rows[] = {{0x2, 0x4}, {0x3, 0x5}, {0x4, 0x0}, {0x9, 0x9}, {0x0, 0x8}};
    for (const auto& [arrived, kept] : rows) {
        unsigned char record[FSA_DYN_PROPS_SIZE] = {};
        FsaByteWriter(record, sizeof record).u32(44, arrived);
        FsaReencodeDynamicProperties(record);
        EXPECT_EQ(FsaByteReader(record, sizeof record).u32(44), kept) << arrived;
    }
}

TEST_F(GeneralInfoTest, RefreshTakesSerialNumbersByTheirRule)
{
    info().fsaSupportedOptions = 1u << FSA_OPT_SUPPLEMENT_INFO;
    model().options2 = 1u << FSA_OPT2_MFG_SERIAL;
    model().supplementVersion = 2;
    // The bit is set both in the model and in the information already held, so the manufacturing
    // serial counts as supported before and after the supplement is read again.
    info().fsaSupportedOptions2 = 1u << FSA_OPT2_MFG_SERIAL;
    FSA_GENERAL_INFO2 out;
    FsaGetGeneralInformation2(adapter.handle(), &out, 0);
    EXPECT_EQ(out.adapterSerial[0], model().mfgSerial[0]);
    EXPECT_EQ(out.fsaLongSerialNum, model().longSerial);

    // An answer the firmware does not mark as done gives no serial: the
    // adapter-information words are used instead.
    model().answersMfgSerial = false;
    info().adapterSerial[0] = 0;
    FsaGetGeneralInformation2(adapter.handle(), &out, 0);
    EXPECT_EQ(out.adapterSerial[0], model().serial[0]);
    EXPECT_EQ(out.adapterSerial[1], model().serial[1]);
    // The adapter-information words replace only the short serial. The long one has no substitute
    // and is reported as 0.
    EXPECT_EQ(out.fsaLongSerialNum, 0u);
    EXPECT_FALSE(FsaBit(out.fsaSupportedOptions2, FSA_OPT2_MFG_SERIAL));
}

TEST_F(GeneralInfoTest, RefreshReadsDeviceCachePolicyAndEnvironment)
{
    info().fsaSupportedOptions = (1u << FSA_OPT_SUPPLEMENT_INFO) | (1u << FSA_OPT_ENVIRONMENT_INFO);
    model().supplementVersion = 2;
    model().options2 = 1u << FSA_OPT2_DEVICE_CACHE_POLICY;
    model().deviceCacheFirst = true;
    model().temperature = 55;
    info().adapterSerial[0] = 1;
    FSA_GENERAL_INFO2 out;
    FsaGetGeneralInformation2(adapter.handle(), &out, 0);
    EXPECT_EQ(out.fsaDeviceCachePolicy, 2u);
    EXPECT_EQ(out.heatSensorTemperature, 55u);
    // A version 2 supplement carries no mask, so this fixed value stands in, as in the test of
    // supplement versions.
    EXPECT_EQ(out.fsaMorphSupportMask, 0xF0F9Bu);

    adapter.adapter->failFib(AdapterEnvironmentInfo, EIO);
    FsaGetGeneralInformation2(adapter.handle(), &out, 0);
    // A failed environment read withdraws the option from the returned information, and the call
    // itself reports no error.
    EXPECT_FALSE(FsaBit(out.fsaSupportedOptions, FSA_OPT_ENVIRONMENT_INFO));
}

TEST_F(GeneralInfoTest, UnknownHandleAndThePublicForm)
{
    FSA_GENERAL_INFO2 out;
    // The filling shows which fields the call writes. For an unknown handle the options must still
    // come back as 0, not as leftover 0x5A bytes.
    std::memset(&out, 0x5A, sizeof out);
    FsaGetGeneralInformation2(FsaHandleFromNumber(12), &out, 0);
    EXPECT_EQ(out.apiRevision.major, 7);
    EXPECT_EQ(out.apiRevision.BN, 20538u);
    EXPECT_EQ(out.osType, 5u);
    EXPECT_EQ(out.fsaOem, 1u);
    EXPECT_EQ(narrow(out.adapterTypeText), "No Information");
    EXPECT_EQ(out.fsaSupportedOptions, 0u);

    // The Ex form picks an adapter by its index in this list. With a count of 1, index 0 is found
    // and index 1 is not.
    adapter->m_handleTable[0] = {adapter.handle(), 1, 2};
    adapter->m_handleTableCount = 1;
    info().fsaNumberOfBuses = 3;
    EXPECT_EQ(FsaGetGeneralInformation2Ex(adapter.handle(), 0, &out, 1), FSA_STS_SUCCESS);
    EXPECT_EQ(out.fsaNumberOfBuses, 3u);
    EXPECT_EQ(FsaGetGeneralInformation2Ex(adapter.handle(), 1, &out, 1), FSA_STS_ADAPTER_NOT_FOUND);
    EXPECT_EQ(FsaGetGeneralInformation2Ex(FsaHandleFromNumber(12), 0, &out, 1), FSA_STS_INVALID_HANDLE);
    adapter->m_paused = 1;
    EXPECT_EQ(FsaGetGeneralInformation2Ex(adapter.handle(), 0, &out, 1), FSA_STS_CONTROLLER_PAUSED);

    FSA_GENERAL_INFO older;
    // The pause has to be lifted first, since this older form is used here without a status that
    // could tell of a refusal.
    adapter->m_paused = 0;
    FsaGetGeneralInformation(adapter.handle(), &older);
    EXPECT_EQ(older.fsaNumberOfBuses, 3u);
}

} // namespace
