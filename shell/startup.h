#pragma once

// The start-up steps that follow the look settings: login and connection (with the server-settings
// question on failure), the user's rights, the additions to the list of companies.

#include "session.h"

namespace zv::shell {

/// The dialogs the start-up asks; the program shows windows, tests answer from a script.
class StartupUi {
public:
    virtual ~StartupUi() = default;
    /// The login dialog: true when the user chose to enter. On acceptance the dialog has stored the
    /// typed user name in `informatiiutilizator/utilizator`; the password is handed over in `password`
    /// only, to go straight into the connection.
    virtual bool login(SettingsDocument &settings, QString &password) = 0;
    /// The server-settings dialog (its result is not used).
    virtual void serverSettings(SettingsDocument &settings) = 0;
};

/// Clears the rights, asks the login, connects. When the server refuses the user name or the
/// password, says so and asks the login again; on any other failure asks whether to change the
/// server settings (Yes: the settings dialog, then again). Returns false when the program must end.
/// On success the rights are read and the list of companies gains its columns.
bool loginAndConnect(Session &session, StartupUi &ui);

/// What the login says when the server refused the user name or the password.
inline constexpr const char *kLoginRefusedText = "Utilizatorul sau parola nu sunt corecte.\nScrieti-le din nou.";

/// Whether the server's message of a failed connection is a refused user name or password.
bool loginRefused(const QString &serverMessage);

/// The question asked after a failed connection.
QString connectionQuestion(const QString &serverMessage);

} // namespace zv::shell
