/*
 * Prints an employee's pay history, one framed block of fixed labels per month. The constructor
 * creates the labels from tables of captions and column names; inceput adjusts them once per run
 * to the salary type, and luna fills them from the current row before each block is printed. The
 * three steps meet only through label names put together from the same tables, so a renamed entry
 * or a moved row of hours affects all of them. TiparesteFisaSalariat opens the query, sets the
 * option for the detail lines and calls the preview.
 */
#include "qrfisasalariat.h"

#include "grila.h"
#include <pastrare.h>

#include <citirefisa.h>
#include <fisasalariat.h>
#include <liniidetalii.h>

#include <company.h>
#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>

#include <iterator>
#include <stdexcept>

using namespace zv::report;
using zv::rtl::Decimal;

namespace zv::reports {

namespace {

// Design units of the layout: screen pixels (96 to the inch).
constexpr double Unitati = 96 / 25.4;
// 210 mm less two margins of 12.7 mm leaves 184.6 mm, which at 96 / 25.4 units per mm is about 697
// units.
constexpr double Latime = 697; // A4 portrait inside margins of 12.7 mm
constexpr double Bloc = 225;   // the block of one month
constexpr double PasLinii = 18;

/// A value of the second to fourth columns: its caption and the columns it adds up.
struct Valoare {
    // Stem of the label names: the caption is "t_" plus this, the amount "v_" plus this. It has to
    // be unique across the three columns, because luna finds the labels by it.
    const char *nume;
    const char *titlu;
    // Left empty for the entries whose column depends on the salary type; luna skips those here
    // and fills them separately.
    QStringList campuri;
    // Font size of the amount. The caption takes the same size up to 8, so 9 gives a caption of 8
    // and 7 gives one of 7.
    double puncte;
};

// The places of "tip1" and "tip2", 7 and 8 counted from 0, are repeated in the constructor for the
// small hours labels beside them. Inserting an entry before them means changing those numbers too.
// Their captions and columns come from the salary type.
const Valoare Coloana2[] = {
    {"seflucrat", "Sal. lucrat", {"seflucrat"}, 9},
    {"salbazalucrat", "Sal baza", {"salbazalucrat"}, 9},
    {"sumaoresuplim", "Suma suplim.", {"sumaoresuplim"}, 9},
    {"sumanoapte", "Suma noapte", {"sumanoapte"}, 9},
    {"sumaoresd", "Suma ore SD", {"sumaoresd"}, 9},
    {"salariul13", "Salariul 13", {"salariul13"}, 9},
    {"primavacanta", "Prima vacanta", {"primavacanta"}, 9},
    {"tip1", "", {}, 9},
    {"tip2", "", {}, 9},
    {"sumaco", "Suma CO", {"sumaco"}, 9},
    {"sumacmu", "Suma CMU", {"suma_cmu", "suma_cmru"}, 9},
    {"sumacma", "Suma CMA", {"suma_cma", "suma_cml"}, 9},
    {"suma_cmr", "Accident munca", {"suma_cmr"}, 9},
};

const Valoare Coloana3[] = {
    {"drepturibrute", "Drepturi brute", {"drepturibrute"}, 9},
    {"primabruta", "Prima", {"primabruta"}, 9},
    {"sporuri1", "Sporuri", {"sporuri1"}, 9},
    {"sporuri2", "Compensatii", {"sporuri2"}, 7},
    {"ajutordeces", "Ajutor deces", {"ajutordeces"}, 9},
    {"ajutorunitate", "Ajutor unitate", {"ajutorunitate"}, 9},
    {"participarelaprofit", "Part.profit", {"participarelaprofit"}, 9},
    {"diferente", "Diferente", {"diferente"}, 9},
    {"salbrut", "Venit brut", {"salbrut"}, 10},
    {"somaj", "Ajutor somaj", {"somaj"}, 10},
    {"cas", "CAS", {"cas"}, 10},
    {"cass", "CASS", {"cass"}, 10},
};

const Valoare Coloana4[] = {
    {"pensieocupationala", "Pensie ocup.", {"pensieocupationala"}, 9},
    {"venitnet", "Venit net", {"venitnet"}, 9},
    {"deducere", "Ded.impozit", {"deducere"}, 9},
    {"venitdebaza", "Ven.de baza", {"venitdebaza"}, 9},
    {"impozit", "Impozit", {"impozit"}, 10},
    {"salnet", "Sal. net", {"salnet"}, 10},
    {"avans", "Avans", {"avans", "avansco"}, 9},
    {"drnete", "Drepturi nete", {"drnete"}, 9},
    {"retineri", "Retineri", {"retineri"}, 9},
    {"primeacordate", "Prime +stim. acordate", {"primaneta", "stimulente_nete", "primavacantaacordata"}, 9},
    {"cardlichidare", "CARD", {"cardlichidare"}, 9},
    {"restplata", "Rest plata", {"restplata"}, 10},
};

/// The hours and days of the first column: three rows of captions over values.
struct Ora {
    const char *titlu;
    const char *camp;
};
const Ora Ore1[] = {{"Ore norma", "orenormale"}, {"Ore lucrate", "orelucrate"}, {"Ore pe zi", "orepezi"}, {"Ore SD", "oresd"}};
const Ora Ore2[] = {{"[ CO]", "zileco"},        {"[CMU]", "zilecmu"},          {"[CMA]", "zilecmbfunass"},
                    {"[CMR]", "zilecmfambp"},   {"[NEM]", "orenemotivate"},    {"[INV]", "oreinvoire"}};
// The last entry is blank because its caption, its column and whether it shows at all depend on
// the salary type.
const Ora Ore3[] = {{"[CFS]", "zilecfs"}, {"[NPT]", "orenoapte"}, {"[DEL]", "ziledelegatie"},
                    {"[SUP]", "oresup1"}, {"[SUP]", "oresup2"},   {"", ""}};

// Each column is 80 + 60 = 140 units wide, so they span 262 to 402, 410 to 550 and 556 to 696,
// inside the width of 697.
constexpr double Col2 = 262, Col3 = 410, Col4 = 556;
constexpr double LatTitlu = 80, LatValoare = 60;

QString nume(const char *n)
{
    return QString::fromLatin1(n);
}

} // namespace

TqrFisaSalariat::TqrFisaSalariat(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qrFisaSalariat")), m_dm(dm), m_extra(extra), m_rows(&extra.qSalarizare)
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setUnitsPerMm(Unitati);
    setDefaultFont(fontRaport(9));
    setRowSource(&m_rows);
    // Unlike a blank form, the sheet has no use without months, so an empty query prints nothing.
    setPrintIfEmpty(false);

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand1"), Bloc);
    d->addShape(QStringLiteral("QRShape1"), {0, 0, Latime, Bloc - 4}, ShapeKind::Rectangle);
    // identity
    eticheta(d, QStringLiteral("numele"), {4, 3, 250, 16}, QString(), 10, true);
    const std::pair<const char *, const char *> identitate[] = {{"marca", "Marca:"}, {"cnp", "CNP:"}, {"functia", "Functia:"}};
    for (int i = 0; i < 3; ++i) {
        eticheta(d, QStringLiteral("t_") + nume(identitate[i].first), {4, 20.0 + i * 13, 50, 13}, nume(identitate[i].second), 8);
        eticheta(d, QStringLiteral("v_") + nume(identitate[i].first), {54, 20.0 + i * 13, 200, 13}, QString(), 8)->setClip(true);
    }
    // hours and days
    const auto randOre = [d](const Ora *ore, int n, double y, double latime) {
        // The vertical position is part of the label name: the sixth cell of the row at 118 is
        // "to_118_5" and "vo_118_5". Moving a row therefore also means changing the names used in
        // inceput and the positions passed in luna.
        for (int i = 0; i < n; ++i) {
            const QString cheie = QStringLiteral("%1_%2").arg(y).arg(i);
            eticheta(d, QStringLiteral("to_") + cheie, {4 + i * latime, y, latime, 12}, nume(ore[i].titlu), 7);
            eticheta(d, QStringLiteral("vo_") + cheie, {4 + i * latime, y + 11, latime, 12}, QString(), 8)->setClip(true);
        }
    };
    randOre(Ore1, 4, 62, 62);
    randOre(Ore2, 6, 90, 42);
    randOre(Ore3, 6, 118, 42);
    eticheta(d, QStringLiteral("t_tarifar"), {4, 148, 100, 14}, QStringLiteral("Sal. incadrare"), 9, true);
    eticheta(d, QStringLiteral("v_tarifar"), {104, 148, 100, 14}, QString(), 9, true);
    eticheta(d, QStringLiteral("nrcrt"), {4, 174, 30, 16}, QString(), 10, true);
    eticheta(d, QStringLiteral("perioada"), {34, 174, 220, 16}, QString(), 10, false, true, Qt::AlignHCenter);
    // the amounts
    const auto coloana = [d](const Valoare *v, int n, double x, double pas) {
        for (int i = 0; i < n; ++i) {
            // Caption and amount sit side by side at the same height; row i starts at 4 + i * pas.
            eticheta(d, QStringLiteral("t_") + nume(v[i].nume), {x, 4 + i * pas, LatTitlu, pas}, nume(v[i].titlu),
                     v[i].puncte > 8 ? 8 : v[i].puncte);
            eticheta(d, QStringLiteral("v_") + nume(v[i].nume), {x + LatTitlu, 4 + i * pas, LatValoare, pas}, QString(),
                     v[i].puncte, false, false, Qt::AlignRight)
                ->setClip(true);
        }
    };
    // A smaller step than the other two columns because this one has 13 entries: at 17 they would
    // end at 4 + 13 * 17 = 225, below the frame's edge at 221, while at 16 they end at 212.
    coloana(Coloana2, int(std::size(Coloana2)), Col2, 16);
    coloana(Coloana3, int(std::size(Coloana3)), Col3, 17);
    coloana(Coloana4, int(std::size(Coloana4)), Col4, 17);
    // the small hours beside the two amounts of the salary type
    for (const char *n : {"tip1", "tip2"})
        eticheta(d, QStringLiteral("o_") + nume(n), {Col2 + 56, 4 + (QLatin1String(n) == QLatin1String("tip1") ? 7 : 8) * 16.0, 24, 16},
                 QString(), 7, false, false, Qt::AlignRight);
    // the bonus lines on the left half, the deduction lines on the right, two to a row
    const double jumatate = Latime / 4;
    // k / 2 is the row and k % 2 the place in it. For k = 3 the bonus label is ql14, in the second
    // row at x = 178.25, and the deduction label is ql54, at the same height and x = 526.75. These
    // labels lie below the month's frame, in space the band has only after luna raises its height.
    for (int k = 0; k < 20; ++k) {
        const double y = Bloc + (k / 2) * PasLinii;
        const double x = (k % 2) * jumatate;
        eticheta(d, QStringLiteral("ql%1").arg(11 + k), {x + 4, y, jumatate - 6, PasLinii}, QString(), 8)->setClip(true);
        eticheta(d, QStringLiteral("ql%1").arg(51 + k), {2 * jumatate + x + 4, y, jumatate - 6, PasLinii}, QString(), 8)
            ->setClip(true);
    }
    // Both callbacks hold this object's address, so the report must stay where it was built while
    // it prints.
    onStart = [this](Report &) { inceput(); };
    d->beforePrint = [this](Band &b, bool &) { luna(b); };
}

// Brings the layout back to its starting state and applies what stays the same for the whole run.
// The height and the detail labels need it because luna changes them, and a second run of the same
// report would otherwise begin with the last month's state.
void TqrFisaSalariat::inceput()
{
    band(BandType::Detail)->setHeight(Bloc);
    forNumbered(QStringLiteral("ql"), 11, 30, [](Item &i, int) { i.setEnabled(false); });
    forNumbered(QStringLiteral("ql"), 51, 70, [](Item &i, int) { i.setEnabled(false); });
    const zv::data::DataSet &p = m_dm.tParametrii;
    // With the parameters closed or empty the salary type counts as 0. luna makes the same choice,
    // and the two have to agree: this one sets captions and visibility, the other picks the
    // columns for the values.
    const int tip = p.isActive() && !p.isEmpty() ? p[QStringLiteral("tipsalarizare")].asInteger() : 0;
    const ArticoleFisaSalariat a = ArticoleFisaSalariatTip(tip);
    const QString sexta = QStringLiteral("118_5");
    if (Label *l = label(QStringLiteral("to_") + sexta)) {
        l->setCaption(a.sextaTitlu);
        l->setEnabled(a.sextaVizibila);
    }
    if (Label *l = label(QStringLiteral("vo_") + sexta))
        l->setEnabled(a.sextaVizibila);
    label(QStringLiteral("t_tip1"))->setCaption(a.titlu1);
    label(QStringLiteral("t_tip2"))->setCaption(a.titlu2);
    // An empty column name means the type has no hours to show beside that amount, so the label is
    // hidden and luna leaves it unwritten.
    label(QStringLiteral("o_tip1"))->setEnabled(!a.ore1.isEmpty());
    label(QStringLiteral("o_tip2"))->setEnabled(!a.ore2.isEmpty());
    label(QStringLiteral("t_sporuri2"))->setEnabled(a.compensatii);
    label(QStringLiteral("v_sporuri2"))->setEnabled(a.compensatii);
}

// Runs before each month's block and rewrites the labels, which keep their text from one row to
// the next. It ends by setting the band's height for this month.
void TqrFisaSalariat::luna(Band &band)
{
    const zv::data::DataSet &c = m_extra.qSalarizare;
    const zv::data::DataSet &p = m_dm.tPersonal;
    // A missing column or a null gives an empty text, so an unknown post or number leaves its
    // place blank.
    const auto text = [](const zv::data::DataSet &ds, const char *camp) {
        const zv::data::Field *f = ds.findField(QLatin1String(camp));
        return f && !f->isNull() ? f->asString() : QString();
    };
    const auto general = [&c](const QString &camp) { return FormatGeneral(c[camp].asDecimal()); };
    // The name comes from the current row of tPersonal, not from the pay rows, so that table must
    // stand on the employee being printed.
    label(QStringLiteral("numele"))->setCaption(text(p, "nume") + QStringLiteral("  ") + text(p, "prenume"));
    for (const char *camp : {"marca", "cnp", "functia"})
        label(QStringLiteral("v_") + nume(camp))->setCaption(text(c, camp));
    const int l = c[QStringLiteral("luna")].asInteger();
    const int an = c[QStringLiteral("anul")].asInteger();
    label(QStringLiteral("perioada"))
        ->setCaption((l >= 1 && l <= 12 ? m_dm.numeLuni[size_t(l)] : QString::number(l)) + QStringLiteral(" - ")
                     + QString::number(an));
    label(QStringLiteral("nrcrt"))->setCaption(QString::number(recordNumber()));
    const zv::data::DataSet &param = m_dm.tParametrii;
    const ArticoleFisaSalariat a =
        ArticoleFisaSalariatTip(param.isActive() && !param.isEmpty() ? param[QStringLiteral("tipsalarizare")].asInteger() : 0);
    const auto ore = [&](const Ora *o, int n, double y) {
        for (int i = 0; i < n; ++i) {
            // Only the sixth cell of the row at 118 takes its column from the salary type; an
            // empty name there leaves the label alone.
            const QString camp = i == 5 && y == 118 ? a.sextaCamp : nume(o[i].camp);
            if (!camp.isEmpty())
                label(QStringLiteral("vo_%1_%2").arg(y).arg(i))->setCaption(general(camp));
        }
    };
    ore(Ore1, 4, 62);
    ore(Ore2, 6, 90);
    ore(Ore3, 6, 118);
    label(QStringLiteral("v_tarifar"))->setCaption(general(QStringLiteral("tarifar")));
    const auto valori = [&](const auto &coloana) {
        // An entry with several columns shows their sum: with suma_cmu = 300 and suma_cmru = 200
        // the "Suma CMU" line shows 500.
        for (const Valoare &v : coloana)
            if (!v.campuri.isEmpty())
                label(QStringLiteral("v_") + nume(v.nume))->setCaption(FormatGeneral(valoareCelula(c, v.campuri)));
    };
    valori(Coloana2);
    valori(Coloana3);
    valori(Coloana4);
    label(QStringLiteral("v_tip1"))->setCaption(general(a.suma1));
    label(QStringLiteral("v_tip2"))->setCaption(general(a.suma2));
    if (!a.ore1.isEmpty())
        label(QStringLiteral("o_tip1"))->setCaption(general(a.ore1));
    if (!a.ore2.isEmpty())
        label(QStringLiteral("o_tip2"))->setCaption(general(a.ore2));

    // Reset for each month, so that without the detail lines the height is computed from zero
    // counts.
    nrSporuri = nrRetineri = 0;
    if (cuDefalcare) {
        // the month's lines for the row's own month and year, not the company's
        const LiniiFisa linii = LiniiFisaSalariat(m_dm, m_extra, c, l, an);
        const auto scrie = [this](const QList<RandLinieFisa> &randuri, int from) {
            // Goes through all 20 labels, not just the month's lines. After a month with three
            // bonuses ql11 to ql13 are enabled; if the next has one, ql12 and ql13 must be emptied
            // or they would repeat the old text. Entries after the twentieth have no label and are
            // not printed.
            for (int k = 0; k < 20; ++k) {
                Label *e = label(QStringLiteral("ql%1").arg(from + k));
                if (!e)
                    continue;
                if (k >= randuri.size()) {
                    e->setCaption(QString());
                    continue;
                }
                e->setEnabled(true);
                e->setNormalStyle();
                e->setCaption(LinieFisaSalariat(randuri[k].denumire, randuri[k].procent, randuri[k].sumastat));
            }
        };
        scrie(linii.sporuri, 11);
        scrie(linii.retineri, 51);
        nrSporuri = int(linii.sporuri.size());
        nrRetineri = int(linii.retineri.size());
    }
    // Set on each row, since a month with many lines is followed by one that may have fewer or
    // none.
    band.setHeight(InaltimeFisaSalariat(cuDefalcare, nrSporuri, nrRetineri));
}

bool TiparesteFisaSalariat(Tdm &dm, Textra_dm &extra, qlonglong idpers, const QDate &d1, const QDate &d2, bool cuDefalcare,
                           const ArataRaportFn &arata)
{
    zv::data::Query &q = extra.qSalarizare;
    // In place before the query is opened, so the early return below closes it too.
    InchisaLaIesire inchisa(q);
    if (!DeschideFisaSalariat(extra, idpers, d1, d2))
        return false;
    TqrFisaSalariat r(dm, extra);
    // Has to be set before the preview, because luna reads it for each month while the report
    // runs.
    r.cuDefalcare = cuDefalcare;
    if (arata)
        arata(r);
    return true;
}

} // namespace zv::reports
