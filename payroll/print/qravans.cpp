/*
 * Builds the two advance statements on one shared report class that is driven by a list of column
 * descriptions. The derived constructors supply the dataset, title, columns and signature rule;
 * the base constructor creates the labels, named by a prefix and the column key, and the band
 * callbacks find them again by those names. The printing functions set the deduction names first,
 * then open the query, then show the report. When a printing starts, the totals are cleared and
 * the columns laid out; the rows then add to the totals, which the summary prints.
 */
#include "qravans.h"

#include "documente.h"

#include <avans.h>
#include <grila.h>
#include <liniidetalii.h>
#include <pastrare.h>
#include <semnaturiraport.h>

#include <udm.h>
#include <uextra_dm.h>

#include <QDateTime>

#include <algorithm>
#include <stdexcept>

namespace zv::payroll {

using namespace zv::report;
using zv::reports::eticheta;
using zv::reports::fontRaport;
using zv::reports::FormatGeneral;
using zv::rtl::Decimal;

namespace {

// Printable width in millimetres: A4 landscape is 297 wide, less 12.7 on both sides, which leaves
// 271.6. It has to agree with the page size and margins set in the constructor.
constexpr double kLatime = 297 - 2 * 12.7;

Decimal valoare(const zv::data::DataSet &q, const char *camp)
{
    return q[QString::fromLatin1(camp)].asDecimal();
}

QString perioada(const Tdm &dm)
{
    // The month is clamped before it indexes the names, so 0 would print the name of month 1 and
    // 13 that of month 12. The year is printed as it stands.
    return QStringLiteral("pentru luna  ") + dm.numeLuni[size_t(std::clamp(dm.luna, 1, 12))] + QLatin1Char(' ')
           + QString::number(dm.anul);
}

/// The deduction types of the company's month taken from the advance, and the period and date
/// stamp that both statements show.
void pregateste(Tdm &dm, RaportAvans &r)
{
    // With no company open there are no deduction types to read, so this throws before the callers
    // open a query or show anything.
    const std::optional<zv::core::Company> c = dm.company();
    if (!c)
        throw std::runtime_error("Nu este deschisa nicio firma");
    r.retineri = RetineriDinAvans(*c);
    r.label(QStringLiteral("QRLabel9"))->setCaption(perioada(dm));
    // Decides just whether the stamp shows; its text is written when the summary band prints.
    r.label(QStringLiteral("Datal"))->setEnabled(dm.dataPeListe);
}

} // namespace

// `rows` is kept by reference and read while printing, so it has to outlive the report. The bands
// are built once here; whatever changes between printings is left to the callbacks.
RaportAvans::RaportAvans(const QString &name, Tdm &dm, zv::data::DataSet &rows, const QString &titlu, QList<Coloana> coloane,
                         zv::reports::TextAbsent regula)
    : Report(name), m_dm(dm), m_ds(rows), m_rows(&rows), m_coloane(std::move(coloane))
{
    setPage(QPageSize::A4, QPageLayout::Landscape);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setDefaultFont(fontRaport(8));
    setRowSource(&m_rows);
    setPrintIfEmpty(true);
    constexpr double W = kLatime;

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 36);
    eticheta(t, QStringLiteral("firma"), {0, 0, 150, 5}, QString(), 10, true, true);
    eticheta(t, QStringLiteral("sect"), {150, 0, W - 150, 5}, QString(), 10, true, false, Qt::AlignRight);
    t->addShape(QStringLiteral("linie1"), {0, 6, W, 0.3}, ShapeKind::HorizontalLine);
    eticheta(t, QStringLiteral("titlu"), {0, 8, W, 6}, titlu, 12, true, false, Qt::AlignHCenter);
    eticheta(t, QStringLiteral("QRLabel9"), {0, 15, W, 4}, QString(), 8, true, false, Qt::AlignHCenter);
    t->addShape(QStringLiteral("cadru"), {0, 24, W, 11}, ShapeKind::Rectangle);

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 6);
    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 46);
    s->addShape(QStringLiteral("linie2"), {0, 0.5, W, 0.3}, ShapeKind::HorizontalLine);
    eticheta(s, QStringLiteral("total"), {0, 1.5, 40, 6}, QStringLiteral("Total:"), 12, true);

    // Every column at the left edge; `aseaza` puts them in place at each printing.
    for (const Coloana &c : m_coloane) {
        // The grade salary is aligned like an amount but is filled through `text`, so it gets no
        // total.
        const Qt::Alignment a = c.suma || c.tarifar ? Qt::AlignRight : Qt::AlignLeft;
        eticheta(t, QStringLiteral("h_") + c.cheie, {0, 25, 10, 9}, c.titlu, 8, true, false, a)->setWordWrap(true);
        eticheta(d, QStringLiteral("v_") + c.cheie, {0, 1, 10, 4}, QString(), c.cheie == u"nume" ? 9 : 8, false, false, a)
            ->setClip(true);
        // Text columns get no `t_` label, which is why `aseaza` has to skip names it doesn't find.
        if (c.suma)
            eticheta(s, QStringLiteral("t_") + c.cheie, {0, 2.5, 10, 4}, QString(), 8, true, false, a);
    }
    // Hidden columns are filled and totalled too. A column needs either `suma` or `text`, because
    // calling an empty std::function throws.
    d->beforePrint = [this](Band &, bool &) {
        const int nr = recordNumber();
        for (const Coloana &c : m_coloane) {
            Label *l = label(QStringLiteral("v_") + c.cheie);
            if (c.suma) {
                const Decimal v = c.suma(m_ds);
                l->setCaption(FormatGeneral(v));
                // A running sum over the rows printed, correct only because `onStart` empties the
                // table first.
                m_total[c.cheie] += v;
            } else {
                l->setCaption(c.text(m_ds, nr));
            }
        }
    };

    eticheta(s, QStringLiteral("certifica"), {0, 10, W, 4}, zv::reports::CertificaDesign, 8, true);
    eticheta(s, QStringLiteral("QRLabel12"), {0, 16, W, 5}, QString(), 9, true);
    eticheta(s, QStringLiteral("QRLabel13"), {0, 22, W, 5}, QString(), 9, true);
    eticheta(s, QStringLiteral("QRLabel14"), {0, 28, W, 5}, QString(), 9, true);
    eticheta(s, QStringLiteral("Datal"), {W - 70, 38, 70, 4}, QString(), 8, false, true, Qt::AlignRight);
    // `regula` is captured by value because the constructor's parameter is gone by the time the
    // band prints.
    s->beforePrint = [this, regula](Band &, bool &) {
        // `value` returns a default Decimal for a key that met no row, so an empty statement still
        // gets its total captions.
        for (const Coloana &c : m_coloane)
            if (c.suma)
                label(QStringLiteral("t_") + c.cheie)->setCaption(FormatGeneral(m_total.value(c.cheie)));
        label(QStringLiteral("Datal"))->setCaption(QStringLiteral("Listat la ")
                                                   + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
        Semnaturi(m_dm, *this, {QStringLiteral("QRLabel12"), QStringLiteral("QRLabel13"), QStringLiteral("QRLabel14")}, 90, regula);
    };
    SubsolPagina(*this, W, QStringLiteral("Pagina "));

    // The same report object is shown once per section, so totals, company name and column
    // positions are renewed at each start; otherwise the second section would include the first
    // one's sums.
    onStart = [this](Report &) {
        m_total.clear();
        label(QStringLiteral("firma"))->setCaption(m_dm.tMonitor[QStringLiteral("numefirma")].asString());
        aseaza();
    };
}

// Deduction column k shows while k is at most the number of names, capped at 4: with two names
// `ret1` and `ret2` show and the other two do not; with five names four show. Columns with
// `retinere` 0 that are not the grade salary are shown in every case.
bool RaportAvans::vizibila(const Coloana &c) const
{
    if (c.tarifar)
        return cuTarifar;
    return c.retinere == 0 || c.retinere <= std::min<qsizetype>(retineri.size(), 4);
}

// Works in two passes: the first adds up the visible fixed widths, the second places the columns
// from left to right. On the pay sheet with the grade salary and two deductions the fixed widths
// are 11+46+30+20+20+40+20+20 = 207, so the signature column gets 271.6 - 207 = 64.6.
void RaportAvans::aseaza()
{
    double fixe = 0;
    for (const Coloana &c : m_coloane)
        if (vizibila(c))
            fixe += c.latime;
    // Kept at 0 or more when the fixed columns overfill the page; the labels below still get a
    // width of at least 1.
    const double rest = std::max(0.0, kLatime - fixe);
    double x = 0;
    for (const Coloana &c : m_coloane) {
        const bool arata = vizibila(c);
        const double w = c.latime > 0 ? c.latime : rest;
        for (const QString &prefix : {QStringLiteral("h_"), QStringLiteral("v_"), QStringLiteral("t_")}) {
            Item *i = item(prefix + c.cheie);
            if (!i)
                continue;
            i->setEnabled(arata);
            // Half a millimetre is left free on both sides: a 20 mm column at x = 57 gives a label
            // at 57.5 that is 19 wide.
            i->setLeft(x + 0.5);
            i->setWidth(std::max(1.0, w - 1));
        }
        // Testing `arata` also guards the index: a visible deduction column has k no larger than
        // the number of names, so k - 1 lies inside the list.
        if (c.retinere > 0 && arata)
            label(QStringLiteral("h_") + c.cheie)->setCaption(retineri.at(c.retinere - 1));
        // A hidden column doesn't advance x, so the next visible one takes its place and no gap is
        // left.
        if (arata)
            x += w;
    }
}

namespace {

/// The four deduction columns, captioned when laid out.
QList<RaportAvans::Coloana> coloaneRetineri(double latime)
{
    QList<RaportAvans::Coloana> out;
    for (int k = 1; k <= 4; ++k) {
        const QByteArray camp = "ret" + QByteArray::number(k);
        RaportAvans::Coloana c;
        c.cheie = QString::fromLatin1(camp);
        c.latime = latime;
        // The field name is captured by value as a QByteArray, so the pointer handed to `valoare`
        // stays valid long after the loop's own copy is gone.
        c.suma = [camp](const zv::data::DataSet &q) { return valoare(q, camp.constData()); };
        c.retinere = k;
        out << c;
    }
    return out;
}

// Sets key, caption and width; the caller still has to add `suma` or `text` before the column can
// print.
template <typename C>
C coloana(const char *cheie, const char *titlu, double latime)
{
    C c;
    c.cheie = QString::fromLatin1(cheie);
    c.titlu = QString::fromLatin1(titlu);
    c.latime = latime;
    return c;
}

} // namespace

// The list is built by a lambda called on the spot, since the base constructor needs it as an
// argument. List order is the order on paper, and `semn`, with width 0, is the flexible column.
TqrStatAvans::TqrStatAvans(Tdm &dm, Textra_dm &extra)
    : RaportAvans(QStringLiteral("qrAvans"), dm, extra.qrAvans, QStringLiteral("STAT DE PLATA AVANS"), [] {
          using C = RaportAvans::Coloana;
          QList<C> c;
          C crt = coloana<C>("crt", "Nr.Crt.", 11);
          crt.text = [](const zv::data::DataSet &, int nr) { return QString::number(nr); };
          C nume = coloana<C>("nume", "Nume si prenume", 46);
          nume.text = [](const zv::data::DataSet &q, int) {
              return q[QStringLiteral("nume")].asString() + QLatin1Char(' ') + q[QStringLiteral("prenume")].asString();
          };
          C functia = coloana<C>("functia", "Functia", 30);
          functia.text = [](const zv::data::DataSet &q, int) { return q[QStringLiteral("functia")].asString(); };
          C tarifar = coloana<C>("tarifar", "Salariu incadrare", 20);
          tarifar.tarifar = true;
          tarifar.text = [](const zv::data::DataSet &q, int) { return FormatGeneral(valoare(q, "tarifar")); };
          C avans = coloana<C>("avans", "Avans", 20);
          avans.suma = [](const zv::data::DataSet &q) { return valoare(q, "avans"); };
          C card = coloana<C>("cardavans", "Avans pe card", 20);
          card.suma = [](const zv::data::DataSet &q) { return valoare(q, "cardavans"); };
          C rest = coloana<C>("rest", "Rest de plata", 20);
          // What remains to be paid by hand: an advance of 1000 with deductions of 100 and 50 and
          // 300 on the card leaves 550. All four deduction fields are subtracted, including those
          // whose column is hidden.
          rest.suma = [](const zv::data::DataSet &q) {
              return valoare(q, "avans") - valoare(q, "ret1") - valoare(q, "ret2") - valoare(q, "ret3") - valoare(q, "ret4")
                     - valoare(q, "cardavans");
          };
          C semn = coloana<C>("semn", "Semnatura", 0);
          semn.text = [](const zv::data::DataSet &, int) { return QStringLiteral("................."); };
          c << crt << nume << functia << tarifar << avans << coloaneRetineri(20) << card << rest << semn;
          return c;
      }(),
                  zv::reports::TextAbsent::SubTrei)
{
}

// The section name is the flexible column: with four deductions the others take 11+24+96+24+24 =
// 179, leaving it 92.6. Cash is read from the query's `numerar` field instead of being worked out
// from the other columns. No column is marked `tarifar`, so `cuTarifar` has no effect here.
TqrCentralizatorAvans::TqrCentralizatorAvans(Tdm &dm, Textra_dm &extra)
    : RaportAvans(QStringLiteral("qrCentralizatorAvans"), dm, extra.qrCentralizatorAvans, QStringLiteral("CENTRALIZATOR AVANS"),
                  [] {
                      using C = RaportAvans::Coloana;
                      QList<C> c;
                      C crt = coloana<C>("crt", "Nr.Crt.", 11);
                      crt.text = [](const zv::data::DataSet &, int nr) { return QString::number(nr); };
                      C sectia = coloana<C>("denumire", "Sectia", 0);
                      sectia.text = [](const zv::data::DataSet &q, int) { return q[QStringLiteral("denumire")].asString(); };
                      C avans = coloana<C>("avans", "Avans", 24);
                      avans.suma = [](const zv::data::DataSet &q) { return valoare(q, "avans"); };
                      C card = coloana<C>("cardavans", "Avans pe card", 24);
                      card.suma = [](const zv::data::DataSet &q) { return valoare(q, "cardavans"); };
                      C numerar = coloana<C>("numerar", "Numerar", 24);
                      numerar.suma = [](const zv::data::DataSet &q) { return valoare(q, "numerar"); };
                      c << crt << sectia << avans << coloaneRetineri(24) << card << numerar;
                      return c;
                  }(),
                  zv::reports::TextAbsent::Gol)
{
}

// The bound itself is excluded, so -1 lets an advance of 0 through while 0 keeps it out.
int PragStatAvans(bool statAvansInZero)
{
    return statAvansInZero ? -1 : 0;
}

void TiparesteStatAvans(Tdm &dm, Textra_dm &x, TqrStatAvans &r, const QList<int> &sectii, const zv::reports::ArataRaportFn &arata)
{
    pregateste(dm, r);
    r.cuTarifar = TarifarPeAvans(dm.iniPath());
    // `locate` makes the month's row current, and the field read after it depends on that. With no
    // row for the month the setting counts as off.
    const bool inZero = dm.tParametrii.locate(QStringLiteral("luna;anul"), {dm.luna, dm.anul})
                        && dm.tParametrii[QStringLiteral("statavansinzero")].asBoolean();
    // Held outside the loop, so the query is put back once, after the last section, and not
    // between sections.
    zv::reports::QueryPastrata pastrata(x.qrAvans);
    for (int id : sectii) {
        // The report reads its rows from this query while it is shown, so the opening comes before
        // `arata` and the closing after it.
        DeschideStatAvans(x, id, PragStatAvans(inZero));
        r.label(QStringLiteral("sect"))->setCaption(QStringLiteral("Sectia: ") + NumeSectie(dm, id));
        arata(r);
        x.qrAvans.close();
    }
}

void TiparesteCentralizatorAvans(Tdm &dm, Textra_dm &x, TqrCentralizatorAvans &r, const zv::reports::ArataRaportFn &arata)
{
    pregateste(dm, r);
    // The base layout includes a section label; it is blanked because this statement has one line
    // per section.
    r.label(QStringLiteral("sect"))->setCaption(QString());
    zv::reports::QueryPastrata pastrata(x.qrCentralizatorAvans);
    RedeschideCentralizatorAvans(x);
    arata(r);
}

} // namespace zv::payroll
