/*
 * Checks how the identify step turns encryption flags and sense answers into controller
 * attributes. Each test edits the identify block and the table of sense answers of an
 * EncryptionRig, then calls run(), which installs the answers and publishes on the rig's
 * controller. Results are read back as attributes and as the list of sub-commands sent. Attributes
 * stay on that controller between runs, so several tests plant an old value or run twice to see
 * what is removed. Support can also be switched off through a process-wide flag, which the rig's
 * destructor turns on again.
 */
#include "tests/operations/info/controller/IdentifyInfoSupport.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

using namespace InfoTest;
using Operations::ReadArrayControllerInfo;

namespace {

using Interface::StorageMod::GlobalCapabilityMaskClass;

// This and the constants below are bits of dwEncryptionStatus, meant to be ORed together: Enabled
// | Standalone | LocalKekSet | RecoveryParamsSet is 0x30005.
constexpr uint32_t Enabled = 1u << 0;
// When set, sub-command 7 is not sent.
constexpr uint32_t Standalone = 1u << 2;
constexpr uint32_t FirmwareLocked = 1u << 14;
// Moves the recovery question to the front: with this bit sub-command 3 is the first one sent,
// without it sub-command 1 is. One-button mode is reported as TRUE only in cases that have it.
constexpr uint32_t RecoveryParamsSet = 1u << 16;
constexpr uint32_t LocalKekSet = 1u << 17;

// The identify step on the simulated controller, with the encryption
// senses answered by sub-command.
struct EncryptionRig {
    EncryptionRig() : tree(sim.kernel())
    {
        // Bit 0 of feature byte 8 is the controller's encryption support. Without it the step
        // sends no encryption sense, so it is on by default here.
        identify.filledTo(512).feature(8, 0x01);
        // Gives each sub-command an answer, so that a sense fails only where a test removes its
        // block or injects a fault.
        for (uint32_t subCommand : {1u, 3u, 6u, 7u, 8u, 9u, 10u})
            senses[subCommand] = Block(512);
    }
    // The flag is static and would otherwise stay off for the tests that follow. Restoring it in
    // the destructor also covers a test that leaves early through a failed ASSERT.
    ~EncryptionRig() { GlobalCapabilityMaskClass::m_EncryptionSupport = true; }

    void status(uint32_t value) { identify.field("dwEncryptionStatus", value); }
    void question(uint32_t subCommand, const std::string& text) { senses[subCommand].text(0, text); }
    void run()
    {
        // Old requests are dropped first, so subCommands() describes the latest run alone. The
        // controller's attributes are deliberately not reset.
        tree.rig.controller->clearRequests();
        profile.install(*tree.rig.controller);
        for (const auto& sense : senses)
            tree.rig.controller->setBlock(0x1E, sense.first, 0, sense.second.bytes);
        // The data comes from the rig's own identify block, not from profile.identify; changes to
        // the latter do not reach this call.
        ReadArrayControllerInfo().publishIdentifyInfo(
            *tree.controller, ReadArrayControllerInfo::Identify(identify.bytes.data(), identify.bytes.size()));
    }
    // The encryption sub-commands sent, in their order.
    std::vector<uint32_t> subCommands() const
    {
        std::vector<uint32_t> sent;
        // For this opcode the request's parameter carries the sub-command.
        for (const auto& request : tree.rig.controller->requests())
            if (request.opcode == 0x1E)
                sent.push_back(request.parameter);
        return sent;
    }
    std::string value(const char* name) const { return tree.controller->getValueFor(name); }

    // Must stay above tree: members are built in declaration order, and tree's constructor is
    // given the kernel of sim.
    Sim::Environment sim;
    ControllerTree tree;
    ControllerProfile profile;
    IdentifyBlock identify;
    // Keyed by sub-command. An entry erased before the first run leaves that sub-command without
    // an answer, which the step meets as a failed sense.
    std::map<uint32_t, Block> senses;
};

// Taken from the schema's own constant, so the test compares with the very text that marks a
// one-button setup.
const std::string OneButtonQuestion(Schema::ArrayController::WriteSetEncryptionOneButtonSetupQuestion);

TEST(IdentifyEncryption, SupportFeaturesModeAndStatusFlags)
{
    // The reason code is the four bits from bit 20 of the status, so 0x00300000 is code 3. Codes 3
    // and 4 have names; 5, the next one up, and 15, the largest that fits, must both give UNKNOWN.
    struct Case {
        const char* name;
        std::function<void(EncryptionRig&)> setup;
        Expected expected;
    } const cases[] = {
        {"supported, nothing else set", [](EncryptionRig& r) { r.identify.field("dwExtraControllerFlags", 0); },
         {{"ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"},
          {"ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED", "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_FALSE"},
          {"ATTR_NAME_GASGAUGE_SUPPORTED", "ATTR_VALUE_GASGAUGE_SUPPORTED_FALSE"},
          {"ATTR_NAME_ENCRYPTION_KEYMANAGER_MODE_CONVERSION_SUPPORTED",
           "ATTR_VALUE_ENCRYPTION_KEYMANAGER_MODE_CONVERSION_SUPPORTED_FALSE"},
          {"ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_SUPPORTED",
           "ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_SUPPORTED_FALSE"},
          {"ATTR_NAME_ENCRYPTION_MODE", "ATTR_VALUE_ENCRYPTION_MODE_BYPASS"},
          {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"},
          {"ATTR_NAME_ENCRYPTION_SELFTEST_STATUS", "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_PASSED"},
          {"ATTR_NAME_ENCRYPTION_CSP_NVRAM_STATUS", "ATTR_VALUE_ENCRYPTION_CSP_NVRAM_STATUS_PASSED"},
          {"ATTR_NAME_ENCRYPTION_RTC_SRAM_STATUS", "ATTR_VALUE_ENCRYPTION_RTC_SRAM_STATUS_PASSED"},
          {"ATTR_NAME_ENCRYPTION_REASON_RTF", "ATTR_VALUE_ENCRYPTION_REASON_RTF_NOT_ME"},
          {"ATTR_NAME_ENCRYPTION_VOLUME_CREATION_ENABLED", "ATTR_VALUE_ENCRYPTION_VOLUME_CREATION_ENABLED_TRUE"},
          {"ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_ENABLED",
           "ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_ENABLED_FALSE"}}},
        {"every flag", [](EncryptionRig& r) {
             // 0x18002 holds two parts: bits 15 and 16 are feature flags, and the lowest two bits
             // are the encryption mode, here 2 for NO_BYPASS.
             r.identify.feature(8, 0x7D).field("dwExtraControllerFlags", 0x18002).field("dwEvenMoreControllerFlags", 0x1000);
             // Bits 20 to 23 are zero in this value, so the reason stays NOT_ME although the flags
             // around it are set. Volume creation works the other way round from the rest: TRUE
             // with nothing set, FALSE here.
             r.status(0x1F0FDD3D);
         },
         {{"ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED", "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE"},
          {"ATTR_NAME_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED",
           "ATTR_VALUE_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED_TRUE"},
          {"ATTR_NAME_GASGAUGE_SUPPORTED", "ATTR_VALUE_GASGAUGE_SUPPORTED_TRUE"},
          {"ATTR_NAME_ENCRYPTION_DYNAMIC_ROLES_SUPPORTED", "ATTR_VALUE_ENCRYPTION_DYNAMIC_ROLES_SUPPORTED_TRUE"},
          {"ATTR_NAME_ENCRYPTION_MODE", "ATTR_VALUE_ENCRYPTION_MODE_NO_BYPASS"},
          {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
          {"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE"},
          {"ATTR_NAME_ENCRYPTION_SELFTEST_STATUS", "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED"},
          {"ATTR_NAME_ENCRYPTION_RTC_SRAM_STATUS", "ATTR_VALUE_ENCRYPTION_RTC_SRAM_STATUS_FAILED"},
          {"ATTR_NAME_ENCRYPTION_IKEY_REKEY_IN_PROGRESS", "ATTR_VALUE_ENCRYPTION_IKEY_REKEY_IN_PROGRESS_TRUE"},
          {"ATTR_NAME_ENCRYPTION_FW_LOCKED", "ATTR_VALUE_ENCRYPTION_FW_LOCKED_TRUE"},
          {"ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED", "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE"},
          {"ATTR_NAME_ENCRYPTION_REASON_RTF", "ATTR_VALUE_ENCRYPTION_REASON_RTF_NOT_ME"},
          {"ATTR_NAME_ENCRYPTION_VOLUME_CREATION_ENABLED", "ATTR_VALUE_ENCRYPTION_VOLUME_CREATION_ENABLED_FALSE"},
          {"ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET", "ATTR_VALUE_ENCRYPTION_REMOTE_KEK_SET_TRUE"},
          {"ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_ENABLED",
           "ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_ENABLED_TRUE"}}},
        {"reason 3", [](EncryptionRig& r) { r.status(0x00300000); },
         {{"ATTR_NAME_ENCRYPTION_REASON_RTF", "ATTR_VALUE_ENCRYPTION_REASON_RTF_CACHE_MODULE_CHANGED"}}},
        {"reason 4", [](EncryptionRig& r) { r.status(0x00400000); },
         {{"ATTR_NAME_ENCRYPTION_REASON_RTF", "ATTR_VALUE_ENCRYPTION_REASON_RTF_ZMR_MODE"}}},
        {"reason 5", [](EncryptionRig& r) { r.status(0x00500000); },
         {{"ATTR_NAME_ENCRYPTION_REASON_RTF", "ATTR_VALUE_ENCRYPTION_REASON_RTF_UNKNOWN"}}},
        {"reason 15", [](EncryptionRig& r) { r.status(0x00F00000); },
         {{"ATTR_NAME_ENCRYPTION_REASON_RTF", "ATTR_VALUE_ENCRYPTION_REASON_RTF_UNKNOWN"}}},
        {"extra flags not filled: connector names and switch off, mode still read",
         [](EncryptionRig& r) {
             // A structure length of 200 marks the extra flags as not filled. Bits 15 and 16 are
             // set in 0x18001 but must be ignored, while the lowest two bits, value 1, still
             // select ALTERNATING_BYPASS.
             r.identify.field("dwFixedStructureLength", 200).field("dwExtraControllerFlags", 0x18001);
         },
         {{"ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED", "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_FALSE"},
          {"ATTR_NAME_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED",
           "ATTR_VALUE_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED_FALSE"},
          {"ATTR_NAME_ENCRYPTION_MODE", "ATTR_VALUE_ENCRYPTION_MODE_ALTERNATING_BYPASS"}}},
        {"mode 3 removes an earlier mode",
         [](EncryptionRig& r) {
             // Both mode bits set is a value without a name, the only one of the four.
             r.identify.field("dwExtraControllerFlags", 3);
             // Planted so that the test can tell removal from a mode that was simply never
             // written.
             r.tree.controller->Receive(Core::Attribute("ATTR_NAME_ENCRYPTION_MODE", "ATTR_VALUE_ENCRYPTION_MODE_BYPASS"));
         },
         {{"ATTR_NAME_ENCRYPTION_MODE", ""}}},
    };
    for (const auto& c : cases) {
        // A new rig for each case, as attributes left by one case would otherwise be seen by the
        // next.
        EncryptionRig rig;
        c.setup(rig);
        rig.run();
        expectAttributes(*rig.tree.controller, c.expected, c.name);
    }
}

// Support needs both the controller's feature bit and the global mask, so each is taken away in
// turn. The first run fills in the attributes, the second must remove them again.
TEST(IdentifyEncryption, SupportGoingAwayRemovesTheEncryptionAttributes)
{
    for (bool throughMask : {false, true}) {
        EncryptionRig rig;
        rig.status(Enabled | LocalKekSet);
        // Bit 0 of the first word of sub-command 6 says that a boot password is set.
        rig.senses[6].set(0, 2, 1);
        rig.run();
        // Without these two checks the removals below could pass on attributes that had never been
        // there.
        ASSERT_EQ("ATTR_VALUE_ENCRYPTION_ENABLED_TRUE", rig.value("ATTR_NAME_ENCRYPTION_ENABLED"));
        ASSERT_EQ("ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE", rig.value("ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET"));
        // The other branch writes 0x7C, which clears only bit 0 and sets bits 2 to 6. Features
        // such as dynamic roles must then vanish because support is gone, not because their own
        // bits are off.
        if (throughMask)
            GlobalCapabilityMaskClass::m_EncryptionSupport = false;
        else
            rig.identify.feature(8, 0x7C);
        rig.run();
        const char* what = throughMask ? "capability mask" : "controller";
        EXPECT_EQ("ATTR_VALUE_ENCRYPTION_SUPPORTED_FALSE", rig.value("ATTR_NAME_ENCRYPTION_SUPPORTED")) << what;
        expectAttributes(*rig.tree.controller,
                         {{"ATTR_NAME_ENCRYPTION_ENABLED", ""},
                          {"ATTR_NAME_ENCRYPTION_MODE", ""},
                          {"ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET", ""},
                          {"ATTR_NAME_ENCRYPTION_DYNAMIC_ROLES_SUPPORTED", ""},
                          {"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", ""},
                          {"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", ""},
                          {"ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_SUPPORTED", ""}},
                         what);
        // Requests were cleared at the start of the second run, so this proves that no sense is
        // sent once support is gone.
        EXPECT_TRUE(rig.subCommands().empty()) << what;
    }
}

TEST(EncryptionSenses, OrderParametersAndAnswers)
{
    EncryptionRig rig;
    rig.status(Enabled); // remote key management
    // The retry attempts are the word at offset 8 and the retry interval the word at offset 14.
    rig.senses[1].set(0, 4, 0x7).set(8, 2, 5).set(14, 2, 30).set(16, 4, 0x2);
    // The top four bits are the unlock attempts: 0xA005 shifted right by 12 is 10. The remaining 5
    // is bits 0 and 2, for a boot password that is set and a suspended one; bit 1 is clear and the
    // controller reads as not locked.
    rig.senses[6].set(0, 2, 0xA005);
    // A role count comes first, then eight bytes per role: attempts remaining and lockout seconds.
    // Offsets 4 and 8 are the crypto role with 3 and 0, offsets 12 and 16 the user role with 10
    // and 60.
    rig.senses[9].set(0, 4, 2).set(4, 4, 3).set(8, 4, 0).set(12, 4, 10).set(16, 4, 60);
    // Byte 0 is the retrieval status, 3 for VALID, and byte 1 the connection status, 2 for
    // REDUNDANT_ONE_CONNECTION.
    rig.senses[10].set(0, 1, 3).set(1, 1, 2);
    // The leading 1 marks the answer as complete, and only then are the reasons at offset 4 used.
    // 0x15 sets bits 0, 2 and 4 and leaves the ones between clear, so a shift by one bit would
    // show up.
    rig.senses[8].set(0, 4, 1).set(4, 4, 0x15);
    // One byte per key status: 3 is OBTAINED, 0 is NOT_APPLICABLE, and 14 lies outside the table
    // and becomes UNKNOWN.
    rig.senses[7].set(0, 1, 3).set(1, 1, 0).set(2, 1, 14);
    rig.question(3, "  First pet? ");
    rig.run();
    EXPECT_EQ((std::vector<uint32_t>{1, 6, 9, 10, 8, 7, 3}), rig.subCommands());
    expectAttributes(
        *rig.tree.controller,
        {{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_FALSE"},
         {"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE_SETUP_ERROR", ""},
         {"ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_SUPPORTED", "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_SUPPORTED_TRUE"},
         {"ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT", "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT_TRUE"},
         {"ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS", "5"},
         {"ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_INTERVAL", "30"},
         {"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE"},
         {"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_FALSE"},
         {"ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD", "ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD_TRUE"},
         {"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS", "10"},
         {"ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO", "3"},
         {"ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER", "10"},
         {"ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_CRYPTO", "0"},
         {"ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_USER", "60"},
         {"ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS", "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_VALID"},
         {"ATTR_NAME_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS",
          "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_REDUNDANT_ONE_CONNECTION"},
         {"ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_RETREIVAL_CONNECTIVITY_ERROR",
          "ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_KEY_RETREIVAL_CONNECTIVITY_ERROR_TRUE"},
         {"ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_MISSING_FROM_TORVAL",
          "ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_KEY_MISSING_FROM_TORVAL_FALSE"},
         {"ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH", "ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH_TRUE"},
         {"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK", "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_OBTAINED"},
         {"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_RESET", "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NOT_APPLICABLE"},
         {"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY", "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_UNKNOWN"},
         // As the controller holds it, blanks and all.
         {"ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION", "  First pet? "}},
        "every sense answers");
    // The comparison above sees only text, so the stored types are checked separately: unsigned
    // int for the seconds, unsigned short for the attempts.
    EXPECT_TRUE(rig.tree.controller->getPublicValueFor("ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_USER")
                    .holds<unsigned int>());
    EXPECT_TRUE(rig.tree.controller->getPublicValueFor("ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS")
                    .holds<unsigned short>());
}

TEST(EncryptionSenses, OutOfTableCodesAndEmptyAnswers)
{
    EncryptionRig rig;
    rig.status(Enabled | Standalone);
    rig.senses[1].set(0, 4, 0x7).set(16, 4, 0x2);
    // The role count at offset 0 is left alone, so the 3 at offset 4 must not be published.
    rig.senses[9].set(4, 4, 3);     // no roles
    // Code 1 is NEEDED. The connection status is 2 as in the test before, but it is not published
    // with this code.
    rig.senses[10].set(0, 1, 1).set(1, 1, 2);
    // The leading 2 is not the complete mark, so none of the five reason bits in 0x1F may appear.
    rig.senses[8].set(0, 4, 2).set(4, 4, 0x1F); // not complete
    rig.run();
    EXPECT_EQ((std::vector<uint32_t>{1, 6, 9, 10, 8, 3}), rig.subCommands()); // standalone: no 7
    expectAttributes(*rig.tree.controller,
                     {{"ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT", ""},
                      {"ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS", "0"},
                      {"ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO", ""},
                      {"ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS",
                       "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_NEEDED"},
                      {"ATTR_NAME_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS", ""},
                      {"ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH", ""},
                      {"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK", ""},
                      {"ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION", ""}},
                     "standalone");

    // Code 4 is past the table. The NEEDED from the run above is still on the controller and has
    // to be removed, not kept.
    rig.senses[10].set(0, 1, 4);
    rig.senses[3] = Block(512);
    rig.senses[3].text(0, std::string(256, 'q')); // no zero byte: taken whole
    rig.run();
    EXPECT_FALSE(rig.tree.controller->hasAttribute("ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS"));
    EXPECT_EQ(std::string(256, 'q'), rig.value("ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION"));
}

// Attributes of senses that are never reached must be cleared, but the attribute of the sense that
// failed keeps its earlier value. The three values planted below, one for the failing sense and
// two for later ones, tell these apart.
TEST(EncryptionSenses, FirstFailureStopsEveryLaterSense)
{
    EncryptionRig rig;
    rig.status(Enabled);
    rig.tree.controller->Receive(Core::Attribute("ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_SUPPORTED",
                                                 "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_SUPPORTED_TRUE"));
    rig.tree.controller->Receive(Core::Attribute("ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION", "old"));
    rig.tree.controller->Receive(Core::Attribute("ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", "x"));
    Sim::BmicController::Fault refused;
    refused.scsiStatus = 2;
    // Fixed-format SCSI sense data: key 0x05 is an illegal request and additional code 0x24 an
    // invalid field in the command block. It goes with the check condition status 2 above.
    refused.sense = {0x70, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24, 0};
    // The fault is limited to sub-command 1 and does not wear off, so a repeated request would be
    // refused as well.
    rig.tree.rig.controller->injectFaultFor(0x1E, refused, Sim::BmicController::Forever, 0, 1);
    rig.run();
    // The refused request is recorded too. That it stands alone shows both that it is not repeated
    // and that nothing follows it.
    EXPECT_EQ((std::vector<uint32_t>{1}), rig.subCommands());
    expectAttributes(*rig.tree.controller,
                     {{"ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_SUPPORTED",
                       "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_SUPPORTED_TRUE"},
                      {"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", ""},
                      {"ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER", ""},
                      {"ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS", ""},
                      {"ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_BAD_BOOT_PASSWORD", ""},
                      {"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK", ""},
                      {"ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION", ""}},
                     "local key cache refused");
}

// One-button mode needs the recovery parameters bit and a question equal to the constant,
// character for character. A setup error is then raised by a boot password, by locked firmware or
// by a missing local key: 0x30005 is sound, while 0x34005, with the firmware lock bit added, is an
// error.
TEST(EncryptionSenses, OneButtonSetupAndItsError)
{
    struct Case {
        const char* name;
        std::string question;
        uint32_t status;
        int bootPassword;           // wStatus of sub-command 6; -1 refuses it
        const char* earlierBootPassword; // "" leaves it absent
        const char* mode;
        const char* error;
    } const cases[] = {
        {"not set up: the question is sensed once", OneButtonQuestion, Enabled | Standalone | LocalKekSet, 0, "",
         "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_FALSE", ""},
        {"sound setup", OneButtonQuestion, Enabled | Standalone | LocalKekSet | RecoveryParamsSet, 0, "",
         "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE", ""},
        {"an earlier run's boot password does not count", OneButtonQuestion,
         Enabled | Standalone | LocalKekSet | RecoveryParamsSet, 0, "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE",
         "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE", ""},
        {"this run's boot password", OneButtonQuestion, Enabled | Standalone | LocalKekSet | RecoveryParamsSet, 1, "",
         "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_SETUP_ERROR_TRUE"},
        {"firmware locked", OneButtonQuestion,
         Enabled | Standalone | LocalKekSet | RecoveryParamsSet | FirmwareLocked, 0, "",
         "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_SETUP_ERROR_TRUE"},
        {"no local key", OneButtonQuestion, Enabled | Standalone | RecoveryParamsSet, 0, "",
         "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_SETUP_ERROR_TRUE"},
        {"no boot password answer decides nothing", OneButtonQuestion, Enabled | LocalKekSet | RecoveryParamsSet, -1,
         "", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE", ""},
        {"one character longer", OneButtonQuestion + "x", Enabled | Standalone | LocalKekSet | RecoveryParamsSet, 0,
         "", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_FALSE", ""},
        {"one character shorter", OneButtonQuestion.substr(1), Enabled | Standalone | LocalKekSet | RecoveryParamsSet,
         0, "", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_FALSE", ""},
    };
    for (const auto& c : cases) {
        EncryptionRig rig;
        rig.status(c.status);
        rig.senses[3] = Block(600);
        rig.question(3, c.question);
        // The sign is tested before the cast, since -1 as a 16-bit word would be 0xFFFF and read
        // as a boot password that is set. Erasing the entry makes the sense fail instead, and the
        // case then expects the mode but no error.
        if (c.bootPassword >= 0)
            rig.senses[6].set(0, 2, static_cast<uint16_t>(c.bootPassword));
        else
            rig.senses.erase(6);
        if (*c.earlierBootPassword)
            rig.tree.controller->Receive(Core::Attribute("ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", c.earlierBootPassword));
        // A leftover value makes the cases without an error prove that the attribute is cleared.
        rig.tree.controller->Receive(Core::Attribute("ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE_SETUP_ERROR", "stale"));
        rig.run();
        EXPECT_EQ(c.mode, rig.value("ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE")) << c.name;
        EXPECT_EQ(c.error, rig.value("ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE_SETUP_ERROR")) << c.name;
        // The early question settles one-button mode before the other senses are sent.
        if (c.status & RecoveryParamsSet) {
            // Calling front() on an empty vector is undefined, so the test stops here if nothing
            // was sent.
            ASSERT_FALSE(rig.subCommands().empty()) << c.name;
            EXPECT_EQ(3u, rig.subCommands().front()) << c.name;
        } else {
            EXPECT_EQ(1u, rig.subCommands().front()) << c.name;
        }
    }
}

} // namespace
