#pragma once

#include <company.h>
#include <followups.h>

#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

#include <dataset.h>

namespace zv::personnel {

/// What the dataset events need of the forms: which form is in front, and the few controls of
/// other forms they update. The forms (or a test) implement it; every default does nothing.
class FormContext {
public:
    virtual ~FormContext() = default;
    /// The class name of the form that has the focus (`TfPersonal`, ...); empty for none.
    virtual QString activeForm() const { return {}; }
    /// The sick-leave certificate form is on screen.
    virtual bool sickLeaveFormShown() const { return false; }
    /// The timesheet's sick-leave totals of the current pay row.
    virtual void sickLeaveTotals() {}
    /// The meal-ticket form shows the tickets of pay row `payRowId`.
    virtual void reloadMealTickets(qlonglong /*payRowId*/) {}
    /// The actions menu's edit box shows `marca`.
    virtual void showMarcaInMenu(const QString & /*marca*/) {}
    /// The personal-data form shows the employee's photo (a null image for none).
    virtual void showPhoto(const QImage & /*photo*/) {}
    /// The timesheet shows "Ore norma" and its edit.
    virtual void showNormHours(bool /*visible*/) {}
    /// The sections editor shows "impozitare cu 10%".
    virtual void showTax10(bool /*visible*/) {}
    /// The bonus-hours form: the employee has the current bonus type this month; its edits show.
    virtual void bonusFound(bool /*found*/) {}
    /// The form-100 editor's deductible amount is editable.
    virtual void enableDeductibleAmount(bool /*enabled*/) {}
};

/// The personnel events of the data module's datasets: defaults of new rows, personnel numbers,
/// filling empty columns after a save, the follow-ups of the current employee and pay row, the
/// section cascade and note lines. The datasets are found by name among the children of the
/// data module; a dataset that is missing gets no handler.
class PersonnelEvents {
public:
    /// `company` gives the open company (nothing while none is open); `forms` must outlive this.
    PersonnelEvents(QObject &dataModule, std::function<std::optional<Company>()> company, FormContext &forms);
    /// Unbinds the handlers it bound, from the datasets still there.
    ~PersonnelEvents();
    PersonnelEvents(const PersonnelEvents &) = delete;
    PersonnelEvents &operator=(const PersonnelEvents &) = delete;

    /// Binds every handler to its dataset's event.
    void attach();

    /// The pay row of the current employee for the working month, made when missing;
    /// `tSalarizare` ends on it (the data module's `AdaugaRandSalarizare` and its callers).
    void ensureCurrentPayRow();

    // The handlers, callable directly as forms do from their show or activation.
    void tPersonalAfterInsert();
    void tPersonalBeforePost();
    void tPersonalAfterPost();
    void tPersonalAfterScroll();
    void qSalarizareAfterScroll();
    void qSalarizareAfterPost();
    void qTicheteAfterInsert();
    void tSectiiAfterScroll();
    void tSectiiAfterInsert();
    void tSectiiAfterCancel();
    void tSectiiAfterPost();
    void tSectiiBeforeDelete();
    void tBazeSporuriAfterScroll();
    void tSporuriAfterScroll();
    void qPersoaneConturiAfterScroll();
    void tAjutorAfterScroll();
    void qNoteAfterScroll();
    void td100AfterScroll();
    void tddaAfterScroll();
    void tNoteAfterPost();
    void tRetineriAfterPost();

    const NewSectionMark &newSectionMark() const { return m_newSection; }

private:
    zv::data::DataSet *ds(const char *name) const;
    bool active(const char *form) const;
    void setDefaults(zv::data::DataSet &dataSet, const QVariantMap &values);
    bool locatePayRow(qlonglong idpers);
    void reopen(const char *query, std::initializer_list<std::pair<const char *, QVariant>> params);

    QObject &m_dm;
    QList<QPair<QPointer<zv::data::DataSet>, std::function<void(zv::data::DataSet &)> zv::data::DataSet::*>> m_bound;
    std::function<std::optional<Company>()> m_company;
    FormContext &m_forms;
    NewSectionMark m_newSection;
    QString m_proposedMarca;
};

} // namespace zv::personnel
