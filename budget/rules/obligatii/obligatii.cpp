/*
 * Holds the calculations behind the declarations and payment documents: payment evidence numbers,
 * amounts as digits and as Romanian words, treasury IBANs, the month's orders and the text lines
 * of forms 100 and 102. The functions keep no state; results depend on the arguments alone. The
 * form 100 rows pass through one function that settles deduction and payment, and evidence numbers
 * come from one builder. Input that cannot form a valid number or file name raises ObligatiiError,
 * so callers must be ready for it.
 */
#include "obligatii.h"

#include <define.h>

#include <QStringEncoder>

namespace zv::budget {

namespace {

// The width is a minimum: 7 gives 07, while a longer number is not cut.
QString doiCifre(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// The two tables differ only at 1 and 2. Entry 0 is empty.
const char *const femininCifre[10] = {"", "una", "doua", "trei", "patru", "cinci", "sase", "sapte", "opt", "noua"};
const char *const masculinCifre[10] = {"", "un", "doi", "trei", "patru", "cinci", "sase", "sapte", "opt", "noua"};

// Only the ASCII digits count; a blank or another character gives -1, which callers tell apart
// from the digit 0.
int cifra(QChar c) { return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : -1; }

/// The value of a group of digits and blanks.
int valoareGrup(const QString &grup)
{
    int v = 0;
    for (QChar c : grup)
        if (cifra(c) >= 0)
            v = v * 10 + cifra(c);
    return v;
}

} // namespace

// Strips characters up to code 32, control characters included, from both ends only. A text made
// of nothing else gives an empty text, as the second loop stops at `b`.
QString TrimCtl(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b).unicode() <= 32)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

QString NumarEvidentaPlata(const QString &cod, int luna, int an, const QString &sufix, bool cuControl)
{
    // The due month is the one after the reported month, so December 2009 falls due in 01 of 2010.
    int lunaScadenta = luna + 1, anScadenta = an;
    if (lunaScadenta > 12) {
        lunaScadenta = 1;
        anScadenta = an + 1;
    }
    // Years are written as their distance from 2000, so two digits hold for 2000 to 2099. Code 960
    // for January 2009 with suffix 0000 gives 109600101092502090000.
    const QString corp = QStringLiteral("10") + cod + QStringLiteral("01") + doiCifre(luna) + doiCifre(an - 2000)
        + QStringLiteral("25") + doiCifre(lunaScadenta) + doiCifre(anScadenta - 2000) + sufix;
    if (!cuControl)
        return corp;
    // The control is the sum of the digits modulo 100, appended to the body; the example above
    // adds up to 45. A character that is not a digit, which can come from `cod` or `sufix`,
    // throws, but only when the control is asked for.
    int suma = 0;
    for (QChar c : corp) {
        const int d = cifra(c);
        if (d < 0)
            throw ObligatiiError(QStringLiteral("'%1' nu este o valoare intreaga valida").arg(c));
        suma += d;
    }
    return corp + QString::number(suma % 100);
}

QString GrupInLitere(const QString &grupText, int gen)
{
    // Padding to three places lets 5 and 15 be read like a full group; the blanks become -1 and
    // fail the tests below. A group of zeros gives an empty text.
    const QString grup = grupText.rightJustified(3, QLatin1Char(' ')).right(3);
    const int h = cifra(grup.at(0)), t = cifra(grup.at(1)), u = cifra(grup.at(2));
    const bool uPrezent = u > 0;
    QString s;
    if (h > 0)
        s += QLatin1String(femininCifre[h]) + (h == 1 ? QStringLiteral("suta") : QStringLiteral("sute"));
    if (t == 1) {
        // The teens use the masculine stem whatever `gen` is: 215 gives douasutecincisprezece.
        s += uPrezent ? QLatin1String(masculinCifre[u]) + QStringLiteral("sprezece") : QStringLiteral("zece");
    } else if (t >= 2) {
        s += QLatin1String(femininCifre[t]) + QStringLiteral("zeci");
        if (uPrezent) {
            s += QStringLiteral("si");
            if (u == 1)
                s += QStringLiteral("unu");
            else
                s += QLatin1String(gen == Masculin ? masculinCifre[u] : femininCifre[u]);
        }
    } else if (uPrezent) {
        // A neuter noun takes the masculine 1 and the feminine 2, as in un milion and doua
        // milioane.
        if (gen == Masculin)
            s += QLatin1String(masculinCifre[u]);
        else if (gen == Feminin)
            s += QLatin1String(femininCifre[u]);
        else
            s += QLatin1String(u == 2 ? femininCifre[u] : masculinCifre[u]);
    }
    return s;
}

QString SumaInLitere(const zv::rtl::Decimal &suma)
{
    // The mantissa after rounding to two decimals is read as a whole number of bani, so the split
    // below needs no floating point.
    const qint64 totalBani = suma.round(2).mantissa();
    const qint64 lei = totalBani / 100;
    const int bani = int(totalBani % 100);
    const QString cifre = QString::number(lei);
    const int n = int(cifre.size());
    // The first group takes the digits left over by groups of three: 1215 has n = 4, so it splits
    // into 1 and 215, and 123456 into 123 and 456.
    const int primul = n % 3 == 0 ? 3 : n % 3;
    QStringList grupe;
    grupe << cifre.left(primul).rightJustified(3, QLatin1Char(' '));
    for (int i = primul; i < n; i += 3)
        grupe << cifre.mid(i, 3);

    QString s;
    // The number of digits chooses the wording, which has names for three groups, that is up to
    // nine digits of lei. 1215.30 gives "una mie douasutecincisprezece lei si treizeci bani".
    if (n >= 7) {
        s += GrupInLitere(grupe[0], Neutru) + (valoareGrup(grupe[0]) > 1 ? QStringLiteral(" milioane ") : QStringLiteral(" milion "));
        // Unlike the leading group, the thousands can be 0 here; then neither the digits nor the
        // word for thousands is written.
        const int mii = valoareGrup(grupe[1]);
        s += GrupInLitere(grupe[1], Feminin);
        if (mii > 1)
            s += QStringLiteral(" mii ");
        else if (mii == 1)
            s += QStringLiteral(" mie ");
        s += GrupInLitere(grupe[2], Masculin);
    } else if (n >= 4) {
        s += GrupInLitere(grupe[0], Feminin) + (valoareGrup(grupe[0]) > 1 ? QStringLiteral(" mii ") : QStringLiteral(" mie "));
        s += GrupInLitere(grupe[1], Masculin);
    } else {
        s += GrupInLitere(grupe[0], Masculin);
    }
    if (bani != 0) {
        s += QStringLiteral(" lei si ");
        s += GrupInLitere(QString::number(bani), Masculin) + QStringLiteral(" bani");
    } else {
        s += QStringLiteral(" lei");
    }
    return s;
}

QString SumaText(const zv::rtl::Decimal &suma)
{
    const qint64 bani = suma.round(2).mantissa();
    if (bani % 100 == 0)
        return QString::number(bani / 100);
    // The sign is written apart because the division would lose it: -50 bani has 0 whole lei, yet
    // must give -0.50. Whole amounts have left above without decimals.
    const qint64 a = bani < 0 ? -bani : bani;
    return QStringLiteral("%1%2.%3").arg(bani < 0 ? QStringLiteral("-") : QString()).arg(a / 100).arg(int(a % 100), 2, 10, QLatin1Char('0'));
}

QString IbanTrezorerie(int codTrezorerie, const QString &contParte)
{
    const QString cod = QStringLiteral("%1").arg(codTrezorerie, 3, 10, QLatin1Char('0'));
    // A Romanian IBAN has 24 characters: 4 for RO and the check digits, then 4, 3, 10 and 3 here.
    // `contParte` therefore needs 10 characters and the treasury code at most 3 digits.
    const QString bban = QStringLiteral("TREZ") + cod + contParte + QStringLiteral("XXX");
    // The standard IBAN check: the remainder is taken with 00 in place of the check digits and
    // subtracted from 98. One-digit results get a leading zero.
    const int control = 98 - IbanModulus97(QStringLiteral("RO00") + bban);
    return QStringLiteral("RO%1").arg(control, 2, 10, QLatin1Char('0')) + bban;
}

QList<OrdinGenerat> GenereazaOrdine(qint64 total100, qint64 total102, int ultimul, int codTrezorerie)
{
    QList<OrdinGenerat> ordine;
    // The number grows only when an order is made, so the numbering has no gaps: after 7, a zero
    // `total100` and a nonzero `total102` give a single order numbered 8.
    int numar = ultimul;
    if (total100 != 0)
        ordine.append({QString::number(++numar), total100, QStringLiteral("Bugetul de Stat"),
                       IbanTrezorerie(codTrezorerie, ContBugetStat),
                       QStringLiteral("Sume incasate pt.BS in contul unic in curs de distribuire")});
    if (total102 != 0)
        ordine.append({QString::number(++numar), total102, QStringLiteral("BUG.ASIG.SOC.DE STAT SI FD.SPE"),
                       IbanTrezorerie(codTrezorerie, ContBugetAsigurari),
                       QStringLiteral("Disponibil al BAS si BFS in curs de distribuire")});
    return ordine;
}

QString CodFiscalPentruFisier(const QString &cui)
{
    const QString cod = TrimCtl(cui);
    // An empty code fails at once. Lengths 11, 12 and above 13 are refused below, as is a code
    // with the RO prefix.
    bool cifre = !cod.isEmpty();
    for (QChar c : cod)
        cifre = cifre && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!cifre || (cod.size() != 13 && cod.size() > 10))
        throw ObligatiiError(QStringLiteral("Cod fiscal invalid: '%1'. Codul trebuie sa aiba doar cifre (13 sau cel mult 10).").arg(cod));
    return cod;
}

QString NumeFisierDeclaratie(Formular formular, int luna, int an, const QString &cui)
{
    const QString cod = CodFiscalPentruFisier(cui);
    // For March 2009 and code 1234567, form 100 gives 100_0309_J1234567.txt; a code of 13 digits
    // gets F instead of J.
    return (formular == Formular::D100 ? QStringLiteral("100_") : QStringLiteral("102_")) + doiCifre(luna)
        + doiCifre(an - 2000) + QStringLiteral("_") + (cod.size() == 13 ? QStringLiteral("F") : QStringLiteral("J"))
        + cod + QStringLiteral(".txt");
}

QStringList LiniiDeclaratie(Formular formular, const QString &cuiText, int luna, int an,
                            const QList<RandDeclaratie> &randuri, qint64 reduceri)
{
    const QString cui = TrimCtl(cuiText);
    const QString perioada = QStringLiteral("%1,%2").arg(doiCifre(luna)).arg(an, 4, 10, QLatin1Char('0'));
    QStringList linii;
    // Blanks are removed from the whole line, so the blank that stands for a due amount of 0 or
    // less ends as an empty field between two commas.
    auto adauga = [&linii](QString linie) { linii << linie.remove(QLatin1Char(' ')); };
    if (formular == Formular::D100) {
        auto linie100 = [&](const QString &cod, const QString &evidenta, qint64 dat, qint64 ded, qint64 plata, qint64 rec) {
            adauga(QStringLiteral("100,%1,%2,%3,%4,%5,%6,%7,%8").arg(cui, perioada, cod, evidenta,
                   dat > 0 ? QString::number(dat) : QStringLiteral(" "), QString::number(ded), QString::number(plata),
                   QString::number(rec)));
        };
        // The salary reductions come before the table's rows, as a line with the same amount due
        // and paid.
        if (reduceri != 0)
            linie100(QStringLiteral("960"), NumarEvidentaPlata(QStringLiteral("960"), luna, an, QStringLiteral("0000"), true),
                     reduceri, 0, reduceri, 0);
        for (const RandDeclaratie &r : randuri) {
            // A row with neither a due amount nor a payment is left out unless `valNul` asks for
            // it to be declared with zeros.
            if (r.datorata == 0 && r.plata == 0 && !r.valNul)
                continue;
            const SumeDeclarate s = SumeDeclarate100(r);
            linie100(r.codObligatie(), NumarEvidentaPlata(r.codObligatie(), luna, an, QStringLiteral("1000"), true),
                     r.datorata, s.deductibila, s.plata, r.recuperat);
        }
    } else {
        for (const RandDeclaratie &r : randuri) {
            if (r.datorata == 0 && r.plata == 0 && !r.valNul)
                continue;
            adauga(QStringLiteral("102,%1,%2,%3,%4,%5,%6,%7,0").arg(cui, perioada, r.codObligatie(),
                   NumarEvidentaPlata(r.codObligatie(), luna, an, QStringLiteral("2000"), true),
                   QString::number(r.datorata), QString::number(r.deductibila), QString::number(r.plata)));
        }
    }
    return linii;
}

SumeDeclarate SumeDeclarate100(const RandDeclaratie &r)
{
    // For the social insurance account the deduction is capped at the due amount: 1000 due with
    // 300 deductible gives 300 and 700, with 1200 it gives 1000 and 0. A stored payment other than
    // 0 is kept instead of the computed one.
    if (r.contBugetar() == ContBugetAsigurari && r.deductibila > 0) {
        const qint64 dedus = r.deductibila < r.datorata ? r.deductibila : r.datorata;
        return {dedus, r.plata != 0 ? r.plata : r.datorata - dedus};
    }
    // For other rows `deductibila` acts as a minimum: 500 due against 2200 gives 2200 and 2200,
    // while 3000 due gives 0 and 3000. Here too a nonzero stored payment wins.
    const bool minim = r.datorata < r.deductibila;
    return {minim ? r.deductibila : 0, r.plata != 0 ? r.plata : (minim ? r.deductibila : r.datorata)};
}

QByteArray TextFisier(const QStringList &linii)
{
    // The last line gets its CR LF too, and an empty list gives no bytes.
    QString text;
    for (const QString &l : linii)
        text += l + QStringLiteral("\r\n");
    QStringEncoder encoder("windows-1250");
    return encoder.encode(text);
}

} // namespace zv::budget
