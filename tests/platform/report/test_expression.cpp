/*
 * Checks the expressions that report bands print: a text is parsed when an Expression is
 * constructed, then evaluated against a scope that supplies the fields, page numbers, record
 * number and clock. Expressions with aggregates need more steps: accumulate once for each row,
 * evaluate for the total so far, and reset before the next group. A text that cannot be parsed
 * throws from the constructor.
 */
#include <expression.h>
#include <qtprinters.h>

#include <gtest/gtest.h>

#include <QHash>

using namespace zv::report;

namespace {

class Scope : public EvalScope {
public:
    QHash<QString, QVariant> row;
    int page = 3, pages = 9, rec = 5;
    // The name is lowered before the lookup, so the keys of row must be in lower case. An unknown
    // name gives an invalid QVariant.
    QVariant fieldValue(const QString &name) const override { return row.value(name.toLower()); }
    int pageNumber() const override { return page; }
    int pageCount() const override { return pages; }
    int recordNumber() const override { return rec; }
    // A fixed time makes the texts of DATE and TIME predictable; the single-digit day and month
    // show that the date is not padded with zeros.
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2)); }
};

QString eval(const QString &text, const Scope &s)
{
    const QVariant v = Expression(text).evaluate(s);
    // Fifteen digits hide the binary remainder of a double, so results can be compared as short
    // decimal texts.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

} // namespace

TEST(Expression, ValuesOperatorsAndFunctions)
{
    Scope s;
    s.row = {{"salbrut", 1500.5}, {"stimulente", 100}, {"suma_st", 40.0}, {"cs_st", false},
             {"nume", "POP"}, {"prenume", "ION"}, {"gol", QVariant()}};
    // Some results are rules of the language: dividing by zero gives 0, an empty field counts as 0
    // in a sum, INT cuts towards zero (-7.9 gives -7), and a prefix such as qCalcul. is ignored
    // when the field is looked up.
    const std::pair<const char *, const char *> cases[] = {
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"10 / 4", "2.5"},
        {"10 / 0", "0"},
        {"-salbrut + 0.5", "-1500"},
        {"salbrut + stimulente + IF(cs_st, 0, suma_st)", "1640.5"},
        {"qCalcul.salbrut", "1500.5"},
        {"nume + ' ' + prenume", "POP ION"},
        {"'Total: ' + STR(stimulente)", "Total: 100"},
        {"gol + 1", "1"},
        {"IF(salbrut > 1000 AND NOT cs_st, 'mare', 'mic')", "mare"},
        {"IF(nume = 'POP', 1, 2)", "1"},
        {"IF(nume <> 'POP' OR stimulente >= 100, 3, 4)", "3"},
        {"INT(-7.9)", "-7"},
        {"FORMATNUMERIC('#,##0.00', salbrut)", "1,500.50"},
        {"'Pagina ' + STR(PAGENUMBER) + ' din ' + STR(PAGECOUNT)", "Pagina 3 din 9"},
        {"RECORDNUMBER", "5"},
        {"DATE + ' ' + TIME", "7/3/2026 09:05:02"},
        {"'it''s'", "it's"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(eval(QString::fromLatin1(text), s), QString::fromLatin1(expected)) << text;
}

TEST(Expression, AggregatesAccumulateAndReset)
{
    Scope s;
    Expression e(QStringLiteral("'Total ' + STR(SUM(suma)) + ' / ' + STR(COUNT)"));
    EXPECT_TRUE(e.hasAggregates());
    // Three calls give 10 + 20.5 + 0.25 = 30.75, and COUNT is the number of calls.
    for (double v : {10.0, 20.5, 0.25}) {
        s.row[QStringLiteral("suma")] = v;
        e.accumulate(s);
    }
    EXPECT_EQ(e.evaluate(s).toString(), QStringLiteral("Total 30.75 / 3"));
    e.reset();
    EXPECT_EQ(e.evaluate(s).toString(), QStringLiteral("Total 0 / 0"));
    EXPECT_FALSE(Expression(QStringLiteral("a + b")).hasAggregates());
    EXPECT_TRUE(Expression(QStringLiteral("PAGECOUNT")).usesPageCount());
    // The prefix of x.b is dropped, and a, used again inside SUM, is listed once.
    EXPECT_EQ(Expression(QStringLiteral("a + x.b + SUM(a)")).fields(), (QStringList{"a", "b"}));
}

TEST(Expression, SyntaxErrorsNameTheText)
{
    for (const char *bad : {"1 +", "(a", "'open", "IF(1,2)", "a # b", "SUM()"}) {
        try {
            Expression e{QString::fromLatin1(bad)};
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const ExpressionError &err) {
            // The message must hold the whole faulty text, so that the expression can be found in
            // a layout.
            EXPECT_NE(std::string(err.what()).find(bad), std::string::npos) << err.what();
        }
    }
    EXPECT_TRUE(Expression(QStringLiteral("  ")).isEmpty());
}
