#include "udmevents.h"

namespace zv::core {

using zv::data::DataSet;
using zv::data::LocateOption;

DataModuleEvents::DataModuleEvents(QObject &dataModule, FormHooks &hooks, std::function<std::optional<Company>()> company)
    : m_dm(dataModule), m_hooks(hooks), m_company(std::move(company))
{
}

DataModuleEvents::~DataModuleEvents()
{
    for (const auto &[dataSet, event] : m_bound)
        if (dataSet)
            (dataSet.data()->*event) = {};
}

DataSet *DataModuleEvents::ds(const char *name) const
{
    return m_dm.findChild<DataSet *>(QString::fromLatin1(name));
}

void DataModuleEvents::attach()
{
    auto bind = [this](const char *name, DataSet::Event DataSet::*event, void (DataModuleEvents::*handler)()) {
        if (DataSet *d = ds(name)) {
            d->*event = [this, handler](DataSet &) { (this->*handler)(); };
            m_bound.append({d, event});
        }
    };
    bind("qTichete", &DataSet::afterInsert, &DataModuleEvents::qTicheteAfterInsert);
    bind("td100", &DataSet::afterScroll, &DataModuleEvents::td100AfterScroll);
    bind("tdda", &DataSet::afterScroll, &DataModuleEvents::tddaAfterScroll);
}

void DataModuleEvents::qTicheteAfterInsert()
{
    DataSet *t = ds("qTichete");
    DataSet *s = ds("tSalarizare");
    if (t && s && s->isActive() && !s->isEmpty())
        (*t)[QStringLiteral("idsalarizare")].setValue((*s)[QStringLiteral("id")].value());
}

void DataModuleEvents::td100AfterScroll()
{
    DataSet *d = ds("td100");
    if (m_hooks.front() != QLatin1String("Tfd100") || !d || d->isEmpty())
        return;
    const QString rand = (*d)[QStringLiteral("rand")].asString().trimmed();
    m_hooks.callEnableDeductibleAmount(rand == u"02" || rand == u"04" || rand == u"06");
}

void DataModuleEvents::tddaAfterScroll()
{
    DataSet *d = ds("tdda");
    DataSet *s = ds("tsdda");
    const std::optional<Company> company = m_company();
    if (m_hooks.front() == QLatin1String("Tfdda") && d && s && company && !d->isEmpty() && s->isActive())
        s->locate(QStringLiteral("luna;anul;idpers"), {company->luna(), company->anul(), (*d)[QStringLiteral("id")].value()},
                  LocateOption::CaseInsensitive);
}

} // namespace zv::core
