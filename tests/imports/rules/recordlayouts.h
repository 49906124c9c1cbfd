/*
 * Builds binary record files for the import tests, byte for byte, from tables of field positions.
 * A Layout gives the record length and its fields. A Rec starts as that many zero bytes and keeps
 * a pointer to the Layout, and each set() call looks a field up by name and overwrites its bytes
 * in place. write() then puts finished records one after the other into a file, while writeBytes()
 * takes bytes made elsewhere. The tables below are plain data: moving an offset there moves what
 * the tests write, with no other code to change.
 */
#pragma once

// Fixture record files of the older DOS programs, built from layout tables: each file's fields
// by name, offset, kind and length (repeated fields with a stride), written little-endian with
// QDataStream. Shares nothing with the reader under test.

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QList>
#include <QString>

#include <initializer_list>
#include <stdexcept>
#include <variant>

namespace zv::test::layouts {

// The stored form of a field. It decides both the conversion of the value and the number of bytes
// written: 1, 2 or 4 for the integers, 4 for F32, 8 for F64, and at most Field::length for Text.
enum class Kind { Text, I8, U8, I16, I32, F32, F64 };

// One table row. A field with stride 0 has a single place, so a k given for it changes nothing;
// with a stride, k picks the entry, and its first valid value depends on the table.
struct Field {
    const char *name;
    int offset;
    Kind kind;
    int length = 0; ///< texts only
    int stride = 0; ///< repeated fields: the offset of entry k is offset + k * stride
};

// The length is stated apart from the fields because records have gaps that no field names; those
// bytes stay zero in the file.
struct Layout {
    int length;
    QList<Field> fields;
};

/// One record of a layout, all zero bytes until fields are set.
class Rec {
public:
    // Only the address of the layout is kept, so the Layout must outlive the Rec. Pass one of the
    // named tables below, not the temporary that intretin() returns.
    explicit Rec(const Layout &layout) : m_layout(&layout), m_bytes(layout.length, '\0') {}

    // The bytes are taken as they are, with no text encoding applied, so a caller with accented
    // letters encodes them first.
    Rec &set(const char *name, const QByteArray &text, int k = 0) { return put(name, k, Kind::Text, text, 0); }
    // QByteArray(text) stops at the first zero byte; text with zeros inside has to come through
    // the QByteArray overload.
    Rec &set(const char *name, const char *text, int k = 0) { return set(name, QByteArray(text), k); }
    // Both number overloads pass a double on, and the kind in the table, not the C++ type of the
    // argument, decides what is stored: set("cod", 5) on an I16 field writes 05 00.
    Rec &set(const char *name, double value, int k = 0) { return put(name, k, Kind::F64, {}, value); }
    Rec &set(const char *name, int value, int k = 0) { return put(name, k, Kind::I32, {}, value); }

    const QByteArray &bytes() const { return m_bytes; }

private:
    // Finds the field by name, encodes the value in a small buffer of its own and lays that over
    // the record at the computed offset. Returns the record itself so that calls can be chained.
    Rec &put(const char *name, int k, Kind given, const QByteArray &text, double number)
    {
        // The first field of that name wins, so names have to be unique within a layout.
        for (const Field &f : m_layout->fields) {
            if (qstrcmp(f.name, name) != 0)
                continue;
            // For "tb" of ledroFf1 at k = 3 this is 384 + 3 * 28 = 468.
            const int at = f.offset + k * f.stride;
            QByteArray out;
            QDataStream s(&out, QIODevice::WriteOnly);
            s.setByteOrder(QDataStream::LittleEndian);
            // QDataStream writes float and double alike in the width of this setting. Without the
            // single precision a F32 field would take 8 bytes and run over the next field.
            s.setFloatingPointPrecision(f.kind == Kind::F32 ? QDataStream::SinglePrecision : QDataStream::DoublePrecision);
            switch (f.kind) {
            case Kind::Text:
                // A number given for a text field is a mistake in the test, reported under the
                // field's name.
                if (given != Kind::Text)
                    throw std::logic_error(name);
                // Assigned past the stream, since streaming a QByteArray would put a length before
                // the bytes. Longer text is cut to the field; shorter text writes only its own
                // bytes, so the rest keeps what was there, zeros on a new record.
                out = text.left(f.length);
                break;
            // The integer casts drop decimals and do not check the range, so the value must fit
            // the kind.
            case Kind::I8: s << qint8(number); break;
            case Kind::U8: s << quint8(number); break;
            case Kind::I16: s << qint16(number); break;
            case Kind::I32: s << qint32(number); break;
            case Kind::F32: s << float(number); break;
            case Kind::F64: s << double(number); break;
            }
            // Replaces as many bytes as it inserts, so the record keeps its length as long as the
            // field lies inside it. The offset is not compared with the layout's length, so k must
            // stay within the repeated entries.
            m_bytes.replace(at, out.size(), out);
            return *this;
        }
        // A misspelled field name stops the test here rather than leaving zeros in the fixture.
        throw std::logic_error(std::string("no field ") + name);
    }

    const Layout *m_layout;
    QByteArray m_bytes;
};

/// Writes the records one after the other as `folder`/`name`.
inline void write(const QString &folder, const QString &name, const QList<Rec> &records)
{
    // Opening for writing empties a file that already exists but does not create folders, so the
    // folder must be there.
    QFile f(QDir(folder).filePath(name));
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write fixture");
    // No header, separator or count goes between records: three records of cnpa make a file of 42
    // bytes. An empty list makes an empty file.
    for (const Rec &r : records)
        f.write(r.bytes());
}

// For contents that are not a whole number of records, or that no layout describes. The folder
// must exist here too.
inline void writeBytes(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QFile f(QDir(folder).filePath(name));
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write fixture");
    f.write(bytes);
}

using K = Kind;

// Ledro

inline const Layout ledroBenef{765, {{"numefirma", 0, K::Text, 50}, {"anul", 170, K::I16}, {"luna", 174, K::I16},
                                      {"localitate", 402, K::Text, 35}, {"judet", 437, K::Text, 35}, {"cui", 588, K::Text, 14},
                                      {"strada", 603, K::Text, 36}, {"nr", 639, K::Text, 8}, {"bloc", 647, K::Text, 9},
                                      {"scara", 656, K::Text, 4}, {"apartament", 660, K::Text, 5},
                                      {"registrucomertului", 665, K::Text, 15}, {"telefon", 680, K::Text, 15},
                                      {"etaj", 695, K::Text, 4}, {"email", 719, K::Text, 40}, {"caen", 761, K::Text, 4}}};
// The fields follow each other without gaps and end at 237 + 30 = 267, the record length.
inline const Layout codcase{267, {{"abreviere", 0, K::Text, 3}, {"denumire", 3, K::Text, 30}, {"oras", 33, K::Text, 30},
                                  {"strada", 63, K::Text, 50}, {"nr", 113, K::Text, 10}, {"judet", 123, K::Text, 10},
                                  {"telefon", 133, K::Text, 11}, {"fax", 144, K::Text, 11}, {"reprezentant", 155, K::Text, 52},
                                  {"executiv", 207, K::Text, 30}, {"juridic", 237, K::Text, 30}}};
// The name fills bytes 2 to 31 and tip is the last byte; ledroxSectie has a longer name, which
// moves its tip to 36.
inline const Layout ledroSectie{33, {{"cod", 0, K::I16}, {"denumire", 2, K::Text, 30}, {"tip", 32, K::I8}}};
// Here k counts from 0. bazaco has room for three entries, 533 to 544, before zco starts at 545.
inline const Layout ledroPersonal{573, {{"sectie", 0, K::I16}, {"marca", 2, K::I32}, {"functia", 37, K::Text, 21},
                                        {"tarifar", 58, K::I32}, {"primaneta", 125, K::I32}, {"primabruta", 135, K::I32},
                                        {"orelucrate", 141, K::I16}, {"orenemotivate", 147, K::I16}, {"oresup1", 177, K::I16},
                                        {"oresup2", 179, K::I16}, {"functiedebaza", 208, K::I8}, {"avans", 209, K::I32},
                                        {"zileco", 245, K::I16}, {"casa", 305, K::I8}, {"cheie", 314, K::I32},
                                        {"pensionar", 375, K::I8}, {"zc", 382, K::I8, 0, 1}, {"zilecfs", 396, K::U8},
                                        {"zl", 397, K::I8, 0, 1}, {"orepezi", 425, K::F32}, {"bazacm", 433, K::F64, 0, 8},
                                        {"bazaco", 533, K::I32, 0, 4}, {"zco", 545, K::U8, 0, 1}, {"cassperantd", 549, K::I32},
                                        {"cassperantv", 553, K::I32}, {"indcs", 565, K::U8}}};
// With k = 0 the monthly fields would fall on the postal code and the bytes before it. codpostal
// ends at 385 + 27 = 412, just where tb of month 1 starts, 384 + 28.
inline const Layout ledroFf1{856, {{"nume", 0, K::Text, 36}, {"prenume", 36, K::Text, 36}, {"cnp", 72, K::F64},
                                   {"seriabi", 80, K::Text, 4}, {"numarulbi", 84, K::Text, 30}, {"oras", 114, K::Text, 81},
                                   {"judet", 195, K::Text, 21}, {"strada", 216, K::Text, 81}, {"nr", 297, K::Text, 9},
                                   {"bloc", 306, K::Text, 33}, {"scara", 339, K::Text, 6}, {"etaj", 345, K::Text, 6},
                                   {"ap", 351, K::Text, 4}, {"sector", 355, K::U8}, {"angajare", 356, K::Text, 11},
                                   {"plecare", 367, K::Text, 12}, {"cheie", 379, K::I32}, {"codpostal", 385, K::Text, 27},
                                   // month m (1 to 12) at k = m
                                   {"tb", 384, K::I32, 0, 28}, {"venitnet", 388, K::I32, 0, 28}, {"deducere", 392, K::I32, 0, 28},
                                   {"venitdebaza", 400, K::I32, 0, 28}, {"impozit", 404, K::I32, 0, 28},
                                   {"handicap", 832, K::I8}}};
// Twelve one-byte entries of luna, k = 0 to 11, fill 35 to 46, right up to anul at 47.
inline const Layout ledroXpersona{600, {{"cheie", 31, K::I32}, {"luna", 35, K::I8, 0, 1}, {"anul", 47, K::I16, 0, 2}}};
// The same fields serve both programs and only the record length differs. valoare counts from k =
// 1: entry 0 would cover rudenie at 416, and entry 12 ends at 414 + 48 + 4 = 466.
inline Layout intretin(int length)
{
    return {length, {{"nume", 8, K::Text, 36}, {"prenume", 44, K::Text, 36}, {"cnp", 80, K::F64}, {"start", 100, K::Text, 22},
                     {"oras", 122, K::Text, 81}, {"judet", 203, K::Text, 21}, {"strada", 224, K::Text, 81}, {"nr", 305, K::Text, 9},
                     {"bloc", 314, K::Text, 33}, {"scara", 347, K::Text, 6}, {"etaj", 353, K::Text, 6}, {"ap", 359, K::Text, 27},
                     {"cass", 386, K::I8}, {"cheie", 387, K::I32}, {"codpostal", 393, K::Text, 23}, {"rudenie", 416, K::U8},
                     {"valoare", 414, K::F32, 0, 4}}};
}
inline const Layout ledroIntretin = intretin(466);
// Three groups of 17 + 17 + 36 = 70 bytes, written out by name instead of with a stride.
inline const Layout banci{210, {{"b1", 0, K::Text, 17}, {"f1", 17, K::Text, 17}, {"c1", 34, K::Text, 36}, {"b2", 70, K::Text, 17},
                                {"f2", 87, K::Text, 17}, {"c2", 104, K::Text, 36}, {"b3", 140, K::Text, 17},
                                {"f3", 157, K::Text, 17}, {"c3", 174, K::Text, 36}}};
// Nothing names the first ten bytes, so they stay zero.
inline const Layout cnpa{14, {{"zi", 10, K::I16}, {"luna", 12, K::I16}}};

// Ledrox

inline const Layout ledroxBenef{176, {{"anul", 170, K::I16}, {"luna", 174, K::I16}}};
inline const Layout ledroxSporuri{40, {{"denumire", 2, K::Text, 21}, {"permanent", 23, K::I8}}};
inline const Layout ledroxSectie{77, {{"cod", 0, K::I16}, {"denumire", 2, K::Text, 34}, {"tip", 36, K::I8}}};
// Some offsets agree with ledroPersonal, such as tarifar at 58, and others do not: cheie is at 436
// instead of 314, and orenemotivate is one byte instead of two. The two tables are not
// interchangeable.
inline const Layout ledroxPersonal{640, {{"sectie", 0, K::I16}, {"marca", 2, K::I32}, {"functia", 37, K::Text, 21},
                                         {"tarifar", 58, K::I32}, {"orepezi", 86, K::F32}, {"primaneta", 125, K::I32},
                                         {"impozit", 133, K::I16}, {"primabruta", 135, K::I32}, {"orelucrate", 141, K::I16},
                                         {"scutitsanatate", 146, K::I8}, {"orenemotivate", 147, K::U8}, {"salbrut", 153, K::I32},
                                         {"oresup1", 177, K::I16}, {"oresup2", 179, K::I16}, {"avans", 209, K::I32},
                                         {"zileco", 245, K::I16}, {"somaj", 359, K::I8}, {"casa", 366, K::I8},
                                         {"pensie", 397, K::I8}, {"pensionar", 406, K::I8}, {"cheie", 436, K::I32},
                                         {"suma_cml", 440, K::I32}, {"zilecfs", 523, K::I8}, {"functiedebaza", 549, K::I8},
                                         {"indcs", 600, K::U8}}};
// The identity fields start one byte later than in ledroFf1 and the months are 32 bytes apart.
// They again count from k = 1: tb of month 1 is at 381 + 32 = 413, where codpostal ends.
inline const Layout ledroxFf1{907, {{"nume", 1, K::Text, 36}, {"prenume", 37, K::Text, 36}, {"cnp", 73, K::F64},
                                    {"seriabi", 81, K::Text, 4}, {"numarulbi", 85, K::Text, 30}, {"oras", 115, K::Text, 81},
                                    {"judet", 196, K::Text, 21}, {"strada", 217, K::Text, 81}, {"nr", 298, K::Text, 9},
                                    {"bloc", 307, K::Text, 33}, {"scara", 340, K::Text, 6}, {"etaj", 346, K::Text, 6},
                                    {"ap", 352, K::Text, 4}, {"sector", 356, K::U8}, {"angajare", 357, K::Text, 11},
                                    {"plecare", 368, K::Text, 11}, {"cheie", 380, K::I32}, {"codpostal", 386, K::Text, 27},
                                    {"tb", 381, K::I32, 0, 32}, {"venitnet", 385, K::I32, 0, 32}, {"deducere", 389, K::I32, 0, 32},
                                    {"venitdebaza", 397, K::I32, 0, 32}, {"impozit", 401, K::I32, 0, 32},
                                    {"altededuceri", 405, K::I32, 0, 32}, {"handicap", 885, K::U8}}};
// k counts from 0 here. The runs of zc, zl and luna take 12 bytes each, from 273 up to anul at
// 309. bazaco is a F64 with three entries, 450 to 473, unlike the I32 of ledroPersonal.
inline const Layout ledroxXpersona{916, {{"cheie", 37, K::I32}, {"zco", 133, K::U8, 0, 1}, {"simbol", 136, K::Text, 28},
                                         {"nr_cont", 164, K::Text, 60}, {"banca", 224, K::U8}, {"zc", 273, K::I8, 0, 1},
                                         {"zl", 285, K::I8, 0, 1}, {"luna", 297, K::I8, 0, 1}, {"anul", 309, K::I16, 0, 2},
                                         {"bazacm", 354, K::F64, 0, 8}, {"bazaco", 450, K::F64, 0, 8},
                                         {"cassperantd", 474, K::I32}, {"cassperantv", 478, K::I32}}};
// Twenty entries of procent, k = 0 to 19, fit between 77 and suma at 157.
inline const Layout persspor{337, {{"cheie", 0, K::I32}, {"procent", 77, K::F32, 0, 4}, {"suma", 157, K::I32, 0, 4}}};
inline const Layout ledroxIntretin = intretin(470);
// etaj and apartament are single-byte numbers here but texts in ledroBenef, so they are set with
// an int.
inline const Layout firma{350, {{"numefirma", 0, K::Text, 90}, {"cui", 90, K::Text, 14}, {"localitate", 104, K::Text, 16},
                                {"judet", 120, K::Text, 16}, {"strada", 136, K::Text, 16}, {"nr", 152, K::Text, 13},
                                {"bloc", 165, K::Text, 6}, {"scara", 171, K::Text, 6}, {"etaj", 177, K::U8},
                                {"apartament", 178, K::U8}, {"registrucomertului", 180, K::Text, 15},
                                {"telefon", 195, K::Text, 35}, {"email", 230, K::Text, 50}, {"caen", 280, K::Text, 70}}};

// Ledro's archives and tax sheets

inline const Layout arhivaPersonal{963, {{"marca", 5, K::I16}, {"cheie", 731, K::I32}}};
// Same length and same place of cheie as arhivaPersonal. A Rec holds one layout, so a record is
// filled through one of the two tables.
inline const Layout arhivaLuna{963, {{"brut1", 559, K::I32}, {"salbaza", 647, K::I32}, {"brut2", 672, K::I32},
                                     {"brut3", 676, K::I32}, {"brut4", 707, K::I32}, {"cheie", 731, K::I32}}};
// Entries are 78 bytes apart: venitnet of k = 1 is at 128 + 78 = 206. Entry 0 ends at 147, right
// before cheie.
inline const Layout arhivaFf1{1346, {{"cheie", 148, K::I32}, {"venitnet", 128, K::I32, 0, 78}, {"deducere", 132, K::I32, 0, 78},
                                     {"venitdebaza", 140, K::I32, 0, 78}, {"impozit", 144, K::I32, 0, 78}}};

} // namespace zv::test::layouts
