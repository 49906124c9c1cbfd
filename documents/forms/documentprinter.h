#pragma once

// The road of every personnel document: the template filled into the work folder, retouched in
// the rich-text window, and on "&De acord" printed on its page under the company header.

#include <documentpages.h>
#include <documentvalues.h>

#include <company.h>

#include <QTextDocument>

#include <functional>
#include <optional>

namespace zv::documents {

class TfFisa;

enum class PageKind { Shared, Employee, Income };

class DocumentPrinter {
public:
    /// `show` hands a prepared page to the preview.
    DocumentPrinter(QString programFolder, TfFisa &fisa, std::function<void(zv::report::Report &)> show);

    /// Fills `templateName` into `outputName`, opens it in the rich-text window and, when the user
    /// accepts, prints it on the page of `kind` (the income page with `income`'s table). True when
    /// it printed. Throws DocumentError (with its Romanian message) and the database's errors.
    bool run(const zv::core::Company &company, const QString &templateName, const Replacements &replacements,
             const QString &outputName, PageKind kind, const IncomeTable *income = nullptr);

    /// The path of the last filled document.
    const QString &lastOutput() const { return m_lastOutput; }
    const QTextDocument &document() const { return m_document; }

    TqAdeverinta qAdeverinta;
    TqAdeverintaSalariat qAdeverintaSalariat;
    TqAdeverintaVenit qAdeverintaVenit;

private:
    QString m_programFolder;
    TfFisa &m_fisa;
    std::function<void(zv::report::Report &)> m_show;
    QTextDocument m_document;
    QString m_lastOutput;
};

/// Runs `work` and shows what stops it as a Romanian message; false when it stopped.
bool reportFailures(const std::function<void()> &work);

} // namespace zv::documents
