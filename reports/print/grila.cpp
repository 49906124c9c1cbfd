/*
 * Provides the drawing helpers shared by the printed reports and a grid of cells whose layout is
 * fixed once but whose content changes with each run. The layout step creates labels named from a
 * prefix and the cell key, and remembers the prefixes. At the start of a run `aplica` finds those
 * labels again by name and resets the totals; then `umpleRand` prints and adds up a row at a time,
 * and `umpleTotaluri` prints the sums. Calling them out of this order gives totals from the wrong
 * run.
 */
#include "grila.h"

#include <liniidetalii.h>

#include <dataset.h>

#include <QDateTime>
#include <QPainter>

using namespace zv::report;
using zv::rtl::Decimal;

namespace zv::reports {

QFont fontRaport(double puncte, bool bold, bool italic)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(puncte);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QImage ImagineFoarfece()
{
    QImage img(11, 17, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.drawEllipse(QRectF(0.5, 11.5, 4, 4.5));
    p.drawEllipse(QRectF(6.5, 11.5, 4, 4.5));
    // The two blades run from the handles at the bottom to the opposite top side and cross at
    // (5.5, 6.25).
    p.drawLine(QPointF(3, 12), QPointF(8, 0.5));
    p.drawLine(QPointF(8, 12), QPointF(3, 0.5));
    return img;
}

QString ListatLa()
{
    return QStringLiteral("Listat la ") + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

void SubsolPagina(Report &r, const QString &text, double latime)
{
    Band *pf = r.addBand(BandType::PageFooter, QStringLiteral("QRBandSubsol"), 18);
    // The text ends up inside a quoted literal of the report's expression language: "Pagina" gives
    // `'Pagina ' + STR(PAGENUMBER)`.
    pf->addExpression(QStringLiteral("pagina"), {0, 2, latime, 14}, QStringLiteral("'%1 ' + STR(PAGENUMBER)").arg(text))
        ->setFont(fontRaport(8, false, true));
    r.item(QStringLiteral("pagina"))->setAlignment(Qt::AlignHCenter);
}

Label *eticheta(Band *b, const QString &name, const QRectF &g, const QString &caption, double puncte, bool bold,
                bool italic, Qt::Alignment align)
{
    Label *l = b->addLabel(name, g, caption);
    l->setFont(fontRaport(puncte, bold, italic));
    l->setAlignment(align);
    return l;
}

// Skips the first letter and splits at the first "r", so the leading letter itself can't be "r".
// For "g10r1" the "r" is at 3: `mid(1, 2)` gives 10 and `mid(4)` gives 1.
std::pair<int, int> PozitieCelula(const QString &k)
{
    const qsizetype r = k.indexOf(QLatin1Char('r'));
    return {k.mid(1, r - 1).toInt(), k.mid(r + 1).toInt()};
}

Celula CelulaCod(int rand, int n, const char *titlu, const QStringList &campuri, double marime)
{
    Celula c;
    c.cheie = QStringLiteral("c%1r%2").arg(rand).arg(n);
    c.titlu = c.titluAntet = QString::fromLatin1(titlu);
    c.campuri = campuri;
    c.marime = marime;
    return c;
}

// Terms are "x" (added), "-x" (subtracted) and "x!y" (x added unless y is true). With a = 10, b =
// 3, c = 5, the list a, -b, c!d gives 7 when d is true and 12 when it is false.
// `pregatesteRanduri` and `umpleRand` apply the same rules, so a new kind of term must be added
// there too.
Decimal valoareCelula(const zv::data::DataSet &ds, const QStringList &campuri)
{
    Decimal v;
    for (const QString &t : campuri) {
        // The minus is tested first, so "-x!y" isn't a conditional subtraction: it looks for a
        // column named "x!y".
        if (t.startsWith(QLatin1Char('-'))) {
            v -= ds[t.mid(1)].asDecimal();
            continue;
        }
        const qsizetype bang = t.indexOf(QLatin1Char('!'));
        if (bang < 0) {
            v += ds[t].asDecimal();
            continue;
        }
        if (!ds[t.mid(bang + 1)].asBoolean())
            v += ds[t.left(bang)].asDecimal();
    }
    return v;
}

void GrilaCelule::adaugaTitluri(Band *b, const QString &prefix, const QList<Celula> &celule, const Loc &loc,
                                double puncte)
{
    m_prefixeTitlu << prefix;
    for (const Celula &c : celule) {
        // A cell size of 0 means the size of the whole header.
        Label *l = eticheta(b, prefix + QLatin1Char('_') + c.cheie, loc(c.cheie), c.titlu, c.marime > 0 ? c.marime : puncte,
                            c.bold);
        l->setClip(true);
    }
}

// Creates three overlapping labels per cell, all of them without a figure until a row is printed:
// the value right-aligned over the full width, the pair's first figure in the left 42% and the
// separator in a strip from 40% to 50%. In a cell 100 wide these are 0-100, 0-42 and 40-50.
void GrilaCelule::adaugaValori(Band *b, const QString &prefix, const QList<Celula> &celule, const Loc &loc,
                               double puncte)
{
    m_prefixeValori << prefix;
    for (const Celula &c : celule) {
        const QRectF g = loc(c.cheie);
        const double w = g.width();
        eticheta(b, prefix + QStringLiteral("_") + c.cheie, g, QString(), puncte, false, false, Qt::AlignRight);
        QRectF o = g;
        o.setWidth(w * 0.42);
        eticheta(b, QStringLiteral("o%1_%2").arg(prefix, c.cheie), o, QString(), puncte, false, false, Qt::AlignLeft);
        QRectF s = g;
        s.setLeft(g.left() + w * 0.40);
        s.setWidth(w * 0.1);
        eticheta(b, QStringLiteral("s%1_%2").arg(prefix, c.cheie), s, c.bara, puncte, true);
    }
}

// Touches just the labels whose keys occur in `celule`; a cell laid out earlier but absent from
// this list keeps its former caption and visibility.
void GrilaCelule::aplica(Report &r, const QList<Celula> &celule)
{
    m_celule = celule;
    m_total.clear();
    m_totalOre.clear();
    // The prepared rows point into the two total tables cleared above, so they must go with them;
    // the null report makes the next `umpleRand` prepare again.
    m_randuri.clear();
    m_randuriPentru = nullptr;
    for (const Celula &c : m_celule) {
        for (const QString &p : m_prefixeTitlu)
            if (Label *l = r.label(p + QLatin1Char('_') + c.cheie)) {
                // The page header ("p") has its own caption text, which may differ from the one in
                // the title band.
                l->setCaption(p == QLatin1String("p") ? c.titluAntet : c.titlu);
                l->setEnabled(c.vizibil);
                if (c.marime > 0)
                    l->setFontSize(c.marime);
                l->setBold(c.bold);
            }
        for (const QString &p : m_prefixeValori) {
            const bool pereche = !c.ore.isEmpty();
            // The first figure of a pair shows in the detail rows whenever it is visible, but in
            // the totals only if the cell asks for it with `totalOre`.
            const bool ore = pereche && c.oreVizibile && (p == QLatin1String("v") || c.totalOre);
            if (Item *v = r.item(p + QLatin1Char('_') + c.cheie))
                v->setEnabled(c.vizibil);
            if (Label *o = r.label(QStringLiteral("o%1_%2").arg(p, c.cheie)))
                o->setEnabled(c.vizibil && ore);
            if (Label *s = r.label(QStringLiteral("s%1_%2").arg(p, c.cheie))) {
                s->setCaption(c.bara);
                s->setEnabled(c.vizibil && pereche && c.barVizibila && (p == QLatin1String("v") || c.totalOre));
            }
        }
    }
}

void GrilaCelule::pregatesteRanduri(Report &r)
{
    m_randuri.clear();
    m_randuri.reserve(size_t(m_celule.size()));
    // every total there is before the first row, so that the places kept of them stay
    for (const Celula &c : m_celule) {
        m_total[c.cheie];
        if (!c.ore.isEmpty())
            m_totalOre[c.cheie];
    }
    for (const Celula &c : m_celule) {
        RandCelula rc;
        for (const QString &t : c.campuri) {
            Termen termen;
            if (t.startsWith(QLatin1Char('-'))) {
                termen.camp = t.mid(1);
                termen.minus = true;
            } else if (const qsizetype bang = t.indexOf(QLatin1Char('!')); bang >= 0) {
                termen.camp = t.left(bang);
                termen.daca = t.mid(bang + 1);
            } else {
                termen.camp = t;
            }
            rc.termeni << termen;
        }
        // These pointers stay good only while nothing is inserted into the tables; a new key could
        // move the entries.
        rc.total = &m_total[c.cheie];
        if (!c.ore.isEmpty())
            rc.totalOre = &m_totalOre[c.cheie];
        // A hidden cell gets no labels, yet keeps its total pointer, so `umpleRand` still adds it
        // up.
        if (c.vizibil) {
            rc.valoare = r.label(QStringLiteral("v_") + c.cheie);
            if (!c.ore.isEmpty() && c.oreVizibile)
                rc.ore = r.label(QStringLiteral("ov_") + c.cheie);
        }
        m_randuri.push_back(std::move(rc));
    }
    m_randuriPentru = &r;
}

void GrilaCelule::umpleRand(Report &r, const zv::data::DataSet &ds)
{
    // The first row after `aplica`, or a row for another report, prepares the lookups; the later
    // rows reuse them.
    if (m_randuriPentru != &r || m_randuri.size() != size_t(m_celule.size()))
        pregatesteRanduri(r);
    for (qsizetype k = 0; k < m_celule.size(); ++k) {
        const Celula &c = m_celule.at(k);
        const RandCelula &rc = m_randuri[size_t(k)];
        Decimal v;
        for (const Termen &t : rc.termeni) {
            if (t.minus)
                v -= ds[t.camp].asDecimal();
            else if (t.daca.isEmpty() || !ds[t.daca].asBoolean())
                v += ds[t.camp].asDecimal();
        }
        *rc.total += v;
        Decimal ore;
        if (rc.totalOre) {
            ore = ds[c.ore].asDecimal();
            *rc.totalOre += ore;
        }
        if (rc.valoare)
            rc.valoare->setCaption(FormatGeneral(v));
        if (rc.ore)
            rc.ore->setCaption(FormatGeneral(ore));
    }
}

// A run without rows has no entries in the tables, and `value` then gives a default Decimal, so
// the totals are still written.
void GrilaCelule::umpleTotaluri(Report &r, const QString &prefix) const
{
    for (const Celula &c : m_celule) {
        if (Label *l = r.label(prefix + QLatin1Char('_') + c.cheie))
            l->setCaption(FormatGeneral(m_total.value(c.cheie)));
        if (Label *o = r.label(QStringLiteral("o%1_%2").arg(prefix, c.cheie)))
            o->setCaption(FormatGeneral(m_totalOre.value(c.cheie)));
    }
}

} // namespace zv::reports
