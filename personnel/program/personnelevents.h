#pragma once

#include <company.h>
#include <formhooks.h>
#include <employees.h>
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

/// What the personnel events need of the personnel forms: which form is in front, and the few
/// controls they update. The forms (or a test) implement it; every default does nothing. The
/// forms of the other subsystems are reached through the data module's FormHooks.
class FormContext {
public:
    virtual ~FormContext() = default;
    /// The class name of the form that has the focus (`TfPersonal`, ...); empty for none.
    virtual QString activeForm() const { return {}; }
    /// The actions menu's edit box shows `marca`.
    virtual void showMarcaInMenu(const QString & /*marca*/) {}
    /// The personal-data form shows the employee's photo (a null image for none).
    virtual void showPhoto(const QImage & /*photo*/) {}
    /// The sections editor shows "impozitare cu 10%".
    virtual void showTax10(bool /*visible*/) {}
};

/// The personnel events of the data module's datasets: defaults of new rows, personnel numbers,
/// filling empty columns after a save, the follow-ups of the current employee (which reach the
/// timesheet, sick-leave and meal-ticket forms through `hooks`), the section cascade and note
/// lines, the calculation bases, card accounts and deduction types. The events of the pay rows
/// and of the later subsystems' datasets are the data module's own (`zv::core::DataModuleEvents`).
/// The datasets are found by name among the children of the data module; a dataset that is
/// missing gets no handler.
class PersonnelEvents {
public:
    /// `company` gives the open company (nothing while none is open); `forms` and `hooks` (the
    /// data module's) must outlive this.
    PersonnelEvents(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company, FormContext &forms,
                    zv::core::FormHooks &hooks);
    /// Unbinds the handlers it bound, from the datasets still there.
    ~PersonnelEvents();
    PersonnelEvents(const PersonnelEvents &) = delete;
    PersonnelEvents &operator=(const PersonnelEvents &) = delete;

    /// Binds every handler to its dataset's event.
    void attach();

    // The handlers, callable directly as forms do from their show or activation.
    void tPersonalAfterInsert();
    void tPersonalBeforePost();
    void tPersonalAfterPost();
    void tPersonalAfterCancel();
    void tPersonalAfterScroll();
    void tSectiiAfterScroll();
    void tSectiiAfterInsert();
    void tSectiiAfterCancel();
    void tSectiiAfterPost();
    void tSectiiBeforeDelete();
    void tBazeSporuriAfterScroll();
    void qPersoaneConturiAfterScroll();
    void tRetineriAfterPost();

    const NewSectionMark &newSectionMark() const { return m_newSection; }

private:
    /// The named dataset of the data module, or null. Optional: the events serve whatever part
    /// of the datasets a module has (each handler skips the steps whose datasets are missing).
    zv::data::DataSet *ds(const char *name) const;
    bool active(const char *form) const;
    void setDefaults(zv::data::DataSet &dataSet, const QVariantMap &values);
    void reopen(const char *query, std::initializer_list<std::pair<const char *, QVariant>> params);

    QObject &m_dm;
    QList<QPair<QPointer<zv::data::DataSet>, std::function<void(zv::data::DataSet &)> zv::data::DataSet::*>> m_bound;
    std::function<std::optional<zv::core::Company>()> m_company;
    FormContext &m_forms;
    zv::core::FormHooks &m_hooks;
    NewSectionMark m_newSection;
    QString m_proposedMarca;
    /// Held from the save of a new employee until it ends (saved, or the row left).
    PersonnelNumbersLock m_numbersLock;
};

} // namespace zv::personnel
