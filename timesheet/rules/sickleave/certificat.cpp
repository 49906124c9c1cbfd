/*
 * Fills and checks a sick-leave certificate directly in the dataset row being edited, without
 * posting it. The averages read on opening are handed to the caller, who passes them back for the
 * amounts and for acceptance. In between, the date handlers keep the granting date, the working
 * days and the other-month mark in step with the period. A continuation instead gets its average
 * from its initial certificate through takeOverInitial. The remaining functions prepare new rows
 * and open the lists of initial certificates and disease codes.
 */
#include "certificat.h"

#include "concedii.h"
#include "sarbatori.h"

#include <cifrelege.h>
#include <pgconnection.h>

#include <QDate>
#include <udm.h>
#include <dataset.h>

namespace zv::timesheet {

namespace {

// A snapshot of the four counts: changing the result does not change the row, so computeAmounts
// writes a new split back itself.
SickLeaveDays daysOf(const zv::data::DataSet &row)
{
    SickLeaveDays d;
    d.zilecmu = row[QStringLiteral("zilecmu")].asInteger();
    d.zilecma = row[QStringLiteral("zilecma")].asInteger();
    d.zilecmru = row[QStringLiteral("zilecmru")].asInteger();
    d.zilecmr = row[QStringLiteral("zilecmr")].asInteger();
    return d;
}

} // namespace

// Keeps references only, so the company and the dataset must outlive this object.
CertificateEdit::CertificateEdit(const zv::core::Company &company, zv::data::DataSet &certificate)
    : m_company(company), m_row(certificate)
{
}

qlonglong CertificateEdit::idpers() const
{
    return m_row[QStringLiteral("idpers")].asLargeInt();
}

bool CertificateEdit::initial() const
{
    return m_row[QStringLiteral("initial")].asBoolean();
}

int CertificateEdit::code() const
{
    return sickLeaveCode(m_row[QStringLiteral("cod")].asString());
}

CertificateAverages CertificateEdit::averagesOnOpening()
{
    const DailyAverage a = dailyAverage(m_company, idpers());
    CertificateAverages out;
    // With more than two decimals the returned average stays unrounded while the row below gets
    // the rounded one; with two or fewer both are rounded half up.
    out.medieZilnica = shownAverage(a.mediecm, averageDecimals(m_company, m_company.luna(), m_company.anul()));
    out.bazaCalcul = a.bazacm;
    out.zileBazaCalcul = a.zilecm;
    // A continuation's row is left alone, since its average and base are those taken over from its
    // initial certificate.
    if (initial()) {
        m_row[QStringLiteral("baza_calc")].setValue(qlonglong(wholePart(a.bazacm)));
        m_row[QStringLiteral("zi_bz_calc")].setValue(int(wholePart(a.zilecm)));
        m_row[QStringLiteral("medie")].setValue(storedAverage(a.mediecm, averageDecimals(m_company, m_company.luna(), m_company.anul())));
    }
    return out;
}

Decimal CertificateEdit::baseLinkAverage() const
{
    // The qualified name is needed: inside the class, the member of the same name hides the free
    // function.
    return zv::timesheet::baseLinkAverage(dailyAverage(m_company, idpers()).mediecm);
}

void CertificateEdit::startDateLeft()
{
    const QDate from = m_row[QStringLiteral("dela")].asDate(), granted = m_row[QStringLiteral("data_acord")].asDate();
    // With a start on the 5th, a granting date of the 1st becomes the 5th, while one of the 7th
    // stays.
    if (initial() && from.isValid() && (!granted.isValid() || granted < from))
        m_row[QStringLiteral("data_acord")].setValue(from);
}

bool CertificateEdit::endDateLeft()
{
    const QDate from = m_row[QStringLiteral("dela")].asDate();
    const QDate to = m_row[QStringLiteral("panala")].asDate();
    // Recounted each time the end date is left, so it replaces a count entered before.
    m_row[QStringLiteral("nrzile")].setValue(certificateWorkingDays(m_company.db(), from, to));
    const bool other = to.isValid() && (to.month() != m_company.luna() || to.year() != m_company.anul());
    m_row[QStringLiteral("dinaltaluna")].setValue(other);
    // An average already in the row is kept; only a zero one is worked out below.
    if (!other || !m_row[QStringLiteral("medie")].asDecimal().isZero())
        return other;
    const std::optional<SickLeaveSlots> base = readSickLeaveSlots(m_company, idpers());
    if (!base)
        return other;
    // Slot 1 is the month before the payroll month. In a June payroll, a certificate ending in
    // April falls on slot 2, so its base starts with March. An end month outside slots 1 to 11
    // leaves the average at 0.
    const std::optional<SickLeaveSlots> moved = slotsBeforeMonth(*base, to.month(), to.year());
    if (!moved)
        return other;
    const DailyAverage a = dailyAverageOver(m_company, idpers(), *moved);
    m_row[QStringLiteral("medie")].setValue(storedAverage(a.mediecm, averageDecimals(m_company, m_company.luna(), m_company.anul())));
    return other;
}

bool CertificateEdit::computeAmounts(const CertificateAverages &averages, const Decimal &chosenInitial)
{
    // Days not counted yet are counted from the dates; a certificate whose days are not split
    // yet gets the split of its code.
    const QDate from = m_row[QStringLiteral("dela")].asDate(), to = m_row[QStringLiteral("panala")].asDate();
    // Only a count of 0 is replaced; a count already in the row is kept.
    if (m_row[QStringLiteral("nrzile")].asInteger() == 0 && from.isValid() && to.isValid())
        m_row[QStringLiteral("nrzile")].setValue(certificateWorkingDays(m_company.db(), from, to));
    // Read before the split and the amounts, so a code that is not a number throws before either
    // is written.
    const int c = code();
    SickLeaveDays days = daysOf(m_row);
    // A split already entered is respected. For an initial certificate of code 01 with 8 days, the
    // empty split becomes 5 days for the employer and 3 for the health fund. Codes without a split
    // leave all four counts at 0.
    if (days.total() == 0)
        if (const std::optional<SickLeaveDays> split =
                sickLeaveSplit(c, m_row[QStringLiteral("nrzile")].asInteger(), initial(), employerDaysBefore())) {
            days = *split;
            m_row[QStringLiteral("zilecmu")].setValue(days.zilecmu);
            m_row[QStringLiteral("zilecma")].setValue(days.zilecma);
            m_row[QStringLiteral("zilecmru")].setValue(days.zilecmru);
            m_row[QStringLiteral("zilecmr")].setValue(days.zilecmr);
        }
    // A split below nrzile passes here and still gets its amounts; accept is stricter and asks for
    // equality.
    if (days.total() > m_row[QStringLiteral("nrzile")].asInteger())
        return false;
    const Decimal average = averageForAmounts(m_row[QStringLiteral("dinaltaluna")].asBoolean(), initial(), chosenInitial,
                                              m_row[QStringLiteral("medie")].asDecimal(), averages.medieZilnica);
    // The result can be dereferenced because sickLeaveAmounts returns nullopt only for the excess
    // already ruled out above.
    const std::optional<SickLeaveAmounts> a = sickLeaveAmounts(days, m_row[QStringLiteral("nrzile")].asInteger(), average, c,
                                                               m_row[QStringLiteral("cu80")].asBoolean());
    m_row[QStringLiteral("sumacmu")].setValue(a->sumacmu);
    m_row[QStringLiteral("sumacma")].setValue(a->sumacma);
    m_row[QStringLiteral("sumacmru")].setValue(a->sumacmru);
    m_row[QStringLiteral("sumacmr")].setValue(a->sumacmr);
    return true;
}

std::optional<int> CertificateEdit::employerDaysBefore() const
{
    // Nothing precedes an initial certificate, so the employer's full allowance is still open.
    if (initial())
        return 0;
    // The incapacity's certificates before this one: its initial certificate and the
    // continuations of it that start earlier, in any month.
    const zv::db::PgResult r = m_company.db().exec(
        QStringLiteral("select count(*) filter (where initial), coalesce(sum(coalesce(zilecmu, 0) + coalesce(zilecmru, 0)), 0) "
                       "from %1 where idpers = $1 and ((initial and trim(serie) = $2 and trim(numar) = $3) "
                       "or (not initial and trim(seriei) = $2 and trim(numari) = $3 and dela < $4 and id is distinct from $5))")
            .arg(m_company.table(QStringLiteral("concediimedicale"))),
        {idpers(), m_row[QStringLiteral("seriei")].asString().trimmed(), m_row[QStringLiteral("numari")].asString().trimmed(),
         m_row[QStringLiteral("dela")].value(), m_row[QStringLiteral("id")].value()});
    // Continuations found without their initial certificate do not count as known days;
    // sickLeaveSplit then leaves the employer none.
    if (r.rowCount() == 0 || r.value(0, 0).toInt() == 0)
        return std::nullopt;
    return r.value(0, 1).toInt();
}

bool CertificateEdit::accept(const CertificateAverages &averages, int place)
{
    // Checked before any write, so a refused certificate keeps its values.
    if (daysOf(m_row).total() != m_row[QStringLiteral("nrzile")].asInteger())
        return false;
    if (initial()) {
        m_row[QStringLiteral("medie")].setValue(averages.medieZilnica);
        m_row[QStringLiteral("baza_calc")].setValue(qlonglong(wholePart(averages.bazaCalcul)));
        m_row[QStringLiteral("zi_bz_calc")].setValue(int(wholePart(averages.zileBazaCalcul)));
    }
    // Copies the fund's amount as it stands, so the amounts must be computed before acceptance.
    if (m_row[QStringLiteral("cod")].asString() == QLatin1String("08"))
        m_row[QStringLiteral("sumacml")].setValue(m_row[QStringLiteral("sumacma")].asDecimal());
    const int c = code();
    // The urgency code belongs to code 6 alone, and the contagion code below to codes 5, 12 and
    // 14.
    if (c != 6)
        m_row[QStringLiteral("codurgent")].setValue(QString());
    if (c != 5 && c != 12 && c != 14)
        m_row[QStringLiteral("codcontag")].setValue(QString());
    m_row[QStringLiteral("loc_pres")].setValue(place >= 1 && place <= 4 ? place : 1);
    return true;
}

int averageDecimals(const zv::core::Company &company, int luna, int anul)
{
    // The lookup takes the year before the month, the reverse of this function's parameters.
    return int(wholePart(zv::core::CifreLege::citeste(company).valoare(QStringLiteral("medie_cm_zecimale"), anul, luna)));
}

// With two decimals, an initial average of 123.456 is stored as 123.46 but returned as 123.456.
// The caller passes the returned value to computeAmounts as chosenInitial, so the amounts are not
// priced on the rounded one.
Decimal takeOverInitial(zv::data::DataSet &certificate, const zv::data::DataSet &initialRow, int decimals)
{
    const Decimal average = initialRow[QStringLiteral("medie")].asDecimal();
    certificate[QStringLiteral("numari")].setValue(initialRow[QStringLiteral("numar")].value());
    certificate[QStringLiteral("seriei")].setValue(initialRow[QStringLiteral("serie")].value());
    certificate[QStringLiteral("medie")].setValue(takenOverAverage(average, decimals));
    certificate[QStringLiteral("baza_calc")].setValue(initialRow[QStringLiteral("baza_calc")].asDecimal());
    certificate[QStringLiteral("zi_bz_calc")].setValue(initialRow[QStringLiteral("zi_bz_calc")].asInteger());
    return average;
}

QString initialCertificatesSql(const zv::core::Company &company)
{
    // The :idpers parameter stays open for the caller to set before opening the query.
    return QStringLiteral("select * from %1 where idpers = :idpers and initial order by anul, luna, id")
        .arg(company.table(QStringLiteral("concediimedicale")));
}

void newCertificateDefaults(zv::data::DataSet &certificate, qlonglong idpers, int luna, int anul)
{
    // The dates start at the working month's first day, never at the machine's date.
    const QDate first(anul, luna, 1);
    certificate[QStringLiteral("idpers")].setValue(idpers);
    certificate[QStringLiteral("luna")].setValue(luna);
    certificate[QStringLiteral("anul")].setValue(anul);
    certificate[QStringLiteral("cu80")].setValue(false);
    certificate[QStringLiteral("dinaltaluna")].setValue(false);
    certificate[QStringLiteral("cod")].setValue(QStringLiteral("01"));
    certificate[QStringLiteral("loc_pres")].setValue(1);
    certificate[QStringLiteral("initial")].setValue(true);
    // The granting date starts on the first day too; startDateLeft moves it forward once a later
    // start date is entered.
    for (const char *d : {"dela", "panala", "data_acord"})
        certificate[QLatin1String(d)].setValue(first);
}

// Outer blanks do not count: " A " has one character and is refused.
bool seriesStored(const QString &serie)
{
    return serie.trimmed().size() >= 2;
}

namespace rules {

void deschideCertificateInitiale(const zv::core::Company &company, zv::data::Query &q, const QVariant &idpers)
{
    // Closing first lets the same query serve another employee; the statement is set before its
    // parameter, and both before opening.
    q.close();
    q.setConnection(&company.db());
    q.setSql(initialCertificatesSql(company));
    q.setParam(QStringLiteral("idpers"), idpers);
    q.open();
}

void deschideCoduriBoli(Tdm &dm, bool urgente)
{
    zv::data::Table &t = dm.tCoduriBoli;
    t.setFilter(urgente ? QStringLiteral("tip = true") : QStringLiteral("tip = false"));
    t.setFiltered(true);
    if (!t.isActive())
        t.open();
    // A table that was already open may stand on another row, so the move to the first one is
    // explicit.
    t.first();
}

} // namespace rules

} // namespace zv::timesheet
