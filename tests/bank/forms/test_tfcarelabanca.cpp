// The bank report dialog over a company: the transfer list printed to PDF and read back with
// pdftotext (empty, with and without commission, two sections, the account-number bank type,
// the contracts without groups), and "Discheta" writing the chosen bank's file.
#include "../bankfixture.h"

#include <qrtransferlabanca.h>
#include <tfcarelabanca.h>

#include <messageboxes.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>

using namespace zv::bank;

namespace {

// Drives the dialog as a clerk would: alege() sets the bank, the kind of payment and the
// commission box, then butClick() prints or b2Click() writes the file. The dialog's two outward
// calls are replaced, so a report ends up as PDF pages in pagini and the folder comes from dosar.
// Each test adds its own employees and amounts, since SetUp() creates only the two banks.
class CareLaBanca : public zv::test::BankTest {
protected:
    void SetUp() override
    {
        BankTest::SetUp();
        parametri(1, 2011);
        db().exec(QStringLiteral("update public.scheme_zovirav set ziualichidarii = 15"));
        // The two banks differ in report type and commission: type 8 with 0.5 percent prints no
        // account-number column, while type 6, with the default commission of 0, prints one.
        bcr = banca(QStringLiteral("BCR CARDURI"), 8, QStringLiteral("RO49RNCB0001"), QStringLiteral("0.5"));
        transilvania = banca(QStringLiteral("TRANSILVANIA"), 6, QStringLiteral("RO11BTRL"));
        deschide();
        dialog = std::make_unique<TfCareLaBanca>(*dm);
        // Each run replaces pagini, so a test sees only its latest report. The counter gives every
        // PDF its own name, which matters where one test prints twice.
        dialog->arataRaport = [this](TqrTransferLaBanca &r) { pagini = pdf(r, QStringLiteral("borderou-%1").arg(++rulari)); };
        // Read at each press, so a test can change the folder between two calls of b2Click().
        dialog->bffd1 = [this] { return dosar; };
        boxes = std::make_unique<zv::ui::ScopedMessageBoxes>(&script);
        dialog->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        boxes.reset();
        // The dialog was built on the data module, so it is destroyed before the base fixture is
        // taken down.
        dialog.reset();
        BankTest::TearDown();
    }

    // fel is the index in the dialog's list of payment kinds: 0 is the net pay (sumalichidare), 1
    // the advance (sumaavans) and 6 the civil contracts. A bank missing from the combo box gives
    // index -1, which leaves nothing selected.
    void alege(qlonglong banca, int fel, bool comision)
    {
        dialog->DBLookupComboBox1->setCurrentIndex(dialog->DBLookupComboBox1->findData(banca));
        dialog->items.at(fel)->setChecked(true);
        dialog->comision->setChecked(comision);
    }

    // Two sections with 60 + 40 = 100 in ATELIER and 200 in BIROU, 300 in all. BARBU is added
    // first but belongs to the later section, so insertion order cannot pass for the order by
    // section and name.
    void doiSalariati()
    {
        const int a = sectie(QStringLiteral("ATELIER"));
        const int b = sectie(QStringLiteral("BIROU"));
        const auto rand = [this](int s, const char *nume, int suma) {
            // The employee's id becomes part of the card and the account number, so an output line
            // can be traced back to its employee.
            const int id = angajat(s, QString::fromLatin1(nume), 2000);
            db().exec(QStringLiteral("update conturilabanci set sumalichidare = $2 where id = $1"),
                      {cont(id, bcr, QStringLiteral("RO12CARD%1").arg(id), 1, 2011, QStringLiteral("ID%1").arg(id)), suma});
        };
        rand(b, "BARBU", 200);
        rand(a, "ALBU", 60);
        rand(a, "ANTON", 40);
    }

    qlonglong bcr = 0, transilvania = 0;
    std::unique_ptr<TfCareLaBanca> dialog;
    QList<zv::test::PaginaPdf> pagini;
    int rulari = 0;
    QString dosar;
    zv::ui::ScriptedMessageBoxes script;
    std::unique_ptr<zv::ui::ScopedMessageBoxes> boxes;
};

TEST_F(CareLaBanca, EmptyListPrintsHeadingsZeroTotalsAndTheFooter)
{
    alege(bcr, 0, false);
    dialog->butClick();
    ASSERT_EQ(pagini.size(), 1);
    const QString t = tot(pagini);
    for (const char *w : {"ALFA", "Ianuarie - 2011", "TRANSFER LA BANCA", "BCR CARDURI", "Nr. Crt", "Suma lichidare", "Total: 0",
                          "Iban colector: RO49RNCB0001", "Certificam corectitudinea", "Listat la", "Pagina 1"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(w))) << w << "\n" << t.toStdString();
    // The bank does have a commission of 0.5, but the column appears only when the box is ticked.
    EXPECT_FALSE(t.contains(QStringLiteral("Comision")));
    EXPECT_FALSE(t.contains(QStringLiteral("Nr./ID")));
}

TEST_F(CareLaBanca, TwoSectionsWithTheirTotals)
{
    doiSalariati();
    alege(bcr, 0, false);
    dialog->butClick();
    ASSERT_EQ(pagini.size(), 1);
    const QString t = tot(pagini);
    EXPECT_TRUE(t.contains(QStringLiteral("ATELIER 1 ALBU ION 1800101226701"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("2 ANTON ION"))) << t.toStdString();
    // Reads across the end of a section: ANTON's 40, the section total of 100, then the next
    // section's name and its first line. The numbering runs on, so BARBU is 3 and not 1.
    EXPECT_TRUE(t.contains(QStringLiteral("40 100 BIROU 3 BARBU ION"))) << t.toStdString();
    // BARBU's 200 is followed by the same figure as the section total, then by the grand total of
    // 100 + 200.
    EXPECT_TRUE(t.contains(QStringLiteral("200 200 Total: 300"))) << t.toStdString();
}

TEST_F(CareLaBanca, CommissionColumnsAndTotals)
{
    db().exec(QStringLiteral("update banci set comision = 0.5"));
    const int s = sectie(QStringLiteral("ATELIER"));
    const int id = angajat(s, QStringLiteral("ALBU"), 2000);
    db().exec(QStringLiteral("update conturilabanci set sumalichidare = 1000 where id = $1"), {cont(id, bcr)});
    alege(bcr, 0, true);
    dialog->butClick();
    const QString t = tot(pagini);
    EXPECT_TRUE(t.contains(QStringLiteral("Comision Total"))) << t.toStdString();
    // The commission is a percentage: 0.5 percent of 1000 is 5, and the last column adds it to the
    // amount.
    EXPECT_TRUE(t.contains(QStringLiteral("1000 5 1005"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Total: 1000 5 1005"))) << t.toStdString();
}

TEST_F(CareLaBanca, WorkPointShapeWithTheCommissionBoxTicked)
{
    // Salary type 3 lists by work point, a shape without a commission column: with the box
    // ticked the printed lines still show the bank's commission and count it in every total.
    db().exec(QStringLiteral("update parametri set tipsalarizare = 3"));
    db().exec(QStringLiteral("insert into punctelucru (id, denumire) values (7, 'IASI')"));
    const int vanzari = sectie(QStringLiteral("VANZARI"), 1, 7);
    const int productie = sectie(QStringLiteral("PRODUCTIE"), 1, 0); // no work point: listed too
    // The amount is passed as text here so that it can have decimals, as 250.50 does.
    const auto rand = [this](int s, const char *nume, const char *suma) {
        const int id = angajat(s, QString::fromLatin1(nume), 2000);
        db().exec(QStringLiteral("update conturilabanci set sumalichidare = $2 where id = $1"),
                  {cont(id, bcr, QStringLiteral("RO12CARD%1").arg(id)), QString::fromLatin1(suma)});
    };
    rand(vanzari, "ZAHARIA", "1000");
    rand(productie, "MARIN", "250.50");
    rand(productie, "ALBU", "0"); // left out
    alege(bcr, 0, true);
    // Prepared directly first, to make sure the data really takes the shape without a commission
    // column; otherwise the printed commission below would prove nothing.
    const ListaTransfer lista = dialog->PregatesteListaTransfer();
    ASSERT_EQ(lista.forma, FormaLista::PunctLucru);
    EXPECT_FALSE(lista.areComision());
    dialog->butClick();
    ASSERT_EQ(pagini.size(), 1);
    const QString t = tot(pagini);
    // Amounts are rounded to two decimals: 0.5 percent of 250.50 is 1.2525, printed as 1.25, which
    // makes 251.75. The totals agree with the lines: 5 + 1.25 = 6.25 and 1005 + 251.75 = 1256.75.
    for (const char *w : {"Comision Total", "VANZARI", "PRODUCTIE", "ZAHARIA ION", "1000 5 1005", "MARIN ION", "250.5 1.25 251.75",
                          "Total: 1250.5 6.25 1256.75"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(w))) << w << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("ALBU"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Nr./ID"))) << t.toStdString();

    // Without the box: the plain amounts only.
    alege(bcr, 0, false);
    dialog->butClick();
    const QString u = tot(pagini);
    EXPECT_FALSE(u.contains(QStringLiteral("Comision"))) << u.toStdString();
    EXPECT_TRUE(u.contains(QStringLiteral("Total: 1250.5"))) << u.toStdString();
    // The total with commission must not survive from the earlier run on the same dialog.
    EXPECT_FALSE(u.contains(QStringLiteral("1256.75"))) << u.toStdString();
}

TEST_F(CareLaBanca, AccountNumbersAndHeadingOfReportTypeSix)
{
    const int s = sectie(QStringLiteral("ATELIER"));
    const int id = angajat(s, QStringLiteral("ALBU"), 2000);
    db().exec(QStringLiteral("update conturilabanci set sumaavans = 300 where id = $1"),
              {cont(id, transilvania, QStringLiteral("RO12CARD"), 1, 2011, QStringLiteral("ID777"))});
    alege(transilvania, 1, false);
    dialog->butClick();
    const QString t = tot(pagini);
    EXPECT_TRUE(t.contains(QStringLiteral("Nr./ID Cont"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("ID777"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Avans"))) << t.toStdString();
    // Report type 6 heads the amount with the bare "Avans"; the check above would also accept a
    // longer heading containing that word, so the usual wording is excluded here.
    EXPECT_FALSE(t.contains(QStringLiteral("Suma avans"))) << t.toStdString();
}

TEST_F(CareLaBanca, CivilContractsWithoutSections)
{
    // These people are not employees: the account and the bank stand in their own dda row and the
    // month's amount in sdda, so no row of conturilabanci is involved.
    const qlonglong id = db().scalar(QStringLiteral("insert into dda (nume, prenume, cnp, cont, idbanca) values"
                                                    " ('VLAD', 'P', '2900101226701', 'RO77DDA', $1) returning id"),
                                     {bcr}).toLongLong();
    db().exec(QStringLiteral("insert into sdda (idpers, luna, anul, suma_card) values ($1, 1, 2011, 800)"), {id});
    alege(bcr, 6, false);
    dialog->butClick();
    const QString t = tot(pagini);
    EXPECT_TRUE(t.contains(QStringLiteral("Suma plata"))) << t.toStdString();
    // The grand total follows the line directly, with no section name before it and no section
    // total between them.
    EXPECT_TRUE(t.contains(QStringLiteral("1 VLAD P 2900101226701 RO77DDA 800 Total: 800"))) << t.toStdString();
}

TEST_F(CareLaBanca, DischetaWritesTheBanksFile)
{
    doiSalariati();
    QTemporaryDir d;
    alege(bcr, 0, false);
    dialog->b2Click(); // the folder dialog cancelled: nothing
    EXPECT_TRUE(script.shown().isEmpty());
    dosar = d.path();
    dialog->b2Click();
    ASSERT_EQ(script.texts(), QStringList{"Salvarea incheiata cu succes!"});
    QFile f(QDir(dosar).filePath(QStringLiteral("carduri.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // By section, then name, as the printed list.
    EXPECT_EQ(f.readAll(), QByteArray("RO12CARD2;60;ALBU ION;Plata lichidare;1800101226701;\r\n"
                                      "RO12CARD3;40;ANTON ION;Plata lichidare;1800101226701;\r\n"
                                      "RO12CARD1;200;BARBU ION;Plata lichidare;1800101226701;\r\n"));
    // the database refusing the list: the save's own message, the file as it was
    script.clear();
    // Removed so that the check below can tell whether a failed save leaves a file behind.
    ASSERT_TRUE(f.remove());
    db().exec(QStringLiteral("alter table conturilabanci rename to conturilabanci_x"));
    dialog->b2Click();
    // The table gets its name back before the assertion, because a failing ASSERT leaves the test
    // at once and would skip the renaming.
    db().exec(QStringLiteral("alter table conturilabanci_x rename to conturilabanci"));
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts()[0].startsWith(QStringLiteral("Salvarea nu poate fi efectuata!\n"))) << script.texts()[0].toStdString();
    EXPECT_FALSE(QFile::exists(QDir(dosar).filePath(QStringLiteral("carduri.txt"))));
    script.clear();
    db().exec(QStringLiteral("update banci set tip_raportare = 9"));
    // The dialog is shown afresh after the bank's type changes in the database, and the choice is
    // made again.
    dialog->hide();
    dialog->show();
    alege(bcr, 0, false);
    dialog->b2Click();
    // With report type 9 the button ends silently, with neither the success message nor the
    // failure one.
    EXPECT_TRUE(script.shown().isEmpty());
}

} // namespace
