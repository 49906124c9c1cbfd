#include "xmldoc.h"

#include <boundedfile.h>

#include <QFile>
#include <QSaveFile>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <stdexcept>

namespace zv::d112 {

namespace {

const xmlChar *x(const char *s) { return reinterpret_cast<const xmlChar *>(s); }

QString fromXml(const xmlChar *s) { return s ? QString::fromUtf8(reinterpret_cast<const char *>(s)) : QString(); }

std::runtime_error failure(const QString &text) { return std::runtime_error(text.toStdString()); }

} // namespace

QString Element::name() const { return m_node ? fromXml(m_node->name) : QString(); }

Element Element::append(const char *name)
{
    xmlNodePtr child = xmlNewDocNode(m_node->doc, m_node->ns, x(name), nullptr);
    if (!child)
        throw failure(QStringLiteral("Nu se poate adauga elementul %1").arg(QString::fromLatin1(name)));
    xmlAddChild(m_node, child);
    return Element(child);
}

Element Element::firstChild(const char *name) const
{
    for (xmlNodePtr c = m_node ? m_node->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrEqual(c->name, x(name)))
            return Element(c);
    return {};
}

std::vector<Element> Element::children() const
{
    std::vector<Element> out;
    for (xmlNodePtr c = m_node ? m_node->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            out.emplace_back(c);
    return out;
}

void Element::remove(Element child)
{
    if (!child.m_node || child.m_node->parent != m_node)
        return;
    xmlUnlinkNode(child.m_node);
    xmlFreeNode(child.m_node);
}

Element Element::parent() const
{
    if (!m_node || !m_node->parent || m_node->parent->type != XML_ELEMENT_NODE)
        return {};
    return Element(m_node->parent);
}

void Element::reorder(const std::vector<Element> &order)
{
    for (const Element &e : order)
        xmlUnlinkNode(e.m_node);
    for (const Element &e : order)
        xmlAddChild(m_node, e.m_node);
}

void Element::set(const char *name, const QString &value)
{
    // No XML file may hold a control character: a text with one stops the file, naming the
    // field and showing the text with each such character as '?'.
    for (QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            QString vizibil = value;
            for (QChar &v : vizibil)
                if (v.unicode() < 0x20 || v.unicode() == 0x7f)
                    v = QLatin1Char('?');
            throw failure(QStringLiteral("Textul \"%1\" (campul %2 din %3) contine caractere de control (invizibile), pe care "
                                         "declaratia nu le poate cuprinde: corectati-l in datele programului, apoi generati din nou "
                                         "declaratia.")
                              .arg(vizibil, QString::fromLatin1(name), this->name()));
        }
    const QByteArray v = value.toUtf8();
    xmlSetProp(m_node, x(name), reinterpret_cast<const xmlChar *>(v.constData()));
}

bool Element::has(const char *name) const { return m_node && xmlHasProp(m_node, x(name)) != nullptr; }

QString Element::attr(const char *name) const { return optionalAttr(name).value_or(QString()); }

std::optional<QString> Element::optionalAttr(const char *name) const
{
    if (!has(name))
        return std::nullopt;
    xmlChar *v = xmlGetProp(m_node, x(name));
    QString s = fromXml(v);
    xmlFree(v);
    return s;
}

std::vector<QString> Element::attributeNames() const
{
    std::vector<QString> out;
    for (xmlAttrPtr a = m_node ? m_node->properties : nullptr; a; a = a->next)
        out.push_back(fromXml(a->name));
    return out;
}

std::vector<QString> Element::attributeNamesMaybeNegative() const
{
    std::vector<QString> out;
    for (xmlAttrPtr a = m_node ? m_node->properties : nullptr; a; a = a->next) {
        const xmlNode *t = a->children;
        if (t && t->type == XML_TEXT_NODE && !t->next && t->content) {
            const xmlChar *c = t->content;
            while (*c == ' ' || (*c >= '\t' && *c <= '\r'))
                ++c;
            if (*c == 0 || (*c != '-' && *c < 0x80))
                continue;
        }
        out.push_back(fromXml(a->name));
    }
    return out;
}

Document::Document() = default;
Document::~Document()
{
    if (m_doc)
        xmlFreeDoc(m_doc);
}
Document::Document(Document &&other) noexcept : m_doc(other.m_doc) { other.m_doc = nullptr; }
Document &Document::operator=(Document &&other) noexcept
{
    if (this != &other) {
        if (m_doc)
            xmlFreeDoc(m_doc);
        m_doc = other.m_doc;
        other.m_doc = nullptr;
    }
    return *this;
}

Document Document::load(const QString &path)
{
    const zv::rtl::FileRead f = zv::rtl::readBoundedFile(path, zv::rtl::kMaxTextFileBytes);
    if (!f.ok())
        throw failure(f.error);
    try {
        return parse(f.bytes);
    } catch (const std::runtime_error &) {
        throw failure(QStringLiteral("Fisierul %1 nu este un document XML corect").arg(path));
    }
}

Document Document::parse(const QByteArray &text)
{
    xmlDocPtr doc = xmlReadMemory(text.constData(), int(text.size()), nullptr, "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc || !xmlDocGetRootElement(doc)) {
        if (doc)
            xmlFreeDoc(doc);
        throw failure(QStringLiteral("Documentul nu este XML corect"));
    }
    return Document(doc);
}

Element Document::root() const { return Element(m_doc ? xmlDocGetRootElement(m_doc) : nullptr); }

QByteArray Document::toBytes() const
{
    xmlChar *mem = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(m_doc, &mem, &size, "UTF-8", 1);
    QByteArray out(reinterpret_cast<const char *>(mem), size);
    xmlFree(mem);
    return out;
}

void Document::save(const QString &path) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(toBytes()) < 0 || !f.commit())
        throw failure(QStringLiteral("Nu se poate scrie fisierul %1: %2").arg(path, f.errorString()));
}

} // namespace zv::d112
