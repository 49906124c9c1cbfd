#pragma once

// The declarations in the running program: the menu and the forms its buttons open, created once
// under the main window.

#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class QDialog;
class QWidget;
class Tdm;

namespace zv::budget {
class Tfd100;
}

namespace zv::declarations {

class ActiuniSanatate;
class TfCumulFirme;
class TfDirectoareCumul;
class TfRaportari;

class DeclarationsProgram {
public:
    explicit DeclarationsProgram(Tdm &dm);
    ~DeclarationsProgram();
    DeclarationsProgram(const DeclarationsProgram &) = delete;
    DeclarationsProgram &operator=(const DeclarationsProgram &) = delete;

    /// Creates the forms and the menu, owned by `owner` (the main window); a second call does
    /// nothing. `employeeActions` shows the main window's employee actions menu (F11).
    void createForms(QWidget *owner, std::function<void()> employeeActions);

    /// The menu of the main window's button "Raportari"; null before createForms.
    TfRaportari *menu() const { return m_menu; }
    /// The form each button shows, by number (index 0 is button 1); buttons 8 and 9 open the
    /// budget's and the single declaration's.
    QDialog *form(int number) const { return m_forms.at(size_t(number - 1)); }
    /// The consolidation-folders editor, which the program options open; null before createForms.
    TfDirectoareCumul *directoareCumul() const;

private:
    Tdm &m_dm;
    QPointer<TfRaportari> m_menu;
    QPointer<zv::budget::Tfd100> m_d100;
    QPointer<TfDirectoareCumul> m_directoareCumul;
    QPointer<TfCumulFirme> m_cumulFirme;
    std::unique_ptr<ActiuniSanatate> m_actiuniSanatate;
    std::array<QPointer<QDialog>, 9> m_forms{};
};

} // namespace zv::declarations
