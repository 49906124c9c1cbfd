/*
 * Lets the user type the month's unemployment subsidies and produces the two annexes and the DBF
 * files after building the declaration. The boxes are made from one table and kept in a map by
 * column name, the key under which an amount is read and stored. Listing and saving share one
 * path: the company is taken, the amounts are stored, the declaration is built, and only then does
 * the chosen step read its rows. Services may be left unset, so each is tested before it is
 * called.
 */
#include "tfsomaj.h"

#include <dbf/fisieredbf.h>
#include <forms/salvaredeclaratie.h>
#include <dialogkeys.h>
#include <reported.h>
#include <somaj/anexesomaj.h>
#include <somaj/somajdb.h>

#include <asteptati.h>
#include <messageboxes.h>
#include <pgconnection.h>

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::declarations {

namespace {

// One line of the form, giving two boxes. `column` is only a stem, completed by `rec` or `res`,
// and `exemption` sends the line to the second group.
struct Row {
    const char *caption, *column;
    bool exemption;
};
// Captions repeat between the groups ("Art. 80" stands for both `sub80` and `sc80144`), so the
// stem has to be unique: a repeated one would replace the earlier box in the map.
constexpr Row kRows[] = {
    {"Art. 80", "sub80", false},  {"Art. 85", "sub85", false},   {"Art. 58", "sub58", false},
    {"Art. 116", "sub116", false}, {"Art.. 93, 94", "red9394", false}, {"Art. 17a", "sub17a", false},
    {"Art. 17b", "sub17b", false}, {"L.72/2007", "sub172", false},  {"Art. 80", "sc80144", true},
    {"Art. 85", "sc85144", true},
};

} // namespace

TfSomaj::TfSomaj(SomajServices services, QWidget *parent)
    : QDialog(parent), m_services(std::move(services)), m_cap1(std::make_unique<TqCap1>()), m_cap2(std::make_unique<TqCap2>())
{
    setObjectName(QStringLiteral("fSomaj"));
    setWindowTitle(QStringLiteral("Declaratie A.J.O.F.M."));
    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("Raportare agentia de ocupare a fortei de munca (somaj)"), this);
    header->setObjectName(QStringLiteral("header"));
    QFont f = header->font();
    f.setBold(true);
    f.setPointSize(12);
    header->setFont(f);
    layout->addWidget(header);
    Label1 = new QLabel(QStringLiteral("Subventii, scutiri si reduceri"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    auto *groups = new QHBoxLayout;
    QGroupBox *boxes[2] = {new QGroupBox(QStringLiteral(" Subventii si reduceri "), this),
                           new QGroupBox(QStringLiteral(" Scutire de la plata "), this)};
    QGridLayout *grids[2];
    for (int g = 0; g < 2; ++g) {
        grids[g] = new QGridLayout(boxes[g]);
        grids[g]->addWidget(new QLabel(QStringLiteral("recuperate din CAD"), boxes[g]), 0, 1);
        grids[g]->addWidget(new QLabel(QStringLiteral("de restituit"), boxes[g]), 0, 2);
        groups->addWidget(boxes[g], 0, Qt::AlignTop);
    }
    // Row 0 of each grid holds the headings. Each group counts its own rows, so `sc80144`, ninth
    // in the table, still lands on row 1 of the second group.
    int rows[2] = {1, 1};
    auto *keys = new zv::core::FieldKeys(this, [this] { reject(); });
    for (const Row &r : kRows) {
        const int g = r.exemption ? 1 : 0;
        grids[g]->addWidget(new QLabel(QString::fromLatin1(r.caption), boxes[g]), rows[g], 0);
        for (int k = 0; k < 2; ++k) {
            const QString column = QString::fromLatin1(r.column) + (k == 0 ? QStringLiteral("rec") : QStringLiteral("res"));
            auto *e = new QLineEdit(boxes[g]);
            e->setObjectName(column);
            // An emptied box is not yet acceptable to the validator, so leaving it may give no
            // editingFinished; the full storing in `done` and `construieste` then writes it as 0.
            e->setValidator(new QIntValidator(0, 999999999, e));
            grids[g]->addWidget(e, rows[g], 1 + k);
            subventii.insert(column, e);
            connect(e, &QLineEdit::editingFinished, this, [this, column] { zv::core::reported([this, column] { scrie(column); }); });
            keys->watch(e);
        }
        ++rows[g];
    }
    layout->addLayout(groups);
    cb = new QCheckBox(QStringLiteral("Declaratie rectificativa"), this);
    cb->setObjectName(QStringLiteral("cb"));
    cbsomajtehnic = new QCheckBox(QStringLiteral("Rectific automat salariatii cu somaj tehnic"), this);
    cbsomajtehnic->setObjectName(QStringLiteral("cbsomajtehnic"));
    layout->addWidget(cb);
    layout->addWidget(cbsomajtehnic);
    auto *buttons = new QHBoxLayout;
    JvXPButton1 = new QPushButton(QStringLiteral("Listare anexa &1"), this);
    JvXPButton2 = new QPushButton(QStringLiteral("Listare anexa &2"), this);
    j3 = new QPushButton(QStringLiteral("&Salvare declaratie"), this);
    JvXPButton1->setObjectName(QStringLiteral("JvXPButton1"));
    JvXPButton2->setObjectName(QStringLiteral("JvXPButton2"));
    j3->setObjectName(QStringLiteral("j3"));
    JvgButton1 = new QPushButton(QStringLiteral("Inchide"), this);
    JvgButton1->setObjectName(QStringLiteral("JvgButton1"));
    JvgButton1->setAutoDefault(false);
    buttons->addStretch();
    for (QPushButton *b : {JvXPButton1, JvXPButton2, j3}) {
        // Otherwise QDialog could take Enter in an amount as a press of one of these buttons and
        // start a build.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        keys->watch(b);
    }
    buttons->addWidget(JvgButton1);
    layout->addLayout(buttons);
    keys->watch(cb);
    keys->watch(cbsomajtehnic);
    connect(JvgButton1, &QPushButton::clicked, this, &QDialog::accept);
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { zv::core::reported([this] { ListareAnexa1(); }); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { zv::core::reported([this] { ListareAnexa2(); }); });
    connect(j3, &QPushButton::clicked, this, [this] { zv::core::reported([this] { SalvareClick(); }); });
}

// Defined here because the header only declares the two report types, and unique_ptr needs them
// complete to delete them.
TfSomaj::~TfSomaj() = default;

void TfSomaj::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    zv::core::reported([this] { FormShow(); });
}

void TfSomaj::FormShow()
{
    const std::optional<zv::core::Company> c = m_services.company ? m_services.company() : std::nullopt;
    // The technical-unemployment box belongs to the months the law's figures give it.
    cbsomajtehnic->setVisible(c && rectificareSomajTehnicOferita(*c));
    if (!c)
        return;
    randulLuniiCap2(*c);
    // A column with no stored amount shows 0. Filling by setText gives no editingFinished, so
    // loading writes nothing back.
    const QVariantMap typed = subventiiLunii(*c);
    for (auto it = subventii.begin(); it != subventii.end(); ++it)
        it.value()->setText(QString::number(typed.value(it.key()).toLongLong()));
}

// accept() and reject() both end here. All the boxes are stored again, since the one being edited
// may not have been left yet, and this comes before the base class closes the dialog.
void TfSomaj::done(int result)
{
    zv::core::reported([this] {
        for (auto it = subventii.begin(); it != subventii.end(); ++it)
            scrie(it.key());
    });
    QDialog::done(result);
}

// Stores one box for the current company; without a company nothing is written. `column` has to be
// a key of the map, and an empty text counts as 0.
void TfSomaj::scrie(const QString &column)
{
    const std::optional<zv::core::Company> c = m_services.company ? m_services.company() : std::nullopt;
    if (c)
        scrieSubventie(*c, column, subventii.value(column)->text().toLongLong());
}

// The company is read once and the same one serves the build and the action, so the two cannot
// work on different companies. The && keeps the action from running after a refused build.
template <typename Action> bool TfSomaj::actiune(Action &&action)
{
    const std::optional<zv::core::Company> c = m_services.company ? m_services.company() : std::nullopt;
    if (!c)
        return false;
    return oActiuneOData(this, m_running, [&] { return construieste(*c) && action(*c); });
}

bool TfSomaj::construieste(const zv::core::Company &c)
{
    // The build is given the company and the options but no amounts, so whatever is still only in
    // the boxes has to be stored first.
    for (auto it = subventii.begin(); it != subventii.end(); ++it)
        scrie(it.key());
    OptiuniSomaj o;
    o.rectificativa = cb->isChecked();
    o.faraSumeNule = m_services.faraSumeNule && m_services.faraSumeNule();
    o.asiguratUnic = m_services.asiguratUnic && m_services.asiguratUnic();
    o.gablen = m_services.gablen && m_services.gablen();
    // Only a refusal becomes a message and false here; other errors pass on to the caller. The
    // wait scope is destroyed before the handler runs, so it has ended when the message appears.
    try {
        const zv::controls::ProgressScope wait;
        construiesteDeclaratiaSomaj(c, o, m_services.ordonare ? m_services.ordonare() : 0,
                                    zv::controls::progresInFereastra(QStringLiteral("Pasul"), true));
    } catch (const BuildRefused &e) {
        zv::ui::showMessage(e.message());
        return false;
    }
    return true;
}

bool TfSomaj::ListareAnexa1()
{
    return actiune([this](const zv::core::Company &c) {
        m_cap1->umple(randuriCap1(c), randulCap2(c));
        m_cap1->prepare();
        if (m_services.arataRaport)
            m_services.arataRaport(*m_cap1);
        return true;
    });
}

bool TfSomaj::ListareAnexa2()
{
    return actiune([this](const zv::core::Company &c) {
        const QVariantList row = randulCap2(c);
        if (row.isEmpty())
            return false;
        m_cap2->umple(row);
        m_cap2->prepare();
        if (m_services.arataRaport)
            m_services.arataRaport(*m_cap2);
        return true;
    });
}

bool TfSomaj::SalvareClick()
{
    return actiune([this](const zv::core::Company &c) {
        // Asked only once the build has succeeded. On Cancel no file is written, but the build is
        // not undone here.
        const std::optional<QString> folder = m_services.alegeDosar ? m_services.alegeDosar() : std::nullopt;
        if (!folder)
            return false;
        FisierDeclaratie persons;
        persons.nume = QStringLiteral("cap1.dbf");
        persons.randuri = randuriCap1(c);
        // The employer code by its rule before the copy too: a personal code's 13 digits are
        // CNPA's, and would not fit CF's 10 on the way.
        const QString cui = cuiFirmei(c);
        if (codAngajator(cui).cf == 0) {
            // The position is found by name. A missing column gives -1 and a short row may end
            // before it; in both cases the row is left as it is.
            const qsizetype cf = coloaneCap1().indexOf(QStringLiteral("cf"));
            for (QVariantList &r : persons.randuri)
                if (cf >= 0 && cf < r.size())
                    r[cf] = qlonglong(0);
        }
        persons.reguli = reguliCodAngajator(cui);
        FisierDeclaratie employer;
        employer.nume = QStringLiteral("cap2.dbf");
        employer.coloane = coloaneCap2();
        employer.valori = randulCap2(c);
        employer.toateColoanele = true;
        return salveazaSiAnunta(m_services.dosarSabloane ? m_services.dosarSabloane() : QString(), *folder, {persons, employer});
    });
}

} // namespace zv::declarations
