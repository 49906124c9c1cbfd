#pragma once

// The personnel documents as plain functions: from the employee's, the company's and the
// document's rows to the token -> value table that fills the document's template.

#include <decimal.h>
#include <rtffill.h>

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace zv::documents {

using zv::rtf::Replacements;

/// A document that cannot be made, with the Romanian message that says why.
class DocumentError : public std::runtime_error {
public:
    explicit DocumentError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

/// The employee's columns the documents print, lookups resolved.
struct EmployeeDoc {
    qlonglong id = 0;
    QString nume, prenume, cnp, seriabi, numarulbi, elibde, elibla;
    QString cor;            ///< the occupation code as stored ("" when none)
    bool determinata = false;
    QString strada, nr, bloc, scara, etaj, ap;
    QDate dataangajarii;
    QString functia, nrContract, serieContract, nrItm, dataItm;
    QString vechimeLl, vechimeAa; ///< "" when not set
    QString localitate;     ///< the locality's name ("" when not found)
    QString judet;          ///< the county's name ("" when not found)
    QString casaSanatate;   ///< the health fund's name ("" when not found)
    QString ocupatie;       ///< the occupation's name ("" without a code or when not found)
    qlonglong codOcupatie = 0; ///< the occupation's code (0 when not found)

    QString fullName() const { return nume + QLatin1Char(' ') + prenume; }
};

/// The company's columns the documents print.
struct CompanyDoc {
    QString fullName; ///< prefix text, a blank, the name, a blank, suffix text
    QString directorgeneral, cui, registrucomertului, localitate, strada, nr, bloc, scara, etaj, apartament, judet,
        telefon;
};

/// dd.mm.yyyy, empty for no date.
QString dateText(const QDate &d);

/// The company's address under the header of the document pages: "Str." and the street, the
/// number after " Nr. " (a comma before it when a street stands there), the telephone after
/// `phoneLabel` (", Tel. " or ", Telf ").
QString headerAddress(const CompanyDoc &c, const QString &phoneLabel);

// --- the certificates ---------------------------------------------------------------------------

Replacements employeeCertificate(const EmployeeDoc &e, const CompanyDoc &c);

/// The sick-leave days of the months before the open one, going back from the month before it
/// while a month has a certificate, twelve months at most. `daysOf(luna, anul)` gives the days of
/// the month's first certificate, nullopt when it has none.
int sickDaysBack(int luna, int anul, const std::function<std::optional<int>(int luna, int anul)> &daysOf);

Replacements healthCertificate(const EmployeeDoc &e, const CompanyDoc &c, int sickDays);

/// The leave days still due after the request: `due` minus `taken` minus the requested days.
/// `requested` must be a whole number, `startDate` a date (dd.mm.yyyy or dd/mm/yyyy), else
/// DocumentError.
int remainingLeaveDays(int due, int taken, const QString &requested);
/// The start date typed in the leave dialog, checked; DocumentError when it is not a date.
QDate leaveStartDate(const QString &typed);

Replacements leaveRequest(const EmployeeDoc &e, const CompanyDoc &c, const QString &requested, const QString &startDate,
                          const QDate &today, int remaining);

struct Dependant {
    QString nume, prenume, cnp;
};
/// The dependants as paragraphs: each "N Nume,prenume ... CNP<tab>...;", then one closing mark.
QString dependantsList(const std::vector<Dependant> &dependants);

Replacements familyDoctorCertificate(const EmployeeDoc &e, const CompanyDoc &c, const std::vector<Dependant> &deps);

// --- the income certificate -------------------------------------------------------------------

struct IncomeMonth {
    int anul = 0, luna = 0;
    zv::rtl::Decimal venit; ///< the gross pay as a whole number
};

struct IncomeTable {
    std::vector<IncomeMonth> months; ///< newest first, at most six
    zv::rtl::Decimal average;        ///< the whole-number mean (remainder dropped)
    QString periodStart;             ///< "01/9/2009"
    QString periodEnd;               ///< "28/2/2010"
};

/// The six months before the open one (`luna`, `anul`), newest first, while each has a pay row.
/// `grossOf(luna, anul)` gives the month's gross pay, nullopt without a row. DocumentError when
/// the month before the open one has none (there is no average).
IncomeTable incomeTable(int luna, int anul, const std::function<std::optional<zv::rtl::Decimal>(int luna, int anul)> &grossOf);

/// The open month's pay row that the certificate checks.
struct IncomePay {
    zv::rtl::Decimal tarifar, orepezi, orelucrate;
    bool found = false;
};
/// The checks of the pay row: DocumentError with its message for 0 hours per day, 0 hours
/// worked or no base pay (an employee without a row stops at the first).
void checkIncomePay(const IncomePay &pay);

struct Bonus {
    QString denumire;
    zv::rtl::Decimal suma;
};
QString bonusList(const std::vector<Bonus> &bonuses);

Replacements incomeCertificate(const EmployeeDoc &e, const CompanyDoc &c, const IncomePay &pay,
                               const zv::rtl::Decimal &net, const std::vector<Bonus> &bonuses, const IncomeTable &t);

// --- decisions ----------------------------------------------------------------------------------

/// The kinds the decision list offers, in the order of their old numbers 0, 1, 2.
const std::array<QString, 3> &decisionKinds();

struct DecisionDoc {
    QString nr;
    QDate data;
    QString tip;
    QString nrDc;
    QDate dataDc;
    QString activitateSuspendata;
    QDate dela, panala;
    int nrZile = 0;
};

/// "decizietolvina.rtf" for technical unemployment, "decizie.rtf" for any other kind.
QString decisionTemplate(const QString &tip);
/// The default day count: from `dela` to `panala`, both days counted; nullopt without two dates.
std::optional<int> defaultDecisionDays(const QDate &dela, const QDate &panala);

Replacements decisionDocument(const DecisionDoc &d, const EmployeeDoc &e, const CompanyDoc &c);

/// The remembered company decision that prefills the next one added.
struct RememberedDecision {
    QString nrDc;
    QDate dataDc;
    QString activitate;
};

// --- contract amendments -------------------------------------------------------------------------

struct AmendmentDoc {
    QDate data, dela;
    QString conformcu;
    zv::rtl::Decimal salariuVechi, salariuNou;
    QString altemodificari;
};

QString amendmentCompanyAddress(const CompanyDoc &c);
QString amendmentEmployeeAddress(const EmployeeDoc &e);
QString amendmentLegalBasis(const QString &conformcu);
/// "majoreaza", "micsoreaza", or for equal salaries "mentine" (no change is stated as a decrease).
QString salaryDirection(const zv::rtl::Decimal &oldSalary, const zv::rtl::Decimal &newSalary);
QString amendmentCopies(const zv::rtl::Decimal &procentcomisionitm);

Replacements amendmentDocument(const AmendmentDoc &a, const EmployeeDoc &e, const CompanyDoc &c,
                               const zv::rtl::Decimal &procentcomisionitm);

} // namespace zv::documents
