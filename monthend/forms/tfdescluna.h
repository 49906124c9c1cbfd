#pragma once

// "Deschidere luna": closes the company's working month and opens the next one. De acord backs
// up the company, then runs the opening (deschideLuna) with the step and its progress on show;
// once it has committed, every dataset reads the new month and the main window shows it. Renunta
// or Escape close the dialog with nothing done. The dialog always ends with the cancel result.

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class Tdm;

namespace zv::monthend {

/// What the dialog takes from the program around it; every member may stay empty.
struct ServiciiDescluna {
    /// The automatic backup of the open company (its questions and messages are its own).
    std::function<void()> salvare;
    /// After the month was opened and the datasets re-read: the program's own follow-up (the
    /// section's pay rows, the main window's panels).
    std::function<void()> dupaDeschidere;
    /// The update.xml whose percentages block runs on the new month.
    QString updateXml;
};

class TfDescluna : public QDialog {
    Q_OBJECT
public:
    TfDescluna(Tdm &dm, ServiciiDescluna servicii, QWidget *parent = nullptr);

    QLabel *Label1, *Label2, *Label3, *label_salvare;
    QProgressBar *pb;
    QPushButton *j1, *j2;
    int lunaNoua = 1;
    int anulNou = 2009;

    void FormShow();
    void j1Click();
    void j2Click();
    bool ruleaza() const { return m_ruleaza; }

    /// Closing (Renunta, Escape, the close icon) waits until a running opening has ended.
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void deschide();

    Tdm &m_dm;
    ServiciiDescluna m_servicii;
    bool m_ruleaza = false;
};

} // namespace zv::monthend
