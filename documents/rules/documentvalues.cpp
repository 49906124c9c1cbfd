/*
 * Computes the texts and figures of the personnel documents and pairs them with the tokens of the
 * templates. It runs no queries: rows arrive as structures, and earlier months are fetched through
 * a callback given by the caller. Each document has a builder returning a Replacements list, fed
 * by small helpers for dates, addresses, lists and wording. Input that cannot be used, such as a
 * mistyped date or missing pay, raises DocumentError. Token numbers belong to one template, so the
 * same token can carry different values in two builders, and a list must be used with its own
 * template.
 */
#include "documentvalues.h"

#include <QRegularExpression>

namespace zv::documents {

using zv::rtf::FillMode;
using zv::rtl::Decimal;
using zv::rtl::RoundingMode;

namespace {

zv::rtf::Replacement first(const char *token, const QString &value)
{
    return {QString::fromLatin1(token), value, FillMode::First};
}

zv::rtf::Replacement all(const char *token, const QString &value)
{
    return {QString::fromLatin1(token), value, FillMode::All};
}

/// The month before (luna, anul).
void stepBack(int &luna, int &anul)
{
    // Month 1 goes back to month 12 of the year before: (1, 2024) becomes (12, 2023).
    if (--luna < 1) {
        luna = 12;
        --anul;
    }
}

} // namespace

QString dateText(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

// Street "Unirii" and number "5" give "Str.Unirii, Nr. 5". Without a street the text starts with a
// blank and has no comma. The phone label is added as it is, so it must bring its own separator.
QString headerAddress(const CompanyDoc &c, const QString &phoneLabel)
{
    QString text;
    if (!c.strada.isEmpty())
        text += QStringLiteral("Str.") + c.strada;
    if (!c.nr.isEmpty()) {
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += QStringLiteral(" Nr. ") + c.nr;
    }
    if (!c.telefon.isEmpty())
        text += phoneLabel + c.telefon;
    return text;
}

Replacements employeeCertificate(const EmployeeDoc &e, const CompanyDoc &c)
{
    // The token v05 is listed twice, so `elibde` is supplied for two places in the template.
    // Dropping the second entry as a duplicate would change the document.
    return {first("v01", e.fullName()),
            first("v02", e.cnp),
            first("v03", e.seriabi),
            first("v04", e.numarulbi),
            first("v05", e.elibde),
            first("v06", e.elibla),
            first("v05", e.elibde),
            first("v07", e.ocupatie),
            first("v11", c.directorgeneral),
            first("v08", e.determinata ? QStringLiteral("determinata") : QStringLiteral("nedeterminata"))};
}

// Starts at the month before the given one and adds days until a month gives nullopt or 12 months
// have been read. From 3/2024, with 5 days in February, 3 in January and nothing for December, the
// total is 8. A month with 0 days does not stop the walk, but days before a gap are not counted.
int sickDaysBack(int luna, int anul, const std::function<std::optional<int>(int, int)> &daysOf)
{
    int total = 0;
    stepBack(luna, anul);
    for (int k = 0; k < 12; ++k) {
        const std::optional<int> days = daysOf(luna, anul);
        if (!days)
            break;
        total += *days;
        stepBack(luna, anul);
    }
    return total;
}

Replacements healthCertificate(const EmployeeDoc &e, const CompanyDoc &c, int sickDays)
{
    Replacements r = {first("v01", e.fullName()), first("v02", e.localitate), first("v03", e.strada),
                      first("v04", e.nr),         first("v05", e.bloc),       first("v06", e.scara),
                      first("v07", e.etaj),       first("v08", e.ap),         first("v09", e.judet),
                      first("v10", dateText(e.dataangajarii)), first("v11", e.cnp), first("v13", e.casaSanatate)};
    // These six places get dotted lines in place of a value, since neither the employee nor the
    // company data passed in supplies one.
    for (const char *t : {"v14", "v15", "v16", "v17", "v18", "v19"})
        r.push_back(first(t, QStringLiteral("........")));
    r.push_back(first("v20", c.directorgeneral));
    r.push_back(first("v12", QString::number(sickDays)));
    return r;
}

// With 21 days due, 10 taken and "5" requested, 6 remain. The result is not held at zero, so a
// request above the balance gives a negative number. Blanks around the typed number are accepted;
// an empty text or a fraction raises the error.
int remainingLeaveDays(int due, int taken, const QString &requested)
{
    bool ok = false;
    const int days = requested.trimmed().toInt(&ok);
    if (!ok)
        throw DocumentError(QStringLiteral("Numarul de zile de concediu \"%1\" nu este un numar intreg.").arg(requested));
    return due - taken - days;
}

QDate leaveStartDate(const QString &typed)
{
    const QString t = typed.trimmed();
    // The formats differ only in their separator and the day comes first in each. A date that does
    // not exist, such as 31.02.2024, is invalid under all three and ends in the error.
    for (const char *format : {"dd/MM/yyyy", "dd.MM.yyyy", "dd-MM-yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    throw DocumentError(QStringLiteral("Data de inceput a concediului \"%1\" nu este o data (zi-luna-an).").arg(typed));
}

Replacements leaveRequest(const EmployeeDoc &e, const CompanyDoc &c, const QString &requested, const QString &startDate,
                          const QDate &today, int remaining)
{
    // The requested days and the start date are printed as they were typed. This builder does not
    // check them; remainingLeaveDays and leaveStartDate do.
    return {first("v01", e.fullName()),        first("v02", e.ocupatie), first("v03", requested),
            first("v04", startDate),           first("v05", dateText(today)), first("v07", c.directorgeneral),
            first("v06", QString::number(remaining))};
}

QString dependantsList(const std::vector<Dependant> &dependants)
{
    QString text;
    int n = 0;
    // The three texts go in with a single arg() call, so a percent sign followed by a digit inside
    // a name is not taken for a place still to be filled. The numbering starts at 1. The closing
    // line break and blank are added even when there are no dependants.
    for (const Dependant &d : dependants)
        text += QStringLiteral("\n %1 Nume,prenume %2 %3 CNP\t%4;").arg(++n).arg(d.nume, d.prenume, d.cnp);
    text += QStringLiteral("\n ");
    return text;
}

Replacements familyDoctorCertificate(const EmployeeDoc &e, const CompanyDoc &c, const std::vector<Dependant> &deps)
{
    return {first("v01", c.fullName),   first("v02", c.cui),     first("v03", c.registrucomertului),
            first("v04", e.fullName()), first("v05", e.cnp),     first("v07", e.seriabi),
            first("v08", e.numarulbi),  first("v09", e.elibde),  first("v10", e.elibla),
            first("v11", e.localitate), first("v12", e.strada),  first("v13", e.nr),
            first("v14", e.bloc),       first("v15", e.ap),      first("v16", e.judet),
            first("v17", dependantsList(deps)), first("v18", c.directorgeneral)};
}

// Collects up to six months, newest first, beginning with the month before the given one and
// stopping at the first month without pay. The average is therefore over the months found, which
// may be fewer than six.
IncomeTable incomeTable(int luna, int anul, const std::function<std::optional<Decimal>(int, int)> &grossOf)
{
    IncomeTable t;
    int l = luna, a = anul;
    stepBack(l, a);
    const int lastLuna = l, lastAnul = a;
    Decimal total;
    while (t.months.size() < 6) {
        const std::optional<Decimal> gross = grossOf(l, a);
        if (!gross)
            break;
        // Each month is rounded before it is added, so the total agrees with the rows of the
        // table. HalfEven sends an exact half to the even neighbour: 2500.5 becomes 2500 and
        // 2501.5 becomes 2502.
        const Decimal whole = gross->round(0, RoundingMode::HalfEven);
        total += whole;
        t.months.push_back({a, l, whole});
        stepBack(l, a);
    }
    // This check must stay ahead of the division and of back(), as both need at least one month.
    // The message names the month where the search began.
    if (t.months.empty())
        throw DocumentError(QStringLiteral("Salariatul nu are salarizare in luna %1/%2: venitul mediu nu se poate calcula.")
                                .arg(lastLuna)
                                .arg(lastAnul));
    // The division is between integers, so the average is cut to whole units, not rounded: 2500,
    // 2501 and 2501 add up to 7502, and over three months give 2500.
    t.average = Decimal(static_cast<long long>(total.round(0).mantissa() / qint64(t.months.size())));
    // The last element is the oldest month, which makes it the start of the period. If the table
    // covers January and February 2024, the period runs from "01/1/2024" to "29/2/2024"; months
    // are written without a leading zero.
    const IncomeMonth &oldest = t.months.back();
    t.periodStart = QStringLiteral("01/%1/%2").arg(oldest.luna).arg(oldest.anul);
    t.periodEnd = QStringLiteral("%1/%2/%3").arg(QDate(lastAnul, lastLuna, 1).daysInMonth()).arg(lastLuna).arg(lastAnul);
    return t;
}

void checkIncomePay(const IncomePay &pay)
{
    // Values are tested after rounding to a whole number, so 0.5 hours also counts as missing,
    // because HalfEven takes it to 0. Only the first problem found is reported, and a missing pay
    // row gives the same message as missing hours per day.
    auto zero = [](const Decimal &d) { return d.round(0, RoundingMode::HalfEven).isZero(); };
    if (!pay.found || zero(pay.orepezi))
        throw DocumentError(QStringLiteral("Nu are ore pe zi lucrate introduse!!!"));
    if (zero(pay.orelucrate))
        throw DocumentError(QStringLiteral("Nu are ore lucrate introduse!!!"));
    if (zero(pay.tarifar))
        throw DocumentError(QStringLiteral("Nu are introdus salariul tarifar!!"));
}

QString bonusList(const std::vector<Bonus> &bonuses)
{
    // Each bonus begins with its own line break, so the list starts on a new line, and it is empty
    // when there are no bonuses.
    QString text;
    for (const Bonus &b : bonuses)
        text += QLatin1Char('\n') + b.denumire + QString(16, QLatin1Char(' ')) + b.suma.toString();
    return text;
}

Replacements incomeCertificate(const EmployeeDoc &e, const CompanyDoc &c, const IncomePay &pay, const Decimal &net,
                               const std::vector<Bonus> &bonuses, const IncomeTable &t)
{
    return {first("v01", e.fullName()),  first("v_loc", e.localitate), first("v03", e.strada),
            first("v02", e.cnp),         first("v04", e.nr),           first("v05", e.bloc),
            first("v06", e.scara),       first("v07", e.etaj),         first("v08", e.ap),
            first("v09", e.judet),       first("v10", e.ocupatie),     first("v11", pay.tarifar.toString()),
            first("v12", net.toString()), first("v18", c.directorgeneral), first("v13", dateText(e.dataangajarii)),
            first("v14", bonusList(bonuses)), first("v15", t.periodStart), first("v16", t.periodEnd),
            first("v17", t.average.toString())};
}

// The order matters: decisionTemplate and decisionDocument refer to the first two entries by
// index. Reordering them would change which template and wording a decision gets.
const std::array<QString, 3> &decisionKinds()
{
    static const std::array<QString, 3> kinds = {QStringLiteral("Somaj tehnic"), QStringLiteral("Suspendare"),
                                                 QStringLiteral("Incetare")};
    return kinds;
}

QString decisionTemplate(const QString &tip)
{
    // The comparison is exact, and any kind other than the first shares decizie.rtf.
    // decisionDocument branches on the same test, so the two must change together or the tokens
    // will not fit the template.
    return tip == decisionKinds()[0] ? QStringLiteral("decizietolvina.rtf") : QStringLiteral("decizie.rtf");
}

std::optional<int> defaultDecisionDays(const QDate &dela, const QDate &panala)
{
    if (!dela.isValid() || !panala.isValid())
        return std::nullopt;
    // Both ends count, hence the added 1: from the 1st to the 10th is 9 days apart but 10 days
    // long, and a single day gives 1.
    return int(dela.daysTo(panala)) + 1;
}

Replacements decisionDocument(const DecisionDoc &d, const EmployeeDoc &e, const CompanyDoc &c)
{
    // These four tokens are common to both templates. The director's name uses the All mode, while
    // the others use First.
    Replacements r = {first("v01", d.nr), first("v02", dateText(d.data)), all("v03", c.directorgeneral),
                      first("v04", c.fullName)};
    // For this kind the number of days is printed from the decision itself, not worked out from
    // its dates. An employee without a `cor` code gets the function in place of the occupation,
    // and the code is left empty.
    if (d.tip == decisionKinds()[0]) {
        const Replacements more = {
            first("v05", c.localitate), first("v06", c.strada), first("v07", c.nr), first("v08", c.judet),
            first("v09", c.registrucomertului), first("v10", c.cui), first("v11", d.nrDc),
            first("v12", dateText(d.dataDc)), first("v13", d.activitateSuspendata), first("v14", e.nrContract),
            first("v15", e.serieContract), first("v16", e.nrItm), first("v17", e.dataItm), first("v18", e.fullName()),
            first("v19", e.cnp), first("v20", e.cor.isEmpty() ? e.functia : e.ocupatie),
            first("v21", e.cor.isEmpty() ? QString() : QString::number(e.codOcupatie)),
            first("v22", QString::number(d.nrZile)),
            first("v23", dateText(d.dela) + QStringLiteral(" - ") + dateText(d.panala))};
        r.insert(r.end(), more.begin(), more.end());
        return r;
    }
    // Any kind that is not a suspension gets the termination wording here, including a text that
    // is not among decisionKinds. That wording gives only the start date and leaves out `panala`.
    const bool suspension = d.tip == decisionKinds()[1];
    const QString period = suspension
        ? QStringLiteral("pentru %1 zile, in perioada %2 - %3")
              .arg(d.dela.isValid() && d.panala.isValid() ? d.dela.daysTo(d.panala) : 0)
              .arg(dateText(d.dela), dateText(d.panala))
        : QStringLiteral("incepand cu data de ") + dateText(d.dela);
    const Replacements more = {
        first("v05", suspension ? QStringLiteral(" suspenda") : QStringLiteral(" inceteaza")), first("v13", period),
        first("v06", e.nrContract), first("v07", e.serieContract), first("v08", e.nrItm), first("v09", e.dataItm),
        first("v10", e.fullName()), first("v11", e.cnp), first("v14", c.judet),
        first("v12", e.cor.isEmpty() ? QString() : e.ocupatie)};
    r.insert(r.end(), more.begin(), more.end());
    return r;
}

QString amendmentCompanyAddress(const CompanyDoc &c)
{
    // Locality, street and number are printed with their labels even when empty; the parts below
    // appear only when filled. Block "A", no staircase or floor, and apartment "3" add ", bl.A,
    // ap.3" before the county.
    QString t = c.localitate + QStringLiteral(" Str. ") + c.strada + QStringLiteral(" nr.") + c.nr;
    const std::pair<const char *, const QString *> parts[] = {
        {", bl.", &c.bloc}, {", sc.", &c.scara}, {", et.", &c.etaj}, {", ap.", &c.apartament}, {", ", &c.judet}};
    for (const auto &[label, value] : parts)
        if (!value->isEmpty())
            t += QString::fromLatin1(label) + *value;
    return t;
}

QString amendmentEmployeeAddress(const EmployeeDoc &e)
{
    QString t = QStringLiteral("localitatea ") + e.localitate;
    // Unlike in the company's address, street and number are optional here too. Only the locality
    // and the county are printed unconditionally. The table holds pointers into `e`, so it must
    // not outlive this call.
    const std::pair<const char *, const QString *> parts[] = {{" str.", &e.strada}, {" nr.", &e.nr},  {" bl.", &e.bloc},
                                                              {" sc.", &e.scara},   {" et.", &e.etaj}, {" ap.", &e.ap}};
    for (const auto &[label, value] : parts)
        if (!value->isEmpty())
            t += QString::fromLatin1(label) + *value;
    return t + QStringLiteral(" judet ") + e.judet;
}

QString amendmentLegalBasis(const QString &conformcu)
{
    if (conformcu.isEmpty())
        return QStringLiteral("Conform prevederilor Legii 53/2003  art.41(1) si(3)");
    return QStringLiteral("Conform prevederilor ") + conformcu +
           QStringLiteral(" precum si prevederilor Legii 53/2003  art.41(1) si(3)");
}

QString salaryDirection(const Decimal &oldSalary, const Decimal &newSalary)
{
    // The salaries are compared as whole numbers: a change from 3000.20 to 3000.40 reads
    // "mentine", although the amendment prints both amounts with their decimals.
    const Decimal o = oldSalary.round(0), n = newSalary.round(0);
    if (n > o)
        return QStringLiteral("majoreaza");
    if (n < o)
        return QStringLiteral("micsoreaza");
    return QStringLiteral("mentine");
}

QString amendmentCopies(const Decimal &procentcomisionitm)
{
    // fromMantissa(75, 2) is 0.75. Only that exact percentage gives the wording with a third copy
    // for I.T.M.; any other value, including the 0 of a month without a row, gives two copies.
    if (procentcomisionitm == Decimal::fromMantissa(75, 2))
        return QStringLiteral("trei exemplare, cate unul pentru fiecare parte (unul pentru salariat, unul angajatorului si "
                              "unul la I.T.M.)");
    return QStringLiteral("doua exemplare, cate unul pentru fiecare parte (unul pentru salariat si unul angajatorului)");
}

Replacements amendmentDocument(const AmendmentDoc &a, const EmployeeDoc &e, const CompanyDoc &c, const Decimal &procent)
{
    // Names and addresses of the two parties use the All mode, the other tokens First. When no
    // other changes are entered, v21 prints a dash so that its place is not left blank.
    return {first("v01", dateText(a.data)),
            all("v02", c.fullName),
            all("v03", amendmentCompanyAddress(c)),
            first("v04", c.cui),
            all("v05", e.fullName()),
            all("v06", amendmentEmployeeAddress(e)),
            first("v14", e.seriabi),
            first("v15", e.numarulbi),
            first("v16", e.cnp),
            first("v22", amendmentLegalBasis(a.conformcu)),
            first("v17", dateText(a.dela)),
            first("v18", salaryDirection(a.salariuVechi, a.salariuNou)),
            first("v19", a.salariuVechi.toString()),
            first("v20", a.salariuNou.toString()),
            first("v21", a.altemodificari.isEmpty() ? QStringLiteral("   -   ") : a.altemodificari),
            first("v24", amendmentCopies(procent)),
            first("v23", c.directorgeneral)};
}

} // namespace zv::documents
