/*
 * Creates the timesheet, piece-work and sick-leave windows under one owner and connects them to
 * each other, to the personnel windows and to the data module. The constructor installs hooks that
 * look the windows up only when called, and `createForms` makes the windows later. The windows
 * share the data module's datasets, so code that moves or filters `tPersonal` uses a local object
 * whose destructor puts it back on every way out.
 */
#include "timesheetprogram.h"

#include <tfacord.h>
#include <tfesalonareco.h>
#include <tfpontajsalarizare.h>
#include <tfselacord.h>

#include <reported.h>
#include <forms/tfmeniupersonal.h>
#include <pay/tfprime.h>
#include <pay/tforesporuri.h>
#include <programparts.h>
#include <menus.h>
#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>
#include <messageboxes.h>
#include <uvextorpreview.h>

#include <listarestagiu.h>
#include <tfmeniuprezenta.h>
#include <tfpontajprezenta.h>
#include <tfbaze.h>
#include <tfcertificatinitial.h>
#include <tfconcediimedicale.h>
#include <tfselcoduriboli.h>

#include <QListWidget>

namespace zv::timesheet {

TimesheetProgram::TimesheetProgram(Tdm &dm, Textra_dm &extra) : m_dm(dm), m_extra(extra)
{
    // The hook may run before `createForms` or after the owner has deleted the window; `m_pontaj`
    // is then null and the call does nothing.
    dm.formHooks.sickLeaveTotals = [this] {
        if (m_pontaj)
            m_pontaj->TotalConcediiMedicale();
    };
    dm.formHooks.showNormHours = [this](bool visible) {
        if (m_pontaj)
            m_pontaj->showNormHours(visible);
    };
    dm.formHooks.sickLeaveFormShown = [] { return fConcediiMedicale && fConcediiMedicale->esteAfisata; };
    dm.formHooks.cardAmountsStale = [](const QString &message) { zv::ui::showMessage(message); };
}

// The hooks capture this object, so they are emptied before it goes. The data module must
// therefore outlive it.
TimesheetProgram::~TimesheetProgram()
{
    m_dm.formHooks.sickLeaveTotals = {};
    m_dm.formHooks.showNormHours = {};
    m_dm.formHooks.sickLeaveFormShown = {};
    m_dm.formHooks.cardAmountsStale = {};
}

void TimesheetProgram::createForms(QWidget *owner, const zv::core::ProgramParts &parts)
{
    // The timesheet window stands for the whole set. As a `QPointer` it turns null when its owner
    // deletes it, and a later call then makes the set again.
    if (m_pontaj)
        return;
    // the personnel file's windows, made first
    const QPointer<zv::personnel::TfOreSporuri> hours = parts.form<zv::personnel::TfOreSporuri>(QStringLiteral("fOreSporuri"), owner);
    m_pontaj = new TfPontajSalarizare(m_dm, m_extra, owner);
    // The hours window is captured as a `QPointer` by value: if it was not offered or has been
    // deleted, the callback does nothing.
    m_pontaj->oreSporuri = [hours] {
        if (hours)
            hours->execBrowsing();
    };
    // Comes before the callback below, which opens `fConcediiMedicale` through its global.
    createSickLeaveForms(owner);
    // An attendance window that already exists is reused. The menu below takes it by reference, so
    // it has to exist by then.
    if (!fPontajPrezenta)
        fPontajPrezenta = new TfPontajPrezenta(m_dm, m_extra, owner);
    m_meniuPrezenta = new TfMeniuPrezenta(m_dm, m_extra, *fPontajPrezenta, owner);
    m_pontaj->concediuMedical = [] { return fConcediiMedicale->exec(); };
    m_esalonare = new TfEsalonareCo(m_dm, owner);
    // The day value is handed over before `exec`, so the window has it from the moment it opens.
    m_pontaj->esalonareCo = [this](qint64 valoareZi) {
        m_esalonare->valoareZi = valoareZi;
        m_esalonare->exec();
    };
    m_acord = new TfAcord(m_dm, owner);
    m_selAcord = new TfSelAcord(m_dm, owner);
    m_acord->fisaIndividuala = [this] { m_selAcord->exec(); };
    // bonuses and other rights confirmed: the row's meal tickets recomputed
    for (zv::personnel::FereastraSalarizare *w :
         {static_cast<zv::personnel::FereastraSalarizare *>(parts.form<zv::personnel::TfPrime>(QStringLiteral("fPrime"), owner)),
          static_cast<zv::personnel::FereastraSalarizare *>(parts.form<zv::personnel::TfAlteDrepturi>(QStringLiteral("fAlteDrepturi"), owner))})
        if (w)
            w->dupaConfirmare = [this] { m_pontaj->CalculTichete(); };
    // Without an actions menu nothing is added, and `pontajSalariat` remains callable directly.
    if (auto *actions = parts.form<zv::personnel::TfMeniuPersonal>(QStringLiteral("fMeniuPersonal"), owner))
        actions->open.insert(QStringLiteral("&Pontaj"), [this] { pontajSalariat(); });
}

void TimesheetProgram::createSickLeaveForms(QWidget *owner)
{
    // the forms reached through their globals, which are cleared when the owner deletes them
    if (!fSelCoduriBoli) {
        // Made only while the global is null. The handler clears the global on destruction, so the
        // next call creates a new picker instead of using a dangling pointer.
        fSelCoduriBoli = new TfSelCoduriBoli(m_dm, owner);
        QObject::connect(fSelCoduriBoli, &QObject::destroyed, [] { fSelCoduriBoli = nullptr; });
    }
    if (!fCertificatInitial) {
        fCertificatInitial = new TfCertificatInitial(m_dm, owner);
        QObject::connect(fCertificatInitial, &QObject::destroyed, [] { fCertificatInitial = nullptr; });
    }
    if (!fConcediiMedicale)
        fConcediiMedicale = new TfConcediiMedicale(m_dm, owner);
    m_bazaCm = new TfBazaCm(m_dm, owner);
    m_bazaCo = new TfBazaCo(m_dm, owner);
    // The typed pointer is kept for the callback below, which needs the list `lb`; the member
    // knows the window only as a `QDialog`.
    auto *selLuna = new TfSelectezaluna(owner);
    m_selLuna = selLuna;
    // the certificate's base link: the base of the certificate's employee, editing at once
    fConcediiMedicale->bazaCalcul = [this] {
        zv::data::DataSet &p = m_dm.tPersonal;
        zv::data::DataSet &c = m_dm.tConcediiMedicale;
        if (!m_bazaCm || !p.isActive() || !c.isActive() || c.isEmpty())
            return;
        // Remembers the employee `tPersonal` stands on. With an empty table the value stays
        // invalid and there is no record to return to.
        const QVariant back = p.isEmpty() ? QVariant() : p[QStringLiteral("id")].value();
        // Undoes the excursion when the callback ends, by return or by exception: the editor
        // leaves its certificate mode and `tPersonal` goes back. The locate runs through
        // `reported`, because an exception escaping a destructor would end the program.
        struct Return {
            zv::data::DataSet &p;
            QVariant id;
            TfBazaCm &w;
            ~Return()
            {
                w.dinConcedii = false;
                if (id.isValid())
                    zv::core::reported([this] { p.locate(QStringLiteral("id"), id); });
            }
        } restore{p, back, *m_bazaCm};
        // The certificate's employee may be absent from `tPersonal`, for instance while it is
        // filtered; the editor is then not opened.
        if (!p.locate(QStringLiteral("id"), c[QStringLiteral("idpers")].value()))
            return;
        m_bazaCm->execDinConcedii();
    };
    m_bazaCm->listeazaStagiu = [this, selLuna] {
        const std::optional<zv::core::Company> company = m_dm.company();
        if (!company)
            return;
        StagiuServices services;
        // Returns the zero-based position in `items`. Accepting at once gives 0, since the first
        // entry is preselected; cancelling, or accepting an empty list where no row can be
        // current, gives no month.
        services.chooseMonth = [selLuna](const QStringList &items) -> std::optional<int> {
            selLuna->lb->clear();
            selLuna->lb->addItems(items);
            selLuna->lb->setCurrentRow(0);
            if (selLuna->exec() != QDialog::Accepted || selLuna->lb->currentRow() < 0)
                return std::nullopt;
            return selLuna->lb->currentRow();
        };
        services.show = [](TqrStagiuCotizare &report) {
            if (fVextorPreview)
                fVextorPreview->ArataRaport(&report);
        };
        // The name in the open `tMonitor` record comes first; the one in `firma` serves when that
        // dataset is closed or empty.
        services.numefirma = m_dm.tMonitor.isActive() && !m_dm.tMonitor.isEmpty()
                                 ? m_dm.tMonitor[QStringLiteral("numefirma")].asString()
                                 : m_dm.firma.numefirma;
        services.monthNames = m_dm.numeLuni;
        listeazaStagiuCotizare(*company, m_dm.tConcediiMedicale, services);
    };
}

TfMeniuPrezenta *TimesheetProgram::meniuPrezenta() const
{
    return m_meniuPrezenta;
}

TfBazaCm *TimesheetProgram::bazaCm() const
{
    return m_bazaCm;
}

TfBazaCo *TimesheetProgram::bazaCo() const
{
    return m_bazaCo;
}

// Like the other getters, gives null again once the owner has deleted the window.
TfPontajSalarizare *TimesheetProgram::pontaj() const
{
    return m_pontaj;
}

TfAcord *TimesheetProgram::acord() const
{
    return m_acord;
}

void TimesheetProgram::operatiiAcord(qlonglong sectionId)
{
    zv::data::DataSet &p = m_dm.tPersonal;
    if (!m_acord || !p.isActive())
        return;
    // Created before the filter is set, so a failure while filtering or in the window also removes
    // it. It clears the filter altogether and does not bring back an earlier one.
    struct Unfilter {
        zv::data::DataSet &p;
        ~Unfilter()
        {
            zv::core::reported([this] {
                p.setFiltered(false);
                p.setFilter(QString());
            });
        }
    } unfilter{p};
    // Section 7 gives `idsectie = '7'`.
    p.setFilter(QStringLiteral("idsectie = '%1'").arg(sectionId));
    p.setFiltered(true);
    m_acord->execBrowsing();
}

void TimesheetProgram::pontajSalariat()
{
    zv::data::DataSet &p = m_dm.tPersonal;
    if (!m_pontaj || !p.isActive() || p.isEmpty())
        return;
    // Copied now, because the work below can move `tPersonal` and these fields would then belong
    // to another employee.
    const QVariant id = p[QStringLiteral("id")].value();
    const QVariant section = p[QStringLiteral("idsectie")].value();
    struct Return {
        zv::data::DataSet &p;
        QVariant id;
        ~Return()
        {
            zv::core::reported([this] { p.locate(QStringLiteral("id"), id); });
        }
    } back{p, id};
    if (m_dm.tSectii.isActive())
        m_dm.tSectii.locate(QStringLiteral("id"), section);
    zv::data::DataSet &q = m_dm.qSalarizare;
    // Closed first so that reopening reads the rows of the new section.
    q.close();
    m_dm.qSalarizare.setParam(QStringLiteral("idsectie"), section);
    q.open();
    // An employee without a pay row in the loaded data gets a message and no window. On success
    // the locate leaves the query on his row, the one `edit` and the window then work on.
    if (!q.locate(QStringLiteral("idpers"), id)) {
        zv::ui::showMessage(zv::personnel::noPayRowMessage(p[QStringLiteral("nume")].asString(), p[QStringLiteral("prenume")].asString(),
                                                           m_dm.luna, m_dm.anul));
        return;
    }
    q.edit();
    m_pontaj->TotalConcediiMedicale();
    m_pontaj->execOnEmployee();
}

} // namespace zv::timesheet
