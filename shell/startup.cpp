/*
 * Logs the user in and opens the database connection, repeating until it succeeds or the user
 * gives up. A failed attempt is sorted by the server's message: a refused login goes back to the
 * login dialog, anything else leads to the question about the server settings. Both dialogs work
 * on session.settings, and each attempt builds its connection from it anew. The rights and the
 * company list columns need the open connection, so they follow the loop.
 */
#include "startup.h"

#include <supportlog.h>

#include "companies.h"

#include <messageboxes.h>

#include <QRegularExpression>

namespace zv::shell {

QString connectionQuestion(const QString &serverMessage)
{
    // An empty message gets its own wording, so the question does not show empty quotes.
    if (serverMessage.isEmpty())
        return QStringLiteral("Conectarea la server-ul de baze de date\na esuat.\nDoriti sa modificati setarile?");
    return QStringLiteral("Conectarea la server-ul de baze de date\na esuat generand mesajul '") + serverMessage +
           QStringLiteral("'\nDoriti sa modificati setarile pentru server?");
}

bool loginRefused(const QString &serverMessage)
{
    // libpq's and the server's own texts: a wrong or missing password, a role that does not exist.
    static const QRegularExpression refused(QStringLiteral(
        "password authentication failed|no password supplied|role \"[^\"]*\" does not exist"));
    // The phrase may stand anywhere in the message, as in: FATAL: role "ana" does not exist.
    return refused.match(serverMessage).hasMatch();
}

bool loginAndConnect(Session &session, StartupUi &ui)
{
    for (;;) {
        // Cleared on each pass, so no rights of an earlier login remain when the dialog is
        // cancelled.
        setRights(session.dm, Rights{});
        QString password;
        if (!ui.login(session.settings, password))
            return false;
        session.dm.drepturiActive = true;
        const zv::db::ConnectionSettings target = connectionSettings(session.settings, password);
        const bool ok = session.db.open(target);
        zv::rtl::logLine(QStringLiteral("INFO"), QStringLiteral("Conectare %1 la %2:%3, baza %4, utilizator %5")
                                                     .arg(ok ? QStringLiteral("reusita") : QStringLiteral("esuata"),
                                                          target.host, QString::number(target.port), target.database,
                                                          target.user));
        password.fill(QLatin1Char(' '));
        password.clear();
        if (ok)
            break;
        const QString message = session.db.lastError().trimmed();
        if (loginRefused(message)) {
            // A mistyped name or password: the login again, the server settings stay.
            zv::ui::showMessage(QString::fromLatin1(kLoginRefusedText));
            continue;
        }
        if (zv::ui::messageDlg(connectionQuestion(message), zv::ui::MsgType::Warning, zv::ui::Yes | zv::ui::No) !=
            zv::ui::Answer::Yes)
            return false;
        ui.serverSettings(session.settings);
    }
    setRights(session.dm, readRights(session.db));
    addCompanyListColumns(session.db);
    return true;
}

} // namespace zv::shell
