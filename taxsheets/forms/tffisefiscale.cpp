/*
 * Runs the eight tax-sheet commands: press turns a button number into a handler, and the handler
 * gathers its choices, calls the rules functions and shows the result. The handlers get the
 * company, the pickers and the report preview through the callbacks in m_services, and stop
 * without a message when there is no company or a picker is cancelled. Printing commands fill a
 * report object and pass it to arataRaport. The two long jobs, saving and removing amounts, share
 * the progress bar pb, and the bulk corrections end by having the pay rows read again.
 */
#include "tffisefiscale.h"

#include "tfactualizarefisafiscala.h"
#include "tfpersoanacontact.h"

#include <lookdialog.h>

#include <print/tqrborderoufisefiscale.h>
#include <print/tqrlistarefisafiscala.h>
#include <print/tqrverificari.h>
#include <rules/borderou.h>
#include <rules/corectii.h>
#include <rules/dec210.h>
#include <rules/listare.h>
#include <rules/verificari.h>
#include <rules/salvarefise.h>

#include <messageboxes.h>
#include <vextorbutton.h>
#include <failures.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QProgressBar>
#include <QVBoxLayout>

namespace zv::taxsheets {

namespace {

// The buttons as the window places them: '1' to '3' along the top, '7' in the middle, '4' to
// '6' at mid-height, '8' at the bottom; the names follow their handlers.
const std::vector<zv::controls::MeniuNumerotat::Buton> &butoaneFise()
{
    // Built on first use and kept, so the constructor can call this twice and see the same list.
    // The order is that of the places, not of the numbers: the fourth entry is button 7.
    static const std::vector<zv::controls::MeniuNumerotat::Buton> b = [] {
        const struct {
            int number;
            const char *name;
            int row, column;
        } places[] = {
            {1, "VextorButton8", 0, 0}, {2, "VextorButton1", 0, 1}, {3, "VextorButton2", 0, 2}, {7, "VextorButton6", 1, 1},
            {4, "VextorButton3", 2, 0}, {5, "VextorButton4", 2, 1}, {6, "VextorButton5", 2, 2}, {8, "VextorButton7", 3, 1},
        };
        std::vector<zv::controls::MeniuNumerotat::Buton> out;
        for (const auto &p : places) {
            // Outer columns and rows are pushed to the window's edges and the rest is centred:
            // button 7, at row 1 and column 1, is centred both ways.
            Qt::Alignment align = p.column == 0 ? Qt::AlignLeft : p.column == 2 ? Qt::AlignRight : Qt::AlignHCenter;
            align |= p.row == 0 ? Qt::AlignTop : p.row == 3 ? Qt::AlignBottom : Qt::AlignVCenter;
            out.push_back({QString::number(p.number), p.name, fiseFiscaleCaptions()[size_t(p.number - 1)], p.row, p.column, align});
        }
        return out;
    }();
    return b;
}

// Only Ok lets the caller go on; any other answer counts as a refusal.
bool atentie(const QString &text)
{
    zv::ui::Message m;
    m.type = zv::ui::MsgType::Confirmation;
    m.title = QStringLiteral("ATENTIE!");
    m.text = text;
    m.buttons = zv::ui::Ok | zv::ui::Cancel;
    return zv::ui::messageBoxes().show(m) == zv::ui::Answer::Ok;
}

} // namespace

const std::array<const char *, 8> &fiseFiscaleCaptions()
{
    // Ordered by button number, since butoaneFise() takes entry number - 1: button 7 gets
    // "Completare venit brut!".
    static const std::array<const char *, 8> captions = {
        "Listare fisa fiscala", "Date fisa fiscala",  "Borderou fise fiscale",  "Salvare fise fiscale",
        "Verificare fise",      "Verificare impozit", "Completare venit brut!", "Eliminare sume in afara intervalului de activitate",
    };
    return captions;
}

// The base class is initialised before m_services, so banner and loadBackground are read while
// `services` is still whole. Later code must use m_services, because the parameter has been moved
// from.
TfFiseFiscale::TfFiseFiscale(FiseFiscaleServices services, QWidget *parent)
    : MeniuNumerotat(QStringLiteral("fFiseFiscale"), QStringLiteral("fFiseFiscale"), butoaneFise(), services.banner,
                     services.loadBackground, parent),
      m_services(std::move(services))
{
    // Turns placement order into number order: butoane[3] carries number 7 and goes to buttons[6].
    // This relies on butoane keeping the order of butoaneFise().
    for (size_t i = 0; i < butoane.size(); ++i)
        buttons[size_t(butoaneFise()[i].numar.toInt() - 1)] = butoane[i];
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setFixedHeight(4);
    pb->setTextVisible(false);
    pb->setRange(0, 100);
    pb->hide();
    fPersoanaContact = new TfPersoanaContact(m_services.iniPath ? m_services.iniPath() : QString(), this);
    // Puts the bar just before the last item of the base class's layout.
    if (auto *l = qobject_cast<QVBoxLayout *>(layout()))
        l->insertWidget(l->count() - 1, pb);
}

// Text that is not a number is ignored, as is a number without a button in the overload below.
void TfFiseFiscale::press(const QString &numar)
{
    bool ok = false;
    const int number = numar.toInt(&ok);
    if (ok)
        press(number);
}

// Button numbers and handler names do not match: 1 runs VextorButton8Click and 2 runs
// VextorButton1Click. Go by this table when changing a command.
void TfFiseFiscale::press(int number)
{
    switch (number) {
    case 4:
        VextorButton3Click();
        break;
    case 7:
        VextorButton6Click();
        break;
    case 8:
        VextorButton7Click();
        break;
    case 1:
        VextorButton8Click();
        break;
    case 3:
        VextorButton2Click();
        break;
    case 5:
        VextorButton4Click();
        break;
    case 6:
        VextorButton5Click();
        break;
    case 2:
        VextorButton1Click();
        break;
    default:
        break;
    }
}

// Asked again by each command, so a command works on the company that is open when it is pressed.
// The test matters because calling an empty std::function throws.
std::optional<zv::core::Company> TfFiseFiscale::openCompany() const
{
    return m_services.company ? m_services.company() : std::nullopt;
}

// The number of checked sections decides the path: none gives a message, one leads on to the
// person list, and several print their employees without asking for persons.
void TfFiseFiscale::VextorButton8Click()
{
    const std::optional<zv::core::Company> company = openCompany();
    if (!company || !m_services.alegeSectii)
        return;
    const std::optional<QList<qlonglong>> sectii = m_services.alegeSectii();
    if (!sectii)
        return;
    if (sectii->isEmpty()) {
        // confirmed with nothing ticked: say why nothing prints
        zv::ui::showMessage(QStringLiteral("Nu ati bifat nicio sectie: nu s-a listat nicio fisa fiscala."));
        return;
    }
    if (sectii->size() > 1) {
        // every employee of the checked sections, section after section
        for (qlonglong s : *sectii)
            for (qlonglong id : salariatiSectie(*company, s))
                listeazaFisa(*company, id);
        return;
    }
    // With exactly one section the person list narrows the choice; a missing callback ends the
    // command just as Cancel does.
    const std::optional<QList<qlonglong>> salariati =
        m_services.alegeSalariati ? m_services.alegeSalariati(sectii->front()) : std::nullopt;
    if (!salariati)
        return;
    for (qlonglong id : *salariati)
        listeazaFisa(*company, id);
}

// Reads the data for this one employee in the company's year. No person found ends quietly, while
// a person for whom GenereazaFisa yields no sheet gets a message. In a run over several employees
// either case skips just that one, and the caller's loop goes on.
void TfFiseFiscale::listeazaFisa(const zv::core::Company &company, qlonglong idpers)
{
    const DateFise date = citesteDateFise(company, company.anul(), idpers);
    if (date.persoane.empty())
        return;
    const PersoanaFisa &p = date.persoane.front();
    // Both maps are keyed by the person's id and may lack it: the sheet is then built with an
    // empty Coasigurat list or a default LuniSalarizare.
    const auto c = date.intretinuti.find(p.id);
    const auto l = date.luni.find(p.id);
    const std::optional<FisaFiscala> fisa = GenereazaFisa(p, c == date.intretinuti.end() ? std::vector<Coasigurat>{} : c->second,
                                                          l == date.luni.end() ? LuniSalarizare{} : l->second, company.anul());
    if (!fisa) {
        zv::ui::showMessage(QStringLiteral("Pentru acest salariat nu se depune fisa fiscala!"));
        return;
    }
    TqrListareFisaFiscala report;
    report.umple(*fisa, citesteFirma(company), company.anul(), rectificareFiscalaSalariat(company, idpers), semnatarFise(company));
    if (m_services.arataRaport)
        m_services.arataRaport(report);
}

// Choosing a section leads to a list of its employees. The list is filled once, before it opens,
// and the editors are started from inside its modal loop, so it is still there when an editor
// closes.
void TfFiseFiscale::VextorButton1Click()
{
    const std::optional<zv::core::Company> company = openCompany();
    if (!company || !m_services.alegeSectie)
        return;
    const std::optional<qlonglong> sectie = m_services.alegeSectie();
    if (!sectie)
        return;
    zv::widgets::LookDialog picker(this);
    picker.setObjectName(QStringLiteral("fSelPersoane"));
    picker.setWindowTitle(QStringLiteral("Selectie pesoane sectia ") + denumireSectie(*company, *sectie));
    picker.resize(367, 573);
    auto *grid = new QListWidget(&picker);
    grid->setObjectName(QStringLiteral("VextorGrid1"));
    auto *l = new QVBoxLayout(&picker);
    l->addWidget(grid);
    for (qlonglong id : salariatiSectie(*company, *sectie)) {
        auto *item = new QListWidgetItem(citesteEditor(*company, id).nume, grid);
        // The id travels with the row because the visible name need not be unique.
        item->setData(Qt::UserRole, id);
    }
    grid->setCurrentRow(0);
    // Enter opens the person's editor and the list stays open for the next person
    connect(grid, &QListWidget::itemActivated, &picker, [this, grid](QListWidgetItem *item) {
        if (item)
            zv::widgets::guarded([this, item] { editeaza(item->data(Qt::UserRole).toLongLong()); });
        // Gives the keyboard back to the list once the editor has closed, so the arrows and Enter
        // work for the next person.
        grid->setFocus();
    });
    picker.exec();
}

void TfFiseFiscale::editeaza(qint64 idpers)
{
    const std::optional<zv::core::Company> company = openCompany();
    if (!company)
        return;
    // The person's own record decides the editor: with arefunctiedebaza set it is FF1, otherwise
    // FF2. The editor then reads the record again for itself.
    const bool ff2 = !citesteEditor(*company, idpers).arefunctiedebaza;
    TfActualizareFisaFiscala editor(*company, idpers, ff2, this);
    editor.exec();
}

// The contact dialog comes first, so cancelling it ends the command before any company data is
// read. The contact printed in the report is read through persoanaContact from the ini path, not
// taken from the dialog object.
void TfFiseFiscale::VextorButton2Click()
{
    if (fPersoanaContact->exec() != QDialog::Accepted)
        return;
    const std::optional<zv::core::Company> company = openCompany();
    if (!company)
        return;
    const Borderou b = citesteBorderou(*company);
    TqrBorderouFiseFiscale report;
    report.umple(b, citesteFirma(*company), persoanaContact(m_services.iniPath ? m_services.iniPath() : QString()),
                 semnatarFise(*company));
    if (m_services.arataRaport)
        m_services.arataRaport(report);
}

// Two independent checks, each with its own report. The second runs whatever the first found, so
// up to two previews open in turn, and the message appears only when both lists are empty.
void TfFiseFiscale::VextorButton4Click()
{
    const std::optional<zv::core::Company> company = openCompany();
    if (!company)
        return;
    const std::vector<Constatare> constatari = verificaFise(*company);
    const QString firma = citesteFirma(*company).numefirma;
    if (!constatari.empty()) {
        TqrVerificareFise report;
        report.umple(constatari, firma);
        if (m_services.arataRaport)
            m_services.arataRaport(report);
    }
    const std::vector<CnpEronat> cnp = cnpEronate(*company);
    if (!cnp.empty()) {
        TqrCnp_eronat report;
        report.umple(cnp, firma);
        if (m_services.arataRaport)
            m_services.arataRaport(report);
    }
    if (constatari.empty() && cnp.empty())
        zv::ui::showMessage(QStringLiteral("Nu exista inregistrari"));
}

void TfFiseFiscale::VextorButton5Click()
{
    const std::optional<zv::core::Company> company = openCompany();
    if (!company)
        return;
    zv::ui::Message m;
    m.type = zv::ui::MsgType::Confirmation;
    m.title = QStringLiteral("Intrebare");
    m.text = QStringLiteral("Defalcat pe sectii");
    m.buttons = zv::ui::Yes | zv::ui::No;
    const zv::ui::Answer a = zv::ui::messageBoxes().show(m);
    // No is a real choice here, the tax for the whole company, so only an answer other than Yes or
    // No cancels.
    if (a != zv::ui::Answer::Yes && a != zv::ui::Answer::No)
        return;
    TqrListaImpozit report;
    report.umple(impozitPeLuni(*company, a == zv::ui::Answer::Yes), citesteFirma(*company).numefirma);
    if (m_services.arataRaport)
        m_services.arataRaport(report);
}

// The bar is shown before the save starts and hidden on both ways out, normal or by exception. The
// result's state then decides what the user is told.
void TfFiseFiscale::VextorButton3Click()
{
    const std::optional<zv::core::Company> company = openCompany();
    if (!company)
        return;
    OptiuniSalvare o;
    o.alegeDosar = m_services.alegeDosar;
    o.progres = [this](int done, int total) {
        // A maximum of 0 would turn the bar into a busy indicator, so a total of 0 becomes 1 and
        // the bar stays empty.
        pb->setMaximum(std::max(total, 1));
        pb->setValue(done);
        // Lets the window repaint during the save while holding back clicks and keys, which could
        // otherwise start a second command in the middle of this one.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    pb->setValue(0);
    pb->show();
    RezultatSalvare r;
    try {
        r = salveazaFiseFiscale(*company, o);
    } catch (...) {
        pb->hide();
        throw;
    }
    pb->hide();
    switch (r.stare) {
    case StareSalvare::Salvat:
        zv::ui::showMessage(r.mesaj);
        break;
    // No folder was chosen, so there is nothing to report.
    case StareSalvare::FaraDosar:
        break;
    case StareSalvare::Refuzat:
    case StareSalvare::EroareFisier:
        zv::ui::showError(r.mesaj);
        break;
    }
}

// The question comes before the company is looked up, so a refusal touches nothing. The pay rows
// are read again only after the correction returns; if it throws, that step is not reached.
void TfFiseFiscale::VextorButton6Click()
{
    if (!atentie(QStringLiteral("Doriti completarea venitului brut in fisele fiscale?")))
        return;
    const std::optional<zv::core::Company> company = openCompany();
    if (!company)
        return;
    completeazaVenitBrut(*company);
    if (m_services.recitesteSalarizare)
        m_services.recitesteSalarizare();
}

// Asks first, then runs the removal under the progress bar. As in the save, an exception hides the
// bar and goes on, and the pay rows are then not read again.
void TfFiseFiscale::VextorButton7Click()
{
    if (!atentie(QStringLiteral("Doriti stergerea inregistrarii in afara intervalului de activitate?")))
        return;
    const std::optional<zv::core::Company> company = openCompany();
    if (!company)
        return;
    pb->setValue(0);
    pb->show();
    try {
        eliminaSumeInAfaraActivitatii(*company, [this](int done, int total) {
            pb->setMaximum(std::max(total, 1));
            pb->setValue(done);
            // The value is set on each call, but events are handled only at multiples of 100,
            // which keeps the cost down on long runs: with 250 steps that is at 100 and 200.
            if (done % 100 == 0)
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (...) {
        pb->hide();
        throw;
    }
    pb->hide();
    // The rows have changed underneath the datasets that show them, so those must be read again.
    if (m_services.recitesteSalarizare)
        m_services.recitesteSalarizare();
}

} // namespace zv::taxsheets
