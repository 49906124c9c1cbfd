/*
 * Runs the dialog that moves the company from its working month to the next. Showing it fills in
 * both months; accepting leads through j1Click to deschide, which checks the month, runs the
 * backup, calls deschideLuna and only then brings m_dm and its datasets to the new month. Events
 * are processed during the run so that the window repaints, which also lets clicks and keys in.
 * m_ruleaza is therefore set for the whole run, and starting again or closing is ignored while it
 * holds.
 */
#include "tfdescluna.h"

#include <deschidereluna.h>

#include <asteptati.h>
#include <udm.h>

#include <dberror.h>
#include <messageboxes.h>

#include <QApplication>
#include <algorithm>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::monthend {

namespace {

// The clamped month is used directly as the index, so numeLuni must have entries up to 12; a month
// of 13 shows the name of month 12.
QString textLuna(const Tdm &dm, int luna, int anul)
{
    return dm.numeLuni[size_t(std::clamp(luna, 1, 12))] + QLatin1Char(' ') + QString::number(anul);
}

} // namespace

TfDescluna::TfDescluna(Tdm &dm, ServiciiDescluna servicii, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_servicii(std::move(servicii))
{
    setObjectName(QStringLiteral("fDescluna"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QString());
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setFixedSize(330, 143);

    Label1 = new QLabel(QStringLiteral("Se inchide luna"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Se deschide luna"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    label_salvare = new QLabel(QStringLiteral("Se salveaza datele !"), this);
    label_salvare->setObjectName(QStringLiteral("label_salvare"));
    QFont big(QStringLiteral("Arial"));
    big.setPixelSize(27);
    big.setBold(true);
    label_salvare->setFont(big);
    label_salvare->setStyleSheet(QStringLiteral("color: red"));
    label_salvare->setAlignment(Qt::AlignCenter);
    label_salvare->hide();
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setTextVisible(false);
    pb->setFixedHeight(23);
    pb->setValue(0);
    j1 = new QPushButton(QStringLiteral("&De acord"), this);
    j1->setObjectName(QStringLiteral("j1"));
    j1->setDefault(true);
    j2 = new QPushButton(QStringLiteral("Re&nunta"), this);
    j2->setObjectName(QStringLiteral("j2"));
    // Keeps j2 from becoming the default button when it gets the focus.
    j2->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(label_salvare);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(j1);
    buttons->addWidget(j2);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(Label3);
    layout->addWidget(pb);

    connect(j1, &QPushButton::clicked, this, &TfDescluna::j1Click);
    connect(j2, &QPushButton::clicked, this, &TfDescluna::j2Click);
}

// FormShow runs at every show, so a dialog shown again takes the months from m_dm afresh.
void TfDescluna::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TfDescluna::FormShow()
{
    label_salvare->hide();
    Label1->show();
    Label2->show();
    Label1->setText(QStringLiteral("Se inchide luna ") + textLuna(m_dm, m_dm.luna, m_dm.anul));
    const Luna noua = lunaUrmatoare({m_dm.luna, m_dm.anul});
    lunaNoua = noua.luna;
    anulNou = noua.anul;
    Label2->setText(QStringLiteral("Se deschide luna ") + textLuna(m_dm, lunaNoua, anulNou));
    Label3->clear();
    j1->setEnabled(!m_ruleaza);
}

// Return is handled here and not passed on to QDialog, which would click the default button
// itself; during a run it is swallowed.
void TfDescluna::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (!m_ruleaza)
            j1Click();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        j2Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfDescluna::j2Click()
{
    reject();
}

// QDialog's close event calls reject as well, so this one check covers the button, Escape and the
// close icon. A request made during a run is dropped, not kept for later.
void TfDescluna::reject()
{
    if (!m_ruleaza)
        QDialog::reject();
}

// The flag guards against a second click arriving while deschide processes events. It is cleared
// after the catch, so a failed opening can be tried again from the same dialog.
void TfDescluna::j1Click()
{
    if (m_ruleaza)
        return;
    m_ruleaza = true;
    j1->setEnabled(false);
    try {
        deschide();
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
    m_ruleaza = false;
    j1->setEnabled(true);
    Label3->clear();
}

void TfDescluna::deschide()
{
    // The name is compared with the company's row and quoted as an identifier further on, so a
    // closing dot must go: "abc." becomes "abc".
    QString schema = m_dm.schema;
    if (schema.endsWith(QLatin1Char('.')))
        schema.chop(1);
    // A workstation whose month is no longer the company's is refused before its backup.
    try {
        // deschideLuna repeats this check with the company's row locked, because another
        // workstation may open the month during the backup. A database error here goes up to
        // j1Click.
        verificaLunaFirmei(m_dm.db, m_dm.idFirma.toLongLong(), schema, {m_dm.luna, m_dm.anul});
    } catch (const DeschidereRefuzata &e) {
        zv::ui::showMessage(QString::fromUtf8(e.what()));
        return;
    }
    // The backup first, outside the opening: whatever it did, the opening goes on.
    label_salvare->show();
    Label1->hide();
    Label2->hide();
    // Lets the backup notice be painted before the backup keeps this thread busy.
    QApplication::processEvents();
    if (m_servicii.salvare) {
        try {
            m_servicii.salvare();
        } catch (const std::exception &e) {
            zv::ui::showError(QString::fromUtf8(e.what()));
        }
    }
    label_salvare->hide();
    Label1->show();
    Label2->show();

    ProgresDeschidere progres;
    // The callbacks run on this thread, inside deschideLuna. When the opening has to be run a
    // second time, the steps start again from 1.
    progres.etapa = [this](Etapa e) {
        const int n = e == Etapa::Pasul1 ? 1 : e == Etapa::Pasul2 ? 2 : 3;
        Label3->setText(QStringLiteral("Pasul %1 din 3").arg(n));
        QApplication::processEvents();
    };
    progres.maxim = [this](int m) { pb->setMaximum(std::max(m, 0)); };
    progres.pozitie = [this](int p) {
        // QProgressBar ignores a value above its maximum, so the position is capped: 12 of 10 is
        // shown as 10.
        pb->setValue(std::min(p, pb->maximum()));
        QApplication::processEvents();
    };
    OptiuniDeschidere optiuni;
    optiuni.initializarePontaj = m_dm.initializarePontaj;
    optiuni.tolvina = m_dm.tolvina;
    optiuni.sortareListe = m_dm.sortareListe;
    RezultatDeschidere rezultat;
    try {
        // Both handlers return before m_dm is touched, so the program stays in the old month and
        // the dialog stays open for another try.
        rezultat = deschideLuna(m_dm.db, m_dm.idFirma.toLongLong(), schema, {m_dm.luna, m_dm.anul}, optiuni,
                                m_servicii.updateXml, progres);
    } catch (const DeschidereRefuzata &e) {
        zv::ui::showMessage(QString::fromUtf8(e.what()));
        return;
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(e.message());
        return;
    }

    QStringList neredeschise; // told after the wait window is gone, on top
    {
        zv::controls::WaitScope wait;
        QApplication::processEvents();
        // The month as the company's row now holds it.
        const auto r = zv::core::readCompanyMonth(m_dm.db, m_dm.idFirma.toLongLong());
        // When the company's row cannot be found, the month returned by the opening is used
        // instead.
        m_dm.luna = r ? r->luna : rezultat.noua.luna;
        m_dm.anul = r ? r->anul : rezultat.noua.anul;
        m_dm.firma.luna = m_dm.luna;
        m_dm.firma.anul = m_dm.anul;
        // This call and period() are given no month, so they come after m_dm has taken the new
        // one.
        m_dm.setFebruaryForYear();
        // The month is already committed here, so what fails to reopen is gathered and reported
        // below instead of ending the work.
        m_dm.substitution.resubstitute(m_dm.period(), [&neredeschise](const QString &r) { neredeschise << r; });
        if (m_dm.tParametrii.isActive())
            m_dm.tParametrii.locate(QStringLiteral("luna;anul"), {m_dm.luna, m_dm.anul});
        if (m_dm.tMonitor.isActive())
            m_dm.tMonitor.locate(QStringLiteral("id"), m_dm.idFirma.toLongLong());
        if (m_servicii.dupaDeschidere)
            m_servicii.dupaDeschidere();
    }
    if (!neredeschise.isEmpty())
        zv::ui::showError(QStringLiteral("Luna a fost deschisa, dar aceste date nu au putut fi redeschise (inchideti si "
                                         "redeschideti firma):\n") + neredeschise.join(QLatin1Char('\n')));
    // The percentages script runs in a savepoint of its own, so its failure is only reported and
    // the month stays open.
    if (!rezultat.eroareProcente.isEmpty())
        zv::ui::showError(rezultat.eroareProcente);
    // The month is padded to two digits: March 2025 reads 03/2025.
    zv::ui::showMessage(QStringLiteral("Luna %1/%2 a fost deschisa.")
                            .arg(m_dm.luna, 2, 10, QLatin1Char('0'))
                            .arg(m_dm.anul));
    if (!rezultat.plecatiInSectiiActive.isEmpty())
        zv::ui::showMessage(mesajPlecatiInSectiiActive(rezultat.plecatiInSectiiActive));
    // m_ruleaza is still set at this point, so reject() would do nothing; done() closes the dialog
    // directly.
    done(QDialog::Rejected);
}

} // namespace zv::monthend
