/*
 * Turns six tick boxes into one SumeCard and uses it either to transfer those amounts to the cards
 * of chosen sections or to clear them. `sume()` is the one place where the boxes are read for both
 * actions. The database work runs inside `reported`, and `refresh()` then rereads the data
 * module's open datasets so that they do not keep old rows. A transfer closes the dialog, while
 * clearing leaves it open for another choice.
 */
#include "tfcetransfera.h"

#include <dialogkeys.h>
#include <reported.h>

#include <udm.h>

#include <messageboxes.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::bank {

using zv::core::reported;

TfCeTransfera::TfCeTransfera(Tdm &dm, QWidget *parent) : LookDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("fCeTransfera"));
    setWindowTitle(QStringLiteral("Se transfera pe card"));
    auto *layout = new QVBoxLayout(this);
    // Enter moves to the next control, Esc is "Terminare".
    auto *keys = new zv::core::FieldKeys(this, [this] { done(mrCancel); });
    // The boxes stand in the order of these calls, which is also the creation order that Qt
    // follows for Tab.
    const auto box = [this, layout, keys](const char *name, const char *caption) {
        auto *c = new QCheckBox(QString::fromLatin1(caption), this);
        c->setObjectName(QString::fromLatin1(name));
        keys->watch(c);
        layout->addWidget(c);
        return c;
    };
    lichidare = box("lichidare", "suma lichidare");
    dud13 = box("dud13", "salariul 13");
    avans = box("avans", "suma avans");
    prima = box("prima", "suma prima");
    stimulente = box("stimulente", "stimulente");
    avansco = box("avansco", "avansco");
    auto *buttons = new QHBoxLayout;
    b1 = new QPushButton(QStringLiteral("Transfer(F12)"), this);
    b1->setObjectName(QStringLiteral("b1"));
    keys->watch(b1);
    b2 = new QPushButton(QStringLiteral("Terminare"), this);
    b2->setObjectName(QStringLiteral("b2"));
    JvXPButton1 = new QPushButton(QStringLiteral("Anulare sume"), this);
    JvXPButton1->setObjectName(QStringLiteral("JvXPButton1"));
    for (QPushButton *b : {b1, b2, JvXPButton1})
        b->setAutoDefault(false), buttons->addWidget(b);
    layout->addLayout(buttons);
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    layout->addWidget(pb);
    setFixedSize(360, 300);

    connect(b1, &QPushButton::clicked, this, [this] { b1Click(); });
    connect(b2, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    auto *action1 = new QAction(this);
    action1->setObjectName(QStringLiteral("Action1"));
    action1->setShortcut(Qt::Key_F12);
    // With the window context F12 works whichever control of the dialog has the focus.
    action1->setShortcutContext(Qt::WindowShortcut);
    addAction(action1);
    connect(action1, &QAction::triggered, this, [this] { b1Click(); });
}

SumeCard TfCeTransfera::sume() const
{
    SumeCard s;
    s.lichidare = lichidare->isChecked();
    s.salariul13 = dud13->isChecked();
    s.avans = avans->isChecked();
    s.prima = prima->isChecked();
    s.stimulente = stimulente->isChecked();
    s.avansco = avansco->isChecked();
    return s;
}

// Each show starts with nothing ticked, so a choice from an earlier run is not transferred again
// by a quick F12.
void TfCeTransfera::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    for (QCheckBox *c : {lichidare, dud13, avans, prima, stimulente, avansco})
        c->setChecked(false);
    pb->setValue(0);
    lichidare->setFocus();
}

void TfCeTransfera::refresh()
{
    for (zv::data::DataSet *d : std::initializer_list<zv::data::DataSet *>{&m_dm.tConturiLaBanci, &m_dm.tSalarizare})
        if (d->isActive())
            d->refresh();
}

void TfCeTransfera::b1Click()
{
    // Nothing ticked would write nothing on the cards and clear what is there: refused, the
    // dialog stays for the choice.
    const SumeCard s = sume();
    if (!s.lichidare && !s.salariul13 && !s.avans && !s.prima && !s.stimulente && !s.avansco) {
        zv::ui::showMessage(QStringLiteral("Bifati sumele care se transfera pe card (de exemplu \"suma lichidare\"), "
                                           "apoi \"Transfer(F12)\". Nu s-a transferat nimic."));
        lichidare->setFocus();
        return;
    }
    reported([this] {
        const std::optional<zv::core::Company> company = m_dm.company();
        if (!company)
            return;
        // This runs before the sections are asked for, so these rows are gone even when the clerk
        // then cancels; the refresh after it shows that.
        StergeConturiFaraBanca(*company);
        refresh();
        // An unset callback counts as Cancel: nothing is transferred.
        const std::optional<QList<qlonglong>> sectii = cereSectii ? cereSectii() : std::nullopt;
        if (sectii) {
            TransferaPeCard(*company, sume(), *sectii, m_dm.sortareListe != 0, [this](int done, int total) {
                // A QProgressBar with the range 0 to 0 shows a busy indicator, so the maximum is
                // kept at 1 or more.
                pb->setMaximum(std::max(total, 1));
                pb->setValue(done);
                // The transfer holds up the event loop, so the bar is repainted from here. User
                // input is left waiting, otherwise a click could start a second transfer inside
                // this one.
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
            refresh();
        }
    });
    // Stands outside the lambda, so the dialog also closes after Cancel in the section list or
    // without a company.
    done(mrOk);
}

// No sections are asked for here: AnuleazaSume gets just the company and the ticks.
void TfCeTransfera::JvXPButton1Click()
{
    reported([this] {
        if (const std::optional<zv::core::Company> company = m_dm.company()) {
            AnuleazaSume(*company, sume());
            refresh();
        }
    });
}

} // namespace zv::bank
