/*
 * Lays out the bands of a table report and works out their texts and sums. Cells are numbered
 * straight through, column by column and top to bottom inside a column; the band builders put that
 * number into the label names and umple fills its lists in the same order, so the two must stay in
 * step. The builders only create empty labels with beforePrint hooks, which fetch the captions at
 * print time. umple therefore has to run before the report does, and the TabelStat must outlive
 * the run because the hooks hold its address.
 */
#include "tabelstat.h"

namespace zv::documents {

using zv::rtl::Decimal;
using namespace zv::report;

// Trims the decimal text: "552.00" becomes "552." and then "552", while "0.50" becomes "0.5".
QString Suma(const Decimal &d)
{
    QString t = d.toString();
    // Only a text with a point is trimmed, otherwise "100" would lose its zeros.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    // "-0.00" is trimmed to "-0", which is shown without its sign.
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

// A blank or whitespace-only text counts as zero, just as a null does.
Decimal Numar(const Randuri &r, int rand, const QString &coloana)
{
    const QString t = r.valoare(rand, coloana).toString().trimmed();
    if (t.isEmpty())
        return Decimal();
    const QVariant v = r.valoare(rand, coloana);
    // Fixed notation with six decimals avoids exponents and hides binary noise: 0.1 + 0.2 is read
    // as 0.300000.
    if (v.typeId() == QMetaType::Double)  // a float column of the server, read through its text
        return Decimal::fromString(QString::number(v.toDouble(), 'f', 6));
    return Decimal::fromString(t);
}

// Blank cells add zero, an empty list gives zero, and a column named twice is added twice.
Decimal Adunare(const Randuri &r, int rand, const QStringList &coloane)
{
    Decimal s;
    for (const QString &c : coloane)
        s += Numar(r, rand, c);
    return s;
}

Label *Text(Band *band, const QString &name, const QRectF &mm, const QString &caption, double pt, bool bold, Qt::Alignment align)
{
    Label *l = band->addLabel(name, mm, caption);
    l->setFontSize(pt);
    l->setBold(bold);
    // Vertical centring is added here, so callers pass the horizontal alignment only.
    l->setAlignment(align | Qt::AlignVCenter);
    l->setClip(true);
    return l;
}

// Leaves `numar` unset: umple takes a value with `text` as a text cell and adds nothing to the
// sums for it.
Valoare TextColoana(const QString &coloana)
{
    Valoare v;
    v.text = [coloana](const Randuri &r, int i) { return r.valoare(i, coloana).toString(); };
    return v;
}

// Several columns can make one figure. The list is copied into the function, which is called later
// from umple.
Valoare NumarColoane(const QStringList &coloane)
{
    Valoare v;
    v.numar = [coloane](const Randuri &r, int i) { return Adunare(r, i, coloane); };
    return v;
}

// `i` counts from zero, so the first row prints 1. Being a text cell, it stays out of the sums.
Valoare NumarRand()
{
    Valoare v;
    v.text = [](const Randuri &, int i) { return QString::number(i + 1); };
    return v;
}

// The report receives the address of `rows`, so this object must not move or be destroyed while
// the report uses it.
TabelStat::TabelStat(Report &r, QList<Coloana> coloane, QStringList grupe)
    : m_r(r), m_coloane(std::move(coloane)), m_grupe(std::move(grupe))
{
    // Columns holding 2, 1 and 3 values give 6 cells, numbered 0 to 5.
    for (const Coloana &c : m_coloane)
        m_celule += int(c.valori.size());
    r.setRowSource(&rows);
}

void TabelStat::titluri(Band *b, double y, double h, double pt)
{
    // The band's name starts each shape and label name, so the same headings can stand in several
    // bands without clashing.
    const QString p = b->name();
    for (int i = 0; i < m_coloane.size(); ++i) {
        const Coloana &c = m_coloane[i];
        b->addShape(QStringLiteral("%1_c%2").arg(p).arg(i), {c.x, y, c.w, h}, ShapeKind::Rectangle);
        // Heading lines are at most 3.5 mm high and shrink to fit: 4 lines in 10 mm get 2.5 mm
        // each, 2 lines get 3.5.
        const double lh = std::min(3.5, h / std::max<qsizetype>(1, c.titluri.size()));
        for (int k = 0; k < c.titluri.size(); ++k) {
            Label *l = Text(b, QStringLiteral("%1_t%2_%3").arg(p).arg(i).arg(k), {c.x + 0.3, y + 0.3 + k * lh, c.w - 0.6, lh},
                            c.titluri[k], pt, true, Qt::AlignHCenter);
            l->setWordWrap(true);
        }
    }
}

Band *TabelStat::detaliu(const QString &name, double rand, double pt)
{
    // The column with the most stacked values sets the height: 3 values at 3.5 mm make a band of
    // 11.1 mm.
    int linii = 1;
    for (const Coloana &c : m_coloane)
        linii = std::max(linii, int(c.valori.size()));
    Band *d = m_r.addBand(BandType::Detail, name, linii * rand + 0.6);
    int k = 0;
    for (int i = 0; i < m_coloane.size(); ++i) {
        const Coloana &c = m_coloane[i];
        // `k` runs on from one column to the next, so label "d4" shows entry 4 of the row's texts
        // in umple.
        for (int v = 0; v < c.valori.size(); ++v, ++k) {
            const bool text = bool(c.valori[v].text);
            Text(d, QStringLiteral("d%1").arg(k), {c.x + 0.3, 0.3 + v * rand, c.w - 0.6, rand}, QString(), pt, false,
                 text || c.stanga ? Qt::AlignLeft : Qt::AlignRight);
        }
    }
    // The hook reads m_texte when a row prints, so the band may be built before umple runs.
    d->beforePrint = [this](Band &, bool &) {
        // recordNumber counts from one, m_texte from zero; a number outside the filled rows leaves
        // the captions alone.
        const int i = m_r.recordNumber() - 1;
        if (i < 0 || i >= m_texte.size())
            return;
        for (int k = 0; k < m_celule; ++k)
            m_r.label(QStringLiteral("d%1").arg(k))->setCaption(m_texte[i][k]);
    };
    return d;
}

// Builds the key under which umple stores a group's sums and the footer finds them. With groups
// "x" and "y", level 1 gives "1|x", the separator 0x1f, then "y". The level keeps outer and inner
// groups apart, and the separator keeps "ab","c" from equalling "a","bc".
QString TabelStat::cheie(int nivel, const std::function<QVariant(const QString &)> &valoare) const
{
    QStringList parti;
    for (int g = 0; g <= nivel && g < m_grupe.size(); ++g)
        parti << valoare(m_grupe[g]).toString();
    return QString::number(nivel) + QLatin1Char('|') + parti.join(QChar(0x1f));
}

// Makes labels only for amounts that are summed. Needs at least one column, because the line and
// the caption take their places from the first and last ones.
Band *TabelStat::subsol(Band *header, int nivel, const QString &name, std::function<QString(Report &)> eticheta, double rand,
                        bool bold)
{
    int linii = 1;
    for (const Coloana &c : m_coloane)
        linii = std::max(linii, int(c.valori.size()));
    Band *f = m_r.addGroupFooter(header, name, linii * rand + 1.5);
    f->addShape(name + QStringLiteral("_l"), {0, 0, m_coloane.last().x + m_coloane.last().w, 0.3}, ShapeKind::HorizontalLine);
    Text(f, name + QStringLiteral("_e"), {m_coloane.first().x, 0.8, 60, rand}, QString(), 8, true);
    int k = 0;
    // `k` also advances over cells that get no label, so the number in a label's name remains its
    // index in the sums.
    for (int i = 0; i < m_coloane.size(); ++i)
        for (int v = 0; v < m_coloane[i].valori.size(); ++v, ++k)
            if (m_coloane[i].valori[v].numar && !m_coloane[i].valori[v].faraSuma)
                Text(f, QStringLiteral("%1_%2").arg(name).arg(k), {m_coloane[i].x + 0.3, 0.8 + v * rand, m_coloane[i].w - 0.6, rand},
                     QString(), 7, bold, m_coloane[i].stanga ? Qt::AlignLeft : Qt::AlignRight);
    f->beforePrint = [this, name, nivel, eticheta](Band &, bool &) {
        m_r.label(name + QStringLiteral("_e"))->setCaption(eticheta ? eticheta(m_r) : QString());
        // The key comes from the report's current values and must have the same text as the one
        // umple built from the row.
        const QList<Decimal> sume = m_sumeGrupe.value(cheie(nivel, [this](const QString &c) { return m_r.value(c); }));
        for (int k = 0; k < m_celule; ++k)
            if (Label *l = m_r.label(QStringLiteral("%1_%2").arg(name).arg(k)))
                l->setCaption(k < sume.size() ? Suma(sume[k]) : QStringLiteral("0"));
    };
    return f;
}

// Label names are "t" and the cell number, without the band's name, so use it for one band of a
// report.
void TabelStat::totaluri(Band *b, double y, double rand, double pt, bool bold)
{
    int k = 0;
    for (int i = 0; i < m_coloane.size(); ++i)
        for (int v = 0; v < m_coloane[i].valori.size(); ++v, ++k)
            if (m_coloane[i].valori[v].numar && !m_coloane[i].valori[v].faraSuma)
                Text(b, QStringLiteral("t%1").arg(k), {m_coloane[i].x + 0.3, y + v * rand, m_coloane[i].w - 0.6, rand}, QString(), pt,
                     bold, m_coloane[i].stanga ? Qt::AlignLeft : Qt::AlignRight);
    // A hook already on the band is kept and runs after the captions are set, so it can still
    // change them. One assigned later would replace both.
    auto previous = b->beforePrint;
    b->beforePrint = [this, previous](Band &band, bool &print) {
        for (int k = 0; k < m_celule; ++k)
            if (Label *l = m_r.label(QStringLiteral("t%1").arg(k)))
                l->setCaption(Suma(k < m_total.size() ? m_total[k] : Decimal()));
        if (previous)
            previous(band, print);
    };
}

// Turns column and value into the cell number: with columns of 2, 1 and 3 values, total(2, 1)
// reads cell 2 + 1 + 1 = 4. Before umple the result is zero.
Decimal TabelStat::total(int c, int v) const
{
    int k = 0;
    for (int i = 0; i < c; ++i)
        k += int(m_coloane[i].valori.size());
    k += v;
    return k < m_total.size() ? m_total[k] : Decimal();
}

// Clears the rows, texts and sums first, so it can be called again with other rows without adding
// to the old figures.
void TabelStat::umple(const Randuri &randuri)
{
    m_randuri = randuri;
    std::vector<FieldInfo> fields;
    for (const QString &c : randuri.coloane)
        fields.emplace_back(c);
    rows.setFields(fields);
    rows.clearRows();
    m_texte.clear();
    m_sumeGrupe.clear();
    m_total = QList<Decimal>(m_celule);
    for (int i = 0; i < randuri.count(); ++i) {
        std::vector<QVariant> row;
        // Values go to the report as text, with nulls kept null. The group keys below convert them
        // the same way, which lets the footers find their sums.
        for (const QVariant &v : randuri.randuri[i])
            row.push_back(v.isNull() ? QVariant() : QVariant(v.toString()));
        rows.addRow(std::move(row));
        QStringList texte;
        QList<Decimal> sume(m_celule);
        int k = 0;
        for (const Coloana &c : m_coloane)
            for (const Valoare &v : c.valori) {
                // A text cell leaves its sum at zero. A value without `text` must have `numar`,
                // which is called unchecked.
                if (v.text) {
                    texte << v.text(randuri, i);
                } else {
                    const Decimal n = v.numar(randuri, i);
                    texte << Suma(n);
                    // The line shows `n`, but the sums take `inSuma` when it is set.
                    sume[k] = v.inSuma ? v.inSuma(randuri, i) : n;
                }
                ++k;
            }
        m_texte << texte;
        // Each row is added once per grouping level; rows with the same key share one entry,
        // adjacent or not.
        for (int g = 0; g < m_grupe.size(); ++g) {
            QList<Decimal> &s = m_sumeGrupe[cheie(g, [&](const QString &c) { return randuri.valoare(i, c).isNull() ? QVariant() : QVariant(randuri.valoare(i, c).toString()); })];
            // A key met for the first time yields an empty list, which needs its zeros before it
            // is indexed.
            if (s.isEmpty())
                s = QList<Decimal>(m_celule);
            for (int k2 = 0; k2 < m_celule; ++k2)
                s[k2] += sume[k2];
        }
        for (int k2 = 0; k2 < m_celule; ++k2)
            m_total[k2] += sume[k2];
    }
    // Opened last, when the rows and all totals are complete.
    rows.setOpen(true);
}

} // namespace zv::documents
