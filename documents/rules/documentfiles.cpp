#include "documentfiles.h"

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
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw DocumentError(QStringLiteral("Nu se poate citi sablonul documentului:\n%1").arg(QDir::toNativeSeparators(source)));
    const QByteArray filled = zv::rtf::fillTemplate(in.readAll(), replacements);
    const QString folder = workFolder();
    const QString target = QDir(folder).filePath(outputName);
    QSaveFile out(target);
    if (!QDir().mkpath(folder) || !out.open(QIODevice::WriteOnly) || out.write(filled) != filled.size() || !out.commit())
        throw DocumentError(QStringLiteral("Nu se poate scrie documentul:\n%1").arg(QDir::toNativeSeparators(target)));
    return target;
}

} // namespace zv::documents
