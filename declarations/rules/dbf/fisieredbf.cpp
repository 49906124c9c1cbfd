/*
 * Turns layout texts into dBase field lists and writes the files of a declaration from templates.
 * Saving has three stages: every template is copied into a temporary folder and filled, then all
 * results are staged beside their destinations, and only then are the old files swapped out.
 * `fill` chooses between one record per row and a single record of named columns, and sends each
 * value through `setValue`, which adds context to errors. The order of the stages is what keeps
 * the user's folder unchanged while filling can still fail.
 */
#include "fisieredbf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace zv::declarations {

using zv::dbase::DbfError;
using zv::dbase::DbfField;
using zv::dbase::DbfFile;

QString mesajSalvareReusita() { return QStringLiteral("Salvare incheiata cu succes!"); }
QString mesajEroareSalvare() { return QStringLiteral("Eroare la salvarea declaratiei !!!"); }

// Blank and comment lines are skipped but still counted, so the number in an error is the line's
// place in the text. Trimming also removes the carriage return of Windows line ends.
QList<DbfField> citesteMacheta(const QString &text)
{
    QList<DbfField> fields;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList p = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The decimals are optional, so their flag starts true and is cleared only by a failed
        // conversion; the width must be present.
        bool okWidth = false, okDecimals = true;
        DbfField f;
        if (p.size() >= 3) {
            f.name = p[0];
            // A type longer than one letter becomes '?', which the test below refuses. Lower-case
            // letters are refused too.
            f.type = p[1].size() == 1 ? p[1][0].toLatin1() : '?';
            f.width = p[2].toInt(&okWidth);
            f.decimals = p.size() > 3 ? p[3].toInt(&okDecimals) : 0;
        }
        // A number needs fewer decimals than its width: "SUMA N 10 2" is accepted, "SUMA N 2 2" is
        // not. Names stop at 10 characters, the dBase III limit.
        if (p.size() < 3 || p.size() > 4 || !okWidth || !okDecimals || (f.type != 'C' && f.type != 'N' && f.type != 'D') ||
            f.width < 1 || f.width > 254 || f.name.size() > 10 || f.decimals < 0 || (f.type == 'N' && f.decimals >= f.width) ||
            (f.type != 'N' && f.decimals != 0) || (f.type == 'D' && f.width != 8))
            throw DbfError(QStringLiteral("Linia %1 a machetei este incorecta: %2").arg(i + 1).arg(line));
        fields.append(f);
    }
    return fields;
}

namespace {

/// Writes one value; a value that does not fit stops the save once, naming the field, the
/// file and the person of the row when there is one.
void setValue(DbfFile &file, const FisierDeclaratie &f, int row, int record, int field, const QVariant &value)
{
    try {
        file.setValue(record, field, value);
    } catch (const DbfError &e) {
        const QString person = f.persoane.value(row);
        // All texts go into one `arg` call, which substitutes in a single pass, so a "%1" inside
        // the user's value is not taken for a placeholder.
        throw DbfError(QStringLiteral("Campul %1 din %2 nu poate primi valoarea '%3'%4: %5")
                           .arg(file.fields()[field].name, f.nume, value.toString(),
                                person.isEmpty() ? QString() : QStringLiteral(" la ") + person, e.message()));
    }
}

void fill(DbfFile &file, const FisierDeclaratie &f)
{
    const int fieldCount = int(file.fields().size());
    if (f.coloane.isEmpty()) {
        // Field positions are looked up once for all rows. An empty list means value k goes into
        // field k. Otherwise values beyond the named ones get -1 and are dropped: with 5 values
        // and 3 names, the last 2 are not written.
        QList<int> target;
        for (const QString &name : f.campuriRanduri)
            target << file.fieldIndex(name);
        for (int i = 0; i < f.randuri.size(); ++i) {
            const QVariantList &row = f.randuri[i];
            const int r = file.appendRecord();
            for (int k = 0; k < row.size(); ++k) {
                const int field = target.isEmpty() ? k : target.value(k, -1);
                if (field >= 0 && field < fieldCount)
                    setValue(file, f, i, r, field, row[k]);
            }
            // Runs after the row's values are in place, so the declaration's rules can read or
            // overwrite them.
            if (f.reguli)
                f.reguli(file, r);
        }
        return;
    }
    const int r = file.appendRecord();
    for (int c = 0; c < f.coloane.size(); ++c) {
        const int k = file.fieldIndex(f.coloane[c]);
        if (k < 0) {
            if (f.toateColoanele)
                throw DbfError(QStringLiteral("Campul '%1' nu exista in %2").arg(f.coloane[c], f.nume));
            continue;
        }
        // A value list shorter than the columns yields an invalid QVariant here instead of an
        // out-of-range access.
        setValue(file, f, 0, r, k, f.valori.value(c));
    }
    if (f.reguli)
        f.reguli(file, r);
}

} // namespace

void salveazaDeclaratie(const QString &sabloane, const QString &dosar, const QList<FisierDeclaratie> &fisiere)
{
    // The folder and its copies are removed when this object goes out of scope, also when an
    // exception is thrown.
    QTemporaryDir work;
    if (!work.isValid())
        throw std::runtime_error(work.errorString().toStdString());
    QStringList written;
    for (const FisierDeclaratie &f : fisiere) {
        const QString source = zv::dbase::findTableFile(sabloane, f.sablon.isEmpty() ? f.nume : f.sablon);
        if (!QFile::exists(source))
            throw DbfError(QStringLiteral("Sablonul %1 lipseste").arg(QDir::toNativeSeparators(source)));
        // Copies are named by their index, so `written[i]` belongs to `fisiere[i]`, which the
        // loops below rely on.
        const QString copy = work.filePath(QString::number(written.size()) + QStringLiteral(".dbf"));
        if (!QFile::copy(source, copy))
            throw DbfError(QStringLiteral("Sablonul %1 nu poate fi copiat").arg(QDir::toNativeSeparators(source)));
        // `QFile::copy` carries over the permissions, so the copy of a read-only template could
        // not be opened for writing without this.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        DbfFile file = DbfFile::open(copy);
        file.empty();
        fill(file, f);
        file.flush();
        file.close();
        written << copy;
    }
    // Every file is written: only now are the folder's files replaced.
    const QDir target(dosar);
    // The ".nou" files lie in the destination folder itself, so the later step is a rename within
    // one folder. Running out of space shows up here, with the old files still in place.
    for (int i = 0; i < fisiere.size(); ++i) {
        const QString dest = target.filePath(fisiere[i].nume);
        const QString staged = dest + QStringLiteral(".nou");
        // `QFile::copy` does not overwrite, so a leftover from an interrupted save would block
        // this one.
        QFile::remove(staged);
        if (!QFile::copy(written[i], staged))
            throw std::runtime_error(QStringLiteral("%1 nu poate fi scris").arg(QDir::toNativeSeparators(dest)).toStdString());
    }
    for (int i = 0; i < fisiere.size(); ++i) {
        const QString dest = target.filePath(fisiere[i].nume);
        // `QFile::rename` refuses an existing target, hence the removal first.
        if (QFile::exists(dest) && !QFile::remove(dest))
            throw std::runtime_error(QStringLiteral("%1 nu poate fi inlocuit").arg(QDir::toNativeSeparators(dest)).toStdString());
        if (!QFile::rename(dest + QStringLiteral(".nou"), dest))
            throw std::runtime_error(QStringLiteral("%1 nu poate fi scris").arg(QDir::toNativeSeparators(dest)).toStdString());
    }
}

} // namespace zv::declarations
