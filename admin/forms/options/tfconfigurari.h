#pragma once

// "Configurari": the program options of the installation, of the working month and of the
// settings document on one screen (the table of configurari.h), with the accounting schema.

#include <QDialog>
#include <QHash>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class Tdm;

namespace zv::admin {

struct ConfigurariServices {
    /// "Directoare Cumul": the consolidation-folders editor.
    std::function<void()> directoareCumul;
    /// After a save: the timesheet query ordered by the new sort choice.
    std::function<void()> ordineSalarizare;
};

class TfConfigurari : public QDialog {
    Q_OBJECT
public:
    TfConfigurari(Tdm &dm, ConfigurariServices services, QWidget *parent = nullptr);

    /// The controls of the options table by their names (`jcb1`, `rg1`, `dud13`, ...).
    QHash<QString, QCheckBox *> bife;
    QHash<QString, QButtonGroup *> grupuri;
    QHash<QString, QComboBox *> liste;
    QCheckBox *jcb9;      ///< "Descarca automat actualizarile de pe internet"
    QLineEdit *DBEdit1;   ///< the gift-voucher tax limit
    QListWidget *DBGrid1; ///< the accounting schemas
    QPushButton *JvXPButton1, *JvXPButton2, *JvXPButton3;
    bool listaSchemeDeschisa = false;

    /// "&De acord": saves everything and closes; false (the form open) when the row's post fails.
    bool JvXPButton1Click();
    /// "Re&nunta": the row's changes discarded.
    void JvXPButton2Click();
    void JvXPButton3Click();

protected:
    void showEvent(QShowEvent *event) override;
    /// Esc and the close box discard the row's changes, as "Re&nunta" does.
    void reject() override;

private:
    void load();
    Tdm &m_dm;
    ConfigurariServices m_services;
};

} // namespace zv::admin
