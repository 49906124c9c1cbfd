#pragma once

// The employer's part of the single declaration: the month's contribution amounts computed from
// the run totals, the obligation rows of `d100` (the lists of the two periods, the amounts the run
// stores in them and the check that the table holds the period's list), and the employer sections
// A to F2 of the document. Plain functions over plain data; amounts are exact decimals of whole
// lei.

#include "generator.h"
#include "rand.h"
#include "xmldoc.h"

#include <decimal.h>

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zv::d112 {

// The roundings, the minimum of one leu and the amounts whose rule is the transfers' are the
// functions of the employer's amounts of the budget obligations (zv_budget_contributii); the
// rules below that are the declaration's own are kept here.

/// x + 0.5 truncated toward zero (so -2.7 gives -2).
Decimal rotunjit(const Decimal &x);

/// The employer's pension contribution of the three work groups, capped from 2011 at
/// `total_B_pensie` x `salmediu` x 5 when the bases exceed it.
Decimal casAngajator(const Totaluri &t, const ValoriRun &v, const Perioada &p);
/// The value of the health fund's sick-leave days at the minimum wage; RunOprit for a month of 0
/// working days.
Decimal indemnizatieZileCm(const Totaluri &t, const ValoriRun &v, const Perioada &p);
/// The work-accident fund: at least one leu on a positive base.
Decimal fambp(const Totaluri &t, const ValoriRun &v, const Decimal &indemnizatieZile);
/// The sick-leave contribution on the gross total, capped at `salminim` x `total_B_sanatate` x 12.
Decimal cciSalarii(const Totaluri &t, const ValoriRun &v, const Perioada &p);
/// The same contribution on the employer-borne work-accident sick pay.
Decimal cciConcedii(const Totaluri &t, const ValoriRun &v);
/// The employer's health contribution, without the exempted rows' base.
Decimal cassAngajator(const Totaluri &t, const ValoriRun &v);
/// The health contribution on the employer-borne work-accident sick pay, at the employee's rate.
Decimal cassConcediiAngajator(const Totaluri &t, const ValoriRun &v);
/// The same on the sick pay of the work-accident fund.
Decimal cassConcediiFambp(const Totaluri &t, const ValoriRun &v);
/// The employer's unemployment contribution, at least one leu.
Decimal somajAngajator(const Totaluri &t, const ValoriRun &v);
/// Its part on the exempted bases, no minimum.
Decimal somajAngajatorScutit(const Totaluri &t, const ValoriRun &v);
/// The wage-guarantee base: 0 when the reductions are more than the bases.
Decimal bazaGarantare(const Totaluri &t);
/// The wage-guarantee fund on that base, at least one leu.
Decimal fondGarantare(const Decimal &baza, const ValoriRun &v);

/// The set-off of the certificates' indemnities against the sick-leave contribution.
struct CompensareCci {
    Decimal cm_din_cci, cci_de_virat, cm_de_recuperat;
};
CompensareCci compensareCci(const Decimal &cciSalarii, const Decimal &cciConcedii, const Decimal &sumaCertificate);

/// Every amount of the month, computed once after the section B totals.
struct SumeAngajator {
    Decimal cas_angajator, indemnizatie_zile_cm, fambp, cci_zovirav, cci_cm, cass_angajator, cass_cmr, cass_cmru,
        somaj_angajator, somaj_angajator_scutit, total_baza_garantare, fond_garantare;
    CompensareCci compensare;
};
SumeAngajator sumeAngajator(const Totaluri &t, const ValoriRun &v, const Perioada &p);

/// One obligation of the lists that lay out `d100` for the declaration.
struct ObligatieD112 {
    const char *rand;
    const char *cod;
    bool valNul;
    const char *denumire;
};
/// The list in force in the period: 29 rows before July 2012, 39 from July 2012.
const std::vector<ObligatieD112> &listaObligatii(const Perioada &p);

/// One row of `d100` as the declaration reads it.
struct RandD100 {
    QString rand, cod;
    bool valNul = false;
    Decimal datorat, deductibil;
};

/// An amount the run stores in the row of the period's list with that number and code.
struct SumaD100 {
    QString rand, cod;
    Decimal datorat;
    std::optional<Decimal> deductibil;
};
/// The month's amounts of the obligation rows, in the order they are written.
std::vector<SumaD100> sumeObligatii(const Totaluri &t, const SumeAngajator &s, const Perioada &p,
                                    const Decimal &impozitZilieri, const Decimal &subventiiRecuperate);

/// Checks the table's rows against the period's list. A row that is not of the list (another
/// period's list, form 100's list, a row typed by hand), or no row at all, stops the run with a
/// message that sends the user to "&Initializare". Returns the messages for the rows of the list
/// that are missing (their amounts are then not declared).
QStringList verificaObligatii(const std::vector<RandD100> &randuri, const Perioada &p);

/// The table's rows with the amounts of `sume` put into the rows of the same number and code.
std::vector<RandD100> cuSume(std::vector<RandD100> randuri, const std::vector<SumaD100> &sume);

/// The month's rows of the two work tables, columns by name.
struct FiguriLuna {
    Rand a12;  ///< work-accident cases and the day labourers' tax
    Rand cap2; ///< subsidies and reductions, recovered and to be refunded
};
/// The sum of the ten amounts recovered of `cap2`.
Decimal subventiiRecuperate(const Rand &cap2);

/// A work point as sections F1 and F2 read it.
struct PunctLucruF {
    std::optional<QString> codfiscal; ///< none when never set
    Decimal impozit, impozitzilieri;
};

/// Section A: one `angajatorA` per row with something to declare, in the rows' order, then
/// `totalPlata_A` on `angajator`.
void scrieSectiuneaA(Element angajator, const std::vector<RandD100> &randuri);
/// Sections B, C1 and C2.
void scrieSectiuniBC(Element angajator, const Totaluri &t, const SumeAngajator &s);
/// Sections C3 to C7.
void scrieSectiuniC3C7(Element angajator, const Totaluri &t, const SumeAngajator &s, const FiguriLuna &f);
/// Sections D and E1 (convention incomes for pension) and F1/F2 (work points other than the
/// company's, when it has more than one).
void scrieSectiuniDF(Element angajator, const Totaluri &t, const std::vector<PunctLucruF> &puncte, const QString &cui);

/// The whole employer part after the insured persons: A to F2 in the schema's order. Stops
/// (RunOprit) on a negative amount of an employer section, naming the section and the field.
void scrieAngajator(Element radacina, const Totaluri &t, const SumeAngajator &s, const std::vector<RandD100> &randuri,
                    const FiguriLuna &f, const std::vector<PunctLucruF> &puncte, const QString &cui);

} // namespace zv::d112
