/*
 * Carries the insured persons of a declaration document into four database tables and back out as
 * display text. citesteAnexa12 sorts the `asigurat` elements into in-memory rows, each a map from
 * column name to text; scrieAnexa12 replaces the contents of the four tables with them under a
 * lock and in one transaction. citesteTabelAnexa12 reads one table back, and textAnexa12 words its
 * coded values. Writing and reading share the same column lists, so a column added to a list must
 * also exist in its table.
 */
#include "anexa12.h"

#include <buildlock.h>
#include <company.h>
#include <dataset.h>
#include <uextra_dm.h>
#include <pgconnection.h>
#include <pgresult.h>

#include <stdexcept>

namespace zv::d112 {

namespace {

// For sections whose numbering has gaps: prefix "C_" with 17, 18, 19 gives C_17, C_18, C_19.
QStringList numerotate(const char *prefix, std::initializer_list<int> numere)
{
    QStringList l;
    for (int n : numere)
        l << QString::fromLatin1(prefix) + QString::number(n);
    return l;
}

// Both ends are included, so "B2_" from 1 to 7 gives seven names; an end below the start gives an
// empty list.
QStringList intre(const char *prefix, int de, int pana)
{
    QStringList l;
    for (int n = de; n <= pana; ++n)
        l << QString::fromLatin1(prefix) + QString::number(n);
    return l;
}

// The twelve names are the lower-case forms of atributeIdentitate, which is how copied attributes
// find their columns. Both the count and idasig's place at index 1 are relied on by the list and
// the defaults of asiguratb.
const QStringList &identitate()
{
    static const QStringList c = {"cnpasig", "idasig", "numeasig", "prenasig", "cnpant", "numeant",
                                  "prenant", "dataang", "datasf", "casasn", "asigci", "asigso"};
    return c;
}

// Three persons with three fields each. The names must match the prefix plus field name that
// copiazaCoasiguratii puts together, or the values would never reach the insert.
const QStringList &coasigurati()
{
    static const QStringList c = {"sot_cnp",       "sot_nume",         "sot_prenume",  "parinte1_cnp",    "parinte1_nume",
                                  "parinte1_prenume", "parinte2_cnp", "parinte2_nume", "parinte2_prenume"};
    return c;
}

// The sections' attributes in reading order (the column is the name in lower case).
const QStringList &atributeA() { static const QStringList c = intre("A_", 1, 14) + QStringList{"A_20"}; return c; }
const QStringList &atributeC() { static const QStringList c = intre("C_", 1, 11) + numerotate("C_", {17, 18, 19}); return c; }
const QStringList &atributeB1() { static const QStringList c = intre("B1_", 1, 10) + QStringList{"B1_15"}; return c; }
const QStringList &atributeB11()
{
    // The numbers are name suffixes, not a range: 41, 42 and 43 stand where a plain 4 would be,
    // and 71 to 73 in place of 7.
    static const QStringList c = numerotate("B11_", {1, 2, 3, 41, 42, 43, 5, 6, 71, 72, 73});
    return c;
}
const QStringList &atributeB4() { static const QStringList c = intre("B4_", 1, 8) + QStringList{"B4_14"}; return c; }
const QStringList &atributeB3() { static const QStringList c = intre("B3_", 1, 13); return c; }
const QStringList &atributeB2() { static const QStringList c = intre("B2_", 1, 7); return c; }
const QStringList &atributeD() { static const QStringList c = intre("D_", 1, 21); return c; }

QStringList coloane(const QStringList &atribute)
{
    QStringList l;
    for (const QString &a : atribute)
        l << a.toLower();
    return l;
}

/// Copies each present attribute into its column; an absent one leaves the column as it is.
void copiaza(const Element &e, const QStringList &atribute, RandAsigurat &rand)
{
    for (const QString &a : atribute) {
        const QByteArray nume = a.toLatin1();
        if (e.has(nume.constData()))
            rand[a.toLower()] = e.attr(nume.constData());
    }
}

// Spelled as in the document, with capitals, because the attributes are looked up by these names;
// only the row key is put in lower case.
const QStringList &atributeIdentitate()
{
    static const QStringList c = {"cnpAsig", "idAsig", "numeAsig", "prenAsig", "cnpAnt", "numeAnt",
                                  "prenAnt", "dataAng", "dataSf", "casaSn", "asigCI", "asigSO"};
    return c;
}

void copiazaIdentitatea(const Element &e, RandAsigurat &rand)
{
    for (const QString &a : atributeIdentitate()) {
        const QByteArray nume = a.toLatin1();
        if (e.has(nume.constData()))
            rand[a.toLower()] = e.attr(nume.constData());
    }
}

/// The first `coAsigurati` child and the two nodes after it: the spouse, then two parents.
void copiazaCoasiguratii(const Element &persoana, RandAsigurat &rand)
{
    const std::vector<Element> copii = persoana.children();
    size_t i = 0;
    // When there is no such child, i ends at the size of the list and the copying loop below does
    // not run.
    while (i < copii.size() && copii[i].name() != QLatin1String("coAsigurati"))
        ++i;
    // The two following nodes are taken by position without checking their names; one without
    // `tip` is skipped but still uses up one of the three places.
    for (size_t k = i; k < copii.size() && k < i + 3; ++k) {
        const Element &c = copii[k];
        if (!c.has("tip"))
            continue;
        // "S" selects the spouse's columns. Any other type goes to the first parent until
        // parinte1_cnp has a value, then to the second: an "S" followed by two others with a cnp
        // fills sot_, parinte1_ and parinte2_ in turn.
        const QString prefix = c.attr("tip") == QLatin1String("S")       ? QStringLiteral("sot_")
                               : rand.value(QStringLiteral("parinte1_cnp")).isEmpty() ? QStringLiteral("parinte1_")
                                                                                      : QStringLiteral("parinte2_");
        for (const char *a : {"cnp", "nume", "prenume"})
            if (c.has(a))
                rand[prefix + QString::fromLatin1(a)] = c.attr(a);
    }
}

// Runs one insert per row, with the placeholders numbered in the order of cols: three columns give
// ($1, $2, $3). The table name goes into the statement as given, so the caller must already have
// quoted its schema.
void insereaza(zv::db::PgConnection &db, const QString &tabel, const QStringList &cols, const std::vector<RandAsigurat> &randuri)
{
    QStringList params;
    for (int i = 1; i <= cols.size(); ++i)
        params << QStringLiteral("$%1").arg(i);
    const QString sql =
        QStringLiteral("insert into %1 (%2) values (%3)").arg(tabel, cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
    for (const RandAsigurat &r : randuri) {
        QVariantList values;
        // A column missing from the row is bound as a null value, which keeps it distinct from an
        // attribute that was present but empty. Keys of the row that are not in cols are ignored.
        for (const QString &c : cols)
            values << (r.contains(c) ? QVariant(r.value(c)) : QVariant());
        db.exec(sql, values);
    }
}

} // namespace

// 36 columns: twelve of identity, fifteen of section A, nine of the co-insured.
const QStringList &coloaneAsigurata()
{
    static const QStringList c = identitate() + coloane(atributeA()) + coasigurati();
    return c;
}

// The co-insured columns come before the sections here, so the first 21 columns (12 + 9) describe
// persons and the other 51 are section values. citesteAnexa12 starts its zero defaults at that
// boundary; changing the order or length of the first two groups means changing its start index
// too.
const QStringList &coloaneAsiguratb()
{
    static const QStringList c = [] {
        QStringList l = identitate();
        l.move(1, 0); // idasig first
        return l + coasigurati() + coloane(atributeB1() + atributeB11() + atributeB4() + atributeB3() + atributeB2());
    }();
    return c;
}

// The co-insured columns are part of the table, but the branch for section C does not read them,
// so they are inserted as nulls.
const QStringList &coloaneAsiguratc()
{
    static const QStringList c = identitate() + coasigurati() + coloane(atributeC());
    return c;
}

// No identity beyond idasig, which is the link from a D row to its person in asiguratb.
const QStringList &coloaneAsiguratd()
{
    static const QStringList c = QStringList{"idasig"} + coloane(atributeD());
    return c;
}

// Puts each `asigurat` into exactly one of the lists a, b and c. Section C is tested first, then
// A, and whoever has neither goes to b, even without any B section. D rows are collected only on
// the b path, beside the person's own row.
TabeleAnexa12 citesteAnexa12(const Element &radacina)
{
    TabeleAnexa12 t;
    for (const Element &p : radacina.children()) {
        if (p.name() != QLatin1String("asigurat"))
            continue;
        RandAsigurat r;
        if (const Element c = p.firstChild("asiguratC")) {
            copiazaIdentitatea(p, r);
            copiaza(c, atributeC(), r);
            t.c.push_back(r);
            continue;
        }
        if (const Element a = p.firstChild("asiguratA")) {
            copiazaIdentitatea(p, r);
            copiaza(a, atributeA(), r);
            copiazaCoasiguratii(p, r);
            t.a.push_back(r);
            continue;
        }
        const QStringList &cols = coloaneAsiguratb();
        // Index 21 is b1_1, the first section column. Starting from "0" means a section or
        // attribute absent from the document is stored as zero rather than null, so this has to
        // run before the sections are copied over it.
        for (int k = 21; k < cols.size(); ++k)
            r[cols[k]] = QStringLiteral("0");
        // Set directly so that the key exists in the row even when the attribute is missing; the D
        // rows below do the same.
        r[QStringLiteral("idasig")] = p.attr("idAsig");
        copiazaIdentitatea(p, r);
        copiazaCoasiguratii(p, r);
        // Sections may come in any order, since each writes its own columns. A repeated B section
        // overwrites the attributes it shares with the earlier one, while each asiguratD adds a
        // row of its own.
        for (const Element &s : p.children()) {
            const QString n = s.name();
            if (n == QLatin1String("asiguratB1")) {
                copiaza(s, atributeB1(), r);
                if (const Element b11 = s.firstChild("asiguratB11"))
                    copiaza(b11, atributeB11(), r);
            } else if (n == QLatin1String("asiguratB4")) {
                copiaza(s, atributeB4(), r);
            } else if (n == QLatin1String("asiguratB3")) {
                copiaza(s, atributeB3(), r);
            } else if (n == QLatin1String("asiguratB2")) {
                copiaza(s, atributeB2(), r);
            } else if (n == QLatin1String("asiguratD")) {
                RandAsigurat d;
                d[QStringLiteral("idasig")] = p.attr("idAsig");
                copiaza(s, atributeD(), d);
                t.d.push_back(d);
            }
        }
        t.b.push_back(r);
    }
    return t;
}

// Replaces everything: the deletes have no condition, so a list that is empty in t leaves its
// table empty.
void scrieAnexa12(zv::db::PgConnection &db, const QString &schema, const TabeleAnexa12 &t)
{
    const QString s = db.quoteIdentifier(schema) + QLatin1Char('.');
    const zv::core::Company firma(db, schema, 1, 2011); // the lock names tables only
    // Declared before the transaction and therefore destroyed after it, so the lock is still held
    // while the transaction ends.
    const zv::core::BuildLock blocare(firma, QStringLiteral("Preluarea anexei 1.2 din declaratie"),
                                      {QStringLiteral("asigurata"), QStringLiteral("asiguratb"), QStringLiteral("asiguratc"),
                                       QStringLiteral("asiguratd")});
    zv::db::Transaction tr(db);
    for (const char *tabel : {"asigurata", "asiguratb", "asiguratc", "asiguratd"})
        db.exec(QStringLiteral("delete from ") + s + QString::fromLatin1(tabel));
    insereaza(db, s + QStringLiteral("asigurata"), coloaneAsigurata(), t.a);
    insereaza(db, s + QStringLiteral("asiguratb"), coloaneAsiguratb(), t.b);
    insereaza(db, s + QStringLiteral("asiguratc"), coloaneAsiguratc(), t.c);
    insereaza(db, s + QStringLiteral("asiguratd"), coloaneAsiguratd(), t.d);
    tr.commit();
}

// Null cells are left out of the row, mirroring insereaza, so contains() tells a null from an
// empty text. The query sets no order, so callers must not count on the rows coming back as they
// were inserted.
std::vector<RandAsigurat> citesteTabelAnexa12(zv::db::PgConnection &db, const QString &schema, const QString &tabel)
{
    const QStringList *cols = tabel == QLatin1String("asigurata")   ? &coloaneAsigurata()
                              : tabel == QLatin1String("asiguratb") ? &coloaneAsiguratb()
                              : tabel == QLatin1String("asiguratc") ? &coloaneAsiguratc()
                              : tabel == QLatin1String("asiguratd") ? &coloaneAsiguratd()
                                                                    : nullptr;
    // Only the four exact lower-case names get past this point, which is why tabel can go into the
    // statement unquoted.
    if (!cols)
        throw std::invalid_argument("not an annex 1.2 table");
    const zv::db::PgResult r = db.exec(
        QStringLiteral("select %1 from %2.%3").arg(cols->join(QStringLiteral(", ")), db.quoteIdentifier(schema), tabel));
    std::vector<RandAsigurat> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        RandAsigurat row;
        for (int k = 0; k < cols->size(); ++k)
            if (!r.isNull(i, k))
                row.insert(cols->at(k), r.text(i, k));
        out.push_back(row);
    }
    return out;
}

// Words a coded value for display according to its column. For the two-way columns just one value
// is tested, and everything else, empty text included, takes the other wording.
QString textAnexa12(const QString &coloana, const QString &valoare)
{
    const QString v = valoare.trimmed();
    if (coloana == QLatin1String("asigci") || coloana == QLatin1String("asigso"))
        return v == QLatin1String("1") ? QStringLiteral("1-asigurat") : QStringLiteral("2-neasigurat");
    if (coloana == QLatin1String("a_2") || coloana == QLatin1String("b1_2"))
        return v == QLatin1String("0") ? QStringLiteral("0 - nu este pensionar") : QStringLiteral("1 - este pensionar");
    static const QMap<QString, QString> tip = {{"1", "1-Salariat"},
                                               {"14", "14-Beneficiari de ajutor social"},
                                               {"3", "3-Alte categorii de pers."},
                                               {"4", "4-Cenzori,membrii in cons.de admin."},
                                               {"19", "19-Consilieri locali"}};
    static const QMap<QString, QString> timp = {{"N", "N-norma intreaga"},  {"P1", "P1-partial 1 ora"}, {"P2", "P2-partial 2 ore"},
                                                {"P3", "P3-partial 3 ore"}, {"P4", "P4-partial 4 ore"}, {"P5", "P5-partial 5 ore"},
                                                {"P6", "P6-partial 6 ore"}, {"P7", "P7-partial 7 ore"}};
    static const QMap<QString, QString> alte = {{"17", "17-Pers. care realizeaza ven.prof. din drepturi de autor"},
                                                {"18", "18-Pers. care realizeaza ven.prof. din contracte/conventii"}};
    // The same codes serve sections A and B1, so their matching columns share a map: "P4" in a_3
    // or b1_3 becomes "P4-partial 4 ore".
    const QMap<QString, QString> *tabel = nullptr;
    if (coloana == QLatin1String("a_1") || coloana == QLatin1String("b1_1"))
        tabel = &tip;
    else if (coloana == QLatin1String("a_3") || coloana == QLatin1String("b1_3"))
        tabel = &timp;
    else if (coloana == QLatin1String("c_1"))
        tabel = &alte;
    // Columns without a map return their value untouched, spaces included. With a map, an unknown
    // code falls back to its trimmed self, so " 9 " in a_1 shows as "9".
    if (!tabel)
        return valoare;
    return tabel->value(v, v);
}

} // namespace zv::d112

namespace zv::d112::rules {

// Each table is closed before it is opened, so that one already open starts afresh instead of
// keeping its earlier rows.
void deschideAsiguratiiAnexei12(Textra_dm &extra_dm)
{
    for (zv::data::Table *t : {&extra_dm.tAsigurata, &extra_dm.tAsiguratb, &extra_dm.tAsiguratc, &extra_dm.tAsiguratd}) {
        t->close();
        t->open();
    }
}

} // namespace zv::d112::rules
