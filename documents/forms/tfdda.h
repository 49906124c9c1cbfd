#pragma once

// "Conventii Cod Civil si Drepturi de Autor": the persons paid under civil-law and copyright
// contracts, their days and amounts of the month, the month's pay sheet and payslips.

#include <company.h>

#include <lookdialog.h>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;
class TZANBOAutoCompletitionEdit;

namespace zv::report {
class Report;
}
namespace zv::data {
class DataBinder;
class DataSet;
}

namespace zv::documents {

class TqrFlut_dda;
class TqrStat_dda;

/// Shows a report to the user (the program's preview; a PDF in tests).
using ArataRaportFn = std::function<void(zv::report::Report &)>;

/// What the contracts screen asks of the program.
struct DdaServices {
    std::function<std::optional<zv::core::Company>()> company;
    ArataRaportFn arata;
    /// The convention section picker: the section chosen, nothing when given up.
    std::function<std::optional<qlonglong>()> alegeSectia;
    /// The bank and health-fund editors' `Selecteaza`.
    std::function<QString(const QString &)> selecteazaBanca, selecteazaCasa;
    std::function<void(const QString &)> banner;
    /// The program's folder, where app.ini is.
    QString programFolder;
    /// The closing text under the pay sheet and the payslips: text_stat.txt's (empty without one).
    std::function<QString()> textStat;
    /// The list-ordering option is set: the rows in the order the server gives them, else by name.
    std::function<bool()> ordineServer;
};

class Tfdda : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    Tfdda(QObject &dataModule, DdaServices services, QWidget *parent = nullptr);
    ~Tfdda() override;

    /// The modules menu's "Conventii Cod Civil": with sections in use, the section is asked
    /// first (given up: nothing opens, 0) and the list restricted to it; the restriction is
    /// lifted when the screen closes.
    int exec() override;
    /// The screen on the section the modules menu picked (none: every person), asking nothing;
    /// the restriction is lifted when the screen closes.
    int execPeSectia(std::optional<qlonglong> sectie);

    /// The convention section the list was restricted to when the screen opened (none: all).
    std::optional<qlonglong> idSectieConventii() const { return m_sectie; }
    /// Net entry ("Suma neta") is on.
    bool culegSumeNete() const { return m_net; }

    QWidget *Panel1, *Panel2, *Panel3;
    QTableView *dbg;
    QPushButton *b1, *b2, *b3, *b4, *JvXPButton1, *JvXPButton3, *JvXPButton2, *c1, *c2, *s1, *s2;
    QLineEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit6, *DBEdit7, *DBEdit4, *DBEdit5, *DBEdit8, *Edit1;
    QLabel *lSuma, *lNet;
    QComboBox *JvDBComboBox3, *JvDBComboBox2, *JvDBComboBox1, *deducere, *impozit;
    QCheckBox *DBCheckBox1, *DBCheckBox2, *DBCheckBox3;
    TZANBOAutoCompletitionEdit *banca, *casa;

    void b1Click();
    void b2Click();
    void b3Click();
    void c1Click();
    void c2Click();
    void b4Click();
    void s1Click();
    void s2Click();
    /// Enter in "Suma neta": the gross that yields the typed net, into the month row in edit.
    void Edit1Enter();
    void JvXPButton1Click();
    void JvXPButton3Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Stare { Lista, Adauga, Modifica, Sume };
    void stare(Stare s);
    /// `tsdda` on the current person's row of the month (made when it is missing).
    bool pozitioneazaLuna(bool creeaza);
    QString luna() const;
    QString numefirma() const;
    void next(QWidget *from);

    QObject &m_dm;
    DdaServices m_s;
    zv::data::DataSet &m_dda;
    zv::data::DataSet &m_sdda;
    zv::data::DataBinder *m_binder;
    std::unique_ptr<TqrStat_dda> m_stat;
    std::unique_ptr<TqrFlut_dda> m_flut;
    std::optional<qlonglong> m_sectie;
    bool m_net = false;
    bool m_adauga = false;
    QList<QWidget *> m_persoana, m_sume;
};

} // namespace zv::documents
