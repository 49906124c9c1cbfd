#pragma once

// Scripts for the start-up's dialogs: the login answered from a list, company selection driven
// while it is the active modal dialog.

#include <mainwindow.h>
#include <monitor.h>
#include <startup.h>

#include <QApplication>
#include <QList>
#include <QTimer>

#include <functional>

namespace zv::shell::test {

class ScriptedLogin : public StartupUi {
public:
    QList<bool> enter;
    QString user, password;
    int logins = 0;
    /// Runs while the login is asked, before it is answered.
    std::function<void()> meanwhile;
    bool login(SettingsDocument &settings, QString &pw) override
    {
        ++logins;
        if (meanwhile)
            meanwhile();
        if (enter.isEmpty() || !enter.takeFirst())
            return false;
        settings.setValue(QStringLiteral("informatiiutilizator/utilizator"), user);
        pw = password;
        return true;
    }
    void serverSettings(SettingsDocument &) override {}
};

/// Runs `actions` one after the other whenever company selection is the active modal dialog.
class MonitorScript : public QObject {
public:
    MonitorScript(TfMain &main, QList<std::function<void(TfMonitor &)>> actions) : m_main(main), m_actions(std::move(actions))
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_actions.isEmpty() || !m_main.fMonitor || QApplication::activeModalWidget() != m_main.fMonitor ||
                !m_main.fMonitor->isVisible())
                return;
            m_actions.takeFirst()(*m_main.fMonitor);
        });
        m_timer.start();
    }

private:
    TfMain &m_main;
    QList<std::function<void(TfMonitor &)>> m_actions;
    QTimer m_timer;
};

} // namespace zv::shell::test
