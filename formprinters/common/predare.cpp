/*
 * Reads a hand-off file into lines and turns them into a declaration or a fixed-length list of
 * payment values, then builds the barcode texts from those. Meaning depends on line position, so
 * the order of reads is the format itself. Missing lines become empty strings instead of errors,
 * which lets the later steps index without checking.
 */
#include "predare.h"

#include <boundedfile.h>

#include <QFile>
#include <QStringDecoder>

namespace zv::formprinters {

std::optional<QStringList> citesteLinii(const QString &path, int maxChars)
{
    const zv::rtl::FileRead f = zv::rtl::readBoundedFile(path, zv::rtl::kMaxHandOffBytes);
    if (!f.ok())
        return std::nullopt;
    const QByteArray &bytes = f.bytes;
    QStringDecoder decoder("windows-1250");
    const QString text = decoder.decode(bytes);
    // For example, "a\r\nb\r\n" splits into "a\r", "b\r" and an empty piece, and ends as "a", "b".
    // An empty file gives an empty list, distinct from the nullopt of a failed read.
    QStringList linii = text.split(QLatin1Char('\n'));
    if (!linii.isEmpty() && linii.last().isEmpty())
        linii.removeLast(); // after the last line's end
    for (QString &l : linii) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        // Cut after the carriage return is gone, so that it does not count towards maxChars.
        if (l.size() > maxChars)
            l.truncate(maxChars);
    }
    return linii;
}

// Strips every character up to code 32 from both ends, so control characters go as well as spaces;
// a non-breaking space stays.
QString trim(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 32)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

// Raises a to z only; letters with diacritics keep their case.
QString majuscule(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return r;
}

namespace {

/// Reads the lines in order; past the end every line reads as empty.
class Cititor {
public:
    explicit Cititor(const QStringList &linii) : m_linii(linii) {}
    QString urmatoarea() { return m_pos < m_linii.size() ? m_linii.at(m_pos++) : (++m_pos, QString()); }

private:
    // A reference, so the list must outlive the reader.
    const QStringList &m_linii;
    qsizetype m_pos = 0;
};

// Blank, non-numeric and zero amounts all become "0"; any other whole number keeps its text as
// written, so "007" stays "007".
QString suma(const QString &text)
{
    const QString t = trim(text);
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    return (!ok || v == 0) ? QStringLiteral("0") : t;
}

// An empty part drops its prefix too: with "Cluj", "", "Horea", "5" an address becomes "Cluj STR.
// Horea NR. 5". Both lists must be equally long.
QString compune(const QStringList &parti, const QStringList &prefixe)
{
    QString s;
    for (qsizetype i = 0; i < parti.size(); ++i) {
        const QString p = trim(parti.at(i));
        if (!p.isEmpty())
            s += prefixe.at(i) + p;
    }
    return s;
}

// Gives exactly n values. The numbers in `taiate` and `mari` count lines from 1, while the result
// is indexed from 0.
QStringList valori(const QStringList &linii, int n, const QList<int> &taiate, const QList<int> &mari)
{
    QStringList v;
    for (int i = 1; i <= n; ++i) {
        QString s = i <= linii.size() ? linii.at(i - 1) : QString();
        if (taiate.contains(i))
            s = trim(s);
        if (mari.contains(i))
            s = majuscule(s);
        v << s;
    }
    return v;
}

} // namespace

Declaratie citesteDeclaratia(const QStringList &toate)
{
    const QStringList linii = toate.mid(0, 4998);
    Declaratie d;
    if (!linii.isEmpty()) {
        bool ok = false;
        const int tip = linii.last().toInt(&ok);
        // A last line that is not a number means form 100.
        d.tip = ok ? tip : 100;
    }
    Cititor c(linii);
    d.luna = trim(c.urmatoarea());
    d.anul = trim(c.urmatoarea());
    d.ro = majuscule(c.urmatoarea());
    d.cui = trim(c.urmatoarea());
    d.den = c.urmatoarea();
    QStringList dom, tel;
    for (int i = 6; i <= 13; ++i)
        dom << c.urmatoarea();
    for (int i = 14; i <= 16; ++i)
        tel << c.urmatoarea();
    d.dom = compune(dom, {QString(), QStringLiteral(" "), QStringLiteral(" STR. "), QStringLiteral(" NR. "),
                          QStringLiteral(" BL. "), QStringLiteral(" SC. "), QStringLiteral(" AP. "), QStringLiteral(" ")});
    d.tel = compune(tel, {QString(), QStringLiteral(" "), QStringLiteral(" ")});
    c.urmatoarea(); // bank
    c.urmatoarea(); // account

    QString linie = c.urmatoarea();
    // Each obligation takes seven lines, the first marked "##". The first line without the mark
    // ends the loop and is already the signatory's name, so it must not be read again. The loop
    // also ends on truncated input, because reads past the end give empty strings.
    while (linie.startsWith(QStringLiteral("##"))) {
        Obligatie o;
        o.deno = trim(linie.mid(2));
        o.datorata = suma(c.urmatoarea());
        o.deductibila = suma(c.urmatoarea());
        o.deplata = suma(c.urmatoarea());
        o.derecuperat = suma(c.urmatoarea());
        o.codbugetar = trim(c.urmatoarea());
        const QString evidenta = c.urmatoarea();
        // Taken from the untrimmed line, so leading blanks would shift these three characters.
        o.cod = evidenta.mid(2, 3);
        o.nrevidenta = trim(evidenta);
        d.obligatii << o;
        linie = c.urmatoarea();
    }
    d.semnatarNume = linie;
    d.semnatarFunctie = c.urmatoarea();
    d.sumaControl = c.urmatoarea() + QStringLiteral(")");
    for (int i = 0; i < 4; ++i)
        c.urmatoarea();
    d.totalPlata = c.urmatoarea();
    return d;
}

// Needs at least 19 characters after trimming. If characters 11 to 16, counted from 0, are
// "250124", the result is "25/01/2024".
QString scadenta(const QString &nrevidenta)
{
    const QString n = trim(nrevidenta);
    if (n.size() <= 18)
        return {};
    return n.mid(11, 2) + QStringLiteral("/") + n.mid(13, 2) + QStringLiteral("/20") + n.mid(15, 2);
}

// Form 102 writes 0 in place of the amount to recover. For example, cui 123, month 01, year 2024
// and one obligation 103, X, 50, 0, 50 give "102,123,01,2024*103,X,50,0,50,0*", with the quotes
// included.
QString textCodBareDeclaratie(const Declaratie &d)
{
    QString t = d.cui + QStringLiteral(",") + d.luna + QStringLiteral(",") + d.anul + QStringLiteral("*");
    for (const Obligatie &o : d.obligatii) {
        t += o.cod + QStringLiteral(",") + o.nrevidenta + QStringLiteral(",") + o.datorata + QStringLiteral(",")
            + o.deductibila + QStringLiteral(",") + o.deplata;
        t += d.tip == 102 ? QStringLiteral(",0*") : QStringLiteral(",") + o.derecuperat + QStringLiteral("*");
    }
    const QString prefix = d.tip == 102 ? QStringLiteral("\"102,") : QStringLiteral("\"100,");
    return prefix + t + QStringLiteral("\"");
}

std::optional<MarimeCod> marimeCodDeclaratie(int l)
{
    struct Treapta {
        int pana;
        MarimeCod marime;
    };
    // Must stay sorted by length, as the first step that fits wins: length 130 passes 126 and
    // takes {6, 1}. Above 1101 there is no size.
    static const Treapta trepte[] = {{75, {4, 1}},    {126, {5, 1}},   {133, {6, 1}},   {186, {6, 2}},   {265, {7, 2}},
                                     {342, {8, 2}},   {413, {9, 2}},   {416, {9, 3}},   {519, {10, 3}},  {634, {11, 3}},
                                     {752, {12, 3}},  {864, {13, 4}},  {1015, {14, 4}}, {1101, {15, 4}}};
    for (const Treapta &t : trepte)
        if (l <= t.pana)
            return t.marime;
    return std::nullopt;
}

QStringList valoriFoaieVarsamant(const QStringList &linii)
{
    return valori(linii, 12, {1, 2, 5, 8, 9, 10, 11, 12}, {});
}

QStringList valoriOrdinPlata(const QStringList &linii)
{
    return valori(linii, 17, {1, 2, 5, 7, 8, 11, 12, 13, 15, 17}, {4, 6, 7, 8, 10, 11, 12, 13});
}

namespace {
QString diez(const QString &s) { return QStringLiteral("#") + s + QStringLiteral("#"); }
QString intreGhilimele(const QStringList &campuri) { return QStringLiteral("\"") + campuri.join(QLatin1Char(',')) + QStringLiteral("\""); }
} // namespace

// Expects the 12 values of valoriFoaieVarsamant. v[2] and v[9] are left out, and the fixed empty
// fields keep the later ones in their places.
QString textCodBareFoaie(const QStringList &v)
{
    return intreGhilimele({diez(v[0]), v[1], diez(v[3]), v[4], diez(v[5]), QStringLiteral("##"), QStringLiteral("##"),
                           diez(v[6]), v[7], diez(v[8]), QStringLiteral("#TREZROBU#"), QString(), diez(v[10]), v[11]});
}

// Expects the 17 values of valoriOrdinPlata; v[2], v[8], v[13] and v[14] are not encoded.
QString textCodBareOrdin(const QStringList &v)
{
    return intreGhilimele({diez(v[0]), v[1], diez(v[3]), v[4], diez(v[5]), diez(v[6]), diez(v[7]), diez(v[9]), v[10],
                           diez(v[11]), diez(v[12]), QString(), diez(v[15]), v[16]});
}

// Integer division: a text of 523 characters gives "(104)".
QString notaSubsol(const QString &textCod) { return QStringLiteral("(%1)").arg(textCod.size() / 5); }

} // namespace zv::formprinters
