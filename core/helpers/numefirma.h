#pragma once

#include <QString>
#include <QStringList>

namespace zv::core {

/// The legal-form prefixes of the company-data form, in the order of their stored codes 1 to 13
/// (code 0 is "Altele", which prints nothing).
const QStringList &PrefixeFirma();
/// The legal-form suffixes, codes 1 to 5 (code 0 "Altele").
const QStringList &SufixeFirma();

/// The text of a prefix or suffix code: entry n for code n, empty for 0 and out of range.
QString TextPrefix(int cod);
QString TextSufix(int cod);

/// The company's full name on documents: prefix text, a blank, the name, a blank, suffix text
/// (so a code 0 leaves the blank at that end). A prefix the name already begins with, or a suffix
/// it already ends with, is not written again (an empty text in its place).
QString NumeFirmaComplet(int prefix, const QString &numefirma, int sufix);

/// The clerk's warning when the typed name already holds the prefix or suffix the codes add
/// ("S.C. ALFA S.R.L." with S.C. and S.R.L. chosen); empty otherwise.
QString FormaRepetataInNume(int prefix, const QString &numefirma, int sufix);

} // namespace zv::core
