#pragma once

#include <QListWidget>

#include <functional>

/// The check-list of the section and person pickers: Enter checks the current item and
/// confirms, Esc cancels, numeric-pad "*" and "-" check and uncheck every item.
class CheckList : public QListWidget {
    Q_OBJECT
public:
    explicit CheckList(QWidget *parent = nullptr);

    void addUnchecked(const QString &text);
    bool isChecked(int row) const;
    void setAll(bool checked);

    std::function<void()> onEnter;
    std::function<void()> onEscape;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
