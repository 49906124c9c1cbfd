/*
 * Prints the monthly pay list on A4 landscape, one tall band per employee, with a grid of amounts,
 * two rows of coded hours and days, and optional lines of bonuses and deductions. The constructor
 * builds all labels from a default cell list; laStart then adapts captions, visibility and band
 * height to the month's options and to the flags cuDetalii and statDiferenta. After that
 * randAngajat fills the detail band from the current row of qCalcul and adds up the hours worked,
 * which the summary band prints with the grid totals and the signatures. Labels are found by name,
 * so names built in the constructor and looked up later must stay equal.
 */
#include "qrstatlichidare.h"

#include "semnaturiraport.h"
#include "liniiangajat.h"

#include <cifrelege.h>
#include <company.h>
#include <numefirma.h>
#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>

#include <QDateTime>

using namespace zv::report;

namespace zv::reports {

namespace {

// Positions below are in these units, not in mm. The printable width is 297 - 25.4 = 271.6 mm,
// about 1026.6 units, which just holds the 1026 units of Latime.
constexpr double UnitatiPeMm = 3.78;
constexpr double LatimeBloc1 = 340;
constexpr double LatimeBloc = 68.6;
// One wide block for the employee's identity, hours and codes, then ten narrow ones: 340 + 10 *
// 68.6 = 1026.
constexpr double Latime = LatimeBloc1 + 10 * LatimeBloc;
// Height of an employee's band without detail lines. The lowest cells end at 82 + 18 = 100; the
// bonus and deduction lines begin at 113, under this limit.
constexpr double InaltimeRand = 109;

/// "b<block>r<row>" / "c<codeRow>r<n>".
} // namespace

// Reads the options from the current row of tParametrii, which must be open. The caption rule is
// looked up for the month being worked on, and stays false when there is no company.
OptiuniLuna OptiuniLunii(Tdm &dm)
{
    OptiuniLuna o;
    o.tipsalarizare = dm.tParametrii[QStringLiteral("tipsalarizare")].asInteger();
    o.diminuari = dm.tParametrii[QStringLiteral("diminuari")].asBoolean();
    o.restplataPozitiv = dm.tParametrii[QStringLiteral("restplata_pozitiv")].asBoolean();
    const std::optional<zv::core::Company> company = dm.company();
    o.captiiLegiBugetari = company && zv::core::CifreLege::citeste(*company).regula(QStringLiteral("captii_l118_l285"),
                                                                                    dm.anul, dm.luna);
    return o;
}

QString NumeFirma(Tdm &dm)
{
    return zv::core::NumeFirmaComplet(dm.tMonitor[QStringLiteral("prefix")].asInteger(),
                                      dm.tMonitor[QStringLiteral("numefirma")].asString(),
                                      dm.tMonitor[QStringLiteral("sufix")].asInteger());
}

// Returns two rows of eight code cells, for the design as well as for the month. Both calls must
// give the same keys, since the constructor names the labels by them and laStart looks them up
// again.
QList<Celula> CeluleCoduri(const QList<Celula> &luna)
{
    QList<Celula> l;
    l << CelulaCod(1, 1, "[ CO]", {QStringLiteral("zileco")}, 6)
      << CelulaCod(1, 2, "[CMU]", {QStringLiteral("zilecmu"), QStringLiteral("zilecmriscu")}, 6)
      << CelulaCod(1, 3, "[CMA]", {QStringLiteral("zilecmbfunass")}, 6) << CelulaCod(1, 4, "[CMR]", {QStringLiteral("zilecmfambp")}, 6)
      << CelulaCod(1, 5, "[NEM]", {QStringLiteral("orenemotivate")}, 6) << CelulaCod(1, 6, "[INV]", {QStringLiteral("oreinvoire")}, 6)
      << CelulaCod(1, 7, "[INVR]", {QStringLiteral("ore_invoire_retribuite")}, 6) << CelulaCod(1, 8, "[NEL]", {QStringLiteral("zilenel")}, 6)
      << CelulaCod(2, 1, "[CFS]", {QStringLiteral("zilecfs")}, 6) << CelulaCod(2, 2, "[NPT]", {QStringLiteral("orenoapte")}, 6)
      << CelulaCod(2, 3, "[DEL]", {QStringLiteral("ziledelegatie")}, 6) << CelulaCod(2, 4, "[SUP]", {QStringLiteral("oresup1")}, 6)
      << CelulaCod(2, 5, "[SUP]", {QStringLiteral("oresup2")}, 6);
    Celula sase = CelulaCod(2, 6, "[STP]", {QStringLiteral("orestopproductie")}, 6);
    // The sixth cell of the second row depends on the month's options: when the given list holds a
    // "c2r6" cell, that one replaces the [STP] default. Its font size is set to 6 to match its
    // neighbours.
    if (const Celula *c = CelulaDupaCheie(luna, QStringLiteral("c2r6"))) {
        sase = *c;
        sase.marime = 6;
    }
    l << sase << CelulaCod(2, 7, "[CC]", {QStringLiteral("zile_crestere_copil")}, 6) << CelulaCod(2, 8, "[ZLP]", {QStringLiteral("zlp")}, 6);
    return l;
}

// Turns a cell key into its rectangle inside the band. Code cells share the first block in eighths
// of 42.5 units: "c2r6" starts at 5 * 42.5 + 1 = 213.5, 82 down. Grid blocks are numbered from 2,
// as the identity block is the first: "b11r5" starts at 340 + 9 * 68.6 + 2 = 959.4, also 82 down.
QRectF TqrStatLichidare::locCelula(const QString &k)
{
    const auto [a, b] = PozitieCelula(k);
    if (k.startsWith(QLatin1Char('c'))) {
        const double w = LatimeBloc1 / 8;
        return {(b - 1) * w + 1, 62.0 + (a - 1) * 20, w - 2, 18};
    }
    return {LatimeBloc1 + (a - 2) * LatimeBloc + 2, 2.0 + (b - 1) * 20, LatimeBloc - 4, 18};
}

TqrStatLichidare::TqrStatLichidare(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qrStatLichidare")), m_dm(dm), m_x(extra), m_rows(&extra.qCalcul)
{
    setPage(QPageSize::A4, QPageLayout::Landscape);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setUnitsPerMm(UnitatiPeMm);
    setDefaultFont(fontRaport(10));
    setPrintIfEmpty(true);
    // The title band already carries the grid captions on the first page; the page header repeats
    // them, with the section name, on the following pages.
    setFirstPageHeader(false);
    setRowSource(&m_rows);

    // Default options are enough here, because only the places and names of the cells matter at
    // this point; laStart applies the month's own captions and visibility.
    const QList<Celula> design = CeluleStat({});
    QList<Celula> grila = design;
    // Keys starting with 'c' are taken out of the grid because each code cell gets its own caption
    // and value labels further down, outside m_grila.
    grila.erase(std::remove_if(grila.begin(), grila.end(), [](const Celula &c) { return c.cheie.startsWith(QLatin1Char('c')); }),
                grila.end());
    const QList<Celula> coduri = CeluleCoduri(design);

    // Captions of the grid, in the title band and in the page header.
    const auto antet = [&](Band *b, double top, const QString &prefix, bool paginaAntet) {
        // Moves the rectangle of a cell down by the captions' offset, so captions stand in the
        // same columns as the values in the detail band.
        const auto loc = [top](const QString &k) { return locCelula(k).translated(0, top); };
        b->addShape(prefix + QStringLiteral("_cadru"), {0, top, Latime, 102}, ShapeKind::Rectangle);
        for (int i = 0; i < 10; ++i)
            b->addShape(QStringLiteral("%1_v%2").arg(prefix).arg(i), {LatimeBloc1 + i * LatimeBloc, top, 1, 102},
                        ShapeKind::VerticalLine);
        eticheta(b, prefix + QStringLiteral("_crt"), {2, top + 2, 36, 18}, QStringLiteral("Crt."), 8, true);
        eticheta(b, prefix + QStringLiteral("_nume"), {40, top + 2, 298, 18}, QStringLiteral("Nume si prenume"), 8, true);
        eticheta(b, prefix + QStringLiteral("_marca"), {2, top + 22, 76, 18}, QStringLiteral("Marca"), 8, true);
        eticheta(b, prefix + QStringLiteral("_functia"), {80, top + 22, 118, 18},
                 paginaAntet ? QStringLiteral("functia") : QStringLiteral("Functia"), 8, true);
        eticheta(b, prefix + QStringLiteral("_cnp"), {200, top + 22, 138, 18}, QStringLiteral("CNP"), 8, true);
        const char *ore[] = {"NOR", "LUC", "Ore/zi", "Ore L329"};
        for (int i = 0; i < 4; ++i)
            eticheta(b, QStringLiteral("%1_ore%2").arg(prefix).arg(i), {2.0 + i * 85, top + 42, 80, 18},
                     QString::fromLatin1(ore[i]), 8, true);
        // The prefix keeps the two sets of captions apart, "h" for the title band and "p" for the
        // page header, so that both can be found by name.
        m_grila.adaugaTitluri(b, prefix, grila, loc, 7);
    };

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 200);
    eticheta(t, QStringLiteral("firma"), {0, 0, 640, 18}, QString(), 10, true);
    for (int i = 1; i <= 3; ++i)
        eticheta(t, QStringLiteral("t%1").arg(i), {640, (i - 1) * 12.0, Latime - 640, 12}, QString(), 7, true, true,
                 Qt::AlignRight)
            ->setEnabled(false);
    eticheta(t, QStringLiteral("QRLabel1"), {0, 36, Latime, 24}, QStringLiteral("Stat plata lichidare"), 14, true, false,
             Qt::AlignHCenter);
    eticheta(t, QStringLiteral("QRLabel2"), {0, 60, Latime, 18}, QString(), 10, true, false, Qt::AlignHCenter);
    eticheta(t, QStringLiteral("QRLabel3"), {0, 78, 60, 16}, QStringLiteral("Sectia: "), 10, false, true);
    eticheta(t, QStringLiteral("sectia1"), {60, 78, 600, 16}, QString(), 10, false, true);
    eticheta(t, QStringLiteral("diferenta1"), {800, 78, Latime - 800, 16}, QStringLiteral("stat diferenta"), 8, true, true,
             Qt::AlignRight);
    antet(t, 96, QStringLiteral("h"), false);

    Band *ph = addBand(BandType::PageHeader, QStringLiteral("QRBand4"), 124);
    eticheta(ph, QStringLiteral("QRLabel4"), {0, 2, 60, 16}, QStringLiteral("Sectia: "), 10, false, true);
    eticheta(ph, QStringLiteral("sectia2"), {60, 2, 600, 16}, QString(), 10, false, true);
    eticheta(ph, QStringLiteral("diferenta2"), {800, 2, Latime - 800, 16}, QStringLiteral("stat diferenta"), 8, true, true,
             Qt::AlignRight);
    antet(ph, 20, QStringLiteral("p"), true);

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand3"), InaltimeRand);
    d->addShape(QStringLiteral("QRShapeStanga"), {0, 0, 1, InaltimeRand}, ShapeKind::VerticalLine);
    d->addShape(QStringLiteral("QRShapeDreapta"), {Latime - 1, 0, 1, InaltimeRand}, ShapeKind::VerticalLine);
    // Divides bonuses from deductions. It has no height until laStart stretches it over the detail
    // lines.
    d->addShape(QStringLiteral("QRShapeMijloc"), {Latime / 2, InaltimeRand, 1, 0}, ShapeKind::VerticalLine);
    d->addShape(QStringLiteral("QRShapeJos"), {0, InaltimeRand, Latime, 1}, ShapeKind::HorizontalLine)->setEnabled(false);
    d->addShape(QStringLiteral("QRShapeSub"), {0, InaltimeRand - 2, Latime, 1}, ShapeKind::HorizontalLine)->setEnabled(false);
    d->addShape(QStringLiteral("QRShapeSus"), {0, 0, Latime, 1}, ShapeKind::HorizontalLine);
    for (int i = 0; i < 10; ++i)
        d->addShape(QStringLiteral("d_v%1").arg(i), {LatimeBloc1 + i * LatimeBloc, 0, 1, InaltimeRand - 2},
                    ShapeKind::VerticalLine);
    d->addExpression(QStringLiteral("crt"), {2, 2, 36, 18}, QStringLiteral("RECORDNUMBER"))->setFont(fontRaport(9));
    eticheta(d, QStringLiteral("numeprenume"), {40, 2, 298, 18}, QString(), 8, true)->setClip(true);
    d->addField(QStringLiteral("marca"), {2, 22, 76, 18}, QStringLiteral("marca"))->setFont(fontRaport(6));
    d->addField(QStringLiteral("functia"), {80, 22, 118, 18}, QStringLiteral("functia"))->setFont(fontRaport(8, false, true));
    d->addField(QStringLiteral("cnp"), {200, 22, 138, 18}, QStringLiteral("cnp"))->setFont(fontRaport(6));
    const char *ore[] = {"orenormale", "orelucrate", "orepezi", "orel329"};
    for (int i = 0; i < 4; ++i)
        eticheta(d, QString::fromLatin1(ore[i]), {2.0 + i * 85, 42, 80, 18}, QString(), i == 3 ? 7 : 9);
    // A code cell is split into its code, 55% of the width, and its value, the remaining 45%. The
    // prefixes "k_" and "v_" with the cell's key are what laStart and randAngajat search for.
    for (const Celula &c : coduri) {
        const QRectF g = locCelula(c.cheie);
        eticheta(d, QStringLiteral("k_") + c.cheie, {g.left(), g.top(), g.width() * 0.55, g.height()}, c.titlu, 6);
        eticheta(d, QStringLiteral("v_") + c.cheie, {g.left() + g.width() * 0.55, g.top(), g.width() * 0.45, g.height()},
                 QString(), 6, false, false, Qt::AlignRight);
    }
    m_grila.adaugaValori(d, QStringLiteral("v"), grila, locCelula, 9);
    eticheta(d, QStringLiteral("semnatura"), locCelula(QStringLiteral("b11r5")), QStringLiteral("..............."), 9);
    // Room for 21 bonuses on the left half, ql11 to ql31, and 21 deductions on the right half,
    // ql51 to ql71, three to a row. For k = 5 the row is 4 / 3 = 1 and the column 4 % 3 = 1, so
    // ql15 starts at 171 + 2 = 173 and 113 + 20 = 133 down. These places lie below the basic band
    // height, so laStart must enlarge the band when details are wanted.
    for (int k = 1; k <= 21; ++k) {
        const int row = (k - 1) / 3, col = (k - 1) % 3;
        const double w = Latime / 6;
        eticheta(d, QStringLiteral("ql%1").arg(10 + k), {col * w + 2, 113.0 + row * 20, w - 4, 18}, QString(), 8, false,
                 false, Qt::AlignRight)
            ->setClip(true);
        eticheta(d, QStringLiteral("ql%1").arg(50 + k), {Latime / 2 + col * w + 2, 113.0 + row * 20, w - 4, 18}, QString(),
                 8, false, false, Qt::AlignRight)
            ->setClip(true);
    }
    d->beforePrint = [this](Band &, bool &) { randAngajat(); };

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand2"), 226);
    s->addShape(QStringLiteral("s_cadru"), {0, 0, Latime, 104}, ShapeKind::Rectangle);
    for (int i = 0; i < 10; ++i)
        s->addShape(QStringLiteral("s_v%1").arg(i), {LatimeBloc1 + i * LatimeBloc, 0, 1, 104}, ShapeKind::VerticalLine);
    eticheta(s, QStringLiteral("QRLabel49"), {2, 2, 336, 18}, QString(), 10, true);
    eticheta(s, QStringLiteral("QRLabel50"), {2, 42, 160, 18}, QStringLiteral("Total ore lucrate"), 9, true);
    eticheta(s, QStringLiteral("totore"), {170, 42, 100, 18}, QString(), 9, true);
    m_grila.adaugaValori(s, QStringLiteral("t"), grila, locCelula, 9);
    eticheta(s, QStringLiteral("certifica"), {0, 112, Latime, 16}, CertificaDesign, 8, true);
    eticheta(s, QStringLiteral("QRLabel75"), {0, 132, Latime, 18}, QString(), 9, true);
    eticheta(s, QStringLiteral("QRLabel76"), {0, 152, Latime, 18}, QString(), 9, true);
    eticheta(s, QStringLiteral("QRLabel77"), {0, 172, Latime, 18}, QString(), 9, true);
    eticheta(s, QStringLiteral("Datal"), {Latime - 400, 200, 400, 16}, QString(), 8, false, true, Qt::AlignRight)
        ->setEnabled(false);
    // Runs after the employees' rows, when m_oreLucrate and the grid have taken in the whole list.
    s->beforePrint = [this](Band &, bool &) {
        m_grila.umpleTotaluri(*this);
        label(QStringLiteral("totore"))->setCaption(FormatGeneral(m_oreLucrate));
        BlocSemnaturi b;
        b.linia1 = QStringLiteral("QRLabel75");
        b.linia2 = QStringLiteral("QRLabel76");
        b.linia3 = QStringLiteral("QRLabel77");
        b.latime = 130;
        b.regula = TextAbsent::SubTrei;
        CompleteazaSemnaturi(m_dm, *this, b);
    };

    Band *pf = addBand(BandType::PageFooter, QStringLiteral("QRBand5"), 18);
    pf->addExpression(QStringLiteral("pagina"), {0, 2, Latime, 14}, QStringLiteral("'Pagina: ' + STR(PAGENUMBER)"))
        ->setFont(fontRaport(8, false, true));
    item(QStringLiteral("pagina"))->setAlignment(Qt::AlignHCenter);
    eticheta(pf, QStringLiteral("QRLabel157"), {0, 2, 400, 14}, QString(), 6, false, true);
    eticheta(pf, QStringLiteral("QRLabel163"), {Latime - 400, 2, 400, 12}, QString(), 4, false, true, Qt::AlignRight);

    // The month's options, the flags and the data may change between runs of the same report
    // object, so they are read at the start of each run and not here.
    onStart = [this](Report &) { laStart(); };
}

// Gives a column the title it has on the printed list. A field without a title gets an empty
// label.
zv::report::FieldInfo RanduriStat::field(int index) const
{
    zv::report::FieldInfo f = DataSetRows::field(index);
    f.displayLabel = m_titluri.value(f.name);
    return f;
}

// Maps each field to the caption of the first visible cell that shows it. Hidden cells and blank
// captions are passed over, and line breaks or repeated blanks in a caption become single spaces.
// When a cell combines several fields, the field name is added to tell them apart: a cell "[CMU]"
// over zilecmu and zilecmriscu gives "[CMU] (zilecmu)" and "[CMU] (zilecmriscu)".
QHash<QString, QString> TitluriCampuri(const QList<Celula> &celule)
{
    QHash<QString, QString> t;
    for (const Celula &c : celule) {
        const QString titlu = c.titlu.simplified();
        if (!c.vizibil || titlu.isEmpty())
            continue;
        for (const QString &camp : c.campuri)
            if (!t.contains(camp))
                t.insert(camp, c.campuri.size() == 1 ? titlu : titlu + QStringLiteral(" (") + camp + QLatin1Char(')'));
    }
    return t;
}

// Prepares the existing labels for one run. What an earlier run accumulated or left in the
// captions is reset here, and the detail types must be known before the band height can be worked
// out.
void TqrStatLichidare::laStart()
{
    const OptiuniLuna o = OptiuniLunii(m_dm);
    const QList<Celula> luna = CeluleStat(o);
    // Takes the full list, before the code cells are removed from the copy below, so that fields
    // shown only in code cells get titles too.
    m_rows.setTitluri(TitluriCampuri(luna));
    QList<Celula> grila = luna;
    grila.erase(std::remove_if(grila.begin(), grila.end(), [](const Celula &c) { return c.cheie.startsWith(QLatin1Char('c')); }),
                grila.end());
    m_grila.aplica(*this, grila);
    m_coduri = CeluleCoduri(luna);
    // Code cells have no help from m_grila, so their captions and visibility are set here. The
    // value label is created together with its caption label, so one check covers both.
    for (const Celula &c : m_coduri)
        if (Label *k = label(QStringLiteral("k_") + c.cheie)) {
            k->setCaption(c.titlu);
            k->setEnabled(c.vizibil);
            label(QStringLiteral("v_") + c.cheie)->setEnabled(c.vizibil);
        }
    // randAngajat only adds to this sum; without the reset a second run would start from the total
    // of the first.
    m_oreLucrate = {};
    // 2. The difference marker.
    label(QStringLiteral("diferenta1"))->setEnabled(statDiferenta);
    label(QStringLiteral("diferenta2"))->setEnabled(statDiferenta);
    // 3. Detail lines.
    Band *d = band(BandType::Detail);
    double h = InaltimeRand;
    m_sporuri.clear();
    m_retineri.clear();
    if (cuDetalii) {
        m_sporuri = TipuriDetaliu(m_dm.tSporuri);
        nrSporuri = int(m_sporuri.size());
        {
            zv::data::Query &q = m_x.qRetineriLichidare;
            // The query of deduction types is left as it was found: closed again only if it was
            // not open on entry.
            const bool eraDeschis = q.isActive();
            m_retineri = TipuriDetaliu(q);
            if (!eraDeschis)
                q.close();
        }
        nrRetineri = int(m_retineri.size());
        // A difference list depends on schemaComparata, which citeste is not given, so the buffer
        // is emptied and the lines are read employee by employee in randAngajat. Otherwise the
        // details are read once for the whole of qCalcul.
        if (statDiferenta)
            m_detalii.goleste();
        else
            m_detalii.citeste(m_dm, m_x, m_x.qCalcul, NetRetineri::DupaAvansuri);
        // The band grows with the number of types, not with what one employee has, so all
        // employees get the same height.
        h = InaltimeBandaStat(nrSporuri, nrRetineri);
        item(QStringLiteral("QRShapeJos"))->setEnabled(true);
        item(QStringLiteral("QRShapeJos"))->setTop(h - 1);
        // Number k stands for type k - 10, so 4 bonus types leave ql11 to ql14 enabled. Types past
        // the 21st have no label.
        forNumbered(QStringLiteral("ql"), 11, 31, [&](Item &i, int k) { i.setEnabled(k - 10 <= nrSporuri); });
        // Same count from 50 for the deductions, which a difference list does not show at all.
        forNumbered(QStringLiteral("ql"), 51, 71,
                    [&](Item &i, int k) { i.setEnabled(!statDiferenta && k - 50 <= nrRetineri); });
    } else {
        m_detalii.goleste();
        item(QStringLiteral("QRShapeJos"))->setEnabled(false);
        // Without details the labels only need their old text removed. The cast holds because the
        // numbered "ql" items are all created as labels in the constructor.
        forNumbered(QStringLiteral("ql"), 11, 31, [](Item &i, int) { static_cast<Label &>(i).setCaption(QString()); });
        forNumbered(QStringLiteral("ql"), 51, 71, [](Item &i, int) { static_cast<Label &>(i).setCaption(QString()); });
    }
    // The side borders must follow the band height, or the frame would end above the last detail
    // lines. Without details h is still 109 and the middle line gets height 0.
    d->setHeight(h);
    for (const char *n : {"QRShapeStanga", "QRShapeDreapta"})
        item(QString::fromLatin1(n))->setHeight(h);
    item(QStringLiteral("QRShapeMijloc"))->setTop(InaltimeRand);
    item(QStringLiteral("QRShapeMijloc"))->setHeight(h - InaltimeRand);
    // 7. The company line.
    label(QStringLiteral("firma"))->setCaption(NumeFirma(m_dm));
    // The section name comes from the current row of tSectii; a closed table or one past its end
    // gives an empty name, and the field is not read then.
    const QString sectia = m_dm.tSectii.isActive() && !m_dm.tSectii.eof() ? m_dm.tSectii[QStringLiteral("denumire")].asString()
                                                                         : QString();
    label(QStringLiteral("sectia1"))->setCaption(sectia);
    label(QStringLiteral("sectia2"))->setCaption(sectia);
    label(QStringLiteral("Datal"))
        ->setCaption(QStringLiteral("Listat la ") + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
}

// Called before each detail band prints, with qCalcul standing on the employee's row. The labels
// are shared by all rows, so whatever depends on the employee has to be set again each time.
void TqrStatLichidare::randAngajat()
{
    const zv::data::DataSet &c = m_x.qCalcul;
    label(QStringLiteral("numeprenume"))
        ->setCaption(c[QStringLiteral("nume")].asString() + QLatin1Char(' ') + c[QStringLiteral("prenume")].asString());
    const char *ore[] = {"orenormale", "orelucrate", "orepezi", "orel329"};
    for (const char *n : ore)
        label(QString::fromLatin1(n))->setCaption(FormatGeneral(c[QString::fromLatin1(n)].asDecimal()));
    // Set in both directions, otherwise the hours per day hidden for one employee would stay
    // hidden for those after.
    label(QStringLiteral("orepezi"))->setEnabled(!c[QStringLiteral("profesorconsultant")].asBoolean());
    // Collected here for the "Total ore lucrate" line of the summary.
    m_oreLucrate += c[QStringLiteral("orelucrate")].asDecimal();
    for (const Celula &k : m_coduri)
        if (k.vizibil)
            label(QStringLiteral("v_") + k.cheie)->setCaption(FormatGeneral(valoareCelula(c, k.campuri)));
    m_grila.umpleRand(*this, c);
    if (!cuDetalii)
        return;
    item(QStringLiteral("QRShapeSub"))->setEnabled(true);
    Diferenta dif;
    // Left at its defaults for an ordinary list; for a difference list it names the current schema
    // and month and the schema to compare with.
    if (statDiferenta)
        dif = {m_dm.schema, m_dm.luna, m_dm.anul, schemaComparata};
    contor = 11;
    const bool citite = m_detalii.citite();
    // Buffered details are looked up by record number, so the order of qCalcul must not change
    // between laStart and the last row. Without a buffer the employee's bonuses are queried here.
    // At most 21 lines are written, from ql11 on.
    ScrieLinii(*this, QStringLiteral("ql"), 11,
               LiniiDetalii(FelDetaliu::Spor, m_sporuri, citite ? m_detalii.sporuri(c.recNo()) : SporuriAngajat(m_x, c, dif), 21));
    // The deduction labels were disabled by laStart in this case, so there is nothing to fill.
    if (statDiferenta)
        return;
    // The NetRetineri value must be the same as the one passed to citeste in laStart, or buffered
    // and directly read deductions would follow different rules.
    ScrieLinii(*this, QStringLiteral("ql"), 51,
               LiniiDetalii(FelDetaliu::Retinere, m_retineri,
                            citite ? m_detalii.retineri(c.recNo()) : RetineriAngajat(m_x, c, NetRetineri::DupaAvansuri), 21));
}

} // namespace zv::reports
