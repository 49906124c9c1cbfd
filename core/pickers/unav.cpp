/*
 * Drives one dataset from a row of buttons. A click on the first five, or Apasa, goes through
 * clicked(), which shows errors, to ButonClick, which runs the handlers around the dataset action
 * and then refreshes the buttons from the dataset's state. The `Tag` property of a button equals
 * its index in `Butoane` and selects the action. Separately, the event filter watches the form,
 * the bar and sometimes its host to lay out the buttons again, and treats focus arriving on "De
 * acord" as a press.
 */
#include "unav.h"

#include <algorithm>

#include <dataset.h>
#include <messageboxes.h>

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QPushButton>

namespace {

bool confirm(const QString &text)
{
    zv::ui::Message m;
    m.type = zv::ui::MsgType::Custom;
    m.title = QStringLiteral("ATENTIE!");
    m.text = text;
    return zv::ui::confirmDeletion(text, zv::ui::MsgType::Custom, QStringLiteral("ATENTIE!"));
}

/// The five buttons share the bar's width on the first line; "Inapoi [ESC]" takes the second
/// (anchored left, top, right).
template <typename Buttons> void layoutButtons(int cw, Buttons &b)
{
    // The fifth button takes the remainder of the division: a width of 503 gives five buttons of
    // 100 at 0 to 400, and the last grows by 3 to end at 503.
    const int w = cw / 5, h = b[0]->height();
    for (int i = 0; i < 5; ++i)
        b[size_t(i)]->setGeometry(i * w, 0, w, h);
    b[4]->resize(w + cw % 5, h);
    b[5]->setGeometry(0, b[5]->y(), cw, b[5]->height());
}

} // namespace

TNav::TNav(QWidget *form, QWidget *parent, zv::data::DataSet *dataSet, Qt::Alignment alignment, int clientHeight)
    : QObject(form), Forma(form), DataSetNav(dataSet), m_alignment(alignment)
{
    OnInapoi = nullptr;
    form->installEventFilter(this); // the form's resize now lays out the bar

    QWidget *host = parent ? parent : form;
    Panou = new QFrame(host);
    Panou->setObjectName(QStringLiteral("Panou"));
    Panou->setFixedHeight(clientHeight);
    Panou->setAutoFillBackground(false); // the parent's colour
    // A box layout on the host positions the bar; without one the bar is placed by hand, and the
    // host's resizes must then be followed too.
    if (auto *box = qobject_cast<QBoxLayout *>(host->layout())) {
        if (alignment & Qt::AlignBottom)
            box->addWidget(Panou);
        else
            box->insertWidget(0, Panou);
    } else {
        m_manualPlacement = true;
        if (host != form)
            host->installEventFilter(this);
        placePanel();
    }

    static const char *const captions[] = {"Adauga", "Sterge", "Modifica", "De acord", "Renunta", "Inapoi [ESC]"};
    // Each line of buttons gets half the bar: a `clientHeight` of 60 puts the first five at y 0
    // and the last at y 30, all 30 high.
    const int w = Panou->width() / 5, h = clientHeight / 2;
    for (int i = 0; i < 6; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(captions[i]), Panou);
        b->setObjectName(QStringLiteral("Buton%1").arg(i));
        b->setProperty("Tag", i);
        b->setFlat(true);
        QFont f = b->font();
        f.setPointSize(8);
        b->setFont(f);
        b->setFocusPolicy(Qt::TabFocus); // a tab stop; a mouse click does not take the focus
        b->setAutoDefault(false);
        if (i < 5)
            b->setGeometry(i * w, 0, w, h);
        // "Inapoi" is wired straight to InapoiClick, so its click skips the refresh at the end of
        // ButonClick and the error display of clicked().
        if (i < 5)
            connect(b, &QPushButton::clicked, this, [this, b] { clicked(b); });
        else
            connect(b, &QPushButton::clicked, this, [this, b] { InapoiClick(b); });
        Butoane[size_t(i)] = b;
    }
    // The bar is never narrower than its five buttons' captions (a form as narrow as its fields
    // made them run into each other), nor is a form that places it by hand.
    int widest = 0;
    for (int i = 0; i < 5; ++i)
        widest = std::max(widest, Butoane[size_t(i)]->sizeHint().width());
    Panou->setMinimumWidth(5 * widest);
    if (m_manualPlacement)
        host->setMinimumWidth(std::max(host->minimumWidth(), Panou->minimumWidth()));
    Butoane[4]->resize(w + Panou->width() % 5, h);
    Butoane[5]->setGeometry(0, h, Panou->width(), h);
    // Tabbing onto "De acord" posts the row as a click does.
    Butoane[3]->installEventFilter(this);
    // The buttons share the bar's width whenever the bar changes size (a layout sizes it after
    // the form: laid out on the form's size they overlapped).
    Panou->installEventFilter(this);

    setNavigator(false);
    // No handler can be attached yet, so this first refresh does not reach `OnActualizare`.
    ActualizeazaButoane();
}

void TNav::placePanel()
{
    QWidget *host = Panou->parentWidget();
    const int h = Panou->height();
    // At the bottom of a host 400 high, a bar of 60 starts at 340.
    const int top = (m_alignment & Qt::AlignBottom) ? host->height() - h : 0;
    Panou->setGeometry(0, top, host->width(), h);
}

void TNav::setNavigator(bool on)
{
    m_navigator = on;
    Butoane[4]->setEnabled(!on);
}

void TNav::ActualizeazaButoane()
{
    using zv::data::DataSetState;
    // A missing dataset counts as inactive, which disables all the buttons. An empty one in Browse
    // leaves just "Adauga" and "Inapoi".
    const DataSetState s = DataSetNav ? DataSetNav->state() : DataSetState::Inactive;
    const bool browse = s == DataSetState::Browse;
    const bool editing = s == DataSetState::Edit || s == DataSetState::Insert;
    // Testing `browse` first also guards the call, since a null dataset never gives Browse.
    const bool rows = browse && !DataSetNav->isEmpty();
    const bool enabled[] = {browse, rows, rows, editing, editing, browse};
    // Disabling the focused button moves the focus on, possibly onto "De acord": that is no tab.
    m_refreshing = true;
    for (int i = 0; i < 6; ++i)
        Butoane[size_t(i)]->setEnabled(enabled[i]);
    m_refreshing = false;
    if (OnActualizare)
        OnActualizare(this);
}

void TNav::Apasa(int index)
{
    if (index < 0 || index > 5 || !Butoane[size_t(index)]->isEnabled())
        return;
    clicked(Butoane[size_t(index)]);
}

void TNav::DeAcord() { ButonClick(Butoane[3]); }

void TNav::Renunta() { ButonClick(Butoane[4]); }

void TNav::clicked(QObject *sender)
{
    try {
        ButonClick(sender);
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
}

void TNav::ButonClick(QObject *sender)
{
    // A null sender counts as tag 0 and so starts a new row.
    const int t = sender ? sender->property("Tag").toInt() : 0;
    UltimulButon = t;
    if ((t == 0 || t == 1 || t == 2) && OnInainte)
        OnInainte(sender);
    switch (t) {
    case 0:
        DataSetNav->append();
        Modificare = false;
        Adaugare = true;
        break;
    case 1:
        // The second question comes only after a yes to the first. A refusal keeps the row, but
        // `OnDupaSalvare` still fires below.
        if (confirm(QStringLiteral("Doriti stergerea inregistrarii curente?")) && confirm(QStringLiteral("SIGUR ?")))
            DataSetNav->remove();
        break;
    case 2:
        DataSetNav->edit();
        Modificare = true;
        Adaugare = false;
        break;
    case 3:
        // `OnInainteDeAcord` can stop the save by throwing: the error is shown, and the return
        // skips `OnDupaSalvare` and the refresh. `OnInainte` runs again first, as it did before
        // the edit began.
        try {
            if (OnInainteDeAcord)
                OnInainteDeAcord(sender);
            using zv::data::DataSetState;
            // With nothing being edited the post is skipped, yet `OnDupaDeAcord` still runs.
            if (DataSetNav->state() == DataSetState::Edit || DataSetNav->state() == DataSetState::Insert)
                DataSetNav->post();
            if (OnDupaDeAcord)
                OnDupaDeAcord(sender);
        } catch (const std::exception &e) {
            if (OnInainte)
                OnInainte(sender);
            zv::ui::showError(QString::fromUtf8(e.what()));
            return;
        }
        break;
    case 4:
        DataSetNav->cancel();
        // `Adaugare` is left as it was, which is why RandNouCompletat also asks for the Insert
        // state.
        Modificare = false;
        break;
    case 5:
        InapoiClick(sender);
        break;
    default:
        break;
    }
    if ((t == 0 || t == 2) && OnDupaEditare)
        OnDupaEditare(sender);
    // Taken after `OnDupaEditare`, so values that handler fills in count as part of the untouched
    // row.
    if (t == 0) {
        m_inceputRandNou.clear();
        for (int i = 0; i < DataSetNav->fieldCount(); ++i)
            m_inceputRandNou << DataSetNav->field(i).value();
    }
    if ((t == 1 || t == 3 || t == 4) && OnDupaSalvare)
        OnDupaSalvare(sender);
    QCoreApplication::processEvents();
    ActualizeazaButoane();
}

bool TNav::RandNouCompletat() const
{
    if (!Adaugare || !DataSetNav || DataSetNav->state() != zv::data::DataSetState::Insert)
        return false;
    // The snapshot cannot be compared column by column if its size differs, for example while the
    // first `OnDupaEditare` is still running, so the dataset's own modified flag decides.
    if (m_inceputRandNou.size() != DataSetNav->fieldCount())
        return DataSetNav->isModified();
    // Compares values, not keystrokes: a field typed in and then set back to its starting value
    // counts as untouched.
    for (int i = 0; i < DataSetNav->fieldCount(); ++i)
        if (DataSetNav->field(i).value() != m_inceputRandNou.at(i))
            return true;
    return false;
}

void TNav::InapoiClick(QObject *)
{
    if (OnInapoi) {
        OnInapoi(this);
        if (auto *d = qobject_cast<QDialog *>(Forma); d && d->isVisible())
            d->setResult(0); // a modal editor stays open unless the handler ended it
        return;
    }
    Forma->close();
    UltimulButon = 5;
}

void TNav::Redimensioneaza(QObject *)
{
    // The bar has to get its new width first, since the buttons are measured from it.
    if (m_manualPlacement)
        placePanel();
    layoutButtons(Panou->width(), Butoane);
}

bool TNav::eventFilter(QObject *watched, QEvent *event)
{
    // Returning false lets the bar process its own resize as usual.
    if (event->type() == QEvent::Resize && watched == Panou) {
        layoutButtons(Panou->width(), Butoane);
        return false;
    }
    if (event->type() == QEvent::Resize && (watched == Forma || (m_manualPlacement && watched == Panou->parentWidget()))) {
        Redimensioneaza(Forma);
        return watched == Forma; // the form's own resize handling is replaced
    }
    // The button accepts focus by Tab only, so a mouse click does not also arrive here and post
    // twice. Going through clicked() keeps exceptions out of Qt's event delivery.
    if (watched == Butoane[3] && event->type() == QEvent::FocusIn && !m_refreshing) {
        clicked(Butoane[3]);
        return false;
    }
    return QObject::eventFilter(watched, event);
}

// Returns true for these keys even when the button is disabled and Apasa does nothing, as with
// Delete on an empty table.
bool navGridKey(TNav &nav, int key)
{
    switch (key) {
    case Qt::Key_Escape: nav.Apasa(5); return true;
    case Qt::Key_Insert: nav.Apasa(0); return true;
    case Qt::Key_Delete: nav.Apasa(1); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: nav.Apasa(2); return true;
    default: return false;
    }
}
