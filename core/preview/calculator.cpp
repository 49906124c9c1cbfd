/*
 * Evaluates a typed arithmetic expression and shows the result in a small keypad dialog.
 * calculeazaLinia hands the line to calculeaza, which builds a fresh Parser for it; the parser
 * computes while it reads, with no tree in between, and shown formats the value. Bad input comes
 * back through the levels as an empty optional, arithmetic errors as exceptions, and whole turns
 * both into a message.
 */
#include "calculator.h"

#include <rtlerror.h>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zv::preview {

using zv::rtl::Decimal;

namespace {

// Decimals kept by numbers, products and quotients, so 1/3*3 goes through 0.333333 and ends as
// 0.999999.
constexpr int kScale = 6;

/// Recursive descent over sum := product (('+'|'-') product)*, product := factor (('*'|'/') factor)*,
/// factor := ('-'|'+') factor | number | '(' sum ')'.
class Parser {
public:
    explicit Parser(QStringView text) : m_text(text) {}

    // Accepts the text only when it is used up: "2 3" gives the value 2 but leaves the 3, so the
    // result is dropped. error may be null and is left untouched on success.
    std::optional<Decimal> whole(QString *error)
    {
        try {
            std::optional<Decimal> v = sum();
            skipBlanks();
            if (v && m_pos != m_text.size())
                v.reset();
            if (!v && error)
                *error = QStringLiteral("Expresie incorecta");
            return v;
        } catch (const zv::rtl::MathError &) {
            if (error)
                *error = m_divisionByZero ? QStringLiteral("Impartire la zero") : QStringLiteral("Rezultat prea mare");
            return std::nullopt;
        }
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    // Consumes the character only on a match; on a mismatch just the blanks before it are skipped,
    // so the caller can try another one.
    bool take(QChar c)
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // The loop makes the operators left-associative: 10-4-3 becomes 6, then 3. A missing right
    // operand, as in "2+", empties v and ends the loop.
    std::optional<Decimal> sum()
    {
        std::optional<Decimal> v = product();
        while (v) {
            if (take(u'+')) {
                const auto r = product();
                v = r ? std::optional(*v + *r) : std::nullopt;
            } else if (take(u'-')) {
                const auto r = product();
                v = r ? std::optional(*v - *r) : std::nullopt;
            } else {
                break;
            }
        }
        return v;
    }
    std::optional<Decimal> product()
    {
        std::optional<Decimal> v = factor();
        while (v) {
            if (take(u'*')) {
                const auto r = factor();
                v = r ? std::optional((*v * *r).round(kScale)) : std::nullopt;
            } else if (take(u'/')) {
                const auto r = factor();
                if (!r)
                    return std::nullopt;
                // Set before dividing, because whole reads it after the exception; a later
                // non-zero divisor resets it, so an overflow is then reported as too large a
                // result.
                m_divisionByZero = *r == Decimal(0);
                v = v->divide(*r, kScale);
            } else {
                break;
            }
        }
        return v;
    }
    std::optional<Decimal> factor()
    {
        // A sign binds tighter than an operator and may follow one, so 2*-3 gives -6.
        if (take(u'-')) {
            const auto v = factor();
            return v ? std::optional(-*v) : std::nullopt;
        }
        if (take(u'+'))
            return factor();
        if (take(u'(')) {
            const auto v = sum();
            return v && take(u')') ? v : std::nullopt;
        }
        skipBlanks();
        const qsizetype start = m_pos;
        bool separator = false;
        // Either separator may appear, but only once in a number, so 1,5 and 1.5 are equal while
        // 1.000,50 is refused.
        while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.' || m_text[m_pos] == u',')) {
            if (!m_text[m_pos].isDigit()) {
                if (separator)
                    return std::nullopt;
                separator = true;
            }
            ++m_pos;
        }
        QString number = m_text.mid(start, m_pos - start).toString();
        number.replace(u',', u'.');
        if (number.isEmpty() || number == QLatin1String("."))
            return std::nullopt;
        // A separator at either end is allowed: "5," becomes 5 and ",5" becomes 0.5.
        if (number.endsWith(u'.'))
            number.chop(1);
        if (number.startsWith(u'.'))
            number.prepend(u'0');
        try {
            return Decimal::fromString(number, kScale);
        } catch (const zv::rtl::RtlError &) {
            return std::nullopt;
        }
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    bool m_divisionByZero = false;
};

/// The value as a clerk reads it: no trailing zeros, ',' before the decimals.
QString shown(const Decimal &value)
{
    QString t = value.toString();
    // Zeros are cut only behind a decimal point, otherwise 100 would become 1; 12.500000 becomes
    // 12,5 and 3.000000 becomes 3.
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t.replace(u'.', u',');
}

} // namespace

std::optional<Decimal> calculeaza(QStringView expression, QString *error)
{
    return Parser(expression).whole(error);
}

Calculator::Calculator(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fCalculator"));
    setWindowTitle(QStringLiteral("Calculator"));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    expresie = new QLineEdit(this);
    expresie->setObjectName(QStringLiteral("expresie"));
    expresie->setAlignment(Qt::AlignRight);
    // Limits the characters, not the syntax: "2+" can be typed and is judged by the parser. The
    // empty line is acceptable too, so Enter still emits returnPressed for it.
    expresie->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,+\\-*/() ]*")), expresie));
    layout->addWidget(expresie);
    rezultat = new QLabel(this);
    rezultat->setObjectName(QStringLiteral("rezultat"));
    rezultat->setAlignment(Qt::AlignRight);
    rezultat->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont big = rezultat->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    rezultat->setFont(big);
    layout->addWidget(rezultat);
    auto *keys = new QGridLayout;
    const char *const grid[4][5] = {{"7", "8", "9", "/", "C"},
                                    {"4", "5", "6", "*", "("},
                                    {"1", "2", "3", "-", ")"},
                                    {"0", ",", "=", "+", ""}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 5; ++c) {
            const QString key = QString::fromLatin1(grid[r][c]);
            if (key.isEmpty())
                continue;
            auto *b = new QPushButton(key, this);
            b->setObjectName(QStringLiteral("tasta") + key);
            // Push buttons in a dialog are autodefault, and Enter in the line would also click one
            // of them.
            b->setAutoDefault(false);
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QPushButton::clicked, this, [this, key] {
                if (key == QLatin1String("=")) {
                    calculeazaLinia();
                } else if (key == QLatin1String("C")) {
                    expresie->clear();
                    rezultat->clear();
                } else {
                    // Goes in at the caret and replaces a selection; the buttons take no focus, so
                    // both are kept while clicking.
                    expresie->insert(key);
                }
                expresie->setFocus();
            });
            keys->addWidget(b, r, c);
        }
    }
    layout->addLayout(keys);
    connect(expresie, &QLineEdit::returnPressed, this, &Calculator::calculeazaLinia);
    setFixedSize(sizeHint().expandedTo(QSize(260, 0)));
}

void Calculator::calculeazaLinia()
{
    QString error;
    const std::optional<Decimal> value = calculeaza(expresie->text(), &error);
    rezultat->setText(value ? QStringLiteral("= ") + shown(*value) : error);
}

} // namespace zv::preview
