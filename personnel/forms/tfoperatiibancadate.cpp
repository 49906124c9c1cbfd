/*
 * Runs a menu of painted buttons leading to the nomenclature editors, the employee record and the
 * bulk raise. The constructor creates the buttons and the editors this dialog owns; each show then
 * refreshes captions and enabled states for the current company's salary type. A click goes
 * through `press`, which finds the key in `m_layout`, to `open`, which tests the user's rights and
 * picks the route by target. `m_layout` and `buttons` run in parallel, so an index must mean the
 * same button in both.
 */
#include "tfoperatiibancadate.h"

#include "tfactualizarelocuri.h"

#include "nomenclatureeditors.h"
#include "payrolleditors.h"
#include <reported.h>
#include "tfbazecalcul.h"
#include "tfselsporuri.h"
#include "tforganizare.h"

#include <bulkraise.h>
#include <deschiderepersonal.h>
#include <lookup.h>
#include <nomenclatures.h>
#include <vextorbutton.h>

#include <dataset.h>
#include <messageboxes.h>

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::personnel {

using namespace zv::core;

using zv::data::DataSet;

// The editors are children of this dialog, which deletes them; `forms` only points at them. They
// are built once and reused at each opening.
TfOperatiiBancaDate::TfOperatiiBancaDate(QObject &dataModule, NomenclatureMenuServices services, QWidget *parent)
    : QDialog(parent), m_dm(dataModule), m_services(std::move(services))
{
    setObjectName(QStringLiteral("fOperatiiBancaDate"));
    setWindowTitle(QStringLiteral("Liste Aplicatie"));
    setWindowState(Qt::WindowMaximized);
    showModal = [](QDialog &form) { return form.exec(); };

    img = new QLabel(this);
    img->setObjectName(QStringLiteral("img"));
    img->setScaledContents(true);
    img->installEventFilter(this);
    auto *top = new QFrame(this);
    auto *bottom = new QFrame(this);
    for (QFrame *shape : {top, bottom})
        shape->setFrameShape(QFrame::HLine);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addWidget(top);
    layout->addStretch();
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(bottom);

    // Type 0 serves only to create the buttons; `activate` replaces this layout with the one for
    // the company when the menu is shown.
    m_layout = nomenclatureMenuButtons(0);
    for (int i = 0; i < m_layout.size(); ++i) {
        const MenuButton &b = m_layout[i];
        auto *vb = new zv::controls::VextorButton(this);
        vb->setObjectName(b.name);
        vb->SetFirstCaption(QString(b.key));
        vb->SetCaption(b.caption);
        vb->SetActionList(this);
        vb->setMinimumSize(220, 60);
        // Three buttons to a row: index 7 lands in row 2, column 1, counting from 0.
        grid->addWidget(vb, i / 3, i % 3);
        // The key is copied because `b` refers into `m_layout`, which `activate` replaces; a click
        // looks the key up in the layout of that moment.
        const QChar key = b.key;
        connect(vb, &zv::controls::VextorButton::clicked, this, [this, key] { zv::core::reported([this, key] { press(key); }); });
        buttons.append(vb);
    }

    auto *action1 = new QAction(this);
    action1->setObjectName(QStringLiteral("Action1"));
    action1->setShortcut(Qt::Key_F11);
    addAction(action1);
    connect(action1, &QAction::triggered, this, [this] { zv::core::reported([this] { Action1Execute(); }); });

    // The company is fetched anew at each call instead of being stored, and an unset service
    // counts as no company.
    const std::function<std::optional<Company>()> company = [this]() -> std::optional<Company> {
        return m_services.company ? m_services.company() : std::nullopt;
    };
    const auto warn = m_services.warn ? m_services.warn : [](const QString &text) { zv::ui::showMessage(text); };
    fActualizareSectii = new TfActualizareSectii(dataModule, company, warn, this);
    fActualizareSporuri = new TfActualizareSporuri(dataModule, company, warn, this);
    fActualizareRetineriForm = new TfActualizareRetineriForm(dataModule, company, warn, this);
    fActualizareOperatii = new TfActualizareOperatii(dataModule, company, warn, this);
    fSelSporuri = new TfSelSporuri(dataModule, [this](const QString &text) { return fActualizareSporuri->Selecteaza(text); }, this);
    fBazeCalcul = new TfBazeCalcul(dataModule, company, warn, this);
    fActualizareSporuri->selecteazaBaza = [this](const QString &text) { return fBazeCalcul->Selecteaza(text); };
    forms[MenuTarget::Sections] = fActualizareSectii;
    forms[MenuTarget::BonusTypes] = fActualizareSporuri;
    forms[MenuTarget::DeductionTypes] = fActualizareRetineriForm;
    forms[MenuTarget::PieceWorkOperations] = fActualizareOperatii;
    forms[MenuTarget::BonusBases] = fBazeCalcul;
    fOrganizare = new TfOrganizare(dataModule, company, this);
    forms[MenuTarget::Organisation] = fOrganizare;
    fActualizarePuncteLucru = new TfActualizarePuncteLucru(dataModule, company, warn, this);
    // The callback reads `fActualizarePuncteLucru` when it runs, not when it is set, so the forms
    // can refer to each other whatever the order of their creation.
    fActualizareSectii->selecteazaPunctLucru = [this](const QString &text) {
        return fActualizarePuncteLucru->Selecteaza(text);
    };
    forms[MenuTarget::WorkPoints] = fActualizarePuncteLucru;
}

// Gives null for a key the layout does not have.
zv::controls::VextorButton *TfOperatiiBancaDate::button(QChar key) const
{
    for (int i = 0; i < m_layout.size(); ++i)
        if (m_layout[i].key == key)
            return buttons[i];
    return nullptr;
}

void TfOperatiiBancaDate::writeCaption()
{
    if (m_services.banner)
        m_services.banner(windowTitle());
}

// Without a company the type stays 0. Captions and enabled states are refreshed by index, so
// `nomenclatureMenuButtons` must return the same keys in the same order for every type, and no
// more of them than were built for type 0.
void TfOperatiiBancaDate::activate()
{
    writeCaption();
    int type = 0;
    if (m_services.company)
        if (const std::optional<Company> c = m_services.company())
            type = salaryType(*c);
    m_layout = nomenclatureMenuButtons(type);
    for (int i = 0; i < m_layout.size(); ++i) {
        buttons[i]->SetCaption(m_layout[i].caption);
        buttons[i]->setEnabled(m_layout[i].enabled);
    }
}

void TfOperatiiBancaDate::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    activate();
}

void TfOperatiiBancaDate::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The picture is in no layout, so it is sized by hand; `lower` keeps it behind the buttons,
    // where it cannot cover them or take their clicks.
    img->setGeometry(rect());
    img->lower();
    if (m_services.loadBackground)
        m_services.loadBackground(img);
}

void TfOperatiiBancaDate::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(event);
    writeCaption();
}

bool TfOperatiiBancaDate::eventFilter(QObject *watched, QEvent *event)
{
    // Pressing any mouse button on the picture does what F11 does. Clicks on the painted buttons
    // go to those buttons and do not pass here.
    if (watched == img && event->type() == QEvent::MouseButtonPress) {
        zv::core::reported([this] { Action1Execute(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfOperatiiBancaDate::Action1Execute()
{
    if (m_services.employeeActions)
        m_services.employeeActions();
}

void TfOperatiiBancaDate::press(QChar key)
{
    for (const MenuButton &b : m_layout)
        if (b.key == key) {
            // A disabled entry is ignored here too, so a direct call of `press` cannot open what
            // the menu shows as disabled.
            if (b.enabled)
                open(b);
            return;
        }
}

int TfOperatiiBancaDate::exec(MenuTarget target)
{
    const auto it = forms.find(target);
    // 0 equals QDialog::Rejected, so a target without a form looks to the caller like a cancelled
    // one.
    return it != forms.end() && it->second ? showModal(*it->second) : 0;
}

// `show` has to be modal, because the filter is removed as soon as it returns. On Cancel it does
// not run, yet `tPersonal` still ends unfiltered.
void TfOperatiiBancaDate::forOneSection(const std::function<void()> &show)
{
    DataSet &employees = zv::core::dataSet(m_dm, QStringLiteral("tPersonal"));
    const std::optional<qlonglong> section = m_services.selectSection ? m_services.selectSection() : std::nullopt;
    if (section) {
        employees.setFilter(sectionFilter(*section));
        employees.setFiltered(true);
        show();
    }
    employees.setFiltered(false);
    employees.setFilter(QString());
}

void TfOperatiiBancaDate::open(const MenuButton &b)
{
    // An unset rights service is taken as lacking the right.
    const QString refusal = menuRefusal(b, m_services.dreptSalarizare && m_services.dreptSalarizare());
    if (!refusal.isEmpty()) {
        zv::ui::showMessage(refusal);
        return;
    }
    switch (b.target) {
    case MenuTarget::Employees:
        forOneSection([this] {
            if (m_services.employeeRecord)
                m_services.employeeRecord();
        });
        break;
    case MenuTarget::BonusTypes:
        exec(b.target);
        // The table is reopened once the editor closes, whatever its result.
        rules::deschide(zv::core::dataSet(m_dm, QStringLiteral("tSporuri")), rules::Deschidere::DinNou);
        break;
    case MenuTarget::BonusBases:
        // The bases form follows only if the selection dialog was accepted: 1 is
        // QDialog::Accepted.
        if (showModal(*fSelSporuri) == 1)
            exec(b.target);
        break;
    case MenuTarget::BulkRaise:
        bulkRaise();
        break;
    default:
        if (b.forOneSection)
            forOneSection([this, &b] { exec(b.target); });
        else
            exec(b.target);
        break;
    }
}

void TfOperatiiBancaDate::bulkRaise()
{
    const std::optional<Company> c = m_services.company ? m_services.company() : std::nullopt;
    if (!c)
        return;
    DataSet *employees = &zv::core::dataSet(m_dm, QStringLiteral("tPersonal"));
    RaiseSteps steps;
    steps.confirm = [](const QString &question) {
        zv::ui::Message m;
        m.type = zv::ui::MsgType::Warning;
        m.title = QStringLiteral("ATENTIE!");
        m.text = question;
        m.buttons = zv::ui::Ok | zv::ui::Cancel;
        return zv::ui::messageBoxes().show(m) == zv::ui::Answer::Ok;
    };
    steps.chooseSections = m_services.chooseSections;
    // The filter must be on before the check-list opens, since that list works on `tPersonal` as
    // it stands. It comes off before the choice is returned, so the next section starts from an
    // unfiltered table. Without a picker the step counts as cancelled and the table is not
    // touched.
    steps.chooseEmployees = [this, employees](qlonglong section) -> std::optional<QList<qlonglong>> {
        if (!m_services.chooseEmployees)
            return std::nullopt;
        employees->setFilter(sectionFilter(section));
        employees->setFiltered(true);
        std::optional<QList<qlonglong>> chosen = m_services.chooseEmployees();
        employees->setFiltered(false);
        employees->setFilter(QString());
        return chosen;
    };
    steps.message = [](const QString &text) { zv::ui::showMessage(text); };
    runBulkRaise(*c, steps);
}

} // namespace zv::personnel
