#pragma once

// The accounting-note account pairs of the obligations (`note_cont`), one per obligation or, with
// broken-down notes, per obligation and note type, and the budget pairs (`note_bugetare`) of the
// accounting program's chapters and economic classifications.

#include <company.h>

#include <QString>

class Tdm;

namespace zv::admin {

/// The list of the note editor: each line named after its obligation (and, broken down, the
/// note type's code), over the company's tables.
QString textListaNote(const zv::core::Company &company, bool defalcate);

/// The budget pairs are rebuilt for a company that pays no VAT and has no legal-form prefix.
bool noteBugetare(bool neplatitorTva, int prefix);

/// Rebuilds `note_cont` from the obligations' default accounts (amounts 0; `id_sectie` -1 in
/// the plain mode) and, when `bugetare`, `note_bugetare` from the accounting schema `schema`:
/// a schema not listed in `public.scheme_contabilitate` or without the two tables leaves it
/// empty. One transaction. Returns the lines written to `note_cont`.
int initializeazaNote(const zv::core::Company &company, bool defalcate, bool bugetare, const QString &schema);

namespace rules {

/// The note editor's lines (`tNote`) and the obligations (`tObligatii`), each opened when closed.
void deschideNote(Tdm &dm);
/// The editor's list of lines (`qNote`) read again, after a line was deleted.
void redeschideListaNote(Tdm &dm);

} // namespace rules

} // namespace zv::admin
