/*
 * Keeps the detail datasets and the front form in step with the row the user is on. attach() puts
 * one closure per dataset event into the data module. When an event fires, its handler looks its
 * datasets up again by name, asks for the open company where it needs the month or year, and then
 * reopens queries, moves cursors or calls a form hook. Many handlers first check which form is in
 * front and leave at once for another. The bound slots are remembered so that the destructor can
 * empty them.
 */
#include "udmevents.h"

#include "lookup.h"
#include "payrows.h"

namespace zv::core {

using zv::data::DataSet;
using zv::data::LocateOption;

// Construction binds nothing; the handlers start to run only after attach(). The company function
// is stored and called again on each event that needs it, so a company opened later is seen
// without rebinding.
DataModuleEvents::DataModuleEvents(QObject &dataModule, FormHooks &hooks, std::function<std::optional<Company>()> company)
    : m_dm(dataModule), m_hooks(hooks), m_company(std::move(company))
{
}

DataModuleEvents::~DataModuleEvents()
{
    // The closures hold this object's address, so a slot left filled would call into a destroyed
    // object. The QPointer is null for a dataset deleted earlier, and that entry is skipped.
    for (const auto &[dataSet, event] : m_bound)
        if (dataSet)
            (dataSet.data()->*event) = {};
}

DataSet &DataModuleEvents::ds(const char *name) const
{
    return dataSet(m_dm, QString::fromLatin1(name));
}

bool DataModuleEvents::active(const char *form) const
{
    return m_hooks.front() == QLatin1String(form);
}

void DataModuleEvents::reopen(const char *query, std::initializer_list<std::pair<const char *, QVariant>> params)
{
    // The query is closed, given its new parameters and opened again, so the rows it shows come
    // from a run with the values passed here.
    auto &q = dataSetOf<zv::data::Query>(m_dm, QString::fromLatin1(query));
    q.close();
    for (const auto &[name, value] : params)
        q.setParam(QString::fromLatin1(name), value);
    q.open();
}

void DataModuleEvents::attach()
{
    // Handlers take no argument: the closure drops the dataset that fired, and each handler finds
    // its own by name. That lets one handler serve several datasets.
    auto bind = [this](const char *name, DataSet::Event DataSet::*event, void (DataModuleEvents::*handler)()) {
        // A module without the dataset (a test's, or one of part of the tables) gets no handler.
        if (DataSet *d = optionalDataSet(m_dm, QString::fromLatin1(name))) {
            d->*event = [this, handler](DataSet &) { (this->*handler)(); };
            m_bound.append({d, event});
        }
    };
    bind("qSalarizare", &DataSet::afterScroll, &DataModuleEvents::qSalarizareAfterScroll);
    bind("qSalarizare", &DataSet::afterPost, &DataModuleEvents::qSalarizareAfterPost);
    bind("tSporuri", &DataSet::afterScroll, &DataModuleEvents::tSporuriAfterScroll);
    bind("qTichete", &DataSet::afterInsert, &DataModuleEvents::qTicheteAfterInsert);
    bind("td100", &DataSet::afterScroll, &DataModuleEvents::td100AfterScroll);
    bind("tdda", &DataSet::afterScroll, &DataModuleEvents::tddaAfterScroll);
    bind("tAjutor", &DataSet::afterScroll, &DataModuleEvents::tAjutorAfterScroll);
    // A move in this table runs the same handler, which still takes its id from tAjutor, not from
    // the table that moved.
    bind("tCoasigurati_sociali", &DataSet::afterScroll, &DataModuleEvents::tAjutorAfterScroll);
    bind("qNote", &DataSet::afterScroll, &DataModuleEvents::qNoteAfterScroll);
    // Cancelling an edit in one of these tables repositions the note line and the obligation, but
    // only while TfNote is in front.
    for (const char *name : {"tCor", "td100", "topeuri", "td102"})
        bind(name, &DataSet::afterCancel, &DataModuleEvents::qNoteAfterScroll);
    bind("tNote", &DataSet::afterPost, &DataModuleEvents::tNoteAfterPost);
}

// --- pay rows ----------------------------------------------------------------------------------

void DataModuleEvents::qSalarizareAfterScroll()
{
    DataSet &q = ds("qSalarizare");
    const std::optional<Company> company = m_company();
    // Without a company or a pay row the detail queries keep the rows they had.
    if (!company || q.isEmpty())
        return;
    const QVariant idpers = q[QStringLiteral("idpers")].value();
    // The front form decides which steps run, and they run in list order. A list holding only
    // ReopenDeductions, for example, reopens qPersoaneRetineri and touches nothing else.
    for (PayRowFollowUp step : payRowFollowUps(m_hooks.front())) {
        switch (step) {
        case PayRowFollowUp::ReopenEntitlements:
            reopen("qPersoaneSporuri", {{"idpers", idpers}, {"luna", company->luna()}, {"anul", company->anul()}});
            reopen("qPersoaneNote", {{"idpers", idpers}});
            reopen("qPersoaneConturi", {{"idpers", idpers}, {"luna", company->luna()}, {"anul", company->anul()}});
            break;
        case PayRowFollowUp::ReopenDeductions:
            reopen("qPersoaneRetineri", {{"idpers", idpers}, {"luna", company->luna()}, {"anul", company->anul()}});
            break;
        case PayRowFollowUp::FollowInTimesheet:
            ensureCurrentPayRow(m_dm, *company);
            m_hooks.callSickLeaveTotals();
            // The test for the column comes first because a pay query may lack norma_inegala; the
            // form is then told false.
            m_hooks.callShowNormHours(q.findField(QStringLiteral("norma_inegala"))
                                      && q[QStringLiteral("norma_inegala")].asBoolean());
            break;
        }
    }
}

void DataModuleEvents::qSalarizareAfterPost()
{
    DataSet &q = ds("qSalarizare");
    const std::optional<Company> company = m_company();
    if (!company)
        return;
    // The two follow-ups are independent: a row without id_1 skips the filling of empty columns
    // but still gets the card check by idpers.
    zv::data::Field *id = q.findField(QStringLiteral("id_1"));
    if (id && !id->isNull())
        fillPayRowEmptyColumns(*company, id->asLargeInt());
    // a pay change after the card transfer: the clerk is told that the card amounts are stale
    zv::data::Field *idpers = q.findField(QStringLiteral("idpers"));
    if (idpers && !idpers->isNull()) {
        const QStringList stale = staleCardNames(*company, idpers->asLargeInt());
        if (!stale.isEmpty())
            m_hooks.callCardAmountsStale(staleCardMessage(stale));
    }
}

void DataModuleEvents::tSporuriAfterScroll()
{
    if (!active("TfPontajSalarizare") && !active("TfOreSporuri"))
        return;
    DataSet &rows = ds("tPersoaneSporuri");
    DataSet &q = ds("qSalarizare");
    DataSet &sp = ds("tSporuri");
    const std::optional<Company> company = m_company();
    // The form is told false also when no search is possible, such as with no company open or an
    // empty pay query, so a result from an earlier row does not linger.
    bool found = false;
    // The values follow the order of the key fields. Employee 12 with bonus 3 in May 2024 is
    // searched as "12", "3", 5, 2024.
    if (company && rows.isActive() && !q.isEmpty() && !sp.isEmpty())
        found = rows.locate(QStringLiteral("idpers;idspor;luna;anul"),
                            {q[QStringLiteral("idpers")].asString(), sp[QStringLiteral("id")].asString(), company->luna(),
                             company->anul()},
                            LocateOption::CaseInsensitive);
    m_hooks.callBonusFound(found);
}

// --- meal tickets, form 100, civil contracts -----------------------------------------------------

void DataModuleEvents::qTicheteAfterInsert()
{
    DataSet &t = ds("qTichete");
    DataSet &s = ds("tSalarizare");
    // With tSalarizare closed or empty the new ticket keeps its idsalarizare as it was.
    if (s.isActive() && !s.isEmpty())
        t[QStringLiteral("idsalarizare")].setValue(s[QStringLiteral("id")].value());
}

void DataModuleEvents::td100AfterScroll()
{
    if (!active("Tfd100"))
        return;
    DataSet &d = ds("td100");
    if (d.isEmpty())
        return;
    // Trimming lets a padded "02 " match, while "2" or "03" disables the amount.
    const QString rand = d[QStringLiteral("rand")].asString().trimmed();
    m_hooks.callEnableDeductibleAmount(rand == u"02" || rand == u"04" || rand == u"06");
}

void DataModuleEvents::tddaAfterScroll()
{
    if (!active("Tfdda"))
        return;
    DataSet &d = ds("tdda");
    DataSet &s = ds("tsdda");
    const std::optional<Company> company = m_company();
    // The contract's id is matched against idpers in tsdda, together with the company's month and
    // year.
    if (company && !d.isEmpty() && s.isActive())
        s.locate(QStringLiteral("luna;anul;idpers"), {company->luna(), company->anul(), d[QStringLiteral("id")].value()},
                 LocateOption::CaseInsensitive);
}

// --- social aid --------------------------------------------------------------------------------

void DataModuleEvents::tAjutorAfterScroll()
{
    const bool statement = active("TfStatSocial");
    const bool aid = active("TfAjutorSocial");
    if (!statement && !aid)
        return;
    DataSet &a = ds("tAjutor");
    const std::optional<Company> company = m_company();
    if (!company || a.isEmpty())
        return;
    const QVariant id = a[QStringLiteral("id")].value();
    if (statement)
        if (DataSet &st = ds("tStat"); st.isActive()) {
            // The refresh comes before the search, so the beneficiary is looked for among the
            // reread rows.
            st.refresh();
            st.locate(QStringLiteral("idpers;luna;anul"), {id, company->luna(), company->anul()},
                      LocateOption::CaseInsensitive);
        }
    if (aid) {
        auto &m = dataSetOf<zv::data::Query>(m_dm, QStringLiteral("qManevra"));
        m.close();
        // The table name depends on the company and cannot be a bound parameter, so it is put into
        // the text; the id is bound afterwards, once the text that names it is set.
        m.setSql(QStringLiteral("select * from %1 where idpers = :idpers order by nume, prenume")
                     .arg(company->table(QStringLiteral("coasigurati_sociali"))));
        m.setParam(QStringLiteral("idpers"), id);
        m.open();
    }
}

// --- accounting notes --------------------------------------------------------------------------

void DataModuleEvents::qNoteAfterScroll()
{
    if (!active("TfNote"))
        return;
    DataSet &q = ds("qNote");
    DataSet &n = ds("tNote");
    DataSet &o = ds("tObligatii");
    if (q.isEmpty() || !n.isActive())
        return;
    // The search below starts from a known row, not from wherever the previous line left the
    // cursor.
    n.first();
    if (o.isActive())
        o.locate(QStringLiteral("id"), q[QStringLiteral("id_oblig")].asString(), LocateOption::CaseInsensitive);
    // Both columns must match: a note with the same id in another section is not taken.
    n.locate(QStringLiteral("id;id_sectie"), {q[QStringLiteral("id")].value(), q[QStringLiteral("id_sectie")].value()},
             LocateOption::CaseInsensitive);
}

void DataModuleEvents::tNoteAfterPost()
{
    // No form is checked here, so a saved note refreshes the list whichever form is in front,
    // provided the list is open.
    if (DataSet &q = ds("qNote"); q.isActive())
        q.refresh();
}

} // namespace zv::core
