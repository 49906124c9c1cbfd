/*
 * Builds the ordered cell lists that say which captions and month columns go where on one family
 * of payroll layouts: the identity columns, the sheet, the summary, the payslip and the
 * grand-total page. Each builder fills a local list through small column writers that number their
 * rows as cells are appended, so the order of the statements decides the keys. Pieces common to
 * the sheet and the summary come from shared helpers. No amounts are computed here; the cells only
 * name the columns to add up. The functions at the end work out heights, two captions and the
 * choice of payslip, from their arguments alone.
 */
#include "coloaneuniv.h"

#include <algorithm>
#include <cmath>

namespace zv::reports {

namespace {

// Both captions start out equal; a caller that needs another one in the page header overwrites
// `titluAntet` afterwards. The literals are read as Latin-1, so a UTF-8 caption with diacritics
// would come out garbled.
Celula c(const QString &cheie, const char *titlu, std::initializer_list<const char *> campuri, double marime = 0,
         bool bold = false)
{
    Celula x;
    x.cheie = cheie;
    x.titlu = x.titluAntet = QString::fromLatin1(titlu);
    for (const char *camp : campuri)
        x.campuri << QString::fromLatin1(camp);
    x.marime = marime;
    x.bold = bold;
    return x;
}

/// A column of cells in its order, keys "<prefix><column>r1", "r2", ...
struct Coloana {
    // Held by reference: cells go straight into the caller's list, which must outlive this writer.
    QList<Celula> &l;
    QString prefix;
    int coloana;
    // Raised before use, so the first cell is r1. A second writer with the same prefix and column
    // would start again at r1 and repeat keys.
    int rand = 0;
    Celula &operator()(const char *titlu, std::initializer_list<const char *> campuri, double marime = 0, bool bold = false)
    {
        // Prefix "u", column 2 and the first call give "u2r1". Inserting a call in the middle
        // renumbers all the rows below it in that column.
        l << c(QStringLiteral("%1%2r%3").arg(prefix).arg(coloana).arg(++rand), titlu, campuri, marime, bold);
        // Lets the caller adjust the cell just added. Use the reference at once, since the next
        // append may reallocate the list.
        return l.last();
    }
};

// Four columns added up under one caption. The array behind the list lives as long as this
// constant, so passing the list around by value is fine.
const std::initializer_list<const char *> PrimeAcordate = {"primaneta", "stimulente_nete", "primavacantaacordata",
                                                           "salariul13net"};

// Takes an rvalue so that callers can hand over a braced temporary; the column is complete after
// this call and nobody continues its numbering.
void coloana2(Coloana &&k)
{
    k("Sal. incadrare", {"tarifar"});
    k("Suma acord", {"suma_min_acord"});
    k("Suma reg+pauza", {"suma_min_pauza", "suma_min_regie"});
    k("Suma regie", {"seflucrat"});
    k("Spor sal.baza", {"sporuri1"}).titluAntet = QStringLiteral("Spor cd. sal.baza");
    // Sum of the two rows just above: 3000 in `seflucrat` and 200 in `sporuri1` print 3200.
    k("Sal.baza lucrat", {"seflucrat", "sporuri1"});
}

void concedii(Coloana &k)
{
    k("Suma CMU", {"suma_cmu"});
    // The child-care amount is taken out because it has its own row below. With `suma_cma` 500 and
    // `suma_ingrijire_copil` 200, the rows show 300 and 200, and nothing is counted twice.
    k("Suma CMA", {"suma_cma", "-suma_ingrijire_copil"});
    k("Suma CML", {"suma_cml"});
    k("Ingr. copil bolnav", {"suma_ingrijire_copil"});
    k("Acc.munca unit.", {"suma_cmru"});
    k("Acc.munca FAM", {"suma_cmr"});
}

void coloana5(Coloana &&k)
{
    k("Suma CO", {"sumaco"});
    k("Diferenta CO", {"surplus_co"});
    k("Prima", {"primabruta"});
    k("Diferente", {"diferente"});
    k("Tichete cadou", {"tichete_cadou"});
    k("Suma ZLP", {"suma_zlp"});
}

// Takes an lvalue because it continues a column already begun: after four cells, as in both
// callers, the debits become r5 and r6. When the flag is off they stay in the list as invisible
// cells, so their keys exist either way.
void debite(Coloana &k, bool restplataPozitiv)
{
    // A lone negated term, so a stored debit of 50 prints as -50, while the next month's debit
    // below keeps its sign.
    k("Debit luna prec.", {"-debit_anterior"}, 6).vizibil = restplataPozitiv;
    k("Debit urm. luna ", {"debit_urmator"}, 6).vizibil = restplataPozitiv;
}

} // namespace

QList<Celula> CeluleUnivIdentitate(bool fluturas, bool persoaneIntretinere)
{
    QList<Celula> l;
    Coloana ore{l, QStringLiteral("a"), 3};
    // 0 leaves the size to the layout; only the payslip asks for 8 points.
    const double m = fluturas ? 8 : 0;
    ore("NOR", {"orenormale"}, m);
    ore("LUC", {"orelucrate"}, m);
    ore(fluturas ? "M.acord" : "Min.acord", {"min_acord"}, m);
    ore(fluturas ? "M.regie" : "Min.regie", {"min_regie"}, m);
    ore(fluturas ? "M.pauza" : "Min.pauza", {"min_pauza"}, m);
    // Added last, so a3r1 to a3r5 mean the same on the sheet and on the payslip, and only a3r6 is
    // extra.
    if (fluturas)
        ore("M.norm", {"sumagarda1"}, m);
    Coloana r4{l, QStringLiteral("a"), 4};
    r4("[REG]", {"orelucrate_regie"}, 6);
    r4("[ CO]", {"zileco"}, 6);
    r4("[CMU]", {"zilecmu", "zilecmriscu"}, 6);
    r4("[CMA]", {"zilecmbfunass"}, 6);
    r4("[CMR]", {"zilecmfambp"}, 6);
    r4("[NEM]", {"orenemotivate"}, 6);
    r4("[INV]", {"oreinvoire"}, 6);
    r4("[ZLP]", {"zlp"}, 6);
    r4("[NEL]", {"zilenel"}, 6);
    Coloana r5{l, QStringLiteral("a"), 5};
    r5("[CFS]", {"zilecfs"}, 6);
    r5("[NPT]", {"orenoapte"}, 6);
    r5("[DEL]", {"ziledelegatie"}, 6);
    r5("[SUP]", {"oresup1"}, 6);
    // Same caption as the cell before but another column; only the keys a5r4 and a5r5 tell the two
    // apart.
    r5("[SUP]", {"oresup2"}, 6);
    r5("[OSD]", {"oresd"}, 6);
    r5("[ST]", {"zile_st"}, 6);
    r5("[CC]", {"zile_crestere_copil"}, 6);
    // Here the cell is left out rather than hidden, so a lookup of a5r9 must cope with its
    // absence. Being last, it shifts no other key.
    if (persoaneIntretinere)
        r5("Pers.int", {"valoarecuponpensie"}, 6);
    return l;
}

// Shares the "u" prefix with the summary, but the same key can name different cells: u3r1 is
// "Minute normate" here and "Suma noapte" there. Keep each list with its own layout.
QList<Celula> CeluleUnivStat(bool restplataPozitiv)
{
    QList<Celula> l;
    const QString u = QStringLiteral("u");
    coloana2({l, u, 2});
    Coloana k3{l, u, 3};
    k3("Minute normate", {"sumagarda1"});
    k3("Suma noapte", {"sumanoapte"});
    k3("Suma suplim.", {"sumaoresuplim"});
    k3("Ore/suma S/D", {"sumaoresd"});
    k3("Total alte sporuri", {"sporuri2"});
    k3("Bonus", {"bonus"});
    Coloana k4{l, u, 4};
    concedii(k4);
    coloana5({l, u, 5});
    Coloana k6{l, u, 6};
    k6("Somaj tehnic", {"suma_st"});
    k6("Alte drepturi", {"drepturibrute", "sumaacord"});
    k6("Penalizari", {"penalizari_suma"});
    k6("Dif. salariu minim", {"suma_tichete_compensate"});
    k6("Salariu brut", {"salbrut"}, 0, true);
    // `suma_st` also stands alone in u6r1 and u8r3, so adding up printed cells would count it more
    // than once. With 4000 in `salbrut` and 500 in `suma_st` this one prints 4500.
    k6("Total dr. brute", {"salbrut", "suma_st"});
    Coloana k7{l, u, 7};
    k7("Ajutor somaj", {"somaj"});
    k7("CAS", {"cas"});
    k7("CASS", {"cass"});
    k7("Valoare tichete", {"valoare_tichete"}, 7, true);
    k7("Venit net", {"venitnet"});
    k7("Pensie ocup.", {"pensieocupationala"});
    Coloana k8{l, u, 8};
    k8("Ded.personala", {"deducere"});
    k8("Ven.baza", {"venitdebaza"});
    k8("Somaj tehnic", {"suma_st"});
    k8("Impozit", {"impozit"});
    k8("Sal. net", {"salnet"});
    k8("Avans", {"avans"});
    Coloana k9{l, u, 9};
    k9("Avans CO", {"avansco"});
    k9("Prime acordate", PrimeAcordate);
    k9("Drepturi nete", {"drnete"});
    k9("Pensi ocup.retinuta", {"pensieocupationala"}, 6);
    debite(k9, restplataPozitiv);
    Coloana k10{l, u, 10};
    k10("Retineri", {"retineri"});
    k10("CARD", {"cardlichidare"});
    k10("Rest plata", {"restplata"});
    return l;
}

// Compared with the sheet, "Minute normate" is dropped and "Somaj tehnic" moves from u6r1 to u3r6.
// Columns 4 and 5 therefore keep their keys, while the cells from column 6 on move up one place,
// so "Retineri" goes from u10r1 to u9r4.
QList<Celula> CeluleUnivCentralizator(bool restplataPozitiv)
{
    QList<Celula> l;
    const QString u = QStringLiteral("u");
    coloana2({l, u, 2});
    Coloana k3{l, u, 3};
    k3("Suma noapte", {"sumanoapte"});
    k3("Suma suplim.", {"sumaoresuplim"});
    k3("Ore/suma S/D", {"sumaoresd"});
    k3("Total alte sporuri", {"sporuri2"});
    k3("Bonus", {"bonus"});
    k3("Somaj tehnic", {"suma_st"});
    Coloana k4{l, u, 4};
    concedii(k4);
    coloana5({l, u, 5});
    Coloana k6{l, u, 6};
    k6("Alte drepturi", {"drepturibrute", "sumaacord"});
    k6("Penalizari", {"penalizari_suma"});
    k6("Dif. salariu minim", {"suma_tichete_compensate"});
    k6("Venit brut", {"salbrut"}, 0, true);
    k6("Total dr. brute", {"salbrut", "suma_st"});
    k6("Ajutor somaj", {"somaj"});
    Coloana k7{l, u, 7};
    k7("CAS", {"cas"});
    k7("CASS", {"cass"});
    k7("Valoare tichete", {"valoare_tichete"});
    k7("Venit net", {"venitnet"});
    k7("Pensie ocup.", {"pensieocupationala"});
    k7("Ded.personala", {"deducere"});
    Coloana k8{l, u, 8};
    k8("Ven.baza", {"venitdebaza"});
    k8("Somaj tehnic", {"suma_st"});
    k8("Impozit", {"impozit"});
    k8("Sal. net", {"salnet"});
    k8("Avans", {"avans"});
    k8("Avans CO", {"avansco"});
    Coloana k9{l, u, 9};
    k9("Prime acordate", PrimeAcordate);
    k9("Drepturi nete", {"drnete"});
    k9("Pensi ocup.retinuta", {"pensieocupationala"}, 6);
    k9("Retineri", {"retineri"});
    // Must follow the four cells above, which puts the debits at u9r5 and u9r6, the same keys as
    // on the sheet.
    debite(k9, restplataPozitiv);
    Coloana k10{l, u, 10};
    k10("CARD", {"cardlichidare"});
    k10("Rest plata", {"restplata"});
    return l;
}

// Written out in full instead of using the shared helpers, because the leave rows are split
// between columns 2 and 3. A change to the fields in `coloana2`, `concedii` or `coloana5` has to
// be repeated here by hand.
QList<Celula> CeluleUnivFluturas()
{
    QList<Celula> l;
    const QString f = QStringLiteral("f");
    Coloana k2{l, f, 2};
    k2("Sal. incadrare", {"tarifar"});
    k2("Suma acord", {"suma_min_acord"});
    k2("Suma reg+pauza", {"suma_min_pauza", "suma_min_regie"});
    k2("Suma regie", {"seflucrat"});
    k2("Spor sal.baza", {"sporuri1"});
    k2("Sal.baza lucrat", {"seflucrat", "sporuri1"});
    k2("Suma noapte", {"sumanoapte"});
    k2("Suma suplim.", {"sumaoresuplim"});
    k2("Ore/suma S/D", {"sumaoresd"});
    k2("Total alte sporuri", {"sporuri2"});
    k2("Bonus", {"bonus"});
    k2("Somaj tehnic", {"suma_st"});
    k2("Suma CMU", {"suma_cmu"});
    k2("Suma CMA", {"suma_cma", "-suma_ingrijire_copil"});
    k2("Suma CML", {"suma_cml"});
    Coloana k3{l, f, 3};
    k3("Ingr. copil bolnav", {"suma_ingrijire_copil"});
    k3("Acc.munca unit.", {"suma_cmru"});
    k3("Acc.munca FAM", {"suma_cmr"});
    k3("Suma CO", {"sumaco"});
    k3("Diferenta CO", {"surplus_co"});
    k3("Prima", {"primabruta"}, 8);
    k3("Diferente", {"diferente"});
    k3("Tichete cadou", {"tichete_cadou"});
    k3("Suma ZLP", {"suma_zlp"});
    // Also takes in `suma_tichete_compensate`, which the sheet and the summary print in a row of
    // its own: 100, 50 and 30 show as 180.
    k3("Alte drepturi", {"drepturibrute", "sumaacord", "suma_tichete_compensate"});
    k3("Penalizari", {"penalizari_suma"});
    k3("Venit brut", {"salbrut"});
    k3("Total drepturi brute", {"salbrut", "suma_st"});
    k3("Ajutor somaj", {"somaj"});
    k3("CAS", {"cas"}, 8);
    k3("CASS", {"cass"}, 8);
    Coloana k4{l, f, 4};
    k4("Tichete de masa", {"valoare_tichete"});
    k4("Venit net", {"venitnet"});
    k4("Pensie ocup.", {"pensieocupationala"});
    k4("Ded.personala", {"deducere"});
    k4("Ven.baza calcul", {"venitdebaza"});
    k4("Somaj tehnic", {"suma_st"});
    k4("Impozit", {"impozit"});
    k4("Sal. net", {"salnet"});
    k4("Avans", {"avans"});
    k4("Avans CO", {"avansco"});
    k4("Prime+stimu. acordate", PrimeAcordate);
    k4("Pensi ocup.retinuta", {"pensieocupationala"});
    k4("Retineri", {"retineri"});
    k4("CARD", {"cardlichidare"});
    k4("Rest plata", {"restplata"});
    return l;
}

QList<Celula> CeluleUnivTotalA3()
{
    QList<Celula> l;
    const QString k = QStringLiteral("k");
    // The nested lists live only until the end of each call; that is enough, as the texts are
    // copied into the cells before it returns.
    const auto col = [&](int n, std::initializer_list<std::pair<const char *, std::initializer_list<const char *>>> cel) {
        Coloana x{l, k, n};
        for (const auto &[t, campuri] : cel)
            x(t, campuri);
    };
    col(1, {{"Sal. incadrare", {"tarifar"}}, {"Sal baza", {"salbazalucrat"}}, {"Ore/suma S/D", {"sumaoresd"}}});
    col(2, {{"Suma suplim.", {"sumaoresuplim"}}, {"Suma noapte", {"sumanoapte"}}, {"Prima", {"primabruta"}}});
    // Groups differently from `concedii`: `suma_cmru` is added to CMU, and CMA keeps the
    // child-care amount because this page has no separate cell for it.
    col(3, {{"Suma CO", {"sumaco"}}, {"Suma CMU", {"suma_cmu", "suma_cmru"}}, {"Suma CMA", {"suma_cma"}}});
    col(4, {{"Suma CML", {"suma_cml"}}, {"Suma CMR", {"suma_cmr"}}, {"Salariul 13", {"salariul13"}}});
    col(5, {{"Ajutor deces", {"ajutordeces", "ajutorunitate"}}, {"Drepturi brute", {"drepturibrute"}},
            {"Diferente", {"diferente"}}});
    // Adds `stimulente` to `salbrut`, unlike the "Venit brut" cells of the summary and the
    // payslip, so the figures can differ.
    col(6, {{"Venit brut", {"salbrut", "stimulente"}}});
    col(7, {{"Ajutor somaj", {"somaj"}}, {"CAS", {"cas"}}, {"CASS", {"cass"}}});
    col(8, {{"Venit net", {"venitnet"}}, {"Ded.impozit", {"deducere"}}, {"Pensie ocup.", {"pensieocupationala"}}});
    col(9, {{"Ven.de baza", {"venitdebaza"}}, {"Impozit", {"impozit"}}, {"Sal. net", {"salnet"}}});
    col(10, {{"Avans", {"avans"}}, {"Avans CO", {"avansco"}}, {"Prime+stimu. acordate", PrimeAcordate}});
    col(11, {{"Drepturi nete", {"drnete"}}, {"Retineri", {"retineri"}}, {"CARD", {"cardlichidare"}}});
    col(12, {{"Rest plata", {"restplata"}}});
    return l;
}

// One 12-unit line per started group of four bonuses or three deductions, plus one more line and a
// fixed 104; the taller side wins. Five bonuses give 140 and seven deductions 152, so the result
// is 152. A count of 0 gives the same as 1, namely 128, because the division truncates towards
// zero.
int InaltimeBandaUniv(int nrSporuri, int nrRetineri)
{
    const int hb = ((nrSporuri - 1) / 4 + 2) * 12 + 104;
    const int hd = ((nrRetineri - 1) / 3 + 2) * 12 + 104;
    return std::max(hb, hd);
}

// Half of the longer list, rounded up: 3 and 5 give 3 lines, and two empty lists give 0.
int RanduriLiniiUniv(int nrSporuri, int nrRetineri) { return (std::max(nrSporuri, nrRetineri) + 1) / 2; }

// For 3 and 5 items this is 15 * 3 + 250 = 295; with no items the fixed 250 remains.
int InaltimeFluturasUniv(int nrSporuri, int nrRetineri) { return 15 * RanduriLiniiUniv(nrSporuri, nrRetineri) + 250; }

// The norm is compared with multiples of the daily hours because integer division would round: 7 /
// 2 is 3, yet 3 hours out of 7 is not half and gives "3 pe zi". 8 and 4 give "jumatate norma". The
// description is used only when both figures are equal.
QString TitluTimpLucrat(int orenorma, int orepezi, const QString &descriere)
{
    if (orenorma == orepezi)
        return descriere;
    QString parte;
    // Exact comparisons of the fractions, as whole hours: half, a third, a quarter of the norm.
    if (orenorma == 2 * orepezi)
        parte = QStringLiteral("jumatate norma");
    else if (orenorma == 3 * orepezi)
        parte = QStringLiteral("o treime norma");
    else if (orenorma == 4 * orepezi)
        parte = QStringLiteral("sfert de norma");
    else
        parte = QStringLiteral("%1 pe zi").arg(orepezi);
    return QStringLiteral("Timp lucrat(ore)-") + parte;
}

// Two dependants give "Deducere -2"; zero or a negative count gives the bare caption.
QString TitluDeducere(int dependenti)
{
    return dependenti > 0 ? QStringLiteral("Deducere -%1").arg(dependenti) : QStringLiteral("Deducere");
}

// The salary type is tested first, so each flag matters on one side only: `vistrel` for type 3,
// `tolvina` for all other types.
FelFluturas AlegeFluturas(int tipsalarizare, bool tolvina, bool vistrel)
{
    if (tipsalarizare == 3)
        return vistrel ? FelFluturas::Vistrel : FelFluturas::Kerlado;
    return tolvina ? FelFluturas::Univ : FelFluturas::Standard;
}

} // namespace zv::reports
