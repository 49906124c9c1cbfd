/*
 * Checks the button lists of the two menus and the rule that refuses a button to a user. The
 * nomenclature list depends on the salary type, the personnel list takes no argument. Buttons from
 * both go to menuRefusal, where an empty string means that the button may be used.
 */
#include <menus.h>

#include <gtest/gtest.h>

using namespace zv::personnel;

namespace {

TEST(NomenclatureMenu, RightsGatingByButton)
{
    // Key, whether a user with the salarizare right is refused.
    const std::pair<char, bool> cases[] = {{'1', true},  {'2', true},  {'3', true},  {'4', true},
                                           {'5', true},  {'6', false}, {'7', true},  {'8', false},
                                           {'9', false}, {'A', false}, {'B', false}, {'C', false}};
    const QList<MenuButton> buttons = nomenclatureMenuButtons(0);
    ASSERT_EQ(buttons.size(), 12);
    for (const auto &[key, refused] : cases) {
        // The key is copied into k because a lambda cannot portably capture a structured binding
        // by name before C++20.
        const auto it = std::find_if(buttons.begin(), buttons.end(), [k = key](const MenuButton &b) {
            return b.key == QChar::fromLatin1(k);
        });
        // Stops the test here, since the next lines dereference the iterator.
        ASSERT_NE(it, buttons.end()) << key;
        EXPECT_EQ(menuRefusal(*it, true), refused ? noRightsMessage() : QString()) << key;
        EXPECT_EQ(menuRefusal(*it, false), QString()) << key;
    }
    EXPECT_EQ(noRightsMessage(), "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
}

TEST(NomenclatureMenu, SalaryTypeThreeShowsTheGridAndNoOrganisation)
{
    for (int type : {0, 1, 2, 3}) {
        const QList<MenuButton> b = nomenclatureMenuButtons(type);
        EXPECT_EQ(b[5].caption, type == 3 ? "Grila salarizare" : "Operatii acord") << type;
        EXPECT_EQ(b[5].target, type == 3 ? MenuTarget::SalaryGrid : MenuTarget::PieceWorkOperations) << type;
        EXPECT_EQ(b[9].caption, type == 3 ? "-" : "Schema organizatorica") << type;
        // With type 3 the button stays in the list, disabled and captioned "-", so the positions
        // used here as indexes do not shift.
        EXPECT_EQ(b[9].enabled, type != 3) << type;
    }
    QString oneSection;
    for (const MenuButton &b : nomenclatureMenuButtons(0))
        if (b.forOneSection)
            oneSection += b.key;
    // The keys are gathered in list order, so this fixes the order of the buttons as well as the
    // choice.
    EXPECT_EQ(oneSection, "2589");
}

TEST(PersonnelMenu, ButtonsAndSectionPicks)
{
    QString keys, oneSection;
    for (const MenuButton &b : personnelMenuButtons()) {
        keys += b.key;
        if (b.forOneSection)
            oneSection += b.key;
        EXPECT_EQ(menuRefusal(b, true), QString());
    }
    EXPECT_EQ(keys, "1234567");
    EXPECT_EQ(oneSection, "1235");
    // The number goes into the filter as a quoted literal.
    EXPECT_EQ(sectionFilter(17), "idsectie = '17'");
}

} // namespace
