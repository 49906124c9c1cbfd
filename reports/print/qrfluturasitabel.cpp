/*
 * Prints payslips from the rows of dm.qManevra in two layouts: four employees across an A3 page
 * with totals for the section, or one employee per band on A4. Both create numbered caption and
 * value labels once, then before each row empty them and refill them through coloanaArticole,
 * which turns the company's item layout into lines. In the wide layout a row carries four
 * employees, the first in plain columns and the others in columns ending in 2, 3 and 4. Its totals
 * gather while the rows print, so they depend on the start callback, the rows and the summary
 * running in that order.
 */
#include "qrfluturasitabel.h"

#include <corespondente.h>
#include "liniiangajat.h"
#include "qrstatlichidare.h"
#include "tiparirerapoarte.h"

#include <coloaneuniv.h>
#include <company.h>

#include <deschideri.h>
#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>

using namespace zv::report;
using zv::rtl::Decimal;

namespace zv::reports {

namespace {

constexpr double UnitatiPeMm = 3.78;

// The company object gets the schema without its final dot, so "abc." and "abc" both end up as
// "abc".
zv::core::Company companie(Tdm &dm)
{
    return zv::core::Company(dm.db, dm.schema.endsWith(QLatin1Char('.')) ? dm.schema.chopped(1) : dm.schema, dm.luna, dm.anul);
}

// Decides which columns count as amounts. A text column is treated by valoare as if it were
// absent, even if it holds digits.
bool numeric(zv::data::FieldType t)
{
    using zv::data::FieldType;
    return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::LargeInt || t == FieldType::Float ||
           t == FieldType::Numeric;
}

/// A column of the current row as a number: nullopt when the row has no such numeric column,
/// 0 when it is empty.
std::optional<Decimal> valoare(const zv::data::DataSet &ds, const QString &coloana)
{
    const zv::data::Field *f = ds.findField(coloana);
    if (!f || !numeric(f->dataType()))
        return std::nullopt;
    return f->asDecimal();
}

// For sums and arguments, where a missing column may count as 0. Where absence has to be told
// apart from 0, valoare is used instead.
Decimal zero(const zv::data::DataSet &ds, const QString &coloana) { return valoare(ds, coloana).value_or(Decimal()); }

QString text(const zv::data::DataSet &ds, const QString &coloana)
{
    const zv::data::Field *f = ds.findField(coloana);
    return f ? f->asString() : QString();
}

// Here, as in the helpers below, s is the employee's suffix: empty for the first of the row, "2"
// to "4" for the rest. Without the column the result is an invalid QVariant.
QVariant idpers(const zv::data::DataSet &ds, const QString &s)
{
    const zv::data::Field *f = ds.findField(QStringLiteral("idpers") + s);
    return f ? f->value() : QVariant();
}

// Collects what the bonus calculation needs for one employee of the row. Hours worked and the rate
// go through CaIntreg, while the hours per day and the piecework sum keep their decimals.
ArgumenteSporuri argumenteSporuri(const zv::data::DataSet &ds, const QString &s)
{
    ArgumenteSporuri a;
    a.idpers = idpers(ds, s);
    a.orepezi = zero(ds, QStringLiteral("orepezi") + s);
    a.orelucrate = CaIntreg(zero(ds, QStringLiteral("orelucrate") + s));
    a.tarifar = CaIntreg(zero(ds, QStringLiteral("tarifar") + s));
    // Without this column tipcadru keeps its initial value.
    if (const zv::data::Field *f = ds.findField(QStringLiteral("baza2009") + s))
        a.tipcadru = f->value();
    a.sumaacord = zero(ds, QStringLiteral("sumaacord") + s);
    return a;
}

// Same for the deductions. The columns in faraDinBrut are taken off the gross: with salbrut 5000,
// suma_cmu 300 and suma_cmru 200 the calculation gets 4500. An empty list passes the gross on
// whole.
ArgumenteRetineri argumenteRetineri(const zv::data::DataSet &ds, const QString &s, const QStringList &faraDinBrut)
{
    ArgumenteRetineri a;
    a.idpers = idpers(ds, s);
    a.net = zero(ds, QStringLiteral("salnet") + s);
    a.tarifar = CaIntreg(zero(ds, QStringLiteral("tarifar") + s));
    a.salbaza = zero(ds, QStringLiteral("salbaza") + s);
    a.salbrut = zero(ds, QStringLiteral("salbrut") + s);
    for (const QString &c : faraDinBrut)
        a.salbrut -= zero(ds, c + s);
    // The net goes in under both names with the same value.
    a.salnet = a.net;
    return a;
}

// Uses the month as an index with no numeric fallback, so dm.luna must be a valid index of
// numeLuni.
QString lunaAnul(Tdm &dm) { return dm.numeLuni.at(dm.luna) + QLatin1Char(' ') + QString::number(dm.anul); }

// The section is whichever row tSectii stands on, so the caller positions the table before
// printing. Closed or past its end, it gives an empty name.
QString sectiaCurenta(Tdm &dm)
{
    return dm.tSectii.isActive() && !dm.tSectii.eof() ? dm.tSectii[QStringLiteral("denumire")].asString() : QString();
}

/// Writes a payslip column's item lines on its labels c<col>_<n> and z<col>_<n>.
void scrieArticole(Report &r, int col, const QList<LinieArticol> &linii)
{
    // Lines count from 0 and labels from 1. A line with no label of its number is left out, which
    // is why both lookups are checked.
    for (int i = 0; i < linii.size(); ++i) {
        if (Label *c = r.label(QStringLiteral("c%1_%2").arg(col).arg(i + 1)))
            c->setCaption(linii.at(i).titlu);
        if (Label *z = r.label(QStringLiteral("z%1_%2").arg(col).arg(i + 1)))
            z->setCaption(linii.at(i).valoare);
    }
}

// Needed before each refill, since scrieArticole writes only as many labels as there are lines:
// after a payslip of 20 lines, one of 15 would still show the last five of the previous employee.
void golesteArticole(Report &r, int col)
{
    for (int i = 1; i <= LiniiArticolMax; ++i)
        for (const char *p : {"c", "z"})
            if (Label *l = r.label(QStringLiteral("%1%2_%3").arg(QLatin1String(p)).arg(col).arg(i)))
                l->setCaption(QString());
}

/// The deduction types, without those that are union dues when `faraSindicat`.
QList<TipDetaliu> tipuriRetineri(zv::data::DataSet &t, bool faraSindicat)
{
    QList<TipDetaliu> out;
    Deschisa(t);
    // Moves the table's cursor through all its rows and leaves it on the first, so a position the
    // caller had in it is lost.
    for (t.first(); !t.eof(); t.next())
        if (!faraSindicat || !t[QStringLiteral("edesindicat")].asBoolean())
            out << TipDetaliu{t[QStringLiteral("id")].asString(), t[QStringLiteral("denumire")].asString()};
    t.first();
    return out;
}

/// The item lines of one payslip column, with `s` its suffix.
void coloanaArticole(Report &r, Textra_dm &x, const zv::data::DataSet &ds, const QList<ArticolFluturas> &layout,
                     SursaArticole src, const QList<TipDetaliu> &sporuri, const QList<TipDetaliu> &retineri,
                     const QStringList &faraDinBrut, int col, int *urmatoarea, QList<LinieArticol> *linii)
{
    // src is a copy, so the functions set on it below do not reach the caller's object. They hold
    // references to ds, s and the type lists, which is enough because they are used within this
    // call.
    const QString s = src.sufix;
    src.coloana = [&ds](const QString &c) { return valoare(ds, c); };
    // An idpers of 0, empty or absent means that this place in the row has no employee.
    src.areAngajat = CaIntreg(zero(ds, QStringLiteral("idpers") + s)) != 0;
    // Passed as functions rather than finished lists, so the bonuses, and likewise the deductions
    // below, are computed only if building the lines calls for them.
    src.sporuri = [&] { return LiniiSporuriArticole(sporuri, SporuriCu(x, argumenteSporuri(ds, s))); };
    src.retineri = [&] { return LiniiRetineriArticole(retineri, RetineriCu(x, argumenteRetineri(ds, s, faraDinBrut))); };
    *linii = LiniiArticole(layout, src, urmatoarea);
    scrieArticole(r, col, *linii);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Four to a row.

namespace {
// 420 mm less two margins of 12.7 mm is 394.6 mm, at 3.78 units about 1491. Each payslip gets a
// quarter of it, 372.75 units.
constexpr double LatimeK = 1491;
constexpr double ColK = LatimeK / 4;
constexpr double LinieK = 14;
constexpr double SusArticole = 48;
// 48 for the heading, 30 lines of 14 and 6 to spare make 474. The 30 has to keep up with
// LiniiArticolMax, which sets how many label lines the constructor creates.
constexpr double InaltimeK = SusArticole + 30 * LinieK + 6;

/// The columns the section's totals add up (each with its three suffixed twins).
const char *const ColoaneTotal[] = {
    "orelucrate", "oreinvoire", "zileco", "orenemotivate", "zilecmu", "orenoapte", "zilecmriscu", "oresup1", "zilecfs",
    "oresup2", "tarifar", "seflucrat", "sumaoresuplim", "sumanoapte", "sumacercetare", "drepturibrute", "sumaco",
    "primabruta", "salariul13", "sumaacord", "diferente", "penalizari_suma", "ajutordeces", "stimulente", "sumaplora",
    "sumacumul", "sumamasterat", "brutfaramedicale", "suma_cmu", "suma_cmru", "somaj", "cas", "cass", "venitnet",
    "deducere", "venitdebaza", "impozit", "salnet", "primaneta", "avans", "avansco", "restplata"};

/// The sums that are not part of the gross the union dues and deductions are computed on.
const QStringList FaraDinBrut = {QStringLiteral("suma_cmu"),  QStringLiteral("suma_cmru"), QStringLiteral("suma_cma"),
                                 QStringLiteral("suma_cml"),  QStringLiteral("suma_cmr"),  QStringLiteral("sumaplora"),
                                 QStringLiteral("sumacumul"), QStringLiteral("sumamasterat")};

// One line of a totals block.
struct RandTotal {
    // The printed caption, or, when coloana is null, the name of the caption label itself, which
    // is filled later.
    const char *titlu;
    const char *coloana; // nullptr: a list label pair
    // Font size of the caption; the amount follows it only below 8, so 6 gives 6 for both and 10
    // gives an amount of 8.
    double marime = 10;
};
} // namespace

TqrFlutKerlado::TqrFlutKerlado(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qrFlutKerlado")), m_dm(dm), m_x(extra), m_rows(&dm.qManevra)
{
    setPage(QPageSize::A3, QPageLayout::Landscape);
    setMargins(12.7, 7.62, 12.7, 7.62);
    setUnitsPerMm(UnitatiPeMm);
    setDefaultFont(fontRaport(8));
    setPrintIfEmpty(true);
    setRowSource(&m_rows);

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand3"), InaltimeK);
    for (int n = 1; n <= 4; ++n) {
        const double x0 = (n - 1) * ColK + 6, w = ColK - 12;
        // Label names use this column number, not n, so all code that reaches a payslip's item
        // labels has to go through ColoanaEtichete.
        const int col = ColoanaEtichete(n);
        eticheta(d, QStringLiteral("sectie%1").arg(n), {x0, 2, w, 14}, QString(), 8)->setClip(true);
        eticheta(d, QStringLiteral("nume%1").arg(n), {x0, 16, w, 16}, QString(), 10)->setClip(true);
        eticheta(d, QStringLiteral("f%1").arg(n), {x0, 32, w, 14}, QString(), 8, false, true)->setClip(true);
        for (int i = 1; i <= LiniiArticolMax; ++i) {
            const double y = SusArticole + (i - 1) * LinieK;
            // Captions take 72% of the width and amounts 28%. Only the caption is clipped, so that
            // it does not run under the amount.
            eticheta(d, QStringLiteral("c%1_%2").arg(col).arg(i), {x0, y, w * 0.72, LinieK - 1}, QString(), 8)->setClip(true);
            eticheta(d, QStringLiteral("z%1_%2").arg(col).arg(i), {x0 + w * 0.72, y, w * 0.28, LinieK - 1}, QString(), 8, false,
                     false, Qt::AlignRight);
        }
        if (n > 1)
            d->addShape(QStringLiteral("separator%1").arg(n), {(n - 1) * ColK, 0, 1, InaltimeK - 4}, ShapeKind::VerticalLine);
    }
    d->addShape(QStringLiteral("taiere"), {0, InaltimeK - 2, LatimeK, 1}, ShapeKind::HorizontalLine);
    d->beforePrint = [this](Band &, bool &) { randFluturasi(); };

    // The section's totals in eight blocks across the page.
    const QList<QList<RandTotal>> blocuri = {
        {{"Ore lucrate", "orelucrate", 6}, {"Invoiri", "oreinvoire", 6}, {"Ore odihna", "zileco", 6},
         {"Ore nemotivate", "orenemotivate", 6}, {"Ore medical", "zilecmu", 6}, {"Ore noapte", "orenoapte", 6},
         {"Ore acc. munca", "zilecmriscu", 6}, {"Ore suplim100%", "oresup1", 6}, {"Ore CFS", "zilecfs", 6},
         {"Ore suplim75%", "oresup2", 6}},
        {{"Sal. de baza", "tarifar"}, {"Sal. lucrat", "seflucrat"}, {"Suma suplim.", "sumaoresuplim"},
         {"Suma noapte", "sumanoapte"}, {"Suma cercetare", "sumacercetare"}, {"Drepturi brute", "drepturibrute"},
         {"Suma CO", "sumaco"}},
        {},
        {{"Prima", "primabruta"}, {"Salariul 13", "salariul13"}, {"Majorari", "sumaacord"}, {"Diminuari", "diferente"},
         {"Penalizari", "penalizari_suma"}, {"Ajutoare", "ajutordeces"}, {"Venit brut salarii", "stimulente"}},
        {{"Suma plata cu ora", "sumaplora"}, {"Suma cumul", "sumacumul"}, {"Suma IDD", "sumamasterat"},
         {"Total VBL", "brutfaramedicale"}, {"Suma medicale", "suma_cmu"}, {"Suma acc. munca", "suma_cmru"},
         {"Total brut + CB", "+brutcb"}},
        {{"Ajutor somaj", "somaj"}, {"CAS", "cas"}, {"CASS", "cass"}, {"Venit net", "venitnet"}, {"Ded.impozit", "deducere"},
         {"sind1", nullptr}, {"sind2", nullptr}, {"Ven.de baza", "venitdebaza"}, {"Impozit", "impozit"},
         {"Sal. net", "salnet"}},
        {},
        {{"Prime acordate", "primaneta", 8}, {"Avans", "avans"}, {"Avans CO", "avansco"}, {"LB1", nullptr}, {"LB2", nullptr},
         {"LB3", nullptr}, {"Rest plata", "restplata"}}};
    const double latimeBloc = LatimeK / 8, rand = 16;
    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand4"), 11 * rand + 40);
    s->addShape(QStringLiteral("cadruTotal"), {0, 0, LatimeK, 11 * rand + 36}, ShapeKind::Rectangle);
    for (int b = 0; b < 8; ++b) {
        const double x0 = b * latimeBloc + 4, w = latimeBloc - 8;
        // These two blocks are empty in the table above because their content is a list known only
        // at print time: ts and st hold the names and sums of the bonuses, sr and tr those of the
        // deductions, ten lines each.
        if (b == 2 || b == 6) {
            const QString nume = b == 2 ? QStringLiteral("ts") : QStringLiteral("sr");
            const QString val = b == 2 ? QStringLiteral("st") : QStringLiteral("tr");
            for (int i = 1; i <= 10; ++i) {
                eticheta(s, nume + QString::number(i), {x0, 4 + (i - 1) * rand, w * 0.68, rand - 1}, QString(), 8)->setClip(true);
                eticheta(s, val + QString::number(i), {x0 + w * 0.68, 4 + (i - 1) * rand, w * 0.32, rand - 1}, QString(), 8,
                         false, false, Qt::AlignRight);
            }
            continue;
        }
        for (int i = 0; i < blocuri[b].size(); ++i) {
            const RandTotal &r = blocuri[b][i];
            const double y = 4 + i * rand;
            // A null column marks a pair whose name and amount are both known only at print time.
            // The amount's label is named after the caption's with one letter in front: "sind1"
            // gives "ssind1" and "LB1" gives "SLB1".
            if (!r.coloana) {
                const QString n = QString::fromLatin1(r.titlu);
                eticheta(s, n, {x0, y, w * 0.68, rand - 1}, QString(), 10)->setClip(true);
                eticheta(s, (n.startsWith(QLatin1Char('L')) ? QStringLiteral("S") : QStringLiteral("s")) + n,
                         {x0 + w * 0.68, y, w * 0.32, rand - 1}, QString(), 8, false, false, Qt::AlignRight);
                continue;
            }
            const double m = r.marime;
            eticheta(s, QStringLiteral("l_%1_%2").arg(b).arg(i), {x0, y, w * 0.68, rand - 1}, QString::fromLatin1(r.titlu), m)
                ->setClip(true);
            // totaluri finds the amounts by this name. "+brutcb" is not a column but a key for a
            // sum worked out there.
            eticheta(s, QStringLiteral("tt_") + QString::fromLatin1(r.coloana), {x0 + w * 0.68, y, w * 0.32, rand - 1}, QString(),
                     m < 8 ? m : 8, false, false, Qt::AlignRight);
        }
    }
    eticheta(s, QStringLiteral("total"), {4, 11 * rand + 2, LatimeK / 2, 26}, QString(), 14, true);
    s->beforePrint = [this](Band &, bool &) { totaluri(); };

    Band *pf = addBand(BandType::PageFooter, QStringLiteral("QRBand5"), 14);
    pf->addExpression(QStringLiteral("pagina"), {LatimeK - 200, 2, 200, 10}, QStringLiteral("'Pagina ' + STR(PAGENUMBER)"))
        ->setFont(fontRaport(6));
    item(QStringLiteral("pagina"))->setAlignment(Qt::AlignRight);

    // Starts the numbering and the sums afresh, so that running the same report object again does
    // not add to the previous run. The type lists are read once here rather than for each payslip.
    onStart = [this](Report &) {
        nrCurent = 1;
        m_total.clear();
        m_sporuri = TipuriDetaliu(m_dm.tSporuri);
        // Union dues are left out of this list; they have their own "sindicat" title in fluturas.
        m_retineri = tipuriRetineri(m_dm.tRetineri, true);
    };
}

// Handles one row of the query, up to four employees. The sums are a side effect of printing, so
// each row must pass through here exactly once between the start and the summary.
void TqrFlutKerlado::randFluturasi()
{
    // All four payslips are emptied first, because a row with fewer employees leaves the remaining
    // places without lines of their own.
    for (int n = 1; n <= 4; ++n)
        golesteArticole(*this, ColoanaEtichete(n));
    const zv::data::DataSet &ds = m_dm.qManevra;
    for (int n = 1; n <= 4; ++n) {
        const QString s = n == 1 ? QString() : QString::number(n);
        // The four employees add into the same key, the name without suffix: orelucrate,
        // orelucrate2, orelucrate3 and orelucrate4 all go to "orelucrate". A place without an
        // employee adds what its columns hold, 0 when they are empty. A column missing from this
        // list would leave its total in the summary at 0 or blank.
        for (const char *c : ColoaneTotal)
            m_total[QString::fromLatin1(c)] += zero(ds, QString::fromLatin1(c) + s);
        fluturas(n);
    }
}

void TqrFlutKerlado::fluturas(int n)
{
    const zv::data::DataSet &ds = m_dm.qManevra;
    const QString s = n == 1 ? QString() : QString::number(n);
    const int col = ColoanaEtichete(n);
    // Each of the four places has its own item layout, read again for every row.
    const QList<ArticolFluturas> layout = CitesteArticole(companie(m_dm), n);
    // A place counts as occupied for the heading when its name is not empty; the items go by
    // idpers instead.
    const bool are = !text(ds, QStringLiteral("nume") + s).isEmpty();
    label(QStringLiteral("sectie%1").arg(n))
        ->setCaption(are ? sectiaCurenta(m_dm) + QStringLiteral("   ") + lunaAnul(m_dm) : QString());
    // The number grows only for occupied places, so the payslips are numbered without gaps across
    // the row and on to the next: 1 to 4, then 5 to 8.
    if (are)
        label(QStringLiteral("nume%1").arg(n))
            ->setCaption(QString::number(nrCurent++) + QStringLiteral(".   ") + text(ds, QStringLiteral("nume") + s) +
                         QLatin1Char(' ') + text(ds, QStringLiteral("prenume") + s));
    else
        label(QStringLiteral("nume%1").arg(n))->setCaption(QString());
    label(QStringLiteral("f%1").arg(n))
        ->setCaption(are ? QStringLiteral("Marca: ") + text(ds, QStringLiteral("marca") + s) + QStringLiteral("    Functia: ") +
                               text(ds, QStringLiteral("functia") + s)
                         : QString());

    SursaArticole src;
    src.sufix = s;
    src.ancora = QStringLiteral("sumacercetare") + s;
    const QVariant id = idpers(ds, s);
    // These lookups need a real employee, so an empty place gets no special titles.
    if (CaIntreg(zero(ds, QStringLiteral("idpers") + s)) != 0) {
        // When no union name is found the line keeps the general caption.
        const QString sindicat = DenumireSindicat(m_dm, id);
        src.titluriSpeciale.insert(QStringLiteral("sindicat") + s, sindicat.isEmpty() ? QStringLiteral("Sindicat") : sindicat);
        src.titluriSpeciale.insert(QStringLiteral("deducere") + s, TitluDeducere(NumarDependenti(m_dm, id)));
        const int orepezi = int(CaIntreg(zero(ds, QStringLiteral("orepezi") + s)));
        const int orenorma = int(CaIntreg(zero(ds, QStringLiteral("orenorma") + s)));
        // The name is compared without its surrounding spaces but stored exactly as the layout has
        // it, so that the key is the layout's own text.
        for (const ArticolFluturas &a : layout)
            if (a.denumire.trimmed() == QStringLiteral("orelucrate") + s)
                src.titluriSpeciale.insert(a.denumire, TitluTimpLucrat(orenorma, orepezi, a.descriere));
    }
    // Passed by address to the line builder; the card amounts below continue from the number it
    // leaves here.
    int linie = 1;
    QList<LinieArticol> linii;
    coloanaArticole(*this, m_x, ds, layout, src, m_sporuri, m_retineri, FaraDinBrut, col, &linie, &linii);
    // The amounts sent to the employee's cards, after the layout's items.
    for (int i = 1; i <= 3; ++i) {
        // The card number comes before the employee's suffix: card 1 of the first employee is
        // "banca1", of the second "banca12", with the sum in "sbanca12".
        const QString b = QStringLiteral("banca%1%2").arg(i).arg(s);
        const QString sb = QStringLiteral("sbanca%1%2").arg(i).arg(s);
        // A card without a positive whole amount takes no line, so the next one moves up. With
        // linie equal to LiniiArticolMax one more card still fits, and those after it are left
        // out.
        if (linie > LiniiArticolMax || CaIntreg(zero(ds, sb)) <= 0)
            continue;
        if (Label *c = label(QStringLiteral("c%1_%2").arg(col).arg(linie)))
            c->setCaption(text(ds, b));
        if (Label *z = label(QStringLiteral("z%1_%2").arg(col).arg(linie)))
            z->setCaption(FormatGeneral(zero(ds, sb)));
        ++linie;
    }
}

// Fills the summary once the rows are done. The column sums come from m_total, while bonuses,
// deductions and card amounts are read here for the section or the month.
void TqrFlutKerlado::totaluri()
{
    const int sectie = m_dm.tSectii.isActive() && !m_dm.tSectii.eof() ? m_dm.tSectii[QStringLiteral("id")].asInteger() : 0;
    label(QStringLiteral("total"))->setCaption(QStringLiteral("Total ") + sectiaCurenta(m_dm));
    // The lists below write only as many lines as they have entries, so the labels are emptied
    // first to remove the text of an earlier run.
    for (const char *p : {"ts", "st", "sr", "tr"})
        forNumbered(QString::fromLatin1(p), 1, 10, [](Item &i, int) { static_cast<Label &>(i).setCaption(QString()); });
    for (const char *n : {"sind1", "sind2", "ssind1", "ssind2", "LB1", "LB2", "LB3", "SLB1", "SLB2", "SLB3"})
        label(QString::fromLatin1(n))->setCaption(QString());
    for (const char *c : ColoaneTotal)
        if (Label *l = label(QStringLiteral("tt_") + QString::fromLatin1(c)))
            l->setCaption(FormatGeneral(m_total.value(QString::fromLatin1(c))));
    // Adds the gross without medical leave to the two medical sums already gathered: 40000, 1500
    // and 500 show as 42000.
    label(QStringLiteral("tt_+brutcb"))
        ->setCaption(FormatGeneral(m_total.value(QStringLiteral("brutfaramedicale")) + m_total.value(QStringLiteral("suma_cmu")) +
                                   m_total.value(QStringLiteral("suma_cmru"))));
    // Bonus totals of the month.
    zv::data::Query &sp = m_x.qCalculTotalSporuri;
    DeschideTotaluriSporuri(m_x, -2, 0);
    // Stops at ten, the number of ts and st labels, or at the end of the query if that comes
    // first.
    for (int i = 1; i <= 10 && !sp.eof(); ++i, sp.next()) {
        label(QStringLiteral("ts%1").arg(i))->setCaption(sp[QStringLiteral("denumirespor")].asString());
        label(QStringLiteral("st%1").arg(i))->setCaption(QString::number(CaIntreg(sp[QStringLiteral("sumastat")].asDecimal())));
    }
    // The query belongs to the data module, not to this report, so it is closed as soon as its
    // rows are copied into the labels.
    sp.close();
    // The section's deduction totals, union dues apart (two at most).
    int i = 1, j = 1;
    // Two counters run side by side, i for ordinary deductions and j for union dues. Dues, a loan,
    // then other dues fill sind1, sr1 and sind2, so the dues leave no gap in the sr list.
    for (const TotalRetinere &t : TotaluriRetineriSectie(m_dm, sectie)) {
        if (i > 10)
            break;
        if (t.sindicat) {
            if (j < 3) {
                label(QStringLiteral("sind%1").arg(j))->setCaption(t.denumire);
                label(QStringLiteral("ssind%1").arg(j))->setCaption(QString::number(CaIntreg(t.suma)));
                ++j;
            }
            continue;
        }
        label(QStringLiteral("sr%1").arg(i))->setCaption(t.denumire);
        label(QStringLiteral("tr%1").arg(i))->setCaption(QString::number(CaIntreg(t.suma)));
        ++i;
    }
    int k = 1;
    for (const SumaBanca &b : SumeCardSectie(m_dm, sectie)) {
        label(QStringLiteral("LB%1").arg(k))->setCaption(b.denumire);
        label(QStringLiteral("SLB%1").arg(k))->setCaption(QString::number(CaIntreg(b.suma)));
        ++k;
    }
}

// ---------------------------------------------------------------------------------------------
// One to a band.

namespace {
// 210 mm less two margins of 10.16 mm is 189.68 mm, at 3.78 units about 717, split into four
// blocks of 179.25.
constexpr double LatimeV = 717;
constexpr double BlocV = LatimeV / 4;
constexpr double LinieV = 14;
constexpr double SusV = 46;
// Room for 8 lines because that is the longest block under the heading: 46 + 8 * 14 + 8 = 166. The
// nine lines of the last block start at the top instead and end by 2 + 9 * 14 = 128.
constexpr double InaltimeV = SusV + 8 * LinieV + 8;

/// The block and place of item line n (1..30): six, seven, eight and nine lines.
std::pair<int, int> locLinieV(int n)
{
    if (n <= 6)
        return {0, n - 1};
    if (n <= 13)
        return {1, n - 7};
    if (n <= 21)
        return {2, n - 14};
    return {3, n - 22};
}
} // namespace

TqrFlutVistrel::TqrFlutVistrel(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qrFlutVistrel")), m_dm(dm), m_x(extra), m_rows(&dm.qManevra)
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(10.16, 10.16, 10.16, 10.16);
    setUnitsPerMm(UnitatiPeMm);
    setDefaultFont(fontRaport(8));
    setPrintIfEmpty(true);
    setRowSource(&m_rows);

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand1"), InaltimeV);
    // The three heading lines span only the first three blocks, which leaves the fourth free from
    // the top of the band.
    eticheta(d, QStringLiteral("sectie1"), {2, 2, 3 * BlocV - 4, 13}, QString(), 8)->setClip(true);
    eticheta(d, QStringLiteral("nume1"), {2, 15, 3 * BlocV - 4, 16}, QString(), 10, true)->setClip(true);
    eticheta(d, QStringLiteral("f1"), {2, 31, 3 * BlocV - 4, 12}, QString(), 6, false, true)->setClip(true);
    for (int n = 1; n <= LiniiArticolMax; ++n) {
        const auto [b, p] = locLinieV(n);
        const double x0 = b * BlocV + 3, w = BlocV - 8;
        // The fourth block has no heading over it, so its lines start at 2 instead of 46.
        const double y = (b == 3 ? 2 : SusV) + p * LinieV;
        // This layout has a single payslip per band and uses label column 0 throughout; the refill
        // below clears and writes that same number.
        eticheta(d, QStringLiteral("c0_%1").arg(n), {x0, y, w * 0.7, LinieV - 1}, QString(), 8)->setClip(true);
        eticheta(d, QStringLiteral("z0_%1").arg(n), {x0 + w * 0.7, y, w * 0.3, LinieV - 1}, QString(), 8, true, false,
                 Qt::AlignRight);
    }
    d->addShape(QStringLiteral("taiere"), {0, InaltimeV - 3, LatimeV, 1}, ShapeKind::HorizontalLine);
    d->beforePrint = [this](Band &, bool &) { randFluturas(); };

    onStart = [this](Report &) {
        nrCurent = 1;
        m_sporuri = TipuriDetaliu(m_dm.tSporuri);
        // Here union dues stay among the deduction types, unlike in the wide layout, as no
        // separate title is set for them.
        m_retineri = tipuriRetineri(m_dm.tRetineri, false);
    };
}

// Fills the band for one employee, using the columns without suffix and the first item layout.
// Emptying the labels comes first, since a shorter payslip would otherwise keep lines of the
// previous one.
void TqrFlutVistrel::randFluturas()
{
    golesteArticole(*this, 0);
    const zv::data::DataSet &ds = m_dm.qManevra;
    const QList<ArticolFluturas> layout = CitesteArticole(companie(m_dm), 1);
    label(QStringLiteral("sectie1"))
        ->setCaption(m_dm.tMonitor[QStringLiteral("numefirma")].asString() + QStringLiteral(" - ") + sectiaCurenta(m_dm) +
                     QStringLiteral("   ") + lunaAnul(m_dm));
    label(QStringLiteral("nume1"))
        ->setCaption(QString::number(nrCurent++) + QStringLiteral(".   ") + text(ds, QStringLiteral("nume")) + QLatin1Char(' ') +
                     text(ds, QStringLiteral("prenume")));
    label(QStringLiteral("f1"))->setCaption(QStringLiteral("Functia: ") + text(ds, QStringLiteral("functia")));
    SursaArticole src;
    src.ancora = QStringLiteral("salbrut");
    int linie = 1;
    QList<LinieArticol> linii;
    // With an empty list of exclusions the deductions are computed on the whole gross. The next
    // free line is not used afterwards, because no card amounts are added in this layout.
    coloanaArticole(*this, m_x, ds, layout, src, m_sporuri, m_retineri, {}, 0, &linie, &linii);
}

} // namespace zv::reports
