/*
 * Edits a date as typed text, with a calendar popup, and can tie it to one field of a data set.
 * Typed text becomes the date only in commit: it is parsed, a bad entry brings a warning and keeps
 * the focus, and a good one is rewritten in full form and, if it changed, stored in the bound
 * field and announced. Enter, leaving the field and closing the calendar all end in commit, while
 * setDate and showBound only display a value.
 */
#include "dateedit.h"

#include <dataset.h>
#include <messageboxes.h>

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>
#include <QWidgetAction>

namespace zv::controls {

namespace {

int fullYear(int year, int digits, const QDate &today)
{
    if (digits > 2)
        return year;
    // The year of that ending between 80 years before and 19 after today's.
    const int low = today.year() - 80;
    // Puts the two digits into the century of low, then moves up one century if that falls too
    // early. With today in 2024 low is 1944: 50 gives 1950, while 30 gives 1930, which is below
    // 1944 and becomes 2030.
    int y = low - low % 100 + year;
    if (y < low)
        y += 100;
    return y;
}

} // namespace

DateText parseDateText(const QString &text, const QDate &today)
{
    const QString t = text.trimmed();
    // Empty text is a valid entry that means no date, so callers must check the date itself as
    // well as the valid flag.
    if (t.isEmpty())
        return {true, QDate()};
    // The back reference demands the same separator twice: 5.1.2009 and 5/1/2009 match, 5.1/2009
    // does not.
    static const QRegularExpression separated(QStringLiteral("^(\\d{1,2})([./-])(\\d{1,2})\\2(\\d{2}|\\d{4})$"));
    // Without separators day and month need two digits each, as in 050109 or 05012009; otherwise
    // the split would be ambiguous.
    static const QRegularExpression together(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    int day = 0, month = 0, year = 0, yearDigits = 0;
    if (const QRegularExpressionMatch m = separated.match(t); m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(3).toInt();
        year = m.captured(4).toInt();
        yearDigits = int(m.capturedLength(4));
    } else if (const QRegularExpressionMatch m = together.match(t); m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        year = m.captured(3).toInt();
        yearDigits = int(m.capturedLength(3));
    } else {
        return {};
    }
    // QDate rejects days that do not exist, such as 31.02. A year typed with four digits is taken
    // literally, so 0045 stays 45 and is refused by the 1900 limit.
    const QDate date(fullYear(year, yearDigits, today), month, day);
    if (!date.isValid() || date.year() < 1900)
        return {};
    return {true, date};
}

QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString DateEdit::invalidMessage(const QString &text)
{
    return QStringLiteral("'%1' nu este o data valida. Scrieti data ca zz.ll.aaaa (de exemplu 05.01.2009).").arg(text.trimmed());
}

DateEdit::DateEdit(QWidget *parent) : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    m_edit->setPlaceholderText(QStringLiteral("zz.ll.aaaa"));
    m_edit->setMaxLength(12);
    m_edit->installEventFilter(this);
    m_button->setText(QStringLiteral("..."));
    m_button->setToolTip(QStringLiteral("Calendar"));
    // The button must not take the focus, or a click on it would count as leaving the field and
    // commit half-typed text before the calendar opens.
    m_button->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_button, &QToolButton::clicked, this, &DateEdit::showCalendar);
    const int width = m_edit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 16;
    m_edit->setMinimumWidth(width);
}

void DateEdit::setDate(const QDate &date)
{
    m_date = date.isValid() ? date : QDate();
    m_edit->setText(dateText(m_date));
}

bool DateEdit::commit()
{
    const DateText read = parseDateText(m_edit->text());
    if (!read.valid) {
        // Focus can move while the warning is up and lead back into commit; the flag keeps a
        // second warning from opening on top of the first.
        if (!m_telling) {
            m_telling = true;
            zv::ui::Message m;
            m.type = zv::ui::MsgType::Warning;
            m.text = invalidMessage(m_edit->text());
            zv::ui::messageBoxes().show(m);
            m_telling = false;
        }
        m_edit->setFocus(Qt::OtherFocusReason);
        m_edit->selectAll();
        return false;
    }
    // Compared before m_date is overwritten, so confirming the same date again neither stores nor
    // emits anything.
    const bool changed = read.date != m_date;
    m_date = read.date;
    // Shows what was understood: 5.1.09 turns into 05.01.2009.
    m_edit->setText(dateText(m_date));
    if (changed) {
        // Stored before the signal, so a slot on dateEdited already finds the new value in the
        // bound row.
        storeBound();
        emit dateEdited(m_date);
    }
    return true;
}

bool DateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter moves on once the date is good.
            if (commit())
                focusNextPrevChild(true);
            // Enter is consumed even when the date was refused, so it does not travel on to the
            // dialog, where it could press a default button.
            return true;
        }
        if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier)) {
            showCalendar();
            return true;
        }
    } else if (watched == m_edit && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A window or popup taking the focus (a message box, the calendar) is no leaving.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !m_telling
            && m_edit->isEnabled() && m_edit->isVisible())
            QMetaObject::invokeMethod(this, [this] {
                // This runs from the event queue, once the focus change is over, because commit
                // may open a warning or pull the focus back. By then the field may have regained
                // the focus or been hidden or disabled, so the conditions are tested again.
                if (!m_edit->hasFocus() && m_edit->isVisible() && m_edit->isEnabled())
                    commit();
            }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

QDate DateEdit::calendarStart() const
{
    // Text that was typed but not yet committed decides where the calendar opens, then the last
    // good date, then today.
    const DateText read = parseDateText(m_edit->text());
    if (read.valid && read.date.isValid())
        return read.date;
    return m_date.isValid() ? m_date : QDate::currentDate();
}

void DateEdit::showCalendar()
{
    if (!m_edit->isEnabled() || m_edit->isReadOnly())
        return;
    QMenu popup(this);
    auto *calendar = new QCalendarWidget(&popup);
    calendar->setGridVisible(true);
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setSelectedDate(calendarStart());
    auto *action = new QWidgetAction(&popup);
    action->setDefaultWidget(calendar);
    popup.addAction(action);
    // Qt emits activated for Enter or a double click and clicked for a single click; handling both
    // closes the popup whichever way a day is chosen.
    connect(calendar, &QCalendarWidget::activated, &popup, [this, &popup](const QDate &date) {
        m_edit->setText(dateText(date));
        popup.close();
    });
    connect(calendar, &QCalendarWidget::clicked, &popup, [this, &popup](const QDate &date) {
        m_edit->setText(dateText(date));
        popup.close();
    });
    popup.exec(m_edit->mapToGlobal(QPoint(0, m_edit->height())));
    m_edit->setFocus(Qt::OtherFocusReason);
    // The chosen day passes through the same check and store as typed text. This also runs when
    // the popup was dismissed without a choice, so whatever the field holds is checked then.
    commit();
}

void DateEdit::bind(zv::data::DataSource *source, const QString &field)
{
    m_source = source;
    m_field = field;
    if (!source)
        return;
    // Another row or other rows: shown afresh. Another field of the row stored, or the row put
    // into edit, leaves what the clerk is typing here as it is: several date fields of a window
    // are committed one after the other, and the first one's store must not wipe the next one's
    // text before it is read.
    for (auto signal : {&zv::data::DataSource::scrolled, &zv::data::DataSource::dataSetChanged})
        connect(source, signal, this, &DateEdit::showBound);
    // storeBound puts the row into edit before it writes the field. Refreshing at that moment
    // would load the old value into m_date, and the new date would be lost before it was stored.
    connect(source, &zv::data::DataSource::stateChanged, this, [this] {
        zv::data::DataSet *d = m_source ? m_source->dataSet() : nullptr;
        if (!d || d->state() != zv::data::DataSetState::Edit)
            showBound();
    });
    connect(source, &zv::data::DataSource::recordChanged, this, [this](int, int fieldIndex) {
        zv::data::DataSet *d = m_source ? m_source->dataSet() : nullptr;
        const zv::data::Field *f = d ? d->findField(m_field) : nullptr;
        // A negative index names no single field, so the display is refreshed for it too, as it is
        // when the bound field cannot be found.
        if (fieldIndex < 0 || !f || f->index() == fieldIndex)
            showBound();
    });
    showBound();
}

void DateEdit::showBound()
{
    zv::data::DataSet *d = m_source ? m_source->dataSet() : nullptr;
    // With no source, a closed or empty data set or an unknown field, the editor shows empty
    // instead of keeping the previous row's date.
    const bool row = d && d->isActive() && !d->isEmpty() && d->findField(m_field);
    setDate(row && !(*d)[m_field].isNull() ? (*d)[m_field].asDate() : QDate());
}

void DateEdit::storeBound()
{
    zv::data::DataSet *d = m_source ? m_source->dataSet() : nullptr;
    if (!d || !d->isActive() || d->isEmpty() || !d->findField(m_field))
        return;
    // Only a browsing data set is switched to edit; a row already being edited or inserted keeps
    // its state. An empty date is stored as an invalid QVariant.
    if (d->state() == zv::data::DataSetState::Browse)
        d->edit();
    (*d)[m_field].setValue(m_date.isValid() ? QVariant(m_date) : QVariant());
}

} // namespace zv::controls
