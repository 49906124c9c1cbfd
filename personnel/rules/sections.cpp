#include "sections.h"

#include <company.h>
#include <employeerows.h>
#include "employees.h"
#include <tablecolumns.h>

#include <pgconnection.h>

namespace zv::personnel {

using namespace zv::core;

qlonglong sectionEmployeeCount(const Company &company, qlonglong sectionId)
{
    return company.db()
        .scalar(QStringLiteral("select count(*) from %1 where idsectie = $1").arg(company.table(QStringLiteral("personal"))),
                {sectionId})
        .toLongLong();
}

qlonglong deleteSection(const Company &company, qlonglong sectionId)
{
    zv::db::PgConnection &db = company.db();
    zv::db::Transaction tx(db);
    const QString personal = company.table(QStringLiteral("personal"));
    // the employees first, then the rows they owned: the server lets the personnel side remove a
    // pay row only once its employee is gone
    QStringList ids;
    const zv::db::PgResult gone =
        db.exec(QStringLiteral("delete from %1 where idsectie = $1 returning id").arg(personal), {sectionId});
    for (int i = 0; i < gone.rowCount(); ++i)
        ids << QString::number(gone.value(i, 0).toLongLong());
    const qlonglong employees = ids.size();
    if (!ids.isEmpty())
        for (const QString &statement :
             employeeRowsDeletes([&company](const QString &table) { return company.table(table); },
                                 QStringLiteral("select unnest(cast(string_to_array($1, ',') as integer[]))")))
            db.exec(statement, {ids.join(QLatin1Char(','))});
    if (tableExists(company, QStringLiteral("note_cont")))
        db.exec(QStringLiteral("delete from %1 where id_sectie = $1").arg(company.table(QStringLiteral("note_cont"))),
                {sectionId});
    db.exec(QStringLiteral("delete from %1 where id = $1").arg(company.table(QStringLiteral("sectii"))), {sectionId});
    tx.commit();
    return employees;
}

int addSectionNoteLines(const Company &company, qlonglong sectionId)
{
    zv::db::PgConnection &db = company.db();
    const QVariant split = db.scalar(
        QStringLiteral("select notedefalcate from %1 where luna = $1 and anul = $2 order by id limit 1")
            .arg(company.table(QStringLiteral("parametri"))),
        {company.luna(), company.anul()});
    if (!split.isValid() || !split.toBool())
        return 0;
    return int(db.exec(QStringLiteral("insert into %1 (contd, contc, id_oblig, id_sectie)"
                                      " select contd, contc, id, $1 from %2 order by id")
                           .arg(company.table(QStringLiteral("note_cont")), company.table(QStringLiteral("obligatii"))),
                       {sectionId})
                   .affectedRows());
}

QDate lastDayOfPreviousMonth(int luna, int anul)
{
    return QDate(anul, luna, 1).addDays(-1);
}

QString transferDependantsQuestion()
{
    return QStringLiteral("Exista persoane in intretinere. \n Programul va completa automat data de incetare a "
                          "intretinerii.\n Continuati ?");
}

TransferOutcome transferEmployee(const Company &company, qlonglong employeeId, qlonglong targetSectionId,
                                 const std::function<bool()> &confirmDependants)
{
    zv::db::PgConnection &db = company.db();
    const QString coasigurati = company.table(QStringLiteral("coasigurati"));
    // Whether the transfer ends the support of dependants: asked with no transaction open, and
    // asked again should another clerk have added a dependant before the transfer is written.
    const auto endsSupport = [&] {
        const QVariant tip = db.scalar(
            QStringLiteral("select tip from %1 where id = $1").arg(company.table(QStringLiteral("sectii"))), {targetSectionId});
        return tip.isValid() && !tip.isNull() && tip.toInt() == PassiveEmployees
               && db.scalar(QStringLiteral("select count(*) from %1 where idpers = $1 and esteinintretinere").arg(coasigurati),
                            {employeeId})
                          .toLongLong()
                      > 0;
    };
    bool confirmed = false;
    for (;;) {
        if (!confirmed && endsSupport()) {
            if (!confirmDependants || !confirmDependants())
                return TransferOutcome::Cancelled;
            confirmed = true;
        }
        zv::db::Transaction tx(db);
        if (endsSupport()) {
            if (!confirmed)
                continue; // a dependant added meanwhile: the question first, outside the transaction
            db.exec(QStringLiteral("update %1 set esteinintretinere = false, stopintretinere = $2"
                                   " where idpers = $1 and esteinintretinere")
                        .arg(coasigurati),
                    {employeeId, lastDayOfPreviousMonth(company.luna(), company.anul())});
        }
        db.exec(QStringLiteral("update %1 set idsectie = $2 where id = $1").arg(company.table(QStringLiteral("personal"))),
                {employeeId, targetSectionId});
        // the pay sheet's results of the month, computed again in the new section: zeroed by the
        // company's owner function, which the personnel side may call (the payroll's amounts are not
        // his to write)
        db.exec(QStringLiteral("select %1($1, $2, $3)").arg(company.table(QStringLiteral("zv_transfer_sectie_plata"))),
                {employeeId, company.luna(), company.anul()});
        tx.commit();
        break;
    }
    fillEmployeeEmptyColumns(company, employeeId);
    return TransferOutcome::Done;
}

} // namespace zv::personnel
