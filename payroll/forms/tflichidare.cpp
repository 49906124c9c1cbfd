/*
 * Runs the month's payroll menu: each button or key arrives in press() as a one-character number
 * and is routed to a callback in m_services or to one of the calculations here. Forms that work on
 * one section go through peSectie(), which filters the shared `tPersonal` data set while they are
 * open. The payroll sheet goes through statPlata(), which refuses to print while a timesheet is
 * incomplete. The two calculations ask for confirmation, take their values from a dialog and only
 * then write for the open company. Salary type 3 changes the buttons in showEvent() and the
 * branches in press(), so the two must agree.
 */
#include "tflichidare.h"

#include "tfcereperioada.h"
#include "tfprocentpenalizari.h"

#include <lichidare.h>
#include <lookup.h>
#include <vextorbutton.h>

#include <dataset.h>
#include <messageboxes.h>

#include <stdexcept>
#include <QKeyEvent>
#include <QLineEdit>

namespace zv::payroll {

namespace {

const std::vector<zv::controls::MeniuNumerotat::Buton> &butoaneLichidare()
{
    // The order of the rows matters: showEvent() reaches buttons by position, where index 5 is "6"
    // (Operatii acord) and index 10 is "B" (Stimulente). A row inserted before them shifts both.
    static const std::vector<zv::controls::MeniuNumerotat::Buton> b = {
        {QStringLiteral("1"), "VextorButton1", "Pontaj", 0, 0, Qt::AlignCenter},
        {QStringLiteral("2"), "VextorButton2", "Retineri", 0, 1, Qt::AlignCenter},
        {QStringLiteral("3"), "VextorButton3", "Stat plata lichidare", 0, 2, Qt::AlignCenter},
        {QStringLiteral("4"), "VextorButton4", "Fluturasi lichidare", 1, 0, Qt::AlignCenter},
        {QStringLiteral("5"), "VextorButton5", "Centralizator state", 1, 1, Qt::AlignCenter},
        {QStringLiteral("6"), "VextorButton6", "Operatii acord", 1, 2, Qt::AlignCenter},
        {QStringLiteral("7"), "VextorButton7", "Centralizator sporuri", 2, 0, Qt::AlignCenter},
        {QStringLiteral("8"), "VextorButton8", "Lista viramente", 2, 1, Qt::AlignCenter},
        {QStringLiteral("9"), "VextorButton9", "Borderou-centralizat retineri", 2, 2, Qt::AlignCenter},
        {QStringLiteral("A"), "VextorButton10", "Prime", 3, 0, Qt::AlignCenter},
        {QStringLiteral("B"), "VextorButton11", "Stimulente", 3, 1, Qt::AlignCenter},
        {QStringLiteral("C"), "VextorButton12", "Alte drepturi", 3, 2, Qt::AlignCenter},
        {QStringLiteral("D"), "VextorButton13", "Calcul prime", 4, 0, Qt::AlignCenter},
        {QStringLiteral("E"), "VextorButton14", "Initializare penalizari/diminuari", 4, 1, Qt::AlignCenter},
        {QStringLiteral("F"), "VextorButton15", "Stat plata cu ora/Cumul", 4, 2, Qt::AlignCenter},
        {QStringLiteral("G"), "VextorButton16", "Prezenta", 5, 0, Qt::AlignCenter},
    };
    return b;
}

const QString kIntrebare1 = QStringLiteral(
    "Aceasta operatie are ca efect initializarea procentului si orelor pentru penalizare/diminuare si (sau) majorare. "
    "Continuati?");

bool intreaba(const QString &text)
{
    return zv::ui::messageDlg(text, zv::ui::MsgType::Confirmation, zv::ui::Yes | zv::ui::No) == zv::ui::Answer::Yes;
}

void cheama(const std::function<void()> &f)
{
    if (f)
        f();
}

} // namespace

// The base class is initialised before the members, so `services.banner` and
// `services.loadBackground` are read before `services` is moved into m_services. The data module
// is kept by reference and must outlive the menu.
TfLichidare::TfLichidare(QObject &dataModule, LichidareServices services, QWidget *parent)
    : zv::controls::MeniuNumerotat(QStringLiteral("fLichidare"), QStringLiteral("Lichidare"), butoaneLichidare(),
                                   services.banner, services.loadBackground, parent),
      m_dm(dataModule), m_services(std::move(services))
{
}

// Throws when the callback is not set or gives no company, so the calculations cannot start
// without one.
zv::core::Company TfLichidare::company() const
{
    std::optional<zv::core::Company> c = m_services.company ? m_services.company() : std::nullopt;
    if (!c)
        throw std::runtime_error("Nu este deschisa nicio firma");
    return *c;
}

// The salary type is read again at each showing, so a change of type or company takes effect when
// the menu is next opened. Without the tipSalarizare callback the menu behaves as for the other
// salary types.
void TfLichidare::showEvent(QShowEvent *event)
{
    const bool ora = m_services.tipSalarizare && m_services.tipSalarizare() == 3;
    butoane[5]->SetCaption(ora ? QStringLiteral("Plata cu ora/Cumul") : QStringLiteral("Operatii acord"));
    butoane[10]->setVisible(!ora);
    cheama(m_services.clearDifferences);
    MeniuNumerotat::showEvent(event);
}

void TfLichidare::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F11) {
        cheama(m_services.employeeActions);
        // F11 ends here; the other keys go on to the base menu.
        return;
    }
    MeniuNumerotat::keyPressEvent(event);
}

// A cancelled section choice returns before the data set is touched. For section 7 the filter is
// `idsectie = '7'`, in force until `open` returns, so `open` has to run its form to the end and
// not merely start it.
void TfLichidare::peSectie(const std::function<void()> &open)
{
    const std::optional<qlonglong> section = m_services.selectSection ? m_services.selectSection() : std::nullopt;
    if (!section)
        return;
    zv::data::DataSet &employees = zv::core::dataSet(m_dm, QStringLiteral("tPersonal"));
    // Leaves `tPersonal` with no filter at all, whatever it had before the call.
    const auto unfilter = [&employees] {
        employees.setFiltered(false);
        employees.setFilter(QString());
    };
    try {
        employees.setFilter(QStringLiteral("idsectie = '%1'").arg(*section));
        employees.setFiltered(true);
        cheama(open);
    } catch (...) {
        // The filter has to go on failure too, or the next user of `tPersonal` would see only this
        // section's employees. The exception then continues to the caller.
        unfilter();
        throw;
    }
    unfilter();
}

bool TfLichidare::statPlata(const QList<int> &sectii)
{
    // PontajIncomplet takes 64-bit ids, while the section picker and the sheet callback use int.
    QList<qlonglong> ids;
    for (int id : sectii)
        ids << id;
    if (sectii.isEmpty())
        return false;
    // An empty name means that no incomplete timesheet was found. The differences option is
    // cleared only after this check, so a refused run leaves it as it was.
    const QString nume = PontajIncomplet(company(), ids);
    if (!nume.isEmpty()) {
        zv::ui::showMessage(MesajPontajIncomplet(nume));
        return false;
    }
    cheama(m_services.clearDifferences);
    if (m_services.statPlata)
        m_services.statPlata(sectii);
    return true;
}

void TfLichidare::calculPrime()
{
    if (!m_services.cerePerioada)
        return;
    if (!intreaba(QStringLiteral("Se calculeaza primele salariatilor pe luna curenta. Continuati?")))
        return;
    TfCerePerioada &d = *m_services.cerePerioada;
    // Must be set before exec(), as the dialog looks at it when shown. The 13th-salary module sets
    // the same flag to true on the dialog it is given, so an earlier value cannot be relied on.
    d.faraProcent = false;
    if (d.exec() != TfCerePerioada::mrOk)
        return;
    zv::rtl::Decimal procent;
    try {
        procent = zv::rtl::Decimal::fromText(d.procent->text().trimmed());
    } catch (const std::exception &) {
        zv::ui::showMessage(QStringLiteral("Introduceti o valoare numerica!"));
        return;
    }
    // The months and the percent are read from the dialog's controls after it has closed. Without
    // the primeAvans callback the last argument is false.
    CalculeazaPrime(company(), d.primaLuna(), d.ultimaLuna(), procent, m_services.primeAvans && m_services.primeAvans());
}

void TfLichidare::initializarePenalizari()
{
    if (!m_services.procentPenalizari)
        return;
    // The second question is asked only after a Yes to the first; a No to either leaves everything
    // unchanged.
    if (!intreaba(kIntrebare1) || !intreaba(QStringLiteral("SIGUR ?")))
        return;
    TfProcentPenalizari &d = *m_services.procentPenalizari;
    if (d.exec() != TfProcentPenalizari::mrOk)
        return;
    // The dialog closes with OK only on values it checked; read them again as the rows are written.
    if (const std::optional<Penalizari> p = d.valori())
        InitializeazaPenalizari(company(), *p);
}

void TfLichidare::press(const QString &numar)
{
    const bool ora = m_services.tipSalarizare && m_services.tipSalarizare() == 3;
    const auto sectii = [this]() -> std::optional<QList<int>> {
        return m_services.selectSections ? m_services.selectSections() : std::nullopt;
    };
    if (numar == QLatin1String("1")) {
        peSectie(m_services.pontaj);
    } else if (numar == QLatin1String("2")) {
        peSectie(m_services.retineri);
    } else if (numar == QLatin1String("3")) {
        // Stays 0, the payroll sheet, when there is no alegeDocument callback. Only 1 leads to the
        // cash-desk list; another value falls through to the sheet.
        int document = 0;
        if (m_services.alegeDocument) {
            const std::optional<int> ales = m_services.alegeDocument();
            if (!ales)
                return;
            document = *ales;
        }
        if (document == 1) {
            if (!m_services.listaPlata)
                return;
            // Salary type 3 skips the section picker and passes an empty list, which stands for
            // every section.
            if (ora)
                m_services.listaPlata({});
            else if (const auto s = sectii())
                m_services.listaPlata(*s);
        } else if (const auto s = sectii()) {
            statPlata(*s);
        }
    } else if (numar == QLatin1String("4")) {
        if (const auto s = sectii(); s && m_services.fluturasi)
            m_services.fluturasi(*s);
    } else if (numar == QLatin1String("5")) {
        cheama(m_services.centralizatorState);
    } else if (numar == QLatin1String("6")) {
        // The two forms restrict employees differently: plataCuOra relies on the filter set by
        // peSectie(), while operatiiAcord receives the section id and does its own filtering.
        if (ora) {
            peSectie(m_services.plataCuOra);
        } else if (m_services.operatiiAcord) {
            if (const std::optional<qlonglong> s = m_services.selectSection ? m_services.selectSection() : std::nullopt)
                m_services.operatiiAcord(*s);
        }
    } else if (numar == QLatin1String("7")) {
        cheama(m_services.centralizatorSporuri);
    } else if (numar == QLatin1String("8")) {
        cheama(m_services.viramente);
    } else if (numar == QLatin1String("9")) {
        cheama(m_services.borderouRetineri);
    } else if (numar == QLatin1String("A")) {
        peSectie(m_services.sporuri);
    } else if (numar == QLatin1String("B")) {
        // The button is hidden for salary type 3, but press() can still be called with "B", so the
        // type is tested here as well.
        if (!ora)
            peSectie(m_services.stimulente);
    } else if (numar == QLatin1String("C")) {
        peSectie(m_services.alteDrepturi);
    } else if (numar == QLatin1String("D")) {
        calculPrime();
    } else if (numar == QLatin1String("E")) {
        initializarePenalizari();
    } else if (numar == QLatin1String("F")) {
        cheama(m_services.statPlataCuOra);
    } else if (numar == QLatin1String("G")) {
        cheama(m_services.prezenta);
    }
}

} // namespace zv::payroll
