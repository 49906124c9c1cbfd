#pragma once

// The modules menu in the running program: the menu of the main window's button "Module", made
// once under the main window, with what its keys open of the other subsystems and of this one.

#include <pontajceas.h>

#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QDialog;
class QWidget;
class Tdm;
class Textra_dm;

namespace zv::core {
struct ProgramParts;
}

namespace zv::imports {

class TfModule;
class Tfselcampuri;
class TfModulAjutorSocial;
class TqStatSocial;
class PreluariProgram;

class ImportsProgram {
public:
    ImportsProgram(Tdm &dm, Textra_dm &extra);
    ~ImportsProgram();
    ImportsProgram(const ImportsProgram &) = delete;
    ImportsProgram &operator=(const ImportsProgram &) = delete;

    /// Makes the menu under `owner` (once) and wires its keys to the windows of `parts`; the
    /// personnel, timesheet and payroll forms are made by the caller first.
    TfModule *createMenu(QWidget *owner, zv::core::ProgramParts &parts);
    TfModule *menu() const;
    /// The window the menu opens under `objectName` (a form of another folder; null when no
    /// folder makes it).
    QWidget *window(const QString &objectName) const;
    /// "Import date": the outside dBase file's import, made once under `owner`.
    QWidget *preluareDateExterne(QWidget *owner);
    TqStatSocial *statement() const { return m_statement.get(); }

    /// The month's social-aid statement, shown in the preview ("Borderou ajutor social").
    void printStatement();

    /// The payroll export ('3') and the cumulated export ('D') into the folder chosen.
    void exportSalarizare();
    void exportCumulat();
    /// The mutual-aid fund's file: sent ('G') and taken back ('H') for the deduction type chosen.
    void exportCar();
    void importCar();
    /// The piece-work results of min.dbf into the month's pay rows ('9' in the time-clock variant).
    void preluareMin();
    /// 'B' in the time-clock variant: the work month's attendance sheet rebuilt from the time clock.
    void preluarePrezenta();
    /// Points the time-clock connection at app.ini's database and opens it ("Conectarea a
    /// esuat!" when it cannot); an open connection is kept.
    void ConecteazaPrezenta();
    ConexiunePontaj &pontaj() { return m_pontaj; }
    /// The import wizard's part of the program (made at the first call).
    PreluariProgram &preluari(zv::core::ProgramParts &parts);

    /// The target folder of the exports and of the mutual-aid file: the folder chosen, nothing
    /// on Cancel; it starts in the folder last chosen.
    std::function<std::optional<QString>(const QString &last)> chooseFolder;
    /// The fund's file to take back: the file chosen, nothing on Cancel.
    std::function<std::optional<QString>()> chooseFile;
    /// The deduction type for the fund's file: its id, nothing on Cancel.
    std::function<std::optional<qlonglong>()> chooseDeduction;
    /// The program's settings file app.ini (its Configurari/Mindbf names the folder of min.dbf).
    QString appIni;
    /// The catalogue of the payroll export with the clerk's last choice: export.ini of the settings
    /// folder, first copied from the program's Data/export.ini (unless replaced).
    QString exportIni;

private:
    Tdm &m_dm;
    Textra_dm &m_extra;
    std::optional<QString> folder();

    QPointer<TfModule> m_menu;
    QPointer<Tfselcampuri> m_selcampuri;
    QPointer<TfModulAjutorSocial> m_social;
    std::unique_ptr<TqStatSocial> m_statement;
    QString m_lastFolder;
    ConexiunePontaj m_pontaj;
    std::map<QString, QPointer<QWidget>> m_windows;
    std::unique_ptr<PreluariProgram> m_preluari;
    QPointer<QWidget> m_preluareDateExterne;
};

/// The modules menu of the program (null before it is made).
extern TfModule *fModule;

} // namespace zv::imports
