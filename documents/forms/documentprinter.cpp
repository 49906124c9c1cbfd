/*
 * Carries a personnel document from template to preview: the filled file is edited by the user,
 * read back from disk and laid on the page chosen by kind. The pages and the text document are
 * members reused by successive runs. Errors are thrown from here and turned into messages by the
 * wrapper that callers put around the work.
 */
#include "documentprinter.h"

#include "tffisa.h"

#include <documentfiles.h>
#include <documentrows.h>
#include <rtfreader.h>

#include <dberror.h>
#include <messageboxes.h>

#include <QDir>

namespace zv::documents {

DocumentPrinter::DocumentPrinter(QString programFolder, TfFisa &fisa, std::function<void(zv::report::Report &)> show)
    : m_programFolder(std::move(programFolder)), m_fisa(fisa), m_show(std::move(show))
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(12);
    m_document.setDefaultFont(f);
}

bool DocumentPrinter::run(const zv::core::Company &company, const QString &templateName, const Replacements &replacements,
                          const QString &outputName, PageKind kind, const IncomeTable *income)
{
    const CompanyDoc c = readCompanyDoc(company);
    // The path is stored before the editing window opens, so it is set even when the user then
    // cancels.
    m_lastOutput = fillDocument(m_programFolder, templateName, replacements, outputName);
    if (!m_fisa.editeaza(m_lastOutput))
        return false;
    QString why;
    // Reading the file after the editing window closes is what brings the user's retouches onto
    // the page.
    if (!zv::rtf::readRtfFile(m_lastOutput, m_document, &why))
        throw DocumentError(QStringLiteral("Nu se poate citi documentul %1:\n%2").arg(QDir::toNativeSeparators(m_lastOutput), why));
    DocumentPage *page = &qAdeverinta;
    if (kind == PageKind::Shared) {
        qAdeverinta.setHeader(pageHeader(c, QStringLiteral(", Tel. ")));
    } else {
        // The cast gives both branches of the conditional a common pointer type.
        page = kind == PageKind::Employee ? static_cast<DocumentPage *>(&qAdeverintaSalariat) : &qAdeverintaVenit;
        const MonthLogos logos = readMonthLogos(company);
        page->setHeader(pageHeader(c, QStringLiteral(", Telf "), logos.sigla, logos.iso));
        if (kind == PageKind::Income && income)
            qAdeverintaVenit.setIncomeTable(*income);
    }
    page->setDocument(&m_document);
    if (m_show)
        m_show(*page);
    return true;
}

bool reportFailures(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const DocumentError &e) {
        zv::ui::showError(e.message());
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(e.message());
    } catch (const std::exception &e) {
        // Exceptions outside these three kinds pass through to the caller.
        zv::ui::showError(QString::fromStdString(e.what()));
    }
    return false;
}

} // namespace zv::documents
