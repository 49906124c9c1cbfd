/*
 * Composes the numbered lines of a table-driven payslip. `LiniiArticole` walks the layout with one
 * running line number and asks its source for column values and, at two set places, for blocks of
 * bonus and deduction lines. The other two functions build such blocks from the type lists and the
 * employee's rows.
 */
#include "articolefluturas.h"

using zv::rtl::Decimal;

namespace zv::reports {

namespace {

// Ids are matched without regard to case and the first match wins. The pointer leads into
// `randuri` and is valid only as long as that list.
const RandDetaliu *randTip(const QList<RandDetaliu> &randuri, const TipDetaliu &tip)
{
    for (const RandDetaliu &r : randuri)
        if (r.id.compare(tip.id, Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

} // namespace

QList<LinieArticol> LiniiArticole(const QList<ArticolFluturas> &layout, const SursaArticole &s, int *linieUrmatoare)
{
    QList<LinieArticol> out(LiniiArticolMax);
    int linie = 1;
    const auto adauga = [&](const QList<LinieArticol> &linii) {
        for (const LinieArticol &l : linii) {
            // The number advances even when nothing fits, so the caller can learn how far the
            // lines ran over.
            if (linie <= LiniiArticolMax)
                out[linie - 1] = l;
            ++linie;
        }
    };
    for (const ArticolFluturas &a : layout) {
        // The block is inserted on reaching the anchor, even if the anchor's own value is zero and
        // prints nothing.
        if (a.denumire == s.ancora && s.areAngajat && s.sporuri)
            adauga(s.sporuri());
        if (linie <= LiniiArticolMax) {
            // Whole-number reading decides whether the item prints, but the value is printed with
            // `FormatGeneral`.
            const std::optional<Decimal> v = s.coloana(a.denumire);
            if (v && CaIntreg(*v) != 0) {
                out[linie - 1] = {s.titluriSpeciale.value(a.denumire, a.descriere), FormatGeneral(*v)};
                ++linie;
            }
        }
        if (a.denumire == QStringLiteral("avans") + s.sufix && s.areAngajat && s.retineri)
            adauga(s.retineri());
    }
    if (linieUrmatoare)
        *linieUrmatoare = linie;
    return out;
}

QList<LinieArticol> LiniiSporuriArticole(const QList<TipDetaliu> &tipuri, const QList<RandDetaliu> &randuri)
{
    QList<LinieArticol> out;
    for (const TipDetaliu &t : tipuri) {
        const RandDetaliu *r = randTip(randuri, t);
        // A type the employee lacks, or whose amount is not above 0 as a whole number, takes no
        // line.
        if (!r || CaIntreg(r->sumastat) <= 0)
            continue;
        QString titlu = t.denumire;
        if (CaIntreg(r->procent) != 0)
            titlu += QStringLiteral(" (") + FormatGeneral(r->procent) + QStringLiteral("%)  ");
        out.append({titlu, QString::number(CaIntreg(r->sumastat))});
    }
    return out;
}

QList<LinieArticol> LiniiRetineriArticole(const QList<TipDetaliu> &tipuri, const QList<RandDetaliu> &randuri)
{
    QList<LinieArticol> out;
    for (const TipDetaliu &t : tipuri)
        if (const RandDetaliu *r = randTip(randuri, t); r && CaIntreg(r->sumastat) > 0)
            out.append({t.denumire, QString::number(CaIntreg(r->sumastat))});
    return out;
}

} // namespace zv::reports
