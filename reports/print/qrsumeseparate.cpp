/*
 * Builds and fills the landscape pay sheets and summaries, and the portrait slips, for two kinds
 * of sums, incentives and bonuses, with FelSume choosing captions, column positions and dataset
 * fields. The constructors lay out bands and named labels once; the callbacks they install find
 * those labels again by name at print time. On sheets and summaries a run goes in a fixed order:
 * onStart clears the totals, the detail band writes the current row and adds it to them, and the
 * summary band prints them. The amounts are tied together by index alone, so field list, column
 * tables and labels v0 to v6 and t0 to t6 must keep one order. The slips stand apart: they print
 * one detail band per row and keep no totals.
 */
#include "qrsumeseparate.h"

#include "grila.h"
#include <pastrare.h>
#include "semnaturiraport.h"
#include "tiparirerapoarte.h"

#include <interogari.h>
#include <liniidetalii.h>
#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>

using namespace zv::report;
using zv::rtl::Decimal;

namespace zv::reports {

namespace {

// 96 / 25.4 is 3.7795, rounded here. The positions in the layouts below are in these units, so
// changing it rescales whole pages.
constexpr double UnitatiPeMm = 3.78;       // pixels of a 96-dpi page
// 297 mm less 25.4 mm of margins is 271.6 mm, times 3.78 is about 1026. It must follow any change
// of margins in the TqrSume constructor.
constexpr double LatimePeisaj = 1026;      // A4 landscape inside margins of 12.7 mm
// 210 mm less 25.4 mm is 184.6 mm, times 3.78 is about 698; used by the slips.
constexpr double LatimePortret = 698;      // A4 portrait inside margins of 12.7 mm

/// A column of a sheet or summary: its caption, left edge and width, the incentive's layout
/// first and the bonus's second.
struct Coloana {
    // Both captions are decoded as Latin-1 by titlu, so a letter outside ASCII typed in a UTF-8
    // source would print as two wrong characters.
    const char *titluStimulente;
    const char *titluPrime;
    double stangaStimulente, latimeStimulente;
    double stangaPrime, latimePrime;

    QString titlu(FelSume f) const { return QString::fromLatin1(f == FelSume::Prime ? titluPrime : titluStimulente); }
    // Top and height come from the caller, so heading, row and total share one horizontal
    // position. For "Suma bruta" of the pay sheet, loc(fel, 1, 17) gives x 391 and width 61 for
    // incentives, x 386 and width 54 for bonuses.
    QRectF loc(FelSume f, double top, double inaltime) const
    {
        return f == FelSume::Prime ? QRectF(stangaPrime, top, latimePrime, inaltime)
                                   : QRectF(stangaStimulente, top, latimeStimulente, inaltime);
    }
};

// The pay sheet: row number, name, function, the seven amounts, the rest and the signature.
constexpr int StatCrt = 0, StatNume = 1, StatFunctia = 2, StatSume = 3, StatRest = 10, StatSemnatura = 11;
// The Stat constants above index this table, and rows StatSume to StatSume + 6 must stand in the
// order of CampuriSume. Inserting a column means moving the constants too, or amounts print under
// the wrong caption.
const Coloana ColoaneStat[] = {
    {" Nr.crt.", " Nr.crt.", 16, 27, 8, 27},
    {"Nume si prenume", "Nume si prenume", 56, 225, 42, 225},
    {"Functia", "Functia", 282, 109, 273, 109},
    {"Suma bruta", "Suma bruta", 391, 61, 386, 54},
    {"Somaj", "Somaj", 457, 49, 454, 43},
    {"CAS", "CAS", 512, 49, 518, 43},
    {"Sanatate", "CASS", 576, 49, 566, 43},
    {"Impozit", "Impozit", 632, 48, 620, 42},
    {"Suma neta", "Suma neta", 691, 65, 676, 65},
    {"Stim. pe card", "Suma pe card", 781, 65, 758, 65},
    {"Rest plata", "Rest plata", 868, 65, 836, 57},
    {"Semnatura", "Semnatura", 939, 61, 916, 46},
};

// The summary: row number, section, the seven amounts and the rest.
constexpr int CentrCrt = 0, CentrDenumire = 1, CentrSume = 2, CentrRest = 9;
// Rows CentrSume to CentrSume + 6 follow the order of CampuriSume, as in the pay sheet's table.
// For the sixth amount, index 5, the code takes row 2 + 5 = 7, the net sum.
const Coloana ColoaneCentralizator[] = {
    {" Nr.crt.", " Nr.crt.", 8, 41, 8, 41},
    {"Denumire sectie", "Denumire sectie", 58, 312, 58, 234},
    {"Suma bruta", "Suma bruta", 374, 67, 296, 90},
    {"Somaj", "Somaj", 461, 51, 391, 64},
    {"CAS", "CAS", 527, 51, 465, 64},
    {"Sanatate", "CASS", 600, 51, 542, 67},
    {"Impozit", "Impozit", 664, 48, 630, 65},
    {"Suma neta", "Prima neta", 734, 54, 712, 67},
    {"Card", "Prima pe card", 800, 55, 800, 67},
    {"Rest plata", "Rest plata", 859, 61, 912, 65},
};

/// The fixed-pitch font of the certification and signature lines.
QFont fontFix()
{
    // Setting a fixed-pitch face keeps text that is aligned with spaces in line, which a
    // proportional font would not.
    QFont f(QStringLiteral("Liberation Mono"));
    f.setPointSizeF(8);
    f.setBold(true);
    return f;
}

/// The certification label and the three signature lines, from `top` down, at the band's left.
void blocSemnaturi(Band *b, double top, double latime)
{
    // The last three names are the ones completeazaSemnaturi looks up, so the two lists must
    // change together. The lines are 14 apart and 13 high: from top 32 they start at 32, 46, 60
    // and 74 and end at 87, which is the room a summary band must leave.
    const char *nume[] = {"certifica", "QRLabel12", "QRLabel13", "QRLabel14"};
    for (int i = 0; i < 4; ++i)
        b->addLabel(QString::fromLatin1(nume[i]), {0, top + i * 14.0, latime, 13}, i == 0 ? CertificaDesign : QString())
            ->setFont(fontFix());
}

// Hands the names of the three signature lines to the shared routine, which works on the report's
// labels. It runs from the summary band's beforePrint, so the signatures are taken at print time
// and not when the report is built.
void completeazaSemnaturi(Tdm &dm, Report &r)
{
    // Both landscape documents use this one setup, so a change to the width or to the rule for
    // absent text affects sheets and summaries alike.
    BlocSemnaturi b;
    b.linia1 = QStringLiteral("QRLabel12");
    b.linia2 = QStringLiteral("QRLabel13");
    b.linia3 = QStringLiteral("QRLabel14");
    b.latime = 130;
    b.regula = TextAbsent::Gol;
    CompleteazaSemnaturi(dm, r, b);
}

/// The column captions inside a framed box across the page.
void casetaTitluri(Band *b, const Coloana *coloane, int n, FelSume fel, double top, double inaltime,
                   const std::function<double(int)> &puncte)
{
    // The box spans LatimePeisaj whatever the columns add up to, so this helper suits the
    // landscape documents alone. The captions sit 2 units inside it at top and bottom, hence top +
    // 2 and inaltime - 4 below.
    b->addShape(QStringLiteral("caseta"), {0, top, LatimePeisaj, inaltime}, ShapeKind::Rectangle);
    // The callback gives the point size by column index, which lets the bonus sheet mix two sizes
    // in one heading. Captions wrap, so a two-word one such as "Rest plata" can take two lines in
    // a narrow column.
    for (int i = 0; i < n; ++i)
        eticheta(b, QStringLiteral("h%1").arg(i), coloane[i].loc(fel, top + 2, inaltime - 4), coloane[i].titlu(fel), puncte(i),
                 true, false, Qt::AlignHCenter | Qt::AlignVCenter)
            ->setWordWrap(true);
}

// The label must already have been created under exactly this name by a constructor, since it is
// looked up by text and a misspelling shows up only when the report runs.
void scrie(Report &r, const QString &nume, const Decimal &v) { r.label(nume)->setCaption(FormatGeneral(v)); }

} // namespace

// Gives the field names in the order gross, unemployment, CAS, health, tax, net, card. For bonuses
// the list starts "prima", "prima_somaj"; for incentives "stimulente", "stimulente_somaj". The
// position in this array is the index used for labels, columns and sums.
std::array<QString, 7> CampuriSume(FelSume fel)
{
    const QString b = fel == FelSume::Prime ? QStringLiteral("prima") : QStringLiteral("stimulente");
    return {b, b + QStringLiteral("_somaj"), b + QStringLiteral("_cas"), b + QStringLiteral("_sanatate"),
            b + QStringLiteral("_impozit"), b + QStringLiteral("_nete"), b + QStringLiteral("_card")};
}

// Adds the seven fields of the dataset's current row to the sums already held. It does not clear
// them first, so the same method serves a fresh single-row object and the running totals.
void TotaluriSume::aduna(const zv::data::DataSet &rand, const std::array<QString, 7> &campuri)
{
    for (size_t i = 0; i < campuri.size(); ++i)
        sume[i] += rand[campuri[i]].asDecimal();
}

// Common base of sheets and summaries. The same dataset is both the row source and the place the
// callbacks read from, so while a band prints, the current row is the one being printed; the
// dataset must outlive the report.
TqrSume::TqrSume(const QString &name, Tdm &dm, zv::data::DataSet &rows, FelSume fel)
    : Report(name), m_dm(dm), m_ds(rows), m_fel(fel), m_campuri(CampuriSume(fel)), m_rows(&rows)
{
    setPage(QPageSize::A4, QPageLayout::Landscape);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setUnitsPerMm(UnitatiPeMm);
    setDefaultFont(fontRaport(10));
    // A run without rows is still printed, with totals that onStart has left at zero.
    setPrintIfEmpty(true);
    setRowSource(&m_rows);
}

// Fills the detail labels and then adds the row to the running totals. It must run exactly once
// per printed row: a second call for the same row would count its amounts twice in the totals.
void TqrSume::scrieRand()
{
    // A fresh object per row lets the row's rest come from the same rest() that later gives the
    // total's rest, so both follow one rule.
    TotaluriSume rand;
    rand.aduna(m_ds, m_campuri);
    for (int i = 0; i < 7; ++i)
        scrie(*this, QStringLiteral("v%1").arg(i), rand.sume[size_t(i)]);
    scrie(*this, QStringLiteral("rest"), rand.rest());
    // The row is read from the dataset again, since the local object holds just this row and
    // m_totaluri must keep growing across the run.
    m_totaluri.aduna(m_ds, m_campuri);
}

// Writes what scrieRand has gathered, so it belongs in the summary band, after the last detail
// row. The derived constructor must have made t0 to t6 and trest.
void TqrSume::scrieTotaluri()
{
    for (int i = 0; i < 7; ++i)
        scrie(*this, QStringLiteral("t%1").arg(i), m_totaluri.sume[size_t(i)]);
    scrie(*this, QStringLiteral("trest"), m_totaluri.rest());
}

// ---- Pay sheets --------------------------------------------------------------------------------

TqrStatSume::TqrStatSume(Tdm &dm, zv::data::DataSet &rows, FelSume fel)
    : TqrSume(fel == FelSume::Prime ? QStringLiteral("qrStatPrime") : QStringLiteral("qrStatStimulente"), dm, rows, fel)
{
    // Known only while the layout is built; the callbacks that need the kind later go through
    // m_fel and m_campuri, set in the base.
    const bool prime = fel == FelSume::Prime;
    // The amounts print in 10 point on the incentive sheet, in 9 on the bonus sheet (but for its
    // row's cash rest); so do the captions, but for the bonus sheet's first two.
    const double marimeSume = prime ? 9 : 10;
    const int n = int(std::size(ColoaneStat));

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 128);
    eticheta(t, QStringLiteral("firma"), {0, 0, 640, 18}, QString(), 10, true, true);
    t->addShape(QStringLiteral("linie1"), {0, 20, LatimePeisaj, 1}, ShapeKind::HorizontalLine);
    // The heading's label name differs between the two kinds, so code that looks it up by name
    // must use the right one: "titlu" for bonuses, "QRLabel1" for incentives.
    eticheta(t, prime ? QStringLiteral("titlu") : QStringLiteral("QRLabel1"), {0, 26, LatimePeisaj, 22},
             prime ? QStringLiteral("STAT PLATA PRIME") : QStringLiteral("STAT PLATA STIMULENTE"), 12, true, false,
             Qt::AlignHCenter);
    // This label and QRLabel2 below are created without text and no callback of this class fills
    // them; they stay blank unless the caller sets them by name before printing.
    eticheta(t, QStringLiteral("QRLabel9"), {0, 50, LatimePeisaj, 14}, QString(), 8, true, false, Qt::AlignHCenter);
    eticheta(t, QStringLiteral("QRLabel2"), {0, 66, 640, 16}, QString(), 9, true, true);
    // The box runs from 86 to 126 in a band of 128. On the bonus sheet columns 0 and 1 get 10
    // points and those from "Functia" on get 9; on the incentive sheet all get 10.
    casetaTitluri(t, ColoaneStat, n, fel, 86, 40, [prime](int i) { return prime && i > StatNume ? 9.0 : 10.0; });

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 19);
    d->addExpression(QStringLiteral("crt"), ColoaneStat[StatCrt].loc(fel, 1, 17), QStringLiteral("RECORDNUMBER"))
        ->setFont(fontRaport(8));
    item(QStringLiteral("crt"))->setAlignment(Qt::AlignRight);
    // Clipped because the neighbouring column starts close by: on the incentive sheet the name
    // ends at 56 + 225 = 281 and the function begins at 282.
    eticheta(d, QStringLiteral("nume"), ColoaneStat[StatNume].loc(fel, 1, 17), QString())->setClip(true);
    d->addField(QStringLiteral("functia"), ColoaneStat[StatFunctia].loc(fel, 2, 16), QStringLiteral("functia"))
        ->setFont(fontRaport(7));
    item(QStringLiteral("functia"))->setClip(true);
    for (int i = 0; i < 7; ++i)
        eticheta(d, QStringLiteral("v%1").arg(i), ColoaneStat[StatSume + i].loc(fel, 1, 17), QString(), marimeSume, false, false,
                 Qt::AlignRight);
    eticheta(d, QStringLiteral("rest"), ColoaneStat[StatRest].loc(fel, 1, 17), QString(), 10, false, false, Qt::AlignRight);
    eticheta(d, QStringLiteral("semnatura"), ColoaneStat[StatSemnatura].loc(fel, 1, 17), QStringLiteral("..............."))
        ->setClip(true);
    // Capturing this ties the report to its address, so a built object must not be copied or
    // moved. The surname and first name come from two fields, which is why this is a label filled
    // here and not a bound field.
    d->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("nume"))->setCaption(m_ds[QStringLiteral("nume")].asString() + QLatin1Char(' ') +
                                                  m_ds[QStringLiteral("prenume")].asString());
        scrieRand();
    };

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 116);
    s->addShape(QStringLiteral("linie2"), {0, 2, LatimePeisaj, 1}, ShapeKind::HorizontalLine);
    eticheta(s, QStringLiteral("QRLabel10"), ColoaneStat[StatNume].loc(fel, 5, 20), QStringLiteral("Total:"), 12, true);
    // The totals reuse the column positions of the detail amounts, so they line up under them;
    // just the top differs.
    for (int i = 0; i < 7; ++i)
        eticheta(s, QStringLiteral("t%1").arg(i), ColoaneStat[StatSume + i].loc(fel, 7, 17), QString(), marimeSume, true, false,
                 Qt::AlignRight);
    eticheta(s, QStringLiteral("trest"), ColoaneStat[StatRest].loc(fel, 7, 17), QString(), marimeSume, true, false,
             Qt::AlignRight);
    blocSemnaturi(s, 32, LatimePeisaj);
    eticheta(s, QStringLiteral("Datal"), {LatimePeisaj - 300, 96, 300, 16}, QString(), 8, false, false, Qt::AlignRight);
    // By now the detail rows have been through scrieRand, so the totals are complete.
    s->beforePrint = [this](Band &, bool &) {
        scrieTotaluri();
        completeazaSemnaturi(m_dm, *this);
    };
    SubsolPagina(*this, QStringLiteral("Pagina"), LatimePeisaj);

    // Runs at the start of each run. Without the reset, printing the same object a second time
    // would add its rows to the previous totals: a column of 500 would show 1000.
    onStart = [this](Report &) {
        m_totaluri = {};
        label(QStringLiteral("firma"))->setCaption(m_dm.tMonitor[QStringLiteral("numefirma")].asString());
        label(QStringLiteral("Datal"))->setCaption(ListatLa());
    };
}

// Binds the sheet to the dataset that the incentive slips also walk, so a filter or cursor move on
// it touches both documents.
TqrStatStimulente::TqrStatStimulente(Tdm &dm, Textra_dm &extra) : TqrStatSume(dm, extra.qStatStimulente, FelSume::Stimulente) {}

TqrStatPrime::TqrStatPrime(Tdm &dm, Textra_dm &extra) : TqrStatSume(dm, extra.qStatPrime, FelSume::Prime) {}

// ---- Summaries ---------------------------------------------------------------------------------

qint64 TotalBrutCentralizator(Tdm &dm, FelSume fel)
{
    // Reduces the kind to the yes-or-no flag the shared query expects: true for bonuses, false for
    // incentives.
    return TotalBrutSumeSeparate(dm, fel == FelSume::Prime);
}

TqrCentralizatorSume::TqrCentralizatorSume(Tdm &dm, zv::data::DataSet &rows, FelSume fel)
    : TqrSume(fel == FelSume::Prime ? QStringLiteral("qrCentralizatorPrime") : QStringLiteral("qrCentralizatorStimulente"), dm,
              rows, fel)
{
    const bool prime = fel == FelSume::Prime;
    // Taken from the table itself, so the heading loop follows when a row is added; the Centr
    // constants do not.
    const int n = int(std::size(ColoaneCentralizator));

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 112);
    eticheta(t, QStringLiteral("firma"), {0, 0, 640, 18}, QString(), 10, true, true);
    t->addShape(QStringLiteral("linie1"), {0, 20, LatimePeisaj, 1}, ShapeKind::HorizontalLine);
    eticheta(t, QStringLiteral("QRLabel1"), {0, 26, LatimePeisaj, 22},
             prime ? QStringLiteral("CENTRALIZATOR PRIME") : QStringLiteral("CENTRALIZATOR STIMULENTE"), 12, true, false,
             Qt::AlignHCenter);
    eticheta(t, QStringLiteral("QRLabel9"), {0, 50, LatimePeisaj, 14}, QString(), 8, true, false, Qt::AlignHCenter);
    casetaTitluri(t, ColoaneCentralizator, n, fel, 70, 40, [](int) { return 10.0; });

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 21);
    d->addExpression(QStringLiteral("crt"), ColoaneCentralizator[CentrCrt].loc(fel, 2, 17), QStringLiteral("RECORDNUMBER"));
    item(QStringLiteral("crt"))->setAlignment(Qt::AlignRight);
    // The section's name is in a different field in the two queries: "denumire" for bonuses,
    // "nume" for incentives.
    d->addField(QStringLiteral("denumire"), ColoaneCentralizator[CentrDenumire].loc(fel, 2, 17),
                prime ? QStringLiteral("denumire") : QStringLiteral("nume"))
        ->setClip(true);
    for (int i = 0; i < 7; ++i)
        eticheta(d, QStringLiteral("v%1").arg(i), ColoaneCentralizator[CentrSume + i].loc(fel, 2, 17), QString(), 10, false,
                 false, Qt::AlignRight);
    eticheta(d, QStringLiteral("rest"), ColoaneCentralizator[CentrRest].loc(fel, 2, 17), QString(), 10, false, false,
             Qt::AlignRight);
    d->beforePrint = [this](Band &, bool &) { scrieRand(); };

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 186);
    s->addShape(QStringLiteral("linie2"), {0, 2, LatimePeisaj, 1}, ShapeKind::HorizontalLine);
    eticheta(s, QStringLiteral("QRLabel10"), ColoaneCentralizator[CentrDenumire].loc(fel, 6, 18), QStringLiteral("TOTAL GENERAL"),
             10, true);
    for (int i = 0; i < 7; ++i)
        eticheta(s, QStringLiteral("t%1").arg(i), ColoaneCentralizator[CentrSume + i].loc(fel, 6, 17), QString(), 10, true, false,
                 Qt::AlignRight);
    eticheta(s, QStringLiteral("trest"), ColoaneCentralizator[CentrRest].loc(fel, 6, 17), QString(), 10, true, false,
             Qt::AlignRight);
    blocSemnaturi(s, 30, LatimePeisaj);
    s->addShape(QStringLiteral("linie3"), {0, 90, LatimePeisaj, 1}, ShapeKind::HorizontalLine);
    // The funds: four one under the other at the left, three to their right; the bonus summary's
    // block stands 4 pixels further right.
    const double dx = prime ? 4 : 0;
    // The labels made here take their names from this list, and contributii finds them through the
    // same list, so both calls must yield the same entries.
    const QList<FondAngajator> &fonduri = FonduriAngajator();
    for (int i = 0; i < int(fonduri.size()); ++i) {
        const bool stanga = i < 4;
        // Index 5 on the incentive summary goes to the right block, second line: top is 96 + (5 -
        // 4) * 16 = 112 and x is 336, 394 and 457. Index 3, the last at the left, stands at 144.
        const double top = 96 + (stanga ? i : i - 4) * 16.0;
        const double x[] = {stanga ? 24.0 : 336.0, stanga ? 114.0 : 394.0, stanga ? 167.0 : 457.0};
        // Caption and percentage run up to 2 units before the next part: at the right, 394 - 336 -
        // 2 = 56 and 457 - 394 - 2 = 61. The amount has no neighbour to measure against and gets a
        // fixed 150.
        const double w[] = {x[1] - x[0] - 2, x[2] - x[1] - 2, 150};
        const FondAngajator &f = fonduri.at(i);
        eticheta(s, f.eticheta, {x[0] + dx, top, w[0], 15}, f.text, 8, true);
        eticheta(s, f.procent, {x[1] + dx, top, w[1], 15}, QString(), 8, true);
        eticheta(s, f.suma, {x[2] + dx, top, w[2], 15}, QString(), 8, true);
    }
    eticheta(s, QStringLiteral("QRLabel25"), {641 + dx, 108, 150, 22}, QStringLiteral("Viramente"), 12, true);
    eticheta(s, QStringLiteral("Datal"), {LatimePeisaj - 300, 166, 300, 16}, QString(), 8, false, false, Qt::AlignRight);
    // The contributions are worked out here, at print time, so they use the parameters in force
    // for this run.
    s->beforePrint = [this](Band &, bool &) {
        scrieTotaluri();
        completeazaSemnaturi(m_dm, *this);
        contributii();
    };
    SubsolPagina(*this, QStringLiteral("Pagina"), LatimePeisaj);

    // Totals and gross base are both cleared, so nothing is carried over when the object is
    // printed again.
    onStart = [this](Report &) {
        m_totaluri = {};
        m_totalBrut = 0;
        label(QStringLiteral("firma"))->setCaption(m_dm.tMonitor[QStringLiteral("numefirma")].asString());
        label(QStringLiteral("Datal"))->setCaption(ListatLa());
    };
}

// Fills the percentage and amount of each employer fund. The base is the gross total asked from
// the data module, not the sum of the printed rows, so the two agree only while both cover the
// same data.
void TqrCentralizatorSume::contributii()
{
    m_totalBrut = TotalBrutCentralizator(m_dm, m_fel);
    const zv::data::DataSet &p = m_dm.tParametrii;
    // Checked before reading a field, so a closed or empty parameter table leads to absent
    // percentages and not to reading a row that is not there.
    const bool rand = p.isActive() && !p.isEmpty();
    for (const FondAngajator &f : FonduriAngajator()) {
        // Declared inside the loop so that a fund with a null percentage starts empty and does not
        // inherit the previous fund's value. Empty is kept apart from a percentage of zero, and
        // CalculContributie receives that difference.
        std::optional<Decimal> procent;
        if (rand && !p[f.coloana].isNull())
            procent = p[f.coloana].asDecimal();
        const ContributieAngajator c = CalculContributie(procent, m_totalBrut);
        label(f.procent)->setCaption(c.procent);
        label(f.suma)->setCaption(c.suma);
    }
}

TqrCentralizatorStimulente::TqrCentralizatorStimulente(Tdm &dm, Textra_dm &extra)
    : TqrCentralizatorSume(dm, extra.qCentralizatorStimulente, FelSume::Stimulente)
{
}

TqrCentralizatorPrime::TqrCentralizatorPrime(Tdm &dm, Textra_dm &extra)
    : TqrCentralizatorSume(dm, extra.qCentralizatorPrime, FelSume::Prime)
{
}

// ---- Incentive slips ---------------------------------------------------------------------------

TqrFluturasStimulente::TqrFluturasStimulente(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qrFluturasStimulente")), m_dm(dm), m_x(extra), m_rows(&extra.qStatStimulente)
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setUnitsPerMm(UnitatiPeMm);
    setDefaultFont(fontRaport(10));
    setPrintIfEmpty(true);
    setRowSource(&m_rows);

    // One band is one slip. The usable height is about 1026 units, so at 157 six slips fit on a
    // page (942) and a seventh does not.
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand1"), 157);
    eticheta(d, QStringLiteral("firma"), {0, 4, LatimePortret, 16}, QString(), 10, true, true, Qt::AlignHCenter);
    eticheta(d, QStringLiteral("QRLabel7"), {502, 4, LatimePortret - 502, 16}, QString(), 10, true);
    d->addShape(QStringLiteral("caseta"), {104, 29, 497, 104}, ShapeKind::Rectangle);
    eticheta(d, QStringLiteral("QRLabel1"), {148, 31, 100, 16}, QStringLiteral("Nume"), 10, true);
    eticheta(d, QStringLiteral("nume"), {116, 47, 480, 16}, QString())->setClip(true);
    eticheta(d, QStringLiteral("QRLabel2"), {116, 63, 98, 16}, QStringLiteral("Marca"), 10, true);
    eticheta(d, QStringLiteral("QRLabel3"), {218, 63, 200, 16}, QStringLiteral("Functia"), 10, true);
    d->addField(QStringLiteral("marca"), {116, 80, 98, 14}, QStringLiteral("marca"))->setFont(fontRaport(8));
    d->addField(QStringLiteral("functia"), {218, 80, 378, 14}, QStringLiteral("functia"))->setFont(fontRaport(8));
    item(QStringLiteral("functia"))->setClip(true);
    // Each amount right-aligned under its caption, as wide as the caption's text.
    const double x[] = {116, 219, 309, 384, 468, 597};
    const double w[] = {62, 54, 46, 76, 110};
    const char *titluri[] = {"Stimulente", "Sanatate", "Impozit", "Rest de plata", "Stimulente pe card"};
    for (int i = 0; i < 5; ++i)
        eticheta(d, QStringLiteral("h%1").arg(i), {x[i], 97, x[i + 1] - x[i] - 4, 16}, QString::fromLatin1(titluri[i]), 9, true);
    // Takes x from the caption edges but the width from w, so the amount for index 3 covers 384 to
    // 460 and ends near the end of its caption, not at the next column.
    const auto loc = [&x, &w](int i) { return QRectF(x[i], 114, w[i], 16); };
    // Gross and health are bound fields with a number mask; the other three amounts are labels
    // written in beforePrint through FormatGeneral, so the two groups may look different.
    d->addField(QStringLiteral("stimulente"), loc(0), QStringLiteral("stimulente"), QStringLiteral("###,###,##0"))
        ->setAlignment(Qt::AlignRight);
    d->addField(QStringLiteral("stimulente_sanatate"), loc(1), QStringLiteral("stimulente_sanatate"), QStringLiteral("###,###,##0"))
        ->setAlignment(Qt::AlignRight);
    eticheta(d, QStringLiteral("stimulente_impozit"), loc(2), QString(), 10, false, false, Qt::AlignRight);
    eticheta(d, QStringLiteral("stimulente_nete"), loc(3), QString(), 10, false, false, Qt::AlignRight);
    eticheta(d, QStringLiteral("stimulente_card"), loc(4), QString(), 10, false, false, Qt::AlignRight);
    d->addShape(QStringLiteral("taietura"), {16, 141, 673, 1}, ShapeKind::HorizontalLine);
    eticheta(d, QStringLiteral("decupati"), {23, 132, 80, 9}, QStringLiteral("Decupati aici"), 6, false, true);
    d->addImage(QStringLiteral("foarfece"), {9, 135, 14, 18}, ImagineFoarfece());
    // Reads the same dataset that m_rows walks, so the current row is this slip's person. The
    // names in the loop serve as both label and field names and must stay equal.
    d->beforePrint = [this](Band &, bool &) {
        const zv::data::DataSet &q = m_x.qStatStimulente;
        label(QStringLiteral("nume"))->setCaption(q[QStringLiteral("nume")].asString() + QLatin1Char(' ') +
                                                  q[QStringLiteral("prenume")].asString());
        for (const char *c : {"stimulente_impozit", "stimulente_nete", "stimulente_card"})
            scrie(*this, QString::fromLatin1(c), q[QString::fromLatin1(c)].asDecimal());
    };

    // The slips hold no running sums, so there is nothing to reset; the company name is simply
    // read anew for each run.
    onStart = [this](Report &) { label(QStringLiteral("firma"))->setCaption(m_dm.tMonitor[QStringLiteral("numefirma")].asString()); };
}

TqrFluturasPrime::TqrFluturasPrime(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qrFluturasPrime")), m_dm(dm), m_x(extra), m_rows(&extra.qStatPrime)
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setUnitsPerMm(UnitatiPeMm);
    setDefaultFont(fontRaport(10));
    setPrintIfEmpty(true);
    setRowSource(&m_rows);

    // At 145 seven slips take 1015 of the roughly 1026 units of a page. Above 146 the seventh
    // would no longer fit.
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand1"), 145);
    eticheta(d, QStringLiteral("firma"), {0, 4, LatimePortret, 16}, QString(), 10, true, true, Qt::AlignHCenter);
    eticheta(d, QStringLiteral("QRLabel7"), {502, 4, LatimePortret - 502, 16}, QString(), 10, true);
    d->addShape(QStringLiteral("caseta"), {104, 24, 497, 104}, ShapeKind::Rectangle);
    eticheta(d, QStringLiteral("QRLabel1"), {148, 26, 100, 16}, QStringLiteral("Nume"), 10, true);
    eticheta(d, QStringLiteral("nume"), {116, 42, 480, 16}, QString())->setClip(true);
    eticheta(d, QStringLiteral("QRLabel2"), {116, 58, 98, 16}, QStringLiteral("Marca"), 10, true);
    eticheta(d, QStringLiteral("QRLabel3"), {218, 58, 200, 16}, QStringLiteral("Functia"), 10, true);
    d->addField(QStringLiteral("marca"), {116, 75, 98, 14}, QStringLiteral("marca"))->setFont(fontRaport(8));
    d->addField(QStringLiteral("functia"), {218, 75, 378, 14}, QStringLiteral("functia"))->setFont(fontRaport(8));
    item(QStringLiteral("functia"))->setClip(true);
    // Each amount right-aligned under its caption.
    const double x[] = {108, 176, 236, 296, 356, 426, 512, 598};
    const char *titluri[] = {"Prima", "Somaj", "CAS", "CASS", "Impozit", "Rest de plata", "Prime pe card"};
    for (int i = 0; i < 7; ++i)
        eticheta(d, QStringLiteral("h%1").arg(i), {x[i], 92, x[i + 1] - x[i] - 4, 16}, QString::fromLatin1(titluri[i]), 9, true);
    const auto loc = [&x](int i) { return QRectF(x[i], 109, x[i + 1] - x[i] - 6, 16); };
    // These three fill columns 0 to 2 as masked fields; the four in simple continue at loc(i + 3),
    // so the two arrays together must keep the order of the captions above.
    const char *masca[] = {"prima", "prima_somaj", "prima_cas"};
    for (int i = 0; i < 3; ++i)
        d->addField(QString::fromLatin1(masca[i]), loc(i), QString::fromLatin1(masca[i]), QStringLiteral("###,###,##0"))
            ->setAlignment(Qt::AlignRight);
    const char *simple[] = {"prima_sanatate", "prima_impozit", "prima_nete", "prima_card"};
    for (int i = 0; i < 4; ++i)
        eticheta(d, QString::fromLatin1(simple[i]), loc(i + 3), QString(), 10, false, false, Qt::AlignRight);
    d->addShape(QStringLiteral("taietura"), {16, 136, 673, 1}, ShapeKind::HorizontalLine);
    eticheta(d, QStringLiteral("decupati"), {23, 127, 80, 9}, QStringLiteral("Decupati aici"), 6, false, true);
    d->addImage(QStringLiteral("foarfece"), {9, 130, 14, 14}, ImagineFoarfece());
    d->beforePrint = [this](Band &, bool &) {
        const zv::data::DataSet &q = m_x.qStatPrime;
        label(QStringLiteral("nume"))->setCaption(q[QStringLiteral("nume")].asString() + QLatin1Char(' ') +
                                                  q[QStringLiteral("prenume")].asString());
        // Repeats the names in simple, because the labels made from them get their text here; a
        // name added to one list must be added to the other.
        for (const char *c : {"prima_sanatate", "prima_impozit", "prima_nete", "prima_card"})
            scrie(*this, QString::fromLatin1(c), q[QString::fromLatin1(c)].asDecimal());
    };

    onStart = [this](Report &) { label(QStringLiteral("firma"))->setCaption(m_dm.tMonitor[QStringLiteral("numefirma")].asString()); };
}

} // namespace zv::reports
