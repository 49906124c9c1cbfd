/*
 * Finds the operator's guide on disk, hands it to a replaceable opener and catches F1 for the
 * whole application. openGuide takes its path from guideFile and uses the function set by
 * setUrlOpener, or the desktop's when none is set. The F1 filter knows nothing of the guide: it
 * just runs the callback it was given.
 */
#include "guide.h"

#include <messageboxes.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

namespace zv::shell {

namespace {

UrlOpener &opener()
{
    static UrlOpener current;
    return current;
}

class HelpKey : public QObject {
public:
    HelpKey(QObject *owner, std::function<void()> open) : QObject(owner), m_open(std::move(open)) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // An application filter also sees the key on its way through the window object; taking it
        // at widgets only avoids answering one press twice.
        if (e->type() != QEvent::KeyPress || !o->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(e);
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // A held F1 opens once; its repeats are swallowed too.
        if (!key->isAutoRepeat() && m_open)
            m_open();
        return true;
    }

private:
    std::function<void()> m_open;
};

} // namespace

QString guideFile(const QString &defaultsFolder)
{
    const QDir defaults(defaultsFolder);
    // For example, /usr/share/zovirav leads to /usr/share/doc/zovirav/luna.md.
    const QString installed = QDir::cleanPath(defaults.filePath(QStringLiteral("../doc/zovirav/luna.md")));
    const QString built = QDir::cleanPath(defaults.filePath(QStringLiteral("doc/luna.md")));
    if (!QFileInfo(installed).isFile() && QFileInfo(built).isFile())
        return built;
    return installed;
}

UrlOpener setUrlOpener(UrlOpener next)
{
    UrlOpener previous = std::move(opener());
    opener() = std::move(next);
    return previous;
}

bool openGuide(const QString &defaultsFolder)
{
    const QString file = guideFile(defaultsFolder);
    if (!QFileInfo(file).isFile()) {
        zv::ui::showMessage(QStringLiteral("Ghidul operatorului nu a fost gasit:\n%1").arg(QDir::toNativeSeparators(file)));
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    const bool opened = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        zv::ui::showMessage(QStringLiteral("Ghidul operatorului nu s-a putut deschide; il gasiti in:\n%1")
                                .arg(QDir::toNativeSeparators(file)));
    return opened;
}

void installHelpKey(QObject *owner, std::function<void()> open)
{
    // Qt drops the filter when the owner deletes it.
    qApp->installEventFilter(new HelpKey(owner, std::move(open)));
}

} // namespace zv::shell
