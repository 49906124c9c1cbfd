#pragma once

#include <company.h>
#include <menus.h>

#include <QDialog>
#include <QList>

#include <functional>
#include <map>
#include <optional>

class QLabel;

namespace zv::controls {
class VextorButton;
}

namespace zv::personnel {

class TfActualizareOperatii;
class TfActualizareRetineriForm;
class TfActualizareSectii;
class TfActualizareSporuri;
class TfBazeCalcul;
class TfActualizarePuncteLucru;
class TfOrganizare;
class TfSelSporuri;

/// What the nomenclature menu needs of the rest of the program. Every member may be left empty:
/// a missing picker counts as cancelled, a missing form is not opened.
struct NomenclatureMenuServices {
    std::function<std::optional<zv::core::Company>()> company;
    /// The user's `salarizare` right, which refuses the checked buttons.
    std::function<bool()> dreptSalarizare;
    /// Writes a caption into the main window's banner.
    std::function<void(const QString &)> banner;
    /// Loads the shared background picture.
    std::function<void(QLabel *)> loadBackground;
    /// The section picker: the chosen section, or nothing on Cancel.
    std::function<std::optional<qlonglong>()> selectSection;
    /// The section check-list: the checked sections, or nothing on Cancel.
    std::function<std::optional<QList<qlonglong>>()> chooseSections;
    /// The person check-list over `tPersonal` (already restricted to the section): the checked
    /// employees, or nothing on Cancel.
    std::function<std::optional<QList<qlonglong>>()> chooseEmployees;
    /// The employee record for the section `tPersonal` is restricted to, modal (its function
    /// list prepared and restored around it).
    std::function<void()> employeeRecord;
    /// The employee actions menu, modal.
    std::function<void()> employeeActions;
    /// A message of the nomenclature editors (duplicate names).
    std::function<void(const QString &)> warn;
};

/// "Liste Aplicatie": the menu of the nomenclatures and of the employees' pay data, with twelve
/// painted buttons; a few of them check the user's rights first, a few ask for a section first.
class TfOperatiiBancaDate : public QDialog {
    Q_OBJECT
public:
    TfOperatiiBancaDate(QObject &dataModule, NomenclatureMenuServices services, QWidget *parent = nullptr);

    QLabel *img;
    /// The twelve buttons, by their key ('1' ... '9', 'A', 'B', 'C').
    QList<zv::controls::VextorButton *> buttons;
    zv::controls::VextorButton *button(QChar key) const;

    TfActualizareSectii *fActualizareSectii;
    TfActualizareSporuri *fActualizareSporuri;
    TfActualizareRetineriForm *fActualizareRetineriForm;
    TfActualizareOperatii *fActualizareOperatii;
    TfSelSporuri *fSelSporuri;
    TfBazeCalcul *fBazeCalcul;
    TfActualizarePuncteLucru *fActualizarePuncteLucru;
    TfOrganizare *fOrganizare;  ///< "Schema organizatorica"
    /// The forms opened by the buttons, by what the button opens. The program's wiring sets those
    /// of other parts of the program (pay entitlements, salary grid, leave bases); a button
    /// whose form is not set opens nothing.
    std::map<MenuTarget, QDialog *> forms;

    /// Shows a form modally (replaceable for tests); returns its modal result.
    std::function<int(QDialog &)> showModal;

    /// Presses the button with `key`.
    void press(QChar key);
    void Action1Execute();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void activate();
    void open(const MenuButton &b);
    /// Restricts `tPersonal` to a section chosen in the picker while `show` runs.
    void forOneSection(const std::function<void()> &show);
    void bulkRaise();
    int exec(MenuTarget target);
    void writeCaption();

    QObject &m_dm;
    NomenclatureMenuServices m_services;
    QList<MenuButton> m_layout;
};

} // namespace zv::personnel
