/*
 * Describes the DBF files of the health declaration, of the contract and of the cumulated set:
 * each FisierDeclaratie gets a name, a template, its rows and a label per row for messages, but no
 * file is written here. The statements' column names become field names, so values and names must
 * stay in step by position. Further functions supply the heading and rows of a work table and
 * close the declaration. Closing drops `tabela_an1` and `tabela_an2`, which fisiereContract reads,
 * so the contract's files have to be made before it.
 */
#include "fisieresanatate.h"

#include <somaj/somaj.h>

#include <company.h>
#include <companyidentity.h>
#include <pgconnection.h>

#include <stdexcept>

namespace zv::declarations {

namespace {

// The fixed type number PostgreSQL gives to `numeric`, the same in each database.
constexpr unsigned kNumericOid = 1700;

/// A value of a work table as the files take it: numbers of the `numeric` type as their text
/// (whole codes of 13 digits and amounts stay exact), the rest converted after the column's type.
QVariant valoare(const zv::db::PgResult &r, int row, int column)
{
    if (r.isNull(row, column))
        return {};
    if (r.columnType(column) == kNumericOid)
        return r.text(row, column);
    return r.value(row, column);
}

/// The rows of a statement as a file filled by name; `persoana` names a row for messages.
FisierDeclaratie dupaNume(const zv::db::PgResult &r, const QString &nume, const QString &sablon,
                          const std::function<QString(int)> &persoana)
{
    // `campuriRanduri` and each row follow the statement's column order, so a value's field is
    // found by its index. `persoane` runs parallel to `randuri`.
    FisierDeclaratie f;
    f.nume = nume;
    f.sablon = sablon;
    for (int c = 0; c < r.columnCount(); ++c)
        f.campuriRanduri << r.columnName(c);
    for (int i = 0; i < r.rowCount(); ++i) {
        QVariantList row;
        for (int c = 0; c < r.columnCount(); ++c)
            row << valoare(r, i, c);
        f.randuri << row;
        // The labelling function may be empty, as fisiereCumulate passes it; then there are no
        // labels at all.
        if (persoana)
            f.persoane << persoana(i);
    }
    return f;
}

QString join(const QStringList &columns) { return columns.join(QStringLiteral(", ")); }

} // namespace

// Strips spaces and control characters from both ends only: " 123" followed by a line break gives
// "123", while "RO123" or "12 3" is refused, and so is an empty code.
QString codFiscalPentruFisier(const QString &cui)
{
    QString t = cui;
    while (!t.isEmpty() && (t.front().isSpace() || t.front().category() == QChar::Other_Control))
        t.remove(0, 1);
    while (!t.isEmpty() && (t.back().isSpace() || t.back().category() == QChar::Other_Control))
        t.chop(1);
    bool digits = !t.isEmpty();
    // Compares with '0' to '9' because QChar::isDigit would also accept the digits of other
    // scripts.
    for (const QChar ch : t)
        digits = digits && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    if (!digits)
        throw BuildRefused(QStringLiteral("Codul fiscal al firmei ('%1') trebuie sa fie format doar din cifre: "
                                          "numele fisierelor il poarta. Corectati-l in datele firmei.")
                               .arg(cui));
    return t;
}

// Month and year take two digits each: March 2024 with code 123 gives "_0324_123.dbf", so the
// first health file is named "1a_0324_123.dbf".
QString sufixDeclaratie(int luna, int anul, const QString &cui)
{
    return QString::asprintf("_%02d%02d_", luna, anul % 100) + codFiscalPentruFisier(cui) + QStringLiteral(".dbf");
}

// A contract belongs to no month, so the name carries just the code, as in "ca1_123.dbf".
QString sufixContract(const QString &cui) { return QStringLiteral("_") + codFiscalPentruFisier(cui) + QStringLiteral(".dbf"); }

// Paired by index with sabloaneSanatate: code "1a" at 0 is filled from "3a.dbf", "pl" at 5 from
// "pl.dbf". An entry must be added or moved in both lists, and fisiereSanatate uses the same
// indexes.
const QStringList &coduriSanatate()
{
    static const QStringList c = {"1a", "1b", "1c", "a1", "a2", "pl"};
    return c;
}

const QStringList &sabloaneSanatate()
{
    static const QStringList c = {"3a.dbf", "3b.dbf", "3c.dbf", "a1.dbf", "a2.dbf", "pl.dbf"};
    return c;
}

// The house narrows only the first two files, from `a3a` and `a3b`; the other four take all rows
// of their tables whatever `idCasa` is. The tax code is checked before the first query, so an
// unusable one stops the work at once.
QList<FisierDeclaratie> fisiereSanatate(const zv::core::Company &c, std::optional<qint64> idCasa, const QString &cui)
{
    zv::db::PgConnection &db = c.db();
    const QString sufix = sufixDeclaratie(c.luna(), c.anul(), cui);
    const QString cuiCurat = codFiscalPentruFisier(cui);
    const QStringList &coduri = coduriSanatate();
    const QStringList &sabl = sabloaneSanatate();
    QList<FisierDeclaratie> files;
    // The returned function keeps a reference to the result, so it may be called only while that
    // result lives. dupaNume calls it right away and does not store it.
    const auto numePrenume = [](const zv::db::PgResult &r, const char *a, const char *b) {
        return [&r, a, b](int i) {
            return (r.text(i, QString::fromLatin1(a)) + QLatin1Char(' ') + r.text(i, QString::fromLatin1(b))).trimmed();
        };
    };
    {
        // One statement serves both cases: with a null parameter the first condition is true and
        // all houses pass. The cast tells the server the type, which a bare null does not. Listing
        // the columns keeps the key and the house's id out of the file's fields.
        const zv::db::PgResult r =
            db.exec(QStringLiteral("select %1 from %2 where $1::bigint is null or idcasaasigurari = $1 order by id")
                        .arg(join({"ln", "an", "cf", "rj", "rn", "ra", "nume", "prenume", "cnp", "cat", "ang", "pl", "sdl", "svl",
                                   "nrep", "prep"}),
                             c.table(QStringLiteral("a3a"))),
                    {idCasa ? QVariant(*idCasa) : QVariant()});
        files << dupaNume(r, coduri[0] + sufix, sabl[0], numePrenume(r, "nume", "prenume"));
    }
    {
        // Here the label names the person in `numec` and `prenumec`, as these rows have no `nume`
        // column in the select.
        const zv::db::PgResult r =
            db.exec(QStringLiteral("select %1 from %2 where $1::bigint is null or idcasaasigurari = $1 order by id")
                        .arg(join({"ln", "an", "cf", "rj", "rn", "ra", "cnp", "cnpc", "numec", "prenumec", "tipc", "nrep", "prep"}),
                             c.table(QStringLiteral("a3b"))),
                    {idCasa ? QVariant(*idCasa) : QVariant()});
        files << dupaNume(r, coduri[1] + sufix, sabl[1], numePrenume(r, "numec", "prenumec"));
    }
    {
        // These rows are labelled by `cas_asig`, as there is no name and first name to join.
        const zv::db::PgResult r = db.exec(QStringLiteral("select * from %1 order by id").arg(c.table(QStringLiteral("a3c"))));
        files << dupaNume(r, coduri[2] + sufix, sabl[2], [&r](int i) { return r.text(i, QStringLiteral("cas_asig")); });
    }
    {
        const zv::db::PgResult r = db.exec(QStringLiteral("select * from %1 order by id").arg(c.table(QStringLiteral("cm1"))));
        files << dupaNume(r, coduri[3] + sufix, sabl[3], [&r](int i) { return r.text(i, QStringLiteral("den_ang")); });
    }
    {
        const zv::db::PgResult r = db.exec(QStringLiteral("select * from %1 order by id").arg(c.table(QStringLiteral("cm2"))));
        files << dupaNume(r, coduri[4] + sufix, sabl[4], [&r](int i) { return r.text(i, QStringLiteral("nume_asig")); });
    }
    {
        // The orders by position: the columns after the key, in the table's order.
        const zv::db::PgResult r = db.exec(QStringLiteral("select * from %1 order by id").arg(c.table(QStringLiteral("opsanatate"))));
        FisierDeclaratie f;
        f.nume = coduri[5] + sufix;
        f.sablon = sabl[5];
        for (int i = 0; i < r.rowCount(); ++i) {
            QVariantList row;
            // Starts at 1 to leave out the key, which is column 0.
            for (int k = 1; k < r.columnCount(); ++k)
                row << valoare(r, i, k);
            f.randuri << row;
            f.persoane << QStringLiteral("ordinul de plata %1").arg(r.text(i, QStringLiteral("nrop")));
        }
        // The number of values per row, without the key; the lower bound keeps it from going
        // negative.
        const int coloane = std::max(0, r.columnCount() - 1);
        const int an = c.anul(), ln = c.luna();
        // The rule is kept in the description and runs after this function has returned, so it
        // captures copies. It may not hold references to the locals here.
        f.reguli = [coloane, an, ln, cuiCurat](zv::dbase::DbfFile &file, int record) {
            const int fan = file.fieldIndex(QStringLiteral("an")), fln = file.fieldIndex(QStringLiteral("ln")),
                      fcui = file.fieldIndex(QStringLiteral("cui"));
            // The template needs a field for each value and the three set here: nine order columns
            // need at least 12 fields. The check comes before the values are set, so a template
            // that does not fit stops the saving.
            if (fan < 0 || fln < 0 || fcui < 0 || file.fields().size() - 3 < coloane)
                throw zv::dbase::DbfError(QStringLiteral("Sablonul pl.dbf nu are cate un camp pentru fiecare coloana a ordinelor de "
                                                         "plata (%1) si campurile AN, LN, CUI: fisierele nu au fost salvate.")
                                              .arg(coloane));
            // Month, year and cleaned code come from the open company and are the same on each
            // record.
            file.setValue(record, fan, an);
            file.setValue(record, fln, ln);
            file.setValue(record, fcui, cuiCurat);
        };
        files << f;
    }
    return files;
}

// Gives two lists of people and one record on the employer, all for the house `idCasa`. The names
// carry the cleaned tax code, while the `cui` fields hold the code as the company record has it.
QList<FisierDeclaratie> fisiereContract(const zv::core::Company &c, qint64 idCasa, const zv::core::CompanyIdentity &firma)
{
    zv::db::PgConnection &db = c.db();
    const QString sufix = sufixContract(firma.cui);
    // Both results are kept to the end, because their row counts go into the employer's record.
    const zv::db::PgResult a1 =
        db.exec(QStringLiteral("select cnp, nume, prenume, ang, tip from tabela_an1 where idcas = $1"), {idCasa});
    const zv::db::PgResult a2 = db.exec(
        QStringLiteral("select cnp, cnpc, numec, prenumec, tipc, tip from tabela_an2 where idcas = $1"), {idCasa});
    FisierDeclaratie ca1;
    ca1.nume = QStringLiteral("ca1") + sufix;
    ca1.sablon = QStringLiteral("ca1.dbf");
    // The code is no column of the query but is put in front of each row, so the field at index 1
    // comes from query column 0, and so on.
    ca1.campuriRanduri = QStringList{"cui", "cnp", "nume", "prenume", "ang", "tip"};
    for (int i = 0; i < a1.rowCount(); ++i) {
        ca1.randuri << QVariantList{firma.cui, a1.text(i, 0), a1.text(i, 1), a1.text(i, 2), a1.value(i, 3), a1.text(i, 4)};
        ca1.persoane << (a1.text(i, 1) + QLatin1Char(' ') + a1.text(i, 2)).trimmed();
    }
    FisierDeclaratie ca2;
    ca2.nume = QStringLiteral("ca2") + sufix;
    ca2.sablon = QStringLiteral("ca2.dbf");
    // The same shift by one as in the first list; the label below therefore takes query columns 2
    // and 3, the name and first name.
    ca2.campuriRanduri = QStringList{"cui", "cnp", "cnpc", "numec", "prenumec", "tipc", "tip"};
    for (int i = 0; i < a2.rowCount(); ++i) {
        ca2.randuri << QVariantList{firma.cui,     a2.text(i, 0), a2.text(i, 1), a2.text(i, 2),
                                    a2.text(i, 3), a2.text(i, 4), a2.text(i, 5)};
        ca2.persoane << (a2.text(i, 2) + QLatin1Char(' ') + a2.text(i, 3)).trimmed();
    }
    FisierDeclaratie contr;
    contr.nume = QStringLiteral("contr") + sufix;
    contr.sablon = QStringLiteral("contr.dbf");
    contr.toateColoanele = true;
    // Paired by position with the 17 values below. The two NRPERS fields take the row counts of
    // the lists above, so they agree with the files made in the same call.
    contr.coloane = QStringList{"den_ang", "cui",     "reg_com", "NRPERS_A1", "NRPERS_A2", "adr_loc", "adr_str", "adr_nr", "adr_bl",
                                "adr_sc",  "adr_et",  "adr_ap",  "adr_tel",   "adr_jud",   "adr_sect", "e_mail", "tip"};
    contr.valori = QVariantList{firma.numefirma, firma.cui,   firma.registrucomertului, a1.rowCount(), a2.rowCount(),
                                firma.localitate, firma.strada, firma.nr, firma.bloc,  firma.scara,
                                firma.etaj,      firma.apartament, firma.telefon, firma.judet, firma.sector,
                                firma.email,     0};
    return {ca1, ca2, contr};
}

} // namespace zv::declarations

namespace zv::declarations {

// Joins the health files of all houses with the tables `a11`, `a12`, `cap1` and `cap2`. The added
// tables get an empty template name and no labels.
QList<FisierDeclaratie> fisiereCumulate(const zv::core::Company &c, const QString &cui)
{
    QList<FisierDeclaratie> files = fisiereSanatate(c, std::nullopt, cui);
    zv::db::PgConnection &db = c.db();
    struct Tabela {
        const char *nume, *luna, *an;
    };
    // A null month column means that the table is read whole. `a12` and `cap2` are narrowed to the
    // open month, each through its own column names.
    for (const Tabela &t : {Tabela{"a11", nullptr, nullptr}, Tabela{"a12", "ln", "an"}, Tabela{"cap1", nullptr, nullptr},
                            Tabela{"cap2", "ld", "ad"}}) {
        const QString table = c.table(QString::fromLatin1(t.nume));
        const zv::db::PgResult r =
            t.luna ? db.exec(QStringLiteral("select * from %1 where %2 = $1 and %3 = $2 order by id")
                                 .arg(table, QString::fromLatin1(t.luna), QString::fromLatin1(t.an)),
                             {c.luna(), c.anul()})
                   : db.exec(QStringLiteral("select * from %1 order by id").arg(table));
        FisierDeclaratie f = dupaNume(r, QString::fromLatin1(t.nume) + QStringLiteral(".dbf"), QString(), {});
        // A template's LD without a column of its name takes the table's month `ln`.
        const int ln = r.columnIndex(QStringLiteral("ln"));
        // Applies to a table with `ln` but no `ld`; `cap2`, which has `ld`, is left alone. The
        // name and one value per row are added together, so both stay equally long, and at the
        // end, so earlier indexes do not move.
        if (ln >= 0 && r.columnIndex(QStringLiteral("ld")) < 0) {
            f.campuriRanduri << QStringLiteral("ld");
            for (int i = 0; i < f.randuri.size(); ++i)
                f.randuri[i] << valoare(r, i, ln);
        }
        const int id = r.columnIndex(QStringLiteral("id"));
        // The name is blanked and not removed, since removing it would shift each later name
        // against its value.
        if (id >= 0)
            f.campuriRanduri[id] = QString(); // the key is no field of the files
        files << f;
    }
    return files;
}

} // namespace zv::declarations

#include <fisierepredare.h>

namespace zv::declarations {

// Fills what it can and refuses nothing: without a company record, a house or a signatory the
// matching texts stay empty. An id of no known house also gives an empty name.
AntetSanatate antetSanatate(const zv::core::Company &c, std::optional<qint64> idCasa)
{
    AntetSanatate a;
    a.luna = c.luna();
    a.anul = c.anul();
    if (const auto &f = c.identity()) {
        zv::budget::DateFirma d;
        d.numefirma = f->numefirma;
        d.prefix = f->prefix;
        d.sufix = f->sufix;
        a.numeComplet = zv::budget::NumeComplet(d).trimmed();
        a.cui = f->cui.trimmed();
    }
    if (idCasa)
        a.casa = c.db()
                     .scalar(QStringLiteral("select denumire from %1 where id = $1").arg(c.table(QStringLiteral("casesanatate"))),
                             {*idCasa})
                     .toString();
    // Picks the signatory by the same rule as semnatarPensii, so both declarations are signed by
    // the same person.
    const zv::db::PgResult s = c.db().exec(QStringLiteral("select p.nume, p.prenume, r.functia from %1 r join %2 p on p.id = r.idpers"
                                                          " where r.declaratie = 1 order by r.ordine, r.id limit 1")
                                               .arg(c.table(QStringLiteral("responsabili")), c.table(QStringLiteral("personal"))));
    if (s.rowCount() > 0) {
        a.semnatarNume = s.text(0, 0);
        a.semnatarPrenume = s.text(0, 1);
        a.semnatarFunctie = s.text(0, 2);
    }
    return a;
}

// The table's name becomes part of the statement, so only the five listed tables are accepted;
// another one throws before a query is made.
QList<QVariantMap> randuriSanatate(const zv::core::Company &c, const QString &tabel, std::optional<qint64> idCasa)
{
    static const QStringList tabele = {"a3a", "a3b", "a3c", "cm1", "cm2"};
    if (!tabele.contains(tabel))
        throw std::invalid_argument("not a health work table");
    // Only these two tables are filtered by `idcasaasigurari`; for the other three the house is
    // ignored and all rows are returned.
    const bool pecasa = idCasa && (tabel == QLatin1String("a3a") || tabel == QLatin1String("a3b"));
    const zv::db::PgResult r =
        pecasa ? c.db().exec(QStringLiteral("select * from %1 where idcasaasigurari = $1 order by id").arg(c.table(tabel)), {*idCasa})
               : c.db().exec(QStringLiteral("select * from %1 order by id").arg(c.table(tabel)));
    QList<QVariantMap> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        // Keyed by column name, with the key column included, so the caller does not depend on the
        // order of the table's columns.
        QVariantMap m;
        for (int k = 0; k < r.columnCount(); ++k)
            m.insert(r.columnName(k), valoare(r, i, k));
        out << m;
    }
    return out;
}

// The update and both drops take effect together, as PostgreSQL also rolls back a dropped table
// when the transaction fails. Without `cciant` the parameters stay as they are.
void inchideDeclaratiaSanatate(const zv::core::Company &c, std::optional<qint64> cciant)
{
    zv::db::Transaction transaction(c.db());
    // The inner select limits the change to the month's row with the lowest id, the same one that
    // citesteIntrariPensii reads; a plain condition on the month would change duplicates too.
    if (cciant)
        c.db().exec(QStringLiteral("update %1 set cciant = $1 where id = (select id from %1 where luna = $2 and anul = $3 order by id"
                                   " limit 1)")
                        .arg(c.table(QStringLiteral("parametri"))),
                    {*cciant, c.luna(), c.anul()});
    // `if exists` lets a declaration be closed again, or closed when no contract lists were made.
    c.db().exec(QStringLiteral("drop table if exists tabela_an1"));
    c.db().exec(QStringLiteral("drop table if exists tabela_an2"));
    transaction.commit();
}

// If several houses are marked, the first by name and then by id is taken, so the choice is the
// same on each call. Without a marked house the result is nullopt.
std::optional<qint64> casaSediu(const zv::core::Company &c)
{
    const QVariant id = c.db().scalar(
        QStringLiteral("select id from %1 where sediu order by denumire, id limit 1").arg(c.table(QStringLiteral("casesanatate"))));
    return id.isValid() && !id.isNull() ? std::optional<qint64>(id.toLongLong()) : std::nullopt;
}

} // namespace zv::declarations
