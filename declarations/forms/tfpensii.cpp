/*
 * Gathers the kind, the correction mark and a grid of accident-benefit figures, and produces the
 * pension declaration from them. The two listings and the save all run through actiune, which
 * fetches the company, has construieste store the figures and build the declaration, and only then
 * lets the action read the built rows back. The figures live in the company's data and not in the
 * form: they are loaded on show and written back when a box is left, before a build and on
 * closing.
 */
#include "tfpensii.h"

#include <dbf/fisieredbf.h>
#include <forms/salvaredeclaratie.h>
#include <dialogkeys.h>
#include <reported.h>
#include <pensii/anexepensii.h>

#include <asteptati.h>
#include <messageboxes.h>
#include <pgconnection.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zv::declarations {

TfPensii::TfPensii(PensiiServices services, QWidget *parent)
    : QDialog(parent), m_services(std::move(services)), m_anexa11(std::make_unique<TqrAnexa11>()),
      m_anexa12(std::make_unique<TqrAnexa12>())
{
    setObjectName(QStringLiteral("fPensii"));
    setWindowTitle(QStringLiteral("Declaratie C.N.P.A.S."));
    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("Raportare casa de pensii"), this);
    QFont f = header->font();
    f.setBold(true);
    f.setPointSize(12);
    header->setFont(f);
    layout->addWidget(header);
    auto *keys = new zv::core::FieldKeys(this, [this] { reject(); });

    auto *kind = new QGroupBox(QStringLiteral("Tip declaratie"), this);
    auto *kindLayout = new QVBoxLayout(kind);
    rg1 = new QButtonGroup(this);
    const char *kinds[] = {"Declaratie normala", "Declaratie pentru somaj tehnic", "Declaratie conventii cod civil, drepturi de autor"};
    // The button ids 0 to 2 are cast to TipDeclaratiePensii in construieste, so the order of these
    // captions must follow the values of that type.
    for (int i = 0; i < 3; ++i) {
        tipuri[i] = new QRadioButton(QString::fromLatin1(kinds[i]), kind);
        rg1->addButton(tipuri[i], i);
        kindLayout->addWidget(tipuri[i]);
    }
    tipuri[0]->setChecked(true);
    layout->addWidget(kind);
    cb = new QCheckBox(QStringLiteral("Declaratie rectificativa"), this);
    cb->setObjectName(QStringLiteral("cb"));
    layout->addWidget(cb);

    auto *grid = new QGridLayout;
    const char *heads[] = {"Numar de cazuri", "Numar total de zile", "Suma din  F.A.M.B.P.", "Suma totala"};
    for (int k = 0; k < 4; ++k)
        grid->addWidget(new QLabel(QString::fromLatin1(heads[k]), this), 0, k + 1);
    const char *rows[] = {"Incap. temporara dat. acc. de munca", "Trecere temporara in alt loc de munca",
                          "Reducerea timpului de munca", "Cursuri de recalificare profesionala"};
    for (int r = 0; r < 4; ++r) {
        grid->addWidget(new QLabel(QString::fromLatin1(rows[r]), this), r + 1, 0);
        for (int k = 0; k < 4; ++k) {
            // The column list is read row by row, four columns to a row, so its order must match
            // the captions above: r = 2 and k = 1 give entry 9, placed at grid row 3, column 2.
            const QString column = coloaneAccidente()[r * 4 + k];
            auto *e = new QLineEdit(this);
            e->setObjectName(column);
            e->setValidator(new QIntValidator(0, 999999999, e));
            grid->addWidget(e, r + 1, k + 1);
            celule.insert(column, e);
            // The column name is captured by value because the loop variable is gone when the
            // signal arrives. An emptied box does not satisfy QIntValidator, so editingFinished is
            // not emitted for it; its 0 is stored by the full pass in construieste or done.
            connect(e, &QLineEdit::editingFinished, this, [this, column] { zv::core::reported([this, column] { scrie(column); }); });
            keys->watch(e);
        }
    }
    layout->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    JvXPButton1 = new QPushButton(QStringLiteral("Listare anexa &1"), this);
    JvXPButton2 = new QPushButton(QStringLiteral("Listare anexa &2"), this);
    JvXPButton3 = new QPushButton(QStringLiteral("&Salvare declaratie"), this);
    JvgButton1 = new QPushButton(QStringLiteral("Inchide"), this);
    QPushButton *all[] = {JvXPButton1, JvXPButton2, JvXPButton3, JvgButton1};
    const char *names[] = {"JvXPButton1", "JvXPButton2", "JvXPButton3", "JvgButton1"};
    for (int i = 0; i < 4; ++i) {
        all[i]->setObjectName(QString::fromLatin1(names[i]));
        all[i]->setAutoDefault(false);
        buttons->addWidget(all[i]);
        // The first three buttons are watched together with the fields; the closing button is left
        // out.
        if (i < 3)
            keys->watch(all[i]);
    }
    layout->addLayout(buttons);
    keys->watch(cb);
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { zv::core::reported([this] { ListareAnexa1(); }); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { zv::core::reported([this] { ListareAnexa2(); }); });
    connect(JvXPButton3, &QPushButton::clicked, this, [this] { zv::core::reported([this] { SalvareClick(); }); });
    connect(JvgButton1, &QPushButton::clicked, this, &QDialog::accept);
}

TfPensii::~TfPensii() = default;

void TfPensii::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    zv::core::reported([this] { FormShow(); });
}

void TfPensii::FormShow()
{
    const std::optional<zv::core::Company> c = m_services.company ? m_services.company() : std::nullopt;
    if (!c)
        return;
    randulLuniiA12(*c);
    const QVariantMap typed = figuriAccidente(*c);
    // A column missing from the stored figures gives an invalid variant, which is shown as 0.
    for (auto it = celule.begin(); it != celule.end(); ++it)
        it.value()->setText(QString::number(typed.value(it.key()).toLongLong()));
    // The name must stay among the names of coloaneAccidente: for an unknown key the map returns a
    // null pointer.
    celule.value(QStringLiteral("nrcazit"))->setFocus();
}

void TfPensii::done(int result)
{
    // Each box is written before the base class closes the dialog and emits its finished signals,
    // so whoever waits for the form finds the figures already stored.
    zv::core::reported([this] {
        for (auto it = celule.begin(); it != celule.end(); ++it)
            scrie(it.key());
    });
    QDialog::done(result);
}

void TfPensii::scrie(const QString &column)
{
    const std::optional<zv::core::Company> c = m_services.company ? m_services.company() : std::nullopt;
    // Empty text converts to 0, so clearing a box stores a zero.
    if (c)
        scrieFiguraAccident(*c, column, celule.value(column)->text().toLongLong());
}

// Common frame of the three actions. The action must return bool and runs only when the build
// succeeded. One copy of the company serves both, so they cannot work on different companies. The
// template can be defined here because it is used in this source alone.
template <typename Action> bool TfPensii::actiune(Action &&action)
{
    const std::optional<zv::core::Company> c = m_services.company ? m_services.company() : std::nullopt;
    if (!c)
        return false;
    return oActiuneOData(this, m_running, [&] { return construieste(*c) && action(*c); });
}

bool TfPensii::construieste(const zv::core::Company &c)
{
    // A button pressed by its Alt shortcut need not take the focus, so the box being typed in may
    // not have stored its text yet; without this pass the build could use the old figure.
    for (auto it = celule.begin(); it != celule.end(); ++it)
        scrie(it.key());
    try {
        // The progress display lives inside the try block and is gone before the handler shows the
        // refusal.
        const zv::controls::ProgressScope wait;
        // checkedId is -1 when no button is checked; the maximum turns that into 0, the normal
        // declaration.
        construiesteDeclaratiaPensii(c, TipDeclaratiePensii(std::max(0, rg1->checkedId())), cb->isChecked(),
                                     m_services.faraInvoiri && m_services.faraInvoiri(),
                                     zv::controls::progresInFereastra(QStringLiteral("Pasul"), true));
    } catch (const BuildRefused &e) {
        zv::ui::showMessage(e.message());
        return false;
    }
    return true;
}

namespace {

QList<QVariantMap> persoane(const zv::core::Company &c)
{
    QList<QVariantMap> out;
    // Values are paired with column names by position, up to the shorter of the two lists. Invalid
    // values get no key: a row of 5, invalid, 7 yields entries for the first and third columns
    // only.
    for (const QVariantList &row : randuriA11(c)) {
        QVariantMap m;
        for (int k = 0; k < row.size() && k < coloaneA11().size(); ++k)
            if (row[k].isValid())
                m.insert(coloaneA11()[k], row[k]);
        out << m;
    }
    return out;
}

// Spaces at the ends do not count: 13 characters with padding give true, 12 give false.
bool cuCodPersonal(const zv::core::Company &c) { return cuiFirmei(c).trimmed().size() >= 13; }

} // namespace

bool TfPensii::ListareAnexa1()
{
    return actiune([this](const zv::core::Company &c) {
        // The rows are read back after the build, so the listing shows what was built, with the
        // correction mark as it is set in the form.
        m_anexa11->umple(persoane(c), randulA12(c), cb->isChecked(), cuCodPersonal(c));
        m_anexa11->prepare();
        if (m_services.arataRaport)
            m_services.arataRaport(*m_anexa11);
        return true;
    });
}

bool TfPensii::ListareAnexa2()
{
    return actiune([this](const zv::core::Company &c) {
        const RandA12 row = randulA12(c);
        // Without a row for the employer there is nothing to print, and the action reports false.
        if (row.coloane.isEmpty())
            return false;
        m_anexa12->umple(row, cb->isChecked(), semnatarPensii(c));
        m_anexa12->prepare();
        if (m_services.arataRaport)
            m_services.arataRaport(*m_anexa12);
        return true;
    });
}

bool TfPensii::SalvareClick()
{
    return actiune([this](const zv::core::Company &c) {
        // The build has already run when the folder is asked for; Cancel only leaves the files
        // unwritten.
        const std::optional<QString> folder = m_services.alegeDosar ? m_services.alegeDosar() : std::nullopt;
        if (!folder)
            return false;
        FisierDeclaratie persons;
        persons.nume = QStringLiteral("a11.dbf");
        // The persons' file takes a list of rows plus the rules derived from the employer's code,
        // while the employer's file is a single row given as matching columns and values.
        persons.randuri = randuriA11(c);
        persons.reguli = reguliCodAngajator(cuiFirmei(c));
        const RandA12 row = randulA12(c);
        FisierDeclaratie employer;
        employer.nume = QStringLiteral("a12.dbf");
        employer.coloane = row.coloane;
        employer.valori = row.valori;
        return salveazaSiAnunta(m_services.dosarSabloane ? m_services.dosarSabloane() : QString(), *folder, {persons, employer});
    });
}

} // namespace zv::declarations
