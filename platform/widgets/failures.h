#pragma once

// No exception leaves an event handler: the application checks every event it delivers, shows
// what failed in a message box and ends that operation only; the program keeps running. A broken
// connection to the server is said in Romanian and the program offers to connect again.

#include <QApplication>

#include <exception>
#include <functional>

namespace zv::db {
class PgConnection;
}

namespace zv::widgets {

/// Shows the failure `error` in a message box: nothing for a silent stop of the dataset layer,
/// the server's or our text for a database error, the text of any other exception.
void reportFailure(std::exception_ptr error);

/// What to do, once the current event is handled, after a save was refused because its month was
/// closed meanwhile on another workstation (SQLSTATE ZV001 of the company schema): the shell
/// opens the company again at its current month. Empty: nothing.
void setClosedMonthHandler(std::function<void()> handler);

/// Runs `action`; an exception is reported and false returned.
template <typename Action> bool guarded(Action &&action)
{
    try {
        action();
        return true;
    } catch (...) {
        reportFailure(std::current_exception());
        return false;
    }
}

/// Asks whether to connect again ("Conexiunea cu serverul de baze de date s-a pierdut. ...") and,
/// on Yes, resets `connection` (its helpers and its session's search path with it), telling
/// the result. True when the connection works again.
bool offerReconnect(zv::db::PgConnection &connection);

/// From now on a connection found broken is followed, once the current event is handled, by the
/// offer to reconnect.
void offerReconnectWhenLost();

/// The program's application: every event goes through `notify` inside the guard.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace zv::widgets
