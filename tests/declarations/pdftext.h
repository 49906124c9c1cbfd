#pragma once

// A report rendered to PDF and read back with pdftotext (which shares no code with our report
// engine); under ZOVIRAV_TEST_OUTPUT a copy is kept in <suite>/.

#include <outsidereaders.h>
#include <exporter.h>
#include <report.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

inline QString pdfText(zv::report::Report &r, const QString &dir, const QString &suite, const QString &name)
{
    if (!r.isPrepared())
        r.prepare();
    const QString pdf = QDir(dir).filePath(name + QStringLiteral(".pdf"));
    EXPECT_EQ(zv::report::exportPdf(r, pdf), zv::report::ExportResult::Success);
    const QString root = qEnvironmentVariable("ZOVIRAV_TEST_OUTPUT");
    if (!root.isEmpty()) {
        QDir(root).mkpath(suite);
        const QString copy = QDir(root).filePath(suite + QLatin1Char('/') + name + QStringLiteral(".pdf"));
        QFile::remove(copy);
        QFile::copy(pdf, copy);
    }
    return zv::test::pdfText(pdf);
}
