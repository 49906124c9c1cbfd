/*
 * Writes time-stamped entries to one support log, fed by logLine() and by a Qt message handler.
 * Both end in append(), which under g_mutex rotates the file, masks passwords in the text and
 * writes. The file is opened afresh for each entry, and an empty g_path switches logging off.
 * startSupportLog() sets the path before it installs the handler.
 */
#include "supportlog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <cstdio>

namespace zv::rtl {

namespace {

QMutex g_mutex;
QString g_path;
std::int64_t g_maxBytes = 4 * 1024 * 1024;
QtMessageHandler g_previous = nullptr;
bool g_handlerInstalled = false;

// Call with g_mutex held. The size is tested before an entry is written, so the file can pass the
// limit by that last entry.
void rotateIfFull()
{
    const QFileInfo info(g_path);
    if (!info.exists() || info.size() < g_maxBytes)
        return;
    const QString old = g_path + QStringLiteral(".1");
    // QFile::rename does not overwrite, so the previous .1 file has to go first.
    QFile::remove(old);
    QFile::rename(g_path, old);
}

void append(const QString &kind, const QString &text)
{
    const QMutexLocker lock(&g_mutex);
    if (g_path.isEmpty())
        return;
    rotateIfFull();
    QFile f(g_path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QString body = withoutSecrets(text);
    // Continuation lines are indented, so a line starting with a date is the start of an entry.
    body.replace(QLatin1Char('\n'), QStringLiteral("\n    "));
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) +
                         QLatin1Char(' ') + kind + QStringLiteral(": ") + body + QLatin1Char('\n');
    f.write(line.toUtf8());
}

void qtMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Debug and info messages stay out of the file but are still passed on below.
    if (type != QtDebugMsg && type != QtInfoMsg) {
        const char *kind = type == QtWarningMsg ? "QT avertisment" : type == QtCriticalMsg ? "QT eroare" : "QT fatal";
        append(QString::fromLatin1(kind), message);
    }
    if (g_previous)
        g_previous(type, context, message);
    else {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        std::fflush(stderr);
    }
}

} // namespace

void startSupportLog(const QString &path, std::int64_t maxBytes)
{
    {
        const QMutexLocker lock(&g_mutex);
        g_path = path;
        g_maxBytes = maxBytes > 0 ? maxBytes : g_maxBytes;
        if (!path.isEmpty())
            QDir().mkpath(QFileInfo(path).absolutePath());
    }
    // Installed once: a second installation would hand back qtMessages itself as g_previous, and
    // it would then call itself without end.
    if (!path.isEmpty() && !g_handlerInstalled) {
        g_previous = qInstallMessageHandler(qtMessages);
        g_handlerInstalled = true;
    }
}

QString supportLogPath()
{
    const QMutexLocker lock(&g_mutex);
    return g_path;
}

void logLine(const QString &kind, const QString &text)
{
    append(kind, text);
}

QString withoutSecrets(const QString &text)
{
    // The quoted forms stand before \S+ so that a value with spaces is masked whole: parola='a b'
    // becomes parola=***.
    static const QRegularExpression secret(
        QStringLiteral(R"(\b(password|passwd|pgpassword|parola|ZOVIRAV_[A-Z_]*PASSWORD)(\s*[=:]\s*)('[^']*'|"[^"]*"|\S+))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(secret, QStringLiteral("\\1\\2***"));
    return out;
}

} // namespace zv::rtl
