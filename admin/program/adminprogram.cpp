#include "adminprogram.h"

#include <bzip2.h>
#include <bzip2window.h>
#include <tfaspecttematici.h>
#include <tfinstalareaplicatie.h>
#include <tfparametrii.h>
#include <tftextstat.h>
#include <tfoperatiispeciale.h>
#include <tfzile.h>

#include <forms/payrolleditors.h>

#include <define.h>
#include <lookdialog.h>
#include <messageboxes.h>
#include <udm.h>
#include <uextra_dm.h>
#include <uselsectie.h>

#include <QApplication>
#include <QProcess>
#include <QThread>
#include <QFileDialog>
#include <QLabel>

namespace zv::admin {

namespace {

QString schemaName(const Tdm &dm)
{
    return dm.schema.endsWith(QLatin1Char('.')) ? dm.schema.chopped(1) : dm.schema;
}

} // namespace

AdminProgram::AdminProgram(Tdm &dm, Textra_dm &extra) : m_dm(dm), m_extra(extra) {}

void AdminProgram::createForms(QWidget *owner, AdminHooks hooks)
{
    if (m_menu)
        return;
    m_hooks = std::move(hooks);
    OperatiiSpecialeServices services;
    services.banner = [](const QString &text) { zv::widgets::showInBanner(text); };
    services.loadBackground = [this](QLabel *image) {
        try {
            LoadBackground(m_dm, image);
        } catch (const std::exception &) {
        }
    };
    services.administrare = [this] { return m_dm.dreptAdministrare; };
    services.employeeActions = m_hooks.employeeActions;
    m_menu = new TfOperatiiSpeciale(std::move(services), owner);

    const auto company = [this] { return m_dm.company(); };
    const auto warn = [](const QString &text) { zv::ui::showMessage(text); };
    auto *funds = new zv::personnel::TfCaseSanatate(m_dm, company, warn, owner);
    const auto at = [](char key) { return size_t(TfOperatiiSpeciale::indexOf(key)); };
    m_menu->open[at('4')] = [funds] { funds->exec(); };

    InstalareServices instalare;
    instalare.refreshPanels = m_hooks.refreshPanels;
    instalare.restart = m_hooks.restart ? m_hooks.restart : [] {
        // The new instance opens the company in its new working month.
        QApplication::processEvents();
        QCoreApplication::quit();
        QThread::msleep(100);
        QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
    };
    auto *companyData = new TfInstalareAplicatie(m_dm, std::move(instalare), owner);
    m_menu->open[at('1')] = [companyData] { companyData->exec(); };
    auto *zile = new TfZile(m_dm.tzilelucratoare, owner);
    m_menu->open[at('3')] = [zile] { zile->exec(); };
    auto *textStat = new TfTextStat(m_dm.tPersonal, m_dm.tresponsabili, m_extra.qTextStat, m_dm.tParametrii,
                                    m_dm.folder().isEmpty() ? QCoreApplication::applicationDirPath() : m_dm.folder(), owner);
    ParametriiServices parametrii;
    parametrii.selectSection = [this]() -> std::optional<qlonglong> {
        if (!fSelSectie || fSelSectie->exec() != QDialog::Accepted || m_dm.tSectii.isEmpty())
            return std::nullopt;
        return m_dm.tSectii[QStringLiteral("id")].asLargeInt();
    };
    parametrii.showSignatories = [textStat](int tipLista) {
        textStat->tipLista = tipLista;
        textStat->exec();
    };
    auto *params = new TfParametrii(m_dm, std::move(parametrii), owner);
    m_menu->open[at('2')] = [params] { params->exec(); };
    auto *aspect = new TfAspectTematici(m_dm, owner);
    m_menu->open[at('0')] = [aspect] { aspect->exec(); };
    m_menu->open[at('B')] = [this] { SalvareDate(false); };
    m_menu->open[at('C')] = [this] { restore(); };
}

BackupOutcome AdminProgram::SalvareDate(bool automat)
{
    BackupSource source;
    source.db = &m_dm.db;
    source.schema = schemaName(m_dm);
    source.idFirma = m_dm.idFirma.toLongLong();
    source.luna = m_dm.luna;
    source.anul = m_dm.anul;
    source.folder = m_dm.folder();
    QWidget *parent = m_menu;
    BackupServices services;
    services.chooseFile = [parent](const QString &proposed) -> std::optional<QString> {
        const QString f = QFileDialog::getSaveFileName(parent, QStringLiteral("Salvare baza de date"), proposed,
                                                       QStringLiteral("Arhiva Salarizare (*.dud)"), nullptr,
                                                       QFileDialog::DontConfirmOverwrite);
        if (f.isEmpty())
            return std::nullopt;
        return f.endsWith(QLatin1String(".dud"), Qt::CaseInsensitive) ? f : f + QStringLiteral(".dud");
    };
    services.banner = [](const QString &text) { zv::widgets::showInBanner(text); };
    services.processEvents = [] { QApplication::processEvents(); };
    services.setEnabled = [parent](bool on) {
        if (parent)
            parent->setEnabled(on);
    };
    services.prepareCompressor = [parent](Tbzip2 &z) {
        z.Culoare = zv::widgets::dialogLook().culoareFundal;
        auto *window = new Bzip2Window(z, parent);
        QObject::connect(&z, &QObject::destroyed, window, [window] {
            window->hide();
            window->deleteLater();
        });
    };
    const BackupOutcome outcome = zv::admin::SalvareDate(source, automat, services);
    if (m_menu)
        zv::widgets::showInBanner(m_menu->windowTitle());
    return outcome;
}

void AdminProgram::closeTables()
{
    for (const zv::core::SubstitutionRecord::Entry &e : m_dm.substitution.originaleTabele) {
        if (e.component->tag() == 2)
            continue;
        try {
            e.component->close();
        } catch (const std::exception &) {
            zv::ui::showMessage(QStringLiteral("Nu pot inchide ") + e.original.value(0));
        }
    }
}

void AdminProgram::afterRestore(const RestoredCompany &restored)
{
    m_dm.luna = restored.luna;
    m_dm.anul = restored.anul;
    m_dm.firma.luna = restored.luna;
    m_dm.firma.anul = restored.anul;
    m_dm.firma.numefirma = restored.numefirma;
    m_dm.setFebruaryForYear();
    m_dm.substitution.resubstitute(m_dm.period(), [](const QString &r) { zv::ui::showMessage(r); });
    // The month's parameters row of the restored month, for the forms that read it.
    if (m_dm.tParametrii.isActive())
        m_dm.tParametrii.locate(QStringLiteral("luna;anul"), {m_dm.luna, m_dm.anul});
    if (m_hooks.companyRestored)
        m_hooks.companyRestored(restored);
}

bool AdminProgram::restore()
{
    QWidget *parent = m_menu;
    RestoreServices services;
    services.folder = m_dm.folder();
    services.chooseFile = [parent]() -> std::optional<QString> {
        const QString f = QFileDialog::getOpenFileName(parent, QStringLiteral("Restaurare baza de date"), QString(),
                                                       QStringLiteral("Arhiva Salarizare (*.dud)"));
        return f.isEmpty() ? std::nullopt : std::optional<QString>(f);
    };
    services.setEnabled = [parent](bool on) {
        if (parent)
            parent->setEnabled(on);
    };
    services.prepareDecompressor = [parent](Tbzip2 &z) {
        z.Culoare = zv::widgets::dialogLook().culoareFundal;
        auto *window = new Bzip2Window(z, parent);
        QObject::connect(&z, &QObject::destroyed, window, [window] {
            window->hide();
            window->deleteLater();
        });
    };
    services.options.processEvents = [] { QApplication::processEvents(); };
    services.closeTables = [this] { closeTables(); };
    services.restored = [this](const RestoredCompany &r) { afterRestore(r); };
    return RestaurareDate(m_dm.db, schemaName(m_dm), m_dm.idFirma.toLongLong(), m_dm.dreptAdministrare, services);
}

} // namespace zv::admin
