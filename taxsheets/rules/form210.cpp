/*
 * Turns rows of ff into the bytes of the form-210 file and puts them on disk. Fields are found
 * purely by position, so the column order of a row is part of the format. form210Line does not
 * escape anything; a caller therefore runs verificaRand210 on each row before continut210 joins
 * and encodes them. numeFisier210 and scrieFisierIntreg then supply the name and the replacement
 * of the file.
 */
#include "form210.h"

#include "dec210.h"

#include <codepage.h>

#include <QDate>
#include <QSaveFile>

namespace zv::taxsheets {

namespace {

// NULL and a position past the end of the row both read as empty text, so a short row still
// produces a full record.
QString valoare(const RandFf &r, size_t i) { return i < r.size() && r[i] ? *r[i] : QString(); }

QString data210(const QString &iso)
{
    const QDate d = QDate::fromString(iso, Qt::ISODate);
    // 30 December 1899 stands for an empty date, as in luniActive, and is written as nothing;
    // 2024-03-05 becomes 05/03/2024.
    if (!d.isValid() || d == QDate(1899, 12, 30))
        return QString();
    return QStringLiteral("%1/%2/%3").arg(d.day(), 2, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year());
}

QString suma210(const QString &text)
{
    // the value read as an integer: digits when above 0
    bool ok = false;
    // Only the part before the point is parsed: "432.00" gives 432, while "0.99", "-15" and an
    // empty text give an empty field.
    const qlonglong v = text.section(QLatin1Char('.'), 0, 0).toLongLong(&ok);
    return ok && v > 0 ? QString::number(v) : QString();
}

// The positions of the fields that are texts: the names, address and marks, and the dependants'
// codes.
bool esteText(size_t i) { return (i >= 2 && i <= 12) || (i >= 15 && i <= 118); }

} // namespace

QString form210Line(const RandFf &r)
{
    QString l;
    l.reserve(600);
    l += valoare(r, 0).section(QLatin1Char('.'), 0, 0) + QLatin1Char(',') + valoare(r, 1).section(QLatin1Char('.'), 0, 0) +
         QStringLiteral(",#");
    // "#,#" closes one text and opens the next. The opening "#" of the first was written with the
    // code above, and the last closes with "#," because an unquoted date follows.
    for (size_t i = 2; i <= 12; ++i) {
        l += valoare(r, i);
        l += i < 12 ? QStringLiteral("#,#") : QStringLiteral("#,");
    }
    l += data210(valoare(r, 13)) + QLatin1Char(',') + data210(valoare(r, 14)) + QLatin1Char(',');
    for (size_t j = 0; j < 8; ++j) {
        // Each dependant takes 13 positions, a code and twelve marks: the first starts at 15, the
        // eighth at 106 and ends at 118, right before the amounts at 119.
        const size_t p = 15 + j * 13;
        l += valoare(r, p) + QStringLiteral(",#");
        for (size_t m = 1; m <= 12; ++m) {
            l += valoare(r, p + m);
            l += m < 12 ? QStringLiteral("#,#") : QStringLiteral("#,");
        }
    }
    for (size_t k = 119; k < 184; ++k) {
        l += suma210(valoare(r, k));
        if (k < 183)
            l += QLatin1Char(',');
    }
    l += QLatin1Char('\n');
    return l;
}

std::optional<QString> verificaRand210(const RandFf &r, const QString &cine)
{
    for (size_t i = 0; i < r.size(); ++i) {
        if (!esteText(i) || !r[i])
            continue;
        const QString &t = *r[i];
        if (t.contains(QLatin1Char('#')) || t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n')))
            return QStringLiteral("Fisa fiscala %1 nu poate fi salvata: numele sau adresa contine \"#\" sau un sfarsit de rand.")
                .arg(cine);
    }
    return std::nullopt;
}

std::optional<QByteArray> continut210(const std::vector<RandFf> &randuri, const std::vector<QString> &nume, QString *eroare)
{
    QByteArray out;
    out.reserve(qsizetype(randuri.size()) * 700);
    for (size_t i = 0; i < randuri.size(); ++i) {
        bool ok = true;
        // The record already ends in a line feed, and the pair added below completes its ending.
        // One row that cannot be encoded discards the whole content, not just that row.
        out += zv::rtl::toWindows1250(form210Line(randuri[i]), &ok);
        if (!ok) {
            if (eroare)
                *eroare = QStringLiteral("Fisa fiscala %1 nu poate fi salvata: contine caractere care nu pot fi scrise in fisier.")
                              .arg(i < nume.size() ? nume[i] : QString());
            return std::nullopt;
        }
        out += "\r\n";
    }
    return out;
}

QString cuiCurat(const QString &cui)
{
    qsizetype b = 0, e = cui.size();
    while (b < e && cui[b].unicode() <= 0x20)
        ++b;
    while (e > b && cui[e - 1].unicode() <= 0x20)
        --e;
    return cui.mid(b, e - b);
}

std::optional<QString> numeFisier210(int anul, const QString &cui)
{
    const QString c = cuiCurat(cui);
    if (!numaiCifre(c))
        return std::nullopt;
    return QStringLiteral("210_%1_%2.txt").arg(anul).arg(c);
}

bool scrieFisierIntreg(const QString &cale, const QByteArray &continut, QString *eroare, const ScriereFisier &scrie)
{
    QSaveFile f(cale);
    if (!f.open(QIODevice::WriteOnly)) {
        if (eroare)
            *eroare = f.errorString();
        return false;
    }
    // A short write counts as a failure; a writer passed in must likewise return true only when
    // every byte was written.
    const bool scris = scrie ? scrie(f, continut) : f.write(continut) == continut.size();
    if (!scris) {
        if (eroare)
            *eroare = f.errorString().isEmpty() ? QStringLiteral("Fisierul nu a putut fi scris.") : f.errorString();
        f.cancelWriting();
        return false;
    }
    // The old file is replaced only here, so a commit can still fail after all bytes were written.
    if (!f.commit()) {
        if (eroare)
            *eroare = f.errorString();
        return false;
    }
    return true;
}

} // namespace zv::taxsheets
