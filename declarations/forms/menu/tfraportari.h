#pragma once

// The declarations menu: nine painted buttons that open the monthly and annual declarations.

#include <meniunumerotat.h>

#include <array>
#include <functional>
#include <optional>

class QLabel;

namespace zv::declarations {

/// What the declarations menu needs of the rest of the program. Every member may be left empty:
/// a missing picker counts as cancelled, a missing form is not opened.
struct RaportariServices {
    /// Writes a caption into the main window's banner.
    std::function<void(const QString &)> banner;
    /// Loads the shared background picture.
    std::function<void(QLabel *)> loadBackground;
    /// The section picker: the chosen section, or nothing on Cancel.
    std::function<std::optional<qlonglong>()> selectSection;
    /// The employee actions menu, modal.
    std::function<void()> employeeActions;
};

/// "Raportari": the menu of the declarations. It checks no rights (the main window does, before
/// it opens the menu) and computes nothing; each button shows its form modally.
class TfRaportari : public zv::controls::MeniuNumerotat {
    Q_OBJECT
public:
    /// `dataModule` holds `tPersonal`, which "Rectificari" restricts to one section.
    TfRaportari(QObject &dataModule, RaportariServices services, QWidget *parent = nullptr);

    /// The buttons by their number (index 0 is button 1).
    std::array<zv::controls::VextorButton *, 9> buttons{};
    zv::controls::VextorButton *button(int number) const { return buttons.at(size_t(number - 1)); }

    /// What each button opens, by its number (index 0 is button 1). Button 5 opens its form
    /// only after a section is chosen, with `tPersonal` restricted to it.
    std::array<std::function<void()>, 9> open;

    /// Presses the button with `number` (1 to 9).
    void press(int number);
    void press(const QString &numar) override;
    void Action1Execute();

private:
    void VextorButton3Click();

    QObject &m_dm;
    RaportariServices m_services;
};

/// The captions of the nine buttons, by number (index 0 is button 1).
const std::array<const char *, 9> &raportariCaptions();

} // namespace zv::declarations
