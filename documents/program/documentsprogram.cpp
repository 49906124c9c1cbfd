/*
 * Builds the document windows and the printer they share, and links three of the windows to the
 * personnel menu. registerDocuments finds the program folder and queues a function that calls
 * createForms when the employee forms are made. Finished pages pass from the printer to `show`,
 * which hands them to the preview.
 */
#include "documentsprogram.h"

#include <programpaths.h>

#include <documentprinter.h>
#include <tfacte_aditionale.h>
#include <tfadeverinte.h>
#include <tffisa.h>
#include <tfpersonaldecizii.h>
#include <tfzilecm.h>

#include <programparts.h>
#include <forms/tfepersonal.h>

#include <uvextorpreview.h>

#include <QCoreApplication>
#include <QFileInfo>

namespace zv::documents {

DocumentsProgram::DocumentsProgram(Tdm &dm, QString programFolder) : m_dm(dm), m_programFolder(std::move(programFolder))
{
    // The default target, which callers may replace; without a preview window the page is dropped.
    show = [](zv::report::Report &page) {
        if (fVextorPreview)
            fVextorPreview->ArataRaport(&page);
    };
}

// Defined here because destroying the unique_ptr needs the full DocumentPrinter type, which the
// header only declares.
DocumentsProgram::~DocumentsProgram() = default;

void DocumentsProgram::createForms(QWidget *owner, zv::personnel::TfEPersonal *menu)
{
    // m_fisa doubles as the mark that the windows exist.
    if (m_fisa)
        return;
    // These two and the printer come first, since the windows below take references to them.
    m_fisa = new TfFisa(owner);
    m_zileCm = new TfZileCM(owner);
    m_printer = std::make_unique<DocumentPrinter>(m_programFolder, *m_fisa, [this](zv::report::Report &page) {
        // `show` is read for each page, so replacing it later still takes effect.
        if (show)
            show(page);
    });
    m_adeverinte = new TfAdeverinte(m_dm, *m_printer, *m_zileCm, owner);
    m_decizii = new TfPersonalDecizii(m_dm, *m_printer, owner);
    m_acte = new TfActe_aditionale(m_dm, *m_printer, owner);
    if (menu) {
        using zv::personnel::MenuTarget;
        menu->open.insert(MenuTarget::Certificates, [this] { m_adeverinte->exec(); });
        menu->open.insert(MenuTarget::Decisions, [this] { m_decizii->exec(); });
        menu->open.insert(MenuTarget::ContractAmendments, [this] { m_acte->exec(); });
    }
}

void registerDocuments(zv::core::ProgramParts &parts, Tdm &dm)
{
    const QString folder = parts.updateXml.isEmpty() ? zv::rtl::defaultsFolder()
                                                     : QFileInfo(parts.updateXml).absolutePath();
    // Shared with the queued function, which keeps the object alive for the menu entries that
    // capture `this`.
    auto program = std::make_shared<DocumentsProgram>(dm, folder);
    parts.employeeForms.push_back([program, &parts](QWidget *owner) {
        program->createForms(owner, parts.form<zv::personnel::TfEPersonal>(QStringLiteral("fEPersonal"), owner));
    });
}

} // namespace zv::documents
