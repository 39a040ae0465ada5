// The command table: its rows in menu order, the menu rules against the
// controller classification, and the menu itself.
#include "frontend/entry/CommandTable.h"
#include "frontend/settings/Globals.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Checks the command rows by count, position and spelling, then the menu rules over pairs of
// controller type and mode, then the lookup built from the table. The rules read the globals
// controllerType and controllerMode instead of taking them as arguments, so one case's values stay
// in force until something overwrites them. The tests therefore reset the settings around their
// use.
TEST(CommandTable, SixtyNineRowsWithUniqueWordsAndFifteenHidden)
{
    size_t count = 0;
    const CommandRow* rows = commandRows(count);
    // Has to be fatal: the checks below index up to rows[68], which exists only if there are 69
    // rows.
    ASSERT_EQ(count, 69u);
    EXPECT_STREQ(rows[0].word, "ATAPASSWORD");
    EXPECT_STREQ(rows[15].word, "GETCONFIG");
    EXPECT_STREQ(rows[15].className, "GetConfig");
    EXPECT_STREQ(rows[68].word, "VERIFYWRITE");
    std::set<std::string> words;
    int hidden = 0;
    for (size_t i = 0; i < count; ++i) {
        words.insert(rows[i].word);
        hidden += rows[i].rule == MenuRule::Hidden;
    }
    EXPECT_EQ(words.size(), 69u);
    EXPECT_EQ(hidden, 15);
}

TEST(CommandTable, MenuRulesFollowTheClassification)
{
    struct Case {
        MenuRule rule;
        int type;
        int mode;
        bool hides;
    } cases[] = {
        {MenuRule::Shown, 2, 3, false},        {MenuRule::Hidden, 0, 4, true},
        {MenuRule::Type2, 2, 4, true},         {MenuRule::Type2, 0, 4, false},
        {MenuRule::Mode3, 1, 3, true},         {MenuRule::Mode3, 1, 4, false},
        {MenuRule::Type2OrMode3, 1, 3, true},  {MenuRule::Type2OrMode3, 1, 4, false},
        {MenuRule::Type2AndMode3, 2, 4, false}, {MenuRule::Type2AndMode3, 2, 3, true},
        {MenuRule::Type1OrMode3, 1, 4, true},  {MenuRule::Type1AndMode3, 1, 4, false},
        {MenuRule::Type1AndMode3, 1, 3, true},
    };
    // Both globals are set for each case, so no case depends on its neighbour. Type1AndMode3 hides
    // for type 1 with mode 3, but not with mode 4.
    for (const Case& c : cases) {
        controllerType = c.type;
        controllerMode = c.mode;
        EXPECT_EQ(ruleHides(c.rule), c.hides) << static_cast<int>(c.rule) << " " << c.type << c.mode;
    }
    Frontend::resetSettings();
}

TEST(CommandTable, TheTableHoldsTheCommandsThatAreBuiltAndFindsThemByWord)
{
    Frontend::resetSettings();
    std::unique_ptr<fnResolver> table = loadFunctions();
    ASSERT_GE(table->count(), 1u);
    // Lookup ignores case but needs the whole word: one extra letter finds nothing.
    EXPECT_NE(table->find("getconfig"), nullptr);
    EXPECT_EQ(table->find("GETCONFIGS"), nullptr);
    EXPECT_EQ(table->find(nullptr), nullptr);
    EXPECT_EQ(table->find("GETCONFIG")->getAdapterNumber(), -1);

    fnResolver full(nullptr, 0);
    // Five more than fit: the surplus is turned away and count stays at Slots.
    for (size_t i = 0; i < fnResolver::Slots + 5; ++i)
        full.add(new QelmFunction());
    EXPECT_EQ(full.count(), fnResolver::Slots);
}
