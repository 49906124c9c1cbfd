#include "bankprogram.h"

#include <qrtransferlabanca.h>
#include <tfcarduri.h>
#include <tfcarelabanca.h>
#include <tfcetransfera.h>

#include <checklist.h>
#include <define.h>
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

namespace zv::bank {

TfCarduri *fCarduri = nullptr;

int ArataCarduri()
{
    return fCarduri ? fCarduri->exec() : 0;
}

BankProgram::BankProgram(Tdm &dm) : m_dm(dm) {}

TfCarduri *BankProgram::carduri() const { return m_carduri; }
TfCeTransfera *BankProgram::ceTransfera() const { return m_ceTransfera; }
TfCareLaBanca *BankProgram::careLaBanca() const { return m_careLaBanca; }

void BankProgram::createForms(QWidget *owner)
{
    if (m_carduri)
        return;
    const auto company = [this] { return m_dm.company(); };
    m_banci = new zv::personnel::TfActualizareBanciForm(m_dm, company, [](const QString &t) { zv::ui::showMessage(t); }, owner);
    m_sume = new zv::personnel::TfProcentSpor(m_dm, [this] { return m_dm.tParametrii[QStringLiteral("tipsalarizare")].asInteger(); },
                                             owner);
    m_transferPeCard = new zv::personnel::TfTransferPeCard(m_dm, company, m_sume, owner);

    m_ceTransfera = new TfCeTransfera(m_dm, owner);
    // The section check list: item k is the k-th section whose type is not 0, in table order.
    m_ceTransfera->cereSectii = [this]() -> std::optional<QList<qlonglong>> {
        if (!fCereSectii)
            return std::nullopt;
        fCereSectii->toateSectiile = false;
        if (fCereSectii->exec() != QDialog::Accepted)
            return std::nullopt;
        QList<qlonglong> chosen;
        zv::data::Table &sections = m_dm.tSectii;
        int item = 0;
        for (sections.first(); !sections.eof(); sections.next()) {
            if (sections[QStringLiteral("tip")].asInteger() == 0)
                continue;
            const int k = std::min(item++, fCereSectii->jclb->count() - 1);
            if (k >= 0 && fCereSectii->jclb->isChecked(k))
                chosen << sections[QStringLiteral("id")].asLargeInt();
        }
        return chosen;
    };

    m_careLaBanca = new TfCareLaBanca(m_dm, owner);
    m_careLaBanca->arataRaport = [](TqrTransferLaBanca &r) {
        if (fVextorPreview)
            fVextorPreview->ArataRaport(&r);
    };
    m_careLaBanca->bffd1 = [this] {
        return QFileDialog::getExistingDirectory(m_careLaBanca, QStringLiteral("Alegeti folderul"));
    };
    m_careLaBanca->sabloane = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Data"));

    CarduriServices services;
    services.banner = [](const QString &text) { zv::widgets::showInBanner(text); };
    services.loadBackground = [this](QLabel *image) {
        // Without a background picture the menu keeps its plain face.
        try {
            LoadBackground(m_dm, image);
        } catch (const std::exception &) {
        }
    };
    services.selectSection = [this]() -> std::optional<qlonglong> {
        if (!fSelSectie || fSelSectie->exec() != QDialog::Accepted || m_dm.tSectii.isEmpty())
            return std::nullopt;
        return m_dm.tSectii[QStringLiteral("id")].asLargeInt();
    };
    services.open[0] = [this] { m_banci->exec(); };
    services.open[1] = [this] { m_ceTransfera->exec(); };
    services.open[2] = [this] { m_transferPeCard->exec(); };
    services.open[3] = [this] { m_careLaBanca->exec(); };
    m_carduri = new TfCarduri(m_dm, std::move(services), owner);
    fCarduri = m_carduri;
}

} // namespace zv::bank
