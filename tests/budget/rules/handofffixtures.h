/*
 * Builds fixed inputs for hand-off file tests (company records, declaration rows and payment
 * orders) and handles the bytes on both sides of a comparison. Each builder returns a fresh value
 * and shares no state, so a test can alter its copy without affecting another. Fields a builder
 * does not assign keep the defaults of their type, and those gaps are part of the case. The
 * expected bytes are read from GOLDEN_DIR, a macro the build must define as a string literal, so
 * changing a value here means the golden files no longer match their input.
 */
#pragma once
// The companies and rows the golden hand-off files were written from.

#include <fisierepredare.h>

#include <QDir>
#include <QFile>
#include <QString>

namespace zv::test::handoff {

/// A Bucharest company: sector 3, an empty street, an apostrophe and diacritics in its name.
inline zv::budget::DateFirma firmaBucuresti()
{
    zv::budget::DateFirma f;
    // The spaces around the name and the code below are part of the input, so keep them when
    // editing. fromUtf8 decodes the diacritics, which take two bytes each in the source.
    f.numefirma = QString::fromUtf8(" Ţăran's Prod ");
    f.cui = QStringLiteral(" 1234567 ");
    f.prefix = 1;
    f.sufix = 1;
    f.localitate = QStringLiteral("Bucuresti");
    f.nr = QStringLiteral("12");
    f.bloc = QStringLiteral("A");
    f.scara = QStringLiteral("2");
    f.apartament = QStringLiteral("14");
    f.judet = QStringLiteral("Bucuresti");
    f.sector = 3;
    // Held as text, which preserves the leading zero.
    f.codpostal = QStringLiteral("030167");
    f.telefon = QStringLiteral("0212223344");
    f.b1 = QStringLiteral("BCR");
    f.c1 = QStringLiteral("RO49RNCB0082004563210001");
    f.f1 = QStringLiteral("Unirii");
    f.lichidareainluna = false;
    return f;
}

/// A company of Iasi without sector, number, block, account or branch, legal form "Altele".
inline zv::budget::DateFirma firmaIasi()
{
    zv::budget::DateFirma f;
    f.numefirma = QStringLiteral("alfa serv");
    f.cui = QStringLiteral("987654");
    f.prefix = 0;
    f.sufix = 2;
    f.localitate = QStringLiteral("Iasi");
    f.strada = QStringLiteral("Palat");
    f.judet = QStringLiteral("Iasi");
    f.email = QStringLiteral("office@alfa.ro");
    f.b1 = QStringLiteral("BCR");
    // The opposite of the Bucharest company, so the two together cover both values of this flag.
    f.lichidareainluna = true;
    return f;
}

/// A person (13-character code) in Cluj with nothing but the name and county.
inline zv::budget::DateFirma persoanaCluj()
{
    zv::budget::DateFirma f;
    f.numefirma = QStringLiteral("Ionescu Maria");
    f.cui = QStringLiteral("1800101123456");
    f.prefix = 2;
    f.judet = QStringLiteral("Cluj");
    return f;
}

// The texts are decoded as Latin-1, one character per byte, so a diacritic typed in UTF-8 would
// come out as two wrong characters. Setting nul only raises the flag; the four amounts are stored
// as given either way.
inline zv::budget::RandDeclaratie rand(const char *r, const char *cod, const char *denumire, qint64 dat, qint64 ded,
                                       qint64 plata, qint64 rec, bool nul = false)
{
    zv::budget::RandDeclaratie x;
    x.rand = QString::fromLatin1(r);
    x.cod = QString::fromLatin1(cod);
    x.denumire = QString::fromLatin1(denumire);
    x.datorata = dat;
    x.deductibila = ded;
    x.plata = plata;
    x.recuperat = rec;
    x.valNul = nul;
    return x;
}

// An order with every text field filled, a whole amount and a two-digit month.
inline zv::budget::OrdinPlata ordinBugetStat()
{
    zv::budget::OrdinPlata op;
    op.numar = QStringLiteral("42");
    op.suma = zv::rtl::Decimal::fromString(u"1250.00");
    op.beneficiar = QStringLiteral("Bugetul de Stat");
    op.iban = QStringLiteral("RO07TREZ12320470101XXXXX");
    op.bic = QStringLiteral("TREZROBU");
    op.banca = QStringLiteral("Trezoreria Sector 3");
    op.explicatie = QStringLiteral("Sume incasate pt.BS in contul unic in curs de distribuire");
    op.zi = 25;
    op.luna = 12;
    op.an = 2010;
    return op;
}

// Differs from the order above where formatting can: an amount with a fractional part, a one-digit
// month and no bank name.
inline zv::budget::OrdinPlata ordinAsigurari()
{
    zv::budget::OrdinPlata op;
    op.numar = QStringLiteral("43");
    op.suma = zv::rtl::Decimal::fromString(u"1250.50");
    op.beneficiar = QStringLiteral("BUG.ASIG.SOC.DE STAT SI FD.SPE");
    op.iban = QStringLiteral("RO08TREZ1235502XXXXXXXXX");
    op.bic = QStringLiteral("TREZROBU");
    op.explicatie = QStringLiteral("Disponibil al BAS si BFS in curs de distribuire");
    op.zi = 25;
    op.luna = 3;
    op.an = 2011;
    return op;
}

/// The golden file's bytes.
inline QByteArray golden(const QString &name)
{
    QFile f(QDir(QStringLiteral(GOLDEN_DIR)).filePath(name));
    // A missing or unreadable file gives empty bytes, not an error, so it shows up as a mismatch
    // with any output that is not empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Keeps a copy of a written file under $ZOVIRAV_TEST_OUTPUT/<suite>/ when it is set.
inline void keepOutput(const QString &suite, const QString &name, const QByteArray &bytes)
{
    const QString root = qEnvironmentVariable("ZOVIRAV_TEST_OUTPUT");
    if (root.isEmpty())
        return;
    QDir dir(root);
    // Also creates missing parent directories, the root included, and succeeds when they already
    // exist.
    dir.mkpath(suite);
    QFile f(dir.filePath(suite + QStringLiteral("/") + name));
    // WriteOnly truncates, so a rerun replaces the earlier copy. A file that cannot be opened is
    // skipped silently; keeping a copy does not decide a test's result.
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

} // namespace zv::test::handoff
