#pragma once

// What the walks through the main window share: the message boxes answered as a clerk would, the
// windows expected in turn, keys and text typed, the files read back by readers sharing no code
// with their writers (pdftotext, xmllint, the authority's kit), and a fixture that starts the
// program over a new company.

#include <outsidereaders.h>
#include "programfolder.h"
#include "startupscript.h"

#include <companies.h>
#include <mainwindow.h>
#include <monitor.h>
#include <programwindow.h>

#include <checklist.h>
#include <dateedit.h>
#include <report.h>
#include <reportexport.h>
#include <tfcoasigurati.h>
#include <tfconcediimedicale.h>
#include <tfinstalareaplicatie.h>
#include <tfparametrii.h>
#include <tfpersonal.h>
#include <tfpontajsalarizare.h>
#include <tftextstat.h>
#include <uceresalariat.h>
#include <uceresectii.h>
#include <ud100.h>
#include <udeclunica.h>
#include <uintrebare.h>
#include <uselsectie.h>
#include <uvextorpreview.h>
#include <uviramente.h>
#include <tfdescluna.h>
#include <unav.h>
#include <tiparireformulare.h>
#include <pgresult.h>
#include <vextorgrid.h>
#include <zanboautocompletitionedit.h>

#include <seedtexts.h>
#include <formfit.h>
#include <testdatabase.h>

#include <inputprompts.h>
#include <messageboxes.h>
#include <tdmfluturas.h>
#include <udm.h>
#include <tfdda.h>
#include <uextra_dm.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <iostream>

using namespace zv::shell;

namespace zv::shell::test::walk {

inline QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

/// The message boxes of the walk: every text kept, a question answered Yes unless a rule says
/// otherwise (the walk goes on where a clerk would).
class WalkBoxes : public zv::ui::MessageBoxes {
public:
    zv::ui::Answer show(const zv::ui::Message &m) override
    {
        texts << m.text;
        if (qEnvironmentVariableIsSet("ZOVIRAV_TRACE_WINDOWS"))
            std::cerr << "  box: " << m.text.toStdString() << std::endl;
        for (const auto &[part, answer] : rules)
            if (m.text.contains(part))
                return answer;
        if (m.buttons & zv::ui::Yes)
            return zv::ui::Answer::Yes;
        return zv::ui::defaultAnswer(m.buttons);
    }
    QStringList texts;
    QList<std::pair<QString, zv::ui::Answer>> rules;
};

/// The walk's windows in the order they must come to the front, each with what the clerk does
/// in it; a window left open by its step is closed (Esc). A window that comes out of turn is
/// recorded and closed.
class Walk : public QObject {
public:
    using Step = std::function<void(QWidget *)>;
    Walk()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &Walk::tick);
        m_timer.start();
    }
    void then(const QString &window, Step step = {}) { m_steps.push_back({window, std::move(step)}); }
    bool done() const { return m_steps.empty(); }
    QString waitingFor() const { return m_steps.empty() ? QString() : m_steps.front().first; }

    QStringList seen, outOfTurn;
    /// Windows that come and go by themselves (the backup's progress).
    QStringList leftAlone;

private:
    void tick()
    {
        QWidget *m = QApplication::activeModalWidget();
        if (!m || m_handling.contains(m) || !m->isVisible())
            return;
        m_handling << m;
        const QString name = nameOf(m);
        if (leftAlone.contains(name))
            return;
        seen << name;
        if (qEnvironmentVariableIsSet("ZOVIRAV_TRACE_WINDOWS"))
            std::cerr << QString(m_handling.size() * 2, QLatin1Char(' ')).toStdString() << name.toStdString() << std::endl;
        Step step;
        if (!m_steps.empty() && m_steps.front().first == name) {
            step = std::move(m_steps.front().second);
            m_steps.pop_front();
        } else {
            outOfTurn << name;
        }
        QTimer::singleShot(0, this, [this, w = QPointer<QWidget>(m), step] {
            if (w && step)
                step(w.data());
            if (w && w->isVisible()) {
                if (auto *d = qobject_cast<QDialog *>(w.data()))
                    d->reject();
                else
                    w->close();
            }
            m_handling.removeAll(w);
        });
    }

    QTimer m_timer;
    QList<QPointer<QWidget>> m_handling;
    std::deque<std::pair<QString, Step>> m_steps;
};

inline void typeInto(QLineEdit *e, const QString &text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
}

inline void typeDate(zv::controls::DateEdit *d, const QString &text)
{
    typeInto(d->lineEdit(), text);
    QTest::keyClick(d->lineEdit(), Qt::Key_Return);
}

inline void press(QWidget *w, Qt::Key key)
{
    w->activateWindow();
    static_cast<void>(QTest::qWaitForWindowActive(w, 500));
    QTest::keyClick(w, key);
}

/// pdftotext's text of a PDF (empty when it cannot read it).
inline QString pdfText(const QString &file)
{
    return zv::test::pdfText(file);
}

inline QString kit() { return QDir(QStringLiteral(REPO_ROOT "/../shared/tools/anaf-kit")).absoluteFilePath(QStringLiteral("validate")); }

class WalkTest : public zv::shell::test::ProgramModulesTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        for (const QString &t : {schemaseed::schemeZoviravText(), schemaseed::utilizatoriText(), schemaseed::trezoreriiText(),
                                 schemaseed::coduriBoliText(), schemaseed::zileLucratoareText(), schemaseed::sarbatoriText(),
                                 schemaseed::caenText(), schemaseed::corText()})
            db().tryExec(t);
        // the working days of the period, as the database's creation gives them
        db().exec(QStringLiteral("delete from public.zilelucratoare"));
        db().exec(schemaseed::zileLucratoareSeedText());
        db().exec(QStringLiteral("delete from public.utilizatori where nume = current_user"));
        db().exec(QStringLiteral("insert into public.utilizatori (nume, administrare) values (current_user, true)"));
        db().exec(QStringLiteral("delete from public.trezorerii"));
        db().exec(QStringLiteral("insert into public.trezorerii (cod, denumire) values (4070, 'Trezoreria Iasi')"));
    }
    void SetUp() override
    {
        DbTest::SetUp();
        QStandardPaths::setTestModeEnabled(true);
        for (const CompanyRow &c : listCompanies(db()))
            deleteCompany(db(), c);
        zv::shell::test::installProgramFiles(QDir(folder.path()), QStringLiteral(ZOVIRAV_UPDATE_XML),
                                             QStringLiteral(ZOVIRAV_SETTINGS_XML));
        makeModules(folder.path(), login, true);
    }
    void TearDown() override
    {
        program.reset();
        dropModules();
        DbTest::TearDown();
    }

    /// The program started, logged in, a new company made (starting in `start`, ll.aaaa) and
    /// opened.
    TfMain &started(const QString &start = QStringLiteral("01.2012"))
    {
        program = buildMainWindow(*session, *mainModule, *extraModule, *payslips);
        TfMain &main = program->window();
        main.startupUi = &login;
        names.answer(QStringLiteral("SC WALK SRL"));
        names.answer(start);
        MonitorScript script(main, {[](TfMonitor &m) { m.j1Click(); }, [](TfMonitor &m) { m.j2Click(); }});
        EXPECT_TRUE(main.FormShow()) << boxes.texts.join(QLatin1Char('|')).toStdString();
        main.liveupdatetm.stop();
        return main;
    }

    /// Presses `key` on the main window and lets the walk's windows come and go.
    void onMain(TfMain &main, Qt::Key key, Walk &walk)
    {
        // the previous step's windows closed first: the key goes to the main window
        for (int i = 0; i < 500 && QApplication::activeModalWidget(); ++i)
            QTest::qWait(10);
        // a window closed by its own key may stay the active one, hidden (offscreen)
        if (QApplication::activeWindow() && !QApplication::activeWindow()->isVisible())
            QApplication::setActiveWindow(&main);
        press(&main, key);
        for (int i = 0; i < 200 && !walk.done(); ++i)
            QTest::qWait(10);
        EXPECT_TRUE(walk.done()) << "waiting for " << walk.waitingFor().toStdString() << " after "
                                 << walk.seen.join(QLatin1Char(',')).toStdString() << "; boxes "
                                 << boxes.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(walk.outOfTurn, QStringList{}) << walk.seen.join(QLatin1Char(',')).toStdString();
    }

    QString sql(const QString &text, const QVariantList &params = {})
    {
        return db().scalar(QString(text).replace(QStringLiteral("$s."), mainModule->schema), params).toString();
    }
    /// The month's sum of a column of the server's pay sheet.
    qlonglong sheet(const char *column, int luna = 1)
    {
        return sql(QStringLiteral("select coalesce(sum(%1), 0)::bigint from $s.calcul_stat(0, $1, 2012, 0, 0, 1)")
                       .arg(QLatin1String(column)), {luna})
            .toLongLong();
    }

    /// The window as the walk shows it, with the month's data in it: what does not fit the
    /// clerk's screen or cannot be read whole.
    void readable(QWidget *w)
    {
        unreadable << zv::test::formFitProblems(w) << zv::test::cutTexts(w);
        zv::test::keepScreenShot(w, walkName, w->objectName());
    }

    QStringList unreadable;
    /// The folder of the walk's screen shots.
    QString walkName = QStringLiteral("walk");
    QTemporaryDir folder, out;
    std::unique_ptr<ProgramWindow> program;
    ScriptedLogin login;
    WalkBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
    zv::ui::ScriptedInputPrompts names;
    zv::ui::ScopedInputPrompts scopedNames{&names};
};


} // namespace zv::shell::test::walk
