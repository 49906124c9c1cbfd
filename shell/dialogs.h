#pragma once

// The small dialogs of the start-up: login, server settings, splash.

#include "settingsdocument.h"
#include "startup.h"

#include <QDialog>
#include <lookdialog.h>

class QLabel;
class QLineEdit;
class QProgressBar;

namespace zv::controls {
class VextorButton;
} // namespace zv::controls

namespace zv::shell {

using zv::controls::VextorButton;

using LookDialog = zv::widgets::LookDialog;

class TfLogin : public LookDialog {
    Q_OBJECT
public:
    explicit TfLogin(SettingsDocument &settings, QWidget *parent = nullptr);
    QLineEdit *nume;
    QLineEdit *pass;
    VextorButton *VextorButton2; ///< "Intra"
    VextorButton *VextorButton1; ///< "Renunta"
    void VextorButton1Click();
    void VextorButton2Click();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    SettingsDocument &m_settings;
};

class TfRetea : public LookDialog {
    Q_OBJECT
public:
    explicit TfRetea(SettingsDocument &settings, QWidget *parent = nullptr);
    QLineEdit *gazda;
    QLineEdit *port;
    QLineEdit *bazadedate;
    QLineEdit *sslmode; ///< libpq's sslmode (disable, prefer, require, verify-full, ...)
    QLineEdit *sslrootcert; ///< the file of the root certificate that verify-ca and verify-full check against
    VextorButton *VextorButton1; ///< "Renunta"
    VextorButton *VextorButton2; ///< "Accepta"
    void VextorButton1Click();
    void VextorButton2Click();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    SettingsDocument &m_settings;
};

class TfSplash : public QWidget {
    Q_OBJECT
public:
    TfSplash();
    QProgressBar *bara;
    QLabel *Label1;
    void baraChange();
};

/// The login and server dialogs as the start-up asks them.
class WidgetStartupUi : public StartupUi {
public:
    WidgetStartupUi(TfLogin *login, TfRetea *retea) : m_login(login), m_retea(retea) {}
    bool login(SettingsDocument &settings, QString &password) override;
    void serverSettings(SettingsDocument &settings) override;

private:
    TfLogin *m_login;
    TfRetea *m_retea;
};

/// Asks the update service's password (hidden as typed); empty when the user gives up. `kept`
/// says whether the desktop's secret store will keep it for the next sessions.
QString askUpdatePassword(QWidget *parent, bool kept);

} // namespace zv::shell
