/*
 * Checks how SepUtils::getProductId turns a processor's product identification into the one it
 * reports, depending on the devices above it. A three-level tree supplies the inputs; one test
 * folds a table of products, the other asks from two threads at once. Known aliases become their
 * family id, expander identifications are replaced under one firmware family, and other texts come
 * back unchanged.
 */
#include "core/devicemodel/ModRoot.h"
#include "operations/discovery/enclosures/EnclosureProductNames.h"
#include "operations/discovery/enclosures/SepUtils.h"
#include "schema/enclosures/SEP.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// A processor below a device that carries the given controller name and
// firmware family (none when empty), below the root.
struct Tree {
    Tree(const std::string& controllerName, const std::string& family)
    {
        root->receive(controller);
        controller->receive(sep);
        if (!controllerName.empty())
            controller->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_NAME", controllerName));
        // The family goes on the controller if that has a name and on the root otherwise, which
        // lets a case with an empty name show that the root's family is used.
        if (!family.empty())
            (controllerName.empty() ? root : controller)
                ->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", family));
    }
    std::string fold(const std::string& product)
    {
        sep->Receive(Core::Attribute("ATTR_NAME_PRODUCT_ID", product));
        return SepUtils::getProductId(sep);
    }

    // Member initialisers run before the constructor body, so the three devices exist when it
    // links them.
    Common::shared_ptr<Core::Device> root = (new Schema::ModRoot())->getDevicePtr();
    Common::shared_ptr<Core::Device> controller{new Schema::SEP("controller")};
    Common::shared_ptr<Core::Device> sep{new Schema::SEP("sep")};
};

TEST(ProductIdentification, AliasesFoldOntoTheirFamilyAndExpandersByFirmwareFamily)
{
    const std::string family = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX";
    const std::string internal = Operations::InternalExpanderId, external = Operations::ExternalExpanderId;
    // One case cuts this alias to 15 characters and expects it back unchanged: the match needs the
    // full, blank-padded text.
    const std::string alias = Operations::ProductAliases[3].alias;
    struct Case {
        const char* name;
        std::string controllerName, family, product, expected;
    } const cases[] = {
        {"an alias", "", "", alias, Operations::ProductAliases[3].familyId},
        {"one blank short", "", "", alias.substr(0, 15), alias.substr(0, 15)},
        {"unknown, blanks kept", "", "", "NOT KNOWN       ", "NOT KNOWN       "},
        {"internal expander, other family", "CTRL", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STRENK", "IE ANYTHING     ",
         "IE ANYTHING     "},
        {"external expander, other family", "CTRL", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STRENK", "EE ANYTHING     ",
         "EE ANYTHING     "},
        {"internal expander, renaming family", "CTRL", family, "IE ANYTHING     ", internal},
        {"external expander, renaming family", "CTRL", family, "EE ANYTHING     ", external},
        {"no controller name: the root decides", "", family, "IE ANYTHING     ", internal},
        // An expander identification is not looked up among the aliases.
        {"expander alias, other family", "CTRL", "", Operations::ProductAliases[0].alias,
         Operations::ProductAliases[0].alias},
    };
    // A fresh tree for each case keeps one case's name and family from reaching the next.
    for (const Case& c : cases) {
        Tree tree(c.controllerName, c.family);
        EXPECT_EQ(c.expected, tree.fold(c.product)) << c.name;
    }
    // Without a product attribute the answer is the empty string.
    Tree bare("", "");
    EXPECT_EQ("", SepUtils::getProductId(bare.sep));
}

TEST(ProductIdentification, CallsFromTwoThreadsAtOnceEachGetTheirOwnAnswer)
{
    // The two trees call for different answers, so a result shared between the calls would show up
    // as a mismatch.
    Tree renaming("CTRL", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX");
    Tree plain("", "");
    renaming.sep->Receive(Core::Attribute("ATTR_NAME_PRODUCT_ID", "IE ANYTHING     "));
    plain.sep->Receive(Core::Attribute("ATTR_NAME_PRODUCT_ID", Operations::ProductAliases[3].alias));
    // Atomic because both threads may raise it. They hold it by reference, so both must be joined
    // before it is read or goes out of scope.
    std::atomic<int> wrong{0};
    auto ask = [&wrong](Common::shared_ptr<Core::Device> device, std::string expected) {
        for (int i = 0; i < 500; ++i)
            if (SepUtils::getProductId(device) != expected)
                ++wrong;
    };
    std::thread first(ask, renaming.sep, std::string(Operations::InternalExpanderId));
    std::thread second(ask, plain.sep, std::string(Operations::ProductAliases[3].familyId));
    first.join();
    second.join();
    EXPECT_EQ(0, wrong.load());
}

} // namespace
