// The advance sheet and its summary rendered to PDF and read back with pdftotext: every amount of
// a line equals its row of the dataset, the totals equal the rows' sums, the employees without an
// advance with and without the month's option, the deduction columns and the grade salary by
// option, the sections of the summary adding up to the sheets, the two footers' knobs.
#include "../payrollfixture.h"

#include <qravans.h>

#include <QFile>

#include <stdexcept>

using namespace zv::payroll;
using zv::rtl::Decimal;

namespace {

// Feeds a small January 2011 payroll through the advance sheet and its summary, then compares the
// words found on the printed pages with the rows of the same queries. SetUp fills the database, a
// test calls deschide() before it uses dm and extra, and the Tipareste functions pass the report
// to the arata() callback, whose pages end up in printed. Expected amounts come both from
// randuriDin() and from numbers worked out by hand, so a mistake shared by query and report still
// shows. The tests close a query after reading it, and clear or restore printed before they index
// it again.
class Avans : public zv::test::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        parametri(1, 2011);
        productie = sectie(QStringLiteral("PRODUCTIE"));
        birouri = sectie(QStringLiteral("BIROURI"));
        inactiva = sectie(QStringLiteral("INACTIVA"), 0);
        banca = db().scalar(QStringLiteral("insert into banci (denumire) values ('ING') returning id")).toInt();
        // Taken from the advance: CAR (ret1) and CHIRIE (ret2); POPRIRE only from the pay.
        const std::pair<const char *, bool> tipuri[] = {{"CAR", true}, {"POPRIRE", false}, {"CHIRIE", true}};
        // The order of the array matters: the tests expect CAR, inserted first, in ret1 and CHIRIE
        // in ret2, with POPRIRE between them taking no column of its own.
        for (const auto &[nume, avans] : tipuri)
            db().exec(QStringLiteral("insert into retineri (denumire, dinavans) values ($1, $2)"), {QString::fromLatin1(nume), avans});

        // ANA has every kind of deduction at once: 700 - 50 - 20.5 - 300 leaves 329.5, and the 100
        // of POPRIRE must not lower it.
        ana = cuAvans(productie, "ANA", 2000, 700);
        card(ana, banca, 300);
        retinere(ana, "CAR", "50");
        retinere(ana, "CHIRIE", "20.5");
        retinere(ana, "POPRIRE", "100");
        // DAN owes more than he gets, 500 - 600 = -100, which shows that the remainder is not cut
        // off at zero.
        dan = cuAvans(productie, "DAN", 1800, 500);
        retinere(dan, "CAR", "600");
        // ZERO decides the row count of the sheet, 3 or 4 by the month's option, while adding
        // nothing to the totals.
        cuAvans(productie, "ZERO", 1500, 0);
        const int elena = cuAvans(productie, "ELENA", 1700, 400);
        card(elena, 0, 400); // an account without a bank pays nothing on a card
        cuAvans(birouri, "ION", 1600, 300);
        // VASILE's 900 lies in the section made with 0, so a summary that took that section in
        // would be 900 too high.
        cuAvans(inactiva, "VASILE", 1900, 900);
    }

    // The update names no month, so it reaches every salarizare row of the employee; that is
    // enough here because the tests give him January 2011 alone.
    int cuAvans(int sectia, const char *nume, int tarifar, int avans)
    {
        const int id = angajat(sectia, QString::fromLatin1(nume), tarifar);
        db().exec(QStringLiteral("update salarizare set avans = $2 where idpers = $1"), {id, avans});
        return id;
    }
    // An idbanca of 0 is stored as NULL, which makes an account without a bank; a real 0 would be
    // taken as the id of a bank.
    void card(int idpers, int idbanca, int suma)
    {
        db().exec(QStringLiteral("insert into conturilabanci (idpers, luna, anul, idbanca, sumaavans) values ($1, 1, 2011, $2, $3)"),
                  {idpers, idbanca ? QVariant(idbanca) : QVariant(), suma});
    }
    // The type is looked up by name inside the insert, so a name not in retineri adds no row and
    // raises no error. The amount travels as text and is cast to numeric, which keeps 20.5 exact.
    void retinere(int idpers, const char *tip, const char *suma)
    {
        db().exec(QStringLiteral("insert into persoaneretineri (idpers, idretinere, luna, anul, suma) select $1, id, 1, 2011, "
                                 "$3::numeric from retineri where denumire = $2"),
                  {idpers, QString::fromLatin1(tip), QString::fromLatin1(suma)});
    }
    // Sets the option on all rows of parametri, then reopens the table so that dm sees the new
    // value and goes back to January 2011. A failed locate ends only this helper, not the test
    // that called it, because ASSERT_TRUE returns from the function it stands in.
    void statAvansInZero(bool on)
    {
        db().exec(QStringLiteral("update parametri set statavansinzero = $1"), {on});
        dm->tParametrii.close();
        dm->tParametrii.open();
        ASSERT_TRUE(dm->tParametrii.locate(QStringLiteral("luna;anul"), {1, 2011}));
    }

    /// The rows of a dataset as the report reads them, by column.
    static QList<QMap<QString, QString>> randuriDin(zv::data::DataSet &q)
    {
        QList<QMap<QString, QString>> out;
        // Walks the dataset from its first row and leaves it at the end; opening and closing it is
        // the caller's task.
        for (q.first(); !q.eof(); q.next()) {
            QMap<QString, QString> m;
            // Sheet and summary differ in their columns, so a name the dataset lacks is left out
            // of the map, and d() later reads it as 0.
            for (const char *c : {"nume", "prenume", "denumire", "tarifar", "avans", "ret1", "ret2", "ret3", "ret4", "cardavans",
                                  "numerar"})
                if (q.findField(QString::fromLatin1(c)))
                    m.insert(QString::fromLatin1(c), q[QString::fromLatin1(c)].asString());
            out << m;
        }
        return out;
    }
    // Reads a section's rows with the query the report itself uses. It is closed before the
    // parameters are set, so that open() runs with the new ones, and closed again afterwards so
    // the printing does not start from an open dataset.
    QList<QMap<QString, QString>> randuriStat(int sectia, int cat)
    {
        zv::data::Query &q = extra->qrAvans;
        q.close();
        q.setParam(QStringLiteral("idsectie"), sectia);
        q.setParam(QStringLiteral("cat"), cat);
        q.open();
        const auto r = randuriDin(q);
        q.close();
        return r;
    }

    // A missing column and an empty value both count as 0, so they can be summed and compared with
    // a printed 0.
    static Decimal d(const QMap<QString, QString> &rand, const char *c)
    {
        const QString t = rand.value(QString::fromLatin1(c));
        return Decimal::fromString(t.isEmpty() ? QStringLiteral("0") : t);
    }
    // Expected amounts go through the reports' own formatting, so a comparison of texts does not
    // depend on how a decimal is written.
    static QString f(const Decimal &v) { return zv::reports::FormatGeneral(v); }

    /// The words of the line that holds `word`.
    static QStringList linia(const zv::test::PaginaPdf &page, const QString &word)
    {
        // The strip reaches 1 above and below the middle of the word and is 1000 wide, enough to
        // take in the whole line but not its neighbours. A word not on the page gives an empty
        // list, which the comparisons then report as a difference.
        const zv::test::Cuvant *c = cauta(page, word);
        if (!c)
            return {};
        return textIn(page, QRectF(0, c->loc.center().y() - 1, 1000, 2)).split(QLatin1Char(' '));
    }

    int productie = 0, birouri = 0, inactiva = 0, banca = 0, ana = 0, dan = 0;
};

TEST_F(Avans, EveryLineOfTheSheetIsItsRowAndTheTotalsTheirSums)
{
    deschide();
    // The text of the query before any printing; each pass must leave it exactly so, or the next
    // printing would start from altered SQL.
    const QString design = extra->qrAvans.sql();
    TqrStatAvans r(*dm, *extra);
    // Both passes use the same report object, so anything left over from the first printing would
    // show in the second.
    for (const bool inZero : {false, true}) {
        SCOPED_TRACE(inZero);
        statAvansInZero(inZero);
        // PragStatAvans() turns the option into the threshold that the query takes as cat, so
        // these rows are chosen by the same rule as the printed ones.
        const QList<QMap<QString, QString>> rows = randuriStat(productie, PragStatAvans(inZero));
        ASSERT_EQ(rows.size(), inZero ? 4 : 3);
        printed.clear();
        TiparesteStatAvans(*dm, *extra, r, {productie}, arata(inZero ? QStringLiteral("stat-avans-zero") : QStringLiteral("stat-avans")));
        ASSERT_EQ(printed.size(), 1);
        ASSERT_EQ(printed[0].size(), 1);
        const zv::test::PaginaPdf &page = printed[0][0];
        const QString text = tot(printed[0]);
        EXPECT_TRUE(text.contains(QStringLiteral("STAT DE PLATA AVANS"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Sectia: PRODUCTIE")));
        EXPECT_TRUE(text.contains(QStringLiteral("pentru luna ") + dm->numeLuni[1] + QStringLiteral(" 2011")));
        // The two types taken from the advance head their columns; the others are not there.
        ASSERT_NE(cauta(page, QStringLiteral("CAR")), nullptr);
        ASSERT_NE(cauta(page, QStringLiteral("CHIRIE")), nullptr);
        // ret1 and ret2 are compared by position further down, so the headings must stand in that
        // order too.
        EXPECT_LT(cauta(page, QStringLiteral("CAR"))->loc.left(), cauta(page, QStringLiteral("CHIRIE"))->loc.left());
        EXPECT_FALSE(text.contains(QStringLiteral("POPRIRE")));
        EXPECT_FALSE(text.contains(QStringLiteral("incadrare")));
        EXPECT_EQ(text.contains(QStringLiteral("ZERO ION")), inZero);
        EXPECT_FALSE(text.contains(QStringLiteral("DAN ION 1800")));

        Decimal avans, ret1, ret2, cardavans, rest;
        for (const auto &row : rows) {
            const QStringList w = linia(page, row.value("nume"));
            ASSERT_GE(w.size(), 6) << row.value("nume").toStdString();
            // The remainder is worked out here from the row's amounts instead of being read from
            // the dataset; for ANA it is 700 - 50 - 20.5 - 300 = 329.5.
            const Decimal restRand = d(row, "avans") - d(row, "ret1") - d(row, "ret2") - d(row, "cardavans");
            // Counted from the right, because the words before the amounts can vary in number:
            // five amounts and then the dots for the signature. The size check above keeps the
            // start index from going negative.
            EXPECT_EQ(w.mid(w.size() - 6),
                      (QStringList{f(d(row, "avans")), f(d(row, "ret1")), f(d(row, "ret2")), f(d(row, "cardavans")), f(restRand),
                                   "................."}))
                << w.join(' ').toStdString();
            // Two types are taken from the advance, so the third retention column has to stay at
            // zero.
            EXPECT_EQ(d(row, "ret3"), Decimal());
            avans += d(row, "avans");
            ret1 += d(row, "ret1");
            ret2 += d(row, "ret2");
            cardavans += d(row, "cardavans");
            rest += restRand;
        }
        EXPECT_EQ(linia(page, QStringLiteral("Total:")), (QStringList{"Total:", f(avans), f(ret1), f(ret2), f(cardavans), f(rest)}));
        // Worked out by hand: ANA 700 - 50 - 20.5 - 300 on the card, DAN 500 - 600, ELENA's
        // account has no bank.
        EXPECT_EQ(linia(page, QStringLiteral("ANA")).mid(4, 5),
                  (QStringList{"700", "50", f(Decimal::fromString(u"20.5")), "300", f(Decimal::fromString(u"329.5"))}));
        EXPECT_EQ(linia(page, QStringLiteral("DAN")).mid(4, 5), (QStringList{"500", "600", "0", "0", "-100"}));
        EXPECT_EQ(linia(page, QStringLiteral("ELENA")).mid(4, 5), (QStringList{"400", "0", "0", "0", "400"}));
        // 329.5 - 100 + 400 = 629.5 in both passes, since ZERO's row brings nothing.
        EXPECT_EQ(f(rest), f(Decimal::fromString(u"629.5")));
        EXPECT_EQ(extra->qrAvans.sql(), design);
        EXPECT_FALSE(extra->qrAvans.isActive());
    }
}

TEST_F(Avans, TheGradeSalaryByOptionOneSheetPerSectionAndTheQueryPutBack)
{
    deschide();
    dm->dataPeListe = true;
    // The report is made before the ini file is written and is used again after the option
    // changes, so the option has to be read at printing time.
    TqrStatAvans r(*dm, *extra);
    QFile ini(dm->iniPath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Configurari]\r\ntarifar_pe_avans=1\r\n");
    // Closing writes the buffered text out, so the printing below finds the option in the file.
    ini.close();
    // The sections are given in the reverse of their creation order; the sheets must follow the
    // list, so printed[0] is BIROURI.
    TiparesteStatAvans(*dm, *extra, r, {birouri, productie}, arata(QStringLiteral("stat-avans-tarifar")));
    ASSERT_EQ(printed.size(), 2);
    const QString birou = tot(printed[0]);
    EXPECT_TRUE(birou.contains(QStringLiteral("Sectia: BIROURI")));
    EXPECT_TRUE(birou.contains(QStringLiteral("ION ION MUNCITOR 1600 300"))) << birou.toStdString();
    EXPECT_FALSE(birou.contains(QStringLiteral("ANA")));
    EXPECT_TRUE(birou.contains(QStringLiteral("Listat la")));
    EXPECT_TRUE(tot(printed[1]).contains(QStringLiteral("incadrare")));
    // Words 0 to 3 come before the amounts; with the option on, the grade salary 2000 takes word 4
    // and moves the advance 700 to word 5.
    EXPECT_EQ(linia(printed[1][0], QStringLiteral("ANA")).mid(4, 2), (QStringList{"2000", "700"}));

    // Any other value of the option: no grade salary.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Configurari]\r\ntarifar_pe_avans=0\r\n");
    ini.close();
    dm->dataPeListe = false;
    printed.clear();
    const QString design = extra->qrAvans.sql();
    int aratate = 0;
    // Lets the first sheet through and throws at the second, before arata() can record it, so
    // exactly one entry is left in printed.
    const auto esueaza = [&](zv::report::Report &rep) {
        if (++aratate == 2)
            throw std::runtime_error("preview failed");
        arata(QStringLiteral("stat-avans-fara-tarifar"))(rep);
    };
    EXPECT_THROW(TiparesteStatAvans(*dm, *extra, r, {productie, birouri}, esueaza), std::runtime_error);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_FALSE(tot(printed[0]).contains(QStringLiteral("incadrare")));
    EXPECT_FALSE(tot(printed[0]).contains(QStringLiteral("Listat la")));
    EXPECT_EQ(linia(printed[0][0], QStringLiteral("ANA")).mid(4, 1), QStringList{"700"});
    // The exception left the print function halfway through its list, and still the query must be
    // closed with its first text back.
    EXPECT_EQ(extra->qrAvans.sql(), design);
    EXPECT_FALSE(extra->qrAvans.isActive());
}

TEST_F(Avans, TheSummaryIsTheSectionsOfTypeAboveZeroAndAddsUpToTheSheets)
{
    deschide();
    zv::data::Query &q = extra->qrCentralizatorAvans;
    q.open();
    // The rows are taken and the query closed before the printing, which runs on this same query.
    const QList<QMap<QString, QString>> rows = randuriDin(q);
    q.close();
    // PRODUCTIE and BIROURI; INACTIVA is left out although VASILE has an advance there.
    ASSERT_EQ(rows.size(), 2);
    TqrCentralizatorAvans r(*dm, *extra);
    TiparesteCentralizatorAvans(*dm, *extra, r, arata(QStringLiteral("centralizator-avans")));
    ASSERT_EQ(printed.size(), 1);
    const zv::test::PaginaPdf &page = printed[0][0];
    const QString text = tot(printed[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("CENTRALIZATOR AVANS")));
    for (const char *titlu : {"Sectia", "CAR", "CHIRIE", "Numerar"})
        EXPECT_NE(cauta(page, QString::fromLatin1(titlu)), nullptr) << titlu;
    EXPECT_FALSE(text.contains(QStringLiteral("INACTIVA")));

    TqrStatAvans stat(*dm, *extra);
    Decimal avans, ret1, ret2, cardavans, numerar;
    for (const auto &row : rows) {
        const QStringList w = linia(page, row.value("denumire"));
        // The same five texts are checked twice, against the summary's line and against the total
        // of the section's own sheet. For PRODUCTIE they are 1600, 650, 20.5, 300 and 629.5.
        const QStringList sume{f(d(row, "avans")), f(d(row, "ret1")), f(d(row, "ret2")), f(d(row, "cardavans")), f(d(row, "numerar"))};
        EXPECT_EQ(w.mid(w.size() - 5), sume) << w.join(' ').toStdString();
        avans += d(row, "avans");
        ret1 += d(row, "ret1");
        ret2 += d(row, "ret2");
        cardavans += d(row, "cardavans");
        numerar += d(row, "numerar");
        // The section's line is its sheet's total line.
        const int sectia = row.value("denumire") == u"PRODUCTIE" ? productie : birouri;
        // page refers into printed, and it is read again after this loop body. The copy shares the
        // list's data, so clear() leaves that data alive, and the assignment at the end puts the
        // same data back.
        QList<QList<zv::test::PaginaPdf>> dinainte = printed;
        printed.clear();
        TiparesteStatAvans(*dm, *extra, stat, {sectia}, arata(QStringLiteral("stat-avans-") + row.value("denumire")));
        EXPECT_EQ(linia(printed[0][0], QStringLiteral("Total:")).mid(1), sume);
        printed = dinainte;
    }
    EXPECT_EQ(linia(page, QStringLiteral("Total:")),
              (QStringList{"Total:", f(avans), f(ret1), f(ret2), f(cardavans), f(numerar)}));
    // PRODUCTIE 1600 less 650 and 20.5 and 300 on the card; BIROURI 300.
    EXPECT_EQ(f(numerar), f(Decimal::fromString(u"929.5")));
    EXPECT_FALSE(q.isActive());
}

TEST_F(Avans, TheSheetPrintsTheSignatoriesUnderAShortTextTheSummaryOnlyWithoutText)
{
    // CIOBANU belongs to BIROURI while the sheet printed below is PRODUCTIE's, so his name can get
    // onto it only as a signatory.
    const int ciobanu = angajat(birouri, QStringLiteral("CIOBANU"), 3000);
    db().exec(QStringLiteral("insert into responsabili (idpers, declaratie) values ($1, 0)"), {ciobanu});
    // One empty line: shorter than 3 characters, yet not empty.
    QFile t(QDir(folder.path()).filePath(QStringLiteral("text_stat.txt")));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // Two characters, which fall between the two footers' conditions: the sheet treats so short a
    // text as none and prints the signatories, the summary sees a file that is not empty and does
    // not.
    t.write("\r\n");
    t.close();
    deschide();
    TqrStatAvans stat(*dm, *extra);
    TqrCentralizatorAvans centralizator(*dm, *extra);
    // The lines are 90 characters wide: the one signatory takes them whole.
    QString nume;
    // The caption is taken from the label itself, because the words read back from the PDF do not
    // show the spaces that fill the line.
    stat.band(zv::report::BandType::Summary)->afterPrint = [&](zv::report::Band &, bool) {
        nume = stat.label(QStringLiteral("QRLabel13"))->caption();
    };
    TiparesteStatAvans(*dm, *extra, stat, {productie}, arata(QStringLiteral("stat-avans-semnaturi")));
    // The 11 characters of the name are followed by 79 spaces.
    EXPECT_EQ(nume, QStringLiteral("CIOBANU ION").leftJustified(90));
    TiparesteCentralizatorAvans(*dm, *extra, centralizator, arata(QStringLiteral("centralizator-avans-text")));
    ASSERT_EQ(printed.size(), 2);
    const QString s = tot(printed[0]), c = tot(printed[1]);
    EXPECT_TRUE(s.contains(QStringLiteral("Certificam corectitudinea si exactitatea datelor,")));
    EXPECT_TRUE(s.contains(QStringLiteral("Intocmit CIOBANU ION")));
    EXPECT_FALSE(c.contains(QStringLiteral("Certificam")));
    EXPECT_FALSE(c.contains(QStringLiteral("CIOBANU")));

    // Without the file both print the signatories.
    QFile::remove(t.fileName());
    printed.clear();
    centralizator.band(zv::report::BandType::Summary)->afterPrint = [&](zv::report::Band &, bool) {
        nume = centralizator.label(QStringLiteral("QRLabel13"))->caption();
    };
    TiparesteCentralizatorAvans(*dm, *extra, centralizator, arata(QStringLiteral("centralizator-avans-semnaturi")));
    EXPECT_TRUE(tot(printed[0]).contains(QStringLiteral("Intocmit CIOBANU ION")));
    EXPECT_EQ(nume.size(), 90);
}

} // namespace
