// The one-button setup on a factory-fresh controller: its values drawn from
// the scripted secure random source, the setup requests in order, the
// logical drives it may encrypt, their encoding, a failure at each step,
// and that no generated value leaves the controller's buffers.
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "schema/controllers/ArrayController.h"
#include "tests/operations/encryption/OneButtonSetupRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace OneButtonTest;
using Setup = Operations::WriteSetEncryptionOneButtonSetup;

// The sub-commands by which the tests read the engine's record. Factory is expected after a failed
// setup step and at no other time.
constexpr uint32_t SetPasswordCmd = 0x0C, SetMode = 0x0D, LockFirmware = 0x11, Factory = 0x12, LocalKek = 0x13,
                   Recovery = 0x15;

// No attribute of `source` holds any of the generated values.
template <class Source>
void holdsNoSecret(const Source& source)
{
    for (auto it = source.beginAttribute(); it != source.endAttribute(); ++it) {
        const std::string value = source.getValueFor(it->first);
        // BadPassword is left out because the setup discards it and puts it to no use. The search
        // is for a substring, so a secret embedded in a longer text is found as well.
        for (const char* secret : {KeyName, GoodPassword, Answer})
            EXPECT_EQ(std::string::npos, value.find(secret)) << it->first;
    }
}

TEST(OneButtonValues, OnlyPrintableBytesAreKeptAndRuleBreakingPasswordsAreDrawnAgain)
{
    // The rig is needed here for its script alone. The generators must be called in the script's
    // order (key name, password, answer), since each one reads on from where the last one stopped.
    OneButtonRig rig;
    EXPECT_EQ(KeyName, Setup::generateRandomKeyname());
    // The first candidate holds a space and is dropped whole.
    EXPECT_EQ(GoodPassword, Setup::generateRandomPassword());
    EXPECT_EQ(Answer, Setup::generateRandomAnswer());
    // Two unprintable bytes stand before each of the four values, so 8 + 14 + 12 + 12 + 32 = 78,
    // the whole script. A generator that read ahead or kept a rejected candidate's bytes would
    // give another count.
    EXPECT_EQ(2u * 4 + 14 + 12 + 12 + 32, rig.sim->randomBytesDrawn());
}

TEST(OneButtonValues, EveryByteOutsideTheRangeIsDiscardedAndCandidatesMissingAClassAreRedrawn)
{
    Sim::Environment sim;
    // Five bytes outside the printable range, on both sides of it. They are skipped one by one and
    // do not count towards a candidate's length.
    std::vector<unsigned char> script = {0x00, 0x19, 0x7F, 0x80, 0xFF};
    // No upper-case letter, no lower-case letter, no digit, no other
    // character, a space: each dropped whole before the last.
    for (const char* candidate : {"abcdefgh1#jk", "ABCDEFGH1#JK", "Abcdefghij#k", "Abcdefgh1jkl", "Abc 1#fghijk",
                                  "Abcdefgh1#jk"}) {
        // Every candidate is 12 characters long, the length of one draw. A shorter one would be
        // filled up from the next, and all later candidates would shift.
        const std::vector<unsigned char> bytes = bytesOf(candidate);
        script.insert(script.end(), bytes.begin(), bytes.end());
    }
    sim->scriptRandomBytes(script);
    EXPECT_EQ("Abcdefgh1#jk", Setup::generateRandomPassword());
    // 5 skipped bytes and six candidates of 12 make 77: each rejected candidate costs its full
    // length, and drawing stops with the first one that passes.
    EXPECT_EQ(5u + 6 * 12, sim->randomBytesDrawn());
}

TEST(OneButtonValues, AFailingSourceYieldsNoValue)
{
    Sim::Environment sim;
    // An empty string is how the generators report failure. The password generator must give up as
    // well, and not treat the failure as one more candidate to redraw.
    sim->failRandom(true);
    EXPECT_TRUE(Setup::generateRandomKeyname().empty());
    EXPECT_TRUE(Setup::generateRandomPassword().empty());
    EXPECT_TRUE(Setup::generateRandomAnswer().empty());
}

TEST(OneButtonValues, TheUnscriptedSourceStillGivesValuesOfTheirLengths)
{
    Sim::Environment sim;
    const std::string key = Setup::generateRandomKeyname(), answer = Setup::generateRandomAnswer();
    std::string password = Setup::generateRandomPassword();
    EXPECT_EQ(14u, key.size());
    EXPECT_EQ(32u, answer.size());
    // The generated password is held to the rules of CheckPassword, which is why length alone is
    // tested for the other two values but not for this one.
    EXPECT_TRUE(Encryption::CheckPassword(password));
    // A second draw must differ from the first, so the source has to move on between calls.
    EXPECT_NE(key, Setup::generateRandomKeyname());
}

TEST(OneButtonFilter, RefusesWhatCannotBeSetUp)
{
    struct Case {
        const char* what;
        Attributes attributes;
        // A std::string and not a pointer, so the comparison with "available" further down
        // compares text.
        std::string reason;
    };
    const Case cases[] = {
        {"factory fresh", {}, "available"},
        {"password set", {{PasswordSet, "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_ENABLED"},
        {"no encryption", {{"ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_FALSE"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED"},
        {"locked", {{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OneButtonRig rig;
        // Applied over the factory-fresh state the rig's constructor has set, so each case differs
        // from it in the attributes it lists and the first in none.
        rig.says(c.attributes);
        EXPECT_EQ(c.reason, reasonOf(rig.operation.pFilter()->applyImpl(rig.controller->getDevicePtr())));
        if (c.reason != "available") {
            // The visit asks again and sends nothing.
            const Core::OperationReturn result = rig.perform();
            EXPECT_FALSE(result);
            // Not even the return to factory is sent: a refusal at this point comes before any
            // step that would have to be undone.
            EXPECT_EQ(0u, rig.setCount());
        }
    }
}

TEST(OneButtonSetup, SetsTheControllerUpInOrderAndLogsOut)
{
    // Leaving the argument out and passing false must come to the same: a full setup without
    // encoding.
    for (const Attributes& arguments : {Attributes{}, Attributes{{EncodeData, EncodeFalse}}}) {
        OneButtonRig rig;
        const Core::OperationReturn result = rig.perform(arguments);
        ASSERT_TRUE(result);
        // setsSent() leaves out the password verifications, so the list holds just the steps that
        // change the controller. The password goes first although the key name is drawn before it:
        // drawing and sending have different orders.
        EXPECT_EQ((std::vector<uint32_t>{SetPasswordCmd, Recovery, LocalKek, SetMode, LockFirmware}), rig.setsSent());
        EXPECT_EQ(0x3u, rig.actionOf(SetMode));
        // 1 is the word that unlocks, as the firmware lock's own test shows, so the last step
        // leaves firmware updates open and firmwareLocked() is false below.
        EXPECT_EQ(1u, rig.actionOf(LockFirmware));
        // The second candidate of the script; the first holds a space and is rejected before
        // anything is sent.
        EXPECT_EQ(GoodPassword, rig.engine->password(Sim::BmicEncryption::CryptoOfficer));
        EXPECT_EQ(KeyName, rig.engine->localKekName());
        EXPECT_EQ(Answer, rig.engine->recoveryAnswer());
        EXPECT_EQ(std::string(Schema::ArrayController::WriteSetEncryptionOneButtonSetupQuestion),
                  rig.engine->recoveryQuestion());
        EXPECT_FALSE(rig.engine->firmwareLocked());
        EXPECT_TRUE(rig.encoded().empty());
        EXPECT_FALSE(rig.loggedIn());
        // Only the status comes back; no value is published anywhere.
        int attributes = 0;
        for (auto it = result.beginAttribute(); it != result.endAttribute(); ++it)
            ++attributes;
        EXPECT_EQ(1, attributes);
        holdsNoSecret(*rig.controller);
    }
}

TEST(OneButtonSetup, AFailureAtEachStepStopsTheSetupAndReturnsToFactory)
{
    struct Case {
        uint32_t refused;
        // Includes the refused step itself, because the engine records a set before its outcome is
        // known to the caller. With LocalKek refused, the list is password, recovery, LocalKek and
        // then Factory; the mode is not tried.
        std::vector<uint32_t> sent;
    };
    const Case cases[] = {
        {SetPasswordCmd, {SetPasswordCmd, Factory}},
        {Recovery, {SetPasswordCmd, Recovery, Factory}},
        {LocalKek, {SetPasswordCmd, Recovery, LocalKek, Factory}},
        {SetMode, {SetPasswordCmd, Recovery, LocalKek, SetMode, Factory}},
        {LockFirmware, {SetPasswordCmd, Recovery, LocalKek, SetMode, LockFirmware, Factory}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        OneButtonRig rig;
        rig.engine->refuseSubCommand(c.refused);
        // Encoding is asked for on purpose: without it, an empty encoded() would not show that the
        // failure stopped the run before the drives.
        const Core::OperationReturn result = rig.perform({{EncodeData, EncodeTrue}});
        EXPECT_FALSE(result);
        EXPECT_EQ(c.sent, rig.setsSent());
        EXPECT_TRUE(rig.encoded().empty());
        // Where the password was already accepted, the return to factory has to clear it; where
        // the password itself was refused, it was empty from the start.
        EXPECT_TRUE(rig.engine->password(Sim::BmicEncryption::CryptoOfficer).empty());
        EXPECT_FALSE(rig.loggedIn());
        // A failed result may carry more than a status, so its attributes are searched for the
        // generated values.
        holdsNoSecret(result);
    }
}

TEST(OneButtonSetup, NoRandomValueMeansNoPasswordSent)
{
    OneButtonRig rig;
    // Takes precedence over the bytes the rig has scripted, so the first draw already fails.
    rig.sim->failRandom(true);
    const Core::OperationReturn result = rig.perform();
    EXPECT_FALSE(result);
    EXPECT_EQ("ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR", result.getValueFor(FailureReason));
    // Looks at the password request alone; it makes no statement about other sets.
    EXPECT_TRUE(rig.engine->sets(SetPasswordCmd).empty());
}

TEST(OneButtonSetup, AnUnknownEncodeTextIsRefusedBeforeAnythingIsSent)
{
    OneButtonRig rig;
    // The valid text with a space at its end: the argument must match exactly and is not trimmed.
    const Core::OperationReturn result = rig.perform({{EncodeData, "ATTR_VALUE_ENCRYPTION_ENCODE_DATA_TRUE "}});
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", result.getValueFor(Status));
    EXPECT_EQ(EncodeData, result.getValueFor(ArgumentName));
    EXPECT_EQ(0u, rig.setCount());
    // The argument is tested before any value is drawn, so a bad one uses up no random bytes.
    EXPECT_EQ(0u, rig.sim->randomBytesDrawn());
}

TEST(OneButtonSetup, EncodesTheEligibleDrivesNotYetEncrypted)
{
    OneButtonRig rig;
    // Changes the answer to the status read, while the attribute of drive 1 still says off. That
    // the drive is skipped therefore shows that the setup asks the controller and does not rely on
    // the attribute.
    rig.setEncrypted(1, true);
    const Core::OperationReturn result = rig.perform({{EncodeData, EncodeTrue}});
    ASSERT_TRUE(result) << result.getValueFor(Status);
    // Drives from both arrays, in rising order; encoded() counts accepted requests that keep the
    // data.
    EXPECT_EQ((std::vector<uint32_t>{0, 2, 3}), rig.encoded());
    // Each encode went with the generated crypto-officer login.
    for (const SentUnit& unit : rig.units())
        EXPECT_EQ(GoodPassword, unit.password);
    EXPECT_FALSE(rig.loggedIn());
}

TEST(OneButtonSetup, AFailedEncodingKeepsTheSetupAndLogsOut)
{
    OneButtonRig rig;
    // Drives 0 and 1 are accepted before drive 2 is refused, which gives a run that is half done.
    rig.engine->refuseUnit(Sim::BmicEncryption::LogicalDriveUnit, 2);
    const Core::OperationReturn result = rig.perform({{EncodeData, EncodeTrue}});
    EXPECT_FALSE(result);
    EXPECT_EQ((std::vector<uint32_t>{0, 1}), rig.encoded());
    // Drive 3 is not visited, and the setup (and the keys of drives 0 and
    // 1) stays.
    EXPECT_EQ(3u, rig.units().size());
    // Unlike a failed setup step, a failed encoding does not lead back to factory.
    EXPECT_TRUE(rig.engine->sets(Factory).empty());
    EXPECT_EQ(GoodPassword, rig.engine->password(Sim::BmicEncryption::CryptoOfficer));
    EXPECT_FALSE(rig.loggedIn());
}

TEST(OneButtonSetup, AFailedStatusReadEndsTheEncoding)
{
    OneButtonRig rig;
    // The stored answer for drive 2 is removed and a lasting refusal put in its place; the other
    // drives still answer. Drive 3 could be read, yet it is not encoded, because the first failed
    // read ends the loop.
    rig.rig.controller->removeBlock(LogicalDriveStatusRead, 0, 2);
    rig.rig.controller->injectFaultFor(LogicalDriveStatusRead, Sim::BmicEncryption::refusal(),
                                       Sim::BmicController::Forever, 2);
    const Core::OperationReturn result = rig.perform({{EncodeData, EncodeTrue}});
    EXPECT_FALSE(result);
    EXPECT_EQ((std::vector<uint32_t>{0, 1}), rig.encoded());
    EXPECT_TRUE(rig.engine->sets(Factory).empty());
}

TEST(OneButtonVolumes, OnlyDrivesThatMayBeEncryptedInPlaceAreListed)
{
    struct Case {
        const char* what;
        std::function<void(OneButtonRig&)> change;
        std::vector<std::string> listed;
    };
    // Generic because the cases change logical drives, arrays and the controller, which are of
    // different types.
    const auto set = [](auto device, const char* name, const char* value) {
        device->Receive(Core::Attribute(name, value));
    };
    // A change to a logical drive removes that drive alone, while one to an array removes all its
    // drives: the first array takes LD-0 to LD-2 with it, the second LD-3. A controller that is
    // not OK empties the list.
    const Case cases[] = {
        {"all", [](OneButtonRig&) {}, {"LD-0", "LD-1", "LD-2", "LD-3"}},
        {"status", [&](OneButtonRig& r) { set(r.lds.at(1), "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"); },
         {"LD-0", "LD-2", "LD-3"}},
        {"caching drive",
         [&](OneButtonRig& r) {
             set(r.lds.at(3), "ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN");
         },
         {"LD-0", "LD-1", "LD-2"}},
        {"split mirror",
         [&](OneButtonRig& r) {
             set(r.first, "ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP");
         },
         {"LD-3"}},
        {"cache array", [&](OneButtonRig& r) { set(r.second, "ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"); },
         {"LD-0", "LD-1", "LD-2"}},
        {"initializing",
         [&](OneButtonRig& r) {
             set(r.first, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE");
         },
         {"LD-3"}},
        {"erasing", [&](OneButtonRig& r) { set(r.second, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_ERASING_DRIVE"); },
         {"LD-0", "LD-1", "LD-2"}},
        {"transforming",
         [&](OneButtonRig& r) {
             set(r.second, "ATTR_NAME_IS_ARRAY_TRANSFORMING", "ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE");
         },
         {"LD-0", "LD-1", "LD-2"}},
        {"controller not OK",
         [&](OneButtonRig& r) { set(r.controller, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OneButtonRig rig;
        c.change(rig);
        std::vector<std::string> listed;
        // Drives are told apart by the unique id the rig gave them; the order is compared too.
        for (const auto& drive : Setup::createVolumeList(rig.controller->getDevicePtr()))
            listed.push_back(drive->getValueFor(UniqueId));
        EXPECT_EQ(c.listed, listed);
        // Building the list may read from the controller but must not send a set.
        EXPECT_EQ(0u, rig.setCount());
    }
}

TEST(OneButtonCapability, OffersEncodingOnlyWithAnEligibleDriveAndNotOnAHostBusAdapter)
{
    {
        // Each block has a rig of its own, which is gone before the next is made, so no attribute
        // of one reaches another.
        OneButtonRig rig;
        const auto capability = rig.operation.getCapabilityPtr(rig.controller->getDevicePtr());
        ASSERT_EQ(1, std::distance(capability->beginChild(), capability->endChild()));
        const auto& encode = *capability->beginChild();
        EXPECT_EQ(EncodeData, encode->getValueFor("ATTR_NAME_ATTRIBUTE_NAME"));
        std::vector<std::string> values;
        for (auto i = encode->beginChild(); i != encode->endChild(); ++i)
            values.push_back((*i)->getValueFor(EncodeData) +
                             ((*i)->hasAttribute("ATTR_NAME_DEFAULT_VALUE") ? "(d)" : "") +
                             ((*i)->hasAttribute("ATTR_NAME_CURRENT_VALUE") ? "(c)" : ""));
        // Encoding comes first and is the default. Neither value has a (c), since a setup still to
        // be done has no current choice.
        EXPECT_EQ((std::vector<std::string>{std::string(EncodeTrue) + "(d)", EncodeFalse}), values);
    }
    {
        OneButtonRig rig;
        // The drives are as eligible as before, so the adapter type alone takes the choice away.
        rig.says({{"ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_OSTQUIN"}});
        const auto capability = rig.operation.getCapabilityPtr(rig.controller->getDevicePtr());
        EXPECT_EQ(capability->beginChild(), capability->endChild());
    }
    {
        OneButtonRig rig;
        // With the controller failed, createVolumeList finds no drive, as the test of the list
        // shows, so there is nothing to encode and no choice to offer.
        rig.says({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
        const auto capability = rig.operation.getCapabilityPtr(rig.controller->getDevicePtr());
        EXPECT_EQ(capability->beginChild(), capability->endChild());
    }
}

} // namespace
