// The declaration document's text against libxml2's own: the same tree built with libxml2 and
// written by xmlDocDumpFormatMemoryEnc must give the same bytes, for awkward values and for the
// documents the parser may hand over (prefixes, mixed content, comments, deep nesting).
#include <xmldoc.h>

#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

using zv::d112::Document;
using zv::d112::Element;

namespace {

constexpr int kOptiuni = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

xmlDocPtr citesteLibxml(const QByteArray &text)
{
    return xmlReadMemory(text.constData(), int(text.size()), nullptr, "UTF-8", kOptiuni);
}

QByteArray scrieLibxml(xmlDocPtr doc)
{
    xmlChar *mem = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &mem, &size, "UTF-8", 1);
    QByteArray out(reinterpret_cast<const char *>(mem), size);
    xmlFree(mem);
    return out;
}

const xmlChar *x(const char *s) { return reinterpret_cast<const xmlChar *>(s); }

/// The values no field of the declaration should ever be written differently from libxml2.
const std::vector<std::string> &valoriIncomode()
{
    static const std::vector<std::string> v = {
        "",
        "0",
        "-1234567",
        "SC Popescu & Fiii SRL",
        "\"Ghilimele\" si 'apostrof'",
        "a < b > c",
        "Ştefan Ţăranu-Îonescu ăâîșț",
        "  spatii la inceput si la sfarsit  ",
        "&amp; deja scris",
        "]]> si <!-- -->",
        "€ ✓ 𝄞",
    };
    return v;
}

} // namespace

TEST(DocumentXml, AttributesBuiltOnTheTemplateAreWrittenAsLibxml2WritesThem)
{
    const QByteArray sablon("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<declaratieUnica xmlns=\"mfp:anaf:dgti:declaratie_unica:declaratie:v1\"/>\n");
    Document d = Document::parse(sablon);
    xmlDocPtr l = citesteLibxml(sablon);
    ASSERT_NE(l, nullptr);
    xmlNodePtr lr = xmlDocGetRootElement(l);

    Element r = d.root();
    Element a = r.append("angajator");
    xmlNodePtr la = xmlNewChild(lr, lr->ns, x("angajator"), nullptr);
    Element q = r.append("angajatorB"); // the same values set as QStrings
    xmlNodePtr lq = xmlNewChild(lr, lr->ns, x("angajatorB"), nullptr);
    int k = 0;
    for (const std::string &v : valoriIncomode()) {
        const std::string nume = "camp" + std::to_string(k++);
        a.set(nume.c_str(), std::string_view(v));
        xmlSetProp(la, x(nume.c_str()), x(v.c_str()));
        q.set(nume.c_str(), QString::fromStdString(v));
        xmlSetProp(lq, x(nume.c_str()), x(v.c_str()));
    }
    const std::string lung(70, 'x'); // longer than a short text
    q.set("lung", QString::fromStdString(lung));
    xmlSetProp(lq, x("lung"), x(lung.c_str()));
    // a value set again keeps its place; an empty element; a second level; a whole number
    a.set("camp3", std::string_view("inlocuit & mutat"));
    xmlSetProp(la, x("camp3"), x("inlocuit & mutat"));
    Element gol = r.append("asigurat");
    xmlNewChild(lr, lr->ns, x("asigurat"), nullptr);
    gol.append("asiguratA").set("A_1", qint64(-42));
    xmlNodePtr lg = xmlGetLastChild(lr);
    xmlSetProp(xmlNewChild(lg, lr->ns, x("asiguratA"), nullptr), x("A_1"), x("-42"));
    r.append("asigurat").set("cnpAsig", "1700101010012");
    xmlSetProp(xmlNewChild(lr, lr->ns, x("asigurat"), nullptr), x("cnpAsig"), x("1700101010012"));

    EXPECT_EQ(d.toBytes(), scrieLibxml(l));
    xmlFreeDoc(l);
}

TEST(DocumentXml, ParsedDocumentsAreWrittenAsLibxml2WritesThem)
{
    const std::vector<QByteArray> cazuri = {
        // prefixes, declarations of several namespaces, a qualified attribute
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:a xmlns:p=\"urn:p\" xmlns=\"urn:d\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"urn:p a.xsd\">"
        "<p:b c=\"1\"/><e xml:lang=\"ro\"/></p:a>",
        // mixed content: the element with text is written unindented, its siblings indented
        "<?xml version=\"1.0\"?><a><b>text &amp; &lt;mai mult&gt;<c/>coada</b><d><e/></d></a>",
        // comments and processing instructions inside and outside the root
        "<?xml version=\"1.0\" standalone=\"yes\"?><!-- inainte --><?pi date?><a><!-- in --><b/><?p x?></a><!-- dupa -->",
        // CDATA, character references in attributes (newline, tab, CR), escaped quotes
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><a v=\"x&#10;y&#9;z&#13;w\" "
        "q='\"' n=\"&lt;&amp;&gt;\"><b><![CDATA[<nu>]]></b></a>",
        // an empty element with an end tag, blanks between elements
        "<a>\n  <b></b>\n  <c>\n  </c>\n</a>",
        // deeper than libxml2's indentation goes
        QByteArray("<a>") + QByteArray("<b>").repeated(35) + QByteArray("</b>").repeated(35) + QByteArray("</a>"),
    };
    for (const QByteArray &c : cazuri) {
        SCOPED_TRACE(c.toStdString());
        xmlDocPtr l = citesteLibxml(c);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(Document::parse(c).toBytes(), scrieLibxml(l));
        xmlFreeDoc(l);
    }
}

TEST(DocumentXml, NewElementsTakeTheNamespaceOfTheirParentAndQualifiedNamesTheirPrefix)
{
    const QByteArray text("<p:a xmlns:p=\"urn:p\" xmlns:q=\"urn:q\" q:v=\"1\"/>");
    Document d = Document::parse(text);
    xmlDocPtr l = citesteLibxml(text);
    xmlNodePtr lr = xmlDocGetRootElement(l);

    Element b = d.root().append("b");
    xmlNodePtr lb = xmlNewChild(lr, lr->ns, x("b"), nullptr);
    for (const char *nume : {"q:v", "q:w", "z:v", "v"}) {
        d.root().set(nume, "doi");
        xmlSetProp(lr, x(nume), x("doi"));
        b.set(nume, "trei");
        xmlSetProp(lb, x(nume), x("trei"));
    }
    EXPECT_EQ(d.toBytes(), scrieLibxml(l));
    xmlFreeDoc(l);

    // what the run reads back: the first attribute of the local name in any namespace
    EXPECT_EQ(d.root().attr("v"), QStringLiteral("doi"));
    EXPECT_EQ(d.root().attributeNames(), (std::vector<QString>{"v", "w", "z:v", "v"}));
}

TEST(DocumentXml, TheTreeKeepsOrderRemovalsAndValuesReadBefore)
{
    Document d = Document::parse("<r xmlns=\"urn:d\"/>");
    Element r = d.root();
    Element a = r.append("a"), b = r.append("b"), c = r.append("c");
    a.set("x", "1");
    const std::string_view inainte = *a.attrUtf8("x");
    a.set("x", "22");
    a.set("y", qint64(-5));
    EXPECT_EQ(inainte, "1"); // a value read stays what it was
    EXPECT_EQ(*a.attrUtf8("x"), "22");
    EXPECT_EQ(a.attributeNamesMaybeNegative(), (std::vector<QString>{"y"}));
    EXPECT_FALSE(a.has("z"));
    EXPECT_FALSE(a.optionalAttr("z").has_value());

    r.reorder({c, a, b});
    r.remove(b);
    EXPECT_EQ(r.children(), (std::vector<Element>{c, a}));
    EXPECT_EQ(r.firstChild("b"), Element());
    EXPECT_EQ(a.parent(), r);
    EXPECT_EQ(d.toBytes(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r xmlns=\"urn:d\">\n  <c/>\n"
                                      "  <a x=\"22\" y=\"-5\"/>\n</r>\n"));

    EXPECT_THROW(a.set("t", std::string_view("rand\nnou")), std::runtime_error);
    EXPECT_THROW(Document::parse("<a><b></a>"), std::runtime_error);
}
