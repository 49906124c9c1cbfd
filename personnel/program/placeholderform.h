#pragma once

#include <QDialog>

namespace zv::personnel {

/// Stands for a form of a later part of the program: its caption, and Esc or the button closes it.
class PlaceholderForm : public QDialog {
    Q_OBJECT
public:
    PlaceholderForm(const QString &objectName, const QString &caption, QWidget *parent = nullptr);
};

} // namespace zv::personnel
