#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <vector>

namespace zv::report {

/// A syntax error in an expression text; the message names the text and the position.
class ExpressionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What an expression reads while it is evaluated.
class EvalScope {
public:
    virtual ~EvalScope() = default;
    /// The current row's value of a column; an invalid QVariant when the column does not exist.
    virtual QVariant fieldValue(const QString &name) const = 0;
    virtual int pageNumber() const = 0;
    virtual int pageCount() const = 0;
    virtual int recordNumber() const = 0;
    virtual QDateTime now() const = 0;
};

/// An expression of a report item or group, compiled once from its text.
///
/// Grammar (names case-insensitive):
///   - numbers (`12`, `3.5`), texts in single quotes (`'Total '`, '' for a quote), `TRUE`, `FALSE`;
///   - column names, bare or after a dataset name (`salbrut`, `qCalcul.salbrut`);
///   - `+ - * /` (`+` joins texts when either side is a text), `= <> < > <= >=`, `AND OR NOT`,
///     parentheses;
///   - `IF(condition, then, else)`, `SUM(expr)`, `COUNT`, `RECORDNUMBER`, `PAGENUMBER`,
///     `PAGECOUNT`, `DATE`, `TIME`, `STR(x)`, `INT(x)` (toward zero),
///     `FORMATNUMERIC('mask', x)` (display masks as `formatFloat`).
/// NULL counts as 0 in arithmetic and as the empty text in joins. Division by zero gives 0.
/// `SUM` and `COUNT` read the accumulators that `accumulate` feeds, one per occurrence.
class Expression {
public:
    Expression();
    /// Compiles `text`; throws ExpressionError on a syntax error. An empty text is valid and
    /// evaluates to an invalid QVariant.
    explicit Expression(const QString &text);
    ~Expression();
    Expression(const Expression &);
    Expression &operator=(const Expression &);

    const QString &text() const { return m_text; }
    bool isEmpty() const;
    bool hasAggregates() const { return !m_sums.empty(); }
    bool usesPageCount() const { return m_usesPageCount; }
    /// The column names the expression reads (outside SUM and COUNT as well as inside).
    const QStringList &fields() const { return m_fields; }

    QVariant evaluate(const EvalScope &scope) const;
    /// Evaluates with the given accumulator values instead of the expression's own.
    QVariant evaluateWith(const EvalScope &scope, const std::vector<double> &aggregates) const;
    /// Adds the current row to every SUM and COUNT of the expression.
    void accumulate(const EvalScope &scope);
    /// Sets every accumulator back to 0.
    void reset();
    const std::vector<double> &aggregates() const { return m_sums; }

    struct Node;

private:
    QString m_text;
    std::shared_ptr<const Node> m_root;
    std::vector<std::shared_ptr<const Node>> m_aggregateNodes;
    std::vector<double> m_sums;
    QStringList m_fields;
    bool m_usesPageCount = false;
};

/// Whether a value counts as true in a condition: true, a non-zero number or the text "True".
bool isTruthy(const QVariant &value);

} // namespace zv::report
