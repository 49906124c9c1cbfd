#pragma once

// "Operatii speciale": the administrator's menu of sixteen painted buttons, each opening one form
// or running one operation, with the employee actions menu on F11.

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QProgressBar;

namespace zv::controls {
class VextorButton;
}

namespace zv::admin {

/// What the menu needs of the program; every member may stay empty (a missing form is not
/// opened, a missing right counts as refused).
struct OperatiiSpecialeServices {
    std::function<void(const QString &)> banner;
    std::function<void(QLabel *)> loadBackground;
    /// The user holds `administrare`.
    std::function<bool()> administrare;
    std::function<void()> employeeActions;
};

/// One button of the menu: its hot key, component name and caption.
struct OperatiiSpecialeButton {
    char key;
    const char *name;
    const char *caption;
};
/// The sixteen buttons in the order of the grid.
const std::array<OperatiiSpecialeButton, 16> &operatiiSpecialeButtons();

class TfOperatiiSpeciale : public QDialog {
    Q_OBJECT
public:
    explicit TfOperatiiSpeciale(OperatiiSpecialeServices services, QWidget *parent = nullptr);

    QLabel *img;
    /// The thin progress bar at the bottom, shown while an operation walks the employees.
    QProgressBar *pb;
    /// Shows the bar at `done` of `total`, letting the window repaint; hides it at `total`.
    void progres(int done, int total);
    /// The buttons in the order of operatiiSpecialeButtons().
    std::array<zv::controls::VextorButton *, 16> buttons{};
    /// What each button does, by the same index. "Utilizatori aplicatie" (5) and "Restaurare
    /// banca date" (C) run theirs only for a user with `administrare`.
    std::array<std::function<void()>, 16> open;

    /// Presses the button of hot key `key` ('0'-'9', 'A'-'E', 'S').
    void press(char key);
    void Action1Execute();
    /// The index of the button of `key`; -1 when none has it.
    static int indexOf(char key);

    static inline const QString kNoRights = QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !");

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void writeCaption();
    OperatiiSpecialeServices m_services;
};

} // namespace zv::admin
