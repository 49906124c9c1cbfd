#pragma once

// The form-210 file: one line of 184 comma-separated fields per saved sheet, the company row
// first, in Windows-1250, each record ended by the bytes 0A 0D 0A; its name; and its writing
// through a temporary file that replaces the old one only when complete.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QIODevice;

namespace zv::taxsheets {

/// The 184 values of one row of `ff` (its key left out) as the server's texts, empty for NULL.
using RandFf = std::vector<std::optional<QString>>;

/// The record of one row, its line feed included: the type, the code, the texts from `denumire`
/// to `tv7` between "#", the two dates as DD/MM/YYYY, the eight dependants (the code, then the
/// twelve marks between "#") and the 65 amounts (digits when above 0, else nothing).
QString form210Line(const RandFf &rand);

/// Why the row cannot be written into the file, naming `cine`; nothing when it can: a text that
/// holds "#", a carriage return or a line feed would shift the fields after it.
std::optional<QString> verificaRand210(const RandFf &rand, const QString &cine);

/// The file's bytes: each record in Windows-1250, followed by 0D 0A. Fails (nothing, `eroare`
/// naming the row) when a text has a character that the code page lacks.
std::optional<QByteArray> continut210(const std::vector<RandFf> &randuri, const std::vector<QString> &nume, QString *eroare);

/// The company's fiscal code without the blanks and control characters around it.
QString cuiCurat(const QString &cui);

/// "210_" + year + "_" + fiscal code + ".txt"; nothing when the code (blanks around it trimmed)
/// is not made of digits only.
std::optional<QString> numeFisier210(int anul, const QString &cui);

/// Writes `continut` at `cale` through a temporary file in the same folder, which replaces the
/// old file only when all of it is written; `scrie` writes the bytes (a test hands in one that
/// fails). False with the file system's message in `eroare` when it fails; the old file is then
/// left as it was.
using ScriereFisier = std::function<bool(QIODevice &, const QByteArray &)>;
bool scrieFisierIntreg(const QString &cale, const QByteArray &continut, QString *eroare, const ScriereFisier &scrie = {});

} // namespace zv::taxsheets
