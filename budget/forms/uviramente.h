#pragma once

#include <numarmediu.h>
#include <viramentedb.h>

#include <QDialog>

#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class Tdm;

namespace zv::dbase {
class DbfTable;
}

namespace zv::budget {

class TqrNoteContabile;
class TqrReducerileQuoril;
class TqrViramente;

/// "Viramente": the sections a computation covers (a check list with presets by section type,
/// work point and cost centre) and the operations over them: the list of transfers, the
/// accounting note, the transfer file, the average head-count and the other lists.
class TfViramente : public QDialog {
    Q_OBJECT
public:
    explicit TfViramente(Tdm &dm, QWidget *parent = nullptr);
    ~TfViramente() override;

    QListWidget *jclb;
    QGroupBox *rgBox;
    QButtonGroup *rg;
    QComboBox *DBLookupComboBox1, *DBLookupComboBox2;
    QPushButton *JvXPButton4;
    QLineEdit *nr_mediu;
    QPushButton *JvXPButton3, *j1, *JvXPButton6, *j3, *j4, *JvXPButton1, *JvXPButton2, *j2;

    TqrViramente &qrViramente() { return *m_qr; }
    TqrNoteContabile &qrNoteContabile() { return *m_qrNote; }
    /// Show a report (the shared preview by default).
    std::function<void(TqrViramente &)> arataRaport;
    std::function<void(TqrNoteContabile &)> arataNota;
    std::function<void(TqrReducerileQuoril &)> arataDiminuari;
    /// The lists' recapitulation (calcul_recapitulatie of the source, tipsursa -1): the source, its
    /// name, the period's caption and whether the "Alte drepturi" cells print. Without it the
    /// button is disabled.
    void setArataRecapitulatia(std::function<void(qint64 idsursa, const QString &sursa, const QString &perioada, bool alteDrepturi)> f);
    TqrReducerileQuoril &qrReducerileQuoril() { return *m_qrDiminuari; }
    /// The declaration window (D112) that "Declaratie unica 112" opens; without it the button is
    /// disabled.
    void setArataDeclaratiaUnica(std::function<void()> f);
    /// The working copy of the transfer record (`extra_dm->tViramente`); without it the save is
    /// disabled.
    void setTabelViramente(zv::dbase::DbfTable *tabel);
    /// The folder dialog of the save: the chosen folder, empty on Cancel.
    std::function<QString()> bffd1;
    /// The day-by-day listing of the average head-count (the lists' report): the day values, the
    /// month's caption and the average's text. Without it no listing is offered.
    std::function<void(const NumarMediu &, const QString &luna, const QString &medie)> arataCalculNumarMediu;

    /// The check marks of the list, in order.
    QList<bool> bife() const;
    void setBife(const QList<bool> &bife);
    /// The computation of the last run (none before the first, or after a month without working days).
    const std::optional<RezultatViramente> &rezultat() const { return m_rezultat; }

public slots:
    void rgClick();
    void JvXPButton4Click();
    /// The list of transfers: computed, then shown; refused without a checked section.
    void j1Click();
    /// "Salveaza pentru cumulare": the month's record written into the working copy, which is then
    /// copied into the chosen folder.
    void JvXPButton2Click();
    /// The month's accounting note: the company's over the checked sections, or one per note type
    /// when the month's notes are split; its lines written, then shown.
    void j3Click();
    /// "Calculeaza!": the month's average head-count from the checked sections' attendance sheets,
    /// shown and stored; refused without a checked section.
    void JvXPButton3Click();
    /// The contributions on the month's salary reductions over the checked sections, shown.
    void JvXPButton6Click();
    /// The recapitulation of the company (preset 0) or of the chosen work point (preset 3).
    void j4Click();
    /// Leaving the field stores the typed average (0, after a message, when it is not a number).
    void nr_mediuExit();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    int preset() const;
    std::optional<qint64> centruAles() const;
    bool incearca(const std::function<void()> &fn);
    /// The computation over the checked sections with its messages; none when it cannot run.
    std::optional<RezultatViramente> calculeaza(bool modNota);

    Tdm &m_dm;
    std::unique_ptr<TqrViramente> m_qr;
    std::unique_ptr<TqrNoteContabile> m_qrNote;
    std::unique_ptr<TqrReducerileQuoril> m_qrDiminuari;
    QList<SectieViramente> m_listate;
    QString m_sursa;     ///< the work point last applied, printed under preset 3
    std::optional<RezultatViramente> m_rezultat;
    zv::dbase::DbfTable *m_tViramente = nullptr;
    std::function<void(qint64, const QString &, const QString &, bool)> m_arataRecapitulatia;
    std::function<void()> m_arataDeclaratiaUnica;
};

} // namespace zv::budget
