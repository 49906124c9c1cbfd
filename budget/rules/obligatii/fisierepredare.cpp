/*
 * Builds the lines of the text files that the form printers read, from the company's record and
 * either a declaration or a payment row. The files are positional: a reader knows a value by its
 * line number, so a missing value still needs its line and the order must not change. Amounts,
 * words and evidence numbers come from the helpers of obligatii, and the small functions for
 * names, addresses and dates are shared by the writers.
 */
#include "fisierepredare.h"

#include <numefirma.h>

namespace zv::budget {

namespace {

// An empty field becomes one blank, so that its line or its place in a text is not empty.
QString blank(const QString &s) { return s.isEmpty() ? QStringLiteral(" ") : s; }

// Day and month get a leading zero: 5, 3, 2009 gives 05/03/2009.
QString data(int zi, int luna, int an)
{
    return QStringLiteral("%1/%2/%3").arg(zi, 2, 10, QLatin1Char('0')).arg(luna, 2, 10, QLatin1Char('0')).arg(an, 4);
}

} // namespace

QString CuvantPrefix(int prefix) { return zv::core::TextPrefix(prefix); }

QString CuvantSufix(int sufix) { return zv::core::TextSufix(sufix); }

// Both separating blanks stay when a word is empty, so a company without the two words gets its
// name with a blank on each side.
QString NumeComplet(const DateFirma &firma)
{
    return CuvantPrefix(firma.prefix) + QStringLiteral(" ") + TrimCtl(firma.numefirma) + QStringLiteral(" ")
        + CuvantSufix(firma.sufix);
}

QStringList LiniiDecl100(const DateFirma &firma, const DeclaratiePredare &d)
{
    const QString cui = TrimCtl(firma.cui);
    QStringList l;
    // The RO line is left empty for a code of 13 characters or for a company that does not pay
    // VAT. A sector above 0 takes the place of the county.
    l << QStringLiteral("%1").arg(d.luna, 2, 10, QLatin1Char('0')) << QString::number(d.an)
      << ((cui.size() == 13 || d.neplatitorTva) ? QString() : QStringLiteral("RO")) << cui << NumeComplet(firma)
      << (firma.sector > 0 ? QString::number(firma.sector) : firma.judet) << blank(firma.localitate)
      << blank(firma.strada) << blank(firma.nr) << blank(firma.bloc) << blank(firma.scara)
      << blank(firma.apartament) << blank(firma.codpostal) << blank(firma.telefon) << QString()
      << blank(firma.email) << firma.b1 << firma.c1;

    // `control` adds the due, deductible and payment amounts of the written rows, `total` only the
    // payments: a row of 1000, 300 and 700 adds 2000 and 700. Recovered amounts enter neither.
    qint64 control = 0, total = 0;
    auto inregistrare = [&](const QString &cod, const QString &denumire, qint64 r2, qint64 r3, qint64 r4, qint64 r5,
                            const QString &contBugetar, const QString &evidenta) {
        l << QStringLiteral("##") + cod + QStringLiteral("--") + denumire << QString::number(r2) << QString::number(r3)
          << QString::number(r4) << QString::number(r5) << contBugetar << evidenta;
    };
    auto evidenta = [&](const QString &cod, const QString &sufix) {
        return d.evidentaCuControl ? NumarEvidentaPlata(cod, d.luna, d.an, sufix, true)
                                   : NumarEvidentaPlata(cod, d.luna, d.an, QStringLiteral("0000"), false);
    };
    QString tip;
    switch (d.fel) {
    case FelDeclaratie::D100:
        tip = QStringLiteral("100");
        for (const RandDeclaratie &r : d.randuri) {
            // A row with only a recovered amount is still written, and `valNul` lets a row of
            // zeros through.
            if (r.datorata == 0 && r.recuperat == 0 && !r.valNul)
                continue;
            // The deduction and payment come from the same function as in LiniiDeclaratie, so both
            // outputs show equal amounts for a row.
            const SumeDeclarate s = SumeDeclarate100(r);
            const qint64 r3 = s.deductibila, r4 = s.plata;
            inregistrare(r.codObligatie(), r.denumire, r.datorata, r3, r4, r.recuperat, r.contBugetar(),
                         evidenta(r.codObligatie(), QStringLiteral("1000")));
            control += r.datorata + r3 + r4;
            total += r4;
        }
        break;
    case FelDeclaratie::D102:
        tip = QStringLiteral("102");
        for (const RandDeclaratie &r : d.randuri) {
            if (r.datorata == 0 && r.deductibila == 0 && !r.valNul)
                continue;
            // Form 102 takes the stored deduction and payment as they are; its recovered amount is
            // written as 0.
            inregistrare(r.codObligatie(), r.denumire, r.datorata, r.deductibila, r.plata, 0, r.contBugetar(),
                         evidenta(r.codObligatie(), QStringLiteral("2000")));
            control += r.datorata + r.deductibila + r.plata;
            total += r.plata;
        }
        break;
    case FelDeclaratie::Diminuari:
        tip = QStringLiteral("109");
        inregistrare(QStringLiteral("960"), QStringLiteral("Varsaminte din reducerea drepturilor salariale"), d.diminuari,
                     0, d.diminuari, 0, QStringLiteral("20360120XX"),
                     NumarEvidentaPlata(QStringLiteral("960"), d.luna, d.an, QStringLiteral("0000"), true));
        // The due amount and the payment are the same and the deduction is 0, so 500 gives a
        // control sum of 1000.
        control = 2 * d.diminuari;
        total = d.diminuari;
        break;
    }
    l << d.semnatarNume << d.semnatarFunctie << QString::number(control) << QStringLiteral("0") << QStringLiteral("0")
      << QStringLiteral("0") << QStringLiteral("0") << QString::number(total) << tip;
    return l;
}

QString AdresaFirma(const DateFirma &f)
{
    QString a = QStringLiteral("%1,str. %2,nr %3").arg(blank(f.localitate), blank(f.strada), blank(f.nr));
    if (!f.bloc.isEmpty())
        a += QStringLiteral(" bl.") + f.bloc;
    if (!f.scara.isEmpty())
        a += QStringLiteral(" sc.") + f.scara;
    if (!f.apartament.isEmpty())
        a += QStringLiteral(" ap.") + f.apartament;
    a += f.sector > 0 ? QStringLiteral(", sect ") + QString::number(f.sector) : QStringLiteral(", ") + f.judet;
    return a;
}

QStringList LiniiOp(const DateFirma &f, const OrdinPlata &op)
{
    int luna = op.luna, an = op.an;
    // When wages are paid in the next month, the order's date moves one month on: month 12 of 2008
    // becomes month 1 of 2009. Otherwise the && stops before the increment and the month stays.
    if (!f.lichidareainluna && ++luna == 13) {
        luna = 1;
        ++an;
    }
    const QString cui = TrimCtl(f.cui);
    // Characters 5 to 8 of a Romanian IBAN name the bank: an account starting with RO49AAAA gives
    // AAAA, written below as AAAAROBU. An account shorter than 5 characters gives a blank there.
    const QString banca = f.c1.size() < 5 ? QStringLiteral(" ") : f.c1.mid(4, 4);
    return {op.numar,
            SumaText(op.suma),
            SumaInLitere(op.suma),
            NumeComplet(f),
            cui,
            AdresaFirma(f),
            f.c1,
            banca + QStringLiteral("ROBU"),
            QStringLiteral("%1 - %2").arg(blank(f.b1), blank(f.f1)),
            op.beneficiar,
            cui,
            op.iban,
            op.bic,
            blank(op.banca),
            QString(),
            op.explicatie,
            data(op.zi, luna, an)};
}

// Unlike LiniiOp, this writes the name without its legal-form words and leaves out the company's
// own account and bank.
QStringList LiniiFv(const DateFirma &f, const OrdinPlata &op)
{
    const QString cui = TrimCtl(f.cui);
    return {op.numar,
            SumaText(op.suma),
            SumaInLitere(op.suma),
            TrimCtl(f.numefirma),
            cui,
            AdresaFirma(f),
            op.beneficiar,
            cui,
            op.iban,
            blank(op.banca),
            op.explicatie,
            data(op.zi, op.luna, op.an)};
}

} // namespace zv::budget
