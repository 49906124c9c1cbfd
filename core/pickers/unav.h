#pragma once

#include <QObject>
#include <QVariant>

#include <array>
#include <functional>

class QFrame;
class QPushButton;
class QWidget;

namespace zv::data {
class DataSet;
}

/// The record bar of the editors: six buttons over one dataset ("Adauga", "Sterge",
/// "Modifica", "De acord", "Renunta" and, below them, "Inapoi [ESC]"), their enabled state
/// from the dataset's state, seven events around the actions, and leaving the editor.
///
/// The bar is owned by its editor form (a QObject child of it). Its constructor takes over the
/// form's resize events: the form's own resizeEvent no longer runs (its layout still does), the
/// bar lays out its buttons instead. The editor calls `ActualizeazaButoane` after it moves,
/// opens or filters the dataset itself.
class TNav : public QObject {
    Q_OBJECT
public:
    using Event = std::function<void(QObject *sender)>;

    /// Builds the bar on `parent` (on the form when null), aligned to the top or the bottom,
    /// `clientHeight` pixels high, driving `dataSet` (not owned).
    TNav(QWidget *form, QWidget *parent, zv::data::DataSet *dataSet, Qt::Alignment alignment, int clientHeight);

    QWidget *Forma;
    bool Modificare = false;
    /// Set by "Adauga", cleared by "Modifica": tells a new row from an edited one.
    bool Adaugare = false;
    zv::data::DataSet *DataSetNav;
    QFrame *Panou;
    std::array<QPushButton *, 6> Butoane{};
    /// The index of the last button handled (5 after "Inapoi [ESC]").
    int UltimulButon = 0;

    Event OnActualizare, OnInainte, OnDupaEditare, OnDupaSalvare, OnInainteDeAcord, OnDupaDeAcord, OnInapoi;

    /// Enables "Renunta" when false, disables it when true (until the next refresh).
    void setNavigator(bool on);

    /// Enables the buttons from the dataset's state, then fires `OnActualizare`.
    void ActualizeazaButoane();
    /// Presses button `index` (0-5) when it is enabled; an error of the action is shown.
    void Apasa(int index);
    /// Runs "De acord" / "Renunta" whether or not the button is enabled.
    void DeAcord();
    void Renunta();
    /// True while the row that "Adauga" began holds a value other than those it started with
    /// (what the clerk typed, not the defaults of the new row).
    bool RandNouCompletat() const;
    /// The action of buttons 0-4 (and 5 through `Apasa`). Errors of append, edit, delete and
    /// cancel are thrown to the caller, without the after-events; an error of "De acord" is shown
    /// and the row stays in edit.
    void ButonClick(QObject *sender);
    void InapoiClick(QObject *sender);
    void Redimensioneaza(QObject *sender);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clicked(QObject *sender);
    void placePanel();

    Qt::Alignment m_alignment;
    QVariantList m_inceputRandNou; ///< the new row's values once "Adauga" has made it
    bool m_navigator = false;
    bool m_manualPlacement = false;
    bool m_refreshing = false;
};

/// The keys of an editor's grid on its record bar: Esc presses "Inapoi [ESC]", Insert "Adauga",
/// Delete "Sterge", Enter "Modifica". True when `key` is one of them (and was pressed).
bool navGridKey(TNav &nav, int key);
