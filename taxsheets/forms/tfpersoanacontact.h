#pragma once

// The contact person of the borderou, kept in app.ini (section Configurari, key persoana).

#include <QDialog>

class QLineEdit;

namespace zv::taxsheets {

/// Enter stores the name and confirms; Esc stores it and cancels; the close box cancels and
/// stores nothing.
class TfPersoanaContact : public QDialog {
    Q_OBJECT
public:
    explicit TfPersoanaContact(QString iniPath, QWidget *parent = nullptr);

    QLineEdit *pers;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void store();
    QString m_iniPath;
};

/// The contact person stored in `iniPath`; empty without one.
QString persoanaContact(const QString &iniPath);

} // namespace zv::taxsheets
