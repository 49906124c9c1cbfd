#pragma once

// "Declaratia 112": the generation run of the month's single declaration for the open company,
// saving into a folder the user chooses, validation, and the error list "Erori declaratie 112".

#include <QDialog>

#include <functional>

#include <QMap>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class Tdm;
class VextorGrid;

namespace zv::report {
class Report;
}

namespace zv::d112 {

class TqPagina1;
class TqPagina2;
class TqPagina3;
class TfAnexa12;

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
    ~TfDeclUnica() override;

    QPushButton *JvXPButton1; ///< "Genereaza Declaratie 112"
    QCheckBox *cb;            ///< "Declaratie rectificativa"
    QPushButton *cd;          ///< "Inscriptioneaza CD"
    QPushButton *JvXPButton2; ///< "Listeaza Anexa 1.1"
    QPushButton *JvXPButton3; ///< "Listeaza Anexa 1.2"
    QPushButton *j4;          ///< closes the window
    /// The limit of this version for the open month (from January 2014), hidden before.
    QLabel *limita;

    // The obligation rows of d100 (dm.td100): the list, "&Initializare" and the row's editor.
    QWidget *Panel1;
    VextorGrid *dbg2;
    QPushButton *Button2;     ///< "&Initializare"
    QWidget *panel;           ///< the row's editor, enabled only while a row is edited
    QCheckBox *DBCheckBox4;   ///< "Se raporteaza cind e nul?" (val_nul)
    QLineEdit *DBEdit37;      ///< "Suma datorata"
    QLineEdit *DBEdit38;      ///< "Deductibil"
    // The month's figures: the unemployment fund's (cap2) and the pension fund's (a12).
    QWidget *Panel2;
    /// The figure edits by column name, in tab order.
    QMap<QString, QLineEdit *> figuri;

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
    /// Annex 1.1 from the file the last run saved: its three pages one after another.
    void JvXPButton2Click();
    /// Shows a page (the shared preview by default).
    std::function<void(zv::report::Report &)> arataRaport;
    TqPagina1 *qPagina1() const { return m_pagina1.get(); }
    TqPagina2 *qPagina2() const { return m_pagina2.get(); }
    TqPagina3 *qPagina3() const { return m_pagina3.get(); }
    /// Annex 1.2: the file the last run saved read back into its four work tables (in one
    /// transaction), then its window with the four tables open.
    void JvXPButton3Click();
    TfAnexa12 *fAnexa12() const { return m_anexa12.get(); }
    /// Shows the annex 1.2 window (modally by default).
    std::function<void()> arataAnexa12;
    /// Lays out the obligation rows of the open period.
    void Button2Click();
    /// Browsing the obligation rows (false) or editing the current one (true).
    void ModEditare(bool editare);
    /// Stores the month's figures as typed.
    void salveazaFiguri();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString appIni() const;
    /// The month's saved file in the folder of the last run (or the remembered one), empty when it
    /// is not there; `cui` gets the company's fiscal code.
    QString fisierulLunii(QString &cui) const;
    QString schema() const;
    void afiseazaRandul();
    void incarcaFiguri();
    QMap<QString, qint64> m_figuriCitite;
    std::unique_ptr<TqPagina1> m_pagina1;
    std::unique_ptr<TqPagina2> m_pagina2;
    std::unique_ptr<TqPagina3> m_pagina3;
    std::unique_ptr<TfAnexa12> m_anexa12;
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
