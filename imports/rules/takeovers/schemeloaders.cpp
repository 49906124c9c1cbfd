/*
 * Loads one of four fixed schemes of bonus types, calculation bases and links into a company's
 * tables. The schemes are constant rows held in the code; loadScheme counts what the company
 * already has, asks schemeRefusal, and on an empty answer inserts the rows with their own ids and
 * moves the id sequences past them. Rows refer to each other by id: a bonus names the base it is
 * calculated on, a link names a base and a bonus that goes into it.
 */
#include "schemeloaders.h"

#include <company.h>
#include <pgconnection.h>
#include <pgresult.h>

#include <QVariant>

#include <vector>

namespace zv::imports {

namespace {

// `idbaza` must be the id of a base in the same scheme.
struct Bonus {
    int id;
    const char *denumire;
    bool permanent;
    int idbaza; // 0: none
    bool intralaco, intralaplora, intralacumul;
};
struct Base {
    int id;
    const char *denumire;
};
// The bonus `idspor` is part of the base `idbaza`. `denumire` is a second copy of the bonus's
// name, so a name changed in `bonuses` has to be changed here too.
struct Link {
    int idbaza, idspor;
    const char *denumire;
};
struct SchemeRows {
    std::vector<Bonus> bonuses;
    std::vector<Base> bases;
    std::vector<Link> links;
    bool unionFee = false;
    // The highest ids used, not the ids of the last rows listed: the school bases stand in the
    // order 1, 4, 2, 3 and `lastBase` is 4. A bonus or base added with a higher id must raise its
    // number, or the sequence will later hand out an id already taken.
    int lastBonus, lastBase, lastLink;
};

const SchemeRows &rows(Scheme scheme)
{
    // The bases build on each other without a loop. Bonus 4 is calculated on base 1, which holds
    // bonuses 1 and 2; bonus 5 on base 2 and bonus 12 on base 4, which each hold 1 to 4; base 3
    // takes in all of these. A bonus linked into the base it is calculated on would depend on its
    // own result.
    static const SchemeRows invatamant{
        {{1, "Indem. conducere", true, 0, true, false, false},
         {2, "Spor special", true, 0, true, true, true},
         {3, "Gradatie de merit", true, 0, true, true, true},
         {4, "Salariul merit", true, 1, true, true, true},
         {5, "Indem dirig,educ", true, 2, true, false, false},
         {6, "Spor vechime", false, 3, true, false, false},
         {7, "Spor zona", false, 0, true, true, true},
         {8, "Titlu stiintific", false, 3, true, true, true},
         {9, "Practica pedag.", false, 0, true, false, false},
         {10, "Cond. periculoase", false, 3, true, false, false},
         {11, "Predare simult.", false, 3, true, false, false},
         {12, "Stabilitate", true, 4, true, false, false},
         {13, "Viza CFP", false, 3, true, false, false},
         {14, "Spor calculator", false, 3, false, false, false}},
        {{1, "Baza merit"}, {4, "Baza stabilitate"}, {2, "Baza dirigentie"}, {3, "Salariul de baza"}},
        {{1, 1, "Indem. conducere"}, {2, 4, "Salariul merit"}, {2, 1, "Indem. conducere"}, {3, 1, "Indem. conducere"},
         {3, 4, "Salariul merit"}, {2, 3, "Gradatie de merit"}, {3, 5, "Indem dirig,educ"}, {3, 3, "Gradatie de merit"},
         {2, 2, "Spor special"}, {1, 2, "Spor special"}, {3, 2, "Spor special"}, {4, 2, "Spor special"},
         {4, 3, "Gradatie de merit"}, {4, 1, "Indem. conducere"}, {3, 12, "Stabilitate"}, {4, 4, "Salariul merit"}},
        true, 14, 4, 16};
    static const SchemeRows car{
        {{1, "Indemn.conducere", true, 0, true, false, false},
         {2, "Sp.stabilitate", false, 1, true, false, false},
         {3, "Sp.numarat bani", false, 1, true, false, false},
         {4, "Sp.relatii publice", false, 1, true, false, false},
         {5, "Sp. calculator", false, 1, true, false, false},
         {6, "Sp.confidentialitate", false, 1, true, false, false},
         {7, "Sp.vechime", false, 1, true, false, false}},
        {{1, "Dud.baza"}},
        {{1, 1, "Indemn.conducere"}},
        false, 7, 1, 1};
    static const SchemeRows spitale{
        {{1, "Ind.conducere", true, 0, true, false, false},
         {2, "Dud.merit", true, 1, true, false, false},
         {3, "Sp. 8a", false, 2, true, false, false},
         {4, "Sp. 8b", false, 2, true, false, false},
         {5, "Sp. 8c", false, 2, true, false, false},
         {6, "Sp. 8d", false, 2, true, false, false},
         {7, "Sp. 8e", false, 2, true, false, false},
         {8, "Spor vechime", false, 2, true, false, false}},
        {{1, "Baza merit"}, {2, "Dud baza"}},
        {{1, 1, "Ind.conducere"}, {2, 1, "Ind.conducere"}, {2, 2, "Dud.merit"}},
        false, 8, 2, 3};
    static const SchemeRows buget{
        {{1, "Ind.conducere", true, 0, true, false, false},
         {2, "Sp.complexitate", true, 1, true, false, false},
         {3, "Cond.speciale", false, 2, true, false, false},
         {4, "Sp.mobilitate", false, 2, true, false, false},
         {5, "Sp.dificultate", false, 2, true, false, false},
         {6, "Sp.loialitate", false, 2, true, false, false},
         {7, "Sp.penibilitate", false, 2, true, false, false},
         {8, "Sp.vechime", false, 2, true, false, false}},
        {{1, "Baza conducere"}, {2, "Dud baza"}},
        {{1, 1, "Ind.conducere"}, {2, 1, "Ind.conducere"}, {2, 2, "Sp.complexitate"}},
        false, 8, 2, 3};
    // Without a default label, a compiler that checks enum switches can point out a new Scheme
    // value that has no case here.
    switch (scheme) {
    case Scheme::Invatamant:
        return invatamant;
    case Scheme::Car:
        return car;
    case Scheme::Spitale:
        return spitale;
    case Scheme::Buget:
        break;
    }
    return buget;
}

QString text(const char *s)
{
    return QString::fromLatin1(s);
}

/// Moves the id sequence of `table` so that the next id drawn is `last` + 1.
void setSequence(const zv::core::Company &company, const char *table, int last)
{
    // Inserts with explicit ids do not advance a serial column's sequence, so without this call a
    // later ordinary insert could draw an id in use. With 14 as `last`, the next id is 15.
    company.db().exec(QStringLiteral("select pg_catalog.setval(pg_catalog.pg_get_serial_sequence($1, 'id'), $2, true)"),
                      {company.table(text(table)), last});
}

} // namespace

QString schemeQuestion(Scheme scheme)
{
    switch (scheme) {
    case Scheme::Invatamant:
        return QStringLiteral("Doriti configurarea automata a schemei de calcul sporuri invatamant?");
    case Scheme::Car:
        return QStringLiteral("Doriti configurarea automata a schemei de calcul sporuri CAR?");
    case Scheme::Spitale:
        return QStringLiteral("Doriti configurarea automata a schemei de calcul sporuri - spitale?");
    case Scheme::Buget:
        break;
    }
    return QStringLiteral("Doriti configurarea automata a schemei de calcul sporuri - buget?");
}

// Car and Buget share kind 0, so the kind alone cannot tell which of the two schemes a company
// needs.
int schemeUnitKind(Scheme scheme)
{
    switch (scheme) {
    case Scheme::Invatamant:
        return 1;
    case Scheme::Spitale:
        return 2;
    case Scheme::Car:
    case Scheme::Buget:
        break;
    }
    return 0;
}

QString schemeRefusal(Scheme scheme, qint64 bonusTypes, qint64 deductionTypes, int tipsalarizare)
{
    // Only the school scheme writes into `retineri`, so only there do existing deductions stand in
    // the way.
    if (scheme == Scheme::Invatamant) {
        if (bonusTypes > 0 || deductionTypes > 0)
            return QStringLiteral("Daca doriti  configurarea trebuie sa stergeti sporurile si retinerile deja existente!!");
    } else if (bonusTypes > 0) {
        return QStringLiteral("Daca doriti  configurarea trebuie  sa stergeti sporurile deja existente!!");
    }
    if (tipsalarizare != schemeUnitKind(scheme))
        return QStringLiteral("Alt tip de unitate!");
    return {};
}

QString loadScheme(const zv::core::Company &company, Scheme scheme)
{
    zv::db::PgConnection &db = company.db();
    zv::db::Transaction tx(db);
    const qint64 bonuses = db.scalar(QStringLiteral("select count(*) from %1").arg(company.table(QStringLiteral("sporuri")))).toLongLong();
    const qint64 deductions =
        db.scalar(QStringLiteral("select count(*) from %1").arg(company.table(QStringLiteral("retineri")))).toLongLong();
    const QVariant kind = db.scalar(QStringLiteral("select tipsalarizare from %1 where luna = $1 and anul = $2")
                                        .arg(company.table(QStringLiteral("parametri"))),
                                    {company.luna(), company.anul()});
    // An invalid result counts as kind 0, which Car and Buget accept and the other two schemes
    // refuse.
    const QString refusal = schemeRefusal(scheme, bonuses, deductions, kind.isValid() ? kind.toInt() : 0);
    if (!refusal.isEmpty())
        return refusal;

    const SchemeRows &s = rows(scheme);
    const QString sporuri = QStringLiteral("insert into %1 (id, denumire, permanent, modcalcul, idbazacalcul, intralaco,"
                                           " intralaplora, intralacumul) values ($1, $2, $3, 0, $4, $5, $6, $7)")
                                .arg(company.table(QStringLiteral("sporuri")));
    // An `idbaza` of 0 is stored as null, so the bonus names no base instead of pointing at one
    // with id 0.
    for (const Bonus &b : s.bonuses)
        db.exec(sporuri, {b.id, text(b.denumire), b.permanent, b.idbaza ? QVariant(b.idbaza) : QVariant(), b.intralaco,
                          b.intralaplora, b.intralacumul});
    // PostgreSQL does not undo setval on a rollback: if a later insert fails, the bonus rows go
    // but the sequence stays moved.
    setSequence(company, "sporuri", s.lastBonus);
    const QString baze =
        QStringLiteral("insert into %1 (id, prioritate, denumire) values ($1, null, $2)").arg(company.table(QStringLiteral("bazesporuri")));
    for (const Base &b : s.bases)
        db.exec(baze, {b.id, text(b.denumire)});
    setSequence(company, "bazesporuri", s.lastBase);
    const QString legaturi = QStringLiteral("insert into %1 (idbaza, idspor, denumire) values ($1, $2, $3)")
                                 .arg(company.table(QStringLiteral("bazelasporuri")));
    for (const Link &l : s.links)
        db.exec(legaturi, {l.idbaza, l.idspor, text(l.denumire)});
    // The fixed id 1 is free because schemeRefusal demanded an empty `retineri` for the school
    // scheme, the one scheme with this flag. Setting the flag on another scheme would need the
    // same check there.
    if (s.unionFee) {
        db.exec(QStringLiteral("insert into %1 (id, denumire, edesindicat, seaplicala, dreptnet, sepastreaza, apare, prioritate,"
                               " dinavans) values (1, 'Sindicat', true, 0, false, true, true, 0, false)")
                    .arg(company.table(QStringLiteral("retineri"))));
        setSequence(company, "retineri", 1);
    }
    tx.commit();
    return {};
}

} // namespace zv::imports
