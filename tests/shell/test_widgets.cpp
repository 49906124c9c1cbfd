/*
 * Exercises the shell's windows and the helpers behind them: the login and server dialogs over a
 * settings document of the test's own, the finding and opening of the operator's guide, and the
 * remembered window sizes. Keys are sent as events straight to a widget, so their effect is there
 * when the call returns. The login and server dialogs are shown, not executed, so the test can act
 * on them step by step and read result() afterwards. The guide and size tests work in temporary
 * folders, with the desktop's opener and the message boxes replaced by recorders where the guide
 * is opened.
 */
#include <companies.h>
#include <dialogs.h>
#include <guide.h>
#include <mainwindow.h>
#include <windowsizes.h>

#include <messageboxes.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QLineEdit>
#include <QPainter>
#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

#include <gtest/gtest.h>

using namespace zv::shell;

namespace {
// Sends a press without a release, and without text, so it suits keys such as Return or F1; a
// letter sent this way would type nothing. sendEvent passes through the application's event
// filters and does not need the widget to have the focus.
void keyClick(QWidget *w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}
} // namespace

TEST(SupportAddress, OnlyHttpOrHttps)
{
    EXPECT_TRUE(isSupportUrl(QStringLiteral("https://suport.example.ro/zovirav")));
    EXPECT_TRUE(isSupportUrl(QStringLiteral("http://example.ro")));
    for (const char *bad : {"file:///etc/passwd", "calc.exe", "javascript:alert(1)", "", "https://", "ftp://x.ro"})
        EXPECT_FALSE(isSupportUrl(QString::fromLatin1(bad))) << bad;
}

TEST(LoginDialog, KeysAndTheStoredName)
{
    SettingsDocument settings;
    settings.setValue(QStringLiteral("informatiiutilizator/utilizator"), QStringLiteral("ana"));
    TfLogin login(settings);
    login.show();
    QApplication::processEvents();
    // The field was filled from the settings, not typed.
    EXPECT_EQ(login.nume->text(), QLatin1String("ana"));
    login.nume->setText(QStringLiteral("ion"));
    keyClick(login.nume, Qt::Key_Return);
    login.pass->setText(QStringLiteral("parola"));
    keyClick(login.pass, Qt::Key_Return); // Enter in the password acts as "Intra"
    EXPECT_EQ(login.result(), LookDialog::mrOk);
    EXPECT_EQ(settings.value(QStringLiteral("informatiiutilizator/utilizator")), QLatin1String("ion"));
    // The whole document is searched as text, so the password may not appear under any key.
    EXPECT_FALSE(settings.document().toString().contains(QLatin1String("parola")));

    // The same dialog is used again after an mrOk, so the cancel must replace the earlier result.
    login.show();
    QApplication::processEvents();
    keyClick(login.nume, Qt::Key_Escape);
    EXPECT_EQ(login.result(), LookDialog::mrCancel);
}

TEST(ServerSettingsDialog, RenuntaKeepsAccepteStores)
{
    SettingsDocument settings;
    settings.setValue(QStringLiteral("informatiiutilizator/gazda"), QStringLiteral("10.0.0.1"));
    settings.setValue(QStringLiteral("informatiiutilizator/port"), QStringLiteral("5432"));
    settings.setValue(QStringLiteral("informatiiutilizator/bazadedate"), QStringLiteral("norvale"));
    TfRetea retea(settings);
    retea.show();
    QApplication::processEvents();
    retea.gazda->setText(QStringLiteral("db.local"));
    // Leaves the dialog without accepting: the host typed just above must not reach the settings.
    retea.VextorButton1Click();
    EXPECT_EQ(settings.value(QStringLiteral("informatiiutilizator/gazda")), QLatin1String("10.0.0.1"));

    retea.show();
    QApplication::processEvents();
    // Showing the dialog again loads the fields from the settings, so the abandoned "db.local" is
    // gone from the screen too.
    EXPECT_EQ(retea.gazda->text(), QLatin1String("10.0.0.1"));
    retea.gazda->setText(QStringLiteral("db.local"));
    retea.port->setText(QStringLiteral("6543"));
    retea.sslmode->setText(QStringLiteral("require"));
    // Return in this field accepts the dialog and stores the fields together, as the three
    // settings below show.
    keyClick(retea.sslmode, Qt::Key_Return);
    EXPECT_EQ(retea.result(), LookDialog::mrOk);
    EXPECT_EQ(settings.value(QStringLiteral("informatiiutilizator/gazda")), QLatin1String("db.local"));
    EXPECT_EQ(settings.value(QStringLiteral("informatiiutilizator/port")), QLatin1String("6543"));
    EXPECT_EQ(settings.value(QStringLiteral("informatiiutilizator/sslmode")), QLatin1String("require"));

    // the root certificate beside the mode, handed to every connection of the program
    retea.show();
    QApplication::processEvents();
    retea.sslmode->setText(QStringLiteral("verify-full"));
    // The blanks around the path are deliberate: the stored value must come out trimmed.
    retea.sslrootcert->setText(QStringLiteral(" /etc/zovirav/root.crt "));
    keyClick(retea.sslrootcert, Qt::Key_Return);
    EXPECT_EQ(retea.result(), LookDialog::mrOk);
    EXPECT_EQ(settings.value(QStringLiteral("informatiiutilizator/sslrootcert")), QLatin1String("/etc/zovirav/root.crt"));
    // connectionSettings hands the certificate on through PGSSLROOTCERT, an environment variable
    // that libpq reads and that belongs to the whole process. The value from before the test is
    // kept so that it can be put back.
    const QByteArray before = qgetenv("PGSSLROOTCERT");
    const zv::db::ConnectionSettings c = connectionSettings(settings, QStringLiteral("x"));
    EXPECT_EQ(c.sslMode, QLatin1String("verify-full"));
    EXPECT_EQ(qgetenv("PGSSLROOTCERT"), QByteArray("/etc/zovirav/root.crt"));
    // An emptied setting must also clear the variable; otherwise later connections would go on
    // using the former certificate.
    settings.setValue(QStringLiteral("informatiiutilizator/sslrootcert"), QString());
    connectionSettings(settings, QStringLiteral("x"));
    EXPECT_TRUE(qgetenv("PGSSLROOTCERT").isEmpty());
    if (!before.isEmpty())
        qputenv("PGSSLROOTCERT", before);
}

namespace {

// Makes the missing folders first, since the guide tests name files in trees that do not exist
// yet.
void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

/// The desktop's opener replaced by a record of what it was given.
struct OpenerStub {
    QList<QUrl> opened;
    // What the opener reports back; false plays a desktop that cannot open the address. The
    // address is recorded in either case.
    bool answer = true;
    OpenerStub()
    {
        // The lambda holds this object's address, so the stub must stay in place while it is
        // installed; the destructor puts the former opener back.
        previous = setUrlOpener([this](const QUrl &url) {
            opened << url;
            return answer;
        });
    }
    ~OpenerStub() { setUrlOpener(previous); }
    UrlOpener previous;
};

} // namespace

TEST(Guide, TheInstalledGuideElseTheBuildFoldersCopy)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The two trees copy an installation: from usr/share/zovirav the guide lies in the
    // neighbouring usr/share/doc/zovirav, while a build folder has it in its own doc subfolder.
    const QString defaults = root.filePath(QStringLiteral("usr/share/zovirav"));
    const QString installed = root.filePath(QStringLiteral("usr/share/doc/zovirav/luna.md"));
    const QString built = defaults + QStringLiteral("/doc/luna.md");
    QDir().mkpath(defaults);
    EXPECT_EQ(guideFile(defaults), installed); // neither: the installed place, for the message
    writeFile(built, "# Luna\n");
    EXPECT_EQ(guideFile(defaults), built);
    writeFile(installed, "# Luna\n");
    // The built copy is still on disk, so this shows that the installed guide takes precedence.
    EXPECT_EQ(guideFile(defaults), installed);
}

TEST(Guide, F1InAModalWindowAndAjutorOnTheBarOpenTheGuide)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString defaults = root.filePath(QStringLiteral("usr/share/zovirav"));
    const QString installed = root.filePath(QStringLiteral("usr/share/doc/zovirav/luna.md"));
    QDir().mkpath(defaults);
    writeFile(installed, "# Luna\n");
    // Message boxes are recorded instead of shown, as a real one would wait for a click and halt
    // the test.
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    // Declared before the main window and so destroyed after it: the stub stays installed for as
    // long as the window exists.
    OpenerStub stub;
    Session session;
    // The guide is looked up from this folder, which ties the window to the temporary tree.
    session.programFolder = defaults;
    TfMain main(session);
    ASSERT_NE(main.ajutor, nullptr);
    EXPECT_EQ(main.ajutor->text(), QStringLiteral("Ajutor (F1)"));
    EXPECT_EQ(main.ajutor->parentWidget(), main.Panel1);

    // "Ajutor" on the company's bar
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // A release alone is enough to set off "Ajutor"; no press is sent before it.
    QApplication::sendEvent(main.ajutor, &release);
    ASSERT_EQ(stub.opened.size(), 1);
    EXPECT_EQ(stub.opened.first(), QUrl::fromLocalFile(installed));

    // F1 in a window the program shows modally, over the main window
    QDialog dialog(&main);
    dialog.setObjectName(QStringLiteral("fProba"));
    auto *edit = new QLineEdit(&dialog);
    // exec() does not return until the dialog closes, so the steps are queued to run inside its
    // event loop, and accept() at their end lets the test go on.
    QTimer::singleShot(0, &dialog, [&] {
        edit->setFocus();
        keyClick(edit, Qt::Key_F1);
        // Built by hand because QLineEdit inserts the event's text, which keyClick leaves empty.
        QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(edit, &a);
        dialog.accept();
    });
    dialog.exec();
    ASSERT_EQ(stub.opened.size(), 2);
    EXPECT_EQ(stub.opened.at(1), QUrl::fromLocalFile(installed));
    EXPECT_EQ(edit->text(), QStringLiteral("a")); // other keys go on to the window
    EXPECT_TRUE(boxes.shown().isEmpty());

    // a desktop that cannot open it: the clerk is told where the guide is
    stub.answer = false;
    // The stub records this attempt before answering false, which brings the count to 3. It must
    // still be 3 after the F1 that finds no guide.
    keyClick(edit, Qt::Key_F1);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().contains(installed)) << boxes.texts().first().toStdString();
    // a missing guide: said, nothing handed to the desktop
    QFile::remove(installed);
    keyClick(edit, Qt::Key_F1);
    EXPECT_EQ(stub.opened.size(), 3);
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(boxes.texts().at(1).startsWith(QStringLiteral("Ghidul operatorului nu a fost gasit"))) << boxes.texts().at(1).toStdString();
}

TEST(WindowSizes, AWindowOpensAgainAtTheSizeTheClerkGaveIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString ini = folder.filePath(QStringLiteral("ferestre.ini"));
    QObject owner;
    // From here on windows are remembered under their object names, in the "ferestre" group of
    // this file.
    rememberWindowSizes(&owner, ini);
    {
        QDialog first;
        first.setObjectName(QStringLiteral("fProba"));
        first.resize(300, 200);
        first.show();
        QApplication::processEvents();
        // Resized while visible, as the clerk would do it; hiding the window is what gets the size
        // written.
        first.resize(520, 410);
        first.hide();
    }
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("ferestre/fProba")).toSize(), QSize(520, 410));
    {
        QDialog again;
        again.setObjectName(QStringLiteral("fProba"));
        // The window asks for 300 x 200 as its code would, and the remembered 520 x 410 must win
        // once it is shown.
        again.resize(300, 200);
        again.show();
        QApplication::processEvents();
        EXPECT_EQ(again.size(), QSize(520, 410));
        again.hide();
    }
    // each window its own; one the clerk cannot resize is not kept; a size beyond the screen is
    // brought within it
    {
        QDialog other, fixed;
        other.setObjectName(QStringLiteral("fAlta"));
        fixed.setObjectName(QStringLiteral("fFixa"));
        fixed.setFixedSize(200, 100);
        for (QDialog *d : {&other, &fixed}) {
            d->show();
            QApplication::processEvents();
            d->hide();
        }
    }
    QSettings stored(ini, QSettings::IniFormat);
    EXPECT_TRUE(stored.contains(QStringLiteral("ferestre/fAlta")));
    EXPECT_FALSE(stored.contains(QStringLiteral("ferestre/fFixa")));
    EXPECT_EQ(stored.value(QStringLiteral("ferestre/fProba")).toSize(), QSize(520, 410));
    // Written straight into the file, as if left by a far larger screen. sync() puts it on disk
    // before the window is shown.
    stored.setValue(QStringLiteral("ferestre/fMare"), QSize(20000, 20000));
    stored.sync();
    QDialog big;
    big.setObjectName(QStringLiteral("fMare"));
    big.show();
    QApplication::processEvents();
    // The available geometry leaves out the desktop's panels, so it is a tighter limit than the
    // full screen.
    const QSize screen = big.screen()->availableGeometry().size();
    EXPECT_LE(big.width(), screen.width());
    EXPECT_LE(big.height(), screen.height());
}
