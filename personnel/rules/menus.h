#pragma once

#include <QList>
#include <QString>

namespace zv::personnel {

/// What a button of a menu form opens.
enum class MenuTarget {
    // nomenclature menu
    Sections, Employees, BonusTypes, DeductionTypes, PayEntitlements, PieceWorkOperations, SalaryGrid,
    BonusBases, SickLeaveBase, AnnualLeaveBase, Organisation, BulkRaise, WorkPoints,
    // personnel menu
    PersonalData, EmployeeFile, Transfers, StaffingTables, Certificates, Decisions, ContractAmendments,
};

/// One painted button of a menu form: its key (the first caption), its component name, its
/// caption, whether the user's rights are checked first and whether a section is picked first.
struct MenuButton {
    QChar key;
    QString name;
    QString caption;
    MenuTarget target;
    bool rightsChecked = false;
    bool forOneSection = false;
    bool enabled = true;
};

/// The twelve buttons of the nomenclature menu for the month's salary type: in type 3 key 6 opens
/// the salary grid ("Grila salarizare") and key A is "-", disabled.
QList<MenuButton> nomenclatureMenuButtons(int tipsalarizare);

/// The seven buttons of the personnel menu.
QList<MenuButton> personnelMenuButtons();

/// The refusal shown instead of opening `button` for a user whose `salarizare` right is set;
/// empty when the button may open.
QString menuRefusal(const MenuButton &button, bool dreptSalarizare);

/// "Nu aveti drepturi pentru a accesa aceasta prelucrare !"
QString noRightsMessage();

/// Why an employee action that works on the pay row of the month opens nothing: the employee
/// (`nume` and `prenume`) has no pay row in the working month `luna`/`anul`.
QString noPayRowMessage(const QString &nume, const QString &prenume, int luna, int anul);

/// The filter a menu puts on the employees for one section.
QString sectionFilter(qlonglong sectionId);

} // namespace zv::personnel
