/*
 * Pins down the free helper functions for text replacement, SQL quoting, dates, rounding, fiscal
 * codes, IBANs, small conversions and blocking socket transfers. Most tests run a table of inputs
 * with expected results and print the input on failure, so a new case is one more row. The socket
 * tests work over a local connection and use the blocking waits, without an event loop.
 */
#include <define.h>

#include <dberror.h>

#include <QDir>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QElapsedTimer>

#include <gtest/gtest.h>

TEST(Define, Replace)
{
    // With `first` set, only the first occurrence is replaced. Replaced text is not searched
    // again, so "a-a" with "aa" for "a" ends as "aa-aa", and the search is case-sensitive.
    struct Case { const char *text, *searched, *replacement; bool first; const char *result; };
    const Case cases[] = {
        {"select * from :schema.a join :schema.b", ":schema.", "zovirav0003.", false, "select * from zovirav0003.a join zovirav0003.b"},
        {"select * from :schema.a join :schema.b", ":schema.", "zovirav0003.", true, "select * from zovirav0003.a join :schema.b"},
        {"f(:anul_curent,:anul_curent)", ":anul_curent", "2012", false, "f(2012,2012)"},
        {"a-a", "a", "aa", false, "aa-aa"},
        {"abc", "b", "b", false, "abc"},
        {"ABC", "b", "x", false, "ABC"},
        {"", "x", "y", false, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Replace(c.text, c.searched, c.replacement, c.first), QString::fromLatin1(c.result)) << c.text;
}

TEST(Define, EscapeSqlDoublesQuotesOnly)
{
    EXPECT_EQ(EscapeSql("O'Brien"), "O''Brien");
    // Doubling a backslash here would store two of them.
    EXPECT_EQ(EscapeSql("C:\\Data"), "C:\\Data"); // standard-conforming strings keep backslashes
}

TEST(Define, IsValidDate)
{
    EXPECT_FALSE(IsValidDate(29, 2, 2011));
    EXPECT_TRUE(IsValidDate(29, 2, 2012));
    // A century year is a leap year only when 400 divides it: 1900 is not, 2000 is.
    EXPECT_FALSE(IsValidDate(29, 2, 1900));
    EXPECT_TRUE(IsValidDate(29, 2, 2000));
    EXPECT_FALSE(IsValidDate(31, 4, 2012));
    EXPECT_FALSE(IsValidDate(1, 13, 2012));
    EXPECT_FALSE(IsValidDate(0, 1, 2012));
    EXPECT_FALSE(IsValidDate(1, 1, 0));
    EXPECT_TRUE(IsValidDate(31, 12, 9999));
}

TEST(Define, Rounding)
{
    using zv::rtl::Decimal;
    // `decimals` is the result of RoundDecimals and `halfUp` that of RoundHalfUp. The first takes
    // halves away from zero, -0.125 to -0.13; the second takes them upwards, -0.125 to -0.12. They
    // also differ off the halves: 1.2349 at two decimals gives 1.24 and 1.23. Swapping one for the
    // other therefore changes amounts.
    struct Case { const char *value; int n; const char *decimals; const char *halfUp; };
    const Case cases[] = {
        {"0.125", 2, "0.13", "0.13"},
        {"-0.125", 2, "-0.13", "-0.12"},
        {"-9.995", 2, "-10.0", "-9.99"},
        {"9.995", 2, "10.0", "10.0"},
        {"2.345", 2, "2.35", "2.35"},
        {"-2.345", 2, "-2.35", "-2.34"},
        {"0.135", 2, "0.14", "0.14"},
        {"1.2349", 2, "1.24", "1.23"},
        {"2.5", 0, "3.0", "3.0"},
        {"-2.5", 0, "-3", "-2"},
        {"1234.5678", 0, "1235.0", "1235.0"},
        {"0.0", 2, "0.0", "0.0"},
        {"0.00005", 4, "0.0001", "0.0001"},
        {"-0.00005", 4, "-0.0001", "0"},
        {"1234567.125", 2, "1234567.13", "1234567.13"},
    };
    for (const Case &c : cases) {
        const Decimal v = Decimal::fromString(QString::fromLatin1(c.value));
        EXPECT_EQ(RoundDecimals(v, c.n), Decimal::fromString(QString::fromLatin1(c.decimals))) << c.value;
        EXPECT_EQ(RoundHalfUp(v, c.n), Decimal::fromString(QString::fromLatin1(c.halfUp))) << c.value;
        // Checked apart from the value, because an expected text such as 10.0 carries fewer
        // decimals than the n = 2 it is used with.
        EXPECT_EQ(RoundHalfUp(v, c.n).scale(), c.n) << c.value;
    }
}

// For 1960101123456 the first twelve digits times their weights add up to 226; 226 modulo 11 is 6,
// the last digit. A correct check digit is not enough, as the birth date must exist too: 29
// February is refused for 1997 and accepted for 2000, the century coming from the first digit.
TEST(Define, IsValidFiscalCode)
{
    // Company codes line the weights up from the right: 1859017 takes 3217532, which adds up to
    // 104, and 1040 modulo 11 is 6, the last digit of 18590176. Blanks and underscores around the
    // code, as an edit mask leaves them, are ignored, but a blank between digits makes it invalid.
    struct Case { const char *code; bool valid; };
    const Case cases[] = {
        // personal numeric codes (check digit by the weights 279146358279)
        {"1960101123456", true}, {"2851231400212", true}, {"5020304123475", true}, {"1791122334450", true},
        {"1960101123457", false}, {"2851231400210", false},
        {"6120315100051", true},  // remainder 10: valid only with the last digit 1
        {"6120315100050", false},
        // the sex and century digit and the birth date, as the authority's kit checks them
        {"0000000000000", false}, {"0960101123454", false}, {"1960231123456", false}, {"1961301123454", false},
        {"1960100123453", false}, {"1970229123450", false}, {"5000229123453", true}, {"1960431123453", false},
        // company tax codes (weights 753217532), 2 to 10 digits
        {"18590176", true}, {"12345674", true}, {"18979352", true}, {"140", true}, {"24689", true},
        {"987654328", true}, {"1234567897", true}, {"1234567890", false}, {"18590177", false},
        // edit masks, blanks, lengths and characters
        {"185901 76", false}, {"18590176__", true}, {" 18590176 ", true}, {"__1960101123456", true},
        {"RO18590176", false}, {"1859O176", false}, {"", false}, {"7", false}, {"12345678901", false},
        {"123456789012", false}, {"12345678901234", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsValidFiscalCode(QString::fromLatin1(c.code)), c.valid) << c.code;
}

TEST(Define, StrModAndTheIbansModulus97)
{
    // The number is passed as text because an IBAN turned into digits is too long for a 64-bit
    // integer: RO49AAAA1B31007593840000 has 7 letters among its 24 characters and so gives 31
    // digits.
    EXPECT_EQ(StrMod("5", 7), 5);
    EXPECT_EQ(StrMod("", 97), 0);
    // IBAN check: country and check digits moved to the end, letters as 10..35; the examples of
    // ISO 13616 and the Romanian standard's give 1, any case and blanks alike
    EXPECT_EQ(IbanModulus97("GB82 WEST 1234 5698 7654 32"), 1);
    EXPECT_EQ(IbanModulus97("RO49 AAAA 1B31 0075 9384 0000"), 1);
    EXPECT_EQ(IbanModulus97("ro49aaaa1b31007593840000"), 1);
    EXPECT_EQ(IbanModulus97("DE89 3704 0044 0532 0130 00"), 1);
    EXPECT_NE(IbanModulus97("RO49 AAAA 1B31 0075 9384 0001"), 1);
    // written with 00 for the check digits, 98 less the remainder gives them back
    EXPECT_EQ(98 - IbanModulus97("RO00 AAAA 1B31 0075 9384 0000"), 49);
    EXPECT_EQ(98 - IbanModulus97("GB00 WEST 1234 5698 7654 32"), 82);
    // A character other than a letter, digit or blank gives -1, which no remainder can be, whereas
    // StrMod throws.
    EXPECT_EQ(IbanModulus97("RO49-AAAA"), -1);
    EXPECT_THROW(StrMod("12a", 97), zv::db::DbError);
}

TEST(Define, RomanianIbansAreCheckedByTheirShapeAndModulus97)
{
    // The two answers are separate: a text can be recognisable as an IBAN and still be refused.
    // The German and British examples have a correct remainder but are not Romanian, and one
    // character too few or too many, or a digit within the four-letter bank code, also fails. A
    // card number or a currency code does not look like an IBAN at all.
    struct Case {
        const char *text;
        bool looksLikeIban, valid;
    };
    const Case cases[] = {
        {"RO49AAAA1B31007593840000", true, true},   {"ro49 aaaa 1b31 0075 9384 0000", true, true},
        {"RO66BACX0000001234567890", true, true},   {"RO49AAAA1B31007593840001", true, false},
        {"RO94AAAA1B31007593840000", true, false},  {"RO49AAAA1B3100759384000", true, false},
        {"RO49AAAA1B310075938400000", true, false}, {"RO14AA1A1B31007593840000", true, false},
        {"RO49AAAA1B3100759384000!", true, false},  {"DE89370400440532013000", true, false},
        {"GB82WEST12345698765432", true, false},    {"4111111111111111", false, false},
        {"RON", false, false},                      {"", false, false},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(LooksLikeIban(text), c.looksLikeIban) << c.text;
        EXPECT_EQ(IsValidRomanianIban(text), c.valid) << c.text;
        // A message only for a text written as an IBAN that is not a correct one, naming the field.
        const QString error = IbanError(text, QStringLiteral("Cont"));
        // A text that does not look like an IBAN gets no message, so a field may also hold other
        // kinds of account.
        EXPECT_EQ(error.isEmpty(), !c.looksLikeIban || c.valid) << c.text;
        if (!error.isEmpty())
            EXPECT_TRUE(error.contains(QStringLiteral("\"Cont\""))) << error.toStdString();
    }
}

TEST(Define, SmallConversions)
{
    EXPECT_EQ(StrToIntZero(""), 0);
    EXPECT_EQ(StrToIntZero("42"), 42);
    EXPECT_EQ(StrToIntZero("-3"), -3);
    // Only the empty text counts as zero; a single blank is an error like any other non-number.
    EXPECT_THROW(StrToIntZero(" "), zv::db::DbError);
    EXPECT_THROW(StrToIntZero("4.5"), zv::db::DbError);
    EXPECT_EQ(BlankIfEmpty(""), " ");
    EXPECT_EQ(BlankIfEmpty("x"), "x");
    const QString t = TempFileName();
    EXPECT_TRUE(QFileInfo(t).fileName().startsWith("norv"));
    // The call creates the empty file and does not just choose a name, so the caller has to remove
    // it.
    EXPECT_TRUE(QFileInfo::exists(t));
    EXPECT_EQ(QFileInfo(t).size(), 0);
    QFile::remove(t);
}

TEST(Define, SocketLoopsEndOnCloseAndTimeOut)
{
    QTcpServer server;
    // With no port given the system picks a free one, which the client then reads from
    // serverPort().
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(client.waitForConnected(3000));
    ASSERT_TRUE(server.waitForNewConnection(3000));
    // The server object owns this socket, so the test does not delete it.
    QTcpSocket *peer = server.nextPendingConnection();

    char buf[260] = {};
    EXPECT_EQ(SocketReceiveAll(client, buf, 0), 0);
    // a full block arrives in pieces
    peer->write(QByteArray(100, 'a'));
    peer->flush();
    peer->write(QByteArray(160, 'b'));
    peer->flush();
    // The count is reached over several reads: 100 bytes of 'a', then 160 of 'b', so the last byte
    // shows that both pieces were joined in order.
    EXPECT_EQ(SocketReceiveAll(client, buf, 260, 3000), 260);
    EXPECT_EQ(buf[259], 'b');
    // nothing more comes: the time-out ends the loop
    QElapsedTimer timer;
    timer.start();
    // The time-out is 200 ms here and the result is the number of bytes received, none.
    EXPECT_EQ(SocketReceiveAll(client, buf, 260, 200), 0);
    // A wide bound, so a slow machine does not fail the test while an endless loop is still told
    // apart.
    EXPECT_LT(timer.elapsed(), 3000);
    // the peer sends part of a block and closes
    peer->write(QByteArray(10, 'c'));
    peer->flush();
    // The ten bytes are pushed out before the disconnection starts.
    peer->waitForBytesWritten(1000);
    peer->disconnectFromHost();
    // The close ends the wait early and the partial count comes back, so a caller must compare it
    // with the size asked for.
    EXPECT_EQ(SocketReceiveAll(client, buf, 260, 3000), 10);
    EXPECT_EQ(SocketSendAll(client, buf, 260, 500), 0); // closed: nothing is sent
}

TEST(Define, SocketSendAllSendsTheWholeBlock)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(client.waitForConnected(3000));
    ASSERT_TRUE(server.waitForNewConnection(3000));
    QTcpSocket *peer = server.nextPendingConnection();
    const QByteArray block(260, 'z');
    EXPECT_EQ(SocketSendAll(client, block.constData(), int(block.size()), 3000), 260);
    char buf[260];
    // Reading on the other side shows that the bytes really crossed the connection and were not
    // just counted as sent.
    EXPECT_EQ(SocketReceiveAll(*peer, buf, 260, 3000), 260);
}
