#pragma once

#include "fereastrasalarizare.h"

#include <decimal.h>

#include <functional>

class QCheckBox;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace zv::personnel {

class TfContBancar;
class TfMinim;
class TfProcentSpor;

/// An employee's share of the cost in an accounting-note type (`persoane_note`), in per cent.
struct CotaNotaSalariat {
    qint64 id = 0;  ///< 0 for a new share
    qint64 idpers = 0;
    qint64 idnota = 0;
    zv::rtl::Decimal procent = zv::rtl::Decimal(100);
};

/// "Actualizare drepturi banesti": what the employees of a section are entitled to in the working
/// month besides the timesheet: base salary and seniority, the items of the employer's salary type
/// (page 1 every type but schools and universities, page 2 schools, page 3 universities),
/// occupational pension and the December 2009 base salary (all on the pay row, `qSalarizare`, which
/// writes the employee's columns too), with the employee's allowances of the month, his split over
/// accounting notes and his bank accounts of the month. The allowances and accounts are stored one
/// row at a time as they are confirmed, whatever becomes of the pay row.
class TfPersonalDrepturiBanesti : public FereastraSalarizare {
    Q_OBJECT
public:
    explicit TfPersonalDrepturiBanesti(Tdm &dm, QWidget *parent = nullptr);

    QStackedWidget *pagini;                    ///< pages 1, 2 and 3 (index 0, 1, 2)
    QCheckBox *tarifarLaMedie, *inAcord, *bonusDublu;
    QPushButton *JvXPButton1;                  ///< the minimum-wage table
    QTableView *DBGrid1, *DBGrid3, *DBGrid2;   ///< allowances, note split, bank accounts
    QPushButton *bs1, *bs2, *bs3;              ///< "&Adauga spor", "&Modifica spor", "&Sterge spor"
    QPushButton *bn1, *bn2, *bn3;              ///< "&Adauga defalcare nota", "&Modifica", "&Sterge"
    QPushButton *bc1, *bc2, *bc3;              ///< "Adauga &cont", "Modifica con&t", "Ster&ge cont"
    TfProcentSpor *fProcentSpor;
    TfContBancar *fContBancar;
    TfMinim *fMinim;

    /// Shows one of the window's dialogs modally (replaceable for tests); its modal result.
    std::function<int(QDialog &)> arata;
    /// The note-split dialog on a share (a new one bounded by what the employee's other shares
    /// leave, none started when they reach 100): true when it saved the share. Null: no split.
    std::function<bool(const CotaNotaSalariat &)> repartizeazaNota;
    /// Deletes a share by its key.
    std::function<void(qint64 id)> stergeCotaNota;

    /// The page of salary type `tipsalarizare`: 1 for schools, 2 for universities (3), else 0.
    static int paginaTipSalarizare(int tipsalarizare);

    void bs1Click();
    void bs2Click();
    void bs3Click();
    void bn1Click();
    void bn2Click();
    void bn3Click();
    void bc1Click();
    void bc2Click();
    void bc3Click();
    void JvXPButton1Click();
    /// Opens the allowances and the note split of the employee in front again.
    void ReincarcaSporuriNote();
    /// Opens the bank accounts of the employee in front, of the working month, again.
    void ReincarcaConturi();

protected:
    void modeChanged(bool editing) override;
    void prepareShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    QVariant idpers() const;
    /// The employee in front has a row of the working month in `table` (allowances, accounts).
    bool areRanduri(zv::data::DataSet &table) const;
    void listeInBrowsare();
    /// Appends a row of the employee and the working month to `t`, shows `dialog` on it and posts
    /// on OK when `pastreaza` (if given) agrees, else cancels; false when no employee is in front.
    bool randNou(zv::data::DataSet &t, QDialog &dialog, const std::function<bool()> &pastreaza = {});
    /// Edits the row `t` stands on in `dialog`: posted on OK, else cancelled.
    void modificaRand(zv::data::DataSet &t, QDialog &dialog);
    /// Asks `intrebare` and deletes the row `gaseste` puts `t` on; whether the employee still has
    /// rows of the month there.
    bool stergeRand(zv::data::DataSet &t, const QString &intrebare, const std::function<bool()> &gaseste);
    /// Puts `tPersoaneSporuri` (`tConturiLaBanci`) on the row under the cursor of its list.
    bool gasesteSporul();
    bool gasesteContul();

    QList<QPushButton *> m_butoane;
};

} // namespace zv::personnel
