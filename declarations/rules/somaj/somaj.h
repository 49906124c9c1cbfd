#pragma once

// The unemployment-fund declaration computed from the month's pay rows: chapter 1, one row per
// insured person's pay row (or per person) and per contract, and chapter 2, the employer's row of
// the month with its contributions, head counts, subsidies and balance. Plain data in, plain
// data out: the database side is in somajdb.h.

#include <decimal.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace zv::declarations {

/// A build that cannot go on (no working days, persons without a CNP); the text is the user's.
class BuildRefused : public std::runtime_error {
public:
    explicit BuildRefused(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

/// One pay row of the month as the pay sheet gives it (the integers already whole).
struct RandPlataSomaj {
    bool platestesomaj = true;
    std::int64_t somaj = 0;
    bool efunctionarpublic = false;
    int tasca = 0;
    std::int64_t baza_somaj = 0;
    QString cnp;
    qint64 idpers = 0;
    QString nume, prenume;
    int norma_somaj = 0;
    int oreplora = 0; ///< hours paid by the hour: worked hours too
    int oreinvoire = 0;
    int orepezi = 0;
    int orenorma = 0;
    int zile_st = 0;
};

/// A civil-law or copyright contract of the month with a pension contribution.
struct ContractSomaj {
    QString nume, prenume, cnp;
    int tip = 0;
    int zile = 0;
    std::int64_t baza = 0;
    std::int64_t somaj = 0;
};

/// A person's correction (table `rectificari`).
struct CorectieSomaj {
    bool rectsomaj = false;
    QString tipm;
};

/// The month's parameters; the defaults stand for a month without a row.
struct ParametriSomaj {
    int zilelucratoare = 21;
    int salminim = 600;
    zv::rtl::Decimal procentsomajangajator = zv::rtl::Decimal(2);
    zv::rtl::Decimal procentgarantare = zv::rtl::Decimal::fromString(u"0.25");
    /// The insured person's rate (merge option) and the activity code: 0 and empty without a row.
    zv::rtl::Decimal procentsomajangajat;
    QString caen;
};

struct OptiuniSomaj {
    bool rectificativa = false;
    /// "Declaratie de somaj fara sume nule"
    bool faraSumeNule = false;
    /// "Cumulez pe CNP in declaratia somaj"
    bool asiguratUnic = false;
    /// The customer variant that leaves the approved absence out of the hours worked.
    bool gablen = false;
};

/// One row of `cap1` in the column order of the table and of CAP1.DBF (after the key).
struct RandCap1 {
    int ln = 0, ad = 0;
    std::int64_t cf = 0;
    std::optional<std::int64_t> cnp;
    QString nume;
    QString tc; ///< empty: unset
    int nol = 0, noel = 0, nos = 0;
    std::int64_t bc = 0, cid = 0;
    int ta = 0;
    QString rec; ///< empty: not written
    int nosst = 0, nzsst = 0;
    std::int64_t sb = 0;
    int tasca = 0;
};

struct TotaluriSomaj {
    std::int64_t fs1 = 0, fs2 = 0, exempt1 = 0, exempt2 = 0;
    int ntasca = 0, ni = 0;
    std::int64_t tcid = 0, tcidacc = 0;
    /// Correction mode: the persons counted for NA and NTA (CNP, guarantee class 2), those with
    /// code "S" left out.
    QList<QPair<QString, bool>> numarati;
};

struct Capitolul1 {
    QList<RandCap1> randuri;
    TotaluriSomaj totaluri;
};

/// The rounding of the declarations: x + 0.5, the fraction dropped.
std::int64_t rotunjeste(const zv::rtl::Decimal &x);
/// base × rate × 0.01, rounded.
std::int64_t contributie(std::int64_t baza, const zv::rtl::Decimal &procent);

/// A CNP or fiscal code as a whole number; empty text gives nothing; throws BuildRefused naming
/// the text when it is not a whole number.
std::optional<std::int64_t> codNumeric(const QString &text);

/// Chapter 1 from the pay rows of the sections of type above 0 (in the sections' order, each in
/// the pay sheet's order) and the contracts. Throws BuildRefused when the month has no working
/// days or when pay rows that pay the contribution have no CNP (their names listed).
Capitolul1 calculeazaCapitolul1(const QList<RandPlataSomaj> &randuri, const QList<ContractSomaj> &contracte,
                                const QHash<qint64, CorectieSomaj> &corectii, const ParametriSomaj &parametri,
                                const OptiuniSomaj &optiuni, int luna, int anul, const QString &cui);

/// The employer as chapter 2 names it (the company record).
struct FirmaSomaj {
    QString cui;
    int prefix = 0, sufix = 0;
    QString numefirma, codtara, localitate, strada, nr, bloc, scara, etaj, apartament, judet, telefon, email, codpostal;
    QString sector;
    QString c1, b1;
};

struct SemnatarSomaj {
    QString nume, prenume, functia;
};

/// The nine deducted subsidy columns and their nine refund columns (the L.72/2007 pair apart).
const QStringList &subventiiRecuperate();
const QStringList &subventiiDeRestituit();

/// The columns of the month's `cap2` row that the build writes, with their values. `subventii`
/// holds the typed subsidy columns (a missing one counts 0). `tel` and the signatory columns are
/// written only when there is a value.
QVariantMap calculeazaCapitolul2(const Capitolul1 &capitol, const FirmaSomaj &firma, const ParametriSomaj &parametri,
                                 bool rectificativa, const std::optional<SemnatarSomaj> &semnatar,
                                 const QVariantMap &subventii);

/// The employer-code rule of the files: a code of fewer than 13 characters stays in CF with CNPA
/// 0, else CF is 0 and CNPA the 13-digit code.
struct CodAngajator {
    std::int64_t cf = 0, cnpa = 0;
};
CodAngajator codAngajator(const QString &cui);

/// The employer's name: the legal form's prefix, the name and the legal form's suffix, with one
/// blank between the words that are there (the legal form "Altele" writes none).
QString numeAngajator(int prefix, const QString &numefirma, int sufix);

} // namespace zv::declarations
