#pragma once

// The data-repair tool's jobs on the open company: null amounts filled with 0, accounting-note
// shares cut to 100, duplicate pay rows of the working year removed, the default attendance codes
// and payslip lines put back, the consolidation folders emptied, and the bonus calculation bases
// of the May 2011 pay scheme of education institutions set up. Each job is one transaction.

#include <cifrelege.h>
#include <company.h>

#include <decimal.h>
#include <fieldtype.h>

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class Tdm;

namespace zv::admin {

/// A field of a dataset's field list: its name and type.
using CampSetDate = QPair<QString, zv::data::FieldType>;

/// The columns the null fill takes from a field list: from the second field on, those of small
/// integer, integer or floating-point type whose name does not contain "id" (case-sensitive).
QStringList coloaneDeCompletat(const QList<CampSetDate> &campuri);

/// Sets every null of each column of `coloane` to 0 in `table`, for each column in the first of
/// `tables` that has it (a column none has is skipped). Returns the columns filled.
QStringList completeazaNule(const zv::core::Company &company, const QStringList &tables, const QStringList &coloane);

/// One employee's note shares in their order, cut so that they total at most 100: the shares
/// are kept while the total stays below 100, the last kept one cut to reach exactly 100, the
/// rest dropped.
QList<zv::rtl::Decimal> cotePastrate(const QList<zv::rtl::Decimal> &cote);
/// Rewrites `persoane_note` with every employee's shares cut to 100 (a null share is 0).
void normalizeazaNote(const zv::core::Company &company);

/// Leaves at most one pay row (the first by key) per employee of `personal` and month of the
/// working year; other years untouched. Returns the rows deleted.
int eliminaDuplicate(const zv::core::Company &company);

/// `causale` holding exactly the default attendance codes.
void repuneCausale(const zv::core::Company &company);

/// Empties the consolidation folder list.
void stergeDirectoareCumul(const zv::core::Company &company);

/// The May 2011 education scheme applies: salary type 1, in the month the education institutions
/// have in two company schemas (the law's figure `luna_schema_a_doua`).
bool schemaInvatamantMai2011(const zv::core::CifreLege &cifre, int tipsalarizare, int luna, int anul);
/// The two bases of the scheme ("baza1" and "sal.baza") with their bonuses, and the bonuses'
/// calculation bases by the words of their names.
void configureazaSporuriInvatamant(const zv::core::Company &company);

namespace rules {

/// The bonuses and their calculation bases (`tSporuri`, `tBazeLaSporuri`, `tBazeSporuri`) read
/// again, after the education scheme set them up.
void redeschideSporuri(Tdm &dm);

} // namespace rules

} // namespace zv::admin
