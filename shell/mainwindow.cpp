/*
 * Runs the main window from start-up to exit: login, the choice of a company, the nine menu
 * buttons and the check for updates. The first showing queues FormShow, which makes the forms,
 * logs in and, once fMonitor is accepted, enables the keyboard actions and starts the update
 * timer. The check itself runs on a worker thread, and its result is queued back to
 * threaduFinishAll on the GUI thread. The open company, month and background live in m_session.dm;
 * FormResize copies them to the screen after start-up, a change of company or a resize.
 */
#include "mainwindow.h"

#include <editoredge.h>
#include <wheelguard.h>

#include "dialogs.h"
#include "guide.h"
#include "liveupdate.h"
#include "menurights.h"
#include "monitor.h"

#include <lookdialog.h>
#include <translations.h>
#include <asteptati.h>
#include <ledbanner.h>
#include <selkarnhint.h>
#include <vextorbutton.h>
#include <messageboxes.h>
#include <inifile.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QSettings>
#include <QPointer>
#include <QProgressBar>
#include <QThread>
#include <QToolTip>
#include <QHelpEvent>
#include <QUrl>

#include <cstdio>

namespace zv::shell {

using namespace zv::controls;
using namespace zv::widgets;

namespace {

/// Hints of every window stay until the mouse leaves their control.
class LongHints : public QObject {
public:
    using QObject::QObject;
    // In milliseconds, about 83 minutes, so in practice leaving the control is what ends the hint.
    static constexpr int kHideTime = 5000000;

protected:
    // A widget without a hint of its own is passed over, so that the widget itself or one of its
    // parents can still answer the event.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::ToolTip || !o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        if (w->toolTip().isEmpty())
            return false;
        auto *help = static_cast<QHelpEvent *>(e);
        QToolTip::showText(help->globalPos(), w->toolTip(), w, QRect(), kHideTime);
        return true;
    }
};

// A button's place on the designed area and the edges it follows when the window differs from it.
// With neither edge of a direction set, the button keeps its place relative to the middle.
struct ButtonDesign {
    const char *caption;
    int left, top;
    bool anchorLeft, anchorRight, anchorTop, anchorBottom;
};
// Positions on the designed client area of 1195 x 600.
constexpr int kDesignWidth = 1195, kDesignHeight = 600;
// The order matters: entry i is button i + 1, the number that VextorButtonClick receives, and its
// form is menuForms[i].
const ButtonDesign kButtons[9] = {
    {"Avans", 33, 69, true, false, true, false},
    {"Lichidare", 502, 69, false, false, true, false},
    {"Personal", 953, 69, false, true, true, false},
    {"Raportari", 33, 271, true, false, false, false},
    {"Operatii banca date", 502, 271, false, false, false, false},
    {"Liste", 953, 271, false, true, false, false},
    {"Operatii speciale", 33, 480, true, false, false, true},
    {"Deschidere luna", 502, 480, false, false, false, true},
    {"Module", 953, 480, false, true, false, true},
};

// Moves one coordinate for a window that is `extra` pixels larger than designed. With 200 extra
// pixels of width, 33 tied to the left stays 33, 953 tied to the right becomes 1153, and the free
// 502 becomes 602. A smaller window gives a negative `extra` and pulls the last two back.
int anchored(int pos, bool first, bool second, int extra)
{
    if (first)
        return pos;
    if (second)
        return pos + extra;
    return pos + extra / 2;
}

} // namespace

// Accepts only a well-formed http or https address that names a host. A file address or one typed
// without its scheme is refused; outer spaces do not matter, nor does the case of the scheme,
// which QUrl lowers.
bool isSupportUrl(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// Builds the window's own widgets and the application-wide hooks; the forms wait for
// IncarcaFormulare. The hooks kept outside the window, the banner callback and EditorEdge, are
// withdrawn in the destructor, while the event filters go with the objects that own them.
TfMain::TfMain(Session &session, QWidget *parent) : QMainWindow(parent), m_session(session)
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(productTitle());
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xF0));
    setPalette(pal);
    auto *central = new QWidget(this);
    setCentralWidget(central);
    img = new QLabel(central);
    img->setScaledContents(true);
    Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette p1 = Panel1->palette();
    p1.setColor(QPalette::Window, windowsColor(15980760));
    Panel1->setPalette(p1);
    QFont bar(QStringLiteral("Arial"));
    bar.setBold(true);
    Panel1->setFont(bar);
    // Plain widgets and labels have no clicked signal, so the double click here and the click on
    // the help label are picked up in eventFilter.
    Panel1->installEventFilter(this);
    Label1 = new QLabel(Panel1);
    Panel2 = new QLabel(Panel1);
    Panel2->setAutoFillBackground(true);
    QPalette p2 = Panel2->palette();
    p2.setColor(QPalette::Window, QColor(0, 0, 128));
    p2.setColor(QPalette::WindowText, Qt::white);
    Panel2->setPalette(p2);
    Panel2->setAlignment(Qt::AlignCenter);
    Panel1->setToolTip(QStringLiteral("Dublu click: alta firma"));
    ajutor = new QLabel(QStringLiteral("Ajutor (F1)"), Panel1);
    ajutor->setObjectName(QStringLiteral("ajutor"));
    ajutor->setAlignment(Qt::AlignCenter);
    ajutor->setCursor(Qt::PointingHandCursor);
    ajutor->setToolTip(QStringLiteral("Ghidul operatorului"));
    ajutor->installEventFilter(this);
    installHelpKey(this, [this] { ajutorClick(); });

    for (int i = 0; i < 9; ++i) {
        auto *b = new VextorButton(central);
        b->setObjectName(QStringLiteral("VextorButton%1").arg(i + 1));
        b->resize(209, 50);
        QFont cf(QStringLiteral("Arial"));
        cf.setPixelSize(16);
        cf.setBold(true);
        b->CaptionFont = cf;
        QFont kf(QStringLiteral("Arial"));
        kf.setPixelSize(16);
        b->FirstCaptionFont = kf;
        b->FromColor = windowsColor(3552822);
        b->ToColor = QColor(0xC0, 0xC0, 0xC0);
        b->TubeEfect = true;
        b->XShadowDepth = b->YShadowDepth = 5;
        if (i != 5) {
            b->BorderColor = windowsColor(15906728);
            b->TrueShadow = true;
        }
        b->SetCaption(QString::fromLatin1(kButtons[i].caption));
        b->SetFirstCaption(QString::number(i + 1));
        b->SetActionList(this);
        // The list gathers the keyboard actions, so FormShow can switch them all off during login
        // and on again at the end.
        m_actions << b->keyAction();
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &VextorButton::clicked, this, [this, i] { VextorButtonClick(i + 1); });
        buttons[size_t(i)] = b;
    }
    matrix = new LedBanner(central);
    connect(matrix, &LedBanner::clicked, this, &TfMain::matrixClick);
    Action2 = new QAction(QStringLiteral("Cauta Salariat"), this);
    Action2->setShortcut(QKeySequence(Qt::Key_F11));
    addAction(Action2);
    m_actions << Action2;
    connect(Action2, &QAction::triggered, this, &TfMain::Action2Execute);
    hint = new TSelkarnHint(this);
    hint->Font = QFont(QStringLiteral("Arial"));
    hint->Font.setBold(true);
    hint->Font.setPixelSize(13);
    hint->TextColor = Qt::black;
    hint->ShapeKind = skRoundRectangle;
    hint->StartColor = Qt::cyan;
    hint->EndColor = windowsColor(16777126);
    hint->FrameColor = Qt::blue;
    liveupdatetm.setInterval(1000);
    liveupdatetm.setSingleShot(true);
    connect(&liveupdatetm, &QTimer::timeout, this, &TfMain::liveupdatetmTimer);
    // This callback sits in the shared look, where other windows can call it; the QPointer turns
    // null with the banner, and the text is then dropped.
    dialogLook().baner = [banner = QPointer<LedBanner>(matrix)](const QString &t) {
        if (banner)
            banner->setText(t);
    };
    qApp->installEventFilter(new LongHints(this));
    zv::core::WheelGuard::install();
    // The frameless editors lie between the company's bar and the banner that shows their
    // caption, within the window once it is shown (the login before it: on the screen).
    zv::core::EditorEdge::install([main = QPointer<TfMain>(this)]() -> zv::core::EditorEdge::Areas {
        // Before the window is visible it has no useful place on the screen, so no areas are
        // given.
        if (!main || !main->isVisible())
            return {};
        const QRect whole = main->frameGeometry();
        const QWidget *c = main->centralWidget();
        // One pixel below the bar and one above the banner, in screen coordinates: the 23 pixel
        // bar ends at row 22, so the area starts at row 23 of the central widget. The intersection
        // cuts off whatever would stick out of the window.
        const QPoint top = c->mapToGlobal(QPoint(0, main->Panel1->geometry().bottom() + 1));
        const QPoint bottom = c->mapToGlobal(QPoint(c->width() - 1, main->matrix->geometry().top() - 1));
        return {QRect(top, bottom).intersected(whole), whole};
    });
}

// The path comes through terminate when the program was stopped for the update; otherwise it is
// fetched from the update window, which as a child still exists at this point. The shared look and
// EditorEdge outlive this window, so their callbacks are taken back here.
TfMain::~TfMain()
{
    if (kitInstalare.isEmpty() && fLiveUpdate)
        kitInstalare = fLiveUpdate->kitInstalare;
    if (!kitInstalare.isEmpty())
        std::fprintf(stderr, "zovirav: the verified update is in %s; it was not started.\n",
                     QDir::toNativeSeparators(kitInstalare).toLocal8Bit().constData());
    dialogLook().baner = {};
    zv::core::EditorEdge::uninstall();
}

void TfMain::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // A window can get several show events, for example when it is restored; only the first one
    // starts the program.
    if (m_started)
        return;
    m_started = true;
    // Queued, so the window finishes showing before the modal login begins. m_startupRan covers a
    // direct call of FormShow made in the meantime, which must not be followed by a second
    // start-up. A refused login or company closes the window.
    QMetaObject::invokeMethod(this, [this] {
        if (!m_startupRan && !FormShow())
            close();
    }, Qt::QueuedConnection);
}

// Makes all the forms behind the splash. It must run before applyLookSettings, which looks the
// forms up among the existing widgets, and before login, which uses fLogin and fRetea.
void TfMain::IncarcaFormulare()
{
    TfSplash splash;
    splash.show();
    QApplication::processEvents();
    QThread::msleep(100);
    splash.bara->setMaximum(141);
    splash.bara->setValue(0);
    splash.baraChange();
    auto step = [&] { splash.bara->setValue(splash.bara->value() + 1); };

    fLogin = new TfLogin(m_session.settings, this);
    fRetea = new TfRetea(m_session.settings, this);
    // The lambda looks at dataModules when it is called, not now, so the hook may be set later;
    // without it the list is empty.
    fMonitor = new TfMonitor(m_session, [this] { return dataModules ? dataModules() : QList<DataModule>{}; }, this);
    fLiveUpdate = new TfLiveUpdate(this);
    fAsteptati();
    if (createForms)
        createForms(this);
    // Ten places: nine for the buttons and the last for the F11 search. A place without a factory
    // is not filled here.
    for (int i = 0; i < 10; ++i)
        if (menuFactories[size_t(i)])
            menuForms[size_t(i)] = menuFactories[size_t(i)](this);
    // The forms exist by now; this loop only runs the bar, handling events at every second step so
    // that it repaints. It ends at 135 of 141, shown as 95%.
    for (int i = 0; i < 135; ++i) {
        step();
        if (i % 2 == 0)
            QApplication::processEvents();
    }
    splash.close();
}

void TfMain::applyLookSettings()
{
    const SettingsDocument &s = m_session.settings;
    if (const QDomElement e = s.element(QStringLiteral("aplicatie/baner_jos")); !e.isNull())
        matrix->setInterval(e.attribute(QStringLiteral("viteza"), QStringLiteral("200")).toInt());
    if (const QDomElement e = s.element(QStringLiteral("aspect/culori/fundal")); !e.isNull())
        dialogLook().culoareFundal = windowsColor(e.attribute(QStringLiteral("valoare")).toLongLong());
    // A missing attribute counts as 255 and other values are held within 0 to 255, so 300 becomes
    // 255. A missing element leaves the look's present value.
    if (const QDomElement e = s.element(QStringLiteral("aspect/culori/alpha")); !e.isNull())
        dialogLook().valoareAlpha = std::clamp(e.attribute(QStringLiteral("valoare"), QStringLiteral("255")).toInt(), 0, 255);

    // Hints and fonts of the forms that `aplicatie` names.
    QHash<QString, QWidget *> forms;
    // Maps object names to top-level windows, dialogs with a parent included. If two share a name,
    // the one met last wins.
    for (QWidget *w : QApplication::allWidgets())
        if (!w->objectName().isEmpty() && (w->isWindow() || w == this))
            forms.insert(w->objectName(), w);
    // Here tag names are object names: an element fLogin with a child nume sets the hints of the
    // login dialog and of its user name field. Elements that match no form, such as baner_jos, are
    // skipped. Names must agree in case as well.
    for (QDomElement e = s.element(QStringLiteral("aplicatie")).firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        QWidget *form = forms.value(e.tagName());
        QApplication::processEvents();
        if (!form)
            continue;
        form->setToolTip(e.attribute(QStringLiteral("pont")));
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            if (QWidget *w = form->findChild<QWidget *>(c.tagName()))
                w->setToolTip(c.attribute(QStringLiteral("pont")));
        const QDomElement ft = s.element(QStringLiteral("aspect/fonttexte"));
        if (!ft.isNull()) {
            QFont f(ft.attribute(QStringLiteral("nume"), form->font().family()));
            // A point size must be above zero: "0" or text that is no number becomes 1, while a
            // missing attribute gives 8.
            f.setPointSize(std::max(1, ft.attribute(QStringLiteral("marime"), QStringLiteral("8")).toInt()));
            f.setBold(ft.attribute(QStringLiteral("bold")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
            f.setItalic(ft.attribute(QStringLiteral("italic")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
            form->setFont(f);
        }
    }
}

// Picks the background picture named after the working month when the ini file has `teme` set to
// exactly "1". A .jpg is taken before a .bmp, and with neither present the earlier background
// stays. FormResize must follow to show the choice.
void TfMain::applyTheme()
{
    const IniFile ini(m_session.appIniPath());
    if (ini.readString(QStringLiteral("Configurari"), QStringLiteral("teme"), QStringLiteral("0")) != QLatin1String("1"))
        return;
    const QString base = QDir(m_session.programFolder).filePath(QStringLiteral("Teme/") + monthName(m_session.dm.luna));
    for (const char *ext : {".jpg", ".bmp"})
        if (QFileInfo::exists(base + QLatin1String(ext))) {
            m_session.dm.caleFundal = base + QLatin1String(ext);
            m_session.dm.strech = true;
            return;
        }
}

// The start-up in its required order: forms, look, login, company, theme. Returns false when the
// login fails or the company choice is given up; inchidereLaPornire is then set, which keeps
// FormResize from working on a window about to close.
bool TfMain::FormShow()
{
    // Both flags are set at once, so neither a later show event nor an already queued call runs
    // the start-up again.
    m_started = m_startupRan = true;
    IncarcaFormulare();
    for (QAction *a : m_actions)
        a->setEnabled(false);
    QApplication::processEvents();
    applyLookSettings();
    inchidereLaPornire = false;

    WidgetStartupUi widgets(fLogin, fRetea);
    // A startupUi set from outside takes the place of the dialogs. The cast gives both branches
    // the same type, so the reference binds to the chosen object and makes no copy.
    StartupUi &ui = startupUi ? *startupUi : static_cast<StartupUi &>(widgets);
    if (!loginAndConnect(m_session, ui)) {
        inchidereLaPornire = true;
        return false;
    }
    if (loggedIn)
        loggedIn();
    if (fMonitor->exec() != LookDialog::mrOk) {
        inchidereLaPornire = true;
        return false;
    }
    // The product and the program's version (the schema step's label is no name of the program).
    setWindowTitle(productTitle());
    matrix->setText(windowTitle());
    applyTheme();
    if (companyOpened)
        companyOpened(true);
    // After applyTheme and companyOpened, so that the picture and the labels show what those have
    // just set.
    FormResize();
    liveupdatetm.start();
    for (QAction *a : m_actions)
        a->setEnabled(true);
    return true;
}

void TfMain::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    FormResize();
}

// Places the buttons by how far the client area differs from the design. At 1395 by 700 the extras
// are 200 and 100, so the middle button goes from (502, 271) to (602, 321).
void TfMain::layoutButtons()
{
    QWidget *c = centralWidget();
    const int extraW = c->width() - kDesignWidth, extraH = c->height() - kDesignHeight;
    for (int i = 0; i < 9; ++i) {
        const ButtonDesign &d = kButtons[i];
        buttons[size_t(i)]->move(anchored(d.left, d.anchorLeft, d.anchorRight, extraW),
                                 anchored(d.top, d.anchorTop, d.anchorBottom, extraH));
    }
    // The bar is 23 pixels high, divided from the right: 133 for the month, a gap of 4, then 96
    // for the help label; the company name gets the rest. These offsets must change together or
    // the labels overlap.
    Panel1->setGeometry(0, 0, c->width(), 23);
    Label1->setGeometry(6, 0, c->width() - 250, 23);
    ajutor->setGeometry(c->width() - 233, 0, 96, 23);
    Panel2->setGeometry(c->width() - 133, 0, 133, 23);
    img->setGeometry(0, 23, c->width(), c->height() - 23);
    // The picture fills everything under the bar, so it has to stay at the bottom of the stack,
    // behind the buttons and the banner.
    img->lower();
}

void TfMain::FormResize()
{
    if (inchidereLaPornire)
        return;
    if (!m_session.dm.caleFundal.isEmpty()) {
        const QString picture = QDir(m_session.programFolder).filePath(m_session.dm.caleFundal);
        // Each resize comes through here, so the file is read only when its path changes. A path
        // that does not exist clears the picture.
        if (picture != m_shownBackground) {
            m_shownBackground = picture;
            img->setPixmap(QFileInfo::exists(picture) ? QPixmap(picture) : QPixmap());
        }
        img->setScaledContents(m_session.dm.strech);
    }
    layoutButtons();
    if (m_session.dm.firmaDeschisa) {
        Label1->setText(m_session.dm.firma.numefirma);
        Panel2->setText(monthName(m_session.dm.luna) + QLatin1Char(' ') + QString::number(m_session.dm.anul));
    }
    // The version, after the company's name: the open company's, the program's own before one
    // is open (never "0.0").
    const bool company = m_session.versiuneMajor != 0 || m_session.versiuneMinor != 0;
    // Cutting at the marker first removes the version added by an earlier call, so repeated calls
    // do not pile up "Versiunea" after the name.
    Label1->setText(Label1->text().section(QStringLiteral("   Versiunea: "), 0, 0) +
                    QStringLiteral("   Versiunea: %1.%2")
                        .arg(company ? m_session.versiuneMajor : m_session.program.major)
                        .arg(company ? m_session.versiuneMinor : m_session.program.minor));
    QWidget *c = centralWidget();
    // The banner keeps its width, within the window's.
    matrix->resize(std::min(668, c->width()), matrix->height());
    // Centred on the bottom edge: at a client width of 1195 the 668 pixel banner starts at 263.
    matrix->move((c->width() - matrix->width()) / 2, c->height() - matrix->height());
}

// Only button 2 has its working days worked out; the others pass 1. The verdict comes before any
// form opens, and an empty place in menuForms makes the click do nothing.
void TfMain::VextorButtonClick(int button)
{
    const int days = button == 2 ? workingDays(m_session) : 1;
    switch (menuVerdict(button, rightsOf(m_session.dm), days)) {
    case MenuVerdict::Refused:
        zv::ui::showMessage(QString::fromLatin1(kRefusedText));
        return;
    case MenuVerdict::NoWorkingDays:
        zv::ui::showMessage(QString::fromLatin1(kNoWorkingDaysText));
        return;
    case MenuVerdict::Open:
        break;
    }
    if (QDialog *form = menuForms[size_t(button - 1)])
        form->exec();
}

void TfMain::Action2Execute()
{
    // Index 9 is the tenth form, past the nine that belong to buttons.
    if (QDialog *form = menuForms[9])
        form->exec();
}

// The question is asked only for Escape, since && stops at the first test. Each key that arrives
// here also puts the window's title back on the banner, whose text other windows can change
// through the shared look.
void TfMain::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape &&
        zv::ui::messageDlg(QStringLiteral("Parasiti aplicatia ?"), zv::ui::MsgType::Confirmation, zv::ui::Yes | zv::ui::No) ==
            zv::ui::Answer::Yes)
        close();
    matrix->setText(windowTitle());
    QMainWindow::keyPressEvent(e);
}

bool TfMain::eventFilter(QObject *o, QEvent *e)
{
    if (o == ajutor && e->type() == QEvent::MouseButtonRelease) {
        ajutorClick();
        return true;
    }
    if (o == Panel1 && e->type() == QEvent::MouseButtonDblClick) {
        Panel1DblClick();
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

// Changes the company. The originals are restored before fMonitor opens; if the choice is
// cancelled, the flag is cleared, the substitution is made again for the current period and the
// list returns to the company still open. On acceptance companyOpened gets false, where the
// start-up passes true.
void TfMain::Panel1DblClick()
{
    m_session.dm.substitution.originaleSalvate = true;
    {
        // The inner block ends the wait before the dialog opens.
        WaitScope wait;
        m_session.dm.substitution.restoreOriginals();
    }
    if (fMonitor->exec() == LookDialog::mrOk) {
        if (companyOpened)
            companyOpened(false);
        Label1->setText(m_session.dm.firma.numefirma);
        Panel2->setText(monthName(m_session.dm.luna) + QLatin1Char(' ') + QString::number(m_session.dm.anul));
        FormResize();
        return;
    }
    m_session.dm.substitution.originaleSalvate = false;
    m_session.dm.substitution.resubstitute(m_session.dm.period(), [](const QString &r) { zv::ui::showMessage(r); });
    // the company list reopened: back on the open company
    if (m_session.dm.tMonitor.isActive())
        m_session.dm.tMonitor.locate(QStringLiteral("id"), m_session.dm.idFirma.toLongLong());
}

void TfMain::matrixClick()
{
    const QString address = m_session.settings.value(QStringLiteral("aplicatie/adresasuport"));
    // The setting can hold any text, so it is checked before it goes to the desktop; the trimming
    // matches the one in isSupportUrl.
    if (isSupportUrl(address))
        QDesktopServices::openUrl(QUrl(address.trimmed()));
}

void TfMain::ajutorClick() { openGuide(m_session.programFolder); }

// Collects all that the check needs on the GUI thread, then starts it on a worker. Besides the
// timer, threaduFinishAll calls it directly once the user turns updates on.
void TfMain::liveupdatetmTimer()
{
    liveupdatetm.stop();
    const int setting = m_session.settings.intValue(QStringLiteral("aplicatie/descarcActualizarile"), 0);
    const IniFile ini(m_session.appIniPath());
    UpdateServer server;
    server.host = ini.readString(QStringLiteral("Actualizari"), QStringLiteral("server"), QString());
    std::optional<UpdateIdentity> identity;
    // The password is the user's, kept outside the program's folder.
    UpdatePasswordStore passwords;
    passwords.takeFromAppIni(m_session.appIniPath());
    QString password = passwords.password();
    // The user is asked only if the answer will be used: no stored password, a setting other than
    // 0 and a server named in the ini file.
    if (password.isEmpty() && setting != 0 && !server.host.isEmpty()) {
        // Asked once a session, when the check needs it; kept only by the desktop's secret store.
        password = askUpdatePassword(this, passwords.keepsPasswords());
        if (!password.isEmpty())
            passwords.setPassword(password);
    }
    // Without both a password and a server the identity stays unset, and checkForUpdate is called
    // with none.
    if (!password.isEmpty() && !server.host.isEmpty()) {
        UpdateIdentity id;
        id.codClient = QSettings(QStringLiteral("Norvale"), QStringLiteral("Comune")).value(QStringLiteral("CodClient")).toString();
        id.versiuneMajor = m_session.program.major;
        id.versiuneMinor = m_session.program.minor;
        id.password = password;
        identity = id;
    }
    // The update window gets the same values as the check, so a later download uses the same
    // server and identity.
    fLiveUpdate->setting = setting;
    fLiveUpdate->server = server;
    fLiveUpdate->identity = identity;
    fLiveUpdate->folder = QDir::tempPath();
    // The worker holds its own copies of the inputs and touches no widget; the queued call carries
    // the result back to this window's thread.
    auto *thread = QThread::create([this, setting, server, identity] {
        const CheckResult r = checkForUpdate(setting, server, identity);
        QMetaObject::invokeMethod(this, [this, r] { threaduFinishAll(r); }, Qt::QueuedConnection);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

// Decides what follows the check. An available update opens the update window, and nothing more
// happens here. With none available, an optional update ends quietly, while a mandatory one leads
// to the offer to turn updates on or to the end of the program.
void TfMain::threaduFinishAll(CheckResult r)
{
    if (r.outcome == CheckOutcome::TransmissionError)
        zv::ui::showMessage(QStringLiteral("Eroare la transmisie"));
    actualizareDisponibila = r.outcome == CheckOutcome::Available;
    fLiveUpdate->actualizareObligatorie = m_session.actualizareObligatorie;
    // Set before the window is shown, because its download handler calls it. The path is copied
    // first, so the destructor can report it after the event loop has ended.
    fLiveUpdate->terminate = [this] {
        kitInstalare = fLiveUpdate->kitInstalare;
        QApplication::exit(0);
    };
    if (actualizareDisponibila) {
        fLiveUpdate->textDescriere = r.description;
        fLiveUpdate->show();
        return;
    }
    if (!m_session.actualizareObligatorie)
        return;
    const QString stop = QStringLiteral("Trebuie sa va actualizati aplicatia, aplicatia se va opri.");
    // Asked at most once: a yes stores "2" and repeats the check, which sets fLiveUpdate->setting
    // to 2. If that check also finds nothing, this test fails and the stop message follows.
    if (fLiveUpdate->setting == 0) {
        if (zv::ui::messageDlg(QStringLiteral("Trebuie sa va actualizati aplicatia!\nDoriti sa activati actualizarea automata?"),
                               zv::ui::MsgType::Confirmation, zv::ui::Yes | zv::ui::No) == zv::ui::Answer::Yes) {
            m_session.settings.setValue(QStringLiteral("aplicatie/descarcActualizarile"), QStringLiteral("2"));
            liveupdatetmTimer();
            return;
        }
    }
    zv::ui::showMessage(stop);
    inchidereLaPornire = true;
    QApplication::exit(0);
}

} // namespace zv::shell
