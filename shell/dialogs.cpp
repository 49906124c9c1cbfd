/*
 * Puts up the start-up's login, server and splash windows and the prompt for the update password.
 * WidgetStartupUi runs the first two modally for the start-up code and hands back the outcome.
 * Both dialogs read their fields from the shared SettingsDocument when shown and write them back
 * only on acceptance, so cancelling leaves the stored values alone. Filters on the line edits
 * route Enter and Escape into the same handlers as the buttons, and those handlers end exec()
 * through done().
 */
#include "dialogs.h"


#include <supportlog.h>
#include <lookdialog.h>
#include <vextorbutton.h>
#include <QTimer>
#include <QApplication>
#include <QFormLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace zv::shell {

using namespace zv::controls;
using namespace zv::widgets;

namespace {

// One look for the buttons of both dialogs. The fixed 100 by 30 size keeps a pair equal whatever
// the length of the captions.
VextorButton *dialogButton(const QString &caption, QWidget *parent)
{
    auto *b = new VextorButton(parent);
    b->SetCaption(caption);
    b->FromColor = QColor(0x36, 0x36, 0x36);
    b->ToColor = QColor(0xC0, 0xC0, 0xC0);
    b->TubeEfect = true;
    b->XShadowDepth = b->YShadowDepth = 4;
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(13);
    b->CaptionFont = f;
    b->setFixedSize(100, 30);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

// Only builds the widgets; the stored user name is read in showEvent. The settings are kept by
// reference, so the document must outlive the dialog.
TfLogin::TfLogin(SettingsDocument &settings, QWidget *parent) : LookDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("fLogin"));
    setWindowTitle(QStringLiteral("Login"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setBold(true);
    f.setPixelSize(13);
    setFont(f);
    auto *form = new QFormLayout;
    nume = new QLineEdit(this);
    nume->setObjectName(QStringLiteral("nume"));
    pass = new QLineEdit(this);
    pass->setObjectName(QStringLiteral("pass"));
    pass->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Utilizator"), nume);
    form->addRow(QStringLiteral("Parola"), pass);
    form->setLabelAlignment(Qt::AlignRight);
    VextorButton2 = dialogButton(QStringLiteral("Intra"), this);
    VextorButton1 = dialogButton(QStringLiteral("Renunta"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(VextorButton2);
    buttons->addWidget(VextorButton1);
    // Built on the dialog, this layout becomes the dialog's own; the form and the button row, made
    // without a parent, are adopted by it when added.
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(buttons);
    setMinimumSize(231, 116);
    connect(VextorButton1, &VextorButton::clicked, this, &TfLogin::VextorButton1Click);
    connect(VextorButton2, &VextorButton::clicked, this, &TfLogin::VextorButton2Click);
    // The focused edit receives the key first, so the filter must sit on the edits themselves to
    // see Enter and Escape before QDialog's default handling does.
    nume->installEventFilter(this);
    pass->installEventFilter(this);
}

// Reads the user name again at each showing and puts the cursor where typing is needed: in the
// name if none is stored, otherwise in the password.
void TfLogin::showEvent(QShowEvent *e)
{
    LookDialog::showEvent(e);
    nume->setText(m_settings.value(QStringLiteral("informatiiutilizator/utilizator")));
    (nume->text().isEmpty() ? nume : pass)->setFocus();
}

// Returning true swallows the key, so neither the edit nor QDialog acts on it a second time. Enter
// in the name only moves on to the password; Enter in the password accepts the dialog.
bool TfLogin::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Escape) {
            VextorButton1Click();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (o == nume)
                pass->setFocus();
            else
                VextorButton2Click();
            return true;
        }
    }
    return LookDialog::eventFilter(o, e);
}

void TfLogin::VextorButton1Click() { done(mrCancel); }

// The name is stored before done(), so the code that resumes after exec() already finds it in the
// settings. The password is not stored: WidgetStartupUi::login reads it from the field.
void TfLogin::VextorButton2Click()
{
    m_settings.setValue(QStringLiteral("informatiiutilizator/utilizator"), nume->text());
    done(mrOk);
}

// The placeholders are only hints shown in empty fields, not values: a field left empty is saved
// as an empty string, not as "prefer" or the certificate path.
TfRetea::TfRetea(SettingsDocument &settings, QWidget *parent) : LookDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("fRetea"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto *form = new QFormLayout;
    gazda = new QLineEdit(this);
    port = new QLineEdit(this);
    bazadedate = new QLineEdit(this);
    sslmode = new QLineEdit(this);
    sslmode->setPlaceholderText(QStringLiteral("prefer"));
    sslrootcert = new QLineEdit(this);
    sslrootcert->setPlaceholderText(QStringLiteral("~/.postgresql/root.crt"));
    form->addRow(QStringLiteral("Gazda"), gazda);
    form->addRow(QStringLiteral("Port"), port);
    form->addRow(QStringLiteral("Baza de date"), bazadedate);
    form->addRow(QStringLiteral("SSL"), sslmode);
    form->addRow(QStringLiteral("Certificat CA"), sslrootcert);
    VextorButton1 = dialogButton(QStringLiteral("Renunta"), this);
    VextorButton2 = dialogButton(QStringLiteral("Accepta"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(VextorButton1);
    buttons->addWidget(VextorButton2);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(buttons);
    setMinimumSize(232, 152);
    connect(VextorButton1, &VextorButton::clicked, this, &TfRetea::VextorButton1Click);
    connect(VextorButton2, &VextorButton::clicked, this, &TfRetea::VextorButton2Click);
    for (QLineEdit *e : {gazda, port, bazadedate, sslmode, sslrootcert})
        e->installEventFilter(this);
}

// Reloading all the fields at each showing drops whatever was typed in an earlier visit that ended
// in a cancel.
void TfRetea::showEvent(QShowEvent *e)
{
    LookDialog::showEvent(e);
    gazda->setText(m_settings.value(QStringLiteral("informatiiutilizator/gazda")));
    port->setText(m_settings.value(QStringLiteral("informatiiutilizator/port")));
    bazadedate->setText(m_settings.value(QStringLiteral("informatiiutilizator/bazadedate")));
    sslmode->setText(m_settings.value(QStringLiteral("informatiiutilizator/sslmode")));
    sslrootcert->setText(m_settings.value(QStringLiteral("informatiiutilizator/sslrootcert")));
    gazda->setFocus();
}

bool TfRetea::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Escape) {
            VextorButton1Click();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter steps through the fields in tab order, for example from port to bazadedate,
            // and accepts from either of the two SSL fields. Since sslmode already accepts, the
            // certificate field is reached with Tab or the mouse.
            if (o == sslmode || o == sslrootcert)
                VextorButton2Click();
            else
                focusNextChild();
            return true;
        }
    }
    return LookDialog::eventFilter(o, e);
}

void TfRetea::VextorButton1Click() { done(mrCancel); }

// Stores every field before done() lets the caller go on. The two SSL values lose their outer
// spaces, so " require " is saved as "require"; host, port and database name are saved as typed.
void TfRetea::VextorButton2Click()
{
    m_settings.setValue(QStringLiteral("informatiiutilizator/gazda"), gazda->text());
    m_settings.setValue(QStringLiteral("informatiiutilizator/port"), port->text());
    m_settings.setValue(QStringLiteral("informatiiutilizator/bazadedate"), bazadedate->text());
    m_settings.setValue(QStringLiteral("informatiiutilizator/sslmode"), sslmode->text().trimmed());
    m_settings.setValue(QStringLiteral("informatiiutilizator/sslrootcert"), sslrootcert->text().trimmed());
    done(mrOk);
}

TfSplash::TfSplash() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::SplashScreen)
{
    setObjectName(QStringLiteral("fSplash"));
    setFixedSize(338, 342);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    auto *l = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Stipra Professional"), this);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(36);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    l->addWidget(title, 1);
    bara = new QProgressBar(this);
    bara->setFixedHeight(22);
    bara->setTextVisible(false);
    l->addWidget(bara);
    // A child of the bar, so it lies over it and shows the percentage in place of the bar's own
    // text, which is off.
    Label1 = new QLabel(bara);
    Label1->setAlignment(Qt::AlignCenter);
    connect(bara, &QProgressBar::valueChanged, this, &TfSplash::baraChange);
    // Centres the splash on the part of the screen that panels leave free. An area of 1920 by 1080
    // at the origin has its centre at (959, 539); less the splash's own centre (168, 170), this
    // gives (791, 369).
    if (QScreen *s = QApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

// The label is in no layout, so it is fitted to the bar here, at each change of value. The
// percentage is cut to a whole number: 47 of 141 gives 33%. A maximum of 0 skips the text and the
// division.
void TfSplash::baraChange()
{
    Label1->resize(bara->size());
    if (bara->maximum() > 0)
        Label1->setText(QString::number(bara->value() * 100 / bara->maximum()) + QLatin1Char('%'));
}

bool WidgetStartupUi::login(SettingsDocument &, QString &password)
{
    // Queued before exec() blocks, the zero timer fires inside the dialog's own event loop, so the
    // line is logged only once the window is really visible. With the dialog as context, the call
    // is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, m_login, [login = m_login] {
        if (login->isVisible())
            zv::rtl::logLine(QStringLiteral("INFO"), QStringLiteral("Fereastra de conectare afisata (%1)").arg(login->objectName()));
    });
    if (m_login->exec() != LookDialog::mrOk)
        return false;
    // Reached only after acceptance: on a cancel the caller's string stays untouched.
    password = m_login->pass->text();
    return true;
}

// The result of exec() is not passed on: an accepted dialog has already stored its values, and a
// cancelled one changed nothing.
void WidgetStartupUi::serverSettings(SettingsDocument &)
{
    m_retea->exec();
}

// An accepted but empty field and a cancel both come back as an empty string, so the caller cannot
// tell them apart. The label tells the user beforehand whether the password will be kept.
QString askUpdatePassword(QWidget *parent, bool kept)
{
    QInputDialog d(parent);
    d.setWindowTitle(QStringLiteral("Actualizari"));
    d.setLabelText(kept ? QStringLiteral("Parola serviciului de actualizari\n(se pastreaza in portofelul de parole al desktopului):")
                        : QStringLiteral("Parola serviciului de actualizari\n(nu se pastreaza: se cere din nou la urmatoarea pornire):"));
    d.setTextEchoMode(QLineEdit::Password);
    d.setOkButtonText(QStringLiteral("OK"));
    d.setCancelButtonText(QStringLiteral("Renunta"));
    if (d.exec() != QDialog::Accepted)
        return {};
    return d.textValue();
}

} // namespace zv::shell
