#pragma once

#include <menus.h>

#include <QDialog>
#include <QHash>

#include <functional>
#include <optional>

class QLabel;

namespace zv::controls {
class VextorButton;
}

namespace zv::personnel {

/// "Personal": the menu of the personnel file. Seven painted buttons, each opening its form
/// modally; the buttons "for one section" first ask for the section and show only its employees.
/// F11 opens the employee actions menu, Esc closes. The menu checks no rights.
class TfEPersonal : public QDialog {
    Q_OBJECT
public:
    /// `dataModule` holds `tPersonal` (found by name); not owned.
    explicit TfEPersonal(QObject &dataModule, QWidget *parent = nullptr);

    QLabel *img;
    QList<zv::controls::VextorButton *> buttons;  ///< VextorButton1, 4, 8, 9, 2, 3, 5 by key 1..7
    QAction *Action1;  ///< F11
    /// The scratch photo file: the program's folder followed by "tmp.jpg" (set by "Date personale").
    QString caleFotografie;

    /// The section picker: the chosen section's id, nothing on Cancel.
    std::function<std::optional<qlonglong>()> pickSection;
    /// What each button opens (modally); a target without one does nothing.
    QHash<MenuTarget, std::function<void()>> open;
    /// The employee actions menu (F11).
    std::function<void()> actionsMenu;
    std::function<void(QLabel *)> loadBackground;
    std::function<void(const QString &)> banner;
    /// The folder of the photo's passing copy, tmp.jpg (the program gives the user's data folder).
    QString programFolder;

    /// Runs the button of `target` as a click does.
    void press(MenuTarget target);
    void Action1Execute();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void forOneSection(const std::function<void()> &show);
    void personalData();

    QObject &m_dm;
    QList<MenuButton> m_design;
};

} // namespace zv::personnel
