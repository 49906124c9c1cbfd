#pragma once

// "Declaratia 112": the generation run of the month's single declaration for the open company,
// saving into a folder the user chooses, validation, and the error list "Erori declaratie 112".

#include <QDialog>

#include <functional>

class QCheckBox;
class QListWidget;
class QPushButton;
class Tdm;

namespace zv::d112 {

/// "Erori declaratie 112": the validation's lines, with the insured person's name.
class TfErori : public QDialog {
    Q_OBJECT
public:
    explicit TfErori(QWidget *parent = nullptr);
    QListWidget *erori;
};

class TfDeclUnica : public QDialog {
    Q_OBJECT
public:
    TfDeclUnica(Tdm &dm, TfErori &erori, QWidget *parent = nullptr);

    QPushButton *JvXPButton1; ///< "Genereaza Declaratie 112"
    QCheckBox *cb;            ///< "Declaratie rectificativa"
    QPushButton *cd;          ///< "Inscriptioneaza CD"
    QPushButton *JvXPButton2; ///< "Listeaza Anexa 1.1"
    QPushButton *JvXPButton3; ///< "Listeaza Anexa 1.2"
    QPushButton *j4;          ///< closes the window

    /// The program's folder: Data/DecUnica.xml, the installed schemas and app.ini.
    QString folderProgram;
    /// The folder prompt, starting at the folder given; empty on Cancel.
    std::function<QString(const QString &start)> bffd1;
    /// Shows the error window (modally by default).
    std::function<void()> arataErori;

    /// The generation run, the folder prompt, saving, validation and its result.
    void JvXPButton1Click();
    /// The folder where the last declaration was saved (the documents' D112 folder at first).
    QString dosarDeclaratii() const;
    /// Writes the PDF of the declaration of the last run to disc with the configured burner.
    void cdClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString appIni() const;
    Tdm &m_dm;
    TfErori &m_erori;
    QString m_cui;   ///< the company's fiscal code in the last run
    QString m_dosar; ///< the folder the last run saved into
};

/// The shared forms, made once by the program.
extern TfDeclUnica *fDeclUnica;
extern TfErori *fErori;

/// Opens the declaration window modally (the declarations menu and the transfers screen).
int ArataDeclaratiaUnica();

} // namespace zv::d112
