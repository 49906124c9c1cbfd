/*
 * Builds the button lists of the two menus as plain values, together with the refusal texts and
 * the section filter that go with opening a button. The lists are made anew on each call and no
 * state is kept, so a change of salary type shows only when the caller asks for the list again.
 * Opening the target is left to the caller, which passes the chosen button to menuRefusal first.
 */
#include "menus.h"

#include <QStringList>

namespace zv::personnel {

QList<MenuButton> nomenclatureMenuButtons(int tipsalarizare)
{
    const bool grid = tipsalarizare == 3;
    // The names and captions go through fromLatin1, so a caption with Romanian diacritics outside
    // Latin-1 would come out garbled. `enabled` is not set here and keeps its default of true.
    auto button = [](char key, const char *name, const char *caption, MenuTarget target, bool rights, bool section) {
        MenuButton b;
        b.key = QChar::fromLatin1(key);
        b.name = QString::fromLatin1(name);
        b.caption = QString::fromLatin1(caption);
        b.target = target;
        b.rightsChecked = rights;
        b.forOneSection = section;
        return b;
    };
    QList<MenuButton> buttons = {
        button('1', "VextorButton1", "State", MenuTarget::Sections, true, false),
        button('2', "VextorButton2", "Salariati", MenuTarget::Employees, true, true),
        button('3', "VextorButton3", "Sporuri", MenuTarget::BonusTypes, true, false),
        button('4', "VextorButton4", "Definire retineri / Drepturi nete", MenuTarget::DeductionTypes, true, false),
        button('5', "VextorButton8", "Personal drepturi banesti", MenuTarget::PayEntitlements, true, true),
        grid ? button('6', "VextorButton6", "Grila salarizare", MenuTarget::SalaryGrid, false, false)
             : button('6', "VextorButton6", "Operatii acord", MenuTarget::PieceWorkOperations, false, false),
        button('7', "VextorButton7", "Baze calcul sporuri", MenuTarget::BonusBases, true, false),
        button('8', "VextorButton9", "Baza concedii medicale", MenuTarget::SickLeaveBase, false, true),
        button('9', "VextorButton10", "Baza concedii odihna", MenuTarget::AnnualLeaveBase, false, true),
        button('A', "VextorButton5", grid ? "-" : "Schema organizatorica", MenuTarget::Organisation, false, false),
        button('B', "VextorButton11", "Majorare L.285/2010", MenuTarget::BulkRaise, false, false),
        button('C', "VextorButton12", "Puncte de lucru", MenuTarget::WorkPoints, false, false),
    };
    // Index 9 is the tenth entry, key 'A'. The position is counted by hand, so a button inserted
    // before it would make this line act on the wrong one.
    buttons[9].enabled = !grid;
    return buttons;
}

QList<MenuButton> personnelMenuButtons()
{
    // This builder takes no rights argument, so `rightsChecked` stays false and menuRefusal
    // returns an empty text for each button of this menu.
    auto button = [](char key, const char *name, const char *caption, MenuTarget target, bool section) {
        MenuButton b;
        b.key = QChar::fromLatin1(key);
        b.name = QString::fromLatin1(name);
        b.caption = QString::fromLatin1(caption);
        b.target = target;
        b.forOneSection = section;
        return b;
    };
    return {
        button('1', "VextorButton1", "Date personale", MenuTarget::PersonalData, true),
        button('2', "VextorButton4", "Fisa personal", MenuTarget::EmployeeFile, true),
        button('3', "VextorButton8", "Transferuri", MenuTarget::Transfers, true),
        button('4', "VextorButton9", "Stat functii", MenuTarget::StaffingTables, false),
        button('5', "VextorButton2", "Adeverinte", MenuTarget::Certificates, true),
        button('6', "VextorButton3", "Decizii", MenuTarget::Decisions, false),
        button('7', "VextorButton5", "Acte aditionale", MenuTarget::ContractAmendments, false),
    };
}

QString noRightsMessage()
{
    return QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !");
}

QString menuRefusal(const MenuButton &button, bool dreptSalarizare)
{
    // A true `dreptSalarizare` means refusal, not permission. Both conditions must hold, so a
    // button without `rightsChecked` opens whatever the user's right is.
    return button.rightsChecked && dreptSalarizare ? noRightsMessage() : QString();
}

QString noPayRowMessage(const QString &nume, const QString &prenume, int luna, int anul)
{
    // The outer trim removes the joining blank when one of the names is empty. The month is padded
    // to two digits: month 3 of 2024 reads "03.2024".
    return QStringLiteral("Salariatul %1 nu are rand de salarizare in luna %2.%3: nu are drepturi, pontaj sau prime de "
                          "actualizat in aceasta luna.")
        .arg(QStringList{nume.trimmed(), prenume.trimmed()}.join(QLatin1Char(' ')).trimmed())
        .arg(luna, 2, 10, QLatin1Char('0'))
        .arg(anul);
}

QString sectionFilter(qlonglong sectionId)
{
    // The id is a number, so it needs no escaping inside the quotes: section 12 gives idsectie =
    // '12'.
    return QStringLiteral("idsectie = '%1'").arg(sectionId);
}

} // namespace zv::personnel
