/*
 * Wires the payroll menu, the 13th salary module and the advances menu to the dialogs, tables and
 * printed documents behind their buttons. createForms builds the windows once and packs the work
 * of the buttons into lambdas, held in service structs that are moved into the windows. A printing
 * lambda asks for its choices first, then hands them to a Tipareste function with a document kept
 * in Documents and a callback that shows the result; a cancelled choice travels as an empty
 * optional and ends the operation. The lambdas capture this object, so it must outlive the windows
 * that hold them.
 */
#include "payrollprogram.h"

#include <asteptati.h>

#include <tfcereperioada.h>
#include <tfactualizareavans.h>
#include <tfavans.h>
#include <tflichidare.h>
#include <qravans.h>
#include <qravansco.h>
#include <fluturasiformulare.h>
#include <tfmoduldud13.h>
#include <qrdud13.h>
#include <tfprocentpenalizari.h>

#include <carduri.h>
#include <define.h>
#include <loadbackground.h>
#include <forms/tfpersoanaretineri.h>
#include <forms/tfprocentspor.h>
#include <forms/tfselsporuri.h>
#include <lookdialog.h>
#include <forms/tfmeniupersonal.h>
#include <pay/tfprime.h>
#include <programparts.h>
#include <qrcentralizatorlichidare.h>
#include <qrfluturaslichidare.h>
#include <qrliste.h>
#include <qrstatlichidare.h>
#include <qrstatlichidaretotal.h>
#include <qrfluturasitabel.h>
#include <qruniv.h>
#include <qrnumarmediu.h>
#include <qrrecapitulatie.h>
#include <qrstatpartial.h>
#include <tfaltestate.h>
#include <tfcumulsialtele.h>
#include <asteptati.h>
#include <udeclunica.h>
#include <coloaneuniv.h>
#include <messageboxes.h>
#include <tfpontajsalarizare.h>
#include <tfmeniuprezenta.h>
#include <tiparirerapoarte.h>
#include <previzualizare.h>
#include <checklist.h>
#include <uceresalariat.h>
#include <uceresectii.h>
#include <ucerevaloare.h>
#include <uintrebare.h>
#include <uselsectie.h>
#include <uviramente.h>

#include <udm.h>
#include <uextra_dm.h>

#include <paintercanvas.h>
#include <tdmfluturas.h>

#include <QLabel>
#include <QPrinter>

namespace zv::payroll {

/// The documents the menu and the module print, made with the menu.
struct PayrollProgram::Documents {
    // Every document is bound to the same two data modules, or to the first alone, so both must
    // outlive this struct. Construction follows the order in which the members are declared, not
    // the order of this list.
    Documents(Tdm &dm, Textra_dm &x) : stat(dm, x), total(dm, x), fluturas(dm, x), centralizator(dm, x), sporuri(dm, x),
                                       borderou(dm, x), statDud13(dm, x), fluturasDud13(dm, x), centralizatorDud13(dm, x),
                                       avansCo(dm, x), statAvans(dm, x), centralizatorAvans(dm, x), listaPlata(dm),
                                       statUniv(dm, x), centralizatorUniv(dm, x), fluturasUniv(dm, x), kerlado(dm, x),
                                       vistrel(dm, x), recapitulatie(dm, x), numarMediu(dm), alteSume(dm) {}
    // Kept from one printing to the next, so what is set on it stays set: its statDiferenta flag
    // holds until clearDifferences turns it off.
    zv::reports::TqrStatLichidare stat;
    zv::reports::TqrStatLichidareTotal total;
    zv::reports::TqrFluturasLichidare fluturas;
    zv::reports::TqrCentralizatorLichidare centralizator;
    zv::reports::TqrDetaliiSporuri sporuri;
    zv::reports::TqrBorderouRetineri borderou;
    TqrStatDud13 statDud13;
    TqrFluturasDud13 fluturasDud13;
    TqrCentralizator_dud13 centralizatorDud13;
    TqrAvansCo avansCo;
    TqrStatAvans statAvans;
    TqrCentralizatorAvans centralizatorAvans;
    zv::reports::TqrListaPlata listaPlata;
    zv::reports::TqrStatLichidareUnivA3 statUniv;
    zv::reports::TqrCentralizatorLichidareUnivA3 centralizatorUniv;
    zv::reports::TqrFluturasLichidateUniv fluturasUniv;
    zv::reports::TqrFlutKerlado kerlado;
    zv::reports::TqrFlutVistrel vistrel;
    zv::reports::TqrRecapitulatie recapitulatie;
    zv::reports::DocumenteAlteSume alteSume;
    zv::reports::TqrCalculNumarMediu numarMediu;
};

namespace {

/// The labour-inspectorate copy of the sheets: asked once per run, only when the company has an
/// inspectorate code of more than one character.
bool CereCopieItm(Tdm &dm)
{
    // The question is skipped for an empty company table as well as for a code of zero or one
    // character: "" and "0" both give no copy, while a code of two characters brings the question
    // up. The table is tested first because the field is read from its current row.
    if (dm.tMonitor.isEmpty() || dm.tMonitor[QStringLiteral("coditm")].asString().size() <= 1)
        return false;
    // Only an explicit Yes asks for the copy; No, or closing the box, prints the ordinary sheets.
    return zv::ui::messageDlg(QStringLiteral("          Listare stat pentru ITM ?"), zv::ui::MsgType::Confirmation,
                              zv::ui::Yes | zv::ui::No) == zv::ui::Answer::Yes;
}

} // namespace

// Sets the default way of showing reports, picking employees and opening a print job. They are
// function members looked up at the moment of use, so replacing one later changes what the menu
// does without rebuilding the windows.
PayrollProgram::PayrollProgram(Tdm &dm, Textra_dm &extra) : m_dm(dm), m_extra(extra)
{
    arataRaport = [](zv::report::Report &r) { zv::reports::ArataInPrevizualizare()(r); };
    alegeAngajati = [this](int sectie) -> std::optional<QList<int>> {
        const std::optional<QList<qlonglong>> bifati = cereSalariatiSectiei(m_dm.tPersonal, sectie);
        // An empty optional means the choice was cancelled, which the caller must tell apart from
        // a list that was confirmed with nothing ticked.
        if (!bifati)
            return std::nullopt;
        QList<int> ids;
        // Ids come from the dialog as 64-bit numbers and are narrowed here, as the printing
        // functions take int; an id has to fit in an int to come through unchanged.
        for (qlonglong id : *bifati)
            ids << int(id);
        return ids;
    };
    // The payslips on forms go to the default printer, one job a page.
    formsPrintJob = [this]() -> std::unique_ptr<zv::layoutprint::PrintJob> {
        // The printer is made at the first job and kept for the later ones. Each job holds a
        // reference to it, so a job must not outlive this object.
        if (!m_printer)
            m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        return std::make_unique<zv::layoutprint::PrinterJob>(*m_printer);
    };
}

// The pointer is read when payslips are printed, not when the menu is built, so the module may be
// set before or after createForms. With none set, the payslips are shown without the printing on
// forms.
void PayrollProgram::setPayslipModule(zv::layoutprint::TdmFluturas *module) { m_payslips = module; }

// Defined here, where Documents is a complete type: the owning pointer to it could not destroy it
// from a place that sees only its declaration.
PayrollProgram::~PayrollProgram() = default;

// This and the accessors below hand out the windows made by createForms; they have nothing to give
// before it has run. The windows get their owner widget as parent, so callers must not delete
// them.
TfLichidare *PayrollProgram::lichidare() const { return m_lichidare; }
zv::budget::TfViramente *PayrollProgram::viramente() const { return m_viramente; }
TfCerePerioada *PayrollProgram::cerePerioada() const { return m_cerePerioada; }
TfAvans *PayrollProgram::avans() const { return m_avans; }
TfActualizareAvans *PayrollProgram::actualizareAvans() const { return m_actualizareAvans; }
TfModulDud13 *PayrollProgram::modulDud13() const { return m_modulDud13; }

// Builds all windows and their services, in an order that matters: the documents before the
// lambdas that print them, the shared section picker before the lambdas that copy it, and the
// payroll menu before the advances menu, which borrows two of its services.
void PayrollProgram::createForms(QWidget *owner, const zv::core::ProgramParts &parts, std::function<void()> employeeActions)
{
    // A second call returns at once and ignores its arguments, including a new owner or other
    // employee actions. The guard rests on the menu window, which is assigned late in this
    // function.
    if (m_lichidare)
        return;
    // the personnel file's and the timesheet's windows, made first
    const QPointer<zv::timesheet::TfPontajSalarizare> pontaj =
        parts.form<zv::timesheet::TfPontajSalarizare>(QStringLiteral("fPontajSalarizare"), owner);
    // Held through QPointer, which turns null if the window is destroyed, so the button's lambda
    // can test it and do nothing instead of calling a deleted window.
    const QPointer<zv::timesheet::TfMeniuPrezenta> prezenta =
        parts.form<zv::timesheet::TfMeniuPrezenta>(QStringLiteral("fMeniuPrezenta"), owner);
    // Must come before any lambda below can run, as they dereference m_docs without testing it.
    m_docs = std::make_unique<Documents>(m_dm, m_extra);
    // The company is asked for at each call rather than read now, so the windows sharing this
    // lambda see the one current at that moment.
    const auto company = [this] { return m_dm.company(); };
    m_cerePerioada = new TfCerePerioada(owner);
    m_cerePerioada->luniCurente = [this] { return std::pair{m_dm.numeLuni, m_dm.luna}; };
    m_penalizari = new TfProcentPenalizari(owner);
    auto *sume = new zv::personnel::TfProcentSpor(m_dm, [this] { return m_dm.tParametrii[QStringLiteral("tipsalarizare")].asInteger(); },
                                                 owner);
    // Takes the window of sums by reference, so that one is made first; both have the same owner.
    auto *retineri = new zv::personnel::TfPersoanaRetineri(m_dm, company, *sume, owner);
    auto *selRetineri = new zv::personnel::TfSelRetineri(m_dm, owner);
    auto *intrebare = new TfIntrebare(owner);
    auto *punctLucru = new TfSelPunctLucru(owner);
    auto *viramente = new zv::budget::TfViramente(m_dm, owner);
    m_viramente = viramente;
    // The transfers screen's buttons: the D112 window, the recapitulation, the day-by-day
    // headcount after "Calculeaza!" and the transfer record of the save.
    viramente->setArataDeclaratiaUnica([] { zv::d112::ArataDeclaratiaUnica(); });
    // The recapitulation is prepared under a wait notice. The notice sits in an optional so that
    // it can be ended early, from inside the callback that shows the report.
    viramente->setArataRecapitulatia([this](qint64 idsursa, const QString &sursa, const QString &perioada, bool alte) {
        std::optional<zv::controls::WaitScope> wait(std::in_place);
        zv::reports::TiparesteRecapitulatie(m_dm, m_extra, m_docs->recapitulatie, idsursa, sursa, perioada, alte,
                                            [this, &wait](zv::report::Report &r) {
                                                // Ends the notice before the preview opens;
                                                // otherwise it would stay up for as long as the
                                                // preview does. If the callback is never reached,
                                                // the notice ends with the enclosing lambda.
                                                wait.reset();
                                                if (arataRaport)
                                                    arataRaport(r);
                                            });
    });
    // The year and month come from the current company, so without one there is nothing to head
    // the document with and nothing is printed.
    viramente->arataCalculNumarMediu = [this](const zv::budget::NumarMediu &n, const QString &luna, const QString &medie) {
        const auto company = m_dm.company();
        if (!company)
            return;
        zv::reports::TiparesteCalculNumarMediu(m_docs->numarMediu, company->anul(), company->luna(), n.peZi, luna, medie,
                                               [this](zv::report::Report &r) {
                                                   if (arataRaport)
                                                       arataRaport(r);
                                               });
    };
    viramente->setTabelViramente(&m_extra.tViramente);
    // The month's bonuses, incentives and other rights are the personnel file's windows, shown
    // on the section the menu picked, as the other sums of universities are.
    auto *prime = parts.form<zv::personnel::TfPrime>(QStringLiteral("fPrime"), owner);
    auto *stimulente = parts.form<zv::personnel::TfStimulente>(QStringLiteral("fStimulente"), owner);
    auto *alte = parts.form<zv::personnel::TfAlteDrepturi>(QStringLiteral("fAlteDrepturi"), owner);
    auto *cumul = new zv::reports::TfCumulSiAltele(m_dm, owner);
    auto *alteState = new zv::reports::TfAlteState(owner);

    LichidareServices s;
    s.banner = [](const QString &text) { zv::widgets::showInBanner(text); };
    s.loadBackground = [this](QLabel *image) {
        // Without a background picture the menu keeps its plain face.
        try {
            LoadBackground(m_dm, image);
        } catch (const std::exception &) {
        }
    };
    s.company = company;
    s.tipSalarizare = [this] { return m_dm.tParametrii[QStringLiteral("tipsalarizare")].asInteger(); };
    s.primeAvans = [this] { return m_dm.primeAvans; };
    // The answer is read from the row tSectii stands on once the dialog is accepted, so nothing
    // may move that table between the two. No dialog, a cancel or an empty table all give no
    // section.
    s.selectSection = [this]() -> std::optional<qlonglong> {
        if (!fSelSectie || fSelSectie->exec() != QDialog::Accepted || m_dm.tSectii.isEmpty())
            return std::nullopt;
        return m_dm.tSectii[QStringLiteral("id")].asLargeInt();
    };
    s.selectSections = [this]() -> std::optional<QList<int>> {
        if (!fCereSectii)
            return std::nullopt;
        // The dialog is shared and keeps its state, so the all-sections flag is cleared before
        // each showing.
        fCereSectii->toateSectiile = false;
        if (fCereSectii->exec() != QDialog::Accepted)
            return std::nullopt;
        QList<int> ids;
        // Pairs the tick boxes with the rows of tSectii through the index k, so the list must have
        // been filled from that table. With nothing ticked the result is an empty list, not the
        // empty optional of a cancel.
        for (qlonglong id : zv::bank::SectiiBifate(m_dm.tSectii, fCereSectii->jclb->count(),
                                                    [](int k) { return fCereSectii->jclb->isChecked(k); }))
            ids << int(id);
        return ids;
    };
    s.employeeActions = std::move(employeeActions);
    // The flag belongs to the standard sheet document, which lives as long as the menu; a sheet
    // printed after a differences sheet would otherwise still carry it.
    s.clearDifferences = [this] { m_docs->stat.statDiferenta = false; };
    s.pontaj = [pontaj] {
        if (pontaj)
            pontaj->execBrowsing();
    };
    s.retineri = [retineri] { retineri->exec(); };
    s.sporuri = [prime] { prime->execBrowsing(); };
    s.stimulente = [stimulente] { stimulente->execBrowsing(); };
    s.alteDrepturi = [alte] { alte->execBrowsing(); };
    s.plataCuOra = [cumul] { cumul->exec(); };
    // Copies the section picker out of s, because s is moved into the menu window further down.
    // The picker must therefore already be set at this point.
    s.statPlataCuOra = [this, alteState, punctLucru, selectSections = s.selectSections] {
        // Set before the dialog is shown, so the dialog can ask for a work point while it is open.
        // Id and name are both taken from the current row of tPuncteLucru.
        alteState->alegePunct = [this, punctLucru]() -> std::optional<std::pair<int, QString>> {
            if (punctLucru->exec() != QDialog::Accepted || m_dm.tPuncteLucru.isEmpty())
                return std::nullopt;
            return std::pair{m_dm.tPuncteLucru[QStringLiteral("id")].asInteger(),
                             m_dm.tPuncteLucru[QStringLiteral("denumire")].asString()};
        };
        if (alteState->exec() != QDialog::Accepted)
            return;
        const zv::reports::AlegereAlteState &a = alteState->alegere();
        QList<int> sectii;
        // Only the sheets are printed by section. For the other choices no sections are asked for
        // and the list goes on empty; a cancel here drops the whole printing.
        if (a.ce == zv::reports::AlegereAlteState::Ce::State) {
            const std::optional<QList<int>> alese = selectSections ? selectSections() : std::nullopt;
            if (!alese)
                return;
            sectii = *alese;
        }
        zv::reports::TiparesteAlteState(m_dm, m_docs->alteSume, a, sectii, [this](zv::report::Report &r) {
            if (arataRaport)
                arataRaport(r);
        });
    };
    // Copies the function out of parts, which is only a reference for the length of this call,
    // while the lambda lives on in the menu.
    s.operatiiAcord = [operatiiAcord = parts.operatiiAcord](qlonglong section) {
        if (operatiiAcord)
            operatiiAcord(section);
    };
    // The sheet button's documents: the Univ A3 sheets with `tolvina`, else the standard sheets and
    // the grand total; or the cash-desk list.
    auto *intrebareStat = new TfIntrebareStat(owner);
    s.alegeDocument = [intrebareStat]() -> std::optional<int> {
        // Each showing starts on the first choice rather than on the one left from the last time.
        intrebareStat->setIndex(0);
        if (intrebareStat->exec() != QDialog::Accepted || intrebareStat->index() < 0)
            return std::nullopt;
        return intrebareStat->index();
    };
    // Reads arataRaport at each showing instead of copying it, so a replacement made after
    // createForms takes effect, and an emptied one shows nothing.
    const auto arata = [this](zv::report::Report &r) {
        if (arataRaport)
            arataRaport(r);
    };
    s.statPlata = [this, arata](const QList<int> &sectii) {
        // Asked before the layouts part, so the question comes once for the whole list of
        // sections, whichever sheets are printed.
        const bool copieItm = CereCopieItm(m_dm);
        if (m_dm.tolvina) {
            zv::reports::TiparesteStatePlataUniv(m_dm, m_extra, m_docs->statUniv, sectii, copieItm, arata);
            return;
        }
        // Each section prepared under a count that keeps painting; "Renunta" stops before the next.
        const zv::controls::ProgressScope progres;
        // The count is shown only when there is something to count: with three sections the window
        // steps through them, with one an empty function is passed. The grand total comes from its
        // own document, handed over in the same call.
        zv::reports::TiparesteStatePlataSiTotal(m_dm, m_extra, m_docs->stat, m_docs->total, sectii, copieItm, arata,
                                                sectii.size() > 1 ? zv::controls::progresInFereastra(QStringLiteral("Sectia"), true)
                                                                  : zv::reports::ProgresFn());
    };
    s.listaPlata = [this, arata](const QList<int> &sectii) {
        zv::reports::TiparesteListaPlata(m_dm, m_docs->listaPlata, sectii, arata);
    };
    s.fluturasi = [this, arata](const QList<int> &sectii) {
        // After each section's preview, on Yes to the question, its payslips on pre-printed forms.
        zv::reports::TiparesteFormulareFn formulare;
        // Left empty when no module is set, so the printing function can tell that no forms are on
        // offer.
        if (m_payslips)
            formulare = [this](int sectie, const QList<int> &angajati) {
                // A new job is opened at each call, so each section's forms are printed as a job
                // of their own. The module is tested again because it is read now, not when the
                // payslips were started.
                std::unique_ptr<zv::layoutprint::PrintJob> job = formsPrintJob ? formsPrintJob() : nullptr;
                if (m_payslips && job)
                    TiparesteFluturasiPeFormulare(m_dm, *m_payslips, sectie, angajati, *job);
            };
        // The layout the month calls for; the table-driven ones print once per section.
        const zv::reports::FelFluturas fel = zv::reports::AlegeFluturas(
            m_dm.tParametrii[QStringLiteral("tipsalarizare")].asInteger(), m_dm.tolvina, m_dm.vistrel);
        // One section: its employees to print picked first (a payslip reprinted, or one form).
        QList<int> angajati;
        // Picking employees applies to one section and to the two layouts that accept a list. With
        // sections 4 and 7 chosen, or with the Kerlado layout, nothing is asked and angajati stays
        // empty.
        if (sectii.size() == 1 && (fel == zv::reports::FelFluturas::Standard || fel == zv::reports::FelFluturas::Univ)) {
            const std::optional<QList<int>> alesi = alegeAngajati ? alegeAngajati(sectii.first()) : std::nullopt;
            if (!alesi)
                return;
            angajati = *alesi;
        }
        // Only the standard and Univ layouts receive the employee list and the function for forms;
        // the other two take just the sections.
        switch (fel) {
        case zv::reports::FelFluturas::Standard: {
            const zv::controls::ProgressScope progres;
            zv::reports::TiparesteFluturasi(m_dm, m_extra, m_docs->fluturas, sectii, angajati, arata, formulare,
                                            sectii.size() > 1 ? zv::controls::progresInFereastra(QStringLiteral("Sectia"), true)
                                                              : zv::reports::ProgresFn());
            break;
        }
        case zv::reports::FelFluturas::Univ:
            zv::reports::TiparesteFluturasiUniv(m_dm, m_extra, m_docs->fluturasUniv, sectii, angajati, arata, formulare);
            break;
        case zv::reports::FelFluturas::Kerlado:
            zv::reports::TiparesteFluturasiKerlado(m_dm, m_docs->kerlado, sectii, arata);
            break;
        case zv::reports::FelFluturas::Vistrel:
            zv::reports::TiparesteFluturasiVistrel(m_dm, m_docs->vistrel, sectii, arata);
            break;
        }
    };
    // A copy kept apart from s, which is emptied by the move into the menu window; the summaries,
    // the 13th salary module and the advances all use it, and some of them are wired after that
    // move.
    const auto alegeSectiile = s.selectSections;
    // The summary kind and, for the chosen sections' kind, the sections: the payroll summary
    // offers every kind (by work point too), the bonus summary the first three. The fifth choice
    // is no kind of these summaries: it prints nothing.
    const auto alegeFel = [intrebare, alegeSectiile](bool reduse) -> std::optional<std::pair<zv::reports::FelCentralizator, QList<int>>> {
        // The one question dialog serves several buttons, so the set of choices is put in place
        // before every showing.
        intrebare->optiuniReduse = reduse;
        // The upper limit must be tested before the cast below, as a choice past PuncteLucru has
        // no matching kind. The fifth choice has index 4, fails this test and ends as a cancel
        // does.
        if (intrebare->exec() != QDialog::Accepted || intrebare->index() < 0 ||
            intrebare->index() > int(zv::reports::FelCentralizator::PuncteLucru))
            return std::nullopt;
        const auto fel = zv::reports::FelCentralizator(intrebare->index());
        // Kinds other than the chosen sections carry an empty list. For Selectiv, cancelling the
        // section dialog cancels the whole summary instead of printing it for no sections.
        if (fel != zv::reports::FelCentralizator::Selectiv)
            return std::pair{fel, QList<int>()};
        const std::optional<QList<int>> sectii = alegeSectiile();
        if (!sectii)
            return std::nullopt;
        return std::pair{fel, *sectii};
    };
    s.centralizatorState = [this, alegeFel, arata] {
        // The pair holds the kind first and the sections second; a cancelled choice makes the
        // condition false and nothing is printed.
        if (const auto a = alegeFel(false)) {
            if (m_dm.tolvina)
                zv::reports::TiparesteCentralizator(m_dm, m_extra, m_docs->centralizatorUniv, a->first, a->second, arata);
            else
                zv::reports::TiparesteCentralizator(m_dm, m_extra, m_docs->centralizator, a->first, a->second, arata);
        }
    };
    s.centralizatorSporuri = [this, alegeFel] {
        if (const auto a = alegeFel(true))
            zv::reports::TiparesteDesfasuratorSporuri(m_dm, m_extra, m_docs->sporuri, a->first, a->second,
                                                      zv::reports::ArataInPrevizualizare());
    };
    // Asks in turn for the deduction, the kind of list and, where the kind needs it, the sections
    // or the work point. The report is printed only after all the answers are in, so a cancel at
    // any step leaves nothing half done.
    s.borderouRetineri = [this, selRetineri, intrebare, punctLucru, alegeSectiile] {
        if (selRetineri->exec() != QDialog::Accepted || m_dm.tRetineri.isEmpty())
            return;
        const int idretinere = m_dm.tRetineri[QStringLiteral("id")].asInteger();
        // Needed because the summary of bonuses shares this dialog and leaves it on the reduced
        // choices.
        intrebare->optiuniReduse = false;
        if (intrebare->exec() != QDialog::Accepted || intrebare->index() < 0)
            return;
        const auto fel = zv::reports::FelBorderou(intrebare->index());
        QList<int> sectii;
        // Filled only for the work point kind and passed with its initial values for the others,
        // just as sectii stays empty unless Selectiv is chosen.
        zv::reports::PunctLucru punct;
        if (fel == zv::reports::FelBorderou::Selectiv) {
            const std::optional<QList<int>> s = alegeSectiile();
            if (!s)
                return;
            sectii = *s;
        } else if (fel == zv::reports::FelBorderou::PuncteLucru) {
            if (punctLucru->exec() != QDialog::Accepted || m_dm.tPuncteLucru.isEmpty())
                return;
            punct.id = m_dm.tPuncteLucru[QStringLiteral("id")].asInteger();
            punct.denumire = m_dm.tPuncteLucru[QStringLiteral("denumire")].asString();
        }
        zv::reports::TiparesteBorderouRetineri(m_dm, m_extra, m_docs->borderou, fel, idretinere, sectii, punct,
                                               zv::reports::ArataInPrevizualizare());
    };
    s.viramente = [viramente] { viramente->exec(); };
    s.prezenta = [prezenta] {
        if (prezenta)
            prezenta->exec();
    };
    s.cerePerioada = m_cerePerioada;
    s.procentPenalizari = m_penalizari;
    // The services are moved, so s must not be read after this line. What later code needs was
    // copied out before, or is read back through services().
    m_lichidare = new TfLichidare(m_dm, std::move(s), owner);

    ModulDud13Services d;
    d.company = company;
    d.iniPath = m_dm.iniPath();
    // Lists the sections whose tip is not zero: of three rows with tip 0, 1 and 2 the last two are
    // kept. The walk leaves tSectii past its last row, so code that relies on its current row must
    // position it again.
    d.sections = [this] {
        QList<std::pair<int, QString>> list;
        zv::data::Table &t = m_dm.tSectii;
        for (t.first(); !t.eof(); t.next())
            if (t[QStringLiteral("tip")].asInteger() != 0)
                list.append({t[QStringLiteral("id")].asInteger(), t[QStringLiteral("denumire")].asString()});
        return list;
    };
    d.selectSections = alegeSectiile;
    d.statDud13 = [this](const QList<int> &sectii) {
        TiparesteStatDud13(m_dm, m_extra, m_docs->statDud13, sectii, zv::reports::ArataInPrevizualizare());
    };
    d.fluturasiDud13 = [this](const QList<int> &sectii) {
        TiparesteFluturasiDud13(m_dm, m_extra, m_docs->fluturasDud13, sectii, zv::reports::ArataInPrevizualizare());
    };
    d.centralizatorDud13 = [this] {
        TiparesteCentralizatorDud13(m_dm, m_extra, m_docs->centralizatorDud13, zv::reports::ArataInPrevizualizare());
    };
    // The same period dialog the payroll menu uses, so it must have been made before both.
    d.cerePerioada = m_cerePerioada;
    m_modulDud13 = new TfModulDud13(std::move(d), owner);

    // The advances: the editor (also "&Avans" of the employee actions menu, started on its
    // employee), the advance sheet of the chosen sections, its summary and the holiday-pay
    // advance sheet.
    m_actualizareAvans = new TfActualizareAvans(m_dm, owner);
    // Copied from parts for the same reason as the piecework function above: the window outlives
    // the reference. An empty function leaves the editor where it is.
    m_actualizareAvans->followEmployee = [followEmployee = parts.followEmployee] {
        if (followEmployee)
            followEmployee();
    };
    // The entry is added to the employee menu only if that window can be had. The key is the
    // button's caption, so it must match the caption exactly, with its ampersand.
    if (auto *actions = parts.form<zv::personnel::TfMeniuPersonal>(QStringLiteral("fMeniuPersonal"), owner))
        actions->open.insert(QStringLiteral("&Avans"), [editor = m_actualizareAvans] {
            if (editor)
                editor->execOnEmployee();
        });
    AvansServices a;
    // Borrowed from the payroll menu, so both menus share one banner and background loader; this
    // needs m_lichidare to exist already.
    a.banner = m_lichidare->services().banner;
    a.loadBackground = m_lichidare->services().loadBackground;
    // The slots are reached by position, so their order here has to agree with the order of the
    // buttons in the advances menu.
    a.open[0] = [editor = m_actualizareAvans] {
        if (editor)
            editor->execBrowsing();
    };
    a.open[1] = [this, alegeSectiile] {
        if (const std::optional<QList<int>> sectii = alegeSectiile())
            TiparesteStatAvans(m_dm, m_extra, m_docs->statAvans, *sectii, zv::reports::ArataInPrevizualizare());
    };
    a.open[2] = [this] {
        TiparesteCentralizatorAvans(m_dm, m_extra, m_docs->centralizatorAvans, zv::reports::ArataInPrevizualizare());
    };
    a.open[3] = [this] {
        // Handed over as a function, not as a value, so the day is asked for only when the
        // printing function calls it.
        const auto ziua = []() -> std::optional<int> {
            if (!fCereValoare)
                return std::nullopt;
            // The value dialog is shared as well, so its options and label are set before each
            // showing and leave no trace of an earlier use.
            fCereValoare->ceZile = 0;
            fCereValoare->ceLuna = 0;
            fCereValoare->ceZileLucratoare = false;
            fCereValoare->Label1->setText(QStringLiteral("Ziua acordarii avans odihna"));
            // A negative value counts as no answer, just like a cancel: 15 is passed on as 15, 0
            // is passed on as well, and -1 gives the empty optional.
            if (fCereValoare->exec() != QDialog::Accepted || fCereValoare->valoare < 0)
                return std::nullopt;
            return fCereValoare->valoare;
        };
        TiparesteAvansCo(m_dm, m_extra, m_docs->avansCo, ziua, zv::reports::ArataInPrevizualizare());
    };
    m_avans = new TfAvans(std::move(a), owner);
}

} // namespace zv::payroll
