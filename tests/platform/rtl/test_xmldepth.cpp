// Documents nested deeper than the program's documents ever are refused before they are parsed.

#include <xmldepth.h>

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

QByteArray nested(int depth)
{
    QByteArray xml;
    xml.reserve(depth * 8);
    for (int i = 0; i < depth; ++i)
        xml += "<a>";
    for (int i = 0; i < depth; ++i)
        xml += "</a>";
    return xml;
}

} // namespace

TEST(XmlDepth, DocumentsUpToTheLimitPassDeeperOnesAreRefusedNamingTheFile)
{
    using zv::rtl::kMaxXmlDepth;
    using zv::rtl::xmlNestingError;
    EXPECT_TRUE(xmlNestingError("<setari><aplicatie><fundal valoare=\"x\"/></aplicatie></setari>", "zovirav.xml").isEmpty());
    EXPECT_TRUE(xmlNestingError(nested(kMaxXmlDepth), "zovirav.xml").isEmpty());
    const QString refused = xmlNestingError(nested(kMaxXmlDepth + 1), "update.xml");
    EXPECT_TRUE(refused.startsWith(QLatin1String("update.xml: "))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QString::number(kMaxXmlDepth))) << refused.toStdString();
    // not well formed: left to the parser
    EXPECT_TRUE(xmlNestingError("<a><b></a>", "fluturas.xml").isEmpty());

    // 200,000 levels are refused at once
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(xmlNestingError(nested(200000), "fluturas.xml").isEmpty());
    EXPECT_LT(timer.elapsed(), 2000);
}
