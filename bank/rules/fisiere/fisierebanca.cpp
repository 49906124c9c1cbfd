/*
 * Turns a list of card transfers into the file a bank's layout asks for. One table ties each
 * report type to a file name, a separator and a writer, which either returns text lines or fills a
 * copy of a dBase template. An export looks the type up, refuses data holding characters that
 * would break the layout, builds the whole content in memory and only then writes it to the
 * folder; text files get a second copy under "rez". The writers throw ExportError when a value
 * cannot be written, and the export turns that into the message it returns.
 */
#include "fisierebanca.h"

#include <codepage.h>
#include <dateserial.h>
#include <dbffile.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

namespace zv::bank {

using zv::rtl::Decimal;

namespace {

const QChar Tab(9);
const QChar Q(34);

// Does not escape quotes inside `s`. The layouts that use it rely on RanduriNesigure having
// refused such values before the lines are made.
QString q(const QString &s)
{
    return Q + s + Q;
}

/// Zero-padded on the left to `n` characters (a minus sign counts as one).
QString zero(const QString &s, int n)
{
    // rightJustified does not cut, so a text longer than `n` stays whole.
    return s.rightJustified(n, QLatin1Char('0'));
}

// Serves layouts 1, 2, 8, 12, 13, 15 and 16; 14 and 17 call SumaBanca themselves because they also
// add the amounts up.
QString suma(const RandTransfer &r, const DateExport &d)
{
    return SumaBanca(r.suma, d.comision, d.procent).toString();
}

/// Layout 3 keeps bani: the commission rounded to bani by +0.005 with the rest dropped.
Decimal sumaCuBani(const RandTransfer &r, const DateExport &d)
{
    if (!d.comision)
        return r.suma;
    // Counts the commission in bani and adds half of one. For 1234.56 at 0.5 percent the
    // commission is 6.1728, that is 617.28 bani, and `bani` becomes 617.78.
    const Decimal bani = (d.procent * r.suma).divide(Decimal(100), 8) * Decimal(100) + Decimal::fromString(u"0.5");
    // The corrections below turn the rounding into dropping the fraction towards zero: 617.78 may
    // round to 618, which is above it, so it steps back to 617. The commission is then 6.17 and
    // the amount 1240.73.
    Decimal intreg = bani.round(0);
    if (!bani.isNegative() && intreg > bani)
        intreg -= Decimal(1);
    else if (bani.isNegative() && intreg < bani)
        intreg += Decimal(1);
    return r.suma + intreg.divide(Decimal(100), 2);
}

/// The columns a layout needs and the work-point shape lacks.
void cereContBanca(const ListaTransfer &l, int tip)
{
    // An empty list passes, as no row would need the missing column.
    if (!l.areContBanca() && !l.randuri.isEmpty())
        throw ExportError(QStringLiteral("Lista de transfer pe puncte de lucru nu are contul la banca cerut de formatul %1.").arg(tip));
}

QString dataScurta(int anul, int luna, int zi)
{
    double serial = 0;
    // A day that the month lacks stops the export: day 31 of month 2 is reported as "31.02" with
    // its year instead of moving into March.
    if (!zv::rtl::tryEncodeDate(anul, luna, zi, serial))
        throw ExportError(QStringLiteral("Data %1.%2.%3 nu exista.").arg(zi, 2, 10, QLatin1Char('0')).arg(luna, 2, 10, QLatin1Char('0')).arg(anul));
    return zv::rtl::formatDateTime(zv::rtl::formatSettings().shortDateFormat, serial);
}

QString dataValida(const QDate &d)
{
    // An invalid QDate gives 0 for year, month and day, so it is caught here with a message about
    // the funding date.
    if (!d.isValid())
        throw ExportError(QStringLiteral("Data alimentarii nu este o data."));
    return dataScurta(d.year(), d.month(), d.day());
}

/// A field of the template by name (letter case ignored); a missing one stops the export.
int camp(const zv::dbase::DbfFile &f, const char *name)
{
    const int i = f.fieldIndex(QString::fromLatin1(name));
    if (i < 0)
        throw ExportError(QStringLiteral("Sablonul %1 nu are campul %2.").arg(QFileInfo(f.path()).fileName(), QString::fromLatin1(name)));
    return i;
}

/// Sets a text field; a text longer than the field stops the export instead of being cut.
void text(zv::dbase::DbfFile &f, int record, const char *name, const QString &value)
{
    const int i = camp(f, name);
    // The width is checked on the converted text, since that is what goes into the record.
    const QString s = zv::rtl::withCedillas(value);
    const zv::dbase::DbfField &field = f.fields().at(i);
    // Only character fields are measured here; other field types go straight to `setValue`.
    if (field.type == 'C' && s.size() > field.width)
        throw ExportError(QStringLiteral("Valoarea \"%1\" nu incape in campul %2 (%3 caractere).").arg(s, field.name).arg(field.width));
    f.setValue(record, i, s);
}

void numar(zv::dbase::DbfFile &f, int record, const char *name, const Decimal &value)
{
    // After rounding to 0 decimals the mantissa is the number itself. A layout that wants bani has
    // to multiply by 100 before calling.
    f.setValue(record, camp(f, name), QVariant(qlonglong(value.round(0).mantissa())));
}

QString yyyymmdd(const QDate &d)
{
    // QDate would format an invalid date as an empty text, leaving the field blank without notice.
    if (!d.isValid())
        throw ExportError(QStringLiteral("Data alimentarii nu este o data."));
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// --- the text layouts: each writes its file's lines ------------------------------------------------

QStringList linii1(const ListaTransfer &l, const DateExport &d)
{
    // The heading line is written even for an empty list. Fields are joined by tabs, and the
    // payment text and the month's name are the same on each row.
    QStringList out;
    out << QStringList{QStringLiteral("Cont sursa"), QStringLiteral("Cont destinatie"), QStringLiteral("Suma"),
                       QStringLiteral("Beneficiar"), QStringLiteral("Detalii 1"), QStringLiteral("Detalii 2")}
               .join(Tab);
    for (const RandTransfer &r : l.randuri)
        out << QStringList{d.contBanca, r.cont, suma(r, d), r.nume, d.textPlata, d.numeLuna}.join(Tab);
    return out;
}

QStringList linii2(const ListaTransfer &l, const DateExport &d)
{
    QStringList out;
    int nr = 0;
    for (const RandTransfer &r : l.randuri) {
        ++nr;
        // The running number, from 1, fills both the first and the second column.
        out << QStringList{QString::number(nr), QString::number(nr), d.contBanca, r.cont, suma(r, d), r.cnp, d.textPlata}
                   .join(QLatin1Char(';'));
    }
    return out;
}

QStringList linii3(const ListaTransfer &l, const DateExport &d)
{
    QStringList out;
    // Uses the amount with bani instead of the whole one of the other text layouts. The account is
    // trimmed, so no blanks come before the comma.
    for (const RandTransfer &r : l.randuri)
        out << r.cont.trimmed() + QLatin1Char(',') + sumaCuBani(r, d).round(2).toString();
    return out;
}

QStringList linii8(const ListaTransfer &l, const DateExport &d)
{
    QStringList out;
    // The extra semicolon closes the last field too, so each line ends with the separator.
    for (const RandTransfer &r : l.randuri)
        out << QStringList{r.cont, suma(r, d), r.nume, d.textPlata, r.cnp}.join(QLatin1Char(';')) + QLatin1Char(';');
    return out;
}

QStringList linii12(const ListaTransfer &l, const DateExport &d)
{
    QStringList out;
    // Fixed columns inside quotes: the name padded to 25, the CNP to 13 plus three blanks, which
    // makes 16, and the account to 20. The gaps between them are one, two and one blanks; padding
    // does not cut, so a longer value shifts what follows.
    for (const RandTransfer &r : l.randuri)
        out << q(r.nume.leftJustified(25)) + QLatin1Char(' ') + q(r.cnp.rightJustified(13) + QStringLiteral("   "))
                   + QStringLiteral("  ") + q(r.cont.rightJustified(20)) + QLatin1Char(' ') + q(suma(r, d));
    return out;
}

QStringList linii13(const ListaTransfer &l, const DateExport &d)
{
    QStringList out;
    // No separators: a reader finds the fields by position alone. The amount takes 9 places plus
    // ".00", so 1234 becomes five blanks and "1234.00", 12 characters in all.
    for (const RandTransfer &r : l.randuri)
        out << d.contBanca.leftJustified(12) + r.cont + suma(r, d).rightJustified(9) + QStringLiteral(".00")
                   + r.nume.leftJustified(25);
    return out;
}

// Writes a header with the company's code, account and funding date, then the rows, then a closing
// line with the count and the total.
QStringList linii14(const ListaTransfer &l, const DateExport &d)
{
    QStringList out;
    Decimal total;
    out << q(QStringLiteral("HEADER")) + QLatin1Char(' ') + q(d.cui) + QLatin1Char(' ') + q(d.contBanca) + QLatin1Char(' ')
               + q(dataValida(d.dataAlimentarii));
    for (const RandTransfer &r : l.randuri) {
        const Decimal s = SumaBanca(r.suma, d.comision, d.procent);
        // Adds the amounts exactly as they are written, commission included, so the total agrees
        // with the rows above it.
        total += s;
        out << q(r.nume) + QLatin1Char(' ') + q(r.cnp.leftJustified(13)) + QLatin1Char(' ') + q(r.cont) + QLatin1Char(' ')
                   + s.toString();
    }
    // The size is taken before this line is added and includes the header: three rows give 4.
    out << q(QStringLiteral("Nr.inregistrari")) + QLatin1Char(' ') + QString::number(out.size()) + QLatin1Char(' ')
               + q(QStringLiteral("TOTAL")) + QLatin1Char(' ') + total.toString().rightJustified(4);
    return out;
}

QStringList linii15(const ListaTransfer &l, const DateExport &d)
{
    // Checked before the loop, so a bad date stops the export even when the list is empty.
    if (!d.dataAlimentarii.isValid())
        throw ExportError(QStringLiteral("Data alimentarii nu este o data."));
    QStringList out;
    int nr = 0;
    // Month first, then day, then year, without separators: 5 March 2024 gives "03052024".
    const QString data = zero(QString::number(d.dataAlimentarii.month()), 2) + zero(QString::number(d.dataAlimentarii.day()), 2)
        + QString::number(d.dataAlimentarii.year()).rightJustified(4);
    for (const RandTransfer &r : l.randuri) {
        ++nr;
        // The running number is padded to four digits, so the first row has "0001". An amount of
        // 1234 becomes "000000", "001234" and "00" joined, the 14 digits "00000000123400", where
        // the last two stand for the bani.
        const QStringList campuri{zero(QString::number(nr), 4),
                                  d.codois.rightJustified(3),
                                  r.cont,
                                  QStringLiteral("RON"),
                                  QStringLiteral("000000") + zero(suma(r, d), 6) + QStringLiteral("00"),
                                  QStringLiteral("C"),
                                  data,
                                  QStringLiteral("salariu ") + r.nume + QLatin1Char(' ') + d.numeLuna + QLatin1Char(' ')
                                      + QString::number(d.anul)};
        out << campuri.join(QLatin1Char(';')) + QLatin1Char(';');
    }
    return out;
}

// Near to layout 12, but the name is padded to 30, the CNP has no blanks after it and the amount
// stands without quotes.
QStringList linii16(const ListaTransfer &l, const DateExport &d)
{
    QStringList out;
    for (const RandTransfer &r : l.randuri)
        out << q(r.nume.leftJustified(30)) + QLatin1Char(' ') + q(r.cnp.rightJustified(13)) + QStringLiteral("  ")
                   + q(r.cont.rightJustified(20)) + QLatin1Char(' ') + suma(r, d);
    return out;
}

QStringList linii17(const ListaTransfer &l, const DateExport &d)
{
    // Each row starts with `nrCont`, which a list by work points does not have.
    cereContBanca(l, 17);
    if (!d.dataAlimentarii.isValid())
        throw ExportError(QStringLiteral("Data alimentarii nu este o data."));
    // The month names are fixed here so that the file does not depend on the computer's language.
    static const char *luni[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // The validity check above keeps the index within 0 to 11. 5 March 2024 gives "05-MAR-2024".
    const QString data = zero(QString::number(d.dataAlimentarii.day()), 2) + QLatin1Char('-')
        + QString::fromLatin1(luni[d.dataAlimentarii.month() - 1]) + QLatin1Char('-') + QString::number(d.dataAlimentarii.year());
    QStringList out;
    Decimal total;
    for (const RandTransfer &r : l.randuri) {
        const Decimal s = SumaBanca(r.suma, d.comision, d.procent);
        total += s;
        out << QStringList{r.nrCont, r.cont, QString(), QStringLiteral("RON"), s.toString() + QStringLiteral(".00"), data, data,
                           QStringLiteral("DUD"), QStringLiteral("C"), r.nume}
                   .join(QLatin1Char('~'));
    }
    // The closing line balances the rows: they are marked "C" one by one, and this one carries
    // their total, marked "D", on the company's account. It has the same ten fields as a row.
    out << QStringList{d.codois, d.contBanca, QString(), QStringLiteral("RON"), total.toString() + QStringLiteral(".00"), data,
                       data, QStringLiteral("DUD"), QStringLiteral("D"), d.contBanca}
               .join(QLatin1Char('~'));
    return out;
}

// --- the dBase layouts: each fills the emptied copy of its template ---------------------------------

void tabel4(zv::dbase::DbfFile &f, const ListaTransfer &l, const DateExport &d)
{
    const QString data = yyyymmdd(d.dataAlimentarii);
    const Decimal total = TotalBanca(l, d.comision, d.procent);
    // The first record stands for the whole list, with the total and an account of zeros; the
    // employees' records must come after it.
    const int antet = f.appendRecord();
    text(f, antet, "codois", d.codois);
    text(f, antet, "CONTAP", QStringLiteral("000000000000"));
    text(f, antet, "suma", total.toString());
    text(f, antet, "DATVAL", data);
    text(f, antet, "dbcr", total.isNegative() ? QStringLiteral("D") : QStringLiteral("C"));
    for (const RandTransfer &t : l.randuri) {
        const int r = f.appendRecord();
        text(f, r, "codois", d.codois);
        text(f, r, "CONTAP", t.cont);
        numar(f, r, "suma", SumaBanca(t.suma, d.comision, d.procent));
        text(f, r, "dbcr", t.suma.isNegative() ? QStringLiteral("D") : QStringLiteral("C"));
        text(f, r, "marca", t.marca);
        text(f, r, "cnp", t.cnp);
        text(f, r, "DATVAL", yyyymmdd(d.dataAlimentarii));
        text(f, r, "CONTPE", QStringLiteral("000000000000"));
    }
}

void tabel5(zv::dbase::DbfFile &f, const ListaTransfer &l, const DateExport &d)
{
    for (const RandTransfer &t : l.randuri) {
        const int r = f.appendRecord();
        text(f, r, "cont_iban", t.cont);
        text(f, r, "nume", t.nume);
        numar(f, r, "suma", SumaBanca(t.suma, d.comision, d.procent));
        // The payment text, two blanks, the month's name and the year go into one field. If that
        // field is a character field too narrow for them, `text` stops the export, so a long
        // payment text can be the cause.
        text(f, r, "explicatie", d.textPlata + QStringLiteral("  ") + d.numeLuna + QLatin1Char(' ') + QString::number(d.anul));
        text(f, r, "cnp", t.cnp);
    }
}

void tabel6(zv::dbase::DbfFile &f, const ListaTransfer &l, const DateExport &d)
{
    for (const RandTransfer &t : l.randuri) {
        const int r = f.appendRecord();
        text(f, r, "NUMEPREN", t.nume);
        text(f, r, "cnp", t.cnp);
        text(f, r, "contcard", t.cont);
        // The amount goes in as text, so when the template's field is a character field its width
        // is checked as well.
        text(f, r, "suma", SumaBanca(t.suma, d.comision, d.procent).toString());
    }
}

void tabel7(zv::dbase::DbfFile &f, const ListaTransfer &l, const DateExport &d)
{
    // Made once, before any record: a settlement day that the month lacks stops the export even
    // with no rows.
    const QString dataLichidarii = dataScurta(d.anul, d.luna, d.ziuaLichidarii);
    for (const RandTransfer &t : l.randuri) {
        const int r = f.appendRecord();
        text(f, r, "contcard", t.cont);
        text(f, r, "suma", SumaBanca(t.suma, d.comision, d.procent).toString());
        text(f, r, "nume", t.nume);
        text(f, r, "cnp", t.cnp);
        text(f, r, "datalichid", dataLichidarii);
    }
}

void tabel10(zv::dbase::DbfFile &f, const ListaTransfer &l, const DateExport &d)
{
    for (const RandTransfer &t : l.randuri) {
        const int r = f.appendRecord();
        text(f, r, "cont", t.cont);
        // This layout wants bani: 1234 is written as 123400. The multiplication comes first
        // because `numar` keeps only whole numbers.
        numar(f, r, "suma", SumaBanca(t.suma, d.comision, d.procent) * Decimal(100));
        text(f, r, "nume", t.nume);
    }
}

void tabel11(zv::dbase::DbfFile &f, const ListaTransfer &l, const DateExport &d)
{
    // Checked first because `id_client` below is filled from `nrCont`.
    cereContBanca(l, 11);
    for (const RandTransfer &t : l.randuri) {
        const int r = f.appendRecord();
        text(f, r, "id_conv", t.conventie);
        text(f, r, "ciban", t.cont);
        text(f, r, "id_client", t.nrCont);
        text(f, r, "nume_pren", t.nume);
        text(f, r, "cnp", t.cnp);
        numar(f, r, "suma", SumaBanca(t.suma, d.comision, d.procent));
    }
}

} // namespace

// The list is built at the first call and kept for the life of the program, so the references and
// pointers handed out to its entries stay valid. An entry's kind must agree with its writer: text
// entries set the line writer, dBase entries the table writer and a template, and type 9 neither.
// The separator is more than a description, as RanduriNesigure forbids its characters in the data.
const QList<FormatBanca> &FormateBanca()
{
    const QString tab(Tab), ghilimele(Q), niciunul;
    static const QList<FormatBanca> formate = {
        // number, name, file, separator and quote, kind, template, writer
        {1, QStringLiteral("ING"), QStringLiteral("carduri.txt"), tab, FelFisier::Text, niciunul, linii1, nullptr},
        {2, QStringLiteral("CEC"), QStringLiteral("cec.txt"), QStringLiteral(";"), FelFisier::Text, niciunul, linii2, nullptr},
        {3, QStringLiteral("BRD"), QStringLiteral("zz.txt"), QStringLiteral(","), FelFisier::Text, niciunul, linii3, nullptr},
        {4, QStringLiteral("BCR"), QStringLiteral("fcard.dbf"), niciunul, FelFisier::Dbf, QStringLiteral("bcr.dbf"), nullptr, tabel4},
        {5, QStringLiteral("Tiriac"), QStringLiteral("tiriac.dbf"), niciunul, FelFisier::Dbf, QStringLiteral("tiriac.dbf"), nullptr, tabel5},
        {6, QStringLiteral("Transilvania"), QStringLiteral("transilv.dbf"), niciunul, FelFisier::Dbf, QStringLiteral("transilv.dbf"),
         nullptr, tabel6},
        {7, QStringLiteral("BancPost"), QStringLiteral("bankpost.dbf"), niciunul, FelFisier::Dbf, QStringLiteral("bankpost.dbf"),
         nullptr, tabel7},
        {8, QStringLiteral("Unicredit"), QStringLiteral("carduri.txt"), QStringLiteral(";"), FelFisier::Text, niciunul, linii8, nullptr},
        {9, QStringLiteral("Romexterra"), niciunul, niciunul, FelFisier::Niciunul, niciunul, nullptr, nullptr},
        {10, QStringLiteral("Raiffeisen"), QStringLiteral("banca.dbf"), niciunul, FelFisier::Dbf, QStringLiteral("raiff.dbf"), nullptr,
         tabel10},
        // the file is named by the bank's account (NumeFisier)
        {11, QStringLiteral("BRD in dbf"), QStringLiteral("brd.dbf"), niciunul, FelFisier::Dbf, QStringLiteral("brd.dbf"), nullptr,
         tabel11},
        {12, QStringLiteral("BancPost Hunedoara"), QStringLiteral("banca.txt"), ghilimele, FelFisier::Text, niciunul, linii12, nullptr},
        {13, QStringLiteral("Alphabank"), QStringLiteral("almalpha.txt"), niciunul, FelFisier::Text, niciunul, linii13, nullptr},
        {17, QStringLiteral("Alphabank regional"), QStringLiteral("zovirav.txt"), QStringLiteral("~"), FelFisier::Text, niciunul, linii17,
         nullptr},
        {14, QStringLiteral("BancPost regional"), QStringLiteral("banca.txt"), ghilimele, FelFisier::Text, niciunul, linii14, nullptr},
        {15, QStringLiteral("Volksbank"), QStringLiteral("banca.txt"), QStringLiteral(";"), FelFisier::Text, niciunul, linii15, nullptr},
        {16, QStringLiteral("BancPost Gorj"), QStringLiteral("banca.txt"), ghilimele, FelFisier::Text, niciunul, linii16, nullptr},
    };
    return formate;
}

const FormatBanca *FormatulBancii(int tipRaportare)
{
    // Searches by number because the position in the list says nothing: 17 stands between 13 and
    // 14. An unknown number gives null, which callers have to handle.
    for (const FormatBanca &f : FormateBanca())
        if (f.numar == tipRaportare)
            return &f;
    return nullptr;
}

FelFisier FelulFisierului(int tip)
{
    const FormatBanca *f = FormatulBancii(tip);
    // An unknown type is treated like type 9, as one that makes no file.
    return f ? f->fel : FelFisier::Niciunul;
}

QString NumeFisier(int tip, const QString &contBanca)
{
    const FormatBanca *f = FormatulBancii(tip);
    if (!f)
        return {};
    // For type 11 an account "AB12" gives "AB12.dbf"; without an account the name from the list is
    // used.
    if (tip == 11 && !contBanca.isEmpty()) {
        // The account becomes part of a path, where a slash would lead to another folder and
        // blanks or dots would change the name.
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
        if (!plain.match(contBanca).hasMatch())
            throw ExportError(QStringLiteral("Contul bancii \"%1\" nu poate fi nume de fisier: sunt permise doar litere, cifre, \"_\" si \"-\".")
                                  .arg(contBanca));
        return contBanca + QStringLiteral(".dbf");
    }
    return f->fisier;
}

QString NumeSablon(int tip)
{
    const FormatBanca *f = FormatulBancii(tip);
    return f ? f->sablon : QString();
}

QString mesajSalvareText() { return QStringLiteral("Salvarea incheiata cu succes!"); }
QString mesajSalvareDbf() { return QStringLiteral("Salvarea s-a incheiat cu succes!"); }
QString mesajEroareSalvare() { return QStringLiteral("Salvarea nu poate fi efectuata!"); }

// Returns one label for each row that would break the layout and an empty list when none would.
// Besides the format's separator or quote it looks for control characters and Unicode line breaks,
// which could split a line. For dBase layouts there is no separator, so only those are looked for.
QStringList RanduriNesigure(int tip, const ListaTransfer &lista, const DateExport &d)
{
    const FormatBanca *format = FormatulBancii(tip);
    const QString interzise = format ? format->separator : QString();
    const auto nesigur = [&interzise](const QString &s) {
        for (QChar ch : s)
            if (ch.category() == QChar::Other_Control || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator
                || interzise.contains(ch))
                return true;
        return false;
    };
    QStringList out;
    for (const QString &s : {d.contBanca, d.codois, d.cui})
        if (nesigur(s)) {
            // Works on a copy, since `replace` changes the string in place. Control characters are
            // shown as "?" so that the message itself stays on one line.
            out << QStringLiteral("banca / firma: \"%1\"").arg(QString(s).replace(QRegularExpression(QStringLiteral("[\\x00-\\x1f]")), QStringLiteral("?")));
            // One entry is enough to refuse the export, so the remaining bank and company values
            // are not reported.
            break;
        }
    // However many of its fields are bad, a row is listed once, by name and CNP.
    for (const RandTransfer &r : lista.randuri)
        if (nesigur(r.nume) || nesigur(r.cnp) || nesigur(r.cont) || nesigur(r.nrCont) || nesigur(r.marca) || nesigur(r.conventie))
            out << QStringLiteral("%1 (%2)").arg(
                QString(r.nume).replace(QRegularExpression(QStringLiteral("[\\x00-\\x1f]")), QStringLiteral("?")),
                QString(r.cnp).replace(QRegularExpression(QStringLiteral("[\\x00-\\x1f]")), QStringLiteral("?")));
    return out;
}

QStringList LiniiText(const ListaTransfer &l, const DateExport &d)
{
    const FormatBanca *format = FormatulBancii(d.tipRaportare);
    // Covers unknown numbers, type 9 and the dBase types, none of which has a line writer.
    if (!format || !format->linii)
        throw ExportError(QStringLiteral("Tipul de raportare %1 nu este un fisier text.").arg(d.tipRaportare));
    return format->linii(l, d);
}

// Encodes the lines as Windows-1250, each ended by CR LF, the last one too. A single character
// outside that code page stops the export instead of being replaced, so no name reaches the bank
// altered.
QByteArray OcteteText(const QStringList &linii)
{
    QByteArray bytes;
    for (const QString &l : linii) {
        bool ok = true;
        bytes += zv::rtl::toWindows1250(l, &ok);
        if (!ok)
            throw ExportError(QStringLiteral("Textul \"%1\" are caractere pe care fisierul nu le poate scrie.").arg(l));
        bytes += "\r\n";
    }
    return bytes;
}

QByteArray TabelDbf(const ListaTransfer &l, const DateExport &d, const QString &sabloane)
{
    const int tip = d.tipRaportare;
    const FormatBanca *format = FormatulBancii(tip);
    const QString sablon = zv::dbase::findTableFile(sabloane, NumeSablon(tip));
    // Also catches an unknown type: it has no template name, so `format` is not null from here on.
    if (NumeSablon(tip).isEmpty() || !QFileInfo::exists(sablon))
        throw ExportError(QStringLiteral("Sablonul %1 lipseste din %2.").arg(NumeSablon(tip), sabloane));
    if (!format->tabel)
        throw ExportError(QStringLiteral("Tipul de raportare %1 nu este un tabel dBase.").arg(tip));
    // The writer works on a copy in a temporary folder, which keeps the template unchanged for the
    // next export. The folder goes away with this object, so the bytes must be read before
    // returning.
    QTemporaryDir lucru;
    if (!lucru.isValid())
        throw ExportError(QStringLiteral("Nu se poate face o copie de lucru a sablonului."));
    const QString copie = lucru.filePath(NumeSablon(tip));
    if (!QFile::copy(sablon, copie))
        throw ExportError(QStringLiteral("Sablonul %1 nu poate fi copiat.").arg(sablon));
    // QFile::copy carries the permissions over, and a read-only template would give a copy that
    // cannot be filled.
    QFile::setPermissions(copie, QFile::ReadOwner | QFile::WriteOwner);
    {
        // The block ends the table's use of the file, flushed and closed, before the same file is
        // opened again for reading.
        zv::dbase::DbfFile f = zv::dbase::DbfFile::open(copie);
        // Records left in the template would otherwise go to the bank ahead of the new ones.
        f.empty();
        format->tabel(f, l, d);
        f.flush();
        f.close();
    }
    QFile in(copie);
    if (!in.open(QIODevice::ReadOnly))
        throw ExportError(in.errorString());
    return in.readAll();
}

namespace {

// QSaveFile writes beside the target and replaces it at commit, so a failed write leaves the
// earlier file in place.
void scrie(const QString &path, const QByteArray &bytes)
{
    QSaveFile out(path);
    // Where the folder does not allow a temporary file, this writes straight into the target, and
    // then a failure may leave it incomplete.
    out.setDirectWriteFallback(true);
    // A short write counts as a failure, and `commit` is reached only when everything has been
    // written.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw ExportError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), out.errorString()));
}

} // namespace

// Returns a message for the user, or an empty text when the type makes no file. Export, table and
// runtime library errors become part of the message; other exceptions pass to the caller.
QString ExportaDischeta(const ListaTransfer &l, const DateExport &d, const QString &dosar, const QString &sabloane)
{
    const FelFisier fel = FelulFisierului(d.tipRaportare);
    if (fel == FelFisier::Niciunul)
        return {};
    try {
        // Runs before any file is opened, so a refused list leaves the files of an earlier export
        // as they were.
        const QStringList nesigure = RanduriNesigure(d.tipRaportare, l, d);
        if (!nesigure.isEmpty())
            return QStringLiteral("Fisierul nu a fost scris: aceste randuri au caractere de control, separatorul sau ghilimelele "
                                  "formatului bancii in nume, CNP sau cont:\n")
                + nesigure.join(QLatin1Char('\n'));
        const QString nume = NumeFisier(d.tipRaportare, d.contBanca);
        const QDir folder(dosar);
        if (fel == FelFisier::Dbf) {
            // The table is complete in memory before the target is touched. Unlike the text files,
            // it gets no copy under "rez".
            scrie(folder.filePath(nume), TabelDbf(l, d, sabloane));
            return mesajSalvareDbf();
        }
        const QByteArray bytes = OcteteText(LiniiText(l, d));
        QStringList erori;
        // Each copy has its own try, so a failure of the first does not prevent the second; the
        // messages of both are collected.
        try {
            scrie(folder.filePath(nume), bytes);
        } catch (const ExportError &e) {
            erori << e.message();
        }
        try {
            // The result of `mkdir` is not tested because a missing folder makes the write below
            // fail with its own message.
            if (!folder.exists(QStringLiteral("rez")))
                folder.mkdir(QStringLiteral("rez"));
            scrie(folder.filePath(QStringLiteral("rez/") + nume), bytes);
        } catch (const ExportError &e) {
            erori << e.message();
        }
        // One failed copy is enough for the error text, even though the other file may have been
        // written.
        return erori.isEmpty() ? mesajSalvareText() : mesajEroareSalvare() + QLatin1Char('\n') + erori.join(QLatin1Char('\n'));
    } catch (const ExportError &e) {
        return mesajEroareSalvare() + QLatin1Char('\n') + e.message();
    } catch (const zv::data::DataSetError &e) {
        return mesajEroareSalvare() + QLatin1Char('\n') + e.message();
    } catch (const zv::rtl::RtlError &e) {
        return mesajEroareSalvare() + QLatin1Char('\n') + QString::fromUtf8(e.what());
    }
}

} // namespace zv::bank
