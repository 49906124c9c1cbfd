// The reader and the one-pass compiler of formula texts to bytecode.

#include "artformula.h"
#include "builtinindex.h"

#include <floatconv.h>

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace zv::formula {

namespace {

// Limits that keep hostile or broken texts from exhausting the machine: nesting of groups,
// calls, forms and prefix operators; look-ahead chains; constant substitutions; source length.
constexpr int MaxDepth = 200;
// Reading a separator or a sign may itself ask for a look-ahead, and a constant put in during that
// look-ahead may begin with another one, so look-aheads can nest.
constexpr int MaxPeekDepth = 64;
// A constant whose value names itself would otherwise be replaced forever.
constexpr int MaxSubstitutions = 10000;
// Checked when a constant is put in, since that is where the source can grow during compilation.
constexpr qsizetype MaxSourceLength = qsizetype(1) << 22;
// Tokens one compilation may read, look-aheads included: past it the text is refused as a
// syntax error (a text of n characters needs far fewer than this).
constexpr qint64 MaxCompileWorkBase = 1'000'000;
// The allowance follows the current source, so it grows as constants are put in. A text of 1000
// characters may cost 1'004'000 tokens.
constexpr qint64 MaxCompileWorkPerChar = 4;

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
// A character after which only a full look-ahead tells the next token: a name (a constant may
// stand there), a comment, or the end.
bool unsure(QChar c)
{
    return isLetter(c) || c == u'_' || c == u'{' || c == u'}' || c == u'/' || c == QChar(0);
}
bool isHexDigit(QChar c) { return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// Changes a to z and leaves other letters as they are, which is the same folding readToken applies
// to names, so the two can be compared directly.
QString asciiUpper(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

} // namespace

// Rank of an operator just read, where a smaller number binds tighter. The prefix signs 0xFB and
// '!' are missing here, so they give -1 and cannot pass as infix. Codes above 0x7F stand for
// operators without a single character: 0xF7 is XOR, 0xF9 <=, 0xFA >= and 0xFC <>.
int TArtFormula::readingRank(unsigned char op)
{
    switch (op) {
    case '^': return 2;
    case '*': case '/': case '\\': case '%': return 4;
    case '+': case '-': case '@': return 5;
    case '&': case '|': case 0xF7: return 6;
    case '=': case 0xFC: case '<': case '>': case 0xF9: case 0xFA: return 7;
    default: return -1;
    }
}

// Rank of an operator waiting on the stack; Form emits it first when this rank is not above the
// readingRank of the new one. Comparisons and logic swap their ranks between the two tables: "a =
// b & c" groups as (a = b) & c and "a & b = c" as (a & b) = c, while "a & b & c" groups as a & (b
// & c) because 7 is above 6. Change the tables together.
int TArtFormula::waitingRank(unsigned char op)
{
    switch (op) {
    case '^': return 2;
    case 0xFB: case '!': return 3;
    case '*': case '/': case '\\': case '%': return 4;
    case '+': case '-': case '@': return 5;
    case '&': case '|': case 0xF7: return 7;
    case '=': case 0xFC: case '<': case '>': case 0xF9: case 0xFA: return 6;
    default: return -1; // fences, call markers
    }
}

bool TArtFormula::isInfix(unsigned char op) { return readingRank(op) > 0; }

// Keeps the first code set since the current token began, as readToken clears m_err for each
// token. It returns Failure so that callers can write "return fail(n)".
TArtFormula::Tok TArtFormula::fail(int code)
{
    if (!m_err)
        m_err = code;
    return Tok::Failure;
}

// Moves past blanks and both kinds of comment while keeping line and column right. A brace comment
// ends at the first '}', so in "{ a { b } }" the second '}' is left over and is skipped because
// afterComment is set. A '}' with no comment before it stops the loop and becomes an illegal
// character in readToken.
void TArtFormula::skipBlanks()
{
    bool afterComment = false;
    for (;;) {
        const QChar c = ch(m_pos);
        if (c == u' ' || c == u'\t' || c == u'\r') {
            advance();
        } else if (c == u'\n') {
            advance();
            ++m_line;
            m_col = 1;
            // The column correction belongs to constants replaced on the current line, so a new
            // line starts without one.
            m_colCorr = 0;
        } else if (c == u'{') {
            advance();
            while (ch(m_pos) != QChar(0) && ch(m_pos) != u'}') {
                const bool lf = ch(m_pos) == u'\n';
                advance();
                if (lf) {
                    ++m_line;
                    m_col = 1;
                    m_colCorr = 0;
                }
            }
            if (ch(m_pos) == u'}')
                advance();
            afterComment = true;
            continue;
        } else if (c == u'}' && afterComment) {
            advance();
            continue;
        } else if (c == u'/' && ch(m_pos + 1) == u'/') {
            // Stops in front of the line feed, so that the branch above counts the line.
            while (ch(m_pos) != QChar(0) && ch(m_pos) != u'\n')
                advance();
            afterComment = false;
            continue;
        } else {
            return;
        }
    }
}

QChar TArtFormula::nextSignificant() const
{
    // The first character after blanks and comments, without moving (a quick look before a
    // full look-ahead: only a closing parenthesis, a repeated sign or a name can change the token).
    int p = m_pos;
    // Blanks alone are passed here. The start of a comment is returned as '{' or '/', which
    // unsure() sends on to a full look-ahead.
    for (;;) {
        const QChar c = ch(p);
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
            ++p;
        } else {
            return c;
        }
    }
}

// Reads the next token. With peek the place in the text is put back afterwards, but m_tokOp,
// m_tokValue, m_tokText and m_err then describe the token looked at, so a caller that still needs
// the old values must save them first.
TArtFormula::Tok TArtFormula::Parser(bool peek, bool asString, bool plainName)
{
    if (!peek)
        return readToken(asString, plainName);
    if (m_peekDepth >= MaxPeekDepth) {
        m_err = 5;
        return Tok::Failure;
    }
    // Constants replaced during the look-ahead stay replaced. They lie at or after this place, so
    // it remains valid and the next real read meets the value directly.
    const int pos = m_pos, line = m_line, col = m_col;
    ++m_peekDepth;
    const Tok t = readToken(asString, plainName);
    --m_peekDepth;
    m_pos = pos;
    m_line = line;
    m_col = col;
    return t;
}

// Reads one token from m_pos and leaves m_pos behind it. The outer loop runs again after a
// constant has been replaced by its value; the other branches return.
TArtFormula::Tok TArtFormula::readToken(bool asString, bool plainName)
{
    for (;;) {
        m_err = 0;
        if (m_overBudget || ++m_work > MaxCompileWorkBase + MaxCompileWorkPerChar * m_src.size()) {
            // The flag stays set because m_err is cleared with each token and a failed look-ahead
            // need not stop the caller. With it, later reads fail at once and compile can still
            // report the refusal.
            m_overBudget = true;
            m_err = 5;
            return Tok::Failure;
        }
        skipBlanks();
        const QChar c = ch(m_pos);
        const char16_t u = c.unicode();
        if (u == 0)
            return Tok::End;

        // Quoted parts and # codes that touch make one string: 'it''s'#33 gives it's! as a single
        // token.
        if (u == '\'' || u == '"' || u == '#') {
            QString text;
            for (;;) {
                const QChar q = ch(m_pos);
                if (q == u'\'' || q == u'"') {
                    advance();
                    int from = m_pos; // the characters since the last doubled quote go in at once
                    for (;;) {
                        if (atEnd(m_pos))
                            return fail(5);
                        const QChar d = ch(m_pos);
                        if (d == q) {
                            text += QStringView(m_src).sliced(from - 1, m_pos - from);
                            // A doubled quote stands for one quote character. The text before it
                            // has just been copied, so copying resumes behind the pair.
                            if (ch(m_pos + 1) == q && !atEnd(m_pos + 1)) {
                                text += q;
                                advance(2);
                                from = m_pos;
                                continue;
                            }
                            advance();
                            break;
                        }
                        advance();
                    }
                } else if (q == u'#') {
                    advance();
                    if (!isDigit(ch(m_pos)))
                        return fail(5);
                    int v = 0;
                    while (isDigit(ch(m_pos))) {
                        // Reducing at each digit keeps the code below 256 and the int from
                        // overflowing: #321 goes 3, 32, 321 % 256 = 65, which is 'A'.
                        v = (v * 10 + ch(m_pos).digitValue()) % 256;
                        advance();
                    }
                    text += QChar(char16_t(v));
                } else {
                    break;
                }
            }
            m_tokText = text;
            return Tok::String;
        }

        // The order of the tests decides what a name means: reserved words, constants, a plain
        // member name, builtins, user functions, external variables, and last bare text. A name
        // found in an earlier group hides the same name in a later one.
        if (isLetter(c) || u == '_') {
            const int start = m_pos;
            int end = start;
            while (isLetter(ch(end)) || isDigit(ch(end)) || ch(end) == u'_')
                ++end;
            const int len = end - start;
            // The name in capitals, in a buffer of our own (names are short).
            char16_t small[64];
            std::u16string large;
            char16_t *buf = small;
            if (len > 64) {
                large.resize(size_t(len));
                buf = large.data();
            }
            {
                const QChar *from = m_src.constData() + (start - 1);
                for (int k = 0; k < len; ++k) {
                    const char16_t x = from[k].unicode();
                    buf[k] = x >= 'a' && x <= 'z' ? char16_t(x - 32) : x;
                }
            }
            const std::u16string_view upper(buf, size_t(len));
            const QStringView upperView(buf, len);
            // The name is consumed before it is known what it is; the constant branch below steps
            // back by the same length.
            advance(len);
            auto keepText = [&]() {
                m_tokText = CaseSensitive ? m_src.mid(start - 1, len) : upperView.toString();
            };

            if (upper == u"XOR") {
                m_tokOp = 0xF7;
                return Tok::Op;
            }
            if (upper == u"PI") {
                const quint64 bits = 0x400921FB54442D18ULL;
                std::memcpy(&m_tokValue, &bits, 8);
                return Tok::Number;
            }
            if (upper == u"CONDITION")
                return Tok::Condition;
            if (upper == u"LOOP")
                return Tok::Loop;
            if (upper == u"TILL")
                return Tok::Till;
            if (upper == u"SERIES")
                return Tok::Series;
            if (upper == u"RETURN")
                return Tok::Return;

            // Looked up in capitals even when CaseSensitive is set, and before the plainName test,
            // so a constant is replaced after a dot as well.
            const auto constant = m_constantIndex.find(upper);
            if (constant != m_constantIndex.end()) {
                const QString &value = m_constants[size_t(constant->second)].Value;
                if (++m_substitutions > MaxSubstitutions || m_src.size() + value.size() > MaxSourceLength)
                    return fail(5);
                // The value goes into the source and is read again from its first character, so it
                // may hold several tokens or further constants. No parentheses are added: with the
                // value 1+2, A*3 reads as 1+2*3 and gives 7.
                m_src.replace(start - 1, len, value);
                // Makes signPairs forget its kept run, whose places may no longer fit the text.
                ++m_srcVersion;
                m_pos -= len;
                m_col -= len;
                // The corrections add up how far later places have shifted. A name of 5 letters
                // replaced by 2 characters adds 3, and a place behind it plus 3 is its place in
                // the text before the replacement.
                m_posCorr += len - int(value.size());
                m_colCorr += len - int(value.size());
                // The value is read as ordinary formula text, so a name in it is no longer taken
                // as a bare string or a member name on behalf of the caller.
                asString = false;
                plainName = false;
                continue;
            }
            if (plainName) {
                keepText();
                return Tok::PlainName;
            }
            const int builtin = builtinIndexOf(upper);
            if (builtin >= 0) {
                m_tokValue = builtin;
                return Tok::Builtin;
            }
            // The comparison is exact against the capitals, so a user function is found when its
            // Name is stored in capitals.
            for (size_t i = 0; i < m_userFunctions.size(); ++i) {
                if (QStringView(m_userFunctions[i]->Name) == upperView) {
                    m_tokValue = double(i);
                    return Tok::UserFn;
                }
            }
            // Must come before the search, which compares m_tokText in case-sensitive mode. The
            // text is also what dollarStep emits for a variable and what ErrString shows for an
            // unknown name.
            keepText();
            for (int i = 0; i < m_externalCount; ++i) {
                const bool match = CaseSensitive ? m_varNames.at(i) == m_tokText
                                                 : QStringView(m_externalUpper.at(i)) == upperView;
                if (match) {
                    m_tokValue = i;
                    // Marks the variable for the TestUsedVars check in compile; a look-ahead that
                    // meets the name marks it too.
                    m_used[size_t(i)] = true;
                    return Tok::ExtVar;
                }
            }
            if (UnQuotedString || asString)
                return Tok::String;
            // Puts the error place on the last character of the unknown name.
            m_pos = end - 1;
            m_col -= 1;
            return fail(2);
        }

        if (u == '$') {
            // A '$' starts a hexadecimal number when a decimal digit follows it directly: $0FF is
            // 255, while $FF is a '$' followed by the name FF.
            if (isDigit(ch(m_pos + 1))) {
                advance();
                quint64 v = 0;
                bool tooLarge = false;
                while (isHexDigit(ch(m_pos))) {
                    const QChar h = ch(m_pos);
                    const int d = isDigit(h) ? h.digitValue() : (h.toUpper().unicode() - 'A' + 10);
                    // Adding stops once 32 bits are exceeded, so v cannot overflow, but the
                    // remaining digits are still consumed before the failure.
                    if (!tooLarge) {
                        v = v * 16 + quint64(d);
                        if (v > 0xFFFFFFFFULL)
                            tooLarge = true;
                    }
                    advance();
                }
                if (tooLarge)
                    return fail(5);
                // Read as a signed 32-bit number: $0FFFFFFFF gives -1.
                m_tokValue = double(static_cast<qint32>(static_cast<quint32>(v)));
                return Tok::Number;
            }
            advance();
            return Tok::Dollar;
        }

        if (isDigit(c)) {
            // Whole numbers of up to 15 digits are read directly.
            {
                // Numbers of 15 digits fit a double exactly. A 16th digit, a point or an exponent
                // leaves this path with m_pos unmoved, and the general path below starts again
                // from the first digit.
                int p = m_pos;
                qint64 whole = 0;
                while (isDigit(ch(p)) && p - m_pos < 15)
                    whole = whole * 10 + ch(p++).digitValue();
                const QChar next = ch(p);
                if (!isDigit(next) && next != u'.' && next != u'E' && next != u'e') {
                    advance(p - m_pos);
                    m_tokValue = double(whole);
                    return Tok::Number;
                }
            }
            std::string s;
            while (isDigit(ch(m_pos))) {
                s.push_back(char(ch(m_pos).unicode()));
                advance();
            }
            if (ch(m_pos) == u'.') {
                s.push_back('.');
                advance();
                bool any = false;
                while (isDigit(ch(m_pos))) {
                    s.push_back(char(ch(m_pos).unicode()));
                    advance();
                    any = true;
                }
                // A point without digits is completed, so "5." is converted as 5.0.
                if (!any)
                    s.push_back('0');
            }
            if (ch(m_pos) == u'E' || ch(m_pos) == u'e') {
                advance();
                s.push_back('e');
                if (ch(m_pos) == u'+' || ch(m_pos) == u'-') {
                    s.push_back(char(ch(m_pos).unicode()));
                    advance();
                }
                bool any = false;
                while (isDigit(ch(m_pos))) {
                    s.push_back(char(ch(m_pos).unicode()));
                    advance();
                    any = true;
                }
                // An exponent without digits counts as zero: "2e" is converted as 2e0, which is 2.
                if (!any)
                    s.push_back('0');
            }
            double v = 0;
            if (!zv::rtl::decimalTextToDouble(s, v))
                return fail(5);
            m_tokValue = v;
            return Tok::Number;
        }

        switch (u) {
        case '!': case '%': case '&': case '*': case '/': case '=': case '@': case '\\': case '^': case '|':
            advance();
            m_tokOp = static_cast<unsigned char>(u);
            return Tok::Op;
        case '+':
        case '-': {
            const int at = m_pos;
            advance();
            if (signPairs(c, at)) {
                // The next sign is the second of "++" / "--"; only blanks stand between them.
                skipBlanks();
                advance();
                return u == '+' ? Tok::Inc : Tok::Dec;
            }
            m_tokOp = static_cast<unsigned char>(u);
            return Tok::Op;
        }
        case '(':
            advance();
            return Tok::LParen;
        case ')':
            advance();
            return Tok::RParen;
        case '.':
            advance();
            return Tok::Dot;
        case '[':
            advance();
            return Tok::LBracket;
        case ']':
            advance();
            return Tok::RBracket;
        // A separator directly before a closing parenthesis is dropped and both are read as one
        // RParen, so F(1,) has one argument. The full look-ahead is needed when a comment or a
        // constant may hide the parenthesis.
        case ',':
        case ';': {
            advance();
            const QChar after = nextSignificant();
            if (after != u')' && !unsure(after))
                return Tok::Comma;
            if (Parser(true) == Tok::RParen) {
                Parser();
                return Tok::RParen;
            }
            return Tok::Comma;
        }
        case ':':
            if (ch(m_pos + 1) == u'=') {
                advance(2);
                return Tok::Assign;
            }
            return fail(5);
        case '>':
            if (ch(m_pos + 1) == u'=') {
                advance(2);
                m_tokOp = 0xFA;
            } else {
                advance();
                m_tokOp = '>';
            }
            return Tok::Op;
        case '<':
            if (ch(m_pos + 1) == u'=') {
                advance(2);
                m_tokOp = 0xF9;
            } else if (ch(m_pos + 1) == u'>') {
                advance(2);
                m_tokOp = 0xFC;
            } else {
                advance();
                m_tokOp = '<';
            }
            return Tok::Op;
        default:
            // The place stays on the offending character, because ErrString reads it from there.
            return fail(1);
        }
    }
}

// Decides whether the sign at this place and the next one form a single token. In "---5" the last
// sign stands alone, so the second pairs with it and the first does not: the tokens are '-', '--'
// and 5.
bool TArtFormula::signPairs(QChar sign, int at)
{
    // A sign makes "++" / "--" with the next token when that token is the same sign standing
    // alone, that is when the next sign does not itself pair with the one after it. Over a run of
    // the same sign separated by blanks the answer alternates from the run's last sign, so the
    // run is read once, from its first sign, and kept for the signs after it.
    const bool known = m_runChar == sign && m_runVersion == m_srcVersion && !m_runSigns.empty()
                       && std::binary_search(m_runSigns.begin(), m_runSigns.end(), at);
    if (!known) {
        std::vector<int> signs{at};
        int q = at + 1;
        for (;;) {
            while (isBlank(ch(q)))
                ++q;
            if (ch(q) != sign)
                break;
            signs.push_back(q);
            ++q;
        }
        // The last sign: the character after it decides, or else the token after it (which
        // may read other runs: this one is kept only afterwards).
        bool lastPairs = false;
        if (unsure(ch(q))) {
            const int pos = m_pos, line = m_line, col = m_col;
            // Moves for a moment to just behind the last sign of the run, so that the look-ahead
            // starts there. The place is put back below.
            m_col += signs.back() + 1 - m_pos;
            m_pos = signs.back() + 1;
            const Tok next = Parser(true);
            // An Inc or Dec here means that the following sign is already taken by its own
            // partner, so the last sign of this run stays single.
            lastPairs = next == Tok::Op && m_tokOp == sign.unicode();
            m_pos = pos;
            m_line = line;
            m_col = col;
        }
        m_runSigns = std::move(signs);
        m_runChar = sign;
        m_runVersion = m_srcVersion; // a constant replaced after the run leaves its places as they are
        m_runLastPairs = lastPairs;
    }
    const auto it = std::lower_bound(m_runSigns.begin(), m_runSigns.end(), at);
    const auto after = m_runSigns.end() - it - 1; // signs of the run after this one
    // Starts from the answer for the last sign and flips it once per sign in between. With
    // m_runLastPairs false, one sign after this one gives true and two give false.
    return m_runLastPairs != (after % 2 == 1);
}

// Writes 9 bytes: the code 0xFE and the bits of the double, lowest byte first on any machine.
void TArtFormula::emitNumber(double x)
{
    put(0xFE);
    quint64 bits;
    std::memcpy(&bits, &x, 8);
    bits = qToLittleEndian(bits);
    m_buf.append(reinterpret_cast<const char *>(&bits), 8);
}

// Writes 0xF6, a 4-byte length and the text. The length counts UTF-8 bytes, not characters, so "é"
// has length 2.
void TArtFormula::emitString(const QString &s)
{
    const QByteArray bytes = s.toUtf8();
    put(0xF6);
    const quint32 len = qToLittleEndian(quint32(bytes.size()));
    m_buf.append(reinterpret_cast<const char *>(&len), 4);
    m_buf.append(bytes);
}

// Writes a jump whose destination is not yet known and returns the place of its 4 empty bytes for
// patch().
int TArtFormula::emitJump(unsigned char op)
{
    put(op);
    const int at = int(m_buf.size());
    m_buf.append(4, '\0');
    return at;
}

// Fills in a jump. The destination is counted from the start of m_buf, so nothing may be inserted
// in front of code that has already been written.
void TArtFormula::patch(int at, int destination)
{
    const quint32 d = qToLittleEndian(quint32(destination));
    std::memcpy(m_buf.data() + at, &d, 4);
}

void TArtFormula::appendPopEx() { m_buf.append(m_opStack.PopEx()); }

// Ends a group: the operators that waited inside it go to the code, then its fence is dropped.
// Fences have waiting rank -1, so operators within the group cannot move those outside it.
void TArtFormula::appendUntilFence(unsigned char fence)
{
    while (m_opStack.Count > 0 && m_opStack.Top() != fence)
        appendPopEx();
    m_opStack.Pop();
}

// Compiles one expression to postfix code and returns the token that ended it, which the caller
// must judge: a parenthesis, separator, bracket or the end. Operators may still wait on the stack
// then, and the caller emits them. For 1+2*3 the numbers are written as they are read, '*' is
// pushed above '+' because 5 is above 4, and the final order is 1 2 3 * +.
TArtFormula::Tok TArtFormula::Form()
{
    if (m_depth >= MaxDepth)
        return fail(5);
    ++m_depth;
    // Lowers the depth on each way out, including the recursive return for prefix operators.
    struct Guard {
        int &depth;
        ~Guard() { --depth; }
    } guard{m_depth};

    for (;;) {
        Tok t = Parser();
        if (t == Tok::Failure || t == Tok::End)
            return Tok::Failure;
        // One leading plus has no effect and leaves no code.
        if (t == Tok::Op && m_tokOp == '+') {
            t = Parser();
            if (t == Tok::Failure || t == Tok::End)
                return Tok::Failure;
        }
        if (t == Tok::Op && (m_tokOp == '-' || m_tokOp == '!')) {
            // Prefix minus gets its own code so that it differs from subtraction. It waits while a
            // tighter operator is read: -2^2 emits 2 2 ^ and then the minus, giving -4. The
            // recursion makes a row of prefix operators count towards MaxDepth.
            m_opStack.Push(m_tokOp == '-' ? 0xFB : '!');
            return Form();
        }
        t = operand(t);
        if (t == Tok::Failure || t == Tok::End)
            return t;
        if (t == Tok::Op && isInfix(m_tokOp)) {
            const unsigned char op = m_tokOp;
            const int rank = readingRank(op);
            // Equal ranks leave the stack first, so 8-3-2 is (8-3)-2 and 2^3^2 is (2^3)^2.
            while (m_opStack.Count > 0) {
                const int waiting = waitingRank(m_opStack.Top());
                if (waiting < 0 || waiting > rank)
                    break;
                appendPopEx();
            }
            m_opStack.Push(op);
            continue;
        }
        return t;
    }
}

// Emits the code of one operand starting with token t and returns the token behind it, which is
// already consumed.
TArtFormula::Tok TArtFormula::operand(Tok t)
{
    switch (t) {
    case Tok::Number:
        emitNumber(m_tokValue);
        return Parser();
    case Tok::String:
        emitString(m_tokText);
        return Parser();
    case Tok::ExtVar:
        put(0xFD);
        // One byte is enough, because Test limits the count to 255 and the highest index is
        // therefore 254.
        put(static_cast<unsigned char>(m_tokValue));
        return Parser();
    case Tok::LParen: {
        m_opStack.Push('(');
        const Tok r = Form();
        if (r == Tok::Failure)
            return r;
        if (r != Tok::RParen)
            return fail(3);
        appendUntilFence('(');
        return Parser();
    }
    case Tok::Builtin:
    case Tok::UserFn: {
        const int index = int(m_tokValue);
        const FTableItem &entry = t == Tok::Builtin ? BuiltinTable()[size_t(index)] : *m_userFunctions[size_t(index)];
        const unsigned char marker = t == Tok::Builtin ? 0xF5 : 0xF8;
        // The call waits on the stack while its arguments are compiled. The marker must be pushed
        // last: its rank of -1 keeps operators in front of the call from being emitted among the
        // arguments.
        m_opStack.Push(static_cast<unsigned char>(entry.ParamCount));
        m_opStack.Push(static_cast<unsigned char>(index));
        m_opStack.Push(marker);
        return callStep(entry, index, marker, QByteArray());
    }
    case Tok::Dollar:
        return dollarStep();
    case Tok::Condition:
    case Tok::Loop:
    case Tok::Till:
    case Tok::Series:
    case Tok::Return:
        return specialForm(t);
    default:
        return Tok::Failure;
    }
}

// Compiles what follows a function name whose call entry is on top of the stack, then emits the
// call behind its arguments. The prefix holds the path bytes of the enclosing members and goes
// directly in front of the call. Without a function pointer in the entry the call fails with code
// 5.
TArtFormula::Tok TArtFormula::callStep(const FTableItem &entry, int index, unsigned char, const QByteArray &prefix)
{
    Tok t = Parser();
    if (t == Tok::Failure)
        return t;
    if (entry.IsModule && t == Tok::Dot) {
        // A module name followed by a dot is not called itself: its waiting entry is thrown away
        // and a 0 is written where the result of a call would have been.
        m_opStack.PopEx();
        emitNumber(0);
        return memberStep(entry.Members, prefix, index);
    }
    const int n = entry.ParamCount;
    // Without parameters the parentheses may be left out, so F and F() give the same code.
    if (n == 0) {
        if (t == Tok::LParen) {
            const Tok r = Parser();
            if (r == Tok::Failure)
                return r;
            if (r != Tok::RParen)
                return fail(3);
            t = Parser();
            if (t == Tok::Failure)
                return t;
        }
        if (!entry.Fn)
            return fail(5);
        m_buf.append(prefix);
        appendPopEx();
        if (t == Tok::Dot)
            return memberStep(entry.Members, prefix, index);
        return t;
    }
    if (t != Tok::LParen)
        return fail(4);
    m_opStack.Push('(');
    if (n > 0) {
        for (int k = 0; k < n; ++k) {
            m_opStack.Push(',');
            t = Form();
            if (t == Tok::Failure)
                return t;
            appendUntilFence(',');
            // Each argument but the last must end with a comma. As a comma before ')' is read as
            // ')', F(1,) with two parameters ends here with code 7.
            if (t != Tok::Comma && k < n - 1)
                return fail(7);
        }
        if (t != Tok::RParen)
            return fail(3);
    } else {
        // A negative parameter count means any number of arguments. The look-ahead recognises an
        // empty list before Form would fail on the parenthesis.
        t = Parser(true);
        int count = 0;
        while (t != Tok::RParen) {
            ++count;
            m_opStack.Push(',');
            t = Form();
            if (t == Tok::Failure)
                return t;
            appendUntilFence(',');
            if (t != Tok::Comma && t != Tok::RParen)
                return Tok::Failure;
        }
        // The number of arguments follows them as a value: F(a, b) gives a, b, 2 and then the
        // call.
        emitNumber(count);
        // With no arguments the closing parenthesis has been looked at but not consumed; otherwise
        // Form has consumed it.
        if (count == 0)
            Parser();
    }
    appendUntilFence('(');
    if (!entry.Fn)
        return fail(5);
    m_buf.append(prefix);
    appendPopEx();
    t = Parser();
    if (t == Tok::Dot)
        return memberStep(entry.Members, prefix, index);
    return t;
}

// Compiles the name after a dot as a call, an assignment or a plain read. The index is that of the
// entry owning the table, not of the member.
TArtFormula::Tok TArtFormula::memberStep(const ATableItem &table, const QByteArray &prefix, int index)
{
    const Tok t = Parser(false, false, true);
    if (t == Tok::Failure)
        return t;
    if (t != Tok::PlainName)
        return fail(5);
    if (table.empty())
        return fail(2);
    // The look-ahead may overwrite m_tokText, so the name is saved and put back for the error
    // text.
    const QString name = m_tokText;
    const Tok next = Parser(true);
    m_tokText = name;
    // An assignment is looked up as a separate entry: ".Width := 5" searches for SETWIDTH.
    const QString wanted = next == Tok::Assign ? QStringLiteral("SET") + asciiUpper(name) : asciiUpper(name);
    int k = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i]->Name == wanted) {
            k = int(i);
            break;
        }
    }
    if (k < 0)
        return fail(2);
    const FTableItem &member = *table[size_t(k)];
    m_opStack.Push(static_cast<unsigned char>(member.ParamCount));
    m_opStack.Push(static_cast<unsigned char>(k));
    m_opStack.Push(0xEA);
    QByteArray inner = prefix;
    // The path grows by two bytes per level. For A.B().C it is 0xE9 with the index of A, then 0xE8
    // with the index of B, and C is called behind them.
    inner.append(char(prefix.isEmpty() ? 0xE9 : 0xE8));
    inner.append(char(index));
    if (next == Tok::LParen)
        return callStep(member, k, 0xEA, inner);
    if (next == Tok::Assign) {
        Parser();
        if (member.ParamCount != 1)
            return fail(5);
        m_opStack.Push('(');
        const Tok r = Form();
        appendUntilFence('(');
        if (r != Tok::Failure) {
            if (!member.Fn)
                return fail(5);
            m_buf.append(inner);
            appendPopEx();
        }
        return r;
    }
    if (member.ParamCount != 0 || !member.Fn)
        return fail(5);
    m_buf.append(inner);
    appendPopEx();
    return Parser();
}

// Compiles access to a variable by name. The name is emitted as a string, or calculated from the
// expression in parentheses, and a builtin call follows. Entries 0, 1, 5 and 6 of the builtin
// table are fixed here by number for assigning, reading, ++ and --, so they must keep their
// places.
TArtFormula::Tok TArtFormula::dollarStep()
{
    Tok t = Parser(false, true, false);
    if (t == Tok::Failure)
        return t;
    // For an external variable its name is used here, not its value.
    if (t == Tok::String || t == Tok::ExtVar) {
        emitString(m_tokText);
        // Indexes are joined to the name at run time: $A[1,2] emits "A" 1 @ "_" @ 2 @.
        if (Parser(true) == Tok::LBracket) {
            Parser();
            m_opStack.Push('(');
            t = Form();
            if (t == Tok::Failure)
                return t;
            appendUntilFence('(');
            while (t != Tok::RBracket) {
                if (t != Tok::Comma)
                    return fail(5);
                put('@');
                emitString(QStringLiteral("_"));
                put('@');
                m_opStack.Push('(');
                t = Form();
                if (t == Tok::Failure)
                    return t;
                appendUntilFence('(');
            }
            put('@');
        }
    } else if (t == Tok::LParen) {
        m_opStack.Push('(');
        t = Form();
        if (t == Tok::Failure)
            return t;
        appendUntilFence('(');
        if (t != Tok::RParen)
            return fail(3);
    } else {
        return fail(5);
    }
    t = Parser();
    if (t == Tok::Failure)
        return t;
    if (t == Tok::Assign) {
        m_opStack.Push('(');
        // The assigned value is a full expression, so the token that ended it is returned and no
        // further one is read.
        const Tok r = Form();
        if (r == Tok::Failure)
            return r;
        appendUntilFence('(');
        put(0xF5);
        put(0x00);
        put(0x02);
        return r;
    }
    if (t == Tok::Inc || t == Tok::Dec) {
        put(0xF5);
        put(t == Tok::Inc ? 0x05 : 0x06);
        put(0x01);
        return Parser();
    }
    put(0xF5);
    put(0x01);
    put(0x01);
    return t;
}

// Compiles one argument of a special form behind its own fence. All its operators are in the code
// on return, so a jump can be written directly after it. t receives the token that ended it.
bool TArtFormula::argument(unsigned char fence, bool last, Tok &t)
{
    m_opStack.Push(fence);
    t = Form();
    if (t == Tok::Failure)
        return false;
    appendUntilFence(fence);
    if (!last && t != Tok::Comma) {
        fail(7);
        return false;
    }
    if (last && t != Tok::RParen) {
        fail(3);
        return false;
    }
    return true;
}

// Compiles the forms that need jumps. 0xF4 jumps when the value before it is false, 0xF2 jumps in
// any case, and 0xF1 drops a value that is no longer needed.
TArtFormula::Tok TArtFormula::specialForm(Tok form)
{
    Tok t = Parser();
    if (t == Tok::Failure)
        return t;
    if (t != Tok::LParen)
        return fail(4);
    auto here = [this]() { return int(m_buf.size()); };
    switch (form) {
    // For Condition(1,2,3) at the start of the code, the first number fills bytes 0 to 8 and the
    // jump place is 10. The second number starts at 14 and the next jump place is 24. The third
    // starts at 28 and ends before 37, so 10 is patched with 28 and 24 with 37.
    case Tok::Condition: {
        if (!argument('(', false, t))
            return Tok::Failure;
        const int toElse = emitJump(0xF4);
        if (!argument(',', false, t))
            return Tok::Failure;
        const int toEnd = emitJump(0xF2);
        patch(toElse, here());
        if (!argument(',', true, t))
            return Tok::Failure;
        patch(toEnd, here());
        break;
    }
    case Tok::Loop: {
        // The counter goes up before each test, so starting at -1 the form leaves the number of
        // finished rounds: 0 when the first test fails, 3 after three rounds.
        emitNumber(-1.0);
        const int top = here();
        emitNumber(1.0);
        put('+');
        if (!argument('(', false, t))
            return Tok::Failure;
        const int toEnd = emitJump(0xF4);
        if (!argument(',', true, t))
            return Tok::Failure;
        // The value of the body must go, so that the counter is on top again for the next
        // addition.
        put(0xF1);
        patch(emitJump(0xF2), top);
        patch(toEnd, here());
        break;
    }
    case Tok::Series: {
        if (!argument('(', false, t))
            return Tok::Failure;
        put(0xF1);
        emitNumber(-1.0);
        const int top = here();
        emitNumber(1.0);
        put('+');
        if (!argument(',', false, t))
            return Tok::Failure;
        const int toEnd = emitJump(0xF4);
        // The step is written before the body but must run after it. The code therefore jumps over
        // the step to the body, back to the step, and from there to the test.
        const int toBody = emitJump(0xF2);
        const int stepAt = here();
        if (!argument(',', false, t))
            return Tok::Failure;
        put(0xF1);
        patch(emitJump(0xF2), top);
        patch(toBody, here());
        if (!argument(',', true, t))
            return Tok::Failure;
        put(0xF1);
        patch(emitJump(0xF2), stepAt);
        patch(toEnd, here());
        break;
    }
    case Tok::Till: {
        // The body comes before the test and runs at least once, so this counter starts at 0 and
        // is already 1 in the first round.
        emitNumber(0.0);
        const int top = here();
        emitNumber(1.0);
        put('+');
        if (!argument('(', false, t))
            return Tok::Failure;
        put(0xF1);
        if (!argument(',', true, t))
            return Tok::Failure;
        patch(emitJump(0xF4), top);
        break;
    }
    case Tok::Return:
        if (!argument('(', true, t))
            return Tok::Failure;
        put(0x00);
        break;
    default:
        return Tok::Failure;
    }
    return Parser();
}

// Prepares names, capitals, value places and used marks for the coming compilation. compileKey
// reads m_varNames, so this has to run before it.
void TArtFormula::setUpExternals(int count, const QStringList &names)
{
    if (count > 0) {
        // The same names as the last compilation keep their capitals.
        const bool same = m_externalUpper.size() == count && m_varNames.size() >= count && names.size() >= count
                          && std::equal(names.begin(), names.begin() + count, m_varNames.begin());
        if (same) {
            m_varNames.resize(count);
        } else {
            m_varNames = names.mid(0, count);
            // Missing names are filled with empty ones, so that each index below count is valid.
            while (m_varNames.size() < count)
                m_varNames.append(QString());
            m_externalUpper.clear();
            for (const QString &n : std::as_const(m_varNames))
                m_externalUpper.append(asciiUpper(n));
        }
        m_varValues.resize(count);
        m_used.assign(size_t(count), false);
    }
    m_externalCount = count;
}

// Constants and user functions also affect the result but are not part of the key, so results kept
// in m_compiled hold as long as those stay the same.
QString TArtFormula::compileKey(const QString &text, int count) const
{
    // The options that change what a text compiles to, the external names, then the text.
    QString key;
    key.reserve(text.size() + 8 + count * 8);
    key += QChar(u'0' + (CaseSensitive ? 1 : 0) + (UnQuotedString ? 2 : 0) + (TestUsedVars ? 4 : 0));
    key += QChar(char16_t(count + 1));
    for (int i = 0; i < count; ++i) {
        key += m_varNames.at(i);
        // The zero ends each name, so that the names AB, C and A, BC give different keys.
        key += QChar(0);
    }
    key += text;
    return key;
}

// Compiles a text into m_buf, or takes the kept result of an equal key. Failures are kept too,
// with their place and token text, so that ErrString gives the same message on a repeated call.
bool TArtFormula::Test(const QString &text, int count, const QStringList &names)
{
    m_code.clear();
    count = std::clamp(count, 0, 255);
    setUpExternals(count, names);
    m_buf.clear();
    m_opStack.Clear();

    const QString key = compileKey(text, count);
    if (const auto it = m_compiled.constFind(key); it != m_compiled.cend()) {
        const Compiled &c = *it;
        m_buf = c.buf;
        m_err = c.err;
        m_pos = c.pos;
        m_line = c.line;
        m_col = c.col;
        m_posCorr = c.posCorr;
        m_colCorr = c.colCorr;
        m_tokText = c.tokText;
        // After a failure the changed source is needed, since m_pos refers to it once constants
        // have been replaced.
        m_src = c.ok ? text : c.src;
        return c.ok;
    }
    const bool ok = compile(text, count);
    constexpr qsizetype MaxKept = 4096; // distinct texts; past it the kept ones are dropped
    if (m_compiled.size() >= MaxKept)
        m_compiled.clear();
    Compiled c;
    c.ok = ok;
    c.buf = m_buf;
    c.err = m_err;
    c.pos = m_pos;
    c.line = m_line;
    c.col = m_col;
    c.posCorr = m_posCorr;
    c.colCorr = m_colCorr;
    c.tokText = m_tokText;
    if (!ok)
        c.src = m_src;
    m_compiled.insert(key, std::move(c));
    return ok;
}

// Compiles from a clean state. Success means that Form reached the end of the text; a token left
// over, such as an extra ')', is a syntax error unless a code is already set.
bool TArtFormula::compile(const QString &text, int count)
{
    m_src = text;
    m_pos = m_line = m_col = 1;
    m_posCorr = m_colCorr = 0;
    m_err = 0;
    m_depth = m_peekDepth = m_substitutions = 0;
    m_work = 0;
    m_overBudget = false;
    m_runSigns.clear();
    // Keeps signPairs from matching a run of signs found in an earlier text.
    ++m_srcVersion;

    const Tok r = Form();
    // Tested first, because a failed look-ahead may have been passed over and m_err changed since.
    if (m_overBudget) {
        m_err = 5;
        return false;
    }
    if (r != Tok::End) {
        if (!m_err)
            m_err = 5;
        return false;
    }
    // The outermost expression has no fence, so its waiting operators are emitted here.
    while (m_opStack.Count > 0)
        appendPopEx();
    if (TestUsedVars)
        for (int i = 0; i < count; ++i)
            if (!m_used[size_t(i)]) {
                m_err = 6;
                return false;
            }
    return true;
}

// Builds the message from the state the last compilation left: codes 1 and 2 read the character at
// m_pos and m_tokText, so it must be called before the next Test.
QString TArtFormula::ErrString() const
{
    switch (m_err) {
    case 0: return QStringLiteral("Ok");
    case 1: return QStringLiteral("Illegal character '") + ch(m_pos) + u'\'';
    case 2: return QStringLiteral("Unknown identifier '") + m_tokText + u'\'';
    case 3: return QStringLiteral("\")\" expected");
    case 4: return QStringLiteral("\"(\" expected");
    case 5: return QStringLiteral("Syntax error");
    case 6: return QStringLiteral("Variable not used");
    case 7: return QStringLiteral("Not enough parameters");
    default: return QString();
    }
}

} // namespace zv::formula
