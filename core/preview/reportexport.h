#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace zv::report {
class RowSource;
}

namespace zv::preview {

/// The file types of the preview's export, in the order of its save dialog.
enum class ExportType { Text = 0, Csv = 1, Workbook = 2, Pdf = 3 };

/// The save dialog's file types, in the order of `ExportType` (the workbook as .xlsx, the
/// prepared pages as .pdf).
QString exportFilter();

/// The file an export writes: the chosen name without the extension of its file-name part
/// (from the last "." after the last folder separator), followed by ".txt", ".csv", ".xlsx" or ".pdf".
QString exportTargetName(const QString &chosen, ExportType type);

/// The lines of a text export of the rows, from the first: the header of the columns' display
/// names, then one line per row of the columns' texts; every value is followed by `separator`;
/// in a floating-point column the first "." becomes ",". Nothing is quoted or escaped.
/// Opens a closed source; leaves it past its last row.
QStringList exportLines(report::RowSource &rows, QChar separator);

/// An export file that could not be written.
class ExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Writes the lines of `exportLines` to `path` in UTF-8, each ended by CR LF. Throws ExportError.
void writeTextExport(report::RowSource &rows, const QString &path, QChar separator);

/// Writes the rows as an .xlsx workbook: one sheet, the display names in bold in the first row,
/// then one row per source row; numbers as numbers, everything else as text. Returns false when
/// the workbook cannot be written.
bool writeWorkbook(report::RowSource &rows, const QString &path);

} // namespace zv::preview
