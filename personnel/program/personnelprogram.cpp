/*
 * Builds the personnel forms of the running program and connects them with the dataset events, the
 * data module and each other. The constructor binds the events at once, while createForms comes
 * later, when there is a main window to own the forms. Until then the form context has no controls
 * to update and its calls do nothing. The forms receive their services as functions that read the
 * data module or the program's members at the moment of the call, so a company, month or picker
 * set later is still seen.
 */
#include "personnelprogram.h"

#include <forms/tfepersonal.h>
#include <forms/tfmeniupersonal.h>

#include <programpaths.h>
#include <forms/payrolleditors.h>
#include <forms/tfactualizarelocuri.h>
#include <forms/tfaratapersoana.h>
#include <forms/tfcatacor.h>
#include <forms/tffisasalariat.h>
#include <forms/tfcontbancar.h>
#include <forms/tfpersonal.h>
#include <forms/tfschimbasectia.h>

#include <define.h>
#include <loadbackground.h>
#include <lookdialog.h>
#include <ledbanner.h>
#include <udm.h>
#include <uextra_dm.h>
#include <uselsectie.h>

#include <dataset.h>
#include <dberror.h>
#include <messageboxes.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include <stdexcept>

namespace zv::personnel {

using namespace zv::core;

QString ProgramFormContext::formName(const QObject *form)
{
    if (!form)
        return {};
    // In zv::personnel::TfPersonal the last separator is at position 13, so the name is taken from
    // position 15. The class name comes from Qt's meta object: a form class without Q_OBJECT would
    // report its base class and match no rule written for its own name.
    const QString name = QString::fromLatin1(form->metaObject()->className());
    const qsizetype colon = name.lastIndexOf(QLatin1String("::"));
    return colon < 0 ? name : name.mid(colon + 2);
}

QString ProgramFormContext::activeForm() const
{
    // The order matters: a name set by hand wins over the windows, and a modal dialog over the
    // window beneath it. The data module's answer is used when the application has no active
    // window, for instance while another program has the focus.
    if (!showing.isEmpty())
        return showing;
    if (QWidget *modal = QApplication::activeModalWidget())
        return formName(modal);
    if (QWidget *window = QApplication::activeWindow())
        return formName(window);
    return m_dm ? m_dm->activeForm() : QString();
}

void ProgramFormContext::showMarcaInMenu(const QString &marca)
{
    // The pointer is null before the forms exist and becomes null again when the edit box is
    // deleted with its owner.
    if (menuMarca)
        menuMarca->setText(marca);
}

void ProgramFormContext::showPhoto(const QImage &image)
{
    // A null image sets an empty pixmap, which clears the picture of the employee shown before.
    if (photo)
        photo->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

void ProgramFormContext::showTax10(bool visible)
{
    if (onTax10)
        onTax10(visible);
}

PersonnelProgram::PersonnelProgram(Tdm &dm, Textra_dm &extra) : m_dm(dm), m_extra(extra), m_context(&dm)
{
    // The form in front, as the events of every subsystem see it.
    dm.formHooks.activeForm = [this] { return m_context.activeForm(); };
    // The events keep a reference to m_context, which is declared before m_events and so is
    // destroyed after them.
    m_events = std::make_unique<PersonnelEvents>(dm, [this] { return m_dm.company(); }, m_context, dm.formHooks);
    m_events->attach();
}

PersonnelProgram::~PersonnelProgram()
{
    Tdm *dm = &m_dm;
    // The hook set in the constructor captures this object, and the data module outlives it. The
    // replacement captures only the data module's pointer and answers with what the module itself
    // was told.
    dm->formHooks.activeForm = [dm] { return dm->activeForm(); };
}

void PersonnelProgram::createForms(QWidget *owner)
{
    // The personnel menu stands for the whole set of forms: once it exists, nothing is built
    // again.
    if (m_menu)
        return;
    auto banner = [](const QString &caption) { zv::widgets::showInBanner(caption); };
    auto actionsShown = [this] { return m_actions && m_actions->isVisible(); };
    auto company = [this] { return m_dm.company(); };

    TfPersonalServices services;
    services.company = company;
    services.isValidCnp = IsValidFiscalCode;
    services.actionsMenuShown = actionsShown;
    services.tolvina = [this] { return m_dm.tolvina; };
    // A job function or health fund typed that is in no list: its editor adds it.
    const auto warn = [](const QString &text) { zv::ui::showMessage(text); };
    auto *functions = new TfFunctii(m_dm, company, warn, owner);
    m_functii = functions;
    auto *funds = new TfCaseSanatate(m_dm, company, warn, owner);
    // A picker already set from outside is kept; the nomenclature's own editor is only the
    // fallback.
    if (!selecteazaFunctie)
        selecteazaFunctie = [functions](const QString &t) { return functions->Selecteaza(t); };
    if (!selecteazaCasa)
        selecteazaCasa = [funds](const QString &t) { return funds->Selecteaza(t); };
    // The service calls through the member instead of copying it, so a picker set after the forms
    // were made still takes effect. With no picker the typed text comes back unchanged.
    services.selecteazaFunctie = [this](const QString &t) { return selecteazaFunctie ? selecteazaFunctie(t) : t; };
    services.selecteazaGrila = [this](const QString &t) { return selecteazaGrila ? selecteazaGrila(t) : t; };
    services.selecteazaCasa = [this](const QString &t) { return selecteazaCasa ? selecteazaCasa(t) : t; };
    m_cataCor = new TfCataCor(m_dm, owner);
    m_cataCor->programFolder = zv::rtl::defaultsFolder();
    services.cautaCor = [this] { m_cataCor->exec(); };
    services.banner = banner;
    m_record = new TfPersonal(m_dm, &m_extra, services, owner);
    m_transfer = new TfSchimbaSectia(m_dm, company, actionsShown, owner);

    m_cv = new TfCV(m_dm, owner);
    // a locality typed that is in no row: the localities editor adds it
    m_localitati = new TfActualizareLocalitati(m_dm, company, warn, owner);
    m_cv->selecteazaLocalitate = [this](const QString &text) { return m_localitati->Selecteaza(text); };
    m_context.photo = m_cv->poza;
    // The follow-up steps are chosen by the form in front, and this form may not be in front yet
    // when it asks for them. Its name is put in showing for the one call and cleared afterwards,
    // so that the real windows decide again.
    m_cv->followEmployee = [this] {
        m_context.showing = QStringLiteral("TfCV");
        m_events->tPersonalAfterScroll();
        m_context.showing.clear();
    };

    m_actions = new TfMeniuPersonal(m_dm, owner);
    m_context.menuMarca = m_actions->Edit1;
    m_actions->employeeRecord = m_record;
    m_actions->banner = banner;
    // Month and year are read when asked for, so the menu follows a change of the working month.
    m_actions->workMonth = [this] { return std::pair<int, int>{m_dm.luna, m_dm.anul}; };
    m_actions->drepturi = [this] {
        return DrepturiUtilizator{m_dm.dreptAdministrare, m_dm.dreptSalarizare, m_dm.dreptPersonal, m_dm.dreptGuest};
    };
    m_actions->transfer = [this] { return m_transfer->exec(); };
    // The month's bonuses, incentives and other rights; the timesheet has the meal tickets
    // recomputed on their confirmation.
    m_prime = new TfPrime(m_dm, m_extra, owner);
    m_stimulente = new TfStimulente(m_dm, owner);
    m_alteDrepturi = new TfAlteDrepturi(m_dm, owner);
    m_oreSporuri = new TfOreSporuri(m_dm, owner);
    // The entries are keyed by the texts of this list and picked by position, so changing the
    // order of the list would attach these forms to other actions.
    const QStringList actions = TfMeniuPersonal::actions();
    m_actions->open.insert(actions[1], [this] { m_cv->execOnEmployee(); });
    m_actions->open.insert(actions[5], [this] { m_prime->execOnEmployee(); });
    m_actions->open.insert(actions[6], [this] { m_alteDrepturi->execOnEmployee(); });
    // the pay entitlements; a bank typed that is in no list: the bank's editor adds it (the
    // wiring gives the hook)
    m_drepturi = new TfPersonalDrepturiBanesti(m_dm, owner);
    m_actions->open.insert(actions[2], [this] { m_drepturi->execOnEmployee(); });
    // "Pontaj" and "Avans" come with the timesheet's and the payroll's wiring
    // "Detalii salariat": the read-only employee file; the personnel menu's "Fisa personal": the
    // income and record cards
    m_employeeFile = new TfArataPersoana(m_dm, company, owner);
    m_actions->details = [this] { m_employeeFile->exec(); };
    m_cards = new TfFisaSalariat(m_dm, company, owner);

    m_menu = new TfEPersonal(m_dm, owner);
    m_menu->programFolder = zv::rtl::dataFolder(); // where the photo's passing copy is written
    m_menu->banner = banner;
    m_menu->pickSection = [this]() -> std::optional<qlonglong> {
        // No section is returned when the dialog is absent, is not accepted, or leaves tSectii
        // without rows. Otherwise the choice is read from the current row of tSectii, not from the
        // dialog.
        if (!fSelSectie || fSelSectie->exec() != QDialog::Accepted || m_dm.tSectii.isEmpty())
            return std::nullopt;
        return m_dm.tSectii[QStringLiteral("id")].asLargeInt();
    };
    m_menu->loadBackground = [this](QLabel *image) {
        try {
            LoadBackground(m_dm, image);
        } catch (const zv::db::DbError &) {
            image->clear();  // no picture: the plain window
        }
    };
    m_menu->actionsMenu = [this] { m_actions->exec(); };
    m_menu->open.insert(MenuTarget::PersonalData, [this] { m_cv->exec(); });
    m_menu->open.insert(MenuTarget::EmployeeFile, [this] { m_cards->exec(); });
    m_menu->open.insert(MenuTarget::Transfers, [this] { m_transfer->exec(); });
    // the certificates, decisions, amendments and staffing tables come with the documents' wiring
}

int PersonnelProgram::showEmployeesOfSection(qlonglong sectionId)
{
    // Before createForms there is no record form and the result is 0. The qualified name is needed
    // because this method hides the free function of the same name.
    return m_record ? zv::personnel::showEmployeesOfSection(*m_record, m_dm, sectionId) : 0;
}

} // namespace zv::personnel
