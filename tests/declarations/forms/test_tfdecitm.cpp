/*
 * Checks the ITM declaration from its default figures to the saved text line and the printed page.
 * SetUp seeds a company, three sections with one paid employee each and a signer, all for January
 * 2011. The tests first call the functions that gather the defaults and the employer's data, then
 * drive the window, whose surroundings (company, folder choice, report display) are callbacks into
 * the fixture. Saving leaves IM201101.txt in a temporary folder, and printing leaves the text of
 * the exported PDF in printed. The expected wage fund is summed in SQL from the same database, so
 * it is not a fixed number.
 */
#include <outsidereaders.h>
#include "companyfixture.h"

#include <forms/tfdecitm.h>
#include <itm/itmdata.h>

#include <exporter.h>
#include <messageboxes.h>
#include <report.h>
#include <seedtexts.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zv::declarations;
using zv::rtl::Decimal;

namespace {

class DecItm : public zv::test::CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        db().exec(schemaseed::schemeZoviravText());
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        db().exec(QStringLiteral("delete from public.scheme_zovirav"));
        // Several values are awkward on purpose of the checks below: spaces around the fiscal
        // code, which the file must drop, a county in lower case that has to find 'Cluj', and
        // month 6, which must not be taken for the work month 1.
        db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, prefix, sufix, judet, localitate,"
                                 " strada, nr, sector, b1, c1, luna, anul) values (1, 'zovirav0001', 'ALFA', ' 18547290 ', 1, 1,"
                                 " 'cluj', 'Cluj-Napoca', 'Florilor', '3', 0, 'BCR', 'RO49AAAA1B31007593840000', 6, 2011)"));
        db().exec(QStringLiteral("insert into %1 (nume, cod) values ('Bihor', '05'), ('Cluj', '12X')").arg(t("judete")));
        const qlonglong one = addSection("PRODUCTIE");
        const qlonglong two = addSection("ADMINISTRATIE");
        // The 0 keeps this section out of the declaration: DAN is paid like the others, yet the
        // expected count of employees is 2, POP and ION.
        const qlonglong idle = addSection("PLECATI", 0);
        for (auto [section, name, salary] : {std::tuple{one, "POP", 1500}, {two, "ION", 1200}, {idle, "DAN", 900}}) {
            const qlonglong id = addEmployee(section, QString::fromLatin1(name));
            db().exec(QStringLiteral("update %1 set cnp = '1800101221144' where id = $1").arg(t("personal")), {id});
            db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tarifar, orelucrate) values ($1, 1, 2011, $2, 168)")
                          .arg(t("salarizare")),
                      {id, salary});
        }
        db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, procentcomisionitm) values (1, 2011, 21, 0.25)")
                      .arg(t("parametri")));
        // The signer sits in a counted section but has no pay row, and the expected count stays 2.
        const qlonglong signer = addEmployee(one, "GEORGESCU");
        db().exec(QStringLiteral("insert into %1 (idpers, functia, declaratie) values ($1, 'Administrator', 1)").arg(t("responsabili")),
                  {signer});
    }

    /// The month's fund as the pay sheet gives it, straight from the engine.
    qlonglong engineFund()
    {
        // Each component is rounded before the sum, and the order shows in the result: 10.4 and
        // 10.4 give 20 this way, while rounding their sum gives 21. The period is fixed at 1/2011,
        // so this only matches a company set to that month.
        return count(QStringLiteral("select sum(round(salbrut) + round(suma_cma) + round(suma_cmr) + round(suma_cml)"
                                    " + round(participarelaprofit) + round(suma_st))::bigint from %1 s,"
                                    " zovirav0001.calcul_stat(s.id, 1, 2011, 0, 0, 1) where s.tip = 1")
                         .arg(t("sectii")));
    }

    DecItmServices services()
    {
        DecItmServices s;
        s.company = [this] { return std::optional<zv::core::Company>(*company); };
        s.ordonare = [] { return 0; };
        s.numeLuna = [](int) { return QStringLiteral("Ianuarie"); };
        s.alegeDosar = [this]() -> std::optional<QString> {
            // No value stands for a cancelled folder dialog; tests switch pick to get it.
            if (!pick)
                return std::nullopt;
            return dir.path();
        };
        s.arataRaport = [this](zv::report::Report &r) {
            // Exported and read back while the report is still alive, as only a reference is
            // passed in. A later print overwrites the same PDF.
            const QString path = dir.filePath("itm.pdf");
            EXPECT_EQ(zv::report::exportPdf(r, path), zv::report::ExportResult::Success);
            printed = zv::test::pdfText(path);
        };
        return s;
    }

    QByteArray file()
    {
        // A file that can't be opened gives an empty array, so a missing file fails the text
        // checks instead of stopping the test.
        QFile f(dir.filePath("IM201101.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    bool pick = true;
    QString printed;
    zv::ui::ScriptedMessageBoxes boxes;
    // Declared after boxes, so it is built with a live recorder and destroyed before it.
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

TEST_F(DecItm, StartsFromThePaySheetOfTheSectionsOfTypeOne)
{
    const ItmImplicite v = valoriImpliciteItm(*company, 0);
    EXPECT_EQ(v.procent, Decimal::fromString(u"0.25"));
    EXPECT_EQ(v.nrsalariati, 2);
    // Guards the next comparison, which would also pass if both sides were zero.
    EXPECT_GT(v.fondlunsal, 0);
    EXPECT_EQ(v.fondlunsal, engineFund());
    EXPECT_EQ(v.comision, comisionItm(v.fondlunsal, v.procent));

    // a month without parameters takes the rate 0.75
    company->setPeriod(2, 2011);
    EXPECT_EQ(valoriImpliciteItm(*company, 0).procent, Decimal::fromString(u"0.75"));
}

TEST_F(DecItm, TheEmployerAndItsCounty)
{
    const ItmFirma f = firmaItm(*company);
    // The code is handed over with its spaces; the saved line holds it without them.
    EXPECT_EQ(f.cui, " 18547290 ");
    // The county's code is stored as '12X' and only "12" is expected back; the match with 'cluj'
    // ignores case.
    EXPECT_EQ(f.codJudet, "12");
    EXPECT_EQ(f.numefirma, "ALFA");
    EXPECT_EQ(f.sector, "0");
    EXPECT_EQ(f.cont, "RO49AAAA1B31007593840000");
    const std::optional<ReprezentantItm> r = reprezentantItm(*company);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->nume, "GEORGESCU");
    EXPECT_EQ(r->functia, "Administrator");
}

TEST_F(DecItm, SavesTheRecordOfTheWorkMonth)
{
    TfDecItm form(services());
    form.show();
    const QString fund = QString::number(engineFund());
    EXPECT_EQ(form.m1->text(), "2");
    EXPECT_EQ(form.m2->text(), fund);
    // Both boxes start with the same amount, so m4 is changed to 5 below to tell the two fields
    // apart in the saved line.
    EXPECT_EQ(form.m3->text(), form.m4->text());
    form.m4->setText("5");
    form.cb->setChecked(true);
    form.JvXPButton2Click();
    EXPECT_EQ(boxes.texts(), QStringList{"Salvare incheiata cu succes!"});
    const QByteArray text = file();
    // the work month, not the company record's month, names the line and the file
    EXPECT_TRUE(text.startsWith("\"01\",\"2011\",18547290,1,\"ALFA\",1,\"12\",\"Cluj-Napoca\",0,\"Florilor\",\"3\","))
        << text.toStdString();
    EXPECT_TRUE(text.contains(",1,1,2," + fund.toLatin1() + "," + form.m3->text().toLatin1() + ",5,0,0,\"GEORGESCU\",\"ION\","
                              "\"Administrator\","))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("0,0,0\r\n"));
    // Saving again must replace the file: an append would leave the line twice and the comparison
    // would fail.
    form.JvXPButton2Click();
    EXPECT_EQ(file(), text);
}

TEST_F(DecItm, RefusesWhatWouldBreakTheFileAndSaysSo)
{
    // The address is changed after the form is shown and the refusal still comes, so the company's
    // data is not taken from what was there when the form was built.
    TfDecItm form(services());
    form.show();
    // a comma in a company text would shift the fields of the whole line
    db().exec(QStringLiteral("update public.scheme_zovirav set strada = 'Florilor, bl. 3'"));
    form.JvXPButton2Click();
    EXPECT_EQ(boxes.texts(), QStringList{"Structura fisier incorecta"});
    EXPECT_FALSE(QFile::exists(dir.filePath("IM201101.txt")));
    boxes.clear();
    EXPECT_FALSE(form.JvXPButton1Click());
    EXPECT_EQ(boxes.texts(), QStringList{"Structura fisier incorecta"});
    EXPECT_TRUE(printed.isEmpty());

    // an empty edit box
    db().exec(QStringLiteral("update public.scheme_zovirav set strada = 'Florilor'"));
    boxes.clear();
    // The address has been put right first, which leaves the empty box as the only reason to
    // refuse.
    form.m1->clear();
    form.JvXPButton2Click();
    EXPECT_EQ(boxes.texts(), QStringList{"Salvarea nu poate fi efectuata!."});
    EXPECT_FALSE(QFile::exists(dir.filePath("IM201101.txt")));

    // a cancelled folder writes and says nothing
    boxes.clear();
    pick = false;
    // Filled again so that the cancelled folder alone stops the saving; otherwise the refusal for
    // the empty box could hide it.
    form.m1->setText("2");
    form.JvXPButton2Click();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("IM201101.txt")));
}

TEST_F(DecItm, PrintsTheCheckedRecord)
{
    TfDecItm form(services());
    form.show();
    // Two different amounts make the printed difference visible: 10 - 15 = -5.
    form.m3->setText("10");
    form.m4->setText("15");
    ASSERT_TRUE(form.JvXPButton1Click());
    EXPECT_TRUE(printed.contains("S.C. ALFA S.R.L.")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Initiala"));
    EXPECT_TRUE(printed.contains("luna Ianuarie anul 2011"));
    EXPECT_TRUE(printed.contains("-5"));
    EXPECT_TRUE(printed.contains("GEORGESCU"));
    // The function is stored as 'Administrator' and printed in capitals; the saved line keeps it
    // as stored.
    EXPECT_TRUE(printed.contains("ADMINISTRATOR"));
    EXPECT_TRUE(printed.contains("Stare de faliment:"));
    EXPECT_TRUE(printed.contains("Nu"));
    // The rate 0.25 is printed with a decimal comma.
    EXPECT_TRUE(printed.contains("0,25%"));
}

} // namespace

TEST_F(DecItm, ACompanyWithoutSectorPrintsAndSaves)
{
    db().exec(QStringLiteral("update public.scheme_zovirav set sector = null")); // the company form leaves it empty
    TfDecItm form(services());
    form.show();
    // The sector is null here, unlike the 0 of the other tests; printing must still pass the check
    // of the record and show no message.
    ASSERT_TRUE(form.JvXPButton1Click()) << boxes.texts().join("|").toStdString();
    EXPECT_TRUE(printed.contains("S.C. ALFA S.R.L.")) << printed.toStdString();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
}

TEST_F(DecItm, TheFiguresShowOnlyWhatIsTyped)
{
    TfDecItm form(services());
    form.show();
    const struct {
        QLineEdit *edit;
        const char *typed, *shown;
    } cases[] = {{form.m3, "54", "54"}, {form.m4, "12a3", "123"}, {form.m1, "1234567", "12345"}};
    for (const auto &c : cases) {
        c.edit->clear();
        // Typed key by key, since setText would bypass a validator. The box is cleared first
        // because the form opens with figures in it.
        QTest::keyClicks(c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.shown)) << c.typed; // no mask characters
        // text() can leave out the blanks of an input mask, while displayText() shows them, so
        // both are compared.
        EXPECT_EQ(c.edit->displayText(), QString::fromLatin1(c.shown)) << c.typed;
    }
    form.close();
}
