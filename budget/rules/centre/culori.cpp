/*
 * Converts a colour to text and back through one packed 24-bit value with red in the low byte.
 * Writing looks for a colour name first and falls back to hexadecimal digits; reading accepts
 * either form, so a written text gives back the same red, green and blue.
 */
#include "culori.h"

#include <utility>

namespace zv::budget {

namespace {

struct Nume {
    const char *nume;
    quint32 valoare; // $00BBGGRR
};
constexpr Nume nume[] = {
    {"clBlack", 0x000000},  {"clMaroon", 0x000080}, {"clGreen", 0x008000},      {"clOlive", 0x008080},
    {"clNavy", 0x800000},   {"clPurple", 0x800080}, {"clTeal", 0x808000},       {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},    {"clLime", 0x00FF00},       {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},      {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
};

// Alpha is dropped. Red 255, green 128, blue 0 pack to 0x0080FF, which matches no name and is
// written as $000080FF.
quint32 valoare(const QColor &c) { return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16; }
QColor culoare(quint32 v) { return QColor(int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF)); }

} // namespace

QString TextCuloare(const QColor &c)
{
    const quint32 v = valoare(c);
    for (const Nume &n : nume)
        if (n.valoare == v)
            return QString::fromLatin1(n.nume);
    return QStringLiteral("$%1").arg(v, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<QColor> CitesteCuloare(const QString &text)
{
    const QString t = text.trimmed();
    for (const Nume &n : nume)
        if (t.compare(QLatin1String(n.nume), Qt::CaseInsensitive) == 0)
            return culoare(n.valoare);
    bool ok = false;
    // A bare "$" leaves no digits, so the parse fails. Decimal 255 and "$FF" both give red.
    const qlonglong v = t.startsWith(QLatin1Char('$')) ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok, 10);
    // a colour value holds three bytes; the platform's system colours (negative) are not colours here
    if (!ok || v < 0 || v > 0xFFFFFF || t == QLatin1String("$"))
        return std::nullopt;
    return culoare(quint32(v));
}

} // namespace zv::budget
