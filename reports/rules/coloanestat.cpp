/*
 * Builds the cell lists of four payroll layouts: the statement, the payslip, the summary and the
 * grand total. Each function first appends the fixed cells of its layout and then adapts some of
 * them, found by key, to the month's options. All four look at `tipsalarizare`, and the statement
 * and the payslip also read further options. The changes run in order and a later one overrides an
 * earlier one. They work through references into the list, so every cell must be appended before
 * the first reference is taken.
 */
#include "coloanestat.h"

namespace zv::reports {

namespace {

// Gives the cell and its header the same caption; a cell whose header differs sets `titluAntet`
// afterwards. Fields not set here keep the defaults of `Celula`.
Celula c(const char *cheie, const QString &titlu, const QStringList &campuri)
{
    Celula x;
    x.cheie = QString::fromLatin1(cheie);
    x.titlu = titlu;
    x.titluAntet = titlu;
    x.campuri = campuri;
    return x;
}

// A cell of two values, the one in `ore` and the amount in `camp`. Despite its name, `ore` also
// carries days, a percentage or a second amount in the layouts below.
Celula pereche(const char *cheie, const QString &titlu, const QString &ore, const QString &camp, bool totalOre)
{
    Celula x = c(cheie, titlu, {camp});
    x.ore = ore;
    x.oreVizibile = true;
    x.totalOre = totalOre;
    return x;
}

// The reference points into the list, so appending to the list afterwards may leave it dangling.
// For an unknown key it returns a shared blank cell, reset on every such call: changes written to
// it reach no layout, and a mistyped key gives no error.
Celula &dupa(QList<Celula> &l, const char *cheie)
{
    for (Celula &x : l)
        if (x.cheie == QLatin1String(cheie))
            return x;
    static Celula none;
    none = Celula();
    return none;
}

// Replaces both captions, so a header that must differ has to be set after this call.
void titlu(Celula &x, const QString &t)
{
    x.titlu = t;
    x.titluAntet = t;
}


// The columns of the cell for granted bonuses, kept in one place because all four layouts have
// that cell.
QStringList primeAcordate()
{
    return {QStringLiteral("primaneta"), QStringLiteral("stimulente_nete"), QStringLiteral("primavacantaacordata"),
            QStringLiteral("salariul13net")};
}

} // namespace

// The pointer leads into `celule`, so the list must outlive it. A missing key gives null, where
// `dupa` gives a blank cell.
const Celula *CelulaDupaCheie(const QList<Celula> &celule, const QString &cheie)
{
    for (const Celula &x : celule)
        if (x.cheie == cheie)
            return &x;
    return nullptr;
}

// The numbered steps after the cells depend on their order. For type 2 with both
// `captiiLegiBugetari` and `diminuari` set, "b6r3" first becomes "Dimin. L118(25%)" and then
// "Diminuari", while "b6r4" keeps "MajorareL285(15%)" and gets the column `suma_majorare_15`.
QList<Celula> CeluleStat(const OptiuniLuna &o)
{
    // The layout's cells (design state).
    QList<Celula> l;
    // This cell shares its key with the payslip's. Type 1 turns it into the hourly-pay hours
    // further down.
    Celula stp = c("c2r6", QStringLiteral("[STP]"), {QStringLiteral("orestopproductie")});
    l << stp;
    // The keys give the block and the row, here block 2, rows 1 to 5. The steps below find cells
    // by these texts, so a renamed key must change there too.
    l << c("b2r1", QStringLiteral("Sal. incadrare"), {QStringLiteral("tarifar")})
      << c("b2r2", QStringLiteral("Sal. lucrat"), {QStringLiteral("seflucrat")})
      << c("b2r3", QStringLiteral("Sal baza"), {QStringLiteral("salbazalucrat")})
      << c("b2r4", QStringLiteral("Suma suplim."), {QStringLiteral("sumaoresuplim")})
      << pereche("b2r5", QStringLiteral("Ore/suma S/D"), QStringLiteral("oresd"), QStringLiteral("sumaoresd"), false);
    l << c("b3r1", QStringLiteral("Suma noapte"), {QStringLiteral("sumanoapte")})
      << c("b3r2", QStringLiteral("Prima"), {QStringLiteral("primabruta")})
      << c("b3r3", QStringLiteral("Salariul 13"), {QStringLiteral("salariul13")})
      << pereche("b3r4", QStringLiteral("Stop prod."), QStringLiteral("oregarda1"), QStringLiteral("sumastopproducetie"),
                 false);
    // Built as a pair, but its first value is hidden at the start. Types 1 and 2 show it again
    // with their own column, and the other types leave it hidden.
    Celula acord = pereche("b3r5", QStringLiteral("Acord"), QStringLiteral("orecumul"), QStringLiteral("sumaacord"), false);
    acord.oreVizibile = false;
    l << acord;
    l << c("b4r1", QStringLiteral("Suma CO"), {QStringLiteral("sumaco")})
      << c("b4r2", QStringLiteral("Suma CMU"), {QStringLiteral("suma_cmu"), QStringLiteral("suma_cmru")})
      << c("b4r3", QStringLiteral("Suma CMA"), {QStringLiteral("suma_cma")})
      << c("b4r4", QStringLiteral("Suma CML"), {QStringLiteral("suma_cml")})
      << c("b4r5", QStringLiteral("Acc. munca"), {QStringLiteral("suma_cmr")});
    Celula dr = c("b5r1", QStringLiteral("Drepturi brute gratuitati"),
                  {QStringLiteral("drepturibrute"), QStringLiteral("gratuitati")});
    dr.marime = 6;
    Celula comp = c("b5r2", QStringLiteral("Compensatii"), {QStringLiteral("sporuri2")});
    comp.marime = 8;
    // The cell's caption and the header's differ here, so `titluAntet` is replaced after `c` has
    // made them equal.
    Celula dif = c("b5r5", QStringLiteral("Dif./tich.cadou"), {QStringLiteral("diferente")});
    dif.titluAntet = QStringLiteral("Diferente");
    l << dr << comp << c("b5r3", QStringLiteral("Sporuri"), {QStringLiteral("sporuri1")})
      << c("b5r4", QStringLiteral("Prima vacanta"), {QStringLiteral("primavacanta")}) << dif;
    Celula pen = c("b6r3", QStringLiteral("Penalizari"), {QStringLiteral("penalizari_suma")});
    pen.marime = 7;
    Celula ca = c("b6r4", QStringLiteral("Indemn. CA"), {QStringLiteral("prima8")});
    ca.marime = 7;
    l << c("b6r1", QStringLiteral("Dif.diurna"), {QStringLiteral("diferentediurna")})
      << c("b6r2", QStringLiteral("Ajutoare"), {QStringLiteral("ajutordeces"), QStringLiteral("ajutorunitate")}) << pen
      << ca << c("b6r5", QStringLiteral("Part.profit"), {QStringLiteral("participarelaprofit")});
    // The first value here is an amount, the employees' gift vouchers, and the second the column
    // `tichete_cadou`. The last argument sets `totalOre`, as it does for the pair "b7r3" below;
    // the hour pairs above pass false.
    Celula tc = pereche("b7r1", QStringLiteral("T.cadou salariat/copil"), QStringLiteral("tichete_cadou_salariati"),
                        QStringLiteral("tichete_cadou"), true);
    tc.marime = 6;
    // The first value is a number of days, `zile_st`, beside the amount `suma_st`.
    Celula st = pereche("b7r3", QStringLiteral("Somaj tehnic z/s"), QStringLiteral("zile_st"), QStringLiteral("suma_st"),
                        true);
    st.marime = 7;
    // The gross income takes three fields here and in the payslip, but two in the summary and the
    // grand total. The third, `suma_st!cs_st`, is not a plain column name and must be passed on
    // exactly as written.
    l << tc << c("b7r2", QStringLiteral("Salariul brut"), {QStringLiteral("salbrut")}) << st
      << c("b7r4", QStringLiteral("Stimulente"), {QStringLiteral("stimulente")})
      << c("b7r5", QStringLiteral("Venit brut"),
           {QStringLiteral("salbrut"), QStringLiteral("stimulente"), QStringLiteral("suma_st!cs_st")});
    Celula vt = c("b8r5", QStringLiteral("Valoare tichete"), {QStringLiteral("valoare_tichete")});
    vt.marime = 7;
    vt.bold = true;
    l << c("b8r1", QStringLiteral("Ajutor somaj"), {QStringLiteral("somaj")})
      << c("b8r2", QStringLiteral("CAS"), {QStringLiteral("cas")}) << c("b8r3", QStringLiteral("CASS"), {QStringLiteral("cass")})
      << c("b8r4", QStringLiteral("Pensie ocup."), {QStringLiteral("pensieocupationala")}) << vt;
    l << c("b9r1", QStringLiteral("Venit net"), {QStringLiteral("venitnet")})
      << c("b9r2", QStringLiteral("Ded.impozit"), {QStringLiteral("deducere")})
      << c("b9r3", QStringLiteral("Ven.de baza"), {QStringLiteral("venitdebaza")})
      << c("b9r4", QStringLiteral("Impozit"), {QStringLiteral("impozit")})
      << c("b9r5", QStringLiteral("Sal. net"), {QStringLiteral("salnet")});
    Celula pa = c("b10r3", QStringLiteral("Prime+stimu. acordate"), primeAcordate());
    pa.marime = 8;
    Celula dn = c("b10r4", QStringLiteral("Drepturi nete"), {QStringLiteral("drnete")});
    dn.marime = 8;
    l << c("b10r1", QStringLiteral("Avans"), {QStringLiteral("avans")})
      << c("b10r2", QStringLiteral("Avans CO"), {QStringLiteral("avansco")}) << pa << dn
      << c("b10r5", QStringLiteral("Retineri"), {QStringLiteral("retineri")});
    // The two debit cells are in every list; the last step decides whether they are visible.
    Celula d1 = c("b11r1", QStringLiteral("Debit luna prec."), {QStringLiteral("debit_anterior")});
    d1.marime = 6;
    Celula d2 = c("b11r2", QStringLiteral("Debit urm. luna "), {QStringLiteral("debit_urmator")});
    d2.marime = 6;
    l << d1 << d2 << c("b11r3", QStringLiteral("CARD"), {QStringLiteral("cardlichidare")})
      << c("b11r4", QStringLiteral("Rest plata"), {QStringLiteral("restplata")});

    // Type 0 is left out of the public-pay captions even when the option is set.
    const int tip = o.tipsalarizare;
    // 1. The penalty captions of block 6 in the months of the public-pay laws.
    if (tip != 0 && o.captiiLegiBugetari) {
        titlu(dupa(l, "b6r3"), QStringLiteral("Dimin. L118(25%)"));
        titlu(dupa(l, "b6r4"), QStringLiteral("MajorareL285(15%)"));
    }
    // 4. diminuari wins over step 1 for the third row.
    if (o.diminuari)
        titlu(dupa(l, "b6r3"), QStringLiteral("Diminuari"));
    // 5. Defaults of the kind-dependent columns.
    titlu(dupa(l, "b2r1"), QStringLiteral("Sal.incadrare"));
    // Hidden for all types first; the condition after the switch shows it again for types 1, 2, 4
    // and 6.
    dupa(l, "b5r2").vizibil = false;
    // 6. By salary type.
    Celula &r4 = dupa(l, "b3r4");
    // These references stay good to the end of the function because no cell is appended after this
    // point.
    Celula &r5 = dupa(l, "b3r5");
    Celula &cod = dupa(l, "c2r6");
    // Hides the first value but leaves its column name in place, so a cell changed this way still
    // holds the old name in `ore`.
    const auto faraHore = [](Celula &x) { x.oreVizibile = false; };
    switch (tip) {
    // States both cells in full although the layout nearly has them. What really changes is that
    // "b3r4" loses the visible first value its pair started with.
    case 0:
        titlu(r4, QStringLiteral("Stop prod."));
        r4.campuri = {QStringLiteral("sumastopproducetie")};
        faraHore(r4);
        titlu(r5, QStringLiteral("Acord"));
        r5.campuri = {QStringLiteral("sumaacord")};
        faraHore(r5);
        break;
    // The hourly-pay type: "b3r4" shows hours and amount of `oreplora` and `sumaplora`, and "b3r5"
    // those of the cumul. These are columns that `ScrieTotalAlteSume` fills, apart from
    // `orecumul`.
    case 1:
        titlu(r4, QStringLiteral("Suma pl.ora"));
        // The code cell changes caption and column together, so that the printed mark matches its
        // hours.
        titlu(cod, QStringLiteral("[PLO]"));
        cod.campuri = {QStringLiteral("oreplora")};
        r4.campuri = {QStringLiteral("sumaplora")};
        r4.ore = QStringLiteral("oreplora");
        r4.oreVizibile = true;
        titlu(r5, QStringLiteral("Ore/sum cumul"));
        r5.campuri = {QStringLiteral("sumacumul")};
        r5.ore = QStringLiteral("orecumul");
        r5.oreVizibile = true;
        // Overrides the caption set in step 5 for all types, so it has to come later than that
        // step.
        titlu(dupa(l, "b2r1"), QStringLiteral("Sal.grila"));
        dupa(l, "b2r2").vizibil = false;
        break;
    // Both cells become on-call duty pairs. The hours of "b3r5" must be made visible here, since
    // the layout hides them.
    case 2:
        titlu(r4, QStringLiteral("Garda1 O/S"));
        r4.campuri = {QStringLiteral("sumagarda1")};
        r4.ore = QStringLiteral("oregarda1");
        r4.oreVizibile = true;
        titlu(r5, QStringLiteral("Garda2 O/S"));
        r5.campuri = {QStringLiteral("sumagarda2")};
        r5.ore = QStringLiteral("oregarda2");
        r5.oreVizibile = true;
        break;
    // Only the caption changes; the amount is still `sumaacord` and its first value stays hidden
    // as in the layout.
    case 4:
        titlu(r5, QStringLiteral("Dif.minim ec."));
        break;
    // The type financed from two sources: `sumaplora` holds the own funds and `sumacumul` the
    // budget's contribution. Both print as plain amounts, so the first value and the bar are
    // switched off. The braces confine `b5`; without them the jump to `default` would cross its
    // initialization and not compile.
    case 7: {
        titlu(r4, QStringLiteral("Fonduri proprii"));
        r4.campuri = {QStringLiteral("sumaplora")};
        faraHore(r4);
        r4.barVizibila = false;
        titlu(r5, QStringLiteral("Contr.buget"));
        r5.campuri = {QStringLiteral("sumacumul")};
        faraHore(r5);
        r5.barVizibila = false;
        // The cell of gross rights is reused for the total of own funds, so in this type the
        // statement has no cell for `drepturibrute` and `gratuitati`.
        Celula &b5 = dupa(l, "b5r1");
        titlu(b5, QStringLiteral("Total fd.prorpii"));
        b5.campuri = {QStringLiteral("sumaplora"), QStringLiteral("sporuri1")};
        b5.marime = 8;
        b5.bold = true;
        break;
    }
    // The remaining types, such as 3, 5 and 6, keep the layout's cells.
    default:
        break;
    }
    // Type 6 has no case in the switch but belongs to this group. For "b6r4" just the column is
    // replaced here; its caption was settled in step 1.
    if (tip == 1 || tip == 2 || tip == 4 || tip == 6) {
        dupa(l, "b5r2").vizibil = true;
        dupa(l, "b6r4").campuri = {QStringLiteral("suma_majorare_15")};
    }
    // 8. The debit columns.
    dupa(l, "b11r1").vizibil = o.restplataPozitiv;
    // Both debit cells follow the same option, so they appear or vanish together.
    dupa(l, "b11r2").vizibil = o.restplataPozitiv;
    return l;
}

// Follows the statement's scheme with longer columns and some cells merged: "f2r7" joins two
// bonuses and "f2r13" two kinds of sick leave that the statement prints apart. The code cell
// "c2r6" comes first, and the number after "r" gives the row, up to 16 in the last column.
QList<Celula> CeluleFluturas(const OptiuniLuna &o)
{
    QList<Celula> l;
    l << c("c2r6", QStringLiteral("[STP]"), {QStringLiteral("orestopproductie")});
    l << c("f2r1", QStringLiteral("Sal. incadrare"), {QStringLiteral("tarifar")})
      << c("f2r2", QStringLiteral("Sal. lucrat"), {QStringLiteral("seflucrat")})
      << c("f2r3", QStringLiteral("Sal baza"), {QStringLiteral("salbazalucrat")})
      << c("f2r4", QStringLiteral("Suma suplim."), {QStringLiteral("sumaoresuplim")})
      << c("f2r5", QStringLiteral("Suma ore SD"), {QStringLiteral("sumaoresd")})
      << c("f2r6", QStringLiteral("Suma noapte"), {QStringLiteral("sumanoapte")})
      << c("f2r7", QStringLiteral("Prime"), {QStringLiteral("primabruta"), QStringLiteral("primavacanta")})
      << c("f2r8", QStringLiteral("Salariul 13"), {QStringLiteral("salariul13")})
      << pereche("f2r9", QStringLiteral("Stop prod."), QStringLiteral("oregarda2"), QStringLiteral("sumastopproducetie"), false)
      << pereche("f2r10", QStringLiteral("Acord"), QStringLiteral("orecumul"), QStringLiteral("sumaacord"), false)
      << c("f2r11", QStringLiteral("Suma CO"), {QStringLiteral("sumaco")})
      << c("f2r12", QStringLiteral("Suma CMU"), {QStringLiteral("suma_cmu"), QStringLiteral("suma_cmru")})
      << c("f2r13", QStringLiteral("Suma CMA"), {QStringLiteral("suma_cma"), QStringLiteral("suma_cmr")})
      << c("f2r14", QStringLiteral("Suma CML"), {QStringLiteral("suma_cml")});
    // Both are pairs, and they start without the text in `bara`. The cases below change caption,
    // column and hours but not `bara`, so it stays empty for each type.
    for (const char *k : {"f2r9", "f2r10"}) {
        dupa(l, k).bara = QString();
    }
    // The first value is a percentage, so `bara` becomes "%". For 10 percent the cell holds 10 in
    // `ore` and the amount withheld in `campuri`.
    Celula pen = pereche("f3r9", QStringLiteral("Penalizari"), QStringLiteral("penalizari_procent"),
                         QStringLiteral("penalizari_suma"), false);
    pen.bara = QStringLiteral("%");
    // The increase has a cell of its own here, while the statement puts it in place of "b6r4" for
    // certain types. That is why no case below has to touch it.
    Celula maj = pereche("f3r10", QStringLiteral("Majorari"), QStringLiteral("majorare_15"),
                         QStringLiteral("suma_majorare_15"), false);
    maj.bara = QStringLiteral("%");
    Celula vb = c("f3r15", QStringLiteral("Venit brut"),
                  {QStringLiteral("salbrut"), QStringLiteral("stimulente"), QStringLiteral("suma_st!cs_st")});
    vb.bold = true;
    // Days and amount as in the statement, but with an empty `bara`.
    Celula stz = pereche("f3r12", QStringLiteral("Som.tehnic zile/suma"), QStringLiteral("zile_st"),
                         QStringLiteral("suma_st"), true);
    stz.bara = QString();
    // Appended in row order, with the prepared cells slipped in at their places. Gift vouchers are
    // one cell over both columns here, not a pair, and "f3r8" joins the gross rights with the
    // differences.
    l << c("f3r1", QStringLiteral("Compensatii"), {QStringLiteral("sporuri2")})
      << c("f3r2", QStringLiteral("Sporuri"), {QStringLiteral("sporuri1")})
      << c("f3r3", QStringLiteral("Gratuitati"), {QStringLiteral("gratuitati")})
      << c("f3r4", QStringLiteral("Ajutoare"), {QStringLiteral("ajutordeces"), QStringLiteral("ajutorunitate")})
      << c("f3r5", QStringLiteral("Dif.diurna"), {QStringLiteral("diferentediurna")})
      << c("f3r6", QStringLiteral("Part.prof."), {QStringLiteral("participarelaprofit")})
      << c("f3r7", QStringLiteral("Indemn.CA"), {QStringLiteral("prima8")})
      << c("f3r8", QStringLiteral("Dif.+alte drepturi brute"), {QStringLiteral("drepturibrute"), QStringLiteral("diferente")})
      << pen << maj
      << c("f3r11", QStringLiteral("Tichete cadou"), {QStringLiteral("tichete_cadou"), QStringLiteral("tichete_cadou_salariati")})
      << stz << c("f3r13", QStringLiteral("Salariul brut"), {QStringLiteral("salbrut")})
      << c("f3r14", QStringLiteral("Stimulente"), {QStringLiteral("stimulente")}) << vb;
    // The net pay, like the gross income and the remaining pay, is made bold, which needs a named
    // cell before the list is filled.
    Celula net = c("f4r10", QStringLiteral("Sal. net"), {QStringLiteral("salnet")});
    net.bold = true;
    Celula dn = c("f4r13", QStringLiteral("Drepturi nete"), {QStringLiteral("drnete")});
    dn.marime = 8;
    Celula rp = c("f4r16", QStringLiteral("Rest plata"), {QStringLiteral("restplata")});
    rp.bold = true;
    // The two advances, `avans` and `avansco`, share the cell "f4r11"; the other three layouts
    // give each its own.
    l << c("f4r1", QStringLiteral("Ajutor somaj"), {QStringLiteral("somaj")})
      << c("f4r2", QStringLiteral("CAS"), {QStringLiteral("cas")}) << c("f4r3", QStringLiteral("CASS"), {QStringLiteral("cass")})
      << c("f4r4", QStringLiteral("Pensie ocup."), {QStringLiteral("pensieocupationala")})
      << c("f4r5", QStringLiteral("Valoare tichete"), {QStringLiteral("valoare_tichete")})
      << c("f4r6", QStringLiteral("Venit net"), {QStringLiteral("venitnet")})
      << c("f4r7", QStringLiteral("Ded.impozit"), {QStringLiteral("deducere")})
      << c("f4r8", QStringLiteral("Ven.de baza"), {QStringLiteral("venitdebaza")})
      << c("f4r9", QStringLiteral("Impozit"), {QStringLiteral("impozit")}) << net
      << c("f4r11", QStringLiteral("Avansuri"), {QStringLiteral("avans"), QStringLiteral("avansco")})
      << c("f4r12", QStringLiteral("Prime +stim. acordate"), primeAcordate()) << dn
      << c("f4r14", QStringLiteral("Retineri"), {QStringLiteral("retineri")})
      << c("f4r15", QStringLiteral("CARD"), {QStringLiteral("cardlichidare")}) << rp;

    const int tip = o.tipsalarizare;
    // 5. The penalty caption.
    Celula &p = dupa(l, "f3r9");
    // The second test runs after the first, so `diminuari` wins when both hold. Just the caption
    // changes, and the percentage and the amount keep their columns.
    if (tip != 0 && o.captiiLegiBugetari)
        titlu(p, QStringLiteral("Diminuari L118"));
    if (o.diminuari)
        titlu(p, QStringLiteral("Diminuari"));
    // 6. By salary type.
    Celula &i1 = dupa(l, "f2r9");
    // Taken after the last append, like `p` above, so that the list cannot move its cells under
    // them.
    Celula &i2 = dupa(l, "f2r10");
    Celula &cod = dupa(l, "c2r6");
    // An empty `ore` means an amount alone: it clears the column name and hides the first value in
    // one step. `{}` passed in the cases below is that empty text.
    const auto set = [](Celula &x, const QString &t, const QString &camp, const QString &ore) {
        titlu(x, t);
        x.campuri = {camp};
        x.ore = ore;
        x.oreVizibile = !ore.isEmpty();
    };
    switch (tip) {
    case 0:
        set(i1, QStringLiteral("Suma stop"), QStringLiteral("sumastopproducetie"), {});
        set(i2, QStringLiteral("Acord"), QStringLiteral("sumaacord"), {});
        break;
    // The hours of hourly pay appear in the code cell, so "f2r9" shows the amount alone; the cumul
    // has no such place and keeps its hours in "f2r10".
    case 1:
        titlu(cod, QStringLiteral("[PLO]"));
        cod.campuri = {QStringLiteral("oreplora")};
        set(i1, QStringLiteral("Suma pl.ora"), QStringLiteral("sumaplora"), {});
        set(i2, QStringLiteral("Suma cumul"), QStringLiteral("sumacumul"), QStringLiteral("orecumul"));
        break;
    // The duty hours stand beside their amounts, and the code cell is hidden.
    case 2:
        cod.vizibil = false;
        set(i1, QStringLiteral("Garda 1"), QStringLiteral("sumagarda1"), QStringLiteral("oregarda1"));
        set(i2, QStringLiteral("Garda2"), QStringLiteral("sumagarda2"), QStringLiteral("oregarda2"));
        break;
    // Does not go through `set`, so the first value, `orecumul`, stays visible as in the layout.
    case 4:
        titlu(i2, QStringLiteral("Dif.minim ec."));
        i2.campuri = {QStringLiteral("sumaacord")};
        break;
    // The total of own funds takes over the cell of `gratuitati`, which therefore has no cell on
    // this type's payslip. As in the statement, the braces are needed for the reference `g`.
    case 7: {
        cod.vizibil = false;
        set(i1, QStringLiteral("Fonduri prorpii"), QStringLiteral("sumaplora"), {});
        set(i2, QStringLiteral("Contr.buget"), QStringLiteral("sumacumul"), {});
        Celula &g = dupa(l, "f3r3");
        titlu(g, QStringLiteral("Total fd. prorprii"));
        g.campuri = {QStringLiteral("sumaplora"), QStringLiteral("sporuri1")};
        break;
    }
    // Types without a case keep both pairs as built, first values included.
    default:
        break;
    }
    // 7. Compensations only above type 0.
    dupa(l, "f3r1").vizibil = tip > 0;
    return l;
}

// Same amounts as the statement in eleven blocks, with keys starting with "g". Nearly all cells
// hold amounts without hours; "g7r5" is the one pair. Of the options it uses only the salary type.
QList<Celula> CeluleCentralizator(const OptiuniLuna &o)
{
    QList<Celula> l;
    l << c("g2r1", QStringLiteral("Sal. incadrare"), {QStringLiteral("tarifar")})
      << c("g2r2", QStringLiteral("Sal. lucrat"), {QStringLiteral("seflucrat")})
      << c("g2r3", QStringLiteral("Sal baza"), {QStringLiteral("salbazalucrat")})
      << c("g2r4", QStringLiteral("Suma suplim."), {QStringLiteral("sumaoresuplim")})
      << c("g2r5", QStringLiteral("Suma ore sd"), {QStringLiteral("sumaoresd")});
    l << c("g3r1", QStringLiteral("Suma noapte"), {QStringLiteral("sumanoapte")})
      << c("g3r2", QStringLiteral("Prima"), {QStringLiteral("primabruta")})
      << c("g3r3", QStringLiteral("Salariul 13"), {QStringLiteral("salariul13")})
      << c("g3r4", QStringLiteral("Stop prod."), {QStringLiteral("sumastopproducetie")})
      << c("g3r5", QStringLiteral("Acord"), {QStringLiteral("sumaacord")});
    l << c("g4r1", QStringLiteral("Suma CO"), {QStringLiteral("sumaco")})
      << c("g4r2", QStringLiteral("Suma CMU"), {QStringLiteral("suma_cmu"), QStringLiteral("suma_cmru")})
      << c("g4r3", QStringLiteral("Suma CMA"), {QStringLiteral("suma_cma")})
      << c("g4r4", QStringLiteral("Suma CML"), {QStringLiteral("suma_cml")})
      << c("g4r5", QStringLiteral("Suma CMR"), {QStringLiteral("suma_cmr")});
    // The caption names both columns because the cell joins them; type 7 gives the whole cell
    // another meaning below.
    Celula dr = c("g5r1", QStringLiteral("Drepturi brute+gratuitati"),
                  {QStringLiteral("drepturibrute"), QStringLiteral("gratuitati")});
    dr.marime = 6;
    Celula pv = c("g5r4", QStringLiteral("Prima vacanta"), {QStringLiteral("primavacanta")});
    pv.marime = 9;
    l << dr << c("g5r2", QStringLiteral("Compensatii"), {QStringLiteral("sporuri2")})
      << c("g5r3", QStringLiteral("Sporuri"), {QStringLiteral("sporuri1")}) << pv
      << c("g5r5", QStringLiteral("Diferente"), {QStringLiteral("diferente")});
    Celula ca = c("g6r5", QStringLiteral("Indemn.CA"), {QStringLiteral("prima8")});
    ca.marime = 9;
    l << c("g6r1", QStringLiteral("Ajutoare"), {QStringLiteral("ajutordeces"), QStringLiteral("ajutorunitate")})
      << c("g6r2", QStringLiteral("Part.profit"), {QStringLiteral("participarelaprofit")})
      << c("g6r3", QStringLiteral("Penalizari"), {QStringLiteral("penalizari_suma")})
      << c("g6r4", QStringLiteral("Dif.diurna"), {QStringLiteral("diferentediurna")}) << ca;
    // Keeps the days beside the amount and sets `totalOre`, like the same pair in the statement.
    Celula st = pereche("g7r5", QStringLiteral("Som.tehnic zile/suma"), QStringLiteral("zile_st"), QStringLiteral("suma_st"),
                        true);
    st.marime = 6;
    // Employees' and children's gift vouchers have separate cells here, where the statement pairs
    // them in one.
    l << c("g7r1", QStringLiteral("T.cadou(S)"), {QStringLiteral("tichete_cadou_salariati")})
      << c("g7r2", QStringLiteral("T.cadou(C)"), {QStringLiteral("tichete_cadou")})
      << c("g7r3", QStringLiteral("Salariul brut"), {QStringLiteral("salbrut")})
      << c("g7r4", QStringLiteral("Stimulente"), {QStringLiteral("stimulente")}) << st;
    // Takes the gross salary and the incentives; the technical unemployment amount stands apart,
    // in "g7r5" just before it.
    Celula vb = c("g8r1", QStringLiteral("Venit brut"), {QStringLiteral("salbrut"), QStringLiteral("stimulente")});
    vb.bold = true;
    l << vb << c("g8r2", QStringLiteral("Ajutor somaj"), {QStringLiteral("somaj")})
      << c("g8r3", QStringLiteral("CAS"), {QStringLiteral("cas")}) << c("g8r4", QStringLiteral("CASS"), {QStringLiteral("cass")})
      << c("g8r5", QStringLiteral("Pensie ocup."), {QStringLiteral("pensieocupationala")});
    Celula vt = c("g9r1", QStringLiteral("Valoare tichete"), {QStringLiteral("valoare_tichete")});
    vt.marime = 7;
    Celula vn = c("g9r2", QStringLiteral("Venit net"), {QStringLiteral("venitnet")});
    vn.bold = true;
    l << vt << vn << c("g9r3", QStringLiteral("Ded.impozit"), {QStringLiteral("deducere")})
      << c("g9r4", QStringLiteral("Ven.de baza"), {QStringLiteral("venitdebaza")})
      << c("g9r5", QStringLiteral("Impozit"), {QStringLiteral("impozit")});
    Celula sn = c("g10r1", QStringLiteral("Sal. net"), {QStringLiteral("salnet")});
    sn.bold = true;
    Celula ps = c("g10r4", QStringLiteral("Prime+stim."), primeAcordate());
    ps.marime = 8;
    Celula dn = c("g10r5", QStringLiteral("Drepturi nete"), {QStringLiteral("drnete")});
    dn.marime = 8;
    l << sn << c("g10r2", QStringLiteral("Avans"), {QStringLiteral("avans")})
      << c("g10r3", QStringLiteral("Avans CO"), {QStringLiteral("avansco")}) << ps << dn;
    l << c("g11r1", QStringLiteral("Retineri"), {QStringLiteral("retineri")})
      << c("g11r2", QStringLiteral("CARD"), {QStringLiteral("cardlichidare")})
      << c("g11r3", QStringLiteral("Rest plata"), {QStringLiteral("restplata")});

    // All cells are in the list by now, so the three references hold while the switch edits them.
    Celula &r4 = dupa(l, "g3r4");
    Celula &r5 = dupa(l, "g3r5");
    Celula &r65 = dupa(l, "g6r5");
    // Replaces caption and column and has no part for hours, since these cells have none.
    const auto set = [](Celula &x, const QString &t, const QString &camp) {
        titlu(x, t);
        x.campuri = {camp};
    };
    switch (o.tipsalarizare) {
    case 0:
        set(r4, QStringLiteral("Stop prod."), QStringLiteral("sumastopproducetie"));
        set(r5, QStringLiteral("Acord"), QStringLiteral("sumaacord"));
        set(r65, QStringLiteral("Indemn.CA"), QStringLiteral("prima8"));
        break;
    // Types 1, 2 and 4 reuse "g6r5" for the increase, with caption and column changed together;
    // type 0 and the types without a case show `prima8` there.
    case 1:
        set(r4, QStringLiteral("Plata cu ora"), QStringLiteral("sumaplora"));
        set(r5, QStringLiteral("Cumul"), QStringLiteral("sumacumul"));
        set(r65, QStringLiteral("Majorare L285"), QStringLiteral("suma_majorare_15"));
        break;
    case 2:
        set(r4, QStringLiteral("Garda 1"), QStringLiteral("sumagarda1"));
        set(r5, QStringLiteral("Garda 2"), QStringLiteral("sumagarda2"));
        set(r65, QStringLiteral("Majorare L285"), QStringLiteral("suma_majorare_15"));
        break;
    // The first cell keeps "Stop prod." and the second just a new caption over the same
    // `sumaacord`.
    case 4:
        titlu(r5, QStringLiteral("Dif.minim.ec"));
        set(r65, QStringLiteral("Majorare L285"), QStringLiteral("suma_majorare_15"));
        break;
    case 7: {
        set(r4, QStringLiteral("Fonduri prorprii"), QStringLiteral("sumaplora"));
        // Has to follow `set`, which writes both captions; set earlier, the header's own text
        // would be lost.
        r4.titluAntet = QStringLiteral("Fonduri prorpii");
        set(r5, QStringLiteral("Contr.buget"), QStringLiteral("sumacumul"));
        // The captions are assigned one by one because the cell's and the header's differ. The
        // columns are the same two as in the statement's total of own funds, and the braces are
        // again required by the reference.
        Celula &g = dupa(l, "g5r1");
        g.titlu = QStringLiteral("Total fd. propr.");
        g.titluAntet = QStringLiteral("Total fd. prorp.");
        g.campuri = {QStringLiteral("sumaplora"), QStringLiteral("sporuri1")};
        g.marime = 8;
        g.bold = true;
        break;
    }
    default:
        break;
    }
    // For type 0 the cell stays in the list and is merely hidden, so a search by key still finds
    // it.
    dupa(l, "g5r2").vizibil = o.tipsalarizare > 0;
    return l;
}

// The closing totals, with keys starting with "k". This is the one layout with a cell for
// `debit_impozit`. It hides nothing: compensations and both debits stay visible whatever the type
// and `restplataPozitiv` say.
QList<Celula> CeluleTotalGeneral(const OptiuniLuna &o)
{
    QList<Celula> l;
    Celula sd = c("k1r5", QStringLiteral("Ore/suma S/D"), {QStringLiteral("sumaoresd")});
    sd.marime = 9;
    // `sd` is prepared above because its `marime` must be set before the cell is copied into the
    // list; a later change to the variable would not reach the list.
    l << c("k1r1", QStringLiteral("Sal. incadrare"), {QStringLiteral("tarifar")})
      << c("k1r2", QStringLiteral("Sal. lucrat"), {QStringLiteral("seflucrat")})
      << c("k1r3", QStringLiteral("Sal baza"), {QStringLiteral("salbazalucrat")})
      << c("k1r4", QStringLiteral("Suma suplim."), {QStringLiteral("sumaoresuplim")}) << sd;
    l << c("k2r1", QStringLiteral("Suma noapte"), {QStringLiteral("sumanoapte")})
      << c("k2r2", QStringLiteral("Prima"), {QStringLiteral("primabruta")})
      << c("k2r3", QStringLiteral("Salariul 13"), {QStringLiteral("salariul13")})
      << c("k2r4", QStringLiteral("Stop prod."), {QStringLiteral("sumastopproducetie")})
      << c("k2r5", QStringLiteral("Acord"), {QStringLiteral("sumaacord")});
    l << c("k3r1", QStringLiteral("Suma CO"), {QStringLiteral("sumaco")})
      << c("k3r2", QStringLiteral("Suma CMU"), {QStringLiteral("suma_cmu"), QStringLiteral("suma_cmru")})
      << c("k3r3", QStringLiteral("Suma CMA"), {QStringLiteral("suma_cma")})
      << c("k3r4", QStringLiteral("Suma CML"), {QStringLiteral("suma_cml")})
      << c("k3r5", QStringLiteral("Acc. munca"), {QStringLiteral("suma_cmr")});
    Celula pv = c("k4r4", QStringLiteral("Prima vacanta"), {QStringLiteral("primavacanta")});
    pv.marime = 9;
    // `sporuri1` and `sporuri2` are captioned as permanent and non-permanent here, while the other
    // layouts call them "Sporuri" and "Compensatii".
    l << c("k4r1", QStringLiteral("Drepturi brute"), {QStringLiteral("drepturibrute")})
      << c("k4r2", QStringLiteral("Sporuri perm."), {QStringLiteral("sporuri1")})
      << c("k4r3", QStringLiteral("Sporuri nep."), {QStringLiteral("sporuri2")}) << pv
      << c("k4r5", QStringLiteral("Diferente"), {QStringLiteral("diferente")});
    l << c("k5r1", QStringLiteral("Dif.diurna"), {QStringLiteral("diferentediurna")})
      << c("k5r2", QStringLiteral("Ajutoare"), {QStringLiteral("ajutordeces"), QStringLiteral("ajutorunitate")})
      << c("k5r3", QStringLiteral("Penalizari"), {QStringLiteral("penalizari_suma")})
      << c("k5r4", QStringLiteral("Indemn. CA"), {QStringLiteral("prima8")})
      << c("k5r5", QStringLiteral("Part.profit"), {QStringLiteral("participarelaprofit")});
    // One of the two pairs in this layout; both set `totalOre`, so a first value is carried in
    // addition to the amount.
    Celula tc = pereche("k6r1", QStringLiteral("T.cadou salariat/copil"), QStringLiteral("tichete_cadou_salariati"),
                        QStringLiteral("tichete_cadou"), true);
    tc.marime = 6;
    Celula st = pereche("k6r3", QStringLiteral("Somaj tehnic z/s"), QStringLiteral("zile_st"), QStringLiteral("suma_st"),
                        true);
    st.marime = 7;
    l << tc << c("k6r2", QStringLiteral("Salariul brut"), {QStringLiteral("salbrut")}) << st
      << c("k6r4", QStringLiteral("Stimulente"), {QStringLiteral("stimulente")})
      << c("k6r5", QStringLiteral("Venit brut"), {QStringLiteral("salbrut"), QStringLiteral("stimulente")});
    l << c("k7r1", QStringLiteral("Ajutor somaj"), {QStringLiteral("somaj")})
      << c("k7r2", QStringLiteral("CAS"), {QStringLiteral("cas")}) << c("k7r3", QStringLiteral("CASS"), {QStringLiteral("cass")})
      << c("k7r4", QStringLiteral("Pensie ocup."), {QStringLiteral("pensieocupationala")})
      << c("k7r5", QStringLiteral("Venit net"), {QStringLiteral("venitnet")});
    l << c("k8r1", QStringLiteral("Ded.impozit"), {QStringLiteral("deducere")})
      << c("k8r2", QStringLiteral("Ven.de baza"), {QStringLiteral("venitdebaza")})
      << c("k8r3", QStringLiteral("Debit imp."), {QStringLiteral("debit_impozit")})
      << c("k8r4", QStringLiteral("Impozit"), {QStringLiteral("impozit")})
      << c("k8r5", QStringLiteral("Sal. net"), {QStringLiteral("salnet")});
    Celula pa = c("k9r3", QStringLiteral("Prime+stimu. acordate"), primeAcordate());
    pa.marime = 8;
    Celula dn = c("k9r4", QStringLiteral("Drepturi nete"), {QStringLiteral("drnete")});
    dn.marime = 8;
    l << c("k9r1", QStringLiteral("Avans"), {QStringLiteral("avans")})
      << c("k9r2", QStringLiteral("Avans CO"), {QStringLiteral("avansco")}) << pa << dn
      << c("k9r5", QStringLiteral("Retineri"), {QStringLiteral("retineri")});
    Celula d1 = c("k10r1", QStringLiteral("Debit luna prec."), {QStringLiteral("debit_anterior")});
    d1.marime = 8;
    Celula d2 = c("k10r2", QStringLiteral("Debit luna urm."), {QStringLiteral("debit_urmator")});
    d2.marime = 8;
    l << d1 << d2 << c("k10r3", QStringLiteral("CARD"), {QStringLiteral("cardlichidare")})
      << c("k10r4", QStringLiteral("Rest plata"), {QStringLiteral("restplata")});

    // Taken after the last append. Just these two cells depend on the salary type, the same two
    // amounts that change in the other layouts.
    Celula &r4 = dupa(l, "k2r4");
    Celula &r5 = dupa(l, "k2r5");
    // Changes caption and column only. For type 2 "k2r4" goes from "Stop prod." over
    // `sumastopproducetie` to "Garda1 O/S" over `sumagarda1`.
    const auto set = [](Celula &x, const QString &t, const QString &camp) {
        titlu(x, t);
        x.campuri = {camp};
    };
    // Types without a row of their own print the layout's items (those of type 0).
    if (o.tipsalarizare == 1) {
        set(r4, QStringLiteral("Suma pl.ora"), QStringLiteral("sumaplora"));
        set(r5, QStringLiteral("Ore/sum cumul"), QStringLiteral("sumacumul"));
    } else if (o.tipsalarizare == 2) {
        set(r4, QStringLiteral("Garda1 O/S"), QStringLiteral("sumagarda1"));
        set(r5, QStringLiteral("Garda2 O/S"), QStringLiteral("sumagarda2"));
    }
    return l;
}

} // namespace zv::reports
