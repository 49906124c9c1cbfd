#pragma once

// The update window: the description of the new version, the download of the setup program and
// its digest check. The verified file is not run by this program: its place is reported.

#include "updateclient.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QProgressBar;
class QTextBrowser;
class QWidget;

namespace zv::controls {
class VextorButton;
} // namespace zv::controls

namespace zv::shell {

using zv::controls::VextorButton;

class TfLiveUpdate : public QDialog {
    Q_OBJECT
public:
    explicit TfLiveUpdate(QWidget *parent = nullptr);

    QWidget *pansus, *panjos;
    QTextBrowser *desc;
    QButtonGroup *actiune; ///< 0: stop now, 1: after leaving the program
    VextorButton *SpeedButton1, *SpeedButton2;
    QLabel *desclb;
    QProgressBar *pb;

    QString textDescriere;
    bool descarcat = false;
    bool actualizareObligatorie = false;
    int setting = 1;
    UpdateServer server;
    std::optional<UpdateIdentity> identity;
    QString folder;
    /// The verified setup program, once downloaded.
    QString kitInstalare;
    /// Called when the program must end (the download is done and the user chose to stop now).
    std::function<void()> terminate;

    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};

} // namespace zv::shell
