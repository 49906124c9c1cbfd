/*
 * Consolidates the data of several companies into the open one, then saves or prints the
 * declarations from the result. `j1Click` comes first: it reads, calculates and writes the
 * consolidation, keeps the per-company transfers in `m_firme`, and unlocks the other commands.
 * These read the rows back through the open company, so they depend on what was written rather
 * than on values kept in the window. Each company command runs inside `cuFirma`, and the printed
 * ones fill a report kept in `m_rapoarte` and pass it to `arata`. Showing the window locks the
 * saving and the annexes again until the next successful run.
 */
#include "tfcumulfirme.h"

#include "cufirma.h"

#include <cumul/cumul.h>
#include <cumul/viramentecumul.h>
#include <dbf/fisieredbf.h>
#include <pensii/anexepensii.h>
#include <pensii/pensiidb.h>
#include <sanatate/anexesanatate.h>
#include <sanatate/fisieresanatate.h>
#include <somaj/anexesomaj.h>
#include <somaj/somaj.h>
#include <somaj/somajdb.h>

#include <qrviramente.h>

#include <asteptati.h>
#include <reported.h>
#include <udm.h>

#include <messageboxes.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace zv::declarations {

using zv::core::reported;

// The reports are created once with the window and refilled at each click, so a report holds the
// data of its latest command.
TfCumulFirme::Rapoarte::Rapoarte()
    : qa3a(std::make_unique<Tqa3a>()), qa3b(std::make_unique<Tqa3b>()), qa3c(std::make_unique<Tqa3c>()),
      qcma1(std::make_unique<Tqcma1>()), qcma2(std::make_unique<Tqcma2>()), anexa11(std::make_unique<TqrAnexa11>()),
      anexa12(std::make_unique<TqrAnexa12>()), cap1(std::make_unique<TqCap1>()), cap2(std::make_unique<TqCap2>()),
      viramente(std::make_unique<zv::budget::TqrViramente>())
{
}

// Defined here, where the report types are complete, as their unique_ptr members need for
// deletion.
TfCumulFirme::Rapoarte::~Rapoarte() = default;

namespace {

QPushButton *buton(const char *name, const char *caption, QWidget *parent)
{
    auto *b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default, so without this Enter could press whichever one
    // has the focus.
    b->setAutoDefault(false);
    return b;
}

// No rows give an empty map, and the annexes are still filled and shown.
QVariantMap primul(const QList<QVariantMap> &rows) { return rows.isEmpty() ? QVariantMap() : rows.first(); }

} // namespace

TfCumulFirme::TfCumulFirme(Tdm &dm, CumulServices services, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_services(std::move(services)), m_rapoarte(std::make_unique<Rapoarte>())
{
    setObjectName(QStringLiteral("fCumulFirme"));
    setWindowTitle(QStringLiteral("CumulFirme"));
    // Set on the dialog so that its child widgets inherit the bold font.
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    j1 = buton("j1", "Cumuleaza", this);
    b_salvare = buton("b_salvare", "Salvare declaratii", this);
    b_vir = buton("b_vir", "&Viramente", this);
    JvXPButton3 = buton("JvXPButton3", "I&nchide", this);
    for (QPushButton *b : {j1, b_salvare, b_vir, JvXPButton3})
        top->addWidget(b);
    layout->addLayout(top);
    auto *bars = new QHBoxLayout;
    const auto bar = [this, bars](const char *name, const char *caption) {
        auto *g = new QGroupBox(QString::fromLatin1(caption), this);
        g->setObjectName(QString::fromLatin1(name));
        // The layout attaches itself to the group box; `item` later finds it through
        // `g->layout()`.
        new QVBoxLayout(g);
        bars->addWidget(g);
        return g;
    };
    sanatate = bar("sanatate", "Sanatate");
    pensii = bar("pensii", "Pensii");
    somaj = bar("somaj", "Somaj");
    const auto item = [](QGroupBox *g, const char *name, const char *caption) {
        QPushButton *b = buton(name, caption, g);
        g->layout()->addWidget(b);
        return b;
    };
    actiuniItems0 = item(sanatate, "actiuniItems0", "Anexa 3a");
    actiuniItems1 = item(sanatate, "actiuniItems1", "Anexa 3b");
    actiuniItems2 = item(sanatate, "actiuniItems2", "Anexa 3c");
    actiuniItems3 = item(sanatate, "actiuniItems3", "Anexa1 concedii");
    actiuniItems4 = item(sanatate, "actiuniItems4", "Anexa2 concedii");
    JvXPBar1Items0 = item(pensii, "JvXPBar1Items0", "Listare anexa1");
    JvXPBar1Items1 = item(pensii, "JvXPBar1Items1", "Listare anexa2");
    JvXPBar2Items0 = item(somaj, "JvXPBar2Items0", "Listare Anexa1");
    JvXPBar2Items1 = item(somaj, "JvXPBar2Items1", "Listare Anexa2");
    // These groups have two buttons against five in the health group; the stretch keeps theirs at
    // the top. The cast holds because `bar` gives every group a QVBoxLayout.
    for (QGroupBox *g : {pensii, somaj})
        static_cast<QVBoxLayout *>(g->layout())->addStretch();
    layout->addLayout(bars);
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setRange(0, 100);
    pb->hide();
    layout->addWidget(pb);

    connect(j1, &QPushButton::clicked, this, [this] { reported([this] { j1Click(); }); });
    connect(b_salvare, &QPushButton::clicked, this, [this] { reported([this] { b_salvareClick(); }); });
    connect(b_vir, &QPushButton::clicked, this, [this] { reported([this] { b_virClick(); }); });
    // Closing goes through `reject`, so the dialog's result is Rejected even after a successful
    // consolidation.
    connect(JvXPButton3, &QPushButton::clicked, this, &QDialog::reject);
    const std::pair<QPushButton *, void (TfCumulFirme::*)()> items[] = {
        {actiuniItems0, &TfCumulFirme::actiuniItems0Click},   {actiuniItems1, &TfCumulFirme::actiuniItems1Click},
        {actiuniItems2, &TfCumulFirme::actiuniItems2Click},   {actiuniItems3, &TfCumulFirme::actiuniItems3Click},
        {actiuniItems4, &TfCumulFirme::actiuniItems4Click},   {JvXPBar1Items0, &TfCumulFirme::JvXPBar1Items0Click},
        {JvXPBar1Items1, &TfCumulFirme::JvXPBar1Items1Click}, {JvXPBar2Items0, &TfCumulFirme::JvXPBar2Items0Click},
        {JvXPBar2Items1, &TfCumulFirme::JvXPBar2Items1Click}};
    // The member pointer is copied into the capture, so the connection does not refer to the local
    // array.
    for (const auto &[b, method] : items)
        connect(b, &QPushButton::clicked, this, [this, method = method] { reported([this, method] { (this->*method)(); }); });
    b_vir->setEnabled(false);
    resize(560, 300);
}

TfCumulFirme::~TfCumulFirme() = default;

void TfCumulFirme::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A 560 by 300 window has its own centre at (279, 149), so a parent centred at (800, 450) puts
    // its corner at (521, 301). Without a parent the position is left alone.
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    FormShow();
}

// Runs at each show event. Saving and the annexes are locked until `j1Click` succeeds, but the
// transfers follow `m_viramente`, which stays true after one success, so their list can be
// reopened without consolidating again.
void TfCumulFirme::FormShow()
{
    for (QWidget *w : std::initializer_list<QWidget *>{b_salvare, sanatate, pensii, somaj})
        w->setEnabled(false);
    b_vir->setEnabled(m_viramente);
    j1->setFocus();
}

// Expects a filled report; the preparation happens even when there is no viewer.
void TfCumulFirme::arata(zv::report::Report &r)
{
    r.prepare();
    if (m_services.arataRaport)
        m_services.arataRaport(r);
}

// Returns whether the consolidation was completed. A failure changes no button, so commands
// unlocked by an earlier success stay available.
bool TfCumulFirme::j1Click()
{
    const bool done = cuFirma(m_dm, [this](const zv::core::Company &c) {
        const auto &firma = c.identity();
        // The company's code is needed to read the folders, so a missing identity record is
        // refused before any work.
        if (!firma)
            throw BuildRefused(QStringLiteral("Firma deschisa nu mai este in lista firmelor."));
        zv::controls::WaitScope wait;
        // The open company fixes the month, the year and the code for the reading. With no
        // `dosare` callback the list of folders is empty.
        const DateCumul d = citesteCumul(m_services.dosare ? m_services.dosare() : QStringList(), c.luna(), c.anul(), firma->cui);
        const RezultatCumul r = calculeazaCumul(d, citesteParametriCumul(c), coloaneTabeleCumul(c));
        scrieCumul(c, r, m_services.viramente());
        // Assigned only after the write has succeeded: if any step above throws, the records of
        // the previous consolidation remain.
        m_firme = r.viramentePeFirme;
        return true;
    });
    if (done) {
        m_viramente = true;
        for (QWidget *w : std::initializer_list<QWidget *>{b_salvare, b_vir, sanatate, pensii, somaj})
            w->setEnabled(true);
    }
    return done;
}

void TfCumulFirme::b_salvareClick()
{
    // A missing folder picker counts as a cancel, and nothing is read or written.
    const std::optional<QString> folder = m_services.alegeDosar ? m_services.alegeDosar() : std::nullopt;
    if (!folder)
        return;
    cuFirma(
        m_dm,
        [&](const zv::core::Company &c) {
            const auto &firma = c.identity();
            if (!firma)
                throw BuildRefused(QStringLiteral("Firma deschisa nu mai este in lista firmelor."));
            const QList<FisierDeclaratie> files = fisiereCumulate(c, firma->cui);
            // On an exception the wait ends while the stack unwinds, before `cuFirma` opens its
            // error box.
            zv::controls::WaitScope wait;
            salveazaDeclaratie(m_services.dosarSabloane(), *folder, files);
            return true;
        },
        mesajEroareSalvare());
}

void TfCumulFirme::b_virClick()
{
    cuFirma(m_dm, [this](const zv::core::Company &c) {
        // The companies' own records of the last consolidation; the program's transfer file when
        // there is none.
        const QList<ViramenteFirma> firme =
            !m_firme.isEmpty() ? m_firme
                               : QList<ViramenteFirma>{ViramenteFirma{QString(), citesteViramenteCumulate(m_services.viramente()),
                                                                      std::nullopt}};
        // Without a `numeLuna` callback the month name is empty, and without `dataPeListe` the
        // date option is false.
        const ListaViramenteCumulate l = listaViramenteGrup(
            firme, citesteParametriListaCumul(c), c.luna(), c.anul(),
            m_services.numeLuna ? m_services.numeLuna(c.luna()) : QString(), m_services.dataPeListe && m_services.dataPeListe());
        QList<zv::budget::RetinereDeVirat> retineri;
        // The deductions go in as a single line holding the total, not as one line per kind.
        retineri.append({denumireRetineriCumulate(), zv::rtl::Decimal(l.retineri)});
        const auto &firma = c.identity();
        // A missing identity leaves the company name empty instead of refusing the command, since
        // the name is only printed.
        m_rapoarte->viramente->umple(l.figuri, firma ? firma->numefirma : QString(), QString(), retineri);
        arata(*m_rapoarte->viramente);
        return true;
    });
}

void TfCumulFirme::actiuniItems0Click()
{
    cuFirma(m_dm, [this](const zv::core::Company &c) {
        // Neither the header nor the rows are given a house here, unlike the same annex in the
        // health window, which is limited to the chosen one.
        m_rapoarte->qa3a->umple(antetSanatate(c, std::nullopt), randuriSanatate(c, QStringLiteral("a3a")),
                                primul(randuriSanatate(c, QStringLiteral("a3c"))));
        arata(*m_rapoarte->qa3a);
        return true;
    });
}

void TfCumulFirme::actiuniItems1Click()
{
    cuFirma(m_dm, [this](const zv::core::Company &c) {
        m_rapoarte->qa3b->umple(antetSanatate(c, std::nullopt), randuriSanatate(c, QStringLiteral("a3b")),
                                primul(randuriSanatate(c, QStringLiteral("a3c"))));
        arata(*m_rapoarte->qa3b);
        return true;
    });
}

void TfCumulFirme::actiuniItems2Click()
{
    cuFirma(m_dm, [this](const zv::core::Company &c) {
        m_rapoarte->qa3c->umple(antetSanatate(c, std::nullopt), randuriSanatate(c, QStringLiteral("a3c")));
        arata(*m_rapoarte->qa3c);
        return true;
    });
}

void TfCumulFirme::actiuniItems3Click()
{
    cuFirma(m_dm, [this](const zv::core::Company &c) {
        const QVariantMap cm1 = primul(randuriSanatate(c, QStringLiteral("cm1")));
        // The earlier months' amount comes from the stored row, as this window has no field for
        // it. A missing row or value converts to 0 and is printed as "0".
        m_rapoarte->qcma1->umple(antetSanatate(c, casaSediu(c)), cm1, QString::number(cm1.value(QStringLiteral("tot_anter")).toLongLong()));
        arata(*m_rapoarte->qcma1);
        return true;
    });
}

void TfCumulFirme::actiuniItems4Click()
{
    cuFirma(m_dm, [this](const zv::core::Company &c) {
        // The last argument is fixed to false, where the health window passes the state of its
        // check box.
        m_rapoarte->qcma2->umple(antetSanatate(c, casaSediu(c)), randuriSanatate(c, QStringLiteral("cm2")), false);
        arata(*m_rapoarte->qcma2);
        return true;
    });
}

void TfCumulFirme::JvXPBar1Items0Click()
{
    cuFirma(m_dm, [this](const zv::core::Company &c) {
        QList<QVariantMap> persoane;
        // Turns each positional row into a map keyed by column name. The loop stops at the shorter
        // of the row and the column list, and invalid cells get no key: of three values with the
        // second invalid, only the first and third are inserted.
        for (const QVariantList &row : randuriA11(c)) {
            QVariantMap m;
            for (int k = 0; k < row.size() && k < coloaneA11().size(); ++k)
                if (row[k].isValid())
                    m.insert(coloaneA11()[k], row[k]);
            persoane << m;
        }
        const auto &firma = c.identity();
        // The last flag is true for a trimmed code of 13 or more characters and false for a
        // shorter one, such as 8, or for a missing identity record.
        m_rapoarte->anexa11->umple(persoane, randulA12(c), false, firma && firma->cui.trimmed().size() >= 13);
        arata(*m_rapoarte->anexa11);
        return true;
    });
}

void TfCumulFirme::JvXPBar1Items1Click()
{
    cuFirma(m_dm, [this](const zv::core::Company &c) {
        const RandA12 row = randulA12(c);
        if (row.coloane.isEmpty())
            return false; // no employer row for the month: nothing to show
        m_rapoarte->anexa12->umple(row, false, semnatarPensii(c));
        arata(*m_rapoarte->anexa12);
        return true;
    });
}

void TfCumulFirme::JvXPBar2Items0Click()
{
    cuFirma(m_dm, [this](const zv::core::Company &c) {
        // This annex needs both the chapter 1 rows and the chapter 2 row, and is shown even when
        // they are empty.
        m_rapoarte->cap1->umple(randuriCap1(c), randulCap2(c));
        arata(*m_rapoarte->cap1);
        return true;
    });
}

void TfCumulFirme::JvXPBar2Items1Click()
{
    cuFirma(m_dm, [this](const zv::core::Company &c) {
        const QVariantList row = randulCap2(c);
        // An empty row ends the command without a message: the false result is not used, and the
        // report keeps its previous content.
        if (row.isEmpty())
            return false;
        m_rapoarte->cap2->umple(row);
        arata(*m_rapoarte->cap2);
        return true;
    });
}

} // namespace zv::declarations
