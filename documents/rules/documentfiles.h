#pragma once

// Where the documents' templates are read and the filled documents written, and the filling of
// one template into its output file.

#include "documentvalues.h"

#include <QString>

namespace zv::documents {

/// The folder of the templates the program ships: `Data` under the program's folder.
QString templateFolder(const QString &programFolder);

/// The per-user folder the filled and edited documents go to (the program's own folder may not
/// be writable). The one place that chooses it.
QString workFolder();

/// Fills `templateName` of the template folder with the replacements and writes the result to
/// `outputName` in the work folder; returns the output's path. DocumentError, naming the file,
/// when the template cannot be read or the output cannot be written (no file is then written).
QString fillDocument(const QString &programFolder, const QString &templateName, const Replacements &replacements,
                     const QString &outputName);

/// The output files of the documents.
inline constexpr const char *employeeCertificateOutput = "adeverintasv.rtf";
inline constexpr const char *certificateOutput = "adeverintav.rtf";
inline constexpr const char *decisionOutput = "raport.rtf";

} // namespace zv::documents
