// The read-only employee file: its texts, and its twelve-month sick-leave window over a real
// company schema.

#include "companyfixture.h"

#include <employeefile.h>

#include <dataset.h>

namespace {

using namespace zv::personnel;
using zv::rtl::Decimal;

TEST(EmployeeFileTexts, TheAddressTakesThePartsThereAndTheKnownLocality)
{
    AdresaSalariat a;
    a.strada = "Lalelelor";
    a.nr = "5";
    EXPECT_EQ(textAdresa(a, QString("Sibiu"), QString("Sibiu")), "Str. Lalelelor nr. 5 Sibiu Sibiu");
    EXPECT_EQ(textAdresa(a, std::nullopt, std::nullopt), "Str. Lalelelor nr. 5");
    EXPECT_EQ(textAdresa(a, QString("Sibiu"), std::nullopt), "Str. Lalelelor nr. 5 Sibiu");
    // Filled by position, so the values must follow the order of the fields in AdresaSalariat.
    const AdresaSalariat full{"Mare", "1", "A2", "B", "3", "14", "4", "550001"};
    EXPECT_EQ(textAdresa(full, std::nullopt, std::nullopt),
              "Str. Mare nr. 1 bloc A2 scara B et. 3 ap. 14 sector 4 cod postal 550001");
    // The street label is written even when the street is empty, unlike the labels of the other
    // parts, which disappear with their values.
    EXPECT_EQ(textAdresa({}, std::nullopt, std::nullopt), "Str. ");
}

TEST(EmployeeFileTexts, CodesSalaryAndDates)
{
    EXPECT_EQ(textTipContract(1), "CONTRACT INDIVIDUAL DE MUNCA");
    EXPECT_EQ(textTipContract(5), "PERSONAL DETASAT (POLITISTI)");
    for (int none : {0, 6, -1})
        EXPECT_EQ(textTipContract(none), "") << none;
    EXPECT_EQ(textTipCadru(3), "Personal executie (nedidactic)");
    EXPECT_EQ(textTipCadru(0), "");
    // Halves go to the even neighbour: 1234.5 becomes 1234, while 1235.5 becomes 1236. Ordinary
    // rounding up would give 1235 for the first.
    EXPECT_EQ(textSalariuIncadrare(Decimal::fromString(u"1234.5")), " Salariul de incadrare: 1234");
    EXPECT_EQ(textSalariuIncadrare(Decimal::fromString(u"1235.5")), " Salariul de incadrare: 1236");
    // Without a salary the label remains, with its trailing space.
    EXPECT_EQ(textSalariuIncadrare(std::nullopt), " Salariul de incadrare: ");
    EXPECT_EQ(textData(QDate(2024, 3, 7)), "07.03.2024");
    EXPECT_EQ(textData(QDate()), "");
}

// Works on one employee with the company period set to March 2024. The sick-leave window is
// counted from that period, so the expected totals hold for this month unless a test sets another.
class EmployeeFileTest : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        company->setPeriod(3, 2024);
        id = addEmployee(addSection("PRODUCTIE"), "POP");
    }

    // Adds a certificate for the fixture's employee. The serie serves as its name in the expected
    // lists; nrzile is the stored number of working days, while the calendar days have to come
    // from the two dates.
    void certificate(int luna, int anul, const char *serie, int nrzile, const char *dela, const char *panala)
    {
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, serie, numar, nrzile, dela, panala) "
                                 "values ($1, $2, $3, $4, '1', $5, $6, $7)")
                      .arg(t("concediimedicale")),
                  {id, luna, anul, serie, nrzile, dela, panala});
    }

    // Collects one column over all rows, as text and in query order, so a comparison checks the
    // sorting as well. Going back to the first row lets the same query be read again for another
    // column.
    QStringList column(zv::data::Query &q, const char *name)
    {
        q.open();
        QStringList values;
        for (q.first(); !q.eof(); q.next())
            values << q[QLatin1String(name)].asString();
        return values;
    }

    qlonglong id = 0;
};

TEST_F(EmployeeFileTest, TheTwelveMonthWindowOfMarch2024)
{
    EXPECT_EQ(totalMedicale(*company, id).lucratoare, 0);
    EXPECT_EQ(totalMedicale(*company, id).calendaristice, 0);
    certificate(3, 2023, "MAR23", 5, "2023-03-01", "2023-03-07");   // before the window
    certificate(4, 2023, "APR23", 3, "2023-04-03", "2023-04-05");
    certificate(12, 2023, "DEC23", 2, "2023-12-18", "2023-12-21");
    certificate(2, 2024, "FEB24", 4, "2024-02-05", "2024-02-10");
    certificate(5, 2024, "MAI24", 1, "2024-05-02", "2024-05-02");   // later months of the year count
    certificate(4, 2024, "OTHER", 9, "2024-04-01", "2024-04-09");
    // certificate() writes for the fixture's employee, so this row is moved to another id
    // afterwards. Its 9 days lie in a month that would count, and would show in the totals if the
    // employee were ignored.
    db().exec(QStringLiteral("update %1 set idpers = idpers + 1 where serie = 'OTHER'").arg(t("concediimedicale")));
    const TotalMedicale t = totalMedicale(*company, id);
    EXPECT_EQ(t.lucratoare, 3 + 2 + 4 + 1);
    // Calendar days include both ends: 3 to 5 April is 3, 18 to 21 December is 4, 5 to 10 February
    // is 6 and the single day in May is 1, 14 in all.
    EXPECT_EQ(t.calendaristice, 3 + 4 + 6 + 1);
    zv::data::Query q;
    q.setConnection(&db());
    interogareCertificate(q, *company, id);
    // ordered by the month alone: this year's months before last year's later ones
    EXPECT_EQ(column(q, "serie"), (QStringList{"FEB24", "APR23", "MAI24", "DEC23"}));
    EXPECT_EQ(column(q, "zilecalendaristice"), (QStringList{"6", "3", "1", "4"}));
    // December: the year alone, March 2023 included
    company->setPeriod(12, 2023);
    // The 5 days of March 2023 now count, and the certificates of 2024 drop out.
    EXPECT_EQ(totalMedicale(*company, id).lucratoare, 5 + 3 + 2);
}

TEST_F(EmployeeFileTest, DependantsAndAnnualLeaveLists)
{
    // The third dependant has a type without a label and is not marked as supported; the list
    // still shows the row, with an empty type.
    db().exec(QStringLiteral("insert into %1 (idpers, nume, prenume, tip, esteinintretinere) values "
                             "($1, 'POP', 'ANA', 1, true), ($1, 'POP', 'DAN', 2, true), ($1, 'POP', 'X', 7, false)")
                  .arg(t("coasigurati")),
              {id});
    // January has a pay row but 0 leave days, and the row added below for August belongs to 2023.
    // Both must be missing from the 2024 list, which leaves February and July.
    for (auto [luna, zile] : {std::pair{1, 0}, {2, 3}, {7, 10}})
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, zileco) values ($1, $2, 2024, $3)").arg(t("salarizare")),
                  {id, luna, zile});
    db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, zileco) values ($1, 8, 2023, 5)").arg(t("salarizare")), {id});
    zv::data::Query q;
    q.setConnection(&db());
    interogareCoasigurati(q, *company, id);
    EXPECT_EQ(column(q, "tip"), (QStringList{"Sot/Sotie", "Copii", ""}));
    EXPECT_EQ(column(q, "nume"), (QStringList{"POP ANA", "POP DAN", "POP X"}));
    interogareConcediiOdihna(q, *company, id);
    EXPECT_EQ(column(q, "den_luna"), (QStringList{"Februarie", "Iulie"}));
    EXPECT_EQ(column(q, "zileco"), (QStringList{"3", "10"}));
}

} // namespace
