/*
 * Writes the rows of a report as delimited text or as a workbook, and works out the name of the
 * target file. Both writers open the source if needed, go back to its first row and read it to the
 * end, so the caller's position in the rows is lost.
 */
#include "reportexport.h"

#include <rowsource.h>

#include <QFile>
#include <QSaveFile>

#include <xlsxwriter.h>

namespace zv::preview {

QString exportFilter()
{
    return QStringLiteral("Text (*.txt);;Text CSV (*.csv);;Microsoft Excel (*.xlsx);;PDF (*.pdf)");
}

QString exportTargetName(const QString &chosen, ExportType type)
{
    // A dot counts only after the last separator: "a.b/lista" keeps its whole name, while
    // "a/lista.v2" loses ".v2". Without a dot or a separator both are -1 and the name stays whole.
    const qsizetype slash = std::max(chosen.lastIndexOf(u'/'), chosen.lastIndexOf(u'\\'));
    const qsizetype dot = chosen.lastIndexOf(u'.');
    const QString base = dot > slash ? chosen.left(dot) : chosen;
    switch (type) {
    case ExportType::Text: return base + QStringLiteral(".txt");
    case ExportType::Csv: return base + QStringLiteral(".csv");
    case ExportType::Workbook: return base + QStringLiteral(".xlsx");
    case ExportType::Pdf: return base + QStringLiteral(".pdf");
    }
    return base;
}

QStringList exportLines(report::RowSource &rows, QChar separator)
{
    if (!rows.isOpen())
        rows.open();
    rows.first();
    QStringList lines;
    const int n = rows.fieldCount();
    QString header;
    for (int i = 0; i < n; ++i)
        header += rows.field(i).displayName() + separator;
    lines << header;
    // A negative field count would turn into a huge size_t, hence the lower bound of 0.
    std::vector<bool> isFloat(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        isFloat[size_t(i)] = rows.field(i).isFloat();
    while (!rows.eof()) {
        QString line;
        for (int i = 0; i < n; ++i) {
            QString t = rows.text(i);
            if (isFloat[size_t(i)]) {
                // Only the first dot changes: "1234.50" becomes "1234,50".
                if (const qsizetype dot = t.indexOf(u'.'); dot >= 0)
                    t[dot] = u',';
            }
            line += t + separator;
        }
        lines << line;
        rows.next();
    }
    return lines;
}

void writeTextExport(report::RowSource &rows, const QString &path, QChar separator)
{
    const QStringList lines = exportLines(rows, separator);
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed export
    // leaves an existing file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw ExportError(QStringLiteral("Nu se poate scrie fisierul %1: %2").arg(path, f.errorString()).toStdString());
    QByteArray data;
    for (const QString &l : lines)
        data += l.toUtf8() + "\r\n";
    if (f.write(data) != data.size() || !f.commit())
        throw ExportError(QStringLiteral("Nu se poate scrie fisierul %1: %2").arg(path, f.errorString()).toStdString());
}

bool writeWorkbook(report::RowSource &rows, const QString &path)
{
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    if (!wb)
        return false;
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    lxw_format *bold = workbook_add_format(wb);
    format_set_bold(bold);
    if (!rows.isOpen())
        rows.open();
    rows.first();
    const int n = rows.fieldCount();
    for (int i = 0; i < n; ++i)
        worksheet_write_string(ws, 0, lxw_col_t(i), rows.field(i).displayName().toUtf8().constData(), bold);
    // Row 0 holds the headers.
    lxw_row_t r = 1;
    while (!rows.eof()) {
        for (int i = 0; i < n; ++i) {
            const QVariant v = rows.value(i);
            // The cell stays empty, and the later columns keep their places because the index
            // still advances.
            if (v.isNull() || !v.isValid())
                continue;
            // The choice follows the type of each value, not of its column, so one column can hold
            // both numbers and text.
            switch (v.typeId()) {
            case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
            case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short:
                worksheet_write_number(ws, r, lxw_col_t(i), v.toDouble(), nullptr);
                break;
            default:
                worksheet_write_string(ws, r, lxw_col_t(i), rows.text(i).toUtf8().constData(), nullptr);
            }
        }
        ++r;
        rows.next();
    }
    // Closing is what writes the file; it also frees the workbook, so wb, ws and bold must not be
    // used afterwards.
    return workbook_close(wb) == LXW_NO_ERROR;
}

} // namespace zv::preview
