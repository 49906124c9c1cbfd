#pragma once

// The leave request's dialog: the days asked for and the first day of the leave.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zv::documents {

class TfZileCM : public QDialog {
    Q_OBJECT
public:
    explicit TfZileCM(QWidget *parent = nullptr);

    QLineEdit *co;   ///< the days requested
    QLineEdit *data; ///< the first day, dd/mm/yyyy
    QPushButton *b;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace zv::documents
