/*
 * Builds the transfer list of one bank for the working month and does the arithmetic on its
 * amounts. The requested kind picks an amount column from a fixed table, and the kind together
 * with the salary type picks one of three queries, whose rows are read by one shared loop into a
 * ListaTransfer. Columns that only some queries return are read through a helper that tolerates
 * their absence. The rounding functions work on the finished rows and need no database, while the
 * two readers at the end supply the banks and the company data.
 */
#include "listatransfer.h"

#include <pgconnection.h>
#include <rotunjire.h>
#include <pgresult.h>

namespace zv::bank {

using zv::rtl::Decimal;

namespace {

// The column text carries the table alias it needs: `c` is the account row of the employee
// queries, `s` the month row of the contract query. Those aliases must stay the same in the SQL
// below.
struct Fel {
    const char *coloana;
    const char *textPlata;
};

// Indexed by the numeric value of FelSuma, so the order must follow the enum: value 2 (Prime)
// reads `c.sumaprima`. An entry moved here alone would pay one kind under the text of another.
constexpr Fel kFeluri[] = {
    {"c.sumalichidare", "Plata lichidare"}, {"c.sumaavans", "Plata avans"},     {"c.sumaprima", "Plata prima"},
    {"c.sumastimulent", "Plata stimulente"}, {"c.sumasal13", "Plata salariu13"}, {"c.avansco", "Plata Avans CO"},
    {"s.suma_card", "Plata lichidare"},
};

const Fel &fel(FelSuma f)
{
    // A value outside the enum falls back to entry 0, the liquidation, instead of reading past the
    // table.
    const int i = int(f);
    return kFeluri[i >= 0 && i < int(std::size(kFeluri)) ? i : 0];
}

// Gives an empty text when the query has no such column, which lets one loop read all three
// shapes.
QString optional(const zv::db::PgResult &r, int row, const char *column)
{
    const int c = r.columnIndex(QString::fromLatin1(column));
    return c < 0 ? QString() : r.text(row, c);
}

} // namespace

// The result is pasted into the SQL text, because a column cannot be a bound parameter; it must
// therefore keep coming from kFeluri and not from input.
QString ColoanaSumei(FelSuma f)
{
    return QString::fromLatin1(fel(f).coloana);
}

QString TextPlata(FelSuma f)
{
    return QString::fromLatin1(fel(f).textPlata);
}

ListaTransfer PregatesteListaTransfer(const zv::core::Company &c, const CerereTransfer &q)
{
    ListaTransfer lista;
    lista.textPlata = TextPlata(q.fel);
    lista.cuComision = q.comision;
    const QString suma = ColoanaSumei(q.fel);
    // Ends in a comma and a blank so that it can be dropped whole from a select list. It needs the
    // alias `b` of the banks table, which the work-point query does not join.
    const QString comision = QStringLiteral("cast(round((b.comision * %1) / 100, 2) as numeric) as comision, ").arg(suma);
    const QString personal = c.table(QStringLiteral("personal"));
    const QString conturi = c.table(QStringLiteral("conturilabanci"));
    const QString sectii = c.table(QStringLiteral("sectii"));
    const QString banci = c.table(QStringLiteral("banci"));
    QString sql;
    // Tested before the salary type: `s.suma_card` exists only in this query, so contracts take
    // this branch even when the type is 3. The blank `marca` keeps the column that the loop reads
    // by name for every shape.
    if (q.fel == FelSuma::Conventii) {
        lista.forma = FormaLista::Conventii;
        sql = QStringLiteral("select (p.nume || ' ' || p.prenume) as nume, ' ' as marca, p.cnp as cnp,"
                             " b.cont_banca as conventie, %1 as suma, %2p.cont as cont, p.idbanca, ' ' as nr_cont"
                             " from %3 p join %4 s on s.idpers = p.id join %5 b on b.id = p.idbanca"
                             " where s.luna = $2 and s.anul = $3 and p.idbanca = $1 and %1 <> 0"
                             " order by p.nume, p.prenume, p.id")
                  .arg(suma, q.comision ? comision : QString(), c.table(QStringLiteral("dda")),
                       c.table(QStringLiteral("sdda")), banci);
    } else if (q.tipSalarizare == 3) {
        // A requested commission is not computed in this shape, and areComision() answers false
        // for it. The `<> 0` condition also drops rows whose amount is null, as in the other two
        // queries.
        lista.forma = FormaLista::PunctLucru;
        sql = QStringLiteral("select (p.nume || ' ' || p.prenume) as nume, pct.id as punct_lucru, p.cnp as cnp, p.marca,"
                             " p.idsectie, sect.denumire as sectie, %1 as suma, c.simbol as cont, c.idbanca"
                             " from %2 p join %3 c on c.idpers = p.id"
                             " left join %4 sect on sect.id = p.idsectie"
                             " left join %5 pct on pct.id = sect.id_punctlucru"
                             " where c.luna = $2 and c.anul = $3 and c.idbanca = $1 and %1 <> 0"
                             " order by p.idsectie, p.nume, p.prenume, c.id")
                  .arg(suma, personal, conturi, sectii, c.table(QStringLiteral("punctelucru")));
    } else {
        lista.forma = FormaLista::Angajati;
        sql = QStringLiteral("select (p.nume || ' ' || p.prenume) as nume, p.cnp as cnp, p.marca, p.idsectie, sect.denumire as sectie,"
                             " b.cont_banca as conventie, %1 as suma, %2c.simbol as cont, c.idbanca, c.nr_cont"
                             " from %3 p join %4 c on c.idpers = p.id join %5 b on b.id = c.idbanca"
                             " left join %6 sect on sect.id = p.idsectie"
                             " where c.luna = $2 and c.anul = $3 and c.idbanca = $1 and %1 <> 0"
                             " order by p.idsectie, p.nume, p.prenume, c.id")
                  .arg(suma, q.comision ? comision : QString(), personal, conturi, banci, sectii);
    }
    // All three queries number their parameters alike: $1 the bank, $2 the month, $3 the year.
    const zv::db::PgResult r = c.db().exec(sql, {q.idbanca, c.luna(), c.anul()});
    for (int i = 0; i < r.rowCount(); ++i) {
        RandTransfer t;
        t.nume = r.text(i, QStringLiteral("nume"));
        t.cnp = r.text(i, QStringLiteral("cnp"));
        t.marca = r.text(i, QStringLiteral("marca"));
        t.cont = r.text(i, QStringLiteral("cont"));
        t.nrCont = optional(r, i, "nr_cont");
        t.conventie = optional(r, i, "conventie");
        t.sectie = optional(r, i, "sectie");
        t.idbanca = r.text(i, QStringLiteral("idbanca")).toLongLong();
        // An empty text leaves the field unset, so a missing section is not mistaken for a section
        // with id 0; the work point below follows the same rule.
        if (const QString s = optional(r, i, "idsectie"); !s.isEmpty())
            t.idsectie = s.toLongLong();
        if (const QString p = optional(r, i, "punct_lucru"); !p.isEmpty())
            t.punctLucru = p.toLongLong();
        t.suma = Decimal::fromString(r.text(i, QStringLiteral("suma")));
        // Filled for each row exactly when the shape has the column; an empty value becomes a
        // default Decimal, so the field is still set.
        if (const QString k = optional(r, i, "comision"); lista.areComision())
            t.comision = k.isEmpty() ? Decimal() : Decimal::fromString(k);
        lista.randuri << t;
    }
    return lista;
}

// The percentage is taken of the amount already rounded, not of the original one: 250.50 at 1 %
// becomes 250, the commission 2.5 becomes 3, and the result is 253.
Decimal SumaBanca(const Decimal &suma, bool cuComision, const Decimal &procent)
{
    const Decimal intreg = suma.round(0, zv::rtl::RoundingMode::HalfEven);
    if (!cuComision)
        return intreg;
    // 0.5 added, then the fraction dropped toward zero: -0.7 gives 0, 12.34 gives 12.
    return intreg + zv::core::roundHalfUpByTrunc((procent * intreg).divide(Decimal(100), 6));
}

// Works on the unrounded amount, so it can differ from what SumaBanca adds: 250.50 at 1 % gives
// 2.51 here and 3 there.
Decimal ComisionBani(const Decimal &suma, const Decimal &procent)
{
    return (procent * suma).divide(Decimal(100), 8).round(2);
}

// Each row is rounded before it is added, so that the total matches the single transfers: two rows
// of 10.50 give 10 + 10 = 20, while rounding their sum would give 21.
Decimal TotalBanca(const ListaTransfer &lista, bool cuComision, const Decimal &procent)
{
    Decimal total;
    for (const RandTransfer &t : lista.randuri)
        total += SumaBanca(t.suma, cuComision, procent);
    return total;
}

// The fields are read by position, so the select list and the indexes below must change together.
// The id in the ordering keeps banks of the same name in a stable order.
QList<Banca> ListaBanci(const zv::core::Company &c)
{
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select id, denumire, tip_raportare, cont_banca, comision, codois from %1 order by denumire, id")
            .arg(c.table(QStringLiteral("banci"))));
    QList<Banca> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        Banca b;
        b.id = r.text(i, 0).toLongLong();
        b.denumire = r.text(i, 1);
        b.tipRaportare = r.text(i, 2).toInt();
        b.contBanca = r.text(i, 3);
        b.comision = r.text(i, 4).isEmpty() ? Decimal() : Decimal::fromString(r.text(i, 4));
        b.codois = r.text(i, 5);
        out << b;
    }
    return out;
}

// Without an identity the name, the tax code and the day keep their defaults. The aggregate
// returns one row even when the month has no parameters, and coalesce turns its null into 0.
DateFirmaBanca CitesteDateFirma(const zv::core::Company &c)
{
    DateFirmaBanca f;
    if (const auto &firma = c.identity()) {
        f.numefirma = firma->numefirma;
        f.cui = firma->cui;
        f.ziuaLichidarii = firma->ziualichidarii;
    }
    f.tipSalarizare = c.db()
                          .scalar(QStringLiteral("select coalesce(max(tipsalarizare), 0) from %1 where luna = $1 and anul = $2")
                                      .arg(c.table(QStringLiteral("parametri"))),
                                  {c.luna(), c.anul()})
                          .toInt();
    return f;
}

} // namespace zv::bank
