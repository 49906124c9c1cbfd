#include "timesheetprogram.h"

#include <tfacord.h>
#include <tfpontajsalarizare.h>
#include <tqrstatacord.h>

#include <forms/reported.h>
#include <program/personnelprogram.h>
#include <program/placeholderform.h>
#include <program/tfmeniupersonal.h>
#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>

namespace zv::timesheet {

TimesheetProgram::TimesheetProgram(Tdm &dm, Textra_dm &extra) : m_dm(dm), m_extra(extra)
{
    dm.formHooks.sickLeaveTotals = [this] {
        if (m_pontaj)
            m_pontaj->TotalConcediiMedicale();
    };
    dm.formHooks.showNormHours = [this](bool visible) {
        if (m_pontaj)
            m_pontaj->showNormHours(visible);
    };
}

TimesheetProgram::~TimesheetProgram()
{
    m_dm.formHooks.sickLeaveTotals = {};
    m_dm.formHooks.showNormHours = {};
}

void TimesheetProgram::createForms(QWidget *owner, zv::personnel::PersonnelProgram &personnel)
{
    if (m_pontaj)
        return;
    personnel.createForms(owner);
    m_pontaj = new TfPontajSalarizare(m_dm, m_extra, owner);
    m_pontaj->oreSporuri = [&personnel] {
        if (zv::personnel::TfOreSporuri *hours = personnel.allowanceHours())
            hours->execBrowsing();
    };
    // the certificate dialog and the leave spreading come with the sick-leave part
    auto *certificate =
        new zv::personnel::PlaceholderForm(QStringLiteral("fConcediiMedicale"), QStringLiteral("Concedii medicale"), owner);
    m_pontaj->concediuMedical = [certificate] { return certificate->exec() == QDialog::Accepted ? 1 : 2; };
    m_acord = new TfAcord(m_dm, owner);
    m_selAcord = new TfSelAcord(m_dm, owner);
    m_acord->fisaIndividuala = [this] { m_selAcord->exec(); };
    // bonuses and other rights confirmed: the row's meal tickets recomputed
    for (zv::personnel::FereastraSalarizare *w : {static_cast<zv::personnel::FereastraSalarizare *>(personnel.bonuses()),
                                                  static_cast<zv::personnel::FereastraSalarizare *>(personnel.otherRights())})
        if (w)
            w->dupaConfirmare = [this] { m_pontaj->CalculTichete(); };
    if (zv::personnel::TfMeniuPersonal *actions = personnel.actionsMenu())
        actions->open.insert(QStringLiteral("&Pontaj"), [this] { pontajSalariat(); });
}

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
    struct Unfilter {
        zv::data::DataSet &p;
        ~Unfilter()
        {
            zv::personnel::reported([this] {
                p.setFiltered(false);
                p.setFilter(QString());
            });
        }
    } unfilter{p};
    p.setFilter(QStringLiteral("idsectie = '%1'").arg(sectionId));
    p.setFiltered(true);
    m_acord->execBrowsing();
}

void TimesheetProgram::pontajSalariat()
{
    zv::data::DataSet &p = m_dm.tPersonal;
    if (!m_pontaj || !p.isActive() || p.isEmpty())
        return;
    const QVariant id = p[QStringLiteral("id")].value();
    const QVariant section = p[QStringLiteral("idsectie")].value();
    struct Return {
        zv::data::DataSet &p;
        QVariant id;
        ~Return()
        {
            zv::personnel::reported([this] { p.locate(QStringLiteral("id"), id); });
        }
    } back{p, id};
    if (m_dm.tSectii.isActive())
        m_dm.tSectii.locate(QStringLiteral("id"), section);
    zv::data::DataSet &q = m_dm.qSalarizare;
    q.close();
    m_dm.qSalarizare.setParam(QStringLiteral("idsectie"), section);
    q.open();
    if (!q.locate(QStringLiteral("idpers"), id))
        return;
    q.edit();
    m_pontaj->TotalConcediiMedicale();
    m_pontaj->execOnEmployee();
}

} // namespace zv::timesheet
