/*
 * Reads a whole file into memory under a size limit and words failures in Romanian.
 * boundedFileError() judges the path before anything is opened; readBoundedFile() checks again on
 * the open file, because the file can change between the two steps.
 */
#include "boundedfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace zv::rtl {

namespace {

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

QString bytesText(qint64 n)
{
    const QLocale ro(QLocale::Romanian, QLocale::Romania);
    // Only exact multiples are shown in MB; a limit one byte higher is shown in full, so the
    // message never rounds.
    if (n >= kMegabyte && n % kMegabyte == 0)
        return ro.toString(n / kMegabyte) + QStringLiteral(" MB");
    return ro.toString(n) + QStringLiteral(" octeti");
}

QString tooLarge(const QString &path, qint64 maxBytes)
{
    return QStringLiteral("Fisierul %1 este mai mare de %2, cat poate avea un fisier de acest fel; nu a fost citit.")
        .arg(shown(path), bytesText(maxBytes));
}

} // namespace

QString boundedFileError(const QString &path, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return QStringLiteral("Fisierul %1 nu exista.").arg(shown(path));
    if (!info.isFile())
        return QStringLiteral("%1 nu este un fisier obisnuit (este un dosar, un dispozitiv sau o legatura catre unul); nu a "
                              "fost citit.")
            .arg(shown(path));
    // A file of exactly maxBytes is accepted.
    if (info.size() > maxBytes)
        return tooLarge(path, maxBytes);
    return {};
}

FileRead readBoundedFile(const QString &path, qint64 maxBytes)
{
    FileRead r;
    r.error = boundedFileError(path, maxBytes);
    if (!r.ok())
        return r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("Fisierul %1 nu poate fi citit: %2").arg(shown(path), f.errorString());
        return r;
    }
    // A pipe or similar stream has no size to hold against the limit.
    if (f.isSequential()) {
        r.error = QStringLiteral("%1 nu este un fisier obisnuit; nu a fost citit.").arg(shown(path));
        return r;
    }
    // One byte more than allowed is enough to notice a file that has grown: with a limit of 10,
    // getting 11 bytes means too large, and no more is read.
    r.bytes = f.read(maxBytes + 1);
    if (r.bytes.size() > maxBytes) {
        r.bytes.clear();
        r.error = tooLarge(path, maxBytes);
    } else if (f.error() != QFileDevice::NoError) {
        // Part of a file is not handed out as if it were the whole.
        r.bytes.clear();
        r.error = QStringLiteral("Fisierul %1 nu poate fi citit: %2").arg(shown(path), f.errorString());
    }
    return r;
}

} // namespace zv::rtl
