#include <companies.h>
#include <dialogs.h>
#include <mainwindow.h>

#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace zv::shell;

namespace {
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
    EXPECT_EQ(login.nume->text(), QLatin1String("ana"));
    login.nume->setText(QStringLiteral("ion"));
    keyClick(login.nume, Qt::Key_Return);
    login.pass->setText(QStringLiteral("parola"));
    keyClick(login.pass, Qt::Key_Return); // Enter in the password acts as "Intra"
    EXPECT_EQ(login.result(), LookDialog::mrOk);
    EXPECT_EQ(settings.value(QStringLiteral("informatiiutilizator/utilizator")), QLatin1String("ion"));
    EXPECT_FALSE(settings.document().toString().contains(QLatin1String("parola")));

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
    retea.VextorButton1Click();
    EXPECT_EQ(settings.value(QStringLiteral("informatiiutilizator/gazda")), QLatin1String("10.0.0.1"));

    retea.show();
    QApplication::processEvents();
    EXPECT_EQ(retea.gazda->text(), QLatin1String("10.0.0.1"));
    retea.gazda->setText(QStringLiteral("db.local"));
    retea.port->setText(QStringLiteral("6543"));
    retea.sslmode->setText(QStringLiteral("require"));
    keyClick(retea.sslmode, Qt::Key_Return);
    EXPECT_EQ(retea.result(), LookDialog::mrOk);
    EXPECT_EQ(settings.value(QStringLiteral("informatiiutilizator/gazda")), QLatin1String("db.local"));
    EXPECT_EQ(settings.value(QStringLiteral("informatiiutilizator/port")), QLatin1String("6543"));
    EXPECT_EQ(settings.value(QStringLiteral("informatiiutilizator/sslmode")), QLatin1String("require"));

    // the root certificate beside the mode, handed to every connection of the program
    retea.show();
    QApplication::processEvents();
    retea.sslmode->setText(QStringLiteral("verify-full"));
    retea.sslrootcert->setText(QStringLiteral(" /etc/zovirav/root.crt "));
    keyClick(retea.sslrootcert, Qt::Key_Return);
    EXPECT_EQ(retea.result(), LookDialog::mrOk);
    EXPECT_EQ(settings.value(QStringLiteral("informatiiutilizator/sslrootcert")), QLatin1String("/etc/zovirav/root.crt"));
    const QByteArray before = qgetenv("PGSSLROOTCERT");
    const zv::db::ConnectionSettings c = connectionSettings(settings, QStringLiteral("x"));
    EXPECT_EQ(c.sslMode, QLatin1String("verify-full"));
    EXPECT_EQ(qgetenv("PGSSLROOTCERT"), QByteArray("/etc/zovirav/root.crt"));
    settings.setValue(QStringLiteral("informatiiutilizator/sslrootcert"), QString());
    connectionSettings(settings, QStringLiteral("x"));
    EXPECT_TRUE(qgetenv("PGSSLROOTCERT").isEmpty());
    if (!before.isEmpty())
        qputenv("PGSSLROOTCERT", before);
}
