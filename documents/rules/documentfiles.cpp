/*
 * Turns a template from the program's folder into a finished document in the user's work folder.
 * The template is read whole, filled in memory and written out under the given name. A failed read
 * or write is reported as DocumentError.
 */
#include "documentfiles.h"

#include <boundedfile.h>
#include <programpaths.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace zv::documents {

QString templateFolder(const QString &programFolder) { return QDir(programFolder).filePath(QStringLiteral("Data")); }

QString workFolder() { return zv::rtl::documentsFolder(); }

QString fillDocument(const QString &programFolder, const QString &templateName, const Replacements &replacements,
                     const QString &outputName)
{
    const QString source = QDir(templateFolder(programFolder)).filePath(templateName);
    const zv::rtl::FileRead in = zv::rtl::readBoundedFile(source, zv::rtl::kMaxTemplateBytes);
    if (!in.ok())
        throw DocumentError(QStringLiteral("Nu se poate citi sablonul documentului:\n%1").arg(in.error));
    const QByteArray filled = zv::rtf::fillTemplate(in.bytes, replacements);
    const QString folder = workFolder();
    const QString target = QDir(folder).filePath(outputName);
    // QSaveFile writes to a temporary file and replaces the target only at commit(), so a failure
    // at an earlier step leaves a document already there as it was. The folder is made first,
    // since opening fails without it.
    QSaveFile out(target);
    if (!QDir().mkpath(folder) || !out.open(QIODevice::WriteOnly) || out.write(filled) != filled.size() || !out.commit())
        throw DocumentError(QStringLiteral("Nu se poate scrie documentul:\n%1").arg(QDir::toNativeSeparators(target)));
    return target;
}

} // namespace zv::documents
