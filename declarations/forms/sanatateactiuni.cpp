/*
 * Connects the health window's buttons to methods that read the open company's rows, fill a report
 * or a set of files, and show or save the result. Work on the company runs inside `cuFirma`, which
 * turns a refusal or a failed file into a message, so the click methods return nothing. Commands
 * tied to one house first ask `casa` for the grid's current row and stop without it. The reports
 * are members refilled at each click, and `arata` prepares them before they are shown. The
 * contract documents take a detour: a template is filled into a file on disk, which is then read
 * back into the report's text.
 */
#include "sanatateactiuni.h"

#include "cufirma.h"
#include "tfsanatate.h"

#include <dbf/fisieredbf.h>
#include <sanatate/anexesanatate.h>
#include <sanatate/contractsanatate.h>
#include <sanatate/fisieresanatate.h>
#include <somaj/somaj.h>

#include <tqrconcedii.h>

#include <asteptati.h>
#include <udm.h>

#include <messageboxes.h>
#include <rtfreader.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>

#include <stdexcept>

namespace zv::declarations {

// Holds the three contract reports, so that the header needs only a forward declaration. The two
// annexes are built on the form's own tables, the same ones that `anexaContract` filters.
struct ActiuniSanatate::Contract {
    Contract(zv::data::Table &an1, zv::data::Table &an2) : anexa1(an1), anexa2(an2) {}
    ::TqContractSanatate contract;
    ::TqrAnexa1 anexa1;
    ::TqrAnexa2 anexa2;
};

namespace {

// An empty list gives an empty map, so a report can be filled even when the query found no row.
QVariantMap primul(const QList<QVariantMap> &rows) { return rows.isEmpty() ? QVariantMap() : rows.first(); }

} // namespace

// `form` must already have its tables and buttons, since both are used here. The actions capture
// `this`, so this object must still exist whenever a button can be pressed.
ActiuniSanatate::ActiuniSanatate(TfSanatate &form, Tdm &dm, SanatateServices services)
    : m_form(form), m_dm(dm), m_services(std::move(services)), m_qa3a(std::make_unique<Tqa3a>()),
      m_qa3b(std::make_unique<Tqa3b>()), m_qa3c(std::make_unique<Tqa3c>()), m_qcma1(std::make_unique<Tqcma1>()),
      m_qcma2(std::make_unique<Tqcma2>()), m_contract(std::make_unique<Contract>(form.tabelaAn1, form.tabelaAn2))
{
    const std::pair<QPushButton *, void (ActiuniSanatate::*)()> actions[] = {
        {form.j7, &ActiuniSanatate::j7Click},         {form.j8, &ActiuniSanatate::j8Click},
        {form.j9, &ActiuniSanatate::j9Click},         {form.j10, &ActiuniSanatate::j10Click},
        {form.j11, &ActiuniSanatate::j11Click},       {form.j12, &ActiuniSanatate::j12Click},
        {form.j13, &ActiuniSanatate::j13Click},       {form.JvXPButton1, &ActiuniSanatate::JvXPButton1Click},
        {form.JvXPButton2, &ActiuniSanatate::JvXPButton2Click}, {form.JvXPButton3, &ActiuniSanatate::JvXPButton3Click},
        {form.JvXPButton4, &ActiuniSanatate::JvXPButton4Click}};
    // The init-capture copies the member pointer out of the structured binding, so the action does
    // not refer to the local array.
    for (const auto &[button, method] : actions)
        form.setActiune(button, [this, method = method] { (this->*method)(); });
}

// Defined here because the unique_ptr members need the complete report types and `Contract` to
// delete them.
ActiuniSanatate::~ActiuniSanatate() = default;

zv::report::Report &ActiuniSanatate::contract() { return m_contract->contract; }
zv::report::Report &ActiuniSanatate::anexa1() { return m_contract->anexa1; }
zv::report::Report &ActiuniSanatate::anexa2() { return m_contract->anexa2; }

// Gives the id of the grid's current house. With the data set closed or empty it tells the user to
// choose one and returns nullopt, so callers just return.
std::optional<qint64> ActiuniSanatate::casa() const
{
    zv::data::DataSet &h = m_dm.tCaseAsigurari;
    if (!h.isActive() || h.isEmpty()) {
        zv::ui::showMessage(QStringLiteral("Alegeti o casa de sanatate."));
        return std::nullopt;
    }
    return h[QStringLiteral("id")].asLargeInt();
}

// The report must be filled beforehand. It is prepared even when no viewer is set.
void ActiuniSanatate::arata(zv::report::Report &r)
{
    r.prepare();
    if (m_services.arataRaport)
        m_services.arataRaport(r);
}

void ActiuniSanatate::j8Click() { anexaCasei(false); }
void ActiuniSanatate::j9Click() { anexaCasei(true); }

// Fills annex 3b when `coasigurati` is true, otherwise 3a. The main rows are limited to the chosen
// house, while the a3c row is read without a house.
void ActiuniSanatate::anexaCasei(bool coasigurati)
{
    const std::optional<qint64> id = casa();
    if (!id)
        return;
    cuFirma(m_dm, [&](const zv::core::Company &c) {
        const AntetSanatate antet = antetSanatate(c, id);
        const QVariantMap a3c = primul(randuriSanatate(c, QStringLiteral("a3c")));
        if (coasigurati)
            m_qa3b->umple(antet, randuriSanatate(c, QStringLiteral("a3b"), id), a3c);
        else
            m_qa3a->umple(antet, randuriSanatate(c, QStringLiteral("a3a"), id), a3c);
        // The cast gives both branches of the conditional the common type Report.
        arata(coasigurati ? static_cast<zv::report::Report &>(*m_qa3b) : *m_qa3a);
    });
}

// Needs no house from the grid: both the header and the rows are requested without one.
void ActiuniSanatate::j10Click()
{
    cuFirma(m_dm, [&](const zv::core::Company &c) {
        m_qa3c->umple(antetSanatate(c, std::nullopt), randuriSanatate(c, QStringLiteral("a3c")));
        arata(*m_qa3c);
    });
}

void ActiuniSanatate::j11Click()
{
    // A changed amount (also back to 0) is built first, so that the annex shows what it declares.
    const std::optional<qint64> typed = m_form.sumaTastata();
    // With 500 stored, typing 0 differs and triggers the build, while typing 500 again or having
    // no typed amount skips it. A build that returns false ends the command before the report is
    // touched.
    if (typed && *typed != m_form.sumaLuniAnterioare() && !m_form.PregatesteAnexe(m_form.cb->isChecked(), false))
        return;
    cuFirma(m_dm, [&](const zv::core::Company &c) {
        // The header uses the house returned by `casaSediu`, not the one selected in the grid. The
        // amount is read from the form here, after any build above.
        m_qcma1->umple(antetSanatate(c, casaSediu(c)), primul(randuriSanatate(c, QStringLiteral("cm1"))),
                       QString::number(m_form.sumaLuniAnterioare()));
        arata(*m_qcma1);
    });
}

void ActiuniSanatate::j12Click()
{
    cuFirma(m_dm, [&](const zv::core::Company &c) {
        m_qcma2->umple(antetSanatate(c, casaSediu(c)), randuriSanatate(c, QStringLiteral("cm2")), m_form.cb->isChecked());
        arata(*m_qcma2);
    });
}

// The steps are independent: with no house chosen the first two stop, and the other three still
// run.
void ActiuniSanatate::j7Click()
{
    j8Click();
    j9Click();
    j10Click();
    j11Click();
    j12Click();
}

void ActiuniSanatate::j13Click()
{
    const std::optional<qint64> id = casa();
    // The annexes are built before the folder is asked for, so the files are read from fresh data.
    // Cancelling the folder afterwards writes no file but does not undo the build.
    if (!id || !m_form.PregatesteAnexe(m_form.cb->isChecked(), false))
        return;
    const std::optional<QString> folder = m_services.alegeDosar ? m_services.alegeDosar() : std::nullopt;
    if (!folder)
        return;
    // The error text given as last argument goes in front of file and runtime errors only; a
    // BuildRefused message is shown as it is.
    cuFirma(
        m_dm,
        [&](const zv::core::Company &c) {
            const auto &firma = c.identity();
            if (!firma)
                throw BuildRefused(QStringLiteral("Firma deschisa nu mai este in lista firmelor."));
            const QList<FisierDeclaratie> files = fisiereSanatate(c, id, firma->cui);
            {
                // The inner block ends the wait before the success message opens.
                zv::controls::WaitScope wait;
                salveazaDeclaratie(m_services.dosarSabloane(), *folder, files);
            }
            zv::ui::showMessage(mesajSalvareReusita());
        },
        mesajEroareSalvare());
}

void ActiuniSanatate::JvXPButton4Click()
{
    // Unlike `j13Click`, this builds no annexes first: the contract's files need just the house
    // and the company's identity.
    const std::optional<qint64> id = casa();
    if (!id)
        return;
    const std::optional<QString> folder = m_services.alegeDosar ? m_services.alegeDosar() : std::nullopt;
    if (!folder)
        return;
    cuFirma(
        m_dm,
        [&](const zv::core::Company &c) {
            const auto &firma = c.identity();
            if (!firma)
                throw BuildRefused(QStringLiteral("Firma deschisa nu mai este in lista firmelor."));
            salveazaDeclaratie(m_services.dosarSabloane(), *folder, fisiereContract(c, *id, *firma));
            zv::ui::showMessage(mesajSalvareReusita());
        },
        mesajEroareSalvare());
}

void ActiuniSanatate::JvXPButton1Click()
{
    const std::optional<qint64> id = casa();
    if (!id)
        return;
    cuFirma(m_dm, [&](const zv::core::Company &c) {
        const auto &firma = c.identity();
        if (!firma)
            throw BuildRefused(QStringLiteral("Firma deschisa nu mai este in lista firmelor."));
        const QString out = QDir(m_services.dosarDocumente()).filePath(QString::fromLatin1(kContract.rezultat));
        // The filled document must be on disk before it is read back below, because the report
        // shows the content of that file.
        umpleDocumentContract(QDir(m_services.dosarSabloaneDocumente()).filePath(QString::fromLatin1(kContract.sablon)), out,
                              tokeniContract(*firma, citesteCasaContract(c, *id)));
        QString why;
        if (!zv::rtf::readRtfFile(out, m_contract->contract.rich, &why))
            throw BuildRefused(QStringLiteral("Documentul %1 nu poate fi citit:\n%2").arg(QDir::toNativeSeparators(out), why));
        arata(m_contract->contract);
    });
}

// `aDoua` selects the second annex throughout: table, template, target document and report must
// all change together.
void ActiuniSanatate::anexaContract(bool aDoua)
{
    const std::optional<qint64> id = casa();
    if (!id)
        return;
    cuFirma(m_dm, [&](const zv::core::Company &c) {
        const auto &firma = c.identity();
        if (!firma)
            throw BuildRefused(QStringLiteral("Firma deschisa nu mai este in lista firmelor."));
        zv::data::Table &table = aDoua ? m_form.tabelaAn2 : m_form.tabelaAn1;
        // An inactive table has no rows to print, so the command is refused before anything is
        // written.
        if (!table.isActive())
            throw BuildRefused(QStringLiteral("Listele contractului nu sunt construite: redeschideti fereastra."));
        // House 7 gives idcas = '7'. The filter stays on the form's table after the report, and
        // the next call replaces it.
        table.setFilter(QStringLiteral("idcas = '%1'").arg(*id));
        table.setFiltered(true);
        // Puts the cursor on the first row of this house, since the table may have been left
        // elsewhere.
        table.first();
        const DocumentContract &d = aDoua ? kAnexa2Contract : kAnexa1Contract;
        const QString out = QDir(m_services.dosarDocumente()).filePath(QString::fromLatin1(d.rezultat));
        umpleDocumentContract(QDir(m_services.dosarSabloaneDocumente()).filePath(QString::fromLatin1(d.sablon)), out,
                              tokeniAnexaContract(*firma, citesteCasaContract(c, *id)));
        QTextDocument &rich = aDoua ? m_contract->anexa2.rich : m_contract->anexa1.rich;
        QString why;
        if (!zv::rtf::readRtfFile(out, rich, &why))
            throw BuildRefused(QStringLiteral("Documentul %1 nu poate fi citit:\n%2").arg(QDir::toNativeSeparators(out), why));
        arata(aDoua ? static_cast<zv::report::Report &>(m_contract->anexa2) : m_contract->anexa1);
    });
}

void ActiuniSanatate::JvXPButton2Click() { anexaContract(false); }
void ActiuniSanatate::JvXPButton3Click() { anexaContract(true); }

} // namespace zv::declarations
