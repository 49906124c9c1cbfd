/*
 * Connects the accounting note to the company's tables. The two Calculeaza functions read
 * parameters and payroll rows, let the rules compute the amounts and hand them to ScrieNota, which
 * updates existing lines of note_cont under the key -1 or a note type's id. LiniiNota reads those
 * lines back for printing. The remaining functions maintain note types and employees' percentage
 * shares, the same shares that weight the split notes; saving a share is guarded against
 * simultaneous changes by other sessions.
 */
#include "notedb.h"

#include <algorithm>

#include <company.h>
#include <guardedupdate.h>
#include <pgarray.h>
#include <pgconnection.h>

#include <QStringList>

namespace zv::budget {

namespace {
// A null amount reads as 0, so a line that was never computed can be listed like the others.
Decimal dec(const zv::db::PgResult &r, int row, int col)
{
    return r.isNull(row, col) ? Decimal() : Decimal::fromString(r.text(row, col));
}
} // namespace

// Works in two updates that divide the lines by id_retinere: null or -1 marks a statutory line,
// which takes its amount from `sume`, and any other value a deduction line, which takes it from
// the totals function. The two conditions are complementary, so no line is written by both.
void ScrieNota(const zv::core::Company &company, qint64 cheie, const QMap<int, qint64> &sume, std::optional<qint64> idNota)
{
    const QString note = company.table(QStringLiteral("note_cont")), oblig = company.table(QStringLiteral("obligatii"));
    zv::db::Transaction tx(company.db());
    // unnest pairs the two arrays by position. This holds because QMap gives keys() and values()
    // in the same ascending key order, so identificator 3 meets the amount of 3.
    company.db().exec(
        QStringLiteral("update %1 as nc set suma = v.suma from %2 as o"
                       " join unnest($2::integer[], $3::numeric[]) as v (identificator, suma) on v.identificator = o.identificator"
                       " where o.id = nc.id_oblig and nc.id_sectie = $1 and coalesce(o.id_retinere, -1) = -1")
            .arg(note, oblig),
        {cheie, zv::db::integerArray(sume.keys()), zv::db::integerArray(sume.values())});
    // Both totals functions take month and year as $4 and $5. The note type's variant takes the
    // type's id as $6, so the sixth parameter is appended further down under the same condition;
    // the two must change together.
    const QString totaluri = idNota ? QStringLiteral("%1($4, $5, 0, $6)").arg(company.table(QStringLiteral("calcul_total_retineri_nota")))
                                    : QStringLiteral("%1($4, $5, -2, 0)").arg(company.table(QStringLiteral("calcul_total_retineri")));
    // The two zeros fill $2 and $3, which the totals do not need. The query's closing condition
    // compares them, always true, so that every parameter number up to the highest is used and has
    // a type.
    QVariantList params = {cheie, 0, 0, company.luna(), company.anul()};
    if (idNota)
        params.append(*idNota);
    company.db().exec(QStringLiteral("update %1 as nc set suma = trunc(t.sumastat) from %2 as o join %3 as t on t.idspor = o.id_retinere"
                                     " where o.id = nc.id_oblig and nc.id_sectie = $1 and coalesce(o.id_retinere, -1) <> -1"
                                     " and $2::integer = $3::integer")
                          .arg(note, oblig, totaluri),
                      params);
    tx.commit();
}

std::optional<RezultatViramente> CalculeazaNotaFirmei(const zv::core::Company &company, const CerereViramente &cerere)
{
    auto rez = CalculeazaViramente(company, cerere);
    if (rez)
        ScrieNota(company, -1, SumeNota(rez->stare, rez->stare.handicap.fond), std::nullopt);
    return rez;
}

std::optional<QList<NotaDefalcata>> CalculeazaNoteleDefalcate(const zv::core::Company &company, bool ordonare)
{
    const ParametriViramente p = CitesteParametriViramente(company);
    if (p.zileLucratoare == 0)
        return std::nullopt;
    QList<qint64> tipuri;
    for (const ElementLista &t : CitesteTipuriNote(company))
        tipuri.append(t.id);
    // The result holds one note for each type read, even a type without shares. Its amounts are
    // then computed from an empty state and written too, which replaces those of an earlier run.
    const QList<NotaDefalcata> note =
        CalculeazaNoteDefalcate(company.anul(), company.luna(), p, RanduriSectie(company, 0, ordonare), tipuri, CitesteCote(company));
    zv::db::Transaction tx(company.db());
    for (const NotaDefalcata &n : note)
        ScrieNota(company, n.idNota, n.sume, n.idNota);
    tx.commit();
    return note;
}

// A line with just one account filled, or with blanks in one, counts as lacking its pair. An empty
// list gives true as well, so a note without lines also leads to the hint.
bool NotaFaraConturi(const QList<LinieNota> &linii)
{
    return std::none_of(linii.begin(), linii.end(), [](const LinieNota &l) {
        return !l.contd.trimmed().isEmpty() && !l.contc.trimmed().isEmpty();
    });
}

QString MesajNotaFaraConturi()
{
    return QStringLiteral("Nota contabila nu are conturi: perechile de conturi ale obligatiilor se configureaza in "
                          "Operatii speciale, tasta 8 \"Initializare note contabile\" si tasta 9 \"Configurare note contabile\".");
}

// The inner join with the note types drops the company lines (key -1) and the lines of deleted
// types from the split note. The other query does not filter on id_sectie. Both select six columns
// in the member order of LinieNota, because the rows are filled by position.
QList<LinieNota> LiniiNota(const zv::core::Company &company, bool defalcata)
{
    const QString note = company.table(QStringLiteral("note_cont")), oblig = company.table(QStringLiteral("obligatii"));
    const zv::db::PgResult r = company.db().exec(
        defalcata ? QStringLiteral("select nc.id_sectie, n.denumire || ' - ' || n.cod, nc.contd, nc.contc, o.nume, nc.suma"
                                   " from %1 as nc join %2 as o on o.id = nc.id_oblig join %3 as n on n.id = nc.id_sectie"
                                   " order by nc.id_sectie, nc.id_oblig, nc.id")
                        .arg(note, oblig, company.table(QStringLiteral("note")))
                  : QStringLiteral("select nc.id_sectie, '', nc.contd, nc.contc, o.nume, nc.suma"
                                   " from %1 as nc join %2 as o on o.id = nc.id_oblig order by nc.id_oblig, nc.id")
                        .arg(note, oblig));
    QList<LinieNota> l;
    for (int i = 0; i < r.rowCount(); ++i)
        l.append({r.text(i, 0).toLongLong(), r.text(i, 1), r.text(i, 2), r.text(i, 3), r.text(i, 4), dec(r, i, 5)});
    return l;
}

QList<ElementLista> CitesteTipuriNote(const zv::core::Company &company)
{
    const zv::db::PgResult r =
        company.db().exec(QStringLiteral("select id, denumire from %1 order by id").arg(company.table(QStringLiteral("note"))));
    QList<ElementLista> l;
    for (int i = 0; i < r.rowCount(); ++i)
        l.append({r.text(i, 0).toLongLong(), r.text(i, 1)});
    return l;
}

QHash<QPair<qint64, qint64>, Decimal> CitesteCote(const zv::core::Company &company)
{
    // distinct on keeps the first row of each pair in the sort order, so the trailing id makes the
    // lowest id win when an employee has the same type twice. Values stay in per cent here;
    // CalculeazaNoteDefalcate divides them by 100.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select distinct on (idpers, idnota) idpers, idnota, procent::numeric from %1 order by idpers, idnota, id")
            .arg(company.table(QStringLiteral("persoane_note"))));
    QHash<QPair<qint64, qint64>, Decimal> h;
    for (int i = 0; i < r.rowCount(); ++i)
        h.insert({r.text(i, 0).toLongLong(), r.text(i, 1).toLongLong()}, dec(r, i, 2).round(6));
    return h;
}

qint64 SalveazaTipNota(const zv::core::Company &company, qint64 id, const QString &cod, const QString &denumire)
{
    const QString t = company.table(QStringLiteral("note"));
    if (id == 0)
        return company.db().scalar(QStringLiteral("insert into %1 (cod, denumire) values ($1, $2) returning id").arg(t), {cod, denumire}).toLongLong();
    // An update that touches no row means the id is gone, and this is reported instead of passing
    // as a successful save.
    if (company.db().exec(QStringLiteral("update %1 set cod = $2, denumire = $3 where id = $1").arg(t), {id, cod, denumire}).affectedRows() ==
        0)
        throw std::runtime_error(QStringLiteral("Tipul de nota \"%1\" a fost sters de alt utilizator intre timp; "
                                                "modificarea nu a fost salvata.")
                                     .arg(cod)
                                     .toStdString());
    return id;
}

QList<TipNota> CitesteTipuriNoteComplete(const zv::core::Company &company)
{
    const zv::db::PgResult r =
        company.db().exec(QStringLiteral("select id, cod, denumire from %1 order by id").arg(company.table(QStringLiteral("note"))));
    QList<TipNota> l;
    for (int i = 0; i < r.rowCount(); ++i)
        l.append({r.text(i, 0).toLongLong(), r.text(i, 1), r.text(i, 2)});
    return l;
}

// The order matters: first the lock on the employee, then the limit, then the note type, and the
// write last. Every refusal throws before the commit. Without `citita` a change writes both
// columns unguarded, since there is no earlier value to compare with.
qint64 SalveazaCota(const zv::core::Company &company, const CotaNota &c, const std::optional<CotaNota> &citita)
{
    const QString t = company.table(QStringLiteral("persoane_note"));
    zv::db::PgConnection &db = company.db();
    zv::db::Transaction tx(db);
    // The lock's two keys are the hash of the table name and the employee, so saves for different
    // employees do not normally wait for each other. It lasts until the transaction ends; taken
    // after the limit was read, it would let two saves both see the same free percentage.
    db.exec(QStringLiteral("select pg_catalog.pg_advisory_xact_lock(pg_catalog.hashtext($1), $2::integer)"), {t, c.idpers});
    // Moving a share to another type with the same percentage skips the limit, as the employee's
    // sum does not change.
    const bool procentNou = c.id == 0 || !citita || c.procent != citita->procent;
    if (procentNou) {
        // The share being edited is left out of the sum, or it would count against itself. With
        // other shares of 60 the limit is 40: 40 is accepted, 41 refused.
        const Decimal limita = LimitaCota(company, c.idpers, c.id == 0 ? std::nullopt : std::optional<qint64>(c.id));
        if (c.procent > limita)
            throw CotaRefuzata(QStringLiteral("Cota de %1% depaseste ce lasa celelalte cote ale salariatului din 100% (%2%): "
                                              "alt utilizator le-a schimbat intre timp. Nu s-a salvat nimic.")
                                   .arg(c.procent.toString(), limita.toString()));
    }
    // the note type stays while the share is written: a type another clerk deleted meanwhile
    // refuses the share, one he deletes now waits for it and takes it with the type's other shares
    if ((c.id == 0 || !citita || c.idnota != citita->idnota)
        && db.exec(QStringLiteral("select 1 from %1 where id = $1 for key share").arg(company.table(QStringLiteral("note"))), {c.idnota})
                   .rowCount()
               == 0)
        throw CotaRefuzata(QStringLiteral("Tipul de nota contabila al cotei nu mai exista (a fost sters de alt utilizator): "
                                          "nu s-a salvat nimic."));
    if (c.id == 0) {
        const qint64 id = db.scalar(QStringLiteral("insert into %1 (idpers, idnota, procent) values ($1, $2, $3) returning id").arg(t),
                                    {c.idpers, c.idnota, c.procent.toString()})
                              .toLongLong();
        tx.commit();
        return id;
    }
    // Each changed column is set together with a guard on the value read earlier: going from 50 to
    // 40 writes 40 while the row still holds 50. Columns the clerk left alone are not written, so
    // another session's change to them survives.
    zv::db::GuardedUpdate u(t, QStringLiteral("id = $1"), {c.id});
    if (!citita || c.idnota != citita->idnota) {
        u.set(QStringLiteral("idnota"), c.idnota);
        if (citita)
            u.guard(QStringLiteral("idnota"), citita->idnota, QStringLiteral("integer"));
    }
    if (!citita || c.procent != citita->procent) {
        u.set(QStringLiteral("procent"), c.procent.toString());
        if (citita)
            u.guard(QStringLiteral("procent"), citita->procent.toString(), QStringLiteral("real"));
    }
    // a share changed or deleted meanwhile refuses the save (one with nothing changed, when deleted)
    if (!u.run(db))
        throw CotaRefuzata(QStringLiteral("Cota a fost modificata sau stearsa de alt utilizator dupa ce ati deschis-o: "
                                          "nu s-a salvat nimic. Deschideti lista din nou."));
    tx.commit();
    return c.id;
}

// Deleting an id that no longer exists passes silently, since the affected rows are not checked.
void StergeCota(const zv::core::Company &company, qint64 id)
{
    company.db().exec(QStringLiteral("delete from %1 where id = $1").arg(company.table(QStringLiteral("persoane_note"))), {id});
}

void StergeTipNota(const zv::core::Company &company, qint64 idNota)
{
    zv::db::Transaction tx(company.db());
    // the type first: a share being saved of it is waited for, and then deleted with the others
    company.db().exec(QStringLiteral("delete from %1 where id = $1").arg(company.table(QStringLiteral("note"))), {idNota});
    company.db().exec(QStringLiteral("delete from %1 where idnota = $1").arg(company.table(QStringLiteral("persoane_note"))), {idNota});
    tx.commit();
}

// Other shares of 70 and 20 leave 10, no other shares leave 100, and a sum already above 100
// leaves 0. The value -1 stands for no exception and relies on no row having that id. Nothing is
// locked here, so the answer can be outdated by the time of a save; SalveazaCota asks again under
// its lock.
Decimal LimitaCota(const zv::core::Company &company, qint64 idpers, std::optional<qint64> exceptand)
{
    const Decimal altele = Decimal::fromString(
        company.db()
            .scalar(QStringLiteral("select coalesce(sum(procent::numeric), 0) from %1 where idpers = $1 and id <> $2")
                        .arg(company.table(QStringLiteral("persoane_note"))),
                    {idpers, exceptand.value_or(-1)})
            .toString());
    const Decimal rest = Decimal(100) - altele;
    return rest.isNegative() ? Decimal() : rest;
}

} // namespace zv::budget
