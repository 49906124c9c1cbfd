/*
 * Keeps the personnel data consistent while the user moves through, adds, saves and deletes rows:
 * attach puts the handlers into the event slots of the data module's datasets, and the destructor
 * empties those slots again. An employee row passes from insert, where defaults and a proposed
 * number are set, through the save, where the number is renewed under a lock, to a post or cancel
 * that releases the lock. Scrolling to another employee runs the follow-up steps that suit the
 * form in front. The handlers look their datasets up by name at each call and quietly skip work
 * whose dataset or open company is missing.
 */
#include "personnelevents.h"

#include <employeerecord.h>
#include <lookup.h>
#include <employees.h>
#include <nomenclatures.h>
#include <payrows.h>
#include <photo.h>
#include <sections.h>

#include <dataset.h>
#include <dberror.h>

namespace zv::personnel {

using namespace zv::core;

using zv::data::DataSet;
using zv::data::LocateOption;

PersonnelEvents::PersonnelEvents(QObject &dataModule, std::function<std::optional<Company>()> company,
                                 FormContext &forms, zv::core::FormHooks &hooks)
    : m_dm(dataModule), m_company(std::move(company)), m_forms(forms), m_hooks(hooks)
{
}

PersonnelEvents::~PersonnelEvents()
{
    // The bound handlers capture this object, so a slot left filled would call into a destroyed
    // one. A dataset already deleted has a null QPointer and is passed over.
    for (const auto &[dataSet, event] : m_bound)
        if (dataSet)
            (dataSet.data()->*event) = nullptr;
}

DataSet *PersonnelEvents::ds(const char *name) const
{
    return zv::core::optionalDataSet(m_dm, QString::fromLatin1(name));
}

bool PersonnelEvents::active(const char *form) const
{
    return m_forms.activeForm() == QLatin1String(form);
}

void PersonnelEvents::attach()
{
    // Each slot holds one function, so binding replaces whatever handler was there before. The
    // pair is remembered so that the destructor can empty exactly this slot.
    auto bind = [this](const char *name, DataSet::Event DataSet::*event, void (PersonnelEvents::*handler)()) {
        if (DataSet *d = ds(name)) {
            d->*event = [this, handler](DataSet &) { (this->*handler)(); };
            m_bound.append({d, event});
        }
    };
    bind("tPersonal", &DataSet::afterInsert, &PersonnelEvents::tPersonalAfterInsert);
    bind("tPersonal", &DataSet::beforePost, &PersonnelEvents::tPersonalBeforePost);
    bind("tPersonal", &DataSet::afterPost, &PersonnelEvents::tPersonalAfterPost);
    bind("tPersonal", &DataSet::afterCancel, &PersonnelEvents::tPersonalAfterCancel);
    bind("tPersonal", &DataSet::afterScroll, &PersonnelEvents::tPersonalAfterScroll);
    bind("tSectii", &DataSet::afterScroll, &PersonnelEvents::tSectiiAfterScroll);
    bind("tSectii", &DataSet::afterInsert, &PersonnelEvents::tSectiiAfterInsert);
    bind("tSectii", &DataSet::afterCancel, &PersonnelEvents::tSectiiAfterCancel);
    bind("tSectii", &DataSet::afterPost, &PersonnelEvents::tSectiiAfterPost);
    bind("tSectii", &DataSet::beforeDelete, &PersonnelEvents::tSectiiBeforeDelete);
    bind("tBazeSporuri", &DataSet::afterScroll, &PersonnelEvents::tBazeSporuriAfterScroll);
    bind("tTipAct", &DataSet::afterScroll, &PersonnelEvents::tBazeSporuriAfterScroll);
    bind("qPersoaneConturi", &DataSet::afterScroll, &PersonnelEvents::qPersoaneConturiAfterScroll);
    bind("tRetineri", &DataSet::afterPost, &PersonnelEvents::tRetineriAfterPost);

    // New rows of the nomenclatures and details get their defaults; the co-insured of a
    // social-aid beneficiary get none.
    for (const char *name : {"tSporuri", "tRetineri", "tRec", "tCaseAsigurari", "tConcediiMedicale", "tFunctii",
                             "tPersonalRecrutat", "tCoasigurati", "tAjutor"}) {
        // The dataset's name is captured with the handler because it selects the default values
        // when a row is inserted, long after this loop has ended.
        if (DataSet *d = ds(name)) {
            const QString dataset = QString::fromLatin1(name);
            d->afterInsert = [this, dataset](DataSet &self) { setDefaults(self, insertDefaults(dataset)); };
            m_bound.append({d, &DataSet::afterInsert});
        }
    }
}

void PersonnelEvents::setDefaults(DataSet &dataSet, const QVariantMap &values)
{
    // A default whose column the dataset does not have is skipped, so one set of defaults can
    // serve tables with fewer columns.
    for (auto it = values.begin(); it != values.end(); ++it)
        if (zv::data::Field *f = dataSet.findField(it.key()))
            f->setValue(it.value());
}

// --- employees ---------------------------------------------------------------------------------

void PersonnelEvents::tPersonalAfterInsert()
{
    DataSet *p = ds("tPersonal");
    if (!p)
        return;
    // Stays 0 when tParametrii is missing, closed or empty, or has no such column.
    int tipsalarizare = 0; // the working month's row, where the company opening left it
    if (DataSet *par = ds("tParametrii"); par && par->isActive() && !par->isEmpty())
        if (zv::data::Field *f = par->findField(QStringLiteral("tipsalarizare")))
            tipsalarizare = f->asInteger();
    setDefaults(*p, newEmployeeDefaults(tipsalarizare));
    // Cleared before the early return below: a number proposed for an earlier row must not be
    // taken for this row's proposal when it is saved.
    m_proposedMarca.clear();
    const std::optional<Company> company = m_company();
    if (!company || !numbersNewEmployees())
        return;
    try {
        m_proposedMarca = nextMarca(*company);
    } catch (const zv::db::DbError &) {
        m_proposedMarca.clear();  // the user types the number
    }
    // The number is remembered as well as shown, so that the save can tell an untouched proposal
    // from a number the user typed.
    if (!m_proposedMarca.isEmpty() && p->findField(QStringLiteral("marca")))
        (*p)[QStringLiteral("marca")].setValue(m_proposedMarca);
}

void PersonnelEvents::tPersonalBeforePost()
{
    DataSet *p = ds("tPersonal");
    if (!p)
        return;
    // On the forms that pick the section from the list, the current row of tSectii decides the
    // employee's section, replacing the value already in the row.
    if (takesSectionFromList(m_forms.activeForm()))
        if (DataSet *s = ds("tSectii"); s && s->isActive() && !s->isEmpty())
            (*p)[QStringLiteral("idsectie")].setValue((*s)[QStringLiteral("id")].value());
    // A new employee is saved while the personnel numbers are locked, until the save ends: a
    // number proposed when the row was made may have been given to someone else meanwhile, so
    // it is taken afresh under the lock; the unique number index refuses a typed one that collides.
    const std::optional<Company> company = m_company();
    // Only a new row goes on to the lock; saving changes to an existing employee keeps its number
    // and locks nothing.
    if (!company || p->state() != zv::data::DataSetState::Insert)
        return;
    // The lock must be taken before the number is read again, or another user could receive the
    // same number between the two steps.
    m_numbersLock.hold(*company);
    // With 120 proposed and 120 still in the row, a fresh number is asked for, and 121 replaces it
    // if 120 has been used meanwhile. With 500 typed over it the texts differ and 500 is kept. An
    // empty answer leaves the proposal in place.
    if (!m_proposedMarca.isEmpty() && (*p)[QStringLiteral("marca")].asString() == m_proposedMarca) {
        const QString fresh = nextMarca(*company);
        if (!fresh.isEmpty())
            (*p)[QStringLiteral("marca")].setValue(fresh);
    }
}

void PersonnelEvents::tPersonalAfterCancel()
{
    // This also runs when an edit, or a new row that was never posted, is cancelled; in those
    // cases the lock was not taken by this row.
    m_numbersLock.release();
}

void PersonnelEvents::tPersonalAfterPost()
{
    // Released before the checks below, so that no early return leaves the numbers locked for the
    // other users.
    m_numbersLock.release();
    m_proposedMarca.clear();
    DataSet *p = ds("tPersonal");
    const std::optional<Company> company = m_company();
    if (!p || !company || (*p)[QStringLiteral("id")].isNull())
        return;
    // Runs after the save of an edited employee as well as of a new one, and needs the id, which
    // is why a row without one returned above.
    fillEmployeeEmptyColumns(*company, (*p)[QStringLiteral("id")].asLargeInt());
}

void PersonnelEvents::reopen(const char *query, std::initializer_list<std::pair<const char *, QVariant>> params)
{
    // A name that is missing, or that belongs to a dataset which is not a query, gives null here
    // and the call does nothing.
    auto *q = qobject_cast<zv::data::Query *>(ds(query));
    if (!q)
        return;
    // Closed before the parameters change, so that the open below runs the query with the new
    // values and not over the previous employee's rows.
    q->close();
    for (const auto &[name, value] : params)
        q->setParam(QString::fromLatin1(name), value);
    q->open();
}

void PersonnelEvents::tPersonalAfterScroll()
{
    DataSet *p = ds("tPersonal");
    const std::optional<Company> company = m_company();
    if (!p || !company || p->isEmpty())
        return;
    const QVariant id = (*p)[QStringLiteral("id")].value();
    // The form in front decides which steps run, and they run in the order of the list. A form
    // that wants the steps of its own name must therefore already be the active one when this is
    // called.
    for (EmployeeFollowUp step : employeeFollowUps(m_forms.activeForm(), m_hooks.isSickLeaveFormShown())) {
        switch (step) {
        case EmployeeFollowUp::ReopenDecisions:
            reopen("qDecizii", {{"id", id}});
            break;
        case EmployeeFollowUp::ReopenAmendments:
            reopen("qActe_aditionale", {{"id", id}});
            break;
        case EmployeeFollowUp::FollowInRecord:
            if (DataSet *cor = ds("tCor"); cor && cor->isActive())
                cor->locate(QStringLiteral("cod"), (*p)[QStringLiteral("cor")].value(), LocateOption::CaseInsensitive);
            // The co-insured are narrowed to this employee: id 57 gives the filter idpers = '57'.
            if (DataSet *c = ds("tCoasigurati")) {
                c->setFilter(QStringLiteral("idpers = '%1'").arg(id.toString()));
                c->setFiltered(true);
            }
            // The pay row is looked for only while the employee is being edited, so merely
            // browsing the records creates none here.
            if (p->state() == zv::data::DataSetState::Edit && !id.isNull() && !findPayRow(*company, id.toLongLong()))
                ensureCurrentPayRow(m_dm, *company);
            break;
        case EmployeeFollowUp::SickLeaveTotals:
            m_hooks.callSickLeaveTotals();
            break;
        case EmployeeFollowUp::ReopenPieceWork:
            // Days 1 to 31 span the whole working month whatever its length.
            reopen("qAcordOperatie",
                   {{"idpers", id}, {"luna", company->luna()}, {"anul", company->anul()}, {"ziua1", 1}, {"ziua2", 31}});
            break;
        case EmployeeFollowUp::EnsurePayRow:
            ensureCurrentPayRow(m_dm, *company);
            break;
        case EmployeeFollowUp::EnsureBaseRow:
            // When the row exists, this locate already moves tBazaCm to it and nothing more is
            // needed; the body runs only when the employee has no row there.
            if (DataSet *b = ds("tBazaCm"); b && b->isActive() && !id.isNull()
                                            && !b->locate(QStringLiteral("idpers"), id.toString(), LocateOption::CaseInsensitive)) {
                ensureBaseRow(*company, id.toLongLong());
                // The row was added outside the open dataset, so it is refreshed first; without
                // that the second locate could not find the new row.
                b->refresh();
                b->locate(QStringLiteral("idpers"), id.toString(), LocateOption::CaseInsensitive);
            }
            break;
        case EmployeeFollowUp::ReopenEducationAndPhoto:
            reopen("studii", {{"id", id}});
            // Without a photo column a null image is passed, so the previous employee's picture
            // does not stay on the form.
            m_forms.showPhoto(p->findField(QStringLiteral("poza")) ? decodePhoto((*p)[QStringLiteral("poza")].asString())
                                                                    : QImage());
            break;
        case EmployeeFollowUp::ReloadMealTickets:
            // The pay row is sought by employee, month and year together, for example 57, 3 and
            // 2024. The meal tickets are reloaded only when it is found, since the hook needs that
            // row's own id.
            if (DataSet *s = ds("tSalarizare"); s && s->isActive() && !id.isNull()
                && s->locate(QStringLiteral("idpers;luna;anul"), {id, company->luna(), company->anul()},
                             LocateOption::CaseInsensitive))
                m_hooks.callReloadMealTickets((*s)[QStringLiteral("id")].asLargeInt());
            break;
        case EmployeeFollowUp::ReopenCardAccounts:
            reopen("qPersoaneConturi", {{"idpers", id}, {"luna", company->luna()}, {"anul", company->anul()}});
            break;
        case EmployeeFollowUp::ShowMarcaInMenu:
            m_forms.showMarcaInMenu((*p)[QStringLiteral("marca")].asString());
            break;
        }
    }
}

// --- sections ----------------------------------------------------------------------------------

void PersonnelEvents::tSectiiAfterScroll()
{
    DataSet *s = ds("tSectii");
    if (s && !s->isEmpty() && active("TfActualizareSectii"))
        m_forms.showTax10(tax10Visible((*s)[QStringLiteral("tip")].asInteger()));
}

void PersonnelEvents::tSectiiAfterInsert() { m_newSection.inserted(); }
void PersonnelEvents::tSectiiAfterCancel() { m_newSection.cancelled(); }

void PersonnelEvents::tSectiiAfterPost()
{
    DataSet *s = ds("tSectii");
    const std::optional<Company> company = m_company();
    // The mark separates the save of a new section from the save of an edited one, as both arrive
    // here. It is asked first, so it hears of each save even when the company is missing.
    if (!m_newSection.saved() || !s || !company)
        return;
    // The note lines are written outside tNote, which is refreshed only if at least one was added.
    if (addSectionNoteLines(*company, (*s)[QStringLiteral("id")].asLargeInt()) > 0)
        if (DataSet *n = ds("tNote"); n && n->isActive())
            n->refresh();
}

void PersonnelEvents::tSectiiBeforeDelete()
{
    DataSet *s = ds("tSectii");
    const std::optional<Company> company = m_company();
    // Done before the delete because the current row can still give the section's id; afterwards
    // the cursor would stand on another row.
    if (s && company && !s->isEmpty())
        deleteSection(*company, (*s)[QStringLiteral("id")].asLargeInt());
}

// --- nomenclatures and details -----------------------------------------------------------------

void PersonnelEvents::tBazeSporuriAfterScroll()
{
    if (!active("TfBazeCalcul"))
        return;
    DataSet *b = ds("tBazeSporuri");
    DataSet *sp = ds("tSporuri");
    if (!b || b->isEmpty())
        return;
    const QVariant base = (*b)[QStringLiteral("id")].value();
    // Without a current row in tSporuri the second parameter is a null value, and the query is
    // reopened all the same. For base 4 the query gets idbaza 4 and the links below are filtered
    // by idBaza = '4'.
    reopen("qSporuri", {{"idbaza", base}, {"idspor", sp && !sp->isEmpty() ? (*sp)[QStringLiteral("id")].value() : QVariant()}});
    if (DataSet *links = ds("tBazeLaSporuri")) {
        links->setFilter(QStringLiteral("idBaza = '%1'").arg(base.toString()));
        links->setFiltered(true);
    }
}

void PersonnelEvents::qPersoaneConturiAfterScroll()
{
    DataSet *q = ds("qPersoaneConturi");
    DataSet *t = ds("tConturiLaBanci");
    // Keeps tConturiLaBanci on the row with the same id as the query's current row, so both show
    // one account on the card transfer form.
    if (active("TfTransferPeCard") && q && t && t->isActive() && !q->isEmpty())
        t->locate(QStringLiteral("id"), (*q)[QStringLiteral("id")].asString(), LocateOption::CaseInsensitive);
}

void PersonnelEvents::tRetineriAfterPost()
{
    const std::optional<Company> company = m_company();
    if (!company)
        return;
    // The obligations change in the database first; an open tObligatii is then refreshed to show
    // the result.
    removeAdvanceObligations(*company);
    if (DataSet *o = ds("tObligatii"); o && o->isActive())
        o->refresh();
}

} // namespace zv::personnel
