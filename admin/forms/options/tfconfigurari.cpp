/*
 * Shows the program options on one screen and writes them back together. The constructor turns
 * each row of optiuniConfigurari() into a check box, a radio group or a combo box and files it by
 * option name in `bife`, `grupuri` or `liste`; load() and the save walk these maps, so a new
 * option of a known kind needs no code here. Each showing runs load(), which leaves the month's
 * row of `tParametrii` in Edit or Insert state. "De acord" writes the values and posts that row,
 * while the other ways out go through reject(), which cancels it.
 */
#include "tfconfigurari.h"

#include <parametriimpliciti.h>
#include <configurari.h>

#include <reported.h>
#include <udm.h>

#include <dataset.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zv::admin {

using zv::core::reported;

TfConfigurari::TfConfigurari(Tdm &dm, ConfigurariServices services, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_services(std::move(services))
{
    setObjectName(QStringLiteral("fConfigurari"));
    setWindowTitle(QStringLiteral("Configurari"));
    auto *layout = new QVBoxLayout(this);
    auto *groups = new QGridLayout;
    auto *checksArea = new QScrollArea(this);
    auto *checksPage = new QWidget(checksArea);
    auto *checks = new QGridLayout(checksPage);
    checksArea->setWidget(checksPage);
    checksArea->setWidgetResizable(true);
    layout->addLayout(groups);
    layout->addWidget(checksArea, 1);
    // The check boxes and the other controls fill two separate grids of three columns, each with
    // its own counter. The fifth check box has c = 4 and lands in row 1, column 1.
    int g = 0, c = 0;
    for (const Optiune &o : optiuniConfigurari()) {
        const QString name = QString::fromLatin1(o.name);
        const QString caption = QString::fromLatin1(o.caption);
        switch (o.control) {
        case Control::Bifa: {
            auto *box = new QCheckBox(caption, checksPage);
            box->setObjectName(name);
            bife.insert(name, box);
            checks->addWidget(box, c / 3, c % 3);
            ++c;
            break;
        }
        case Control::Grup: {
            auto *frame = new QGroupBox(caption, this);
            frame->setObjectName(name);
            auto *buttons = new QButtonGroup(frame);
            auto *inner = new QVBoxLayout(frame);
            // The button id is the item's position, and this number is what load() receives and
            // the save returns for the group.
            for (int i = 0; i < o.items.size(); ++i) {
                auto *r = new QRadioButton(o.items[i], frame);
                buttons->addButton(r, i);
                inner->addWidget(r);
            }
            // The map holds the button group, which knows the checked id, while the object name
            // sits on the frame around it.
            grupuri.insert(name, buttons);
            groups->addWidget(frame, g / 3, g % 3);
            ++g;
            break;
        }
        // Both kinds become a combo box whose value is the index of the chosen item; they differ
        // just in the items the table gives.
        case Control::Lista:
        case Control::DaNu: {
            auto *frame = new QWidget(this);
            auto *row = new QHBoxLayout(frame);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(new QLabel(caption, frame));
            auto *combo = new QComboBox(frame);
            combo->setObjectName(name);
            combo->addItems(o.items);
            row->addWidget(combo);
            liste.insert(name, combo);
            groups->addWidget(frame, g / 3, g % 3);
            ++g;
            break;
        }
        }
    }
    auto *bottom = new QHBoxLayout;
    jcb9 = new QCheckBox(QStringLiteral("Descarca automat actualizarile de pe internet"), this);
    jcb9->setObjectName(QStringLiteral("jcb9"));
    bottom->addWidget(jcb9);
    DBEdit1 = new QLineEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setMaximumWidth(100);
    bottom->addWidget(new QLabel(QStringLiteral("Limita impozit tichete cadou:"), this));
    bottom->addWidget(DBEdit1);
    bottom->addWidget(new QLabel(QStringLiteral("Schema contabilitate"), this));
    DBGrid1 = new QListWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setMaximumHeight(70);
    bottom->addWidget(DBGrid1, 1);
    layout->addLayout(bottom);
    auto *buttons = new QHBoxLayout;
    JvXPButton3 = new QPushButton(QStringLiteral("Directoare Cumul"), this);
    JvXPButton1 = new QPushButton(QStringLiteral("&De acord"), this);
    JvXPButton2 = new QPushButton(QStringLiteral("Re&nunta"), this);
    buttons->addWidget(JvXPButton3);
    buttons->addStretch();
    buttons->addWidget(JvXPButton1);
    buttons->addWidget(JvXPButton2);
    layout->addLayout(buttons);
    // Otherwise Enter in the limit field would press one of these buttons, as a dialog does with
    // its auto-default buttons.
    for (QPushButton *b : {JvXPButton1, JvXPButton2, JvXPButton3})
        b->setAutoDefault(false);
    // This handler calls reported() itself because it has to return whether the save succeeded;
    // the other two are wrapped where they are connected.
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    resize(1240, 760);
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton2Click(); }); });
    connect(JvXPButton3, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton3Click(); }); });
}

void TfConfigurari::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    reported([this] { load(); });
    if (QCheckBox *first = bife.value(QStringLiteral("jcb1")))
        first->setFocus();
}

// Fills the controls from the stores. The row for the working month is found or appended with its
// two key fields set, and stays open for the save.
void TfConfigurari::load()
{
    zv::data::DataSet &p = m_dm.tParametrii;
    rules::deschideParametrii(m_dm);
    // Every showing starts from the stores.
    if (p.state() == zv::data::DataSetState::Edit || p.state() == zv::data::DataSetState::Insert)
        p.cancel();
    if (p.locate(QStringLiteral("luna;anul"), {m_dm.luna, m_dm.anul})) {
        p.edit();
    } else {
        p.append();
        p[QStringLiteral("luna")].setValue(m_dm.luna);
        p[QStringLiteral("anul")].setValue(m_dm.anul);
    }
    DBGrid1->clear();
    // A failure to read the schemas does not stop the rest of the form. The list stays empty and
    // disabled, and the flag tells the save to take no schema from it.
    listaSchemeDeschisa = true;
    try {
        DBGrid1->addItems(schemeContabilitate(m_dm.db));
    } catch (const std::exception &) {
        listaSchemeDeschisa = false;
    }
    DBGrid1->setEnabled(listaSchemeDeschisa);

    const ValoriConfigurari v = citesteConfigurari(m_dm, p);
    // An option without a stored value counts as 0, so its box is cleared; a value other than 1
    // clears it too.
    for (auto it = bife.begin(); it != bife.end(); ++it)
        it.value()->setChecked(v.valori.value(it.key()) == 1);
    // A missing value selects the first button, id 0. A number with no button leaves the group as
    // it was.
    for (auto it = grupuri.begin(); it != grupuri.end(); ++it)
        if (QAbstractButton *b = it.value()->button(v.valori.value(it.key())))
            b->setChecked(true);
    // A missing value gives -1, which leaves the combo box without a selection.
    for (auto it = liste.begin(); it != liste.end(); ++it)
        it.value()->setCurrentIndex(v.valori.value(it.key(), -1));
    jcb9->setChecked(v.descarcaActualizari);
    DBEdit1->setText(v.limitaImpozitTichete);
    // The stored schema must match by whole text and case. If it is not in the list, the first one
    // is selected, and a save then takes that one unless the user picks another.
    if (listaSchemeDeschisa && DBGrid1->count() > 0) {
        const QList<QListWidgetItem *> found = DBGrid1->findItems(v.schemaContabilitate, Qt::MatchExactly | Qt::MatchCaseSensitive);
        DBGrid1->setCurrentItem(found.isEmpty() ? DBGrid1->item(0) : found.first());
    }
}

// Returns true just when the last steps were reached: an exception on the way leaves `saved` false
// and skips accept(), so the form stays open with its values.
bool TfConfigurari::JvXPButton1Click()
{
    bool saved = false;
    reported([this, &saved] {
        ValoriConfigurari v;
        for (auto it = bife.begin(); it != bife.end(); ++it)
            v.valori.insert(it.key(), it.value()->isChecked() ? 1 : 0);
        // A group with no checked button gives -1.
        for (auto it = grupuri.begin(); it != grupuri.end(); ++it)
            v.valori.insert(it.key(), it.value()->checkedId());
        for (auto it = liste.begin(); it != liste.end(); ++it)
            v.valori.insert(it.key(), it.value()->currentIndex());
        v.descarcaActualizari = jcb9->isChecked();
        v.limitaImpozitTichete = DBEdit1->text();
        // With the list unread or empty, the field keeps the initial value of ValoriConfigurari.
        if (listaSchemeDeschisa && DBGrid1->currentItem())
            v.schemaContabilitate = DBGrid1->currentItem()->text();
        // The values must go in while the row is still in Edit or Insert state, so this comes
        // before post(). The callback comes after post(), when the new choice has been stored.
        scrieConfigurari(m_dm, m_dm.tParametrii, v);
        m_dm.tParametrii.post();
        if (m_services.ordineSalarizare)
            m_services.ordineSalarizare();
        saved = true;
        accept();
    });
    return saved;
}

void TfConfigurari::JvXPButton2Click()
{
    reject();
}

// Cancelling the row first keeps an abandoned edit from staying open in the shared dataset. The
// base call stands outside the reported block. A successful save closes through accept() and does
// not pass here.
void TfConfigurari::reject()
{
    reported([this] {
        zv::data::DataSet &p = m_dm.tParametrii;
        if (p.state() == zv::data::DataSetState::Edit || p.state() == zv::data::DataSetState::Insert)
            p.cancel();
    });
    QDialog::reject();
}

// The folders are reopened after the editor returns, so that its changes are read again.
void TfConfigurari::JvXPButton3Click()
{
    if (m_services.directoareCumul)
        m_services.directoareCumul();
    rules::redeschideDirectoare(m_dm);
}

} // namespace zv::admin
