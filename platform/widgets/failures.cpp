/*
 * Turns exceptions and lost database connections into message boxes. GuardedApplication::notify()
 * catches what escapes an event handler and gives it to reportFailure(), which picks the wording
 * by exception type and SQLSTATE. A lost connection takes a second path: the notifier queues
 * offerReconnect(), which asks and retries until the connection is back or the user declines.
 * Follow-up work is queued on the event loop so that it starts after the current error has been
 * dealt with. The static flags that block re-entry are plain bools, so these functions belong on
 * the GUI thread.
 */
#include "failures.h"

#include <connectionloss.h>
#include <dataseterror.h>
#include <messageboxes.h>
#include <pgconnection.h>
#include <supportlog.h>

#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace zv::widgets {

namespace {

// Kept in a function-local static, so it is constructed on first use, whatever the order in which
// other globals are initialised.
std::function<void()> &closedMonthHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

void setClosedMonthHandler(std::function<void()> handler) { closedMonthHandler() = std::move(handler); }

// Rethrows the stored exception to sort it by type. Abort ends an operation silently, DbError is
// reworded by SQLSTATE, other standard exceptions show what(), and the rest get a general
// sentence. A null pointer is ignored.
void reportFailure(std::exception_ptr error)
{
    // A failure while its box is up (a timer reaching a dead server) is not shown twice.
    static bool reporting = false;
    if (reporting || !error)
        return;
    // An open box can run its own event loop, and a failure raised there would come back into this
    // function.
    reporting = true;
    try {
        std::rethrow_exception(error);
    } catch (const zv::data::Abort &) {
    } catch (const zv::db::DbError &e) {
        // The company schema's own refusals (SQLSTATE ZV...) are said in their words alone.
        QString text = e.message();
        // The server's own text is logged before it is reworded, since the box may show none of
        // it. Passing both values to one arg() call keeps a %2 inside the message from being taken
        // for a placeholder.
        zv::rtl::logLine(QStringLiteral("SQL"), QStringLiteral("%1 (SQLSTATE %2)").arg(text, e.sqlState()));
        // A state not listed below leaves the server's message as it is. In this case "character
        // varying(30)" yields 30 for the sentence.
        if (e.sqlState() == QLatin1String("22001")) {
            // The server's English "value too long for type character varying(N)": said in
            // Romanian with the field's length.
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("character(?: varying)?\\((\\d+)\\)")).match(text);
            text = m.hasMatch() ? QStringLiteral("Textul introdus intr-un camp este prea lung: campul primeste cel mult %1 "
                                                 "caractere. Scurtati-l si salvati din nou.").arg(m.captured(1))
                                : QStringLiteral("Textul introdus intr-un camp este prea lung. Scurtati-l si salvati din nou.");
        } else if (e.sqlState() == QLatin1String("22003")) {
            // "numeric field overflow", "integer out of range"
            text = QStringLiteral("Numarul introdus intr-un camp este prea mare pentru acel camp. Corectati-l si salvati din nou.");
        } else if (e.sqlState() == QLatin1String("23502")) {
            // "null value in column "x" of relation "y" violates not-null constraint"
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("column \"([^\"]+)\"")).match(text);
            // The pattern asks for the word column before the quotes, so the relation's name is
            // not picked up by mistake.
            text = m.hasMatch() ? QStringLiteral("Campul \"%1\" trebuie completat: nu poate ramane gol. Completati-l si salvati din nou.")
                                      .arg(m.captured(1))
                                : QStringLiteral("Un camp care trebuie completat a ramas gol. Completati-l si salvati din nou.");
        } else if (e.sqlState() == QLatin1String("22P02") || e.sqlState() == QLatin1String("22007")
                   || e.sqlState() == QLatin1String("22008")) {
            // "invalid input syntax for type numeric: "12,5"", a date out of range
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(": \"([^\n]*)\"")).match(text);
            // The match runs to the last quote on the line, so a value that contains quotes is
            // shown whole. From type numeric: "12,5" it takes 12,5.
            text = m.hasMatch() ? QStringLiteral("Valoarea \"%1\" nu este potrivita pentru campul in care a fost scrisa. "
                                                 "Corectati-o si salvati din nou.").arg(m.captured(1))
                                : QStringLiteral("O valoare introdusa nu este potrivita pentru campul in care a fost scrisa. "
                                                 "Corectati-o si salvati din nou.");
        } else if (e.sqlState().startsWith(QLatin1String("ZV"))) {
            // Keeps the first line, dropping details that follow it, then cuts the six characters
            // of "ERROR:" if present.
            text = text.section(QLatin1Char('\n'), 0, 0).trimmed();
            if (text.startsWith(QLatin1String("ERROR:")))
                text = text.mid(6).trimmed();
        }
        zv::ui::showError(text);
        // Queued so that the handler runs after this function has returned and cleared its flag; a
        // failure in the handler can then be reported too. It is tested again when it runs,
        // because it may have been replaced or removed meanwhile.
        if (e.sqlState() == QLatin1String("ZV001") && closedMonthHandler() && QCoreApplication::instance())
            QTimer::singleShot(0, QCoreApplication::instance(), [] {
                if (closedMonthHandler())
                    closedMonthHandler()();
            });
    } catch (const std::exception &e) {
        // what() is read as UTF-8, which is how RtlError stores its message.
        zv::ui::showError(QString::fromUtf8(e.what()));
    } catch (...) {
        zv::ui::showError(QStringLiteral("Operatia nu s-a putut incheia din cauza unei erori neasteptate."));
    }
    reporting = false;
}

// Returns true when the connection is usable, at once and without a question if it was never
// broken. False means the user declined or another call is already asking.
bool offerReconnect(zv::db::PgConnection &connection)
{
    static bool asking = false;
    if (asking)
        return false;
    // While the question is open its event loop can deliver a second offer; that one returns at
    // once instead of stacking another box.
    asking = true;
    bool ok = !zv::db::isBroken(connection);
    // A failed attempt shows its error and asks again. Where nobody can answer, defaultAnswer()
    // gives No for these buttons, which ends the loop.
    while (zv::db::isBroken(connection)) {
        const zv::ui::Answer answer = zv::ui::messageDlg(
            zv::db::ConnectionLostError::lostText()
                + QStringLiteral("\nDoriti sa va reconectati? Datele introduse si nesalvate raman in ferestre; "
                                 "salvati-le din nou dupa reconectare."),
            zv::ui::MsgType::Confirmation, zv::ui::Yes | zv::ui::No);
        if (answer != zv::ui::Answer::Yes)
            break;
        QString error;
        if (zv::db::resetConnection(connection, &error)) {
            ok = true;
            zv::ui::showMessage(QStringLiteral("Conexiunea cu serverul de baze de date a fost refacuta."));
            break;
        }
        zv::ui::showError(QStringLiteral("Reconectarea nu a reusit: %1").arg(error));
    }
    asking = false;
    return ok;
}

void offerReconnectWhenLost()
{
    // The queued call keeps the connection's address, so the connection has to outlive it.
    zv::db::setLostConnectionNotifier([](zv::db::PgConnection &connection) {
        // The failing statement's error is shown first; the offer follows once it is handled.
        QTimer::singleShot(0, QCoreApplication::instance(), [c = &connection] { offerReconnect(*c); });
    });
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    // Qt does not support exceptions passing through its event loop, so they are stopped here and
    // the program carries on with the next event.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportFailure(std::current_exception());
        // Tells Qt that the event was not handled.
        return false;
    }
}

} // namespace zv::widgets
