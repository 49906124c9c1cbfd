#pragma once

// The one date field of the program: a clerk types the date as Romanian clerks write it
// ("05.01.2009", "5.1.2009", "05/01/2009", "05012009", "05.01.09"); it shows "dd.mm.yyyy";
// empty is no date; Enter moves on; a date that does not exist is refused with a message and
// the field keeps the focus. A small button beside it opens the calendar at the field's date
// (today when empty).

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLineEdit;
class QToolButton;

namespace zv::data {
class DataSource;
}

namespace zv::controls {

/// The reading of a typed date.
struct DateText {
    bool valid = false;  ///< empty or a real date
    QDate date;          ///< null for empty
};

/// Reads `text`: day, month and year separated by ".", "/" or "-" (one or two digits for day and
/// month), or written together as "ddmmyyyy" / "ddmmyy"; a two-digit year is the year of that
/// ending between `today`'s year - 80 and + 19. Blanks around are ignored; empty is a valid
/// "no date".
DateText parseDateText(const QString &text, const QDate &today = QDate::currentDate());
/// "dd.mm.yyyy", empty for a null date.
QString dateText(const QDate &date);

class DateEdit : public QWidget {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    /// The date shown (null when empty).
    QDate date() const { return m_date; }
    /// Shows `date` (null: empty); no signal.
    void setDate(const QDate &date);
    /// Reads the typed text: a valid one is shown as "dd.mm.yyyy" and, when it changed the
    /// date, `dateEdited` follows; a bad one is told in a message box and keeps the focus.
    bool commit();

    /// The date field `field` of `source`'s current row: shown as the row moves, stored when the
    /// clerk commits a date (the dataset goes into edit when browsing). The store of another field
    /// of the row leaves the text being typed here alone.
    void bind(zv::data::DataSource *source, const QString &field);

    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *calendarButton() const { return m_button; }
    /// The calendar offered by the button, for tests: the month it opens at.
    QDate calendarStart() const;

    /// The message of a refused date.
    static QString invalidMessage(const QString &text);

signals:
    /// The clerk committed another date (null: cleared).
    void dateEdited(const QDate &date);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCalendar();
    void showBound();
    void storeBound();

    QLineEdit *m_edit;
    QToolButton *m_button;
    QDate m_date;
    bool m_telling = false;
    QPointer<zv::data::DataSource> m_source;
    QString m_field;
};

} // namespace zv::controls
