#pragma once

// Filling an RTF template: tokens typed in the template's source (`v01`, `v_loc`, ...) replaced
// by values, in one pass over the template, so that a value is never searched for tokens.

#include <QByteArray>
#include <QString>

#include <vector>

namespace zv::rtf {

/// How many of a token's places one replacement fills: the first still unfilled, or all.
enum class FillMode { First, All };

/// One replacement: `token` by `value` (plain text: a line feed starts a new paragraph).
struct Replacement {
    QString token;
    QString value;
    FillMode mode = FillMode::First;
};

using Replacements = std::vector<Replacement>;

/// `text` as RTF source: backslash and braces escaped, a line feed as `\par`, a tab as `\tab`,
/// letters beyond ASCII as `\'hh` in Windows-1250, or `\uN?` where that code page lacks them.
QByteArray escapeText(const QString &text);

/// The template's source with the replacements applied in their order: each fills the first
/// (or every) place of its token that an earlier one has not filled. Tokens match exactly,
/// case-sensitively, where their characters stand together in the source; a token split by
/// formatting codes is not found and stays as it is. A token without a place fills nothing.
QByteArray fillTemplate(const QByteArray &source, const Replacements &replacements);

} // namespace zv::rtf
