/*
 * Opens and rereads the datasets behind the beneficiaries' window. The dependants' query takes its
 * id from the current row of dm.tAjutor, so that dataset must be open and on the wanted person
 * first.
 */
#include "deschidereajutorsocial.h"

#include "ajutorsocial.h"

#include <company.h>
#include <udm.h>

#include <dataset.h>

#include <optional>

namespace zv::imports::rules {

void deschideBeneficiarii(Tdm &dm)
{
    for (zv::data::DataSet *d : {static_cast<zv::data::DataSet *>(&dm.tAjutor), static_cast<zv::data::DataSet *>(&dm.tCaseAsigurari),
                                 static_cast<zv::data::DataSet *>(&dm.tCoasigurati_sociali)})
        if (!d->isActive())
            d->open();
}

bool deschideCoasiguratii(Tdm &dm)
{
    zv::data::Query &m = dm.qManevra;
    // Closed before the checks, so a false return cannot leave another person's dependants
    // showing.
    m.close();
    const std::optional<zv::core::Company> c = dm.company();
    if (!c || dm.tAjutor.isEmpty())
        return false;
    m.setSql(SqlCoasiguratiSociali(*c));
    m.setParam(QStringLiteral("idpers"), dm.tAjutor[QStringLiteral("id")].value());
    m.open();
    return true;
}

void redeschideBeneficiarii(Tdm &dm)
{
    dm.tAjutor.close();
    dm.tAjutor.open();
}

} // namespace zv::imports::rules
