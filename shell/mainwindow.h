#pragma once

// The main window: company and month bar, nine menu buttons under the user's rights, the banner,
// the start-up sequence on its first showing and the update check one second after it.

#include "session.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <functional>

class QLabel;
class QAction;

namespace zv::controls {
class LedBanner;
class TSelkarnHint;
class VextorButton;
} // namespace zv::controls

namespace zv::shell {

using zv::controls::LedBanner;
using zv::controls::TSelkarnHint;
class TfLiveUpdate;
class TfLogin;
class TfMonitor;
class TfRetea;
using zv::controls::VextorButton;

class TfMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfMain(Session &session, QWidget *parent = nullptr);
    ~TfMain() override;

    QLabel *img;
    QWidget *Panel1;
    QLabel *Label1;
    QLabel *Panel2;
    /// "Ajutor (F1)" on the company's bar: the clerk's guide.
    QLabel *ajutor;
    std::array<VextorButton *, 9> buttons{};
    LedBanner *matrix;
    QAction *Action2; ///< F11, "Cauta Salariat"
    QTimer liveupdatetm;
    TSelkarnHint *hint;
    bool inchidereLaPornire = false;
    bool actualizareDisponibila = false;
    QString kitInstalare;

    TfLogin *fLogin = nullptr;
    TfRetea *fRetea = nullptr;
    TfMonitor *fMonitor = nullptr;
    TfLiveUpdate *fLiveUpdate = nullptr;
    /// The menu forms, by button (1..9) and 10 for the employee menu of F11.
    std::array<QDialog *, 10> menuForms{};

    /// The data modules whose datasets the company opening points at the company.
    std::function<QList<DataModule>()> dataModules;
    /// The menu forms the program supplies, by button (index 0 for button 1) and index 9 for the
    /// employee menu of F11, created with the other forms; a button without one opens nothing.
    std::array<std::function<QDialog *(QWidget *parent)>, 10> menuFactories;
    /// Creates the program's shared forms (pickers, preview, the subsystems' forms) at start-up,
    /// under the splash, owned by `owner`.
    std::function<void(QWidget *owner)> createForms;
    /// The program's part of the start-up: after the login (the rights are known), after the
    /// company selection of the start-up (`startUp` true) and of the re-selection (false).
    std::function<void()> loggedIn;
    std::function<void(bool startUp)> companyOpened;

    /// The start-up sequence (run by the first showing, once: a showing after a direct call
    /// starts nothing). False when it ended the program.
    bool FormShow();
    void FormResize();
    void VextorButtonClick(int button);
    void Action2Execute();
    void Panel1DblClick();
    void matrixClick();
    /// The clerk's guide (F1 in any window, "Ajutor" on the bar).
    void ajutorClick();
    void liveupdatetmTimer();
    /// What the start-up asks (the real dialogs unless a test sets another).
    class StartupUi *startupUi = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void IncarcaFormulare();
    void applyLookSettings();
    void applyTheme();
    void layoutButtons();
    void threaduFinishAll(struct CheckResult result);

    Session &m_session;
    bool m_started = false;     ///< the start-up is queued or has run
    bool m_startupRan = false;  ///< FormShow has run
    QList<QAction *> m_actions;
    QString m_shownBackground;
};

/// The support address opened by the banner: only an http or https URL is accepted.
bool isSupportUrl(const QString &address);

} // namespace zv::shell
