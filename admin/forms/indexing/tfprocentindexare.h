#pragma once

// The indexing percentage: "Procent indexare salariu:", OK on Enter with a value from 1 to 100.

#include <QDialog>

class QLabel;
class QLineEdit;

namespace zv::admin {

class TfProcentIndexare : public QDialog {
    Q_OBJECT
public:
    explicit TfProcentIndexare(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *Edit1;

    /// Enter: OK for a percentage from 1 to 100, else "Valoare erontata !" and Cancel.
    void Edit1Enter();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace zv::admin
