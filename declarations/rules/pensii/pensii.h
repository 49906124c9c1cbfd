#pragma once

// The pension-fund declaration computed from the month's pay rows (one row per insured person)
// or from the month's civil-law and copyright contracts: the rows of annex 1.1 (`a11`) and the
// employer's row of the month (`a12`). Plain data in, plain data out: the database side is in
// pensiidb.h. The employer's amounts are those of the budget obligations' module.

#include <cifrelege.h>
#include <somaj/somaj.h>

#include <decimal.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <optional>

namespace zv::declarations {

/// One insured person of the month, as the cumulated pay sheet gives it: the amounts and the
/// sick days summed over the person's pay rows, the rest from the job with the most hours a day
/// (the integers already whole).
struct RandPensii {
    bool platestecas = true;
    std::int64_t salbrut = 0, ajutorunitate = 0, stimulente = 0, suma_cmu = 0, suma_cma = 0, suma_cmr = 0,
                 suma_cmru = 0, suma_cml = 0, participarelaprofit = 0, tichete_cadou = 0, tichete_cadou_salariati = 0,
                 ajutordeces = 0, cas = 0, plusbazacas = 0;
    int zilecmu = 0, zilecmbfunass = 0, zilecmfambp = 0, zilecmriscu = 0;
    int zilecfs = 0, zilenel = 0, zile_crestere_copil = 0, zilecmneplatit = 0;
    int orenemotivate = 0, oreinvoire = 0, orepezi = 0, orenorma = 0;
    /// With its decimals; the whole days are its value rounded, a half to the even neighbour.
    zv::rtl::Decimal zile_st;
    int grupamunca = 0;
    qint64 idsectie = 0;
    int tipcadru = 0;
    qint64 idpers = 0;
    QString nume, prenume, cnp;
    bool pensionar = false;
    std::optional<int> indcs;
};

/// A civil-law (`tip` 1) or copyright contract payment of the month with a pension contribution.
struct PlataConventie {
    QString nume, prenume, cnp;
    int tip = 0;
    zv::rtl::Decimal zile;
    std::int64_t baza = 0, cas = 0;
};

/// A person's correction of the pension declaration (table `rectificari`).
struct CorectiePensii {
    bool rectpensii = false;
    QString tipm, numevechi, cnpvechi;
};

/// The month's parameters; the defaults stand for a month without a row.
struct ParametriPensii {
    int zilelucratoare = 21;
    int salminim = 600;
    zv::rtl::Decimal procentcasgrupa1 = zv::rtl::Decimal::fromString(u"29.5");
    zv::rtl::Decimal procentcasgrupa2 = zv::rtl::Decimal::fromString(u"24.5");
    zv::rtl::Decimal procentcasangajator = zv::rtl::Decimal::fromString(u"19.5");
    zv::rtl::Decimal procentfambp = zv::rtl::Decimal::fromString(u"0.4");
    zv::rtl::Decimal procentcci = zv::rtl::Decimal::fromString(u"0.85");
    zv::rtl::Decimal procentcassangajat = zv::rtl::Decimal::fromString(u"5.5");
    QString caen;
    /// A month without a row counts gift vouchers out and the standard salary type.
    bool cas_la_cadou = false;
    int tipsalarizare = 0;
    /// The company's table of the law's figures.
    zv::core::CifreLege cifre;
};

struct OptiuniPensii {
    bool rectificativa = false;
    bool somajTehnic = false;
    /// Both customer-variant switches on: the approved absence is not worked.
    bool faraInvoiri = false;
};

/// The company record as the employer's row names it.
struct FirmaPensii {
    QString cui, numefirma, registrucomertului;
    int prefix = 0, sufix = 0;
    QString localitate, strada, nr, bloc, scara, etaj, apartament, judet, telefon, email, sector;
    std::array<QString, 3> b, f, c;
    int ziualichidarii = 0;
    bool lichidareainluna = false;
    /// The county's code (`judete` whose name is the company's county, letter case ignored), empty
    /// when none matches.
    QString codJudet;
};

/// The trade-register number's three parts ("J40/1234/2005"); empty text gives "", 0, 0. Throws
/// BuildRefused naming the text when it is not text "/" number "/" number.
struct RegistruComert {
    QString rj;
    int rn = 0, ra = 0;
};
RegistruComert imparteRegistrul(const QString &registru);

/// The run totals that the employer's row is made of.
struct TotaluriPensii {
    std::array<std::int64_t, 3> baze{};      ///< T1, T2, T3 by work group (1 special, 2 particular, 3 normal)
    std::array<std::int64_t, 3> plusBaze{};  ///< P1, P2, P3
    zv::rtl::Decimal zileMedii;              ///< the numerator of the average number of insured
    int cazuriDeces = 0;
    std::int64_t ajutorDeces = 0, prestatiiFambp = 0, cassPrestatii = 0, cas = 0;
};

/// The declaration built: the `a11` rows (column name → value; a column left empty is missing)
/// in the order they are declared, and the totals.
struct DeclaratiePensii {
    QList<QVariantMap> randuri;
    TotaluriPensii totaluri;
    RegistruComert registru;
};

/// The columns of `a11` after its key, in the order of A11.DBF.
const QStringList &coloaneA11();

/// The insured persons' rows from the cumulated pay sheet (Part "salary" build). `normeOrare`
/// gives a person's daily norm (8 when missing), `tipSectii` a section's type. Throws
/// BuildRefused when the month has no working days or a code is not a number.
DeclaratiePensii calculeazaAsiguratiiPensii(const QList<RandPensii> &randuri, const QHash<qint64, int> &normeOrare,
                                           const QHash<qint64, int> &tipSectii,
                                           const QHash<qint64, CorectiePensii> &corectii, const ParametriPensii &parametri,
                                           const OptiuniPensii &optiuni, int luna, int anul, const FirmaPensii &firma);

/// The civil-law and copyright payments' rows (those with a contribution).
DeclaratiePensii calculeazaConventiilePensii(const QList<PlataConventie> &plati, const ParametriPensii &parametri, int luna,
                                             int anul, const FirmaPensii &firma);

/// The columns of the month's `a12` row that the build writes, with their values; `sumait` is
/// the amount typed on the form. `conventii` gives the contracts' row (every employer amount 0).
QVariantMap calculeazaAngajatorulPensii(const DeclaratiePensii &declaratie, const FirmaPensii &firma,
                                        const ParametriPensii &parametri, const OptiuniPensii &optiuni, bool conventii,
                                        std::int64_t sumait, int luna, int anul);

} // namespace zv::declarations
