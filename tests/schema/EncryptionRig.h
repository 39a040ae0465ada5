// An array controller device over a simulated controller with its
// encryption engine, a password set for each role, and an empty login
// table before and after.
#pragma once

#include "schema/encryption/Encryption.h"
#include "tests/support/rigs/SchemaTree.h"
#include "simulator/bmic/encryption/BmicEncryption.h"
#include "tests/support/rigs/BmicControllerRig.h"

#include <string>

namespace EncryptionTest {

constexpr const char* CryptoPassword = "Crypto#123";
constexpr const char* UserPassword = "User#1234";
constexpr const char* LoginStatus = "ATTR_NAME_ENCRYPTION_LOGIN_STATUS";

struct EncryptionRig {
    explicit EncryptionRig(bool withUniqueId = true)
        : rig(sim.kernel()), root(SchemaTest::newRoot()),
          controller(SchemaTest::attach(root, SchemaTest::controller("1", rig.handle))),
          engine(Sim::BmicEncryption::attach(*rig.controller))
    {
        if (withUniqueId)
            controller->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", "CTRL-A"));
        else
            controller->Clear("ATTR_NAME_UNIQUE_ID");
        engine->setPassword(Sim::BmicEncryption::CryptoOfficer, CryptoPassword);
        engine->setPassword(Sim::BmicEncryption::User, UserPassword);
        Encryption::ClearLoginTable();
    }
    ~EncryptionRig() { Encryption::ClearLoginTable(); }
    EncryptionRig(const EncryptionRig&) = delete;
    EncryptionRig& operator=(const EncryptionRig&) = delete;

    bool login(Encryption::eRole role, const std::string& password)
    {
        std::string entered = password;
        return Encryption(*controller).Login(role, entered);
    }
    bool loginAs(Encryption::eRole role)
    {
        return login(role, role == Encryption::USER ? UserPassword : CryptoPassword);
    }
    void idle(uint64_t seconds) { Platform::current().sleepMicroseconds(seconds * 1000000); }
    std::string status() const
    {
        return controller->hasAttribute(LoginStatus) ? controller->getValueFor(LoginStatus) : "(none)";
    }

    Sim::Environment sim;
    TransportTest::BmicControllerRig rig;
    SchemaTest::DevicePtr root;
    Common::shared_ptr<Schema::ArrayController> controller;
    std::shared_ptr<Sim::BmicEncryption> engine;
};

} // namespace EncryptionTest
