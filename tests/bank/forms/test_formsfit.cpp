// The card payments and the meal tickets in the running program, over a company with a month, a
// bank and an employee with his card account: the menus and every dialog they open, made as the
// program makes them under the main window, each fits a 1280 x 800 screen.
#include "../bankfixture.h"

#include <bankprogram.h>

#include <formfit.h>
#include <messageboxes.h>

#include <QDialog>

namespace {

class BankForms : public zv::test::BankTest {
protected:
    void SetUp() override
    {
        BankTest::SetUp();
        parametri(1, 2011);
        const int ana = angajat(sectie(QStringLiteral("PRODUCTIE")), QStringLiteral("ANA"), 2000);
        cont(ana, banca(QStringLiteral("ING")));
        deschide();
        boxes = std::make_unique<zv::ui::ScopedMessageBoxes>(&script);
    }
    void TearDown() override
    {
        boxes.reset();
        owner.reset();
        BankTest::TearDown();
    }

    std::unique_ptr<QWidget> owner;
    zv::ui::ScriptedMessageBoxes script;
    std::unique_ptr<zv::ui::ScopedMessageBoxes> boxes;
};

} // namespace

TEST_F(BankForms, TheMenusAndEveryDialogFitTheScreenOfAClerk)
{
    owner = std::make_unique<QWidget>();
    zv::bank::BankProgram program(*dm);
    program.createForms(owner.get());
    const QList<QDialog *> dialogs = owner->findChildren<QDialog *>();
    QStringList swept;
    for (QDialog *window : dialogs)
        swept << window->objectName();
    const QStringList problems =
        zv::test::sweepForms(QList<QWidget *>(dialogs.begin(), dialogs.end()), QStringLiteral("bank_forms"));
    EXPECT_GE(dialogs.size(), 6) << swept.join(' ').toStdString();
    EXPECT_EQ(problems, QStringList{}) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(script.texts(), QStringList{});
}
