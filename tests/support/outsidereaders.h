#pragma once

// The outside readers the tests hand a written file to: the authority's kit, xmllint against a
// schema and pdftotext. None shares code with the program's writers.

#include <gtest/gtest.h>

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

/// pdftotext's reading of the PDF `pdf`, its pages separated by form feeds; `options` go before
/// the file ({"-bbox"} for the words' boxes, {"-f", "2", "-l", "2", "-layout"} for one page). A
/// reader that does not finish or refuses the file fails the test.
inline QString pdfText(const QString &pdf, const QStringList &options = {QStringLiteral("-layout")})
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), options + QStringList{pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext " << options.join(QLatin1Char(' ')).toStdString() << " " << pdf.toStdString()
                      << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace zv::test
