#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace zv::reports {

/// When the closing text of a statement counts as absent, so that the signatories print.
enum class TextAbsent {
    Gol,        ///< only the empty text
    SubTrei,    ///< a text of fewer than 3 characters (a line end counts)
};

/// The person of one signatory row, as the personnel file holds it.
struct PersoanaSemnatar {
    QString functia;
    QString nume;
    QString prenume;
};

/// The four texts of the block under a statement: the certifying sentence and three lines.
struct Semnaturi {
    QString certifica;
    QString linia1;
    QString linia2;
    QString linia3;
    bool operator==(const Semnaturi &) const = default;
};

/// The block under a statement.
///
/// `text` is the company's closing text (the lines of the text file joined, each followed by CR
/// LF, or the month's parameter text). When it counts as absent under `regula`, the signatories
/// print: each of the n rows (a person not found is nullopt, adds nothing and still counts) takes
/// `latime` div n characters of each line: its function ("Intocmit" for the last row), its name
/// (`nume` + " " + `prenume`) and as many dots as the name has characters, each cut or padded
/// with blanks to that width; the certifying sentence keeps `certificaDesign`. Otherwise the text
/// is cut at line feeds: the first piece replaces the sentence, the next three are the lines (the
/// third takes what remains when no further line feed follows). A piece keeps no trailing CR.
Semnaturi CompleteazaSemnaturi(const QString &text, const QList<std::optional<PersoanaSemnatar>> &semnatari,
                               int latime, TextAbsent regula, const QString &certificaDesign);

/// The design text of the certifying sentence.
inline const QString CertificaDesign = QStringLiteral("Certificam corectitudinea si exactitatea datelor,");

/// The text of a closing-text file as the statements read it: its lines, each followed by CR LF
/// (a last line without a line end counts as a line); the empty text for a missing or
/// unreadable file.
QString CitesteTextStat(const QString &path);

} // namespace zv::reports
