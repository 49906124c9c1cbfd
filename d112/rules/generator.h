#pragma once

#include <functional>

// The generation run of the single monthly declaration (D112): the header and the employer's
// identity, one `asigurat` element per insured person from the pay rows of every schema of the
// run, the convention and author-rights persons, and the section B totals read back from the
// document. Amounts are exact decimals, whole lei unless said otherwise.

#include "surse.h"
#include "xmldoc.h"

#include <cifrelege.h>
#include <decimal.h>

#include <QHash>
#include <QDate>
#include <QMap>
#include <QSet>
#include <QString>

#include <array>
#include <stdexcept>
#include <vector>

namespace zv::d112 {

using zv::rtl::Decimal;

/// A run that cannot give a declaration the authority accepts stops with this message, which
/// names the person or the missing datum.
class RunOprit : public std::runtime_error {
public:
    explicit RunOprit(const QString &mesaj) : std::runtime_error(mesaj.toStdString()), m_mesaj(mesaj) {}
    const QString &mesaj() const { return m_mesaj; }

private:
    QString m_mesaj;
};

/// The period switches of a run; the law's rules of the month come from the company's table of
/// the law's figures.
struct Perioada {
    int luna = 1;
    int anul = 0;
    zv::core::CifreLege cifre;
    /// The employer's contributions follow the contract's marks (`marcaje_contributii_contract`,
    /// from 2012).
    bool din2012() const { return cifre.regula(QStringLiteral("marcaje_contributii_contract"), anul, luna); }
    /// The layout of the month (`d112_format`): 0 none (before 2011), 1 the 2011 layout (up to June
    /// 2012), 2 the layout of July 2012 with its list of obligations, 3 the layout of 2014, which
    /// this version does not write.
    bool dinIulie2012() const { return cifre.valoare(QStringLiteral("d112_format"), anul, luna) >= Decimal(2); }
    /// Public institutions without work-accident indemnities (`fambp_institutii_fara_indemnizatii`,
    /// from July 2011).
    bool dinIulie2011() const { return cifre.regula(QStringLiteral("fambp_institutii_fara_indemnizatii"), anul, luna); }
    /// The months of the 2011 layout, whose rules the file must keep.
    bool formatV1() const { return cifre.valoare(QStringLiteral("d112_format"), anul, luna) <= Decimal(1); }
    /// The employer's pension base capped at five average wages per insured
    /// (`plafon_cas_angajator_salarii_medii`, from 2011).
    bool plafonCasAngajator() const
    {
        return cifre.valoare(QStringLiteral("plafon_cas_angajator_salarii_medii"), anul, luna) > Decimal(0);
    }
    /// The month of the education institutions in two company schemas (`luna_schema_a_doua`).
    bool lunaSchemaADoua() const { return cifre.regula(QStringLiteral("luna_schema_a_doua"), anul, luna); }
    /// The certificates' daily average declared with two decimals (`d112_medie_cm_doua_zecimale`,
    /// from February 2011).
    bool medieCmDouaZecimale() const { return cifre.regula(QStringLiteral("d112_medie_cm_doua_zecimale"), anul, luna); }
    /// Technical-unemployment pay exempt from contributions (the figure `scutire_somaj_tehnic`):
    /// without the exemption its days are declared as any paid days and its pay bears contributions.
    bool scutireSomajTehnic() const { return cifre.regula(QStringLiteral("scutire_somaj_tehnic"), anul, luna); }
};

/// The values read once from the month's parameters, with the defaults of a month without a row.
struct ValoriRun {
    int zilelucratoare = 21;
    Decimal procentsomajangajator, procentcassangajator, procentcassangajat, procentfambp, procentcci,
        procentgarantare, procentcasangajator, procentcasgrupa2, procentcasgrupa1;
    Decimal salmediu = 1270;
    Decimal salminim = 390;
    bool participare = false;
    // read on every row in the original; the same for the whole month
    int tipsalarizare = 0;
    bool sanatateProfit = false;
    bool casLaCadou = false;
    bool indemnizatiiFaraFambp = false; ///< the month's parameter, before the July 2011 test
    bool contributiiLaDiurna = false;
    QString caen;
};

/// Sick-leave certificate totals of one indemnity group.
struct TotalCm {
    Decimal nrcaz, nrzile, zilecma, sumacma, zilecmu, sumacmu;
};

/// The work-accident fund's benefits of one kind of section C3: cases, days paid by the fund, the
/// whole amount (the employer's first days included) and the fund's part.
struct CazuriFambp {
    Decimal nrcaz, nrpp, tsuma, suma;
};

/// Every total the run adds up; all 0 at the start of a run.
struct Totaluri {
    Decimal nr_ajutordeces, total_ajutordeces, total_baza_cass, total_baza_cas_grupa_1, total_baza_cas_grupa_2,
        total_baza_cas_grupa_normala, total_plusbazacas_grupa_1, total_plusbazacas_grupa_2,
        total_plusbazacas_grupa_normala, total_baza_fara_fambp, total_suma_cmr, total_suma_cmru,
        total_diferentediurna, total_impozit, total_cas, total_cass;
    Decimal total_baza_somaj, total_somaj;
    Decimal total_baza_garantare;
    Decimal total_baza_somaj_tasca, total_baza_cas_tasca, total_indemnizatie_st, total_scutire_og6, scutit_grupa_1,
        scutit_grupa_2, scutit_grupa_normala;
    Decimal total_zile_cmu_bfunass;
    std::array<TotalCm, 5> totaluri_cm{};
    /// Section C3 from the pay rows and their certificates: [0] the temporary incapacity of a work
    /// accident or an occupational disease (codes 02, 03, 04), [1] the temporary move to other work
    /// (code 11), which bears neither the health contribution nor the health-leave contribution.
    std::array<CazuriFambp, 2> fambp{};
    // convention persons
    Decimal total_somaj_dda, nr_somaj_dda, total_cas_dda, total_baza_cas_dda, impozit_dda_tip1, impozit_dda_alte;
    Decimal cass_dda_v1; ///< the health contribution withheld from convention persons, 2011 layout (not declared)
    std::array<Decimal, 7> cas_dda_tip{}, cass_dda_tip{}, impozit_dda_tip{}; ///< index 1..6
    // section B read-back
    Decimal total_B_cnp, total_B_sanatate, total_B_pensie, total_B_brutSalarii;
};

struct Intrare {
    Perioada perioada;
    bool rectificativa = false;
    /// The template's path (Data/DecUnica.xml of the program's folder).
    QString sablon;
    /// Told after each pay row: rows done and rows of the run (every schema's); false stops the
    /// run (RunOprit) before anything of it is stored.
    std::function<bool(int facut, int total)> progres;
};

class Generator {
public:
    /// `scheme`: the open company's schema first, then the further schemas of the run.
    Generator(Intrare intrare, SursaFirma &firma, std::vector<SursaSchema *> scheme);

    /// The whole run up to the section B totals; throws RunOprit, or the data layer's error.
    void ruleaza();

    // The phases, for the run and for tests.
    void citesteValori();
    void incarcaSablon();
    void incarcaDocument(Document doc);
    void scrieAntet();
    void treceSchema(int index);
    void randSalarizare(int index, const Rand &rand);
    void scrieConventii();
    void totaluriSectiuneaB();

    Document &document() { return m_doc; }
    const Totaluri &totaluri() const { return m_tot; }
    const ValoriRun &valori() const { return m_val; }
    /// The tax of each work point, per schema of the run: the value to store, not an addition.
    const std::vector<QMap<qint64, Decimal>> &impozitPuncteLucru() const { return m_impozitPL; }
    /// The contracts of the month whose contribution ticks differ from what their kind owes, one
    /// text each (scrieConventii).
    const QStringList &conventiiNepotrivite() const { return m_conventiiNepotrivite; }

private:
    int m_randuriTrecute = 0;
    struct RandLucru; // the working values of one pay row
    Element asigurat(RandLucru &w, const Rand &r);
    void coasigurati(RandLucru &w, const Rand &r);
    bool inSectiuneaA(const RandLucru &w, const Rand &r);
    void sectiuneaA(RandLucru &w, const Rand &r);
    void sectiuneaC(RandLucru &w, const Rand &r);
    void sectiuneaB1(RandLucru &w, const Rand &r);
    void sectiuniB2B4(RandLucru &w, const Rand &r);
    void sectiuneaD(RandLucru &w, const Rand &r);
    void convertesteA(Element persoana, Element a);
    QString persoana(const Rand &r) const;
    /// The row's test of unemployment insurance: a payer with an amount and no technical
    /// unemployment days.
    bool asiguratSomaj(const Rand &r) const;
    /// The row's technical-unemployment days that are exempt from contributions: none after the
    /// exemption ended.
    Decimal zileSomajTehnicScutite(const Rand &r) const;
    /// The wage-guarantee base of a row: the gross salary without any sick-leave indemnity (the
    /// transfers' rule).
    Decimal bazaGarantare(const Rand &r) const;
    /// From 2012 the row's `plateste_garantare` decides, as in the transfers.
    bool garantare2012(const Rand &r) const;
    /// The month's working days outside the contract: those before the hiring and after the
    /// leaving inside the month (public holidays left out), or `zilenel` when it is more.
    Decimal zileInAfaraContractului(const Rand &r);

    Intrare m_in;
    /// The period's switches the pay rows ask for, read once from the law's figures.
    struct {
        bool din2012 = false, dinIulie2011 = false, scutireSomajTehnic = false, lunaSchemaADoua = false;
    } m_reguli;
    SursaFirma &m_firma;
    std::vector<SursaSchema *> m_scheme;
    ValoriRun m_val;
    Totaluri m_tot;
    Document m_doc;
    int m_contorIdAsig = 1;
    QHash<QString, Element> m_dupaCnp; ///< the payroll persons by trimmed personal code
    std::vector<QMap<qint64, Decimal>> m_impozitPL;
    QStringList m_cnpSomaj; ///< the codes of the persons declared with unemployment insurance
    QStringList m_conventiiNepotrivite;
    bool m_sarbatoriCitite = false;
    QSet<QDate> m_sarbatori;
};

/// The section B totals (number of insured persons counted as health-insured and pension-insured,
/// and the gross-salary total) read back from a document, in its order.
struct TotaluriB {
    Decimal sanatate, pensie, brut;
};
TotaluriB citesteTotaluriB(const Element &radacina);

/// Puts every `asigurat`'s children into the order the authority's schema requires (a stable
/// order that keeps elements of one name as they were), merges several sick-leave sections of a
/// person into one, and stops (RunOprit) on a negative amount, naming the person and the field.
void ordoneazaPentruSchema(Element radacina);

/// A personal numeric code as the authority accepts it: 13 digits, the last the check digit of
/// the key 279146358279 (the company schema's `check_cui()` rule).
bool cnpValid(const QString &cod);
/// A company's fiscal code as the declaration writes it: 2 to 10 digits, no prefix, the last the
/// check digit of the key 753217532 (the same rule).
bool cuiValid(const QString &cod);
/// Stops (RunOprit), naming the company or the person and the field, on the first fiscal code of
/// the employer (`cif`), personal code (`cnpAsig`) or co-insured code (`coAsigurati` `cnp`) of the
/// document that is missing or invalid.
void verificaCoduri(const Element &radacina);

/// `procentfambp` as the header writes it: at most three decimals, cut, no trailing zeros.
QString textRisc(const Decimal &procent);

/// "dd.mm.yyyy".
QString textData(const QDate &data);

} // namespace zv::d112
