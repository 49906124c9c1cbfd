#pragma once

// "Preluare date": the fields of an outside dBase file mapped onto the work month's pay rows and
// personnel fields (slots 1 to 10, by personnel number or CNP) or onto the civil-convention
// persons and their amounts (slots 11 to 17); the mapping is remembered in app.ini.

#include <dbffile.h>

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;
class Tdm;

namespace zv::imports {

class TfPreluareDateExterne : public QDialog {
    Q_OBJECT
public:
    TfPreluareDateExterne(Tdm &dm, QString appIni, QWidget *parent = nullptr);
    ~TfPreluareDateExterne() override;

    /// Opens the source file, fills the lists and restores the mapping; false (after telling the
    /// user) when the file cannot be opened or the mapping cannot be read.
    bool Deschide(const QString &path);
    /// "Preluare date" and "Preluare date conventii dda".
    void JvXPButton2Click();
    void JvXPButton3Click();

    /// The file dialog of "..." (a test replaces it): the chosen path, none on Cancel.
    std::function<std::optional<QString>(QWidget *owner)> chooseFile;

    QLineEdit *Cale;
    QPushButton *JvXPButton1; ///< "..."
    QWidget *panel;
    QComboBox *ComboBox1;     ///< the file's link field
    QComboBox *ComboBox4;     ///< "marca" or "cnp"
    /// Slot k at k - 1: its switch, its source list and its target list.
    std::array<QCheckBox *, 17> switches{};
    std::array<QComboBox *, 17> sources{};
    std::array<QComboBox *, 17> targets{};
    QPushButton *JvXPButton2;
    QPushButton *JvXPButton3;
    QProgressBar *pb1;
    QPushButton *j4;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void enableSlot(int slot);

    Tdm &m_dm;
    QString m_appIni;
    std::optional<zv::dbase::DbfFile> m_table;
};

} // namespace zv::imports
