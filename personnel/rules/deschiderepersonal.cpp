/*
 * Turns a form's choice of employee, month, section or department into parameters on a dataset and
 * opens it. Most functions close the dataset first, then set the parameters, then open it, so the
 * rows come from the new values. The lists of the employee file and of the composed functions have
 * their statements built by the rules of the employee file and record; here they are only run.
 */
#include "deschiderepersonal.h"

#include "employeefile.h"
#include "employeerecord.h"

#include <company.h>
#include <dataset.h>
#include <pgconnection.h>

namespace zv::personnel::rules {

using zv::data::DataSet;
using zv::data::Query;

void deschide(DataSet &d, Deschidere cum)
{
    switch (cum) {
    case Deschidere::DacaEInchis:
        break;
    case Deschidere::DinNou:
        d.close();
        break;
    case Deschidere::DinNouDacaEDeschis:
        // A dataset that nobody has opened yet is not read just for a refresh.
        if (!d.isActive())
            return;
        d.close();
        break;
    }
    d.open();
}

void deschideRandurilePersoanei(Query &q, const CererePersoanaLuna &c)
{
    if (c.dinNou)
        q.close();
    q.setParam(QStringLiteral("idpers"), c.idpers);
    q.setParam(QStringLiteral("luna"), c.luna);
    q.setParam(QStringLiteral("anul"), c.anul);
    q.open();
}

namespace {

void redeschideCu(Query &q, const QString &param, const QVariant &value)
{
    // Closing comes first so that open() runs the statement with the new value instead of keeping
    // the rows of the previous one.
    q.close();
    q.setParam(param, value);
    q.open();
}

} // namespace

void deschideNotelePersoanei(Query &q, const QVariant &idpers) { redeschideCu(q, QStringLiteral("idpers"), idpers); }

void deschideStudiile(Query &studii, const QVariant &idpers) { redeschideCu(studii, QStringLiteral("id"), idpers); }

void deschideCalcululPersoanei(Query &calcul, const QVariant &idpers)
{
    redeschideCu(calcul, QStringLiteral("idpers"), idpers);
}

void deschideSporurileLibere(Query &q, const CerereSporuriLibere &c)
{
    q.close();
    q.setParam(QStringLiteral("idbaza"), c.idbaza);
    q.setParam(QStringLiteral("idspor"), c.idspor);
    q.open();
}

void deschideSalarizareaSectiei(DataSet &q, const QVariant &idsectie)
{
    q.close();
    // A plain table has no parameters, so for one the section is ignored and it is only read
    // again.
    if (auto *query = dynamic_cast<Query *>(&q))
        query->setParam(QStringLiteral("idsectie"), idsectie);
    q.open();
}

void deschideCompartimenteleSectiei(Query &q, const QVariant &idsectie)
{
    redeschideCu(q, QStringLiteral("idsectie"), idsectie);
}

void deschideFormatiileCompartimentului(Query &q, const QVariant &idcompartiment)
{
    redeschideCu(q, QStringLiteral("idcompartiment"), idcompartiment);
}

void deschideFunctiileCompuse(Query &list, const zv::core::Company &company)
{
    list.close();
    // The schema name becomes part of the statement's text, where no parameter can stand, so it
    // must be quoted before it is passed.
    list.setSql(composedFunctionListSql(company.db().quoteIdentifier(company.schema())));
    list.open();
}

void deschideListeleFisei(const ListeleFisei &liste, const zv::core::Company &company, qlonglong idpers)
{
    // These two are not closed first (dinNou is false), while the three lists below are closed by
    // their interogare functions before their statements change.
    for (Query *q : {liste.sporuri, liste.conturi})
        if (q)
            deschideRandurilePersoanei(*q, {idpers, company.luna(), company.anul(), false});
    if (liste.coasigurati) {
        interogareCoasigurati(*liste.coasigurati, company, idpers);
        liste.coasigurati->open();
    }
    if (liste.certificate) {
        interogareCertificate(*liste.certificate, company, idpers);
        liste.certificate->open();
    }
    if (liste.concediiOdihna) {
        interogareConcediiOdihna(*liste.concediiOdihna, company, idpers);
        liste.concediiOdihna->open();
    }
}

} // namespace zv::personnel::rules
