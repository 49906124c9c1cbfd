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

namespace zv::shell {

class LedBanner;
class TSelkarnHint;
class TfLiveUpdate;
class TfLogin;
class TfMonitor;
class TfRetea;
class VextorButton;

class TfMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfMain(Session &session, QWidget *parent = nullptr);
    ~TfMain() override;

    QLabel *img;
    QWidget *Panel1;
    QLabel *Label1;
    QLabel *Panel2;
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

    /// The start-up sequence (run by the first showing). False when it ended the program.
    bool FormShow();
    void FormResize();
    void VextorButtonClick(int button);
    void Action2Execute();
    void Panel1DblClick();
    void matrixClick();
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
    bool m_started = false;
    QList<QAction *> m_actions;
    QString m_background;
};

/// The support address opened by the banner: only an http or https URL is accepted.
bool isSupportUrl(const QString &address);

} // namespace zv::shell
