#pragma once

// The personnel documents' part of the running program: the certificates, decisions and
// amendments windows, the rich-text window and the document pages, opened from the personnel
// menu's "Adeverinte", "Decizii" and "Acte aditionale".

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class Tdm;

namespace zv::report {
class Report;
}

namespace zv::core {
struct ProgramParts;
}
namespace zv::personnel {
class TfEPersonal;
}

namespace zv::documents {

class DocumentPrinter;
class TfActe_aditionale;
class TfAdeverinte;
class TfFisa;
class TfPersonalDecizii;
class TfZileCM;

class DocumentsProgram {
public:
    /// `programFolder`: where the templates' `Data` folder is.
    DocumentsProgram(Tdm &dm, QString programFolder);
    ~DocumentsProgram();

    /// Makes the windows under `owner` and puts them into the personnel menu, when there is one
    /// (a second call does nothing).
    void createForms(QWidget *owner, zv::personnel::TfEPersonal *personnelMenu);

    TfFisa *fisa() const { return m_fisa; }
    TfZileCM *zileCm() const { return m_zileCm; }
    TfAdeverinte *certificates() const { return m_adeverinte; }
    TfPersonalDecizii *decisions() const { return m_decizii; }
    TfActe_aditionale *amendments() const { return m_acte; }
    DocumentPrinter *printer() const { return m_printer.get(); }

    /// How a page reaches the preview (the shared preview window's ArataRaport).
    std::function<void(zv::report::Report &)> show;

private:
    Tdm &m_dm;
    QString m_programFolder;
    std::unique_ptr<DocumentPrinter> m_printer;
    TfFisa *m_fisa = nullptr;
    TfZileCM *m_zileCm = nullptr;
    TfAdeverinte *m_adeverinte = nullptr;
    TfPersonalDecizii *m_decizii = nullptr;
    TfActe_aditionale *m_acte = nullptr;
};

/// Registers the documents' windows: made with the employee forms, after the personnel's own.
/// The program's folder is that of the program's update.xml.
void registerDocuments(zv::core::ProgramParts &parts, Tdm &dm);

} // namespace zv::documents
