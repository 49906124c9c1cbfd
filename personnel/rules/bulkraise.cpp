/*
 * Runs the bulk raise: it asks the user through callbacks which sections or employees to raise,
 * then rewrites base salaries and bonus sums of the working month in the database. Several active
 * sections go straight to the raise, while a single one leads to a choice of its employees. Both
 * ways meet in raise(), which takes the choice as an SQL condition and works inside one
 * transaction. New salaries are computed from the 2010 pay rows, not from the current ones.
 */
#include "bulkraise.h"

#include <company.h>

#include <pgarray.h>
#include <pgconnection.h>

#include <QStringList>

namespace zv::personnel {

using namespace zv::core;

namespace {


// The base salary of `idpers` in a month of 2010, read as a whole number; 0 when there is none.
qlonglong salary2010(const Company &company, qlonglong idpers, int luna)
{
    const QVariant v = company.db().scalar(
        QStringLiteral("select round(tarifar)::bigint from %1 where idpers = $1 and luna = $2 and anul = 2010"
                       " order by id limit 1")
            .arg(company.table(QStringLiteral("salarizare"))),
        {idpers, luna});
    return v.isValid() && !v.isNull() ? v.toLongLong() : 0;
}

// Sets the new base salary on the pay rows of the working month chosen by `who` (a condition on
// `idpers` with $3), then raises the same people's bonus sums.
RaiseResult raise(const Company &company, const QString &who, const QVariant &param, bool septemberToo)
{
    zv::db::PgConnection &db = company.db();
    const QString salarizare = company.table(QStringLiteral("salarizare"));
    RaiseResult result;
    zv::db::Transaction tx(db);
    // The two-argument arg() fills the lowest markers in order, so %3 takes the condition text,
    // while the $3 inside it stays for the bound parameter.
    const zv::db::PgResult rows = db.exec(
        QStringLiteral("select id, idpers from %1 where luna = $1 and anul = $2 and %3 order by id").arg(salarizare, who),
        {company.luna(), company.anul(), param});
    for (int i = 0; i < rows.rowCount(); ++i) {
        const qlonglong idpers = rows.text(i, 1).toLongLong();
        qlonglong old = salary2010(company, idpers, 6);
        if (old == 0 && septemberToo)
            old = salary2010(company, idpers, 9);
        // Without this skip a missing salary would be raised to the floor of 670.
        if (old == 0)
            continue;
        db.exec(QStringLiteral("update %1 set tarifar = $1 where id = $2").arg(salarizare),
                {raisedBaseSalary(old), rows.text(i, 0).toLongLong()});
        ++result.salaries;
    }
    // Computed from the present sum, so unlike the salaries it grows again on a second run: 100
    // becomes 115, then 133. The condition is on people, so those skipped above are included.
    result.bonusRows = int(db.exec(QStringLiteral("update %1 set suma = ceil(suma * 1.15)"
                                                  " where luna = $1 and anul = $2 and %3")
                                       .arg(company.table(QStringLiteral("persoanesporuri")), who),
                                   {company.luna(), company.anul(), param})
                               .affectedRows());
    tx.commit();
    result.outcome = RaiseOutcome::Raised;
    return result;
}

} // namespace

qlonglong raisedBaseSalary(qlonglong salary2010)
{
    // s - 13.75% s = s * 8625 / 10000, in whole numbers so that no binary fraction creeps in.
    const qlonglong scaled = salary2010 * 8625;
    // Rounds up by the remainder: 777 gives 6701625, so 670 and then 671; 776 gives 669 and then
    // 670, and smaller salaries stop at the floor.
    qlonglong x = scaled / 10000;
    if (scaled % 10000 > 0)
        x += 1;
    return x < 670 ? 670 : x;
}

QString raiseQuestion()
{
    return QStringLiteral("Aceasta operatie are ca efect MAJORAREA salariului de baza.\n Noul salariu va fi calculat "
                          "cf. Legii 285/2010.\n Doriti sa continuati?");
}

QList<qlonglong> activeSections(const Company &company, const QList<qlonglong> &checked)
{
    // Keeps a section whose tip is null, which a plain comparison with 0 would drop.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select id from %1 where id = any($1::bigint[]) and tip is distinct from 0 order by denumire, id")
            .arg(company.table(QStringLiteral("sectii"))),
        {zv::db::integerArray(checked)});
    QList<qlonglong> ids;
    for (int i = 0; i < r.rowCount(); ++i)
        ids.append(r.text(i, 0).toLongLong());
    return ids;
}

RaiseResult raiseSections(const Company &company, const QList<qlonglong> &sections)
{
    return raise(company,
                 QStringLiteral("idpers in (select id from %1 where idsectie = any($3::bigint[]))")
                     .arg(company.table(QStringLiteral("personal"))),
                 zv::db::integerArray(sections), false);
}

RaiseResult raiseEmployees(const Company &company, const QList<qlonglong> &employees)
{
    return raise(company, QStringLiteral("idpers = any($3::bigint[])"), zv::db::integerArray(employees), true);
}

RaiseResult runBulkRaise(const Company &company, const RaiseSteps &steps)
{
    RaiseResult cancelled;
    // An unset callback counts as a refusal, here and for the two choices below.
    if (!steps.confirm || !steps.confirm(raiseQuestion()))
        return cancelled;
    const std::optional<QList<qlonglong>> checked = steps.chooseSections ? steps.chooseSections() : std::nullopt;
    if (!checked)
        return cancelled;
    const QList<qlonglong> sections = activeSections(company, *checked);
    if (sections.isEmpty()) {
        if (steps.message)
            steps.message(QStringLiteral("Nu ati selectat nici o sectie !"));
        return {RaiseOutcome::NoSectionChosen};
    }
    // Counted after passive sections are removed: two checked with one passive goes on to the
    // choice of employees.
    if (sections.size() > 1)
        return raiseSections(company, sections);
    const std::optional<QList<qlonglong>> employees =
        steps.chooseEmployees ? steps.chooseEmployees(sections.first()) : std::nullopt;
    if (!employees)
        return cancelled;
    // An empty list is a choice of nobody and gets a message; a cancel, above, ends silently.
    if (employees->isEmpty()) {
        if (steps.message)
            steps.message(QStringLiteral("Nu ati selectat nici un salariat !"));
        return {RaiseOutcome::NoEmployeeChosen};
    }
    return raiseEmployees(company, *employees);
}

} // namespace zv::personnel
