#pragma once

// "Selectie campuri": the choice of the payroll export's columns and of its four optional
// blocks, kept in the catalogue Data/export.ini (section Valori).

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace zv::imports {

class Tfselcampuri : public QDialog {
    Q_OBJECT
public:
    /// `iniPath`: the catalogue, read at every showing and written at every closing.
    explicit Tfselcampuri(QString iniPath, QWidget *parent = nullptr);

    QListWidget *jclb;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4;
    QPushButton *JvXPButton1;
    /// The highest item number looked at.
    int maxCampuri = 256;
    /// The keys of the listed items, line by line.
    QStringList cheiCampuri;

    const QString &iniPath() const { return m_iniPath; }
    /// Fills the list and the boxes from the catalogue (the showing).
    void FormShow();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Writes the marks back (every closing, whatever the result).
    void FormClose();

    QString m_iniPath;
};

} // namespace zv::imports
