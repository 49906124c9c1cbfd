/*
 * Derives seniority from hire dates and turns it into bonus percentages, in two stages linked
 * through the database. calculeazaVechimea stores years and months in personal;
 * recalculeazaSporVechime later reads the stored years back, finds their band and writes
 * persoanesporuri. The second stage therefore works with whatever years were last saved, and the
 * first must be committed before it for fresh figures. ProcentVechime runs them in that order,
 * asking before each.
 */
#include "vechime.h"


#include <decimal.h>
#include <pgconnection.h>
#include <pgresult.h>
#include <udm.h>
#include <dataset.h>

namespace zv::admin {

using zv::core::Company;
using zv::rtl::Decimal;

// Example: hired in October 2020, seen at March 2024: the year difference is 4, March comes before
// October, so the months are 12 - 10 + 3 = 5 and the years drop to 3. Seen at December 2024, it is
// 4 years and 12 - 10 = 2 months.
Vechime vechimeLa(int luna, int anul, QDate dataAngajarii)
{
    const int y = dataAngajarii.year(), m = dataAngajarii.month();
    Vechime v;
    v.ani = anul - y;
    if (luna < m) {
        v.luni = 12 - m + luna;
        if (v.ani > 0)
            --v.ani;
    } else {
        v.luni = luna - m;
    }
    return v;
}

QList<TransaVechime> transeVechime(const Company &company)
{
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select coalesce(dela, 0), coalesce(panala, 0), coalesce(procvech, 0) from %1 order by id")
            .arg(company.table(QStringLiteral("transev"))));
    QList<TransaVechime> transe;
    for (int i = 0; i < r.rowCount(); ++i)
        transe.append({r.text(i, 0).toInt(), r.text(i, 1).toInt(),
                       int(Decimal::fromString(r.text(i, 2)).round(0).mantissa())});
    return transe;
}

std::optional<TransaVechime> transaPentru(const QList<TransaVechime> &transe, int ani)
{
    // The upper end is exclusive: with bands 3-5 and 5-10, 5 years falls in the second. Where
    // bands overlap, the one earlier in the list wins, which for transeVechime means the lower id.
    for (const TransaVechime &t : transe)
        if (t.dela <= ani && t.panala > ani)
            return t;
    return std::nullopt;
}

VechimeCalculata calculeazaVechimea(const Company &company, const Progres &progres)
{
    zv::db::PgConnection &db = company.db();
    const QString personal = company.table(QStringLiteral("personal"));
    const zv::db::PgResult r = db.exec(
        QStringLiteral("select id, dataangajarii, trim(coalesce(nume, '') || ' ' || coalesce(prenume, ''))"
                       " from %1 order by nume, prenume, id").arg(personal));
    VechimeCalculata rezultat;
    zv::db::Transaction tx(db);
    for (int i = 0; i < r.rowCount(); ++i) {
        // A null date would reach vechimeLa as an invalid QDate, whose year and month are 0. Such
        // employees are listed by name instead, and their stored seniority stays as it was.
        if (r.isNull(i, 1)) {
            rezultat.faraDataAngajarii << r.text(i, 2);
        } else {
            const Vechime v = vechimeLa(company.luna(), company.anul(), r.value(i, 1).toDate());
            db.exec(QStringLiteral("update %1 set vechime_aa = $1, vechime_ll = $2 where id = $3").arg(personal),
                    {v.ani, v.luni, r.value(i, 0)});
            ++rezultat.actualizati;
        }
        // An empty std::function throws when called, so the default argument needs this test.
        // Employees without a hire date count as done too, and the calls come before the commit.
        if (progres)
            progres(i + 1, r.rowCount());
    }
    tx.commit();
    return rezultat;
}

std::optional<qlonglong> sporVechimeAles(const Company &company)
{
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select coalesce(idsporvechime, 0) from %1 where luna = $1 and anul = $2 order by id limit 1")
            .arg(company.table(QStringLiteral("parametri"))),
        {company.luna(), company.anul()});
    // No row for the month and a row without a chosen bonus are kept apart: ProcentVechime ends
    // silently on the first and shows a message on the second.
    if (r.rowCount() == 0)
        return std::nullopt;
    return r.text(0, 0).toLongLong();
}

int recalculeazaSporVechime(const Company &company, qlonglong idSpor, const Progres &progres)
{
    zv::db::PgConnection &db = company.db();
    const QList<TransaVechime> transe = transeVechime(company);
    const QString sporuri = company.table(QStringLiteral("persoanesporuri"));
    const zv::db::PgResult r = db.exec(
        QStringLiteral("select id, coalesce(vechime_aa, 0) from %1 order by nume, prenume, id")
            .arg(company.table(QStringLiteral("personal"))));
    int scrise = 0;
    zv::db::Transaction tx(db);
    for (int i = 0; i < r.rowCount(); ++i) {
        const std::optional<TransaVechime> t = transaPentru(transe, r.text(i, 1).toInt());
        if (t && t->procent > 0) {
            // The order matches $1 to $4 in both statements; the percentage is appended as $5.
            const QVariantList key{r.value(i, 0), company.luna(), company.anul(), idSpor};
            const zv::db::PgResult updated = db.exec(
                QStringLiteral("update %1 set procent = $5 where idpers = $1 and luna = $2 and anul = $3 and idspor = $4")
                    .arg(sporuri),
                key + QVariantList{t->procent});
            // The insert follows when the update met no row. An existing row keeps its suma, as
            // the update sets procent alone.
            if (updated.affectedRows() == 0)
                db.exec(QStringLiteral("insert into %1 (idpers, luna, anul, idspor, procent, suma)"
                                       " values ($1, $2, $3, $4, $5, 0)").arg(sporuri),
                        key + QVariantList{t->procent});
            ++scrise;
        }
        if (progres)
            progres(i + 1, r.rowCount());
    }
    tx.commit();
    return scrise;
}

bool ProcentVechime(const Company &company, const zv::core::Intrebari &intrebari, const Progres &progres)
{
    bool scris = false;
    // "Sigur?" is asked after a first yes. Refusing either question skips this stage but still
    // leads to the bonus question below.
    if (intrebari.confirmat(QStringLiteral("Calculati vechimea la toate persoanele?")) && intrebari.confirmat(QStringLiteral("Sigur?"))) {
        const VechimeCalculata v = calculeazaVechimea(company, progres);
        scris = v.actualizati > 0;
        if (!v.faraDataAngajarii.isEmpty())
            intrebari.spune(QStringLiteral("Vechimea nu s-a calculat la persoanele fara data angajarii:\n") +
                            v.faraDataAngajarii.join(QLatin1Char('\n')));
    }
    // The first stage is already committed here, so refusing doesn't undo it; scris reports it to
    // the caller.
    if (!intrebari.confirmat(QStringLiteral("Recalculati sporul de vechime la toate persoanele?")))
        return scris;
    const std::optional<qlonglong> spor = sporVechimeAles(company);
    if (!spor)
        return scris;
    if (*spor == 0) {
        intrebari.spune(QStringLiteral("Atentie! Nu ati setat sporul de vechime!!"));
        return scris;
    }
    // The recalculation must stay on the left of ||: with scris first, a true value would skip the
    // call and leave the bonuses unwritten.
    return recalculeazaSporVechime(company, *spor, progres) > 0 || scris;
}

namespace rules {

// A data set that is already open is left alone, so it keeps its current row.
void deschideTranseVechime(Tdm &dm)
{
    for (zv::data::DataSet *d : {static_cast<zv::data::DataSet *>(&dm.tVechime), static_cast<zv::data::DataSet *>(&dm.tSporuri)})
        if (!d->isActive())
            d->open();
}

// An open query keeps the rows it fetched, so it is closed first to see bands saved since.
void redeschideVechimeMaxima(Tdm &dm)
{
    dm.qmax.close();
    dm.qmax.open();
}

} // namespace rules

} // namespace zv::admin
