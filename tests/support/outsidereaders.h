#pragma once

// The outside readers the declaration tests hand a written file to: the authority's kit and
// xmllint against a schema. Neither shares code with the program's writers.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace zv::test {

/// The kit's verdict on `file` as a declaration of `kind` ("D112", "D100"): its lines, standard
/// output first, the first "ok" when it accepts the file.
inline QString kitVerdict(const QString &kit, const QString &kind, const QString &file)
{
    QProcess p;
    p.start(kit, {kind, file});
    p.waitForFinished(180000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError());
}

/// xmllint's complaints about `file` against the schema `xsd`; empty when it is valid.
inline QString xsdErrors(const QString &xsd, const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), xsd, file});
    p.waitForFinished(60000);
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError());
}

} // namespace zv::test
