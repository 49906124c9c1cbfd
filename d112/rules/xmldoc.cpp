#include "xmldoc.h"

#include "textascii.h"

#include <boundedfile.h>

#include <QFile>
#include <QSaveFile>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace zv::d112 {

namespace {

const xmlChar *x(const char *s) { return reinterpret_cast<const xmlChar *>(s); }

QString fromXml(const xmlChar *s) { return s ? QString::fromUtf8(reinterpret_cast<const char *>(s)) : QString(); }

std::runtime_error failure(const QString &text) { return std::runtime_error(text.toStdString()); }

/// The element's attribute of that name: without a namespace (as xmlGetProp and xmlSetProp find
/// it), or in any (as xmlHasProp does); a document with a DTD is asked through libxml2.
const xmlAttr *atribut(const xmlNode *node, const char *name, bool oriceSpatiu)
{
    if (!node || node->type != XML_ELEMENT_NODE)
        return nullptr;
    for (const xmlAttr *a = node->properties; a; a = a->next) {
        if (!oriceSpatiu && a->ns)
            continue;
        const char *n = reinterpret_cast<const char *>(a->name);
        std::size_t k = 0;
        while (n[k] == name[k] && name[k] != 0)
            ++k;
        if (n[k] == name[k])
            return a;
    }
    return nullptr;
}

/// The names of attributes a document was last asked to set, by the address of the name asked
/// for, with the document dictionary's own text of each: kept in the document's `_private` by
/// Document, which frees it with the document.
struct NumeAtribute {
    struct Nume {
        const char *adresa = nullptr;
        const xmlChar *dictionar = nullptr;
    };
    std::array<Nume, 256> nume{};
};

/// The dictionary's text of `name` in the element's document, or null for a document without a
/// dictionary or whose names Document does not keep.
const xmlChar *numeDinDictionar(const xmlNode *node, const char *name)
{
    xmlDoc *doc = node->doc;
    if (!doc || !doc->dict || !doc->_private)
        return nullptr;
    auto &cache = static_cast<NumeAtribute *>(doc->_private)->nume;
    const auto a = reinterpret_cast<std::uintptr_t>(name);
    NumeAtribute::Nume &n = cache[(a ^ (a >> 8)) % cache.size()];
    if (n.adresa == name && std::strcmp(reinterpret_cast<const char *>(n.dictionar), name) == 0)
        return n.dictionar;
    const xmlChar *d = xmlDictLookup(doc->dict, x(name), -1);
    if (d)
        n = {name, d};
    return d;
}

bool cuDtd(const xmlNode *node) { return node && node->doc && (node->doc->intSubset || node->doc->extSubset); }

} // namespace

QString Element::name() const { return m_node ? fromXml(m_node->name) : QString(); }

bool Element::isNamed(const char *name) const
{
    return m_node && m_node->name && std::strcmp(reinterpret_cast<const char *>(m_node->name), name) == 0;
}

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

void Element::set(const char *name, const QString &value) { set(name, std::string_view(value.toUtf8())); }

void Element::set(const char *name, const char *value)
{
    const std::string_view v(value);
    for (const char b : v)
        if (static_cast<unsigned char>(b) >= 0x80)
            return set(name, QString::fromLatin1(value)); // a Latin-1 text
    set(name, v);
}

void Element::set(const char *name, qint64 value) { set(name, TextIntreg(value).view()); }

void Element::set(const char *name, std::string_view utf8)
{
    // No XML file may hold a control character (each a single byte in UTF-8): a text with one
    // stops the file, naming the field and showing the text with each such character as '?'.
    for (const char b : utf8)
        if (static_cast<unsigned char>(b) < 0x20 || b == 0x7f) {
            QString vizibil = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
            for (QChar &v : vizibil)
                if (v.unicode() < 0x20 || v.unicode() == 0x7f)
                    v = QLatin1Char('?');
            throw failure(QStringLiteral("Textul \"%1\" (campul %2 din %3) contine caractere de control (invizibile), pe care "
                                         "declaratia nu le poate cuprinde: corectati-l in datele programului, apoi generati din nou "
                                         "declaratia.")
                              .arg(vizibil, QString::fromLatin1(name), this->name()));
        }
    char scurt[64];
    std::string lung;
    const char *v = scurt;
    if (utf8.size() < sizeof scurt) {
        std::memcpy(scurt, utf8.data(), utf8.size());
        scurt[utf8.size()] = 0;
    } else {
        lung.assign(utf8);
        v = lung.c_str();
    }
    // A new attribute goes last without the search xmlSetProp makes for one of its name. In a
    // document with a dictionary every attribute's name is the dictionary's text (the parser's
    // and xmlNewProp's alike), so an attribute of the name is found by that text's address.
    if (std::strchr(name, ':')) {
        xmlSetProp(m_node, x(name), x(v));
    } else if (const xmlChar *d = numeDinDictionar(m_node, name)) {
        const xmlAttr *gasit = nullptr;
        for (const xmlAttr *a = m_node->properties; a && !gasit; a = a->next)
            if (a->name == d && !a->ns)
                gasit = a;
        if (gasit)
            xmlSetProp(m_node, x(name), x(v));
        else
            xmlNewNsPropEatName(m_node, nullptr, const_cast<xmlChar *>(d), x(v));
    } else if (atribut(m_node, name, false)) {
        xmlSetProp(m_node, x(name), x(v));
    } else {
        xmlNewProp(m_node, x(name), x(v));
    }
}

bool Element::has(const char *name) const
{
    if (cuDtd(m_node))
        return m_node && xmlHasProp(m_node, x(name)) != nullptr;
    return atribut(m_node, name, true) != nullptr;
}

QString Element::attr(const char *name) const { return optionalAttr(name).value_or(QString()); }

std::optional<QString> Element::optionalAttr(const char *name) const
{
    // the first attribute of the name in any namespace, as xmlGetProp reads it
    const xmlAttr *a = cuDtd(m_node) ? nullptr : atribut(m_node, name, true);
    if (a) {
        if (const xmlNode *t = a->children; t && t->type == XML_TEXT_NODE && !t->next)
            return fromXml(t->content);
    } else if (!has(name)) {
        return std::nullopt;
    }
    xmlChar *v = xmlGetProp(m_node, x(name));
    QString s = fromXml(v);
    xmlFree(v);
    return s;
}

std::optional<std::string_view> Element::attrUtf8(const char *name) const
{
    const xmlAttr *a = cuDtd(m_node) ? nullptr : atribut(m_node, name, true);
    if (!a)
        return std::nullopt;
    if (const xmlNode *t = a->children; t && t->type == XML_TEXT_NODE && !t->next && t->content)
        return std::string_view(reinterpret_cast<const char *>(t->content));
    return std::nullopt;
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

Document::Document(_xmlDoc *doc) : m_doc(doc)
{
    if (m_doc && !m_doc->_private)
        m_doc->_private = new NumeAtribute;
}

void Document::elibereaza()
{
    if (!m_doc)
        return;
    delete static_cast<NumeAtribute *>(m_doc->_private);
    m_doc->_private = nullptr;
    xmlFreeDoc(m_doc);
    m_doc = nullptr;
}

Document::~Document() { elibereaza(); }
Document::Document(Document &&other) noexcept : m_doc(other.m_doc) { other.m_doc = nullptr; }
Document &Document::operator=(Document &&other) noexcept
{
    if (this != &other) {
        elibereaza();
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
