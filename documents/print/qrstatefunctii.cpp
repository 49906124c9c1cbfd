/*
 * Lays out and fills four landscape staff tables: the school one in two forms, the posts table,
 * the inspectorate annex and the hospital one. The first three describe their columns as a list of
 * Coloana and let TabelStat draw headings, lines and totals from the rows. The hospital table
 * draws its own labels, and its umple works out texts and sums in advance, which the bands then
 * pick up by record number. In each, the constructor builds the layout and umple has to follow
 * before printing. Captions that umple does not touch, such as judet or anul, stay empty unless
 * they are set by name from outside.
 */
#include "qrstatefunctii.h"

#include <contracte.h>


#include <QDateTime>

using namespace zv::report;
using zv::rtl::Decimal;

namespace zv::documents {

namespace {

// The family is Liberation Sans, which has the letter widths of Arial, so the column widths suit
// either font.
QFont arial(double pt)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(pt);
    return f;
}

// Adds the page number footer, centred over the width w. The number is an expression and not a
// caption, because it has to be worked out again on each page.
void pagina(Report &r, double w)
{
    Band *p = r.addBand(BandType::PageFooter, QStringLiteral("PageFooter"), 5);
    ExpressionItem *e = p->addExpression(QStringLiteral("QRSysData1"), {0, 0, w, 4.5}, QStringLiteral("'Pagina:' + STR(PAGENUMBER)"));
    e->setAlignment(Qt::AlignHCenter);
    e->setItalic(true);
    e->setFontSize(8);
}

// Places the declaration at y and the three signature titles 10 mm below it, so the block needs 14
// mm from y. The caller picks y below its totals and a band high enough for both.
void declaratie(Band *s, double y, double w)
{
    Label *l = Text(s, QStringLiteral("declaram"), {0, y, w, 8},
                    QStringLiteral("Declaram pe proprie raspundere ca datele inscrise in prezentul stat de functii sunt reale si in "
                                   "concordanta deplina cu aprobarile primite de la ISJ pentru numarul de posturi si buget."),
                    8, true);
    l->setWordWrap(true);
    Text(s, QStringLiteral("director"), {10, y + 10, 60, 4}, QStringLiteral("DIRECTOR,"), 8, true);
    Text(s, QStringLiteral("contabil"), {110, y + 10, 60, 4}, QStringLiteral("CONTABIL SEF,"), 8, true);
    Text(s, QStringLiteral("secretar"), {200, y + 10, 60, 4}, QStringLiteral("SECRETAR SEF,"), 8, true);
}

Valoare numar(const QStringList &c) { return NumarColoane(c); }

} // namespace

// --- the school tables -------------------------------------------------------------------------

TqrStatFunctiiInvatamant::TqrStatFunctiiInvatamant(bool nedidactic)
    : Report(nedidactic ? QStringLiteral("qrStaFunctiiInvatamantNedidactic") : QStringLiteral("qrStatFunctiiInvatamant")),
      m_nedidactic(nedidactic)
{
    setPage(QPageSize::A4, QPageLayout::Landscape);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setDefaultFont(arial(10));
    setPrintIfEmpty(true);
    setLastPageFooter(true);
    // The title band carries its own copy of the column headings, so the page header, which
    // repeats them, is left off the first page; otherwise they would stand there twice.
    setFirstPageHeader(false);

    // Two values for one column: the surname and the first name are given separately and both go
    // into the name column below.
    Valoare numePrenume[2] = {TextColoana(QStringLiteral("nume")), TextColoana(QStringLiteral("prenume"))};
    QList<Coloana> c;
    c << Coloana{{QStringLiteral("Nr."), QStringLiteral("crt")}, 0, 7, {NumarRand()}, false};
    c << Coloana{{QStringLiteral("Numele initiala tatalui"), QStringLiteral("si prenumele")}, 7, 34, {numePrenume[0], numePrenume[1]}, false};
    c << Coloana{{QStringLiteral("Denumirea"), QStringLiteral("postului")}, 41, 26, {TextColoana(QStringLiteral("functie"))}, false};
    if (!nedidactic) {
        c << Coloana{{QStringLiteral("Nivel  studii/"), QStringLiteral("gr. didactic")}, 67, 14,
                     {TextColoana(QStringLiteral("studii")), TextColoana(QStringLiteral("grad"))}, false};
        c << Coloana{{QStringLiteral("Transa vechime/"), QStringLiteral("trapta gr. prof.")}, 81, 14, {TextColoana(QStringLiteral("transa"))}, false};
        double x = 95;
        // Appends a column at x and moves x on by its width, so the columns follow one another
        // without gaps and a changed width shifts those after it. The order of the calls is the
        // order on paper.
        auto col = [&](const QStringList &t, QList<Valoare> v, double w = 9, bool stanga = false) {
            c << Coloana{t, x, w, std::move(v), stanga};
            x += w;
        };
        // The total of the three kinds of posts, which the next three columns show one by one: 1
        // occupied, 0.5 hourly and 0.25 cumulated give 1.75. The empty first heading of those
        // columns leaves room for the shared "Mod incadrare".
        col({QStringLiteral("Mod incadrare"), QStringLiteral("TOTAL")}, {numar({"postocupat", "postplora", "postcumul"})});
        col({QString(), QStringLiteral("NBZ")}, {numar({"postocupat"})}, 8, true);
        col({QString(), QStringLiteral("CUMUL")}, {numar({"postcumul"})}, 8, true);
        col({QString(), QStringLiteral("PLORA")}, {numar({"postplora"})}, 8, true);
        // The ten amounts added here are the same ones that the columns from "Dud din grila" to
        // "Dif. rural" print separately. A supplement moved into or out of the base has to change
        // in both places. The columns after "Dif. rural" show amounts that are not part of this
        // sum.
        col({QStringLiteral("Dud. de"), QStringLiteral("baza")},
            {numar({"tarifar", "spor1", "spor2", "spor3", "spor4", "spor5", "spor8", "spor10", "difsimultan", "difrural"})}, 12);
        col({QStringLiteral("Dud din"), QStringLiteral("grila")}, {numar({"tarifar"})}, 10);
        col({QStringLiteral("Ind. cond.")}, {numar({"spor1"})});
        col({QStringLiteral("Spor"), QStringLiteral("vechime")}, {numar({"spor4"})});
        // Two values in one column, in the order of the two heading lines: spor3 under
        // "Stabilitate", spor5 under "Dirig". The other paired columns follow the same rule, so
        // swapping headings means swapping values.
        col({QStringLiteral("Stabilitate"), QStringLiteral("Dirig")}, {numar({"spor3"}), numar({"spor5"})});
        col({QStringLiteral("Gr.mer"), QStringLiteral("Sp.spec")}, {numar({"spor2"}), numar({"spor10"})});
        col({QStringLiteral("Titlu"), QStringLiteral("stiintific")}, {numar({"spor8"})});
        col({QStringLiteral("Dif. CFP")}, {numar({"difsimultan"})});
        col({QStringLiteral("Dif. rural")}, {numar({"difrural"})});
        col({QStringLiteral("Simultan"), QStringLiteral("Rural")}, {numar({"spor7"}), numar({"spor6"})});
        col({QStringLiteral("Noapte"), QStringLiteral("CFP")}, {numar({"sumanoapte"}), numar({"spor9"})});
        col({QStringLiteral("Prac.ped"), QStringLiteral("Cnd.grele")}, {numar({"spor12"}), numar({"spor11"})});
        col({QStringLiteral("Drepturi"), QStringLiteral("PLO")}, {numar({"suma_plora"})}, 10);
        col({QStringLiteral("Drepturi"), QStringLiteral("cumul")}, {numar({"suma_cumul"})}, 10);
        // The two grand totals are taken from the rows as they come; they are not added up from
        // the columns printed before them.
        col({QStringLiteral("Tot. dr. sal."), QStringLiteral("brute")}, {numar({"total_drepturi"})}, 12);
        col({QStringLiteral("Tot. dr. L63/"), QStringLiteral("L285/ O19/2012")}, {numar({"total_drepturi_63"})}, 271.6 - x);
    } else {
        c << Coloana{{QStringLiteral("Nivel  studii")}, 67, 18, {TextColoana(QStringLiteral("studii")), TextColoana(QStringLiteral("grad"))}, false};
        c << Coloana{{QStringLiteral("Treapta, grad"), QStringLiteral("profesional")}, 85, 18, {TextColoana(QStringLiteral("transa"))}, false};
        double x = 103;
        auto col = [&](const QStringList &t, Valoare v, double w = 12, bool stanga = false) {
            c << Coloana{t, x, w, {std::move(v)}, stanga};
            x += w;
        };
        // Makes a value that prints one column on the line but gives other columns to the totals.
        // With norma_didactica 18 and postocupat 1, the line shows 18 and the total grows by 1.
        // The list of columns is captured by copy because the function is called long after this
        // constructor has ended.
        auto ore = [](const char *linie, QStringList suma) {
            Valoare v = NumarColoane({QString::fromLatin1(linie)});
            v.inSuma = [suma](const Randuri &r, int i) { return Adunare(r, i, suma); };
            return v;
        };
        col({QStringLiteral("Mod incadrare"), QStringLiteral("TOTAL")}, ore("total", {"postocupat", "postplora", "postcumul"}), 11, true);
        col({QString(), QStringLiteral("NBZ")}, ore("norma_didactica", {"postocupat"}), 10, true);
        col({QString(), QStringLiteral("CUMUL")}, ore("ore_cumul", {"postcumul"}), 10, true);
        col({QString(), QStringLiteral("PLORA")}, ore("ore_plora", {"postplora"}), 10, true);
        col({QStringLiteral("Dud. de  incadrare"), QStringLiteral("la 01.10.2010")}, numar({"tarifar"}), 18);
        col({QStringLiteral("Spor"), QStringLiteral("vechime")}, numar({"spor4"}), 14);
        col({QStringLiteral("alte drepturi"), QStringLiteral("Spor noapte")}, numar({"sumanoapte"}), 16);
        col({QString(), QStringLiteral("Alte drepturi")}, numar({"spor1", "spor3", "spor5", "spor6", "spor7", "spor8"}), 16);
        col({QStringLiteral("Fond plata"), QStringLiteral("cu ora")}, numar({"suma_plora"}), 16);
        col({QStringLiteral("Fond"), QStringLiteral("cumul")}, numar({"suma_cumul"}), 16);
        // The last column takes the rest of the width: x has reached 240 here, so 31.6 mm remain
        // of 271.6.
        col({QStringLiteral("Tot. fond nec."), QStringLiteral("drep. de pers.")},
            numar({"tarifar", "prima", "suma_plora", "suma_cumul", "spor1", "spor2", "spor4", "spor5", "spor6", "spor7", "spor8",
                   "sumanoapte"}),
            271.6 - x);
    }
    // The list names the columns that subtotals are kept for. Its first entry is level 0, the
    // number passed to subsol below, and it has to be the same column that QRGroup1 groups by.
    m_tabel = std::make_unique<TabelStat>(*this, c, QStringList{QStringLiteral("tipcadru")});

    Band *ph = addBand(BandType::PageHeader, QStringLiteral("PageHeader"), 9);
    m_tabel->titluri(ph, 0, 8.5);

    Band *t = addBand(BandType::Title, QStringLiteral("Title"), 50);
    Text(t, QStringLiteral("unitatea"), {0, 0, 100, 4.5}, QString(), 9);
    Text(t, QStringLiteral("nr"), {0, 5, 100, 4.5}, QString(), 9);
    Text(t, QStringLiteral("ordonator"), {100, 0, 70, 4.5},
         nedidactic ? QStringLiteral("ORDONATOR PRINCIPAL DE CREDITE,") : QString(), 8, true);
    // The approvals differ between the two forms: three lines for the non-teaching staff, four
    // otherwise. The loop sets them 4.5 mm apart from 5, so a fourth starts at 18.5 and ends at
    // 23, just above the "stat" line at 24.
    Text(t, QStringLiteral("inspector"), {175, 0, 96, 4.5}, QString(), 9, true);
    const QStringList aprobari = nedidactic
        ? QStringList{QStringLiteral("VIZAT PENTRU CONFORMITATE"), QStringLiteral("Normare-salarizare_____________________"),
                      QStringLiteral("Incadrare cu personal __________________")}
        : QStringList{QStringLiteral("VIZAT,"), QStringLiteral("Inspector Scolar General"),
                      QStringLiteral("Normare-salarizare_____________________"),
                      QStringLiteral("Management resurse umane __________________")};
    for (int i = 0; i < aprobari.size(); ++i)
        Text(t, QStringLiteral("aprobare%1").arg(i), {175, 5 + i * 4.5, 96, 4.5}, aprobari[i], 8, true);
    Text(t, QStringLiteral("stat"), {0, 24, 271.6, 7}, QString(), 14, true, Qt::AlignHCenter);
    Text(t, QStringLiteral("anul"), {0, 32, 271.6, 5}, QString(), 10, true, Qt::AlignHCenter);
    m_tabel->titluri(t, 40, 9.5);

    // A new group begins when tipcadru changes from one row to the next, so the rows have to
    // arrive with equal values together; a value that comes back later would open a second group
    // with its own subtotal.
    Band *g = addGroupHeader(QStringLiteral("QRGroup1"), QStringLiteral("tipcadru"), 5);
    Text(g, QStringLiteral("tip_personal"), {0, 0.5, 120, 4.5}, QString(), 10, true);
    // The heading text is read from the current row just before the band prints, as the group is
    // formed by tipcadru but named by tip_personal.
    g->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("tip_personal"))->setCaption(value(QStringLiteral("tip_personal")).toString());
    };
    m_tabel->detaliu(QStringLiteral("Detail"), 3.2, 7);
    // The footer's caption is given as a function, because the group's name is known only while
    // the report runs.
    m_tabel->subsol(g, 0, QStringLiteral("GroupFooter"),
                    [](Report &r) { return QStringLiteral("TOTAL ") + r.value(QStringLiteral("tip_personal")).toString(); });
    Band *s = addBand(BandType::Summary, QStringLiteral("Summary"), 30);
    Text(s, QStringLiteral("totalgeneral"), {0, 0.5, 60, 4}, QStringLiteral("TOTAL GENERAL"), 8, true);
    m_tabel->totaluri(s, 0.5, 3.2, 7, true);
    // The totals start at 0.5 and need two lines of 3.2 mm for the paired columns, which ends at
    // 6.9; the declaration at 9 stays clear of them.
    declaratie(s, 9, 271.6);
    pagina(*this, 271.6);
}

// Fills the two captions that depend on the company and hands over the rows. The dots in the
// number line are printed as they are, to be completed by hand, and only the year after them is
// given.
void TqrStatFunctiiInvatamant::umple(const Randuri &randuri, const QString &numefirma, int anulFirmei)
{
    label(QStringLiteral("unitatea"))->setCaption(QStringLiteral("Unitatea ") + numefirma);
    label(QStringLiteral("nr"))->setCaption(QStringLiteral("Nr............/............... ") + QString::number(anulFirmei));
    m_tabel->umple(randuri);
}

// --- the posts table ---------------------------------------------------------------------------

QString TqrStatInvatamantPosturi::TipPersonal(int tip)
{
    switch (tip) {
    case 1: return QStringLiteral("Personal didactic");
    case 2: return QStringLiteral("Personal didactic-auxiliar");
    case 3: return QStringLiteral("Personal nedidactic");
    default: return {};
    }
}

TqrStatInvatamantPosturi::TqrStatInvatamantPosturi() : Report(QStringLiteral("qrStatInvatamantPosturi"))
{
    setPage(QPageSize::A4, QPageLayout::Landscape);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setDefaultFont(arial(10));
    setPrintIfEmpty(true);
    setLastPageFooter(true);

    // Makes a money value from dud_ref times the sum of the given post columns, cut to a whole
    // number. Each column is cut by itself, so the parts may add up to less than the total: with
    // dud_ref 1001 and two halves of a post, the total is 1001 but each part is 500.
    auto fond = [](QStringList p) {
        Valoare v;
        v.numar = [p](const Randuri &r, int i) {
            // INT: the fraction of the line's product is dropped
            const Decimal x = Numar(r, i, QStringLiteral("dud_ref")) * Adunare(r, i, p);
            // Rounding can step past the product, and the next lines take that step back towards
            // zero: 1875.75 rounds to 1876 and becomes 1875, while -1875.75 rounds to -1876 and
            // becomes -1875. A product that rounds towards zero is left as it is.
            Decimal t = x.round(0);
            if (x.isNegative() ? t < x : t > x)
                t = x.isNegative() ? t + Decimal(1) : t - Decimal(1);
            return t;
        };
        return v;
    };
    // The four kinds of posts, used both for the total number of posts and for the total fund, so
    // the two totals cover the same posts.
    const QStringList toate{QStringLiteral("totalocupate"), QStringLiteral("totalplora"), QStringLiteral("totalcumul"),
                            QStringLiteral("totalvacante")};
    QList<Coloana> c;
    double x = 0;
    // Works like the column helper of the school table, but takes a single value per column.
    auto col = [&](const QStringList &t, Valoare v, double w) {
        c << Coloana{t, x, w, {std::move(v)}, false};
        x += w;
    };
    col({QStringLiteral("Nr. crt")}, NumarRand(), 9);
    col({QStringLiteral("Denumirea functiei"), QStringLiteral("si grad didactic")}, TextColoana(QStringLiteral("den")), 50);
    col({QStringLiteral("Nivel studii")}, TextColoana(QStringLiteral("studii")), 22);
    col({QStringLiteral("Vechime in"), QStringLiteral("invatamant")}, TextColoana(QStringLiteral("transa")), 24);
    col({QStringLiteral("Posturi"), QStringLiteral("Total")}, NumarColoane(toate), 15);
    col({QString(), QStringLiteral("Ocupate")}, NumarColoane({QStringLiteral("totalocupate")}), 14);
    col({QString(), QStringLiteral("Cumul")}, NumarColoane({QStringLiteral("totalcumul")}), 13);
    col({QString(), QStringLiteral("PCO")}, NumarColoane({QStringLiteral("totalplora")}), 13);
    col({QString(), QStringLiteral("Vacante")}, NumarColoane({QStringLiteral("totalvacante")}), 14);
    col({QStringLiteral("Salariu din"), QStringLiteral("grila")}, NumarColoane({QStringLiteral("dud_ref")}), 18);
    col({QStringLiteral("Fond"), QStringLiteral(" Total ")}, fond(toate), 17);
    col({QStringLiteral(" din care "), QStringLiteral("Ocupate")}, fond({QStringLiteral("totalocupate")}), 16);
    col({QString(), QStringLiteral("Cumul")}, fond({QStringLiteral("totalcumul")}), 15);
    col({QString(), QStringLiteral("PCO")}, fond({QStringLiteral("totalplora")}), 15);
    // The fourteen columns before this one bring x to 255, which leaves 16.6 mm for the last.
    col({QString(), QStringLiteral("Vacante")}, fond({QStringLiteral("totalvacante")}), 271.6 - x);
    // Two subtotal levels: tip is level 0 and den, the finer one, is level 1. The groups and the
    // subsol calls below rely on this order.
    m_tabel = std::make_unique<TabelStat>(*this, c, QStringList{QStringLiteral("tip"), QStringLiteral("den")});

    Band *t = addBand(BandType::Title, QStringLiteral("Title"), 58);
    Text(t, QStringLiteral("QRLabel1"), {0, 0, 180, 4.5}, QStringLiteral("MINISTERUL EDUCATIEI CERCETARII, TINERETULUI SI SPORTULUI"), 9, true);
    Text(t, QStringLiteral("judet"), {0, 5, 180, 4.5}, QString(), 9);
    Text(t, QStringLiteral("unitatea"), {0, 10, 180, 4.5}, QString(), 9);
    // Aligned right up to 170, while the date label begins at 172, so that the two read as one
    // line of text.
    Text(t, QStringLiteral("QRLabel3"), {40, 17, 130, 7}, QStringLiteral("STAT DE FUNCTII EXISTENT LA"), 14, true, Qt::AlignRight);
    Text(t, QStringLiteral("data"), {172, 17, 60, 7}, QString(), 14, true);
    Text(t, QStringLiteral("QRLabel30"), {0, 25, 271.6, 7}, QString(), 14, true, Qt::AlignHCenter);
    Text(t, QStringLiteral("QRLabel4"), {105, 33, 55, 4}, QStringLiteral("Numar de posturi la"), 7, true);
    Text(t, QStringLiteral("data1"), {135, 33, 30, 4}, QString(), 7, true);
    Text(t, QStringLiteral("data2"), {174, 33, 20, 4}, QString(), 7, true);
    Text(t, QStringLiteral("QRLabel5"), {197, 33, 40, 4}, QStringLiteral("Fond salarii de baza lunar"), 7, true);
    Text(t, QStringLiteral("data3"), {233, 33, 20, 4}, QString(), 7, true);
    Text(t, QStringLiteral("QRLabel6"), {252, 33, 20, 4}, QStringLiteral("- mii lei"), 7, true);
    // The headings stand in the title band alone; this report adds no page header, so later pages
    // go on without them.
    m_tabel->titluri(t, 38, 9);

    Band *g1 = addGroupHeader(QStringLiteral("QRGroup1"), QStringLiteral("tip"), 7);
    Text(g1, QStringLiteral("QRLabel27"), {0, 0.5, 200, 6}, QString(), 14, true);
    // A tip without a name leaves the label as it was. The level 0 footer reads this label in the
    // same case, so the heading and the total of a group carry the same text.
    g1->beforePrint = [this](Band &, bool &) {
        const QString t = TipPersonal(value(QStringLiteral("tip")).toInt());
        if (!t.isEmpty())
            label(QStringLiteral("QRLabel27"))->setCaption(t);
    };
    // This header has no content and is only 1 mm high. It is there so that each den forms a group
    // that the footer with its subtotal can belong to. Rows have to come ordered by tip and,
    // within it, by den.
    Band *g2 = addGroupHeader(QStringLiteral("QRGroup2"), QStringLiteral("den"), 1);
    m_tabel->detaliu(QStringLiteral("Detail"), 4, 8);
    m_tabel->subsol(g2, 1, QStringLiteral("QRBand4"),
                    [](Report &r) { return QStringLiteral("TOTAL ") + r.value(QStringLiteral("den")).toString(); });
    // Closes a tip group with its total. The name comes from the row's tip, as in the heading, or
    // from the heading label itself when the number has no name.
    Band *f1 = m_tabel->subsol(g1, 0, QStringLiteral("QRBand3"), [](Report &r) {
        const QString t = TipPersonal(r.value(QStringLiteral("tip")).toInt());
        return QStringLiteral("TOTAL ") + (t.isEmpty() ? r.label(QStringLiteral("QRLabel27"))->caption() : t);
    }, 4, true);
    Q_UNUSED(f1);
    Band *s = addBand(BandType::Summary, QStringLiteral("Summary"), 32);
    s->addShape(QStringLiteral("QRShape9"), {0, 0, 271.6, 0.3}, ShapeKind::HorizontalLine);
    Text(s, QStringLiteral("QRLabel29"), {0, 0.8, 60, 4}, QStringLiteral("TOTAL GENERAL"), 8, true);
    m_tabel->totaluri(s, 0.8, 4, 8, true);
    declaratie(s, 7, 271.6);
    Label *listat = Text(s, QStringLiteral("listat"), {190, 25, 81, 4}, QString(), 8, false, Qt::AlignRight);
    listat->setItalic(true);
    // The handler already on the summary band is kept and called first; assigning over it would
    // lose it. The print time is set here and not in umple, so it tells when the summary was
    // printed, not when the data was loaded.
    auto totals = s->beforePrint;
    s->beforePrint = [this, totals](Band &b, bool &p) {
        if (totals)
            totals(b, p);
        label(QStringLiteral("listat"))->setCaption(QStringLiteral("Listat la ") +
                                                     QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    };
    pagina(*this, 271.6);
}

void TqrStatInvatamantPosturi::umple(const Randuri &randuri, const QString &numefirma)
{
    label(QStringLiteral("unitatea"))->setCaption(QStringLiteral("Unitatea scolara: ") + numefirma);
    m_tabel->umple(randuri);
}

// --- the inspectorate annex --------------------------------------------------------------------

TqrAnexaInspectorat::TqrAnexaInspectorat() : Report(QStringLiteral("qrAnexaInspectorat"))
{
    setPage(QPageSize::A4, QPageLayout::Landscape);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setDefaultFont(arial(10));
    setPrintIfEmpty(true);
    setLastPageFooter(true);
    setFirstPageHeader(false);

    QList<Coloana> c;
    double x = 0;
    // Appends a column that stacks its values one under another, up to five here, and moves x on.
    // Many columns keep the default width of 12.5.
    auto col = [&](const QStringList &t, QList<Valoare> v, double w = 12.5) {
        c << Coloana{t, x, w, std::move(v), false};
        x += w;
    };
    auto n = [](const char *a) { return NumarColoane({QString::fromLatin1(a)}); };
    // Three values share the first column: the row number, the name and the function, in the order
    // of the headings after the "0".
    col({QStringLiteral("0"), QStringLiteral("Crt."), QStringLiteral("Nume si prenume"), QStringLiteral("Functia")},
        {NumarRand(), TextColoana(QStringLiteral("numesiprenume")), TextColoana(QStringLiteral("functia"))}, 34);
    col({QStringLiteral("1"), QStringLiteral("Dud.baza")}, {n("tarifar")});
    col({QStringLiteral("2"), QStringLiteral("Ind. cond.")}, {n("conducere")});
    col({QStringLiteral("3"), QStringLiteral("Dud. merit"), QStringLiteral("Grd.mer.")}, {n("merit")});
    col({QStringLiteral("4"), QStringLiteral("Vechime")}, {n("vechime")});
    col({QStringLiteral("5"), QStringLiteral("Stabilitate")}, {n("confidentialitate")});
    // The first heading line holds the numbers of the annex's columns, and the five names after it
    // match the five values in order. The other stacked columns follow the same pattern, so a
    // value added to one needs its heading at the same place.
    col({QStringLiteral("6   7    8"), QStringLiteral("Doctor"), QStringLiteral("Cond.per"), QStringLiteral("Zona"),
         QStringLiteral("Dirigentie"), QStringLiteral("Simultan")},
        {n("doctor"), n("conditii"), n("zona"), n("dirig"), n("simultan")}, 13);
    col({QString(), QStringLiteral("Viza CFP"), QStringLiteral("Calculator"), QStringLiteral("Special"), QStringLiteral("Pract.ped"),
         QStringLiteral("Alte sp.")},
        {n("viza"), n("calculator"), n("special"), n("pedag"), n("altesporuri")}, 13);
    col({QStringLiteral("9"), QStringLiteral("Plata cu ora"), QStringLiteral("Cumul"), QStringLiteral("Noapte")},
        {n("plo"), n("cumul"), n("noapte")}, 13);
    // The sum described in the heading is not worked out here; brut2009 is printed as the rows
    // bring it.
    col({QStringLiteral("10=1+2 ..+9"), QStringLiteral("TOTAL SALARIU")}, {n("brut2009")}, 14);
    col({QStringLiteral("11=1+12+"), QStringLiteral("13+14 ..+17"), QStringLiteral("Noul salariu"), QStringLiteral("de baza")},
        {n("nouabaza")}, 15);
    col({QStringLiteral("12"), QStringLiteral("Ind.cond.")}, {n("nouaconducere")});
    col({QStringLiteral("13"), QStringLiteral("Vechime")}, {n("nouavechime")});
    col({QStringLiteral("14"), QStringLiteral("Stabilitate")}, {n("nouaconfidentialitate")});
    // A value that is zero for every row, whatever the rows hold. It fills column 15, which keeps
    // its place so that the numbering of the columns after it still fits the formulas in the
    // headings.
    Valoare zero;
    zero.numar = [](const Randuri &, int) { return Decimal(); };
    col({QStringLiteral("15"), QStringLiteral("Alte.dr.in dud baza")}, {zero});
    col({QStringLiteral("16"), QStringLiteral("Doctor"), QStringLiteral("Cond.per"), QStringLiteral("Zona"),
         QStringLiteral("Dirigentie"), QStringLiteral("Simultan")},
        {n("nouldoctor"), n("noileconditii"), n("nouazona"), n("nouadirig"), n("noulsimultan")}, 13);
    col({QStringLiteral("17"), QStringLiteral("Viza "), QStringLiteral("Calc."), QStringLiteral("Special"), QStringLiteral("Pract.ped"),
         QStringLiteral("Alte sp.")},
        {n("nouaviza"), n("noulcalculator"), n("noulspecial"), n("nouapedag"), n("sporuriafara")}, 13);
    col({QStringLiteral("18"), QStringLiteral("Grad.merit"), QStringLiteral("Plata cu ora"), QStringLiteral("Cumul"),
         QStringLiteral("Noapte"), QStringLiteral("Comp. tranzit")},
        {n("noulmerit"), n("nouaplo"), n("noulcumul"), n("nouanoapte"), n("compensatie")}, 14);
    // compensatie, already shown as the last value of column 18, is added to brut2010 for the
    // total. The width is what remains after x has reached 254.5, that is 17.1 mm.
    col({QStringLiteral("19= 11+16+17"), QStringLiteral("+18"), QStringLiteral("TOTAL SALARIU")},
        {NumarColoane({QStringLiteral("brut2010"), QStringLiteral("compensatie")})}, 271.6 - x);
    m_tabel = std::make_unique<TabelStat>(*this, c);

    Band *ph = addBand(BandType::PageHeader, QStringLiteral("PageHeader"), 26);
    m_tabel->titluri(ph, 0, 25, 6);
    Band *t = addBand(BandType::Title, QStringLiteral("Title"), 60);
    Text(t, QStringLiteral("unitatea"), {0, 0, 150, 4.5}, QString(), 10, true);
    Text(t, QStringLiteral("ordonator"), {0, 5, 150, 4.5}, QString(), 9);
    Text(t, QStringLiteral("cui"), {0, 10, 150, 4.5}, QString(), 9);
    Text(t, QStringLiteral("QRLabel1"), {0, 14, 271.6, 8}, QStringLiteral("Stat de personal"), 16, true, Qt::AlignHCenter);
    Text(t, QStringLiteral("QRLabel2"), {0, 22, 271.6, 5}, QString(), 10, true, Qt::AlignHCenter);
    Text(t, QStringLiteral("an2009"), {34, 28, 125, 4}, QStringLiteral("ANUL 2009 luna decembrie"), 8, true, Qt::AlignHCenter);
    Text(t, QStringLiteral("an2010"), {159, 28, 112, 4}, QStringLiteral("ANUL 2010 luna ianuarie"), 8, true, Qt::AlignHCenter);
    // The same headings as in the page header, here for the first page, where that header is
    // switched off. They start at 33 and take 26 mm, which ends just inside the 60 mm band.
    m_tabel->titluri(t, 33, 26, 6);
    m_tabel->detaliu(QStringLiteral("Detail"), 3.2, 8);
    Band *s = addBand(BandType::Summary, QStringLiteral("Summary"), 26);
    Text(s, QStringLiteral("total"), {0, 0.5, 30, 4}, QStringLiteral("Total"), 9, true);
    // The tallest columns stack five lines of 3.2 mm, so the totals can reach from 0.5 down to
    // 16.5; the supplements line is set at 18 for that reason.
    m_tabel->totaluri(s, 0.5, 3.2, 8, true);
    Text(s, QStringLiteral("sporuri"), {0, 18, 90, 4.5}, QStringLiteral("Sporuri care nu fac parte din salariul de baza:"), 9);
    // This and the three labels around it form one sentence on the page: the text, the percentage
    // aligned right against "% din", and then the base. umple fills only the percentage and the
    // base.
    Text(s, QStringLiteral("procent"), {90, 18, 20, 4.5}, QString(), 9, true, Qt::AlignRight);
    Text(s, QStringLiteral("din"), {111, 18, 12, 4.5}, QStringLiteral("% din"), 9);
    Text(s, QStringLiteral("sumabaza"), {123, 18, 30, 4.5}, QString(), 9, true);
    pagina(*this, 271.6);
}

// Beyond handing over the rows, it fills the line on supplements outside the base salary. The
// percentage is shown as "-" when ProcentAlteDrepturi has none to give. The base is the sum of
// nouabaza over all rows, and stays zero without rows.
void TqrAnexaInspectorat::umple(const Randuri &randuri)
{
    m_tabel->umple(randuri);
    const std::optional<Decimal> p = ProcentAlteDrepturi(randuri);
    label(QStringLiteral("procent"))->setCaption(p ? Suma(*p) : QStringLiteral("-"));
    Decimal baza;
    for (int i = 0; i < randuri.count(); ++i)
        baza += Numar(randuri, i, QStringLiteral("nouabaza"));
    label(QStringLiteral("sumabaza"))->setCaption(Suma(baza));
}

// --- the hospital table ------------------------------------------------------------------------

namespace {
constexpr double kLat = 254;           // Letter landscape between the margins
// Left edges of the five supplement cells in one line. Cell k stands at place k % 5 of line k / 5,
// and the last cell of a line ends at 198 + 41.5 = 239.5, inside the 254 mm.
constexpr double kSporX[5] = {2, 51, 103, 150, 198};
constexpr double kSporW = 41.5;
constexpr double kLinie = 4.7;
} // namespace

// Builds the text of one supplement cell. No amount gives the name alone, and a zero percentage
// the name and the sum. Otherwise the percentage stands in brackets, followed inside them by the
// hours when modcalcul is 1, as in "Name (15% pt. 20 ore)  300", with each number written by Suma.
QString TqrStatFunctiiSpitale::TextSpor(const QString &denumire, const std::optional<SumaSpor> &s)
{
    if (!s)
        return denumire;
    if (s->procent.isZero())
        return denumire + QStringLiteral("  ") + Suma(s->suma);
    QString t = denumire + QStringLiteral(" (") + Suma(s->procent) + QLatin1Char('%');
    if (s->modcalcul == 1)
        t += QStringLiteral(" pt. ") + Suma(s->nrore) + QStringLiteral(" ore");
    return t + QStringLiteral(")  ") + Suma(s->suma);
}

TqrStatFunctiiSpitale::TqrStatFunctiiSpitale() : Report(QStringLiteral("qrStatFunctiiSpitale"))
{
    setPage(QPageSize::Letter, QPageLayout::Landscape);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setDefaultFont(arial(10));
    setPrintIfEmpty(true);
    setLastPageFooter(true);
    setFirstPageHeader(false);
    // The rows given to the report hold only the section, which is what the grouping needs. The
    // rest of a line is taken from m_stat and the lists beside it, by the number of the record.
    m_rows.setFields({{QStringLiteral("idsectie")}, {QStringLiteral("sectie")}});
    setRowSource(&m_rows);

    const std::tuple<const char *, const char *, double, double> titluri[] = {
        {"h1", "Nr.crt", 0, 12},          {"h2", "Nume", 12, 52},           {"h3", "Functia de conducere", 64, 40},
        {"h4", "Functia de executie", 104, 36}, {"h5", "Gradatie", 140, 16},   {"h6", "Studii", 156, 28},
        {"h7", "Dud.incadrare", 184, 24}, {"h8", "Dud.baza", 208, 23},      {"h9", "Total", 231, 23}};
    // Draws the headings into either band. The band's name is put before the label's name, so the
    // two copies get different names and can still be looked up separately. Headings from 184 on
    // stand over figures and are aligned right like them.
    auto capete = [&](Band *b, double y) {
        for (const auto &[n, t, x, w] : titluri)
            Text(b, b->name() + QString::fromLatin1(n), {x, y, w, 5}, QString::fromLatin1(t), 9, true,
                 x >= 184 ? Qt::AlignRight : Qt::AlignLeft);
    };
    Band *ph = addBand(BandType::PageHeader, QStringLiteral("QRBand1"), 7);
    capete(ph, 1);
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand5"), 34);
    Text(t, QStringLiteral("numefirma"), {0, 0, 200, 5}, QString(), 10, true);
    t->addShape(QStringLiteral("QRShape1"), {0, 6, kLat, 0.3}, ShapeKind::HorizontalLine);
    Text(t, QStringLiteral("QRLabel1"), {0, 9, kLat, 7}, QStringLiteral("STAT FUNCTII"), 14, true, Qt::AlignHCenter);
    Text(t, QStringLiteral("luna"), {0, 17, kLat, 5}, QString(), 10, false, Qt::AlignHCenter);
    capete(t, 27);

    // Grouping is by idsectie, so the people of one section have to follow one another in the
    // data.
    Band *g = addGroupHeader(QStringLiteral("QRGroup1"), QStringLiteral("idsectie"), 7);
    g->addShape(QStringLiteral("QRShape2"), {0, 0, kLat, 6.5}, ShapeKind::Rectangle)->setFill(QColor(233, 233, 233));
    Text(g, QStringLiteral("QRLabel7"), {1, 0.8, 18, 5}, QStringLiteral("Sectia"), 10, true);
    Text(g, QStringLiteral("sectie"), {20, 0.8, 200, 5}, QString(), 10, true);
    g->beforePrint = [this](Band &, bool &) { label(QStringLiteral("sectie"))->setCaption(value(QStringLiteral("sectie")).toString()); };

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 12);
    d->addShape(QStringLiteral("QRShape3"), {0, 0, kLat, 0.3}, ShapeKind::HorizontalLine);
    const std::tuple<const char *, double, double, double, Qt::Alignment> campuri[] = {
        {"nr", 0, 12, 9, Qt::AlignRight}, {"nume", 13, 51, 9, Qt::AlignLeft}, {"functie", 64, 40, 8, Qt::AlignLeft},
        {"specializare", 104, 36, 8, Qt::AlignLeft}, {"gradatia", 140, 16, 8, Qt::AlignLeft}, {"studii", 156, 28, 6, Qt::AlignLeft},
        {"tarifar", 184, 24, 9, Qt::AlignRight}, {"total", 208, 23, 9, Qt::AlignRight}, {"total_baza", 231, 23, 9, Qt::AlignRight}};
    for (const auto &[n, x, w, pt, a] : campuri)
        Text(d, QString::fromLatin1(n), {x, 0.8, w, 5}, QString(), pt, false, a);
    // Fills the line just before it prints. recordNumber counts from 1, while the lists count from
    // 0. The range test covers a report printed without rows, where there is no person to read.
    d->beforePrint = [this](Band &band, bool &) {
        const int i = recordNumber() - 1;
        if (i < 0 || i >= m_stat.randuri.size())
            return;
        const RandSpital &r = m_stat.randuri[i];
        label(QStringLiteral("nr"))->setCaption(QString::number(i + 1));
        label(QStringLiteral("nume"))->setCaption(r.nume);
        label(QStringLiteral("functie"))->setCaption(r.functie);
        label(QStringLiteral("specializare"))->setCaption(r.specializare);
        label(QStringLiteral("gradatia"))->setCaption(r.gradatia.toString());
        label(QStringLiteral("studii"))->setCaption(r.studii);
        label(QStringLiteral("tarifar"))->setCaption(Suma(r.tarifar));
        label(QStringLiteral("total"))->setCaption(Suma(m_totaluriRand[i].first));
        label(QStringLiteral("total_baza"))->setCaption(Suma(m_totaluriRand[i].second));
        // Goes over all the cells ever created, not only those of the present data. umple pads its
        // lists to that length, so the index is valid and the spare cells become blank.
        for (int k = 0; k < m_grila; ++k) {
            Label *l = label(QStringLiteral("ql%1").arg(11 + k));
            l->setCaption(m_celule[i][k]);
            l->setItalic(m_italic[i][k]);
        }
        // Rounds the number of supplement types up to full lines of five: 7 types give (7 + 4) / 5
        // = 2 lines and a height of 6 + 9.4 = 15.4 mm. With no types, room for one line is still
        // kept.
        band.setHeight(6 + kLinie * ((std::max(1, int(m_stat.tipuri.size())) + 4) / 5));
    };

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 60);
    s->addShape(QStringLiteral("QRShape4"), {0, 0, kLat, 0.3}, ShapeKind::HorizontalLine);
    Text(s, QStringLiteral("QRLabel10"), {0, 1, 60, 6}, QStringLiteral("Total general"), 14);
    Text(s, QStringLiteral("sumtarifar"), {184, 1, 24, 5}, QString(), 10, true, Qt::AlignRight);
    Text(s, QStringLiteral("total_gen"), {208, 1, 23, 5}, QString(), 10, true, Qt::AlignRight);
    // The tops given to this and the next labels are only starting places; the summary's
    // beforePrint moves them below the supplement totals.
    Text(s, QStringLiteral("certifica"), {0, 40, kLat, 4}, CertificaText(), 8, true);
    Text(s, QStringLiteral("QRLabel12"), {0, 44.5, kLat, 4}, QString(), 8, true);
    Text(s, QStringLiteral("QRLabel13"), {0, 49, kLat, 4}, QString(), 8, true);
    Text(s, QStringLiteral("QRLabel14"), {0, 53.5, kLat, 4}, QString(), 8, true);
    Label *listat = Text(s, QStringLiteral("listat"), {170, 1, 84, 4}, QString(), 8, false, Qt::AlignRight);
    listat->setItalic(true);
    listat->setTop(34);
    // Fills the totals and then fits the band to them, as the number of supplement lines is known
    // only after umple. The sum of tarifar is added up here, while the general and the supplement
    // totals were prepared by umple.
    s->beforePrint = [this](Band &band, bool &) {
        Decimal tarifar;
        for (const RandSpital &r : m_stat.randuri)
            tarifar += r.tarifar;
        label(QStringLiteral("sumtarifar"))->setCaption(Suma(tarifar));
        label(QStringLiteral("total_gen"))->setCaption(Suma(m_totalGeneral));
        for (int k = 0; k < m_grila; ++k) {
            // Labels beyond the present types are emptied, or they would still show totals from an
            // earlier, longer filling.
            Label *l = label(QStringLiteral("QRLabel%1").arg(100 + k));
            l->setCaption(k < m_stat.tipuri.size() ? m_stat.tipuri[k].denumire + QLatin1Char(' ') +
                                                         Suma(m_totaluri.value(m_stat.tipuri[k].id))
                                                   : QString());
        }
        label(QStringLiteral("listat"))->setCaption(QStringLiteral("Listat la ") +
                                                     QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
        // Counts lines from the whole grid, blank cells included. With 7 cells there are 2 lines,
        // so jos is 8 + 9.4 = 17.4, the print time stands at 36.4 and the band ends at 41.4.
        const int linii = (std::max(1, m_grila) + 4) / 5;
        const double jos = 8 + linii * kLinie;
        for (const char *n : {"certifica", "QRLabel12", "QRLabel13", "QRLabel14"})
            item(QString::fromLatin1(n))->setTop(jos + 4.5 * (n[0] == 'c' ? 0 : n[8] - '1'));
        item(QStringLiteral("listat"))->setTop(jos + 19);
        band.setHeight(jos + 24);
        // Called last, once the labels it may fill have their places; the callback may be unset.
        if (semnaturi)
            semnaturi(*this);
    };

    Band *p = addBand(BandType::PageFooter, QStringLiteral("QRBand4"), 5);
    ExpressionItem *e = p->addExpression(QStringLiteral("QRSysData1"), {0, 0, kLat, 4.5}, QStringLiteral("'Pagina:' + STR(PAGENUMBER)"));
    e->setAlignment(Qt::AlignHCenter);
    e->setItalic(true);
    e->setFontSize(8);
}

// Adds the missing supplement cells to the detail and summary bands and leaves the existing ones
// alone. Starting at m_grila avoids creating the same name twice. Cell 6, for example, becomes
// ql17 at x 51 and y 6 + 4.7 = 10.7, with its total in QRLabel106 at y 12.7. The grid never
// shrinks.
void TqrStatFunctiiSpitale::faGrila(int tipuri)
{
    Band *d = band(QStringLiteral("QRBand2"));
    Band *s = band(QStringLiteral("QRBand3"));
    for (int k = m_grila; k < tipuri; ++k) {
        const double x = kSporX[k % 5], y = 6 + (k / 5) * kLinie;
        Text(d, QStringLiteral("ql%1").arg(11 + k), {x, y, kSporW, kLinie}, QString(), 8, false, Qt::AlignRight);
        Text(s, QStringLiteral("QRLabel%1").arg(100 + k), {x, 8 + (k / 5) * kLinie, kSporW, kLinie}, QString(), 8, false,
             Qt::AlignRight);
    }
    m_grila = std::max(m_grila, tipuri);
}

// Prepares all that the bands print. The report rows, m_totaluriRand, m_celule and m_italic get
// one entry per person in the order of stat.randuri, because the detail band finds them all by the
// same record number. The results of an earlier call are cleared first, so the report can be
// filled again.
void TqrStatFunctiiSpitale::umple(const StatSpitale &stat, const QString &numefirma)
{
    label(QStringLiteral("numefirma"))->setCaption(numefirma);
    m_stat = stat;
    // Has to come before the loop over the people, which pads each line to the size of the grid
    // set here.
    faGrila(int(stat.tipuri.size()));
    m_rows.clearRows();
    m_celule.clear();
    m_italic.clear();
    m_totaluriRand.clear();
    m_totaluri.clear();
    m_totalGeneral = Decimal();
    for (const TipSpor &t : stat.tipuri)
        m_totaluri.insert(t.id, Decimal());
    for (const RandSpital &r : stat.randuri) {
        m_rows.addRow({QString::number(r.idsectie), r.sectie});
        QStringList celule;
        QList<bool> italic;
        // Two sums per person: total takes every supplement, baza only the selected types, and
        // both include tarifar. With tarifar 1000, a selected supplement of 200 and another of 50,
        // total is 1250 and baza 1200.
        Decimal total, baza = r.tarifar;
        for (const TipSpor &t : stat.tipuri) {
            const auto it = r.sporuri.constFind(t.id);
            const std::optional<SumaSpor> s = it == r.sporuri.constEnd() ? std::nullopt : std::optional<SumaSpor>(*it);
            celule << TextSpor(t.denumire, s);
            // A supplement the person does not have is still printed, by name only and in italics,
            // so the cell of a type is at the same place on each line.
            italic << !s;
            if (s) {
                total += s->suma;
                if (t.selectat)
                    baza += s->suma;
                m_totaluri[t.id] += s->suma;
            }
        }
        // Needed when an earlier filling had more types: after 7 and then 3, each line gets 4
        // blank cells. Without them the detail band would read past the end of these lists.
        while (celule.size() < m_grila) {
            celule << QString();
            italic << false;
        }
        // Added after the loop, so that up to this point total holds the supplements alone; the
        // general total then takes the full amount of the person.
        total += r.tarifar;
        m_totaluriRand << std::pair{total, baza};
        m_totalGeneral += total;
        m_celule << celule;
        m_italic << italic;
    }
    m_rows.setOpen(true);
}

} // namespace zv::documents
