#pragma once

// The health-fund declaration computed from the month's pay rows, the health houses, the
// co-insured dependants, the sick-leave certificates and the social-aid persons: the insured
// persons by category and house (annex 3 a), their co-insured (3 b), the houses' totals (3 c),
// the certificates (sick-leave annex 2), the employer's sick-leave totals (annex 1), the two
// lists the contract annexes print, and the houses' sums. Plain data in, plain data out: the
// database side is in sanatatedb.h. Bad input is refused (BuildRefused, the person or the value
// named) before anything is returned.

#include <cifrelege.h>
#include <somaj/somaj.h>

#include <decimal.h>

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <optional>

namespace zv::declarations {

/// One pay row of `calcul_stat` with its section's type. Amounts as the sheet gives them (with
/// decimals); `lipsa` names the columns of the insured base that came without a value.
struct RandPlataSanatate {
    int tipSectie = 1;
    qint64 idpers = 0;
    QString nume, prenume, cnp;
    QDate dataangajarii, dataplecarii;
    bool platestecass = true;
    zv::rtl::Decimal salbrut, stimulente, suma_cmu, suma_cma, suma_cmru, suma_cml, suma_cmr, participarelaprofit;
    QStringList lipsa;
    std::int64_t cass = 0, cassperantv = 0;
    int tip_contract = 1, tipcadru = 0;
    qint64 idcasaasigurari = 0; ///< 0: none
    int zilecmfambp = 0, zilecmriscu = 0, zilecmu = 0, zilecmbfunass = 0, zile_st = 0, zilenel = 0;
};

/// A co-insured dependant (of an employee or of a social-aid person).
struct CoasiguratSanatate {
    QString nume, prenume, cnp;
    int tip = 0;
    bool seraporteazalacass = true;
};

/// A sick-leave certificate of the month (not carried from another month).
struct CertificatSanatate {
    QString cod, serie, numar, seriei, numari;
    int nrzile = 0, zilecmu = 0, zilecma = 0;
    std::int64_t sumacmu = 0, sumacma = 0;
    QString codurgent, codcontag;
    std::optional<int> loc_pres;
    QDate data_acord, dela, panala;
    QString cnp_copil;
    std::int64_t baza_calc = 0;
    int zi_bz_calc = 0;
    zv::rtl::Decimal medie;
    QString nr_aviz;
    bool rectificare = false;
    QString tipm;
};

/// A social-aid person with a contribution, and the person's dependants.
struct PersoanaSociala {
    qint64 id = 0;
    qint64 idcasaasigurari = 0; ///< 0: none
    QString nume, prenume, cnp;
    QDate date_angajarii;
    std::int64_t sanatate = 0;
    QList<CoasiguratSanatate> dependenti;
};

/// A health house with its sums (`casesanatate`).
struct CasaSanatate {
    qint64 id = 0;
    QString denumire, abreviere;
    bool sediu = false, casigvirat = false;
    std::int64_t sdla = 0, svla = 0, sdta = 0, svta = 0, sdl_asig = 0, svt_asig = 0;
};

/// The month's parameters; the defaults stand for a month without a row.
struct ParametriSanatate {
    int zilelucratoare = 21;
    zv::rtl::Decimal procentcci;
    zv::rtl::Decimal procentcassangajat = zv::rtl::Decimal::fromString(u"6.5");
    zv::rtl::Decimal procentcassangajator = zv::rtl::Decimal(6);
    std::int64_t salminim = 0;
    bool sanatate_profit = false;
    int tipsalarizare = 0;
    bool ccifaracolaboratori = false, sanatatefaracodcivil = false;
};

/// The employer as the annexes name it (the company record).
struct FirmaSanatate {
    QString numefirma, cui, registrucomertului;
    QString localitate, strada, nr, bloc, scara, etaj, apartament, telefon, sector, email;
    QString b1, f1, c1, b2, f2, c2;
    int ziualichidarii = 0;
    bool lichidareainluna = false;
};

struct SemnatarSanatate {
    QString nume, prenume;
};

struct IntrariSanatate {
    int luna = 1, anul = 2011;
    /// The pay rows of the sections of type above 0, in the sections' order.
    QList<RandPlataSanatate> randuri;
    QHash<qint64, QList<CoasiguratSanatate>> coasigurati; ///< by employee, in name order
    QHash<qint64, QList<CertificatSanatate>> certificate; ///< by employee
    QHash<qint64, bool> rectconcedii;                     ///< by employee, from `rectificari`
    QList<PersoanaSociala> sociali;
    QList<CasaSanatate> case_; ///< in name order
    ParametriSanatate parametri;
    /// The company's table of the law's figures.
    zv::core::CifreLege cifre;
    FirmaSanatate firma;
    std::optional<SemnatarSanatate> semnatar;
    qint64 nrAngajati = 0;
    /// The option "persons who left in the month are declared with nothing due".
    bool punePlecatiInZero = false;
};

struct OptiuniSanatate {
    bool rectificativa = false;
    /// Recompute the houses' current-month sums (the first build at a showing).
    bool recalculeazaCase = false;
    /// The amount to recover from the fund for earlier months.
    std::int64_t sumaLuniAnterioare = 0;
};

/// The trade-register number in its three parts; RN and RA 0 when empty.
struct RegistruSanatate {
    QString rj;
    std::int64_t rn = 0, ra = 0;
};
/// "J40/01234/2005" → J40, 1234, 2005; empty → "", 0, 0. Throws BuildRefused naming the text
/// when it does not have two "/" with whole numbers after them.
RegistruSanatate imparteRegistrulSanatate(const QString &registru);

struct RandA3a {
    QString nume, prenume;
    std::optional<std::int64_t> cnp;
    QString cat;
    QDate ang, pl;
    std::int64_t sdl = 0, svl = 0;
    qint64 idcasaasigurari = 0;
};

struct RandA3b {
    std::optional<std::int64_t> cnp, cnpc;
    QString numec, prenumec, tipc;
    qint64 idcasaasigurari = 0;
};

struct RandA3c {
    QString cas_asig;
    std::int64_t sdla = 0, svta = 0, sdl_asig = 0, svt_asig = 0;
};

/// A row of the list of insured employees (`tabela_an1`).
struct RandAnexa1 {
    QString nume, prenume, cnp;
    QDate ang;
    qint64 idcas = 0;
};

/// A row of the list of co-insured persons (`tabela_an2`).
struct RandAnexa2 {
    QString numec, prenumec, cnp, cnpc, tipc;
    qint64 idcas = 0;
};

struct DeclaratieSanatate {
    /// The employer's columns of `a3a`, `a3b` and `a3c`.
    QString cf;
    RegistruSanatate registru;
    std::optional<SemnatarSanatate> semnatar;
    QList<RandA3a> a3a;
    QList<RandA3b> a3b;
    QList<RandA3c> a3c;
    /// The row of `cm1` and the rows of `cm2`, by column (an unset column is absent).
    QVariantMap cm1;
    QList<QVariantMap> cm2;
    QList<RandAnexa1> anexa1;
    QList<RandAnexa2> anexa2;
    /// The houses with their sums after the build (changed only with `recalculeazaCase`).
    QList<CasaSanatate> case_;
};

/// The whole declaration of the month.
DeclaratieSanatate calculeazaDeclaratiaSanatate(const IntrariSanatate &in, const OptiuniSanatate &optiuni);

} // namespace zv::declarations
