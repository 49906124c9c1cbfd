// The health-insurance contract's documents: the token table and the filled templates read back
// with unrtf, which shares no code with our RTF layer.

#include <sanatate/contractsanatate.h>

#include <companyidentity.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace zv::declarations;

namespace {

const QString kData = QStringLiteral(DATA_DIR);

/// unrtf's HTML (it decodes the code page there, unlike in its text output) as plain text.
QString unrtf(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), path});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    QTextDocument html;
    html.setHtml(QString::fromUtf8(p.readAllStandardOutput()));
    return html.toPlainText().simplified();
}

QString value(const zv::rtf::Replacements &r, const char *token)
{
    for (const auto &x : r)
        if (x.token == QLatin1String(token))
            return x.value;
    return QStringLiteral("?");
}

} // namespace

TEST(ContractDocuments, NumberAndDateRules)
{
    struct Case {
        const char *nr;
        QDate date;
        const char *v09, *v10;
    } cases[] = {{"7", QDate(1990, 1, 1), "              ", "01.01.1990"},
                 {"17", QDate(1989, 12, 31), "17", "          "},
                 {"123/2009", QDate(), "123/2009", "          "},
                 {"", QDate(2009, 3, 5), "              ", "05.03.2009"}};
    zv::core::CompanyIdentity firma;
    for (const Case &c : cases) {
        CasaContract h;
        h.nr_contract = QString::fromLatin1(c.nr);
        h.data_contract = c.date;
        const zv::rtf::Replacements r = tokeniAnexaContract(firma, h);
        EXPECT_EQ(value(r, "v09"), QString::fromLatin1(c.v09)) << c.nr;
        EXPECT_EQ(value(r, "v10"), QString::fromLatin1(c.v10)) << c.nr;
    }
}

TEST(ContractDocuments, FilledTemplatesReadBack)
{
    QTemporaryDir out;
    zv::core::CompanyIdentity firma;
    firma.numefirma = QStringLiteral("ALFA {GRUP} ȘTEFĂNEȘTI");
    firma.cui = QStringLiteral("18547290");
    firma.registrucomertului = QStringLiteral("J40/1234/2005");
    firma.localitate = QStringLiteral("BUCUREȘTI");
    firma.directorgeneral = QStringLiteral("POPESCU ION");
    CasaContract h;
    h.denumire = QStringLiteral("CASA v01 ILFOV");
    h.oras = QStringLiteral("BUFTEA");
    h.reprezentant = QStringLiteral("IONESCU");
    h.juridic = QStringLiteral("a\\b");
    h.nr_contract = QStringLiteral("55");
    h.data_contract = QDate(2010, 2, 1);
    const QString contract = QDir(out.path()).filePath(QStringLiteral("contract.rtf"));
    umpleDocumentContract(QDir(kData).filePath(QString::fromLatin1(kContract.sablon)), contract, tokeniContract(firma, h));
    const QString c = unrtf(contract);
    // the house's name holding "v01" is left as it is; braces, a backslash and Romanian letters survive
    EXPECT_TRUE(c.contains(QStringLiteral("Casa de asigurari de sanatate CASA v01 ILFOV, cu sediul in localitatea BUFTEA"))) << c.toStdString();
    // (the letters with a comma below go into the code page as its letters with a cedilla)
    EXPECT_TRUE(c.contains(QStringLiteral("ALFA {GRUP} ŞTEFĂNEŞTI, cu sediul in localitatea BUCUREŞTI"))) << c.toStdString();
    EXPECT_TRUE(c.contains(QStringLiteral("reprezentat prin POPESCU ION")));
    EXPECT_TRUE(c.contains(QStringLiteral("consilier juridic a\\b")));
    EXPECT_FALSE(c.contains(QStringLiteral("v1")));
    const QString anexa = QDir(out.path()).filePath(QStringLiteral("anexa1_r.rtf"));
    umpleDocumentContract(QDir(kData).filePath(QString::fromLatin1(kAnexa1Contract.sablon)), anexa, tokeniAnexaContract(firma, h));
    const QString a = unrtf(anexa);
    EXPECT_TRUE(a.contains(QStringLiteral("Anexa nr. 1 la contractul nr. 55 din 01.02.2010"))) << a.toStdString();
    EXPECT_TRUE(a.contains(QStringLiteral("casa de asigurari de sanatate CASA v01 ILFOV")));
    EXPECT_TRUE(a.contains(QStringLiteral("Cod fiscal: 18547290")));
    EXPECT_TRUE(a.contains(QStringLiteral("Registrul Comertului: J40/1234/2005")));
    // a missing template: a message naming it, nothing written
    EXPECT_THROW(umpleDocumentContract(QDir(out.path()).filePath(QStringLiteral("lipsa.rtf")), anexa, {}), std::exception);
}
