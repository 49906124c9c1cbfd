/*
 * Runs the work behind the keys of the lists menu. An action asks the clerk what it needs, then
 * hands a report object from Documente, the data modules and the preview callback to the matching
 * Tipareste function. The questions go through replaceable callbacks: the constructor sets the
 * section and employee pickers, createForms the bonus picker when there is none, and alegeSchema
 * comes from outside. An unset callback counts as a cancel, which ends the action, except that the
 * leave list is still printed. The bonus and incentive statements can also pass the printed nets
 * on to the pay data, through cuTransfer.
 */
#include "listeprogram.h"

#include "tfliste.h"

#include <pastrare.h>
#include <previzualizare.h>
#include <qrlistaconcedii.h>
#include <qrlistepersonal.h>
#include <qrstatmedicale.h>
#include <qrsumeseparate.h>
#include <qrstatlichidare.h>
#include <company.h>
#include <companyidentity.h>
#include <pgconnection.h>
#include <sectiiliste.h>
#include <tiparireliste.h>
#include <tqrconcedii.h>
#include <concediiluna.h>

#include <asteptati.h>
#include <loadbackground.h>
#include <lookdialog.h>
#include <forms/tfselsporuri.h>
#include <messageboxes.h>
#include <uceresectii.h>
#include <uceresalariat.h>
#include <checklist.h>
#include <udm.h>
#include <uextra_dm.h>

namespace zv::reports {

namespace {

const QString kFaraDrepturi = QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !");
const QString kNiciOSectie = QStringLiteral("Selectati cel putin o sectie!");

/// The sections the clerk chose; nothing when the choice was given up, or when none was ticked
/// (which is said).
std::optional<QList<int>> sectiiAlese(const std::function<std::optional<QList<int>>()> &alege)
{
    // An unset picker gives the same result as a cancelled one. No list means the clerk gave up
    // and gets no message; an empty list means nothing was ticked and brings one. A caller that
    // receives a list can therefore use first() without testing it.
    std::optional<QList<int>> sectii = alege ? alege() : std::nullopt;
    if (sectii && sectii->isEmpty()) {
        zv::ui::showMessage(kNiciOSectie);
        return std::nullopt;
    }
    return sectii;
}

bool intreabaTransfer(const QString &text)
{
    return zv::ui::messageDlg(text, zv::ui::MsgType::Confirmation, zv::ui::Yes | zv::ui::No) == zv::ui::Answer::Yes;
}

} // namespace

// The report objects, built once with ListeProgram and reused by later prints. Keeping the
// definition here spares the header the report includes. statPrime serves both the Prime and the
// PrimeVacanta statement, told apart by the FelStatPrime passed at print time.
struct ListeProgram::Documente {
    Documente(Tdm &dm, Textra_dm &x)
        : statPrime(dm, x), statStimulente(dm, x), centralizatorPrime(dm, x), centralizatorStimulente(dm, x),
          fluturasStimulente(dm, x), fluturasPrime(dm, x), concedii(dm.qManevra), listaPersonal(dm, x), angajatiPlecati(dm),
          listaVechime(dm), stat(dm, x), listaConcedii(dm, x), statMedicale(dm, x)
    {
    }
    TqrStatPrime statPrime;
    TqrStatStimulente statStimulente;
    TqrCentralizatorPrime centralizatorPrime;
    TqrCentralizatorStimulente centralizatorStimulente;
    TqrFluturasStimulente fluturasStimulente;
    TqrFluturasPrime fluturasPrime;
    // Bound to dm.qManevra, which is why concediiMedicale has to fill that query before showing
    // this report.
    TqrConcediiMedicale concedii;
    TqListaPersonal listaPersonal;
    TqrAngajatiPlecati angajatiPlecati;
    TqrListaVechime listaVechime;
    TqrStatLichidare stat;
    TqListaConcedii listaConcedii;
    TqrStatMedicale statMedicale;
};

ListeProgram::ListeProgram(Tdm &dm, Textra_dm &extra)
    : m_dm(dm), m_x(extra), m_docs(std::make_unique<Documente>(dm, extra))
{
    arataRaport = [](zv::report::Report &r) { ArataInPrevizualizare()(r); };
    // fCereSectii is looked up when the picker runs, not now, so the form may be created after
    // this object.
    alegeSectii = [this]() -> std::optional<QList<int>> {
        if (!fCereSectii)
            return std::nullopt;
        // The form outlives a single showing, so a value left from an earlier use would otherwise
        // still hold.
        fCereSectii->toateSectiile = false;
        if (fCereSectii->exec() != QDialog::Accepted)
            return std::nullopt;
        // Ticks are tested by position, so line k of the checklist has to stand for the matching
        // row of tSectii.
        return SectiiAlese(m_dm.tSectii, fCereSectii->jclb->count(), [](int k) { return fCereSectii->jclb->isChecked(k); });
    };
    alegeAngajati = [this](int sectie) -> std::optional<QList<int>> {
        // An empty result means the dialog was accepted with nobody ticked, which callers treat
        // differently from a cancel. The ids are narrowed to int below because the print functions
        // take QList<int>.
        const std::optional<QList<qlonglong>> bifati = cereSalariatiSectiei(m_dm.tPersonal, sectie);
        if (!bifati)
            return std::nullopt;
        QList<int> ids;
        for (qlonglong id : *bifati)
            ids << int(id);
        return ids;
    };
}

// Defaulted here, where Documente is complete; unique_ptr could not delete the type from the
// header, which only declares it.
ListeProgram::~ListeProgram() = default;

TfListe *ListeProgram::liste() const { return m_liste; }

// A repeat call returns the existing menu and ignores both arguments. The handlers capture this,
// so the object must live as long as the menu can call them.
TfListe *ListeProgram::createForms(QWidget *owner, std::function<void()> employeeActions)
{
    if (m_liste)
        return m_liste;
    ListeServices s;
    s.banner = [](const QString &text) { zv::widgets::showInBanner(text); };
    s.loadBackground = [this](QLabel *image) {
        // The picture is decoration: a failure to load it must not keep the menu from opening.
        try {
            LoadBackground(m_dm, image);
        } catch (const std::exception &) {
        }
    };
    s.employeeActions = std::move(employeeActions);
    s.open[QStringLiteral("3")] = [this] { statMedicale(); };
    s.open[QStringLiteral("2")] = [this] { listaConcedii(); };
    s.open[QStringLiteral("1")] = [this] { listaPersonal(); };
    s.open[QStringLiteral("8")] = [this] { sporuriModificate(); };
    s.open[QStringLiteral("F")] = [this] { angajatiPlecati(); };
    s.open[QStringLiteral("E")] = [this] { statDiferenta(); };
    s.open[QStringLiteral("5")] = [this] { statPrime(); };
    s.open[QStringLiteral("6")] = [this] { fluturasiPrime(); };
    s.open[QStringLiteral("7")] = [this] { centralizatorPrime(); };
    s.open[QStringLiteral("9")] = [this] { statStimulente(); };
    s.open[QStringLiteral("A")] = [this] { fluturasiStimulente(); };
    s.open[QStringLiteral("B")] = [this] { centralizatorStimulente(); };
    s.open[QStringLiteral("C")] = [this] { concediiMedicale(); };
    s.open[QStringLiteral("D")] = [this] { statPrimeVacanta(); };
    // 'G' "Lista costuri" has no action.
    m_liste = new TfListe(std::move(s), owner);
    // A picker set beforehand is kept. Otherwise one dialog is made as a child of the menu and
    // reused for later choices.
    if (!alegeSpor) {
        auto *selSporuri = new zv::personnel::TfSelSporuri(m_dm, {}, m_liste);
        alegeSpor = [this, selSporuri]() -> std::optional<std::pair<int, QString>> {
            // The choice is read from the current row of tSporuri, so accepting the dialog over an
            // empty table counts as no choice.
            if (selSporuri->exec() != QDialog::Accepted || m_dm.tSporuri.isEmpty())
                return std::nullopt;
            return std::pair{m_dm.tSporuri[QStringLiteral("id")].asInteger(), m_dm.tSporuri[QStringLiteral("denumire")].asString()};
        };
    }
    return m_liste;
}

// Wraps the preview so that the rows of q are gathered after a report is shown; tipareste must
// therefore call arata while q is still open. Nets from successive sections pile up in one list:
// sections of 3 and 2 rows give 5 entries, passed to TransferaNete once at the end. An exception
// while printing leaves before that point, so no net is written.
void ListeProgram::cuTransfer(const QString &coloana, const std::function<void(const ArataRaportFn &)> &tipareste,
                              zv::data::DataSet &q, const QString &campNet)
{
    QList<NetAngajat> nete;
    const ArataRaportFn arata = [&](zv::report::Report &r) {
        if (arataRaport)
            arataRaport(r);
        if (coloana.isEmpty() || !q.isActive())
            return;
        // -1 marks an empty query, which has no row to return to. Otherwise the walk to eof is
        // undone, so the printing code finds the cursor where it left it.
        const int inapoi = q.isEmpty() ? -1 : q.bookmark();
        for (q.first(); !q.eof(); q.next())
            nete.append({q[QStringLiteral("idpers")].asInteger(), q[campNet].asDecimal()});
        if (inapoi >= 0)
            q.gotoBookmark(inapoi);
    };
    tipareste(arata);
    if (coloana.isEmpty() || nete.isEmpty())
        return;
    const auto company = m_dm.company();
    if (!company)
        return;
    TransferaNete(*company, coloana, nete);
    // Reopened so that rows already loaded are read again with the transferred nets; a closed
    // dataset stays closed. The casts give the two members one pointer type for the loop.
    for (zv::data::DataSet *d : {static_cast<zv::data::DataSet *>(&m_dm.tSalarizare),
                                 static_cast<zv::data::DataSet *>(&m_dm.qSalarizare)}) {
        if (d->isActive()) {
            d->close();
            d->open();
        }
    }
}

void ListeProgram::listaPersonal()
{
    const std::optional<QList<int>> sectii = sectiiAlese(alegeSectii);
    if (!sectii)
        return;
    TiparesteListaPersonal(m_dm, m_x, m_docs->listaPersonal, *sectii, arataRaport);
}

void ListeProgram::listaConcedii()
{
    // sectiiAlese is not used because a cancel does not end this action: it goes on with no
    // employees. An accepted choice with nothing ticked still stops it.
    const std::optional<QList<int>> sectii = alegeSectii ? alegeSectii() : std::nullopt;
    if (sectii && sectii->isEmpty()) {
        zv::ui::showMessage(kNiciOSectie);
        return;
    }
    QList<int> angajati;
    if (sectii) {
        // Starts as an empty list, not as nothing, so with two or more sections the person picker
        // is skipped and AngajatiListaConcedii still runs. With one section, a cancel leaves
        // angajati empty.
        std::optional<QList<int>> alesi = QList<int>();
        if (sectii->size() < 2)
            alesi = alegeAngajati ? alegeAngajati(sectii->first()) : std::nullopt;
        if (alesi)
            angajati = AngajatiListaConcedii(m_dm, *sectii, *alesi);
    }
    const bool automat = intreabaTransfer(QStringLiteral("Determin automat zilele de odihna cuvenite ?"));
    TiparesteListaConcedii(m_dm, m_x, m_docs->listaConcedii, angajati, automat, arataRaport);
}

void ListeProgram::statMedicale()
{
    const bool asigurari = intreabaTransfer(QStringLiteral("Doriti doar concediile suportate din asigurari?"));
    TiparesteStatMedicale(m_dm, m_x, m_docs->statMedicale, asigurari, arataRaport);
}

void ListeProgram::sporuriModificate()
{
    const std::optional<std::pair<int, QString>> spor = alegeSpor ? alegeSpor() : std::nullopt;
    if (!spor)
        return;
    TiparesteSporuriModificate(m_dm, m_docs->listaVechime, spor->first, spor->second, arataRaport);
}

void ListeProgram::angajatiPlecati()
{
    TiparesteAngajatiPlecati(m_dm, m_docs->angajatiPlecati, arataRaport);
}

void ListeProgram::statDiferenta()
{
    const std::optional<QString> schema = alegeSchema ? alegeSchema() : std::nullopt;
    if (!schema)
        return;
    const auto company = m_dm.company();
    if (!company)
        return;
    // only a later period of this company, as the picker lists them
    const bool aceeasiFirma =
        zv::core::isCompanySchemaName(*schema) && *schema != company->schema() &&
        zv::core::sameCompany(company->db(), company->schema(), *schema);
    // The tests stop at the first failure, so sameCompany is not asked about a malformed name or
    // the current schema. Refusing here also keeps such a name out of the SQL below, where a
    // schema cannot be a bound parameter and is inserted as a quoted identifier.
    if (!aceeasiFirma) {
        zv::ui::showMessage(QStringLiteral("Schema aleasa nu este o luna a firmei curente!"));
        return;
    }
    // the other schema's bonus check for the month, then the sheets
    company->db().exec(QStringLiteral("select * from %1.validare_sporuri($1, $2)").arg(company->db().quoteIdentifier(*schema)),
                       {m_dm.luna, m_dm.anul});
    // Asked after validare_sporuri has run, so a cancel here stops the sheets but not that call.
    const std::optional<QList<int>> sectii = sectiiAlese(alegeSectii);
    if (!sectii)
        return;
    TiparesteStatDiferenta(m_dm, m_x, m_docs->stat, *sectii, *schema, arataRaport);
}

void ListeProgram::statPrime()
{
    // Without bonuses paid with the advance the statement comes from the pay rows, whose net is
    // the row's own: no transfer is offered.
    bool transfer = m_dm.primeAvans && intreabaTransfer(QStringLiteral("Doriti transfer al sumei nete pe prima acordata?"));
    // dreptPersonal drops the transfer, not the statement: the column name stays empty and
    // cuTransfer then just previews.
    if (transfer && m_dm.dreptPersonal) {
        zv::ui::showMessage(kFaraDrepturi);
        transfer = false;
    }
    const std::optional<QList<int>> sectii = sectiiAlese(alegeSectii);
    if (!sectii)
        return;
    // The names differ on the two sides: nets are read from the query field prima_nete and go to
    // the column primaneta.
    cuTransfer(transfer ? QStringLiteral("primaneta") : QString(),
               [&](const ArataRaportFn &arata) {
                   TiparesteStatePrime(m_dm, m_x, m_docs->statPrime, FelStatPrime::Prime, *sectii, arata);
               },
               m_x.qStatPrime, QStringLiteral("prima_nete"));
}

void ListeProgram::statStimulente()
{
    bool transfer = intreabaTransfer(QStringLiteral("Doriti transfer al sumei nete pe stimulent acordat?"));
    if (transfer && m_dm.dreptPersonal) {
        zv::ui::showMessage(kFaraDrepturi);
        transfer = false;
    }
    const std::optional<QList<int>> sectii = sectiiAlese(alegeSectii);
    if (!sectii)
        return;
    cuTransfer(transfer ? QStringLiteral("stimulente_nete") : QString(),
               [&](const ArataRaportFn &arata) {
                   TiparesteStateStimulente(m_dm, m_x, m_docs->statStimulente, *sectii, arata);
               },
               m_x.qStatStimulente, QStringLiteral("stimulente_nete"));
}

void ListeProgram::statPrimeVacanta()
{
    // the answer goes to the statement's function as its transfer selector
    const bool transfer =
        !m_dm.primeAvans && intreabaTransfer(QStringLiteral("Doriti transfer al sumei nete pe prima acordata?"));
    // With primeAvans set, the question above is skipped and transfer is false, the reverse of
    // statPrime, which asks in that case.
    const std::optional<QList<int>> sectii = sectiiAlese(alegeSectii);
    if (!sectii)
        return;
    TiparesteStatePrime(m_dm, m_x, m_docs->statPrime, FelStatPrime::PrimeVacanta, *sectii, arataRaport, transfer);
}

void ListeProgram::fluturasiPrime()
{
    const std::optional<QList<int>> sectii = sectiiAlese(alegeSectii);
    if (!sectii)
        return;
    QList<int> angajati;
    // The list is not empty here, so this means exactly one section. With more, angajati stays
    // empty and nobody is asked; a cancelled person picker ends the print, unlike in
    // listaConcedii.
    if (sectii->size() < 2) {
        const std::optional<QList<int>> alesi = alegeAngajati ? alegeAngajati(sectii->first()) : std::nullopt;
        if (!alesi)
            return;
        angajati = *alesi;
    }
    TiparesteFluturasiPrime(m_dm, m_x, m_docs->fluturasPrime, *sectii, angajati, arataRaport);
}

void ListeProgram::fluturasiStimulente()
{
    const std::optional<QList<int>> sectii = sectiiAlese(alegeSectii);
    if (!sectii)
        return;
    TiparesteFluturasiStimulente(m_dm, m_x, m_docs->fluturasStimulente, *sectii, arataRaport);
}

void ListeProgram::centralizatorPrime()
{
    TiparesteCentralizatorPrime(m_dm, m_x, m_docs->centralizatorPrime, arataRaport);
}

void ListeProgram::centralizatorStimulente()
{
    TiparesteCentralizatorStimulente(m_dm, m_x, m_docs->centralizatorStimulente, arataRaport);
}

void ListeProgram::concediiMedicale()
{
    const auto company = m_dm.company();
    if (!company)
        return;
    zv::data::Query &q = m_dm.qManevra;
    // Made before the query is touched, so that the earlier state is restored on leaving, also
    // when open or the preview throws.
    QueryPastrata pastrat(q);
    q.close();
    q.setSql(concediiLuniiSql(*company));
    q.setParam(QStringLiteral("luna"), m_dm.luna);
    q.setParam(QStringLiteral("anul"), m_dm.anul);
    q.open();
    m_docs->concedii.setNumeFirma(m_dm.firma.numefirma);
    if (arataRaport)
        arataRaport(m_docs->concedii);
    // Closed after the preview returns, because the report reads its rows from this query while it
    // is shown.
    q.close();
}

} // namespace zv::reports
