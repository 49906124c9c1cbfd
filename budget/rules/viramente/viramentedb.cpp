/*
 * Reads a month's payroll data from PostgreSQL and runs the transfer and reduction computations
 * over it. The readers unpack result rows by column position, so each select list and the code
 * below it must change together. CalculeazaViramente reads the parameters, stops when the month
 * has no working days, then chooses and marks the sections, feeds their payroll rows to
 * AcumuleazaRand and finishes with CalculeazaSume. CalculeazaDiminuarile takes the same path with
 * an accumulator of its own. Both write the section marks to the database, even when they stop
 * early.
 */
#include "viramentedb.h"

#include <company.h>
#include <pgarray.h>
#include <pgconnection.h>

#include <QHash>
#include <QStringList>

namespace zv::budget {

namespace {

using zv::db::PgResult;

// A null becomes a default-constructed Decimal, so a sum over no rows or a rate left empty needs
// no check at the caller.
Decimal dec(const PgResult &r, int row, int col)
{
    return r.isNull(row, col) ? Decimal() : Decimal::fromString(r.text(row, col));
}
// PostgreSQL sends a boolean as the text "t" or "f"; a null counts as false.
bool flag(const PgResult &r, int row, int col) { return !r.isNull(row, col) && r.text(row, col) == QLatin1String("t"); }
// Null gives 0, and so does text that toInt cannot read as a whole number, such as "21.5"; the
// column has to arrive as an integer.
int integer(const PgResult &r, int row, int col) { return r.isNull(row, col) ? 0 : r.text(row, col).toInt(); }


} // namespace

QString MesajFaraSectii() { return QStringLiteral("Nu ati selectat nicio sectie !"); }

QString MesajFaraZileLucratoare()
{
    return QStringLiteral("Luna de lucru nu are zile lucratoare: viramentele nu se pot calcula !");
}

namespace {
QList<ElementLista> lista(const zv::core::Company &company, const char *table)
{
    // Only the table name is put into the text, after company.table() has mapped it. The id breaks
    // ties, so entries with equal names keep a stable order.
    const PgResult r = company.db().exec(
        QStringLiteral("select id, denumire from %1 order by denumire, id").arg(company.table(QString::fromLatin1(table))));
    QList<ElementLista> l;
    for (int i = 0; i < r.rowCount(); ++i)
        l.append({r.text(i, 0).toLongLong(), r.text(i, 1)});
    return l;
}
} // namespace

QList<ElementLista> CitestePuncteLucru(const zv::core::Company &company) { return lista(company, "punctelucru"); }
QList<ElementLista> CitesteCentreCost(const zv::core::Company &company) { return lista(company, "centre_cost"); }

ParametriViramente CitesteParametriViramente(const zv::core::Company &company)
{
    // If the month has several rows, the one with the lowest id wins. The column numbers used
    // below follow this list, from 0 for zilelucratoare to 20 for schemacealalta.
    const PgResult r = company.db().exec(
        QStringLiteral("select zilelucratoare, procentsomajangajator, procentcassangajator, procentcassangajat, procentfambp,"
                       " procentcci, procentgarantare, procentcomisionitm, procentimpozit, procentcasangajat,"
                       " procentcasangajator, procentcasgrupa2, procentcasgrupa1, salmediu, salminim, nr_mediu,"
                       " participare, farahandicapati, notedefalcate, tipsalarizare, schemacealalta"
                       " from %1 where luna = $1 and anul = $2 order by id limit 1")
            .arg(company.table(QStringLiteral("parametri"))),
        {company.luna(), company.anul()});
    ParametriViramente p;
    // Read before the row check, so these figures are filled in even when the month has no row of
    // its own.
    p.cifre = zv::core::CifreLege::citeste(company);
    if (r.rowCount() == 0)
        return p;
    // Set only once a row was found; this is how a caller tells stored parameters from the
    // defaults.
    p.gasit = true;
    p.zileLucratoare = integer(r, 0, 0);
    // The targets stand in the order of select columns 1 to 12: procentsomajangajator is column 1,
    // procentcasgrupa1 is column 12. Swapping two entries on one side only would silently exchange
    // two rates.
    Decimal *rates[] = {&p.procentSomajAngajator, &p.procentCassAngajator, &p.procentCassAngajat, &p.procentFambp,
                        &p.procentCci, &p.procentGarantare, &p.procentComisionItm, &p.procentImpozit,
                        &p.procentCasAngajat, &p.procentCasAngajator, &p.procentCasGrupa2, &p.procentCasGrupa1};
    // The bound 12 is the length of the array; a rate added there also needs this bound and the
    // fixed column numbers below moved.
    for (int i = 0; i < 12; ++i)
        *rates[i] = dec(r, 0, 1 + i);
    p.salmediu = dec(r, 0, 13);
    p.salminim = dec(r, 0, 14);
    p.nrMediu = dec(r, 0, 15);
    p.participare = flag(r, 0, 16);
    p.farahandicapati = flag(r, 0, 17);
    p.notedefalcate = flag(r, 0, 18);
    p.tipsalarizare = integer(r, 0, 19);
    p.schemacealalta = r.text(0, 20);
    return p;
}

QList<SectieViramente> CitesteSectiiViramente(const zv::core::Company &company)
{
    // A missing type or work point reads as 0. The check marks handed to the computations are a
    // bare list of booleans without ids, so this order has to agree with the order in which the
    // sections were offered.
    const PgResult r = company.db().exec(
        QStringLiteral("select id, denumire, coalesce(tip, 0), coalesce(id_punctlucru, 0) from %1 order by denumire, id")
            .arg(company.table(QStringLiteral("sectii"))));
    QList<SectieViramente> l;
    for (int i = 0; i < r.rowCount(); ++i)
        l.append({r.text(i, 0).toLongLong(), r.text(i, 1), r.text(i, 2).toInt(), r.text(i, 3).toLongLong()});
    return l;
}

QList<RandViramente> RanduriSectie(const zv::core::Company &company, qint64 idsectie, bool ordonare)
{
    // calcul_stat runs once per call, and zv_baze_angajator is then evaluated for each of its rows
    // with that row's own values. Because of the cross join, a row for which the second function
    // returned nothing would drop out of the result. CalculeazaViramente passes 0 as idsectie to
    // get the rows of the whole company.
    const PgResult r = company.db().exec(
        QStringLiteral(
            "select s.idpers, s.idsectie, s.id_centru_cost, s.seflucrat, s.sumaco, s.suma_cmu, s.suma_cmru, s.suma_cma, s.suma_cmr,"
            " s.suma_cml, s.primabruta, s.salariul13, s.sporuri1, s.sporuri2, s.sumaplora, s.sumacumul, s.penalizari_suma,"
            " s.salbrut, s.ajutordeces, s.zilecmu, s.zilecmbfunass, s.zilecmfambp, s.indprofconsultanti, s.avans, s.avansco,"
            " s.somaj, s.cas, s.cass, s.impozit, s.deducere, s.handicapat, s.platestecas, s.platestesomaj, s.platestecass, s.grupamunca,"
            " b.grupa, b.asigurat_cas, b.baza_cas, b.plusbazacas, b.baza_cas_fnuass, b.baza_fambp, b.grupa_somaj,"
            " b.baza_somaj, b.baza_somaj_scutita, b.baza_garantare, b.baza_sanatate, b.baza_cci, b.asigurat_cci,"
            " b.prestatii_cci, b.baza_itm, b.plafon_cas, b.plafon_cci, s.tipsectie, s.zile_cml,"
            // the temporary move to other work, inside the work-accident pay
            " (select coalesce(sum(c.sumacmr), 0) from %3 c where c.idpers = s.idpers and c.luna = s.luna and"
            " c.anul = s.anul and trim(c.cod) = '11' and not coalesce(c.dinaltaluna, false)),"
            " (select coalesce(sum(c.sumacmru), 0) from %3 c where c.idpers = s.idpers and c.luna = s.luna and"
            " c.anul = s.anul and trim(c.cod) = '11' and not coalesce(c.dinaltaluna, false))"
            // the bases of each row from the row itself: the sheet is computed once
            " from %1($1, $2, $3, 0, $4, 1) s cross join lateral %2("
            "s.luna, s.anul, s.tipsectie, s.grupamunca, s.tip_asigurat, s.tasca, s.tip_contract, "
            "s.pensionar, s.efunctionarpublic, s.platestesomaj, s.platestecas, s.platestecass, "
            "s.plateste_cci, s.plateste_fambp, s.plateste_garantare, s.zilecmbfunass, s.zile_cml, "
            "s.salbrut, s.suma_cmu, s.suma_cma, s.suma_cmr, s.suma_cmru, s.suma_cml, s.suma_st, "
            "s.ajutorunitate, s.diferentediurna, s.participarelaprofit, s.prima8, s.plusbazacas, "
            "s.baza_somaj, s.stimulente, s.scutireog6, s.cadou_contributii) b")
            .arg(company.table(QStringLiteral("calcul_stat")), company.table(QStringLiteral("zv_baze_angajator")),
                 company.table(QStringLiteral("concediimedicale"))),
        {idsectie, company.luna(), company.anul(), ordonare ? 1 : 0});
    QList<RandViramente> rows;
    rows.reserve(r.rowCount());
    for (int i = 0; i < r.rowCount(); ++i) {
        RandViramente v;
        v.idpers = r.text(i, 0).toLongLong();
        v.idsectie = r.text(i, 1).toLongLong();
        if (!r.isNull(i, 2))
            v.idCentruCost = r.text(i, 2).toLongLong();
        // These 27 targets take columns 3 to 29 in select order. From here on c is a running
        // column number, so a column added to or removed from the select must be matched at the
        // same place below.
        Decimal *stat[] = {&v.seflucrat, &v.sumaco, &v.sumaCmu, &v.sumaCmru, &v.sumaCma, &v.sumaCmr, &v.sumaCml,
                           &v.primabruta, &v.salariul13, &v.sporuri1, &v.sporuri2, &v.sumaplora, &v.sumacumul,
                           &v.penalizari, &v.salbrut, &v.ajutordeces, &v.zilecmu, &v.zilecmbfunass, &v.zilecmfambp,
                           &v.indprofconsultanti, &v.avans, &v.avansco, &v.somaj, &v.cas, &v.cass, &v.impozit,
                           &v.deducere};
        int c = 3;
        for (Decimal *d : stat)
            *d = dec(r, i, c++);
        v.handicapat = flag(r, i, c++);
        v.platestecas = flag(r, i, c++);
        v.platestesomaj = flag(r, i, c++);
        v.platestecass = flag(r, i, c++);
        v.grupamunca = integer(r, i, c++);
        // A null group means 3 here, not the 0 that integer() would give. The column is looked at
        // twice, so c moves on in a separate step.
        v.grupa = r.isNull(i, c) ? 3 : integer(r, i, c);
        ++c;
        v.asiguratCas = flag(r, i, c++);
        v.bazaCas = dec(r, i, c++);
        v.plusBazaCas = dec(r, i, c++);
        v.bazaCasFnuass = dec(r, i, c++);
        v.bazaFambp = dec(r, i, c++);
        v.grupaSomaj = integer(r, i, c++);
        v.bazaSomaj = dec(r, i, c++);
        v.bazaSomajScutita = dec(r, i, c++);
        v.bazaGarantare = dec(r, i, c++);
        v.bazaSanatate = dec(r, i, c++);
        v.bazaCci = dec(r, i, c++);
        v.asiguratCci = flag(r, i, c++);
        v.prestatiiCci = dec(r, i, c++);
        v.bazaItm = dec(r, i, c++);
        // A null ceiling leaves the field as constructed, whereas plafonCci below is assigned in
        // every case.
        if (!r.isNull(i, c))
            v.plafonCas = dec(r, i, c);
        ++c;
        v.plafonCci = dec(r, i, c++);
        v.tipSectie = integer(r, i, c++);
        v.zileCml = dec(r, i, c++);
        // The last two columns come from the subqueries over concediimedicale, which add up the
        // person's entries with code 11 for the month, leaving out those flagged dinaltaluna.
        v.sumaCmrMutare = dec(r, i, c++);
        v.sumaCmruMutare = dec(r, i, c++);
        rows.append(v);
    }
    return rows;
}

void MarcheazaSectii(const zv::core::Company &company, const QList<qint64> &incluse)
{
    // The update has no where clause, so each section is set to true or false in one go. An empty
    // list matches no id and clears all marks, which the early returns of the computations use.
    company.db().exec(QStringLiteral("update %1 set selectat = coalesce(id = any($1::integer[]), false)")
                          .arg(company.table(QStringLiteral("sectii"))),
                      {zv::db::integerArray(incluse)});
}

SumeCard CitesteSumeCard(const zv::core::Company &company, const QList<qint64> &sectii)
{
    // An aggregate without group by yields exactly one row, so row 0 exists even when there are no
    // payments; its sums are then null and dec() covers them. The section is the one in the
    // employee's personal record, not one taken from a payroll row.
    const PgResult r = company.db().exec(
        QStringLiteral("select sum(cont.sumalichidare), sum(cont.sumaavans), sum(cont.sumaprima), sum(cont.sumasal13),"
                       " sum(cont.sumastimulent) from %1 as cont join %2 as pers on pers.id = cont.idpers"
                       " where cont.luna = $1 and cont.anul = $2 and pers.idsectie = any($3::integer[])")
            .arg(company.table(QStringLiteral("conturilabanci")), company.table(QStringLiteral("personal"))),
        {company.luna(), company.anul(), zv::db::integerArray(sectii)});
    return {dec(r, 0, 0), dec(r, 0, 1), dec(r, 0, 2), dec(r, 0, 3), dec(r, 0, 4)};
}

TotaluriConventii CitesteConventii(const zv::core::Company &company)
{
    const PgResult r = company.db().exec(
        QStringLiteral("select count(idpers), sum(somaj), sum(cas), sum(cass), sum(impozit) from %1($1, $2)")
            .arg(company.table(QStringLiteral("calcul_stat_dda"))),
        {company.luna(), company.anul()});
    // A count is never null, so it is read directly, while the sums are null when there are no
    // contracts and go through dec().
    return {r.text(0, 0).toLongLong(), dec(r, 0, 1), dec(r, 0, 2), dec(r, 0, 3), dec(r, 0, 4)};
}

QList<RetinereDeVirat> RetineriDeVirat(const zv::core::Company &company, std::optional<qint64> idCentru)
{
    // No centre is passed as 0, so the database function cannot tell a centre with id 0 from none.
    const PgResult r = company.db().exec(
        QStringLiteral("select denumire, suma from %1($1, $2, 0, $3)")
            .arg(company.table(QStringLiteral("calcul_total_retinere_viramente"))),
        {company.luna(), company.anul(), idCentru.value_or(0)});
    QList<RetinereDeVirat> l;
    for (int i = 0; i < r.rowCount(); ++i)
        l.append({r.text(i, 0), dec(r, i, 1)});
    return l;
}

std::optional<RezultatViramente> CalculeazaViramente(const zv::core::Company &company, const CerereViramente &cerere,
                                                     const std::function<void(int facut, int total)> &intreSectii)
{
    RezultatViramente rez;
    rez.parametri = CitesteParametriViramente(company);
    if (rez.parametri.zileLucratoare == 0) {
        // The marks are cleared on this path too; otherwise the table would still show the
        // sections of an earlier run although nothing was computed.
        MarcheazaSectii(company, {});
        return std::nullopt;
    }
    StareViramente &s = rez.stare;
    s.an = company.anul();
    s.luna = company.luna();
    // The selection keeps incluse and tipuri in step: the type at index i belongs to the section
    // at index i, which the loop below depends on.
    s.selectie = SelecteazaSectii(CitesteSectiiViramente(company), cerere.bife);
    // one statement clears the marks of the last run and sets this run's
    MarcheazaSectii(company, s.selectie.incluse);
    // Each section's rows are read apart, or, when a good part of the sections is included, the
    // company's in one read (the pay sheet's passes cost nearly as much for one section as for
    // all), taken section by section in the same order.
    const bool oSinguraCitire = s.selectie.incluse.size() > 1 && s.selectie.incluse.size() * 4 >= s.selectie.listate;
    // The single read applies from a quarter of the listed sections upwards: with 20 listed, 5
    // included give 5 * 4 = 20 and share one read, while 4 give 16 and are read one by one. A lone
    // section always gets its own read.
    QHash<qint64, QList<RandViramente>> peSectii;
    // Appending keeps the order of the query inside each section. Rows of sections that are not
    // included land in the hash as well, but are never looked up.
    if (oSinguraCitire)
        for (const RandViramente &r : RanduriSectie(company, 0, cerere.ordonare))
            peSectii[r.idsectie].append(r);
    for (int i = 0; i < s.selectie.incluse.size(); ++i) {
        // The callback gets the number of sections already finished, so with 3 sections it sees 0,
        // 1 and 2 and never 3. With the single read, the query has already run before the first
        // call.
        if (intreSectii)
            intreSectii(i, int(s.selectie.incluse.size()));
        const qint64 id = s.selectie.incluse.at(i);
        // A section without payroll rows gives an empty list from value() and simply adds nothing.
        const QList<RandViramente> randuri = oSinguraCitire ? peSectii.value(id) : RanduriSectie(company, id, cerere.ordonare);
        for (const RandViramente &r : randuri) {
            // The cost centre is filtered here, not in the query, so the sections stay marked even
            // if none of their rows belongs to the centre.
            if (cerere.centruCost && r.idCentruCost != cerere.centruCost)
                continue;
            AcumuleazaRand(s, r, s.selectie.tipuri.at(i), rez.parametri);
        }
    }
    // Runs once, after the last row, because it works from the totals that AcumuleazaRand gathered
    // in s.
    CalculeazaSume(s, rez.parametri);
    return rez;
}

std::optional<RezultatDiminuari> CalculeazaDiminuarile(const zv::core::Company &company, const QList<bool> &bife, bool ordonare)
{
    RezultatDiminuari rez;
    rez.parametri = CitesteParametriViramente(company);
    if (rez.parametri.zileLucratoare == 0) {
        MarcheazaSectii(company, {});
        return std::nullopt;
    }
    // From here the steps match CalculeazaViramente, but the rows are always read section by
    // section, with no cost centre filter and no progress callback.
    const SelectieSectii sel = SelecteazaSectii(CitesteSectiiViramente(company), bife);
    MarcheazaSectii(company, sel.incluse);
    for (qint64 id : sel.incluse)
        for (const RandViramente &r : RanduriSectie(company, id, ordonare))
            AcumuleazaDiminuare(rez.diminuari, r);
    // Needs the totals of all the sections, so it stays after the loop.
    CalculeazaDiminuari(rez.diminuari, rez.parametri);
    return rez;
}

} // namespace zv::budget
