#pragma once

#include <QDialog>

#include <QList>

namespace zv::personnel {

/// A form of a later part of the program that the running program shows a stand-in for.
struct StandIn {
    const char *objectName;
    const char *caption;
};

/// The stand-ins' table: every form the running program does not build yet and opens a stand-in
/// for, by object name, with the stand-in's caption. It is the one list of those forms: a part
/// that builds one of them takes it out, and the main-window test fails while a stand-in of a
/// form missing here can still be opened.
const QList<StandIn> &standIns();
/// The caption of the stand-in of `objectName`; empty when the table does not list it.
QString standInCaption(const QString &objectName);
/// A window that stands for a form not built yet: a PlaceholderForm, or a plain QDialog as some
/// menus make for the forms that the program gives them later.
bool isStandIn(const QWidget *window);

/// Stands for a form of a later part of the program: its caption, and Esc or the button closes it.
class PlaceholderForm : public QDialog {
    Q_OBJECT
public:
    /// The stand-in of a form of the stand-ins' table, with the table's caption.
    explicit PlaceholderForm(const QString &objectName, QWidget *parent = nullptr);
    PlaceholderForm(const QString &objectName, const QString &caption, QWidget *parent = nullptr);
};

} // namespace zv::personnel
