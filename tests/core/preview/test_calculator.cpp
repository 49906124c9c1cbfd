// The preview's own calculator: amounts typed as clerks write them, the refusals in Romanian,
// and the window the preview's button opens when no outside calculator is set.
#include <calculator.h>
#include <uvextorpreview.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using zv::preview::calculeaza;

// A row fills either the value or the error, and both are compared for it, so a success must leave
// the error empty and a refusal must return no value.
TEST(Calculator, AmountsAndRefusals)
{
    // Comma and point both serve as decimal sign, and the zero before it may be left out:
    // 1250*0,16 is 200, plus 3 gives 203; -(4-6) is 2, times ,5 gives 1.
    const struct {
        const char *typed, *value, *error;
    } cases[] = {
        {"1250*0,16+3", "203.000000", ""},
        {"2500 - 2500 * 0.105", "2237.500000", ""},
        {"(1200+300)/3", "500.000000", ""},
        {"10/3", "3.333333", ""},
        {"2/3", "0.666667", ""},     // the sixth decimal rounded half up
        {"-(4-6)*,5", "1.000000", ""},
        {"7", "7.000000", ""},
        {"1/0", "", "Impartire la zero"},
        {"1+", "", "Expresie incorecta"},
        {"(2+3", "", "Expresie incorecta"},
        {"1,2,3", "", "Expresie incorecta"},
        {"", "", "Expresie incorecta"},
        {"9999999999*9999999999", "", "Rezultat prea mare"},
    };
    for (const auto &c : cases) {
        QString error;
        const auto v = calculeaza(QString::fromLatin1(c.typed), &error);
        EXPECT_EQ(v ? v->toString() : QString(), QString::fromLatin1(c.value)) << c.typed;
        EXPECT_EQ(error, QString::fromLatin1(c.error)) << c.typed;
    }
}

TEST(Calculator, TheKeysTypeAndEqualsShowsTheValue)
{
    zv::preview::Calculator w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Calculator");
    // The buttons are found by object name, "tasta" plus the key's character. The display trims
    // the zeros calculeaza writes: 12/(4-1) shows "= 4", not "= 4.000000".
    for (const char *key : {"1", "2", "/", "(", "4", "-", "1", ")", "="})
        w.findChild<QPushButton *>(QStringLiteral("tasta") + QLatin1String(key))->click();
    EXPECT_EQ(w.expresie->text(), "12/(4-1)");
    EXPECT_EQ(w.rezultat->text(), "= 4");
    // typed, with Enter; a letter is not taken
    w.expresie->clear();
    // The x is dropped while the rest stays, so Enter evaluates 2,5*2.
    QTest::keyClicks(w.expresie, "2,5x*2");
    QTest::keyClick(w.expresie, Qt::Key_Return);
    EXPECT_EQ(w.expresie->text(), "2,5*2");
    EXPECT_EQ(w.rezultat->text(), "= 5");
    w.findChild<QPushButton *>(QStringLiteral("tastaC"))->click();
    EXPECT_TRUE(w.expresie->text().isEmpty());
    EXPECT_TRUE(w.rezultat->text().isEmpty());
}

TEST(Calculator, ThePreviewsButtonOpensItWithoutAnOutsideProgram)
{
    // An empty program name selects the built-in window. The setting is static, so it outlives a
    // single preview and is set here explicitly.
    TfVextorPreview::setCalculatorProgram(QString());
    TfVextorPreview preview;
    preview.calculatorClick();
    auto *c = preview.findChild<zv::preview::Calculator *>(QStringLiteral("fCalculator"));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(c->isModal());
    // Closing must hide the window and not delete it, because c is used again below.
    c->close();
    preview.calculatorClick(); // the same window again
    EXPECT_EQ(preview.findChildren<zv::preview::Calculator *>().size(), 1);
    EXPECT_TRUE(c->isVisible());
}
