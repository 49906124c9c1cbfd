#pragma once

// The month's transfers to the budget: the sections a computation covers, the sums of the payroll
// rows, the contribution amounts, the figures of the transfer list and the values of the transfer
// record. Plain data and functions: the rows come from the data layer (viramentedb.h).

#include <contributii.h>

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

namespace zv::budget {

/// The month's row of `parametri` as the transfers read it, with the company's table of the law's
/// figures; the defaults are those of a month without a row.
struct ParametriViramente {
    bool gasit = false;
    int zileLucratoare = 21;
    Decimal procentSomajAngajator, procentCassAngajator, procentCassAngajat, procentFambp, procentCci,
        procentGarantare, procentComisionItm, procentImpozit, procentCasAngajat, procentCasAngajator,
        procentCasGrupa2, procentCasGrupa1;
    Decimal salmediu = Decimal(1270);
    Decimal salminim = Decimal(390);
    Decimal nrMediu;
    bool participare = false;
    bool farahandicapati = false;
    bool notedefalcate = false;
    int tipsalarizare = 0;
    QString schemacealalta;
    zv::core::CifreLege cifre;
};

/// A section of `sectii` in name order.
struct SectieViramente {
    qint64 id = 0;
    QString denumire;
    int tip = 1;           ///< 0 passive (never listed), 1 employees, 2, 3, 4 collaborators
    qint64 idPunctLucru = 0;
};

/// The sections a computation covers, from the check list (one item per section of type other
/// than 0, in order; a section past the last item takes the last item's mark).
struct SelectieSectii {
    QList<qint64> incluse;        ///< ids, in name order
    QList<int> tipuri;            ///< their types
    bool toateSectiile = true;    ///< no listed section was left unchecked
    QString conditieSectii;       ///< " (pers.idsectie=7) or (pers.idsectie=12)"
    int listate = 0;              ///< the sections of the list (type other than 0)
};
SelectieSectii SelecteazaSectii(const QList<SectieViramente> &sectii, const QList<bool> &bife);

/// The sections the check list shows: those of type other than 0, in order.
QList<SectieViramente> SectiiListate(const QList<SectieViramente> &sectii);
/// The check marks a preset gives the listed sections: 0 every section, 1 the employees' (type 1),
/// 2 the collaborators' (types 2, 3, 4); 3 (work point) and 4 (cost centre) leave them as they are.
QList<bool> BifeDupaPreset(const QList<SectieViramente> &listate, int preset, const QList<bool> &curente);
/// The check marks of "Selecteaza sectiile !": the sections of the work point.
QList<bool> BifePunctLucru(const QList<SectieViramente> &listate, qint64 idPunctLucru);

/// One payroll row: the pay sheet's figures (calcul_stat) and the employer's bases of the same row
/// (calcul_baze_angajator).
struct RandViramente {
    qint64 idpers = 0;
    qint64 idsectie = 0;
    int tipSectie = 1;              ///< the type of the row's section
    std::optional<qint64> idCentruCost;
    // the pay sheet
    Decimal seflucrat, sumaco, sumaCmu, sumaCmru, sumaCma, sumaCmr, sumaCml, primabruta, salariul13, sporuri1,
        sporuri2, sumaplora, sumacumul, penalizari, salbrut, ajutordeces, zilecmu, zilecmbfunass, zilecmfambp,
        indprofconsultanti, avans, avansco, somaj, cas, cass, impozit, deducere;
    /// the maternity certificates' days (the health fund's, in a column of their own)
    Decimal zileCml;
    /// the work-accident fund's and the employer's amounts of the temporary move to other work
    /// (certificates of code 11), inside `sumaCmr` and `sumaCmru`: neither the health contribution
    /// nor the health-leave contribution is charged on them
    Decimal sumaCmrMutare, sumaCmruMutare;
    bool handicapat = false;
    // the payer flags as the pay sheet holds them (for the reductions)
    bool platestecas = false, platestesomaj = false, platestecass = false;
    int grupamunca = 3;
    // the employer's bases
    int grupa = 3;                  ///< work group 1, 2 or 3
    bool asiguratCas = false;
    Decimal bazaCas, plusBazaCas, bazaCasFnuass, bazaFambp;
    int grupaSomaj = 0;             ///< 1, 2, or 0 for a row that pays no unemployment
    Decimal bazaSomaj, bazaSomajScutita, bazaGarantare, bazaSanatate, bazaCci;
    bool asiguratCci = false;
    Decimal prestatiiCci, bazaItm;
    std::optional<Decimal> plafonCas;
    Decimal plafonCci;
};

/// The computation's state: the sums of the included rows and the amounts computed from them.
struct StareViramente {
    int an = 0, luna = 0;
    // the gross-pay breakdown
    Decimal totalIncadrare, totalOdihna, totalCmUnitate, totalCmAsigurari, totalPrime, totalSporuri,
        totalPlataOra, totalCumul, totalBrut, totalPenalizari;
    SelectieSectii selectie;
    // the bases
    Decimal bazaSomaj1, bazaSomaj2, bazaSomajScutita1, bazaSomajScutita2, bazaGarantare;
    std::array<Decimal, 3> bazaCas, plusBazaCas;
    int nrAsiguratiCas = 0;
    std::optional<Decimal> plafonCasTotal;
    Decimal bazaFambp, bazaSanatate, bazaCci, bazaItm;
    int nrAsiguratiCci = 0;
    Decimal plafonCciTotal;
    Decimal ajutorDeces, prestatiiCci, sumaCmu, sumaCmru, sumaCmr, zileCm, avansuri;
    Decimal sumaCmrMutare, sumaCmruMutare; ///< of the temporary move to other work (code 11)
    qint64 casConcediiFnuass = 0, impozitConcedii = 0;
    Decimal somajSalariati, casSalariati, cassSalariati, impozitSalariati;
    Decimal somajColaboratori, casColaboratori, cassColaboratori, impozitColaboratori;
    int nrSalariati = 0, nrColaboratori = 0, nrHandicapati = 0;
    // the amounts
    SumaSomaj somaj1, somaj2;
    SumaCas cas;
    qint64 cassUnitate = 0, bazaFambpCm = 0, fambpUnitate = 0, cassPrestatiiFambp = 0, cassCmru = 0,
           cciPrestatiiFambp = 0, fambpDeVirat = 0, cciUnitate = 0, fondGarantare = 0, comisionItm = 0;
    SumaHandicap handicap;
};

/// Adds one row of a section of type `tip` to the sums.
void AcumuleazaRand(StareViramente &s, const RandViramente &r, int tip, const ParametriViramente &p);
/// The amounts from the sums, in order: unemployment, pension with its cap, health, work-accident
/// fund, CCI with its cap, guarantee fund, commission, fund for disabled persons. The bases that
/// later readers see are changed in place: the unemployment bases lose their exempt parts, the
/// health base may take the employer-borne work-accident pay, the CCI base may be capped.
void CalculeazaSume(StareViramente &s, const ParametriViramente &p);

/// The head-count warning of the list and of the record (not of the accounting note), from
/// December 2008: more than 50 employees counted and an average below 50.
std::optional<QString> AvertismentNumarMediu(bool modNota, const StareViramente &s, const ParametriViramente &p);

/// The gross pay's other rights: gross less the printed parts plus the reductions, the hourly and
/// cumulated pay counted only for education institutions (tipsalarizare 1); never negative.
Decimal AlteDrepturi(const StareViramente &s, int tipsalarizare);

/// The month's civil and copyright contracts (calcul_stat_dda).
struct TotaluriConventii {
    qint64 numar = 0;
    Decimal somaj, cas, cass, impozit;
};

/// The figures of the transfer list: each label's caption and the labels not printed.
///
/// Up to June 2012 the contracts' health contribution is withheld and paid, but the single
/// declaration and form 100 of those months have no obligation code for it: the list prints it on a
/// line of its own ("cvcass", only when it is not 0), outside the contracts' total (cv4, the row
/// "cv5" not printed), and the general total keeps it. From July 2012 it is a row of the contracts'
/// block and of their total, as the declaration's code is.
struct EticheteViramente {
    QMap<QString, QString> text;
    QSet<QString> ascunse;
    qint64 totalViramente = 0;    ///< TGENERAL before the deductions
    qint64 cassConventiiNedeclarata = 0; ///< the line "cvcass" (in totalViramente), 0 from July 2012
};
/// `numeLuna` is the month's name ("Ianuarie" ...); `decimal` the separator in force.
struct SumeCard;
EticheteViramente FigurileListei(const StareViramente &s, const ParametriViramente &p, const TotaluriConventii &c,
                                 const SumeCard &card, const QString &numeLuna, QChar decimal = QLatin1Char('.'),
                                 bool dataPeListe = false);
/// The unit's total of the list (q81): the pension contribution and every employer amount, the
/// CCI benefits set off, the fund for disabled persons unless the month is exempted.
qint64 TotalUnitate(const StareViramente &s, bool farahandicapati);

/// The card payments of the included sections (conturilabanci).
struct SumeCard {
    Decimal lichidare, avans, prima, dud13, stim;
};

/// The contributions on the month's salary reductions (Order 1933/2010): the reductions summed by the
/// payer flags, each base at its rate; no cap, no minimum.
struct Diminuari {
    Decimal total, fambp, somaj, sanatate, cci;
    std::array<Decimal, 3> cas;          ///< by work group 1, 2, 3
    std::array<Decimal, 3> casSume;      ///< the pension amounts, unrounded
    qint64 somajSuma = 0, sanatateSuma = 0, cciSuma = 0, fambpSuma = 0;
};
void AcumuleazaDiminuare(Diminuari &d, const RandViramente &r);
void CalculeazaDiminuari(Diminuari &d, const ParametriViramente &p);
/// The report's amount labels l1 to l9 and its period QRLabel17.
QMap<QString, QString> EticheteDiminuari(const Diminuari &d, const ParametriViramente &p, const QString &perioada,
                                          QChar decimal = QLatin1Char('.'));

/// What the recapitulation covers: the company (preset 0: source -1, no name) or the chosen work
/// point (preset 3); none for another preset.
struct SursaRecapitulatie {
    qint64 idsursa = -1;
    QString sursa;
};
std::optional<SursaRecapitulatie> SursaRecapitulatiei(int preset, qint64 idPunctLucru, const QString &punctLucru);
QString MesajPresetRecapitulatie();
/// The "Alte drepturi" cells are printed except in the split month of an education institution
/// (the figure `luna_schema_a_doua`, May 2011) whose other half's schema (trimmed) is longer than
/// 10 characters.
bool AlteDrepturiRecapitulatie(const zv::core::CifreLege &cifre, int an, int luna, int tipsalarizare,
                               const QString &schemacealalta);

/// The fields of the transfer record, in the record's order (38 names; RETINERI is left empty).
const QList<QString> &CampuriViramente();
/// The record's values by field name (every field but RETINERI), in whole lei.
QMap<QString, qint64> InregistrareViramente(const StareViramente &s, const SumeCard &card);

} // namespace zv::budget
