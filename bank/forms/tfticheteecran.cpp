/*
 * Runs the meal-ticket menu: press() turns a button's digit into a ticket list, a statement, a
 * bulk generation or cancellation, or the one-employee form. The actions ask their questions
 * through the callbacks in m_services, take the company from m_dm, and pass both to the reading or
 * writing functions. Statements and lists live as long as the screen and are refilled before each
 * showing. The filter on the shared tPersonal table is set around a single action and removed
 * afterwards, also when that action throws. TfSerii is the small dialog for the two ends of a
 * series range.
 */
#include "tfticheteecran.h"
#include <qrborderouritichete.h>
#include <qrlistatichete.h>

#include <dialogkeys.h>
#include <listatichete.h>
#include <semnaturiraport.h>

#include <udm.h>

#include <messageboxes.h>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zv::bank {

namespace {

// Top row 1, 2, 3, 0; middle row 4, 5, 6; bottom row 7, 8, 9.
const std::vector<zv::controls::MeniuNumerotat::Buton> &butoaneTichete()
{
    // Each entry gives the digit, the object name, the caption, the grid row and column, and the
    // alignment. The digits have to agree with the cases in press(), while the object names follow
    // no such order: digit 1 is VextorButton8. Buttons 6 and 9 sit in column 3, under button 0, so
    // column 2 is filled in the top row only.
    static const std::vector<zv::controls::MeniuNumerotat::Buton> b = {
        {QStringLiteral("1"), "VextorButton8", "Serii tichete", 0, 0, Qt::AlignLeft | Qt::AlignTop},
        {QStringLiteral("2"), "VextorButton2", "Tichete avans", 0, 1, Qt::AlignHCenter | Qt::AlignTop},
        {QStringLiteral("3"), "VextorButton1", "Tichete lichidare", 0, 2, Qt::AlignHCenter | Qt::AlignTop},
        {QStringLiteral("0"), "VextorButton10", "Centralizator tichete", 0, 3, Qt::AlignRight | Qt::AlignTop},
        {QStringLiteral("4"), "VextorButton7", "Generare serii tichete lichidare", 1, 0, Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("5"), "VextorButton4", "Generare serii tichete avans", 1, 1, Qt::AlignHCenter | Qt::AlignVCenter},
        {QStringLiteral("6"), "VextorButton5", "Anulare serii tichete lichidare", 1, 3, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("7"), "VextorButton6", "Anulare serii tichete avans", 2, 0, Qt::AlignLeft | Qt::AlignBottom},
        {QStringLiteral("8"), "VextorButton9", "Borderou sume compensate", 2, 1, Qt::AlignHCenter | Qt::AlignBottom},
        {QStringLiteral("9"), "VextorButton3", "Borderou numar tichete", 2, 3, Qt::AlignRight | Qt::AlignBottom},
    };
    return b;
}

} // namespace

TfSerii::TfSerii(QWidget *parent) : LookDialog(parent)
{
    setObjectName(QStringLiteral("fSerii"));
    setWindowTitle(QStringLiteral("Serii tichete"));
    auto *layout = new QGridLayout(this);
    auto *keys = new zv::core::FieldKeys(this, [this] { done(mrCancel); });
    layout->addWidget(new QLabel(QStringLiteral("De la"), this), 0, 0);
    dela = new QLineEdit(this);
    dela->setObjectName(QStringLiteral("dela"));
    layout->addWidget(dela, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Pana la"), this), 0, 2);
    panala = new QLineEdit(this);
    panala->setObjectName(QStringLiteral("panala"));
    layout->addWidget(panala, 0, 3);
    j1 = new QPushButton(QStringLiteral("&De acord"), this);
    j1->setObjectName(QStringLiteral("j1"));
    j2 = new QPushButton(QStringLiteral("Re&nunta"), this);
    j2->setObjectName(QStringLiteral("j2"));
    layout->addWidget(j1, 1, 1);
    layout->addWidget(j2, 1, 3);
    // The Cancel button is left out of the watched widgets; it closes the dialog through its own
    // click handler.
    for (QWidget *w : {static_cast<QWidget *>(dela), static_cast<QWidget *>(panala), static_cast<QWidget *>(j1)})
        keys->watch(w);
    connect(j1, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(j2, &QPushButton::clicked, this, [this] { done(mrCancel); });
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    setFont(f);
    setFixedSize(420, 90);
}

// Focus is set at each showing, after the base class has done its part, so a dialog shown again
// starts in the first field and not where it was left.
void TfSerii::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    dela->setFocus();
}

// The base class is constructed before the members, so services.banner and services.loadBackground
// are read before services is moved into m_services. Keep reading them from the parameter only
// there; in the constructor body the parameter has already been moved from.
TfTicheteEcran::TfTicheteEcran(Tdm &dm, TicheteEcranServices services, QWidget *parent)
    : zv::controls::MeniuNumerotat(QStringLiteral("fTicheteEcran"), QStringLiteral("Tichete de masa"), butoaneTichete(), services.banner,
                     services.loadBackground, parent),
      m_dm(dm), m_services(std::move(services)), m_lista(std::make_unique<TqrListaTichete>()),
      m_numar(std::make_unique<TqrNumarTichete>()), m_compensate(std::make_unique<TqrTicheteCompensate>()),
      m_centralizator(std::make_unique<TqrCentralizatorTichete>())
{
    // Both signature footers print on lines of 90 characters; the list's free text counts from
    // three characters, the summary's from one.
    const auto semnaturi = [this](zv::reports::TextAbsent regula) {
        // The outer lambda makes one callback per report and regula is captured by value, since
        // the parameter is gone by the time the report prints. Capturing this is sound because the
        // screen owns the reports that hold the callbacks.
        return [this, regula](zv::report::Report &r) {
            zv::reports::BlocSemnaturi bloc;
            // These are names of labels in the report, looked up as text. Renaming QRLabel12,
            // QRLabel13 or QRLabel14 in a report's layout means changing them here too.
            bloc.linia1 = QStringLiteral("QRLabel12");
            bloc.linia2 = QStringLiteral("QRLabel13");
            bloc.linia3 = QStringLiteral("QRLabel14");
            bloc.latime = 90;
            bloc.regula = regula;
            zv::reports::CompleteazaSemnaturi(m_dm, r, bloc);
        };
    };
    m_lista->semnaturi = semnaturi(zv::reports::TextAbsent::SubTrei);
    m_centralizator->semnaturi = semnaturi(zv::reports::TextAbsent::Gol);
}

QString TfTicheteEcran::eticheta() const
{
    // The month is used directly as the index, so January is entry 1 of numeLuni. A month outside
    // the year is pulled to the nearest end: 0 gives entry 1 and 13 gives entry 12.
    return m_dm.numeLuni[size_t(std::clamp(m_dm.luna, 1, 12))] + QStringLiteral(" - ") + QString::number(m_dm.anul);
}

QString TfTicheteEcran::numefirma() const
{
    // A closed tMonitor gives an empty company name, and the report is still printed.
    return m_dm.tMonitor.isActive() ? m_dm.tMonitor[QStringLiteral("numefirma")].asString() : QString();
}

void TfTicheteEcran::BorderouNumarTichete()
{
    const std::optional<QList<qlonglong>> sectii = m_services.cereSectii ? m_services.cereSectii() : std::nullopt;
    const std::optional<zv::core::Company> company = m_dm.company();
    // Cancelling the picker and ticking no section both end here, so the report keeps its earlier
    // contents and nothing is shown.
    if (!sectii || sectii->isEmpty() || !company)
        return;
    m_numar->umple(CitesteNumarTichete(*company, *sectii), numefirma(), eticheta());
    if (m_services.arataRaport)
        m_services.arataRaport(*m_numar);
}

void TfTicheteEcran::BorderouSumeCompensate()
{
    const std::optional<QList<qlonglong>> sectii = m_services.cereSectii ? m_services.cereSectii() : std::nullopt;
    const std::optional<zv::core::Company> company = m_dm.company();
    if (!sectii || sectii->isEmpty() || !company)
        return;
    m_compensate->umple(CitesteTicheteCompensate(*company, *sectii), numefirma(), eticheta());
    if (m_services.arataRaport)
        m_services.arataRaport(*m_compensate);
}

void TfTicheteEcran::CentralizatorTichete()
{
    const std::optional<zv::core::Company> company = m_dm.company();
    if (!company)
        return;
    // There is no section picker on this path; an open company is the only condition.
    m_centralizator->umple(CitesteCentralizatorTichete(*company), numefirma(), eticheta());
    if (m_services.arataRaport)
        m_services.arataRaport(*m_centralizator);
}

// Defined here and not in the header because the unique_ptr members point to report classes the
// header only declares; deleting them needs the full types, which this file includes.
TfTicheteEcran::~TfTicheteEcran() = default;

void TfTicheteEcran::ListeazaTichete(bool avans)
{
    const std::optional<QList<qlonglong>> sectii = m_services.cereSectii ? m_services.cereSectii() : std::nullopt;
    const std::optional<zv::core::Company> company = m_dm.company();
    if (!sectii || !company)
        return;
    // The month label is taken once, before the loop, so the lists of one run all carry the same
    // heading.
    const QString luna = eticheta();
    for (qlonglong id : *sectii) {
        // The same report object is filled again for each section, so arataLista has to be
        // finished with it when it returns. With sections 3 and 7 ticked, the list of 3 is shown
        // first, then m_lista is overwritten with 7.
        const ListaTichete lista = CitesteListaTichete(*company, id, avans, m_dm.sortareListe != 0);
        if (!lista.faraOrePeZi.isEmpty())
            zv::ui::showMessage(QStringLiteral("Nu au ore pe zi, zilele lucrate nu se pot calcula:\n") +
                                lista.faraOrePeZi.join(QLatin1Char('\n')));
        // locate() moves tSectii to the section found, and the row is not put back afterwards. A
        // section that is not found prints with an empty name.
        const QString sectia = m_dm.tSectii.locate(QStringLiteral("id"), id) ? m_dm.tSectii[QStringLiteral("denumire")].asString()
                                                                             : QString();
        m_lista->umple(lista, numefirma(), sectia, luna, m_dm.dataPeListe);
        if (m_services.arataLista)
            m_services.arataLista(*m_lista);
    }
}

void TfTicheteEcran::restrictie(const std::optional<qlonglong> &sectie, const std::function<void()> &action)
{
    zv::data::Table &employees = m_dm.tPersonal;
    // Clears the filter outright and does not bring back an earlier one, so the table must not be
    // carrying a filter that someone still needs.
    const auto unfilter = [&employees] {
        employees.setFiltered(false);
        employees.setFilter(QString());
    };
    try {
        // Without a section the action is not run at all, so a cancelled picker can never open a
        // form over the employees of all sections. Section 5 gives the filter idsectie = '5'.
        if (sectie) {
            employees.setFilter(QStringLiteral("idsectie = '%1'").arg(*sectie));
            employees.setFiltered(true);
            action();
        }
    } catch (...) {
        // Other screens share tPersonal through m_dm, so the filter has to go before the exception
        // travels on.
        unfilter();
        throw;
    }
    unfilter();
}

void TfTicheteEcran::press(const QString &numar)
{
    bool ok = false;
    const int n = numar.toInt(&ok);
    // Text that is not a number, or lies outside 0 to 9, is ignored without a message.
    if (!ok || n < 0 || n > 9)
        return;
    switch (n) {
    case 1:
        // The picker runs while the arguments are evaluated, before restrictie() touches the
        // filter.
        restrictie(m_services.selectSection ? m_services.selectSection() : std::nullopt, [this] {
            if (m_services.serii)
                m_services.serii();
        });
        return;
    case 2: ListeazaTichete(true); return;
    case 3: ListeazaTichete(false); return;
    case 4: Genereaza(false); return;
    case 5: Genereaza(true); return;
    case 6: Anuleaza(false); return;
    case 7: Anuleaza(true); return;
    case 8: BorderouSumeCompensate(); return;
    case 9: BorderouNumarTichete(); return;
    // The range check above leaves only 0 for this branch.
    default: CentralizatorTichete(); return;
    }
}

Alegere TfTicheteEcran::SelecteazaSectiiPersoane()
{
    // The previous choice is dropped first, so a cancelled picker returns an empty choice and not
    // the last one.
    alegere = {};
    const std::optional<QList<qlonglong>> sectii = m_services.cereSectii ? m_services.cereSectii() : std::nullopt;
    if (!sectii || sectii->isEmpty())
        return alegere;
    // Two or more sections are taken whole, with no question about persons: ticking 3 and 7 gives
    // sectii = {3, 7} and an empty persoane. With one section only persoane is filled, so exactly
    // one of the two lists carries a choice.
    if (sectii->size() >= 2) {
        alegere.sectii = *sectii;
        return alegere;
    }
    restrictie(sectii->first(), [this] {
        if (const std::optional<QList<qlonglong>> p = m_services.cerePersoane ? m_services.cerePersoane() : std::nullopt)
            alegere.persoane = *p;
    });
    return alegere;
}

void TfTicheteEcran::Genereaza(bool deAvans)
{
    // The choice is made once and serves every range asked for in the loop below.
    const Alegere a = SelecteazaSectiiPersoane();
    if (a.goala() || !m_services.cereSerii)
        return;
    const std::optional<zv::core::Company> company = m_dm.company();
    if (!company)
        return;
    QString dela, panala;
    for (;;) {
        // On the first pass both ends are empty. If 100 to 199 was typed and did not suffice, the
        // next dialog opens with 199 as the start and an empty end.
        dela = panala;
        panala.clear();
        if (!m_services.cereSerii(dela, panala))
            return;
        if (m_services.asteapta)
            m_services.asteapta(true);
        bool final = false;
        try {
            final = GenereazaSerii(*company, dela, panala, deAvans, a, m_dm.sortareListe != 0);
        } catch (...) {
            // The wait window is closed on the failure path too, before the exception leaves;
            // otherwise it would stay over the error message.
            if (m_services.asteapta)
                m_services.asteapta(false);
            throw;
        }
        if (m_services.asteapta)
            m_services.asteapta(false);
        if (final)
            return;
    }
}

void TfTicheteEcran::Anuleaza(bool deAvans)
{
    const QString intrebare = deAvans ? QStringLiteral("Doriti anulare serii tichete avans?")
                                      : QStringLiteral("Doriti anulare serii tichete lichidare?");
    // The question comes before the section and person pickers, so a refusal ends the action
    // without further dialogs.
    if (!m_services.confirma || !m_services.confirma(intrebare))
        return;
    const Alegere a = SelecteazaSectiiPersoane();
    if (const std::optional<zv::core::Company> company = m_dm.company())
        AnuleazaSerii(*company, deAvans, a);
}

} // namespace zv::bank
