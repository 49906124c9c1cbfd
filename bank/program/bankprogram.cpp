/*
 * Creates the dialogs of the bank and meal-ticket menus and connects them to the rest of the
 * program. The forms receive their outside needs as callbacks: section and employee choice, report
 * preview, folder choice, banner and confirmation. createForms builds these callbacks and shares
 * several between the two menus. The callbacks capture `this` and read the member forms and tables
 * when they run, so the BankProgram object must outlive their use.
 */
#include "bankprogram.h"

#include <carduri.h>
#include <fisierebanca.h>
#include <savefolders.h>

#include <programpaths.h>
#include <qrlistatichete.h>
#include <qrtransferlabanca.h>
#include <tfcarduri.h>
#include <tfcarelabanca.h>
#include <tfcetransfera.h>
#include <tftichete.h>
#include <tfticheteecran.h>

#include <asteptati.h>
#include <checklist.h>
#include <uceresalariat.h>
#include <define.h>
#include <loadbackground.h>
#include <formhelpers.h>
#include <forms/payrolleditors.h>
#include <forms/tfprocentspor.h>
#include <forms/tftransferpecard.h>
#include <lookdialog.h>
#include <uceresectii.h>
#include <uselsectie.h>
#include <uvextorpreview.h>

#include <udm.h>

#include <messageboxes.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>

namespace zv::bank {

// Both pointers stay null until createForms sets them, so users have to test them first, as
// ArataCarduri does.
TfCarduri *fCarduri = nullptr;
TfTicheteEcran *fTicheteEcran = nullptr;

// Gives 0 when the form does not exist yet, the same value as QDialog::Rejected.
int ArataCarduri()
{
    return fCarduri ? fCarduri->exec() : 0;
}

BankProgram::BankProgram(Tdm &dm) : m_dm(dm) {}

TfCarduri *BankProgram::carduri() const { return m_carduri; }
zv::personnel::TfActualizareBanciForm *BankProgram::banci() const { return m_banci; }

// Runs its body once: a set m_carduri makes later calls return at once, whatever owner they pass.
void BankProgram::createForms(QWidget *owner)
{
    if (m_carduri)
        return;
    const auto company = [this] { return m_dm.company(); };
    QList<zv::core::ListItem> formate;
    for (const FormatBanca &f : FormateBanca())
        formate.append({f.denumire, f.numar});
    m_banci = new zv::personnel::TfActualizareBanciForm(m_dm, company, [](const QString &t) { zv::ui::showMessage(t); },
                                                         std::move(formate), owner);
    // Must be created before m_transferPeCard, which receives this pointer in its constructor.
    m_sume = new zv::personnel::TfProcentSpor(m_dm, [this] { return m_dm.tParametrii[QStringLiteral("tipsalarizare")].asInteger(); },
                                             owner);
    m_transferPeCard = new zv::personnel::TfTransferPeCard(m_dm, company, m_sume, owner);

    m_ceTransfera = new TfCeTransfera(m_dm, owner);
    // The section check list: item k is the k-th section whose type is not 0, in table order.
    const auto cereSectii = [this]() -> std::optional<QList<qlonglong>> {
        // An empty optional means that no choice was made, through a missing dialog or a cancel.
        // An accepted dialog returns a list, which is a different answer even if nothing was
        // ticked.
        if (!fCereSectii)
            return std::nullopt;
        // The dialog object is reused between calls, so the flag is reset before each showing.
        fCereSectii->toateSectiile = false;
        if (fCereSectii->exec() != QDialog::Accepted)
            return std::nullopt;
        return SectiiBifate(m_dm.tSectii, fCereSectii->jclb->count(), [](int k) { return fCereSectii->jclb->isChecked(k); });
    };
    m_ceTransfera->cereSectii = cereSectii;

    m_careLaBanca = new TfCareLaBanca(m_dm, owner);
    // Without a preview window the request does nothing. The same test guards the ticket reports
    // below.
    m_careLaBanca->arataRaport = [](TqrTransferLaBanca &r) {
        if (fVextorPreview)
            fVextorPreview->ArataRaport(&r);
    };
    m_careLaBanca->bffd1 = [this] {
        return zv::widgets::chooseSaveFolder(m_careLaBanca, QStringLiteral("Alegeti folderul"), QStringLiteral("banca"));
    };
    m_careLaBanca->sabloane = QDir(zv::rtl::defaultsFolder()).filePath(QStringLiteral("Data"));

    CarduriServices services;
    services.banner = [](const QString &text) { zv::widgets::showInBanner(text); };
    services.loadBackground = [this](QLabel *image) {
        // Without a background picture the menu keeps its plain face.
        try {
            // Only exceptions derived from std::exception are absorbed here; others pass on to the
            // caller.
            LoadBackground(m_dm, image);
        } catch (const std::exception &) {
        }
    };
    const auto selectSection = [this]() -> std::optional<qlonglong> {
        // The tests run from left to right, so the dialog is shown before the table is checked for
        // rows. The answer is the id of the row on which tSectii stands once the dialog is
        // accepted.
        if (!fSelSectie || fSelSectie->exec() != QDialog::Accepted || m_dm.tSectii.isEmpty())
            return std::nullopt;
        return m_dm.tSectii[QStringLiteral("id")].asLargeInt();
    };
    services.selectSection = selectSection;
    services.open[0] = [this] { m_banci->exec(); };
    services.open[1] = [this] { m_ceTransfera->exec(); };
    services.open[2] = [this] { m_transferPeCard->exec(); };
    services.open[3] = [this] { m_careLaBanca->exec(); };
    // Copied before `services` is moved into the form, because the meal-ticket services below need
    // both callbacks again.
    const auto banner = services.banner;
    const auto loadBackground = services.loadBackground;
    m_carduri = new TfCarduri(m_dm, std::move(services), owner);
    fCarduri = m_carduri;

    // The meal tickets.
    m_serii = new TfSerii(owner);
    m_tichete = new TfTichete(m_dm, owner);
    TicheteEcranServices t;
    t.banner = banner;
    t.loadBackground = loadBackground;
    t.cereSectii = cereSectii;
    t.cerePersoane = [this]() -> std::optional<QList<qlonglong>> {
        if (!fCereSalariat)
            return std::nullopt;
        // Reset before each showing, like the flag of the section dialog.
        fCereSalariat->dinDeclaratie = false;
        if (fCereSalariat->exec() != QDialog::Accepted)
            return std::nullopt;
        QList<qlonglong> checked;
        zv::data::Table &employees = m_dm.tPersonal;
        int item = 0;
        // Walks the table in step with the check list, so item and row correspond by position, not
        // by id. With an empty check list k is -1 and nobody is selected. The walk leaves
        // tPersonal at its end.
        for (employees.first(); !employees.eof(); employees.next(), ++item) {
            const int k = std::min(item, fCereSalariat->jclb->count() - 1);
            if (k >= 0 && fCereSalariat->jclb->isChecked(k))
                checked << employees[QStringLiteral("id")].asLargeInt();
        }
        return checked;
    };
    t.selectSection = selectSection;
    // `dela` and `panala` serve both ways: they fill the dialog and are overwritten only after Ok,
    // so a cancel leaves the caller's values unchanged.
    t.cereSerii = [this](QString &dela, QString &panala) {
        m_serii->dela->setText(dela);
        m_serii->panala->setText(panala);
        if (m_serii->exec() != TfSerii::mrOk)
            return false;
        dela = m_serii->dela->text();
        panala = m_serii->panala->text();
        return true;
    };
    t.confirma = [](const QString &q) { return zv::core::atentie(q, zv::ui::Ok | zv::ui::Cancel) == zv::ui::Answer::Ok; };
    t.asteapta = [](bool on) {
        if (on)
            zv::controls::fAsteptati()->showNow();
        else
            zv::controls::fAsteptati()->close();
    };
    t.serii = [this] {
        // The section is read when the dialog opens, so it is the current row of tSectii at that
        // moment.
        m_tichete->idsectie = m_dm.tSectii[QStringLiteral("id")].asLargeInt();
        m_tichete->exec();
    };
    t.arataLista = [](TqrListaTichete &r) {
        if (fVextorPreview)
            fVextorPreview->ArataRaport(&r);
    };
    t.arataRaport = [](zv::report::Report &r) {
        if (fVextorPreview)
            fVextorPreview->ArataRaport(&r);
    };
    // Comes last because `t` is moved into the form; callbacks have to be assigned above this
    // line.
    m_ticheteEcran = new TfTicheteEcran(m_dm, std::move(t), owner);
    fTicheteEcran = m_ticheteEcran;
}

} // namespace zv::bank
