// The personnel documents as token -> value tables, and our templates filled with them and read
// back by unrtf.
#include <documentvalues.h>

#include <rtffill.h>
#include <rtfreader.h>
#include <rtfwriter.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include <map>

using namespace zv::documents;
using zv::rtl::Decimal;

namespace {

/// The value of the replacement number `n` (0-based) of `token`.
QString value(const Replacements &r, const char *token, int n = 0)
{
    // The counter goes down only on a matching token, because the right side of && is not
    // evaluated otherwise. With n = 1 the first match is passed over and the second returned.
    for (const auto &x : r)
        if (x.token == QLatin1String(token) && n-- == 0)
            return x.value;
    // The failure is recorded here because the empty string returned next would satisfy a caller
    // that expects an empty value.
    ADD_FAILURE() << "no replacement of " << token;
    return {};
}

// Looks at the first replacement of the token. Unlike value(), a token that is not in the list
// does not fail the test but gives First.
zv::rtf::FillMode modeOf(const Replacements &r, const char *token)
{
    for (const auto &x : r)
        if (x.token == QLatin1String(token))
            return x.mode;
    return zv::rtf::FillMode::First;
}

// A complete employee whose contract term is left at its default, which the certificate prints as
// "nedeterminata". The occupation is in small letters and the job function in capitals, so a test
// can tell which of the two a document used.
EmployeeDoc employee()
{
    EmployeeDoc e;
    e.id = 7;
    e.nume = QStringLiteral("POPESCU");
    e.prenume = QStringLiteral("ION");
    e.cnp = QStringLiteral("1800101123456");
    e.seriabi = QStringLiteral("DJ");
    e.numarulbi = QStringLiteral("123456");
    e.elibde = QStringLiteral("SPCLEP Craiova");
    e.elibla = QStringLiteral("01.02.2005");
    e.cor = QStringLiteral("241103");
    e.ocupatie = QStringLiteral("economist");
    e.codOcupatie = 241103;
    e.functia = QStringLiteral("ECONOMIST");
    e.strada = QStringLiteral("Unirii");
    e.nr = QStringLiteral("5");
    e.localitate = QStringLiteral("Craiova");
    e.judet = QStringLiteral("Dolj");
    e.casaSanatate = QStringLiteral("CAS Dolj");
    e.dataangajarii = QDate(2008, 3, 1);
    e.nrContract = QStringLiteral("12");
    e.serieContract = QStringLiteral("A");
    e.nrItm = QStringLiteral("345");
    e.dataItm = QStringLiteral("02.03.2008");
    return e;
}

// A company with every part of the header address filled in; tests clear or add single fields on
// their own copy.
CompanyDoc company()
{
    CompanyDoc c;
    c.fullName = QStringLiteral("SC TEST SRL");
    c.directorgeneral = QStringLiteral("IONESCU ANA");
    c.cui = QStringLiteral("RO123");
    c.registrucomertului = QStringLiteral("J16/1/2000");
    c.localitate = QStringLiteral("Craiova");
    c.strada = QStringLiteral("Unirii");
    c.nr = QStringLiteral("5");
    c.judet = QStringLiteral("Dolj");
    c.telefon = QStringLiteral("0251");
    return c;
}

// Needs the unrtf program on the search path. Runs of white space are collapsed to one blank, so
// line wrapping in its output cannot hide a name that is searched for.
QString unrtfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), path});
    // EXPECT and not ASSERT, because the fatal form returns without a value and so cannot be used
    // in a function that returns one.
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// The folder comes from a macro set when the test is built. The bytes are returned unchanged, so
// tests can count tokens in the raw RTF.
QByteArray templateText(const QString &name)
{
    QFile f(QDir(QStringLiteral(DOCUMENT_TEMPLATES)).filePath(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

} // namespace

TEST(DocumentAddresses, HeaderAndAmendmentAddresses)
{
    // Each part brings its own lead, and the lead of the number depends on the street: ", Nr. "
    // after a street, " Nr. " without one. The telephone keeps its comma even when it stands
    // alone.
    struct Case {
        const char *strada, *nr, *telefon, *expected;
    } cases[] = {
        {"Unirii", "5", "0251", "Str.Unirii, Nr. 5, Tel. 0251"},
        {"", "5", "", " Nr. 5"},
        {"Unirii", "", "", "Str.Unirii"},
        {"", "", "0251", ", Tel. 0251"},
        {"", "", "", ""},
    };
    for (const Case &k : cases) {
        CompanyDoc c;
        c.strada = QString::fromLatin1(k.strada);
        c.nr = QString::fromLatin1(k.nr);
        c.telefon = QString::fromLatin1(k.telefon);
        EXPECT_EQ(headerAddress(c, QStringLiteral(", Tel. ")), QString::fromLatin1(k.expected)) << k.expected;
    }
    CompanyDoc telf = company();
    // The telephone label is the caller's, punctuation included, and is put in as given.
    EXPECT_EQ(headerAddress(telf, QStringLiteral(", Telf ")), QStringLiteral("Str.Unirii, Nr. 5, Telf 0251"));

    CompanyDoc c = company();
    c.judet.clear();
    // Without a county the address ends after the number, with no comma left hanging.
    EXPECT_EQ(amendmentCompanyAddress(c), QStringLiteral("Craiova Str. Unirii nr.5"));
    c.bloc = QStringLiteral("A1");
    c.apartament = QStringLiteral("3");
    c.judet = QStringLiteral("Dolj");
    // Block, apartment and county each add their own comma and label, in this order; parts left
    // empty add nothing.
    EXPECT_EQ(amendmentCompanyAddress(c), QStringLiteral("Craiova Str. Unirii nr.5, bl.A1, ap.3, Dolj"));

    EmployeeDoc e = employee();
    EXPECT_EQ(amendmentEmployeeAddress(e), QStringLiteral("localitatea Craiova str.Unirii nr.5 judet Dolj"));
    e.strada.clear();
    e.nr.clear();
    e.etaj = QStringLiteral("2");
    // The employee's address is worded differently from the company's and joins its parts with
    // blanks. An empty street or number disappears together with its label.
    EXPECT_EQ(amendmentEmployeeAddress(e), QStringLiteral("localitatea Craiova et.2 judet Dolj"));
}

TEST(Certificates, EmployeeHealthLeaveAndFamilyDoctor)
{
    EmployeeDoc e = employee();
    Replacements r = employeeCertificate(e, company());
    EXPECT_EQ(value(r, "v01"), QStringLiteral("POPESCU ION"));
    EXPECT_EQ(value(r, "v05", 0), QStringLiteral("SPCLEP Craiova"));
    EXPECT_EQ(value(r, "v05", 1), QStringLiteral("SPCLEP Craiova")) << "the issuer's second place";
    EXPECT_EQ(value(r, "v08"), QStringLiteral("nedeterminata"));
    EXPECT_EQ(value(r, "v11"), QStringLiteral("IONESCU ANA"));
    e.determinata = true;
    e.cor.clear();
    e.ocupatie.clear();
    r = employeeCertificate(e, company());
    EXPECT_EQ(value(r, "v08"), QStringLiteral("determinata"));
    // The certificate does not fall back on the job function here, whereas the temporary layoff
    // decision does.
    EXPECT_EQ(value(r, "v07"), QString()) << "no occupation code: empty occupation";

    // the sick days: back from the month before the open one while a month has a certificate
    struct Walk {
        const char *what;
        int luna, anul;
        // Days by {month, year}. An empty map does not mean no certificates: the loop below then
        // fills in fourteen months of one day each.
        std::map<std::pair<int, int>, int> months;
        int expected;
    } walks[] = {
        {"two months, none in the third", 3, 2010, {{{2, 2010}, 4}, {{1, 2010}, 3}, {{11, 2009}, 9}}, 7},
        {"none in the month before", 3, 2010, {{{1, 2010}, 3}}, 0},
        {"January steps back to December", 1, 2011, {{{12, 2010}, 5}, {{11, 2010}, 1}}, 6},
        {"fourteen months give the twelve before the open one", 3, 2010, {}, 12},
    };
    for (const Walk &w : walks) {
        std::map<std::pair<int, int>, int> months = w.months;
        // The month is stepped before the year, so the test for 12 sees the new month: January
        // 2010 becomes December, then the year drops to 2009. Fourteen months run from February
        // 2010 back to January 2009, and the result of 12 shows where the walk stops.
        if (months.empty())
            for (int k = 0, l = 2, a = 2010; k < 14; ++k, l = l == 1 ? 12 : l - 1, a = l == 12 ? a - 1 : a)
                months[{l, a}] = 1;
        // A month without a certificate is answered with no value, and that ends the walk. In the
        // second case January's 3 days are not counted because February is already missing.
        const int days = sickDaysBack(w.luna, w.anul, [&](int l, int a) -> std::optional<int> {
            const auto it = months.find({l, a});
            return it == months.end() ? std::nullopt : std::optional<int>(it->second);
        });
        EXPECT_EQ(days, w.expected) << w.what;
    }
    r = healthCertificate(employee(), company(), 7);
    EXPECT_EQ(value(r, "v12"), QStringLiteral("7"));
    EXPECT_EQ(value(r, "v10"), QStringLiteral("01.03.2008"));
    // With nothing passed in for this token, the certificate prints a row of dots and not an empty
    // text.
    EXPECT_EQ(value(r, "v17"), QStringLiteral("........"));
    EXPECT_EQ(r.back().token, QStringLiteral("v12")) << "the sick days come last";

    // the leave: 21 due, 10 taken, 5 asked leave 6
    EXPECT_EQ(remainingLeaveDays(21, 10, QStringLiteral("5")), 6);
    // Blanks around the number are accepted, and asking for more than is left is no error: 21 - 20
    // - 5 = -4.
    EXPECT_EQ(remainingLeaveDays(21, 20, QStringLiteral(" 5 ")), -4);
    // Only whole numbers are taken; a decimal comma, a word and an empty field all raise the error
    // instead of counting as 0.
    for (const char *bad : {"5,5", "cinci", ""})
        EXPECT_THROW(remainingLeaveDays(21, 0, QString::fromLatin1(bad)), DocumentError) << bad;
    try {
        remainingLeaveDays(21, 0, QStringLiteral("2.5"));
    } catch (const DocumentError &err) {
        EXPECT_TRUE(err.message().contains(QStringLiteral("nu este un numar intreg"))) << err.message().toStdString();
    }
    // The typed date is read as day, month, year: 03/05 is the third of May.
    EXPECT_EQ(leaveStartDate(QStringLiteral("03/05/2010")), QDate(2010, 5, 3));
    // The shape is right but the day does not exist in February, so checking the pattern alone
    // would not be enough.
    EXPECT_THROW(leaveStartDate(QStringLiteral("31/02/2010")), DocumentError);
    // What an input field with fixed slashes holds when nothing has been typed.
    EXPECT_THROW(leaveStartDate(QStringLiteral("  /  /    ")), DocumentError);
    r = leaveRequest(employee(), company(), QStringLiteral("5"), QStringLiteral("03/05/2010"), QDate(2010, 4, 20), 6);
    EXPECT_EQ(value(r, "v04"), QStringLiteral("03/05/2010")) << "the date as typed";
    // The request date is formatted with dots by the document, while the start date above keeps
    // the slashes the user typed.
    EXPECT_EQ(value(r, "v05"), QStringLiteral("20.04.2010"));
    EXPECT_EQ(value(r, "v06"), QStringLiteral("6"));

    // the dependants: none gives the closing mark only
    EXPECT_EQ(dependantsList({}), QStringLiteral("\n "));
    // Each entry opens with its own line break and a number counted from 1, and the closing mark
    // follows the last one.
    EXPECT_EQ(dependantsList({{QStringLiteral("POPESCU"), QStringLiteral("ANA"), QStringLiteral("2900101")},
                              {QStringLiteral("POPESCU"), QStringLiteral("DAN"), QStringLiteral("5100101")}}),
              QStringLiteral("\n 1 Nume,prenume POPESCU ANA CNP\t2900101;\n 2 Nume,prenume POPESCU DAN CNP\t5100101;\n "));
    r = familyDoctorCertificate(employee(), company(), {});
    EXPECT_EQ(value(r, "v01"), QStringLiteral("SC TEST SRL"));
    // The line break in the value turns into an RTF paragraph when it is escaped, so the lists can
    // be built as plain text.
    EXPECT_EQ(zv::rtf::escapeText(value(r, "v17")), QByteArray("\\par\r\n ")) << "one paragraph mark in the document";
}

TEST(IncomeCertificate, SixMonthsAverageAndChecks)
{
    // Builds the month lookup that incomeTable asks for. The map is captured by value, because the
    // parameter is gone by the time the lookup is called.
    auto rows = [](std::map<std::pair<int, int>, const char *> m) {
        return [m](int l, int a) -> std::optional<Decimal> {
            const auto it = m.find({l, a});
            return it == m.end() ? std::nullopt : std::optional<Decimal>(Decimal::fromString(QString::fromLatin1(it->second)));
        };
    };
    // open month March 2010: February 2010 back to September 2009
    IncomeTable t = incomeTable(3, 2010, rows({{{2, 2010}, "1000.40"}, {{1, 2010}, "1000.50"}, {{12, 2009}, "1001.50"},
                                              {{11, 2009}, "1500"}, {{10, 2009}, "1200"}, {{9, 2009}, "1300"},
                                              {{8, 2009}, "9999"}}));
    // Fatal, since the lines below index into the months.
    ASSERT_EQ(t.months.size(), 6u);
    EXPECT_EQ(t.months.front().anul, 2010);
    EXPECT_EQ(t.months.front().luna, 2);
    // Six months back from February 2010 end in September 2009, so August's 9999 is left out
    // although its row exists.
    EXPECT_EQ(t.months.back().luna, 9);
    EXPECT_EQ(t.months[0].venit, Decimal(1000));
    EXPECT_EQ(t.months[1].venit, Decimal(1000)) << "a half to the even neighbour";
    EXPECT_EQ(t.months[2].venit, Decimal(1002));
    EXPECT_EQ(t.periodStart, QStringLiteral("01/9/2009"));
    EXPECT_EQ(t.periodEnd, QStringLiteral("28/2/2010"));
    EXPECT_EQ(t.average, Decimal(1167)) << "(1000+1000+1002+1500+1200+1300)/6 = 1167, remainder dropped";

    // December 2009 has no row, so the walk ends after two months and November's 5000 is ignored.
    // The average is 2501 / 2 = 1250.5, cut to 1250.
    t = incomeTable(3, 2010, rows({{{2, 2010}, "1000"}, {{1, 2010}, "1501"}, {{11, 2009}, "5000"}}));
    ASSERT_EQ(t.months.size(), 2u);
    EXPECT_EQ(t.average, Decimal(1250));
    EXPECT_EQ(t.periodStart, QStringLiteral("01/1/2010"));

    // With January open, the month before lies in the previous year. This one-month table is also
    // the one passed to incomeCertificate at the end of the test.
    t = incomeTable(1, 2011, rows({{{12, 2010}, "800"}}));
    EXPECT_EQ(t.periodEnd, QStringLiteral("31/12/2010"));
    EXPECT_EQ(t.periodStart, QStringLiteral("01/12/2010"));
    // The last day of the period follows the calendar, leap years included.
    EXPECT_EQ(incomeTable(3, 2012, rows({{{2, 2012}, "1"}})).periodEnd, QStringLiteral("29/2/2012"));

    EXPECT_THROW(incomeTable(3, 2010, rows({{{1, 2010}, "1000"}})), DocumentError) << "no row in the month before";

    struct Check {
        // The cases fix the order of the checks: hours per day, then hours worked, then the tariff
        // salary. With all three at 0 the first message wins. 0.4 hours per day is refused like 0,
        // so being above zero is not enough.
        const char *tarifar, *orepezi, *orelucrate;
        bool found;
        // Null marks the case that must pass all checks.
        const char *message;
    } checks[] = {
        {"1500", "0", "168", true, "Nu are ore pe zi lucrate introduse!!!"},
        {"1500", "0.4", "168", true, "Nu are ore pe zi lucrate introduse!!!"},
        {"1500", "8", "0", true, "Nu are ore lucrate introduse!!!"},
        {"0", "8", "168", true, "Nu are introdus salariul tarifar!!"},
        {"0", "0", "0", false, "Nu are ore pe zi lucrate introduse!!!"},
        {"1500", "8", "168", true, nullptr},
    };
    for (const Check &c : checks) {
        // Filled by position: the first three fields have the same type, so swapping two of them
        // in the struct would still compile and mix up the values.
        IncomePay pay{Decimal::fromString(QString::fromLatin1(c.tarifar)), Decimal::fromString(QString::fromLatin1(c.orepezi)),
                      Decimal::fromString(QString::fromLatin1(c.orelucrate)), c.found};
        if (!c.message) {
            EXPECT_NO_THROW(checkIncomePay(pay));
            continue;
        }
        try {
            checkIncomePay(pay);
            ADD_FAILURE() << "no check stopped " << c.message;
        } catch (const DocumentError &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
    }

    // Each bonus starts with a line break of its own, so an empty list leaves no blank line in the
    // certificate.
    EXPECT_EQ(bonusList({}), QString());
    EXPECT_EQ(bonusList({{QStringLiteral("Spor vechime"), Decimal(150)}}),
              QStringLiteral("\nSpor vechime") + QString(16, QLatin1Char(' ')) + QStringLiteral("150"));
    const IncomePay pay{Decimal(1500), Decimal(8), Decimal(168), true};
    const Replacements r = incomeCertificate(employee(), company(), pay, Decimal(1100), {}, t);
    EXPECT_EQ(value(r, "v_loc"), QStringLiteral("Craiova"));
    EXPECT_EQ(value(r, "v11"), QStringLiteral("1500"));
    EXPECT_EQ(value(r, "v12"), QStringLiteral("1100"));
    EXPECT_EQ(value(r, "v14"), QString());
    // The average of the table for January 2011 built above, whose single month is 800.
    EXPECT_EQ(value(r, "v17"), QStringLiteral("800"));
    EXPECT_EQ(r[1].token, QStringLiteral("v_loc")) << "the locality second";
}

TEST(Decisions, TemplateDaysAndTexts)
{
    // The comparison is exact, capitals included: the same words in small letters get the general
    // template.
    EXPECT_EQ(decisionTemplate(QStringLiteral("Somaj tehnic")), QStringLiteral("decizietolvina.rtf"));
    for (const char *other : {"Suspendare", "Incetare", "altceva", "somaj tehnic", ""})
        EXPECT_EQ(decisionTemplate(QString::fromLatin1(other)), QStringLiteral("decizie.rtf")) << other;
    // Both ends count: 1 to 10 March is 10 days.
    EXPECT_EQ(defaultDecisionDays(QDate(2010, 3, 1), QDate(2010, 3, 10)), 10);
    // Without an end date there is no number to offer, which is kept apart from 0.
    EXPECT_EQ(defaultDecisionDays(QDate(2010, 3, 1), QDate()), std::nullopt);

    DecisionDoc d;
    d.nr = QStringLiteral("3");
    d.data = QDate(2010, 3, 1);
    d.tip = QStringLiteral("Somaj tehnic");
    d.nrDc = QStringLiteral("12");
    d.dataDc = QDate(2010, 2, 27);
    d.activitateSuspendata = QStringLiteral("productie");
    d.dela = QDate(2010, 3, 1);
    d.panala = QDate(2010, 3, 10);
    d.nrZile = 10;
    EmployeeDoc e = employee();
    Replacements r = decisionDocument(d, e, company());
    // The mode decides how many places a token fills: All replaces each occurrence, First just
    // one. The counts in the filled template further down rest on this.
    EXPECT_EQ(modeOf(r, "v03"), zv::rtf::FillMode::All);
    EXPECT_EQ(modeOf(r, "v18"), zv::rtf::FillMode::First);
    EXPECT_EQ(value(r, "v12"), QStringLiteral("27.02.2010"));
    EXPECT_EQ(value(r, "v20"), QStringLiteral("economist"));
    EXPECT_EQ(value(r, "v21"), QStringLiteral("241103"));
    EXPECT_EQ(value(r, "v22"), QStringLiteral("10"));
    EXPECT_EQ(value(r, "v23"), QStringLiteral("01.03.2010 - 10.03.2010"));
    // the template holds v03 three times and v18 twice
    const QByteArray filled = zv::rtf::fillTemplate(templateText(QStringLiteral("decizietolvina.rtf")), r);
    // The director's name goes in for v03 at its three places. The employee's name appears once,
    // although v18 stands there twice, because its mode is First.
    EXPECT_EQ(filled.count("IONESCU ANA"), 3);
    EXPECT_EQ(filled.count("POPESCU ION"), 1);
    EXPECT_EQ(filled.count("v03"), 0);

    // No occupation code at all: the decision then prints the job function and leaves the code
    // empty.
    EmployeeDoc noCor = e;
    noCor.cor.clear();
    noCor.ocupatie.clear();
    noCor.codOcupatie = 0;
    r = decisionDocument(d, noCor, company());
    EXPECT_EQ(value(r, "v20"), QStringLiteral("ECONOMIST")) << "the job function without an occupation code";
    EXPECT_EQ(value(r, "v21"), QString());
    // A code that is set but was not found, the state readEmployeeDoc returns for an unknown code.
    // The presence of the code text decides, not the name, so there is no fallback: the name stays
    // empty and the code prints as 0.
    EmployeeDoc unknownCor = e;
    unknownCor.ocupatie.clear();
    unknownCor.codOcupatie = 0;
    r = decisionDocument(d, unknownCor, company());
    EXPECT_EQ(value(r, "v20"), QString());
    EXPECT_EQ(value(r, "v21"), QStringLiteral("0"));

    // The wording for the kinds that use the general template. An unknown kind such as "Transfer"
    // gets the termination wording, so a new kind needs its own branch to read differently.
    struct Kind {
        const char *tip, *v05, *v13;
    } kinds[] = {
        {"Suspendare", " suspenda", "pentru 9 zile, in perioada 01.03.2010 - 10.03.2010"},
        {"Incetare", " inceteaza", "incepand cu data de 01.03.2010"},
        {"Transfer", " inceteaza", "incepand cu data de 01.03.2010"},
    };
    for (const Kind &k : kinds) {
        // Only the kind changes between rounds; number, dates and days stay as set above, and the
        // last kind remains in d after the loop.
        d.tip = QString::fromLatin1(k.tip);
        r = decisionDocument(d, e, company());
        EXPECT_EQ(value(r, "v05"), QString::fromLatin1(k.v05)) << k.tip;
        EXPECT_EQ(value(r, "v13"), QString::fromLatin1(k.v13)) << k.tip;
        EXPECT_EQ(value(r, "v14"), QStringLiteral("Dolj")) << k.tip;
    }
    // The kind is still "Transfer" here. In the general template v12 holds the occupation, while
    // in the temporary layoff one the same token held a date, so token numbers have no meaning
    // without their template.
    r = decisionDocument(d, noCor, company());
    EXPECT_EQ(value(r, "v12"), QString()) << "no occupation code: an empty occupation";
    // an empty list: empty values and the termination wording
    r = decisionDocument(DecisionDoc{}, e, company());
    EXPECT_EQ(value(r, "v05"), QStringLiteral(" inceteaza"));
    EXPECT_EQ(value(r, "v01"), QString());
}

TEST(Amendments, DirectionCopiesLegalBasisAndOtherChanges)
{
    // The word depends only on how the new salary compares with the old: higher, lower or equal.
    struct Salary {
        int oldS, newS;
        const char *expected;
    } salaries[] = {{2000, 2500, "majoreaza"}, {2500, 2000, "micsoreaza"}, {2000, 2000, "mentine"}};
    for (const Salary &s : salaries)
        EXPECT_EQ(salaryDirection(Decimal(s.oldS), Decimal(s.newS)), QString::fromLatin1(s.expected)) << s.oldS << s.newS;

    // The percentage is compared as a number, not as text: 0.75 and 0.7500 both give three copies.
    // The other values here, 0 among them, give two.
    struct Copies {
        const char *percent;
        const char *starts;
    } copies[] = {{"0.75", "trei exemplare"}, {"0.7500", "trei exemplare"}, {"0.5", "doua exemplare"}, {"0", "doua exemplare"}};
    for (const Copies &c : copies)
        EXPECT_TRUE(amendmentCopies(Decimal::fromString(QString::fromLatin1(c.percent))).startsWith(QString::fromLatin1(c.starts)))
            << c.percent;

    EXPECT_EQ(amendmentLegalBasis(QString()), QStringLiteral("Conform prevederilor Legii 53/2003  art.41(1) si(3)"));
    // A basis of its own is put before the labour law reference and does not replace it.
    EXPECT_EQ(amendmentLegalBasis(QStringLiteral("HG 1/2010")),
              QStringLiteral("Conform prevederilor HG 1/2010 precum si prevederilor Legii 53/2003  art.41(1) si(3)"));

    AmendmentDoc a;
    a.data = QDate(2010, 3, 1);
    a.dela = QDate(2010, 4, 1);
    a.salariuVechi = Decimal::fromString(u"2000.00");
    a.salariuNou = Decimal::fromString(u"2500.00");
    Replacements r = amendmentDocument(a, employee(), company(), Decimal::fromString(u"0.75"));
    // With no other changes entered, a dash between blanks stands in the place, so the clause is
    // not left empty.
    EXPECT_EQ(value(r, "v21"), QStringLiteral("   -   "));
    EXPECT_EQ(value(r, "v18"), QStringLiteral("majoreaza"));
    EXPECT_EQ(value(r, "v17"), QStringLiteral("01.04.2010"));
    for (const char *all : {"v02", "v03", "v05", "v06"})
        EXPECT_EQ(modeOf(r, all), zv::rtf::FillMode::All) << all;
    EXPECT_EQ(modeOf(r, "v23"), zv::rtf::FillMode::First);
    // the template holds v05 and v02 twice: both places filled; v23 twice: the first only
    QByteArray tpl = templateText(QStringLiteral("act_aditional.rtf"));
    // Adds a second v23 to the copy in memory, to show that First leaves it alone. If the template
    // no longer held the token in this exact form, nothing would be added and the count of 1 below
    // would fail.
    tpl.replace("{\\b v23}", "{\\b v23} v23");
    const QByteArray filled = zv::rtf::fillTemplate(tpl, r);
    EXPECT_EQ(filled.count("POPESCU ION"), 2);
    EXPECT_EQ(filled.count("SC TEST SRL"), 2);
    EXPECT_EQ(filled.count("IONESCU ANA"), 1);
    EXPECT_EQ(filled.count("v23"), 1);
    a.altemodificari = QStringLiteral("program de lucru 6 ore");
    // Given text replaces the dash and is passed on unchanged.
    EXPECT_EQ(value(amendmentDocument(a, employee(), company(), Decimal()), "v21"), QStringLiteral("program de lucru 6 ore"));
}

// Checks each template against the code that fills it, so that renaming a token on one side alone
// is noticed. The template must hold the tokens of its document, survive a round trip through our
// reader and writer, and show no token once filled.
TEST(Templates, EveryTemplateHoldsItsTokensRoundTripsAndReadsBackFilled)
{
    const EmployeeDoc e = employee();
    const CompanyDoc c = company();
    IncomeTable t;
    t.months = {{2010, 2, Decimal(1000)}};
    t.average = Decimal(1000);
    t.periodStart = QStringLiteral("01/2/2010");
    t.periodEnd = QStringLiteral("28/2/2010");
    // The kind alone is set on both decisions, which is enough to choose between the two sets of
    // tokens; dates and numbers stay empty.
    DecisionDoc tolvina;
    tolvina.tip = QStringLiteral("Somaj tehnic");
    DecisionDoc incetare;
    incetare.tip = QStringLiteral("Incetare");
    // Pairs a template with the replacements of its document. A new template has to be added here,
    // or none of the checks below will see it.
    const std::pair<const char *, Replacements> docs[] = {
        {"adeverintas.rtf", employeeCertificate(e, c)},
        {"adeverinta.rtf", incomeCertificate(e, c, IncomePay{Decimal(1500), Decimal(8), Decimal(168), true}, Decimal(1100),
                                             {{QStringLiteral("Spor vechime"), Decimal(150)}}, t)},
        {"adeverinta_sanatate.rtf", healthCertificate(e, c, 3)},
        {"adeverinta_cm.rtf", leaveRequest(e, c, QStringLiteral("5"), QStringLiteral("03/05/2010"), QDate(2010, 4, 20), 6)},
        {"adv_medic.rtf", familyDoctorCertificate(e, c, {{QStringLiteral("POPESCU"), QStringLiteral("ANA"), QStringLiteral("29001")}})},
        {"decizietolvina.rtf", decisionDocument(tolvina, e, c)},
        {"decizie.rtf", decisionDocument(incetare, e, c)},
        {"act_aditional.rtf", amendmentDocument(AmendmentDoc{}, e, c, Decimal())},
    };
    QTemporaryDir dir;
    // Matches anything shaped like a token, not just those of the document at hand, so a token
    // that stands in the template without a replacement is found too.
    const QRegularExpression token(QStringLiteral("v(\\d\\d|_loc)"));
    for (const auto &[name, r] : docs) {
        const QByteArray tpl = templateText(QString::fromLatin1(name));
        // every token of the document stands in the template, typed in one run
        for (const auto &x : r)
            EXPECT_TRUE(tpl.contains(x.token.toLatin1())) << name << " " << x.token.toStdString();
        // read, written and read again: the same text
        QTextDocument once, twice;
        // A template that cannot be read ends the whole test, so the ones after it are not checked
        // in that run.
        ASSERT_TRUE(zv::rtf::readRtf(tpl, once)) << name;
        ASSERT_TRUE(zv::rtf::readRtf(zv::rtf::writeRtf(once), twice)) << name;
        // The plain text is compared, so a change in formatting alone does not show here.
        EXPECT_EQ(twice.toPlainText(), once.toPlainText()) << name;
        // filled: no token of the document is left, and unrtf reads the values
        const QByteArray filled = zv::rtf::fillTemplate(tpl, r);
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(filled);
        // Closed first, because another process reads the file and would miss what is still in the
        // buffer.
        f.close();
        const QString text = unrtfText(path);
        EXPECT_FALSE(token.match(text).hasMatch()) << name << ": " << text.toStdString();
        // All the documents carry the employee's full name, which makes it the one value that can
        // be looked for in each of them.
        EXPECT_TRUE(text.contains(QStringLiteral("POPESCU ION"))) << name << ": " << text.toStdString();
    }
}
