/*
 * Keeps an XML document as a tree of its own, read through libxml2 and written back in libxml2's
 * layout. Document::parse has Conversie copy libxml2's tree into a Date, which owns the nodes,
 * attributes and texts; Element is a handle on one of those nodes, and Document::toBytes walks
 * them with Scriere. Each name is stored once per document, so lookups compare pointers, not text.
 * Removed nodes and replaced values stay in memory until the Date goes, and an Element may be used
 * only as long as that.
 */
#include "xmldoc.h"

#include "textascii.h"

#include <boundedfile.h>

#include <QSaveFile>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace zv::d112 {

namespace xml {

/// A namespace: its prefix (null for the default one) and its name.
struct Spatiu {
    const char *prefix = nullptr;
    const char *href = nullptr;
};

/// A namespace declared on an element, in the order of the declarations.
struct Declaratie {
    const Spatiu *spatiu = nullptr;
    Declaratie *urmator = nullptr;
};

// Attributes form a list in the order they are written. The value has no closing zero, so it must
// be read with `lungime`.
struct Atribut {
    const char *nume = nullptr;          ///< the document's own text of the local name
    const Spatiu *spatiu = nullptr;      ///< null for an unqualified attribute
    const char *valoare = nullptr;       ///< UTF-8 bytes, not escaped
    std::uint32_t lungime = 0;
    Atribut *urmator = nullptr;
};

enum class Fel : std::uint8_t {
    Element,
    Text,  ///< text, CDATA or an entity reference: the element holding it is written unindented
    Altul, ///< a comment or a processing instruction: indented as an element
};

// The links in both directions let desprinde take a node out without a search, and `date` lets a
// bare node reach the storage of its document.
struct Nod {
    Fel fel = Fel::Element;
    Date *date = nullptr;
    const char *nume = nullptr; ///< the local name of an element
    const Spatiu *spatiu = nullptr;
    Nod *parinte = nullptr, *primul = nullptr, *ultimul = nullptr, *urmator = nullptr, *precedent = nullptr;
    Atribut *atribute = nullptr, *ultimulAtribut = nullptr;
    Declaratie *declaratii = nullptr;
    std::string_view brut; ///< the text written for a node other than an element
};

/// Bytes that never move once copied: blocks of their own, a long text in a block of its own.
class Texte {
public:
    // With `cuZero` the copy can be used as a C string, as names and namespaces are; attribute
    // values go without it and carry their length.
    const char *copiaza(std::string_view t, bool cuZero = false)
    {
        const std::size_t n = t.size() + (cuZero ? 1 : 0);
        char *p;
        if (n <= m_rest) {
            p = m_p;
            m_p += n;
            m_rest -= n;
        } else {
            p = loc(n);
        }
        std::memcpy(p, t.data(), t.size());
        if (cuZero)
            p[t.size()] = 0;
        return p;
    }

private:
    /// Room for `n` bytes that the current block has not: a long text in a block of its own (the
    /// current block staying open), else the start of a new block.
    [[gnu::noinline]] char *loc(std::size_t n)
    {
        // The limit is 65536 bytes: a text of 100000 gets a block of exactly that size and the
        // current one stays in use. A shorter text that does not fit starts a new block, giving up
        // fewer than 65536 bytes of the old one.
        const std::size_t marime = n > kBloc / 4 ? n : kBloc;
        m_blocuri.push_back(std::make_unique<char[]>(marime));
        char *b = m_blocuri.back().get();
        if (marime == kBloc) {
            m_p = b + n;
            m_rest = kBloc - n;
        }
        return b;
    }

    static constexpr std::size_t kBloc = 256 * 1024;
    std::vector<std::unique_ptr<char[]>> m_blocuri;
    char *m_p = nullptr;
    std::size_t m_rest = 0;
};

/// Objects that never move, made in blocks of many (no allocation for each).
template <typename T>
class Bazin {
public:
    // The list of blocks may move as it grows, but the blocks do not, so references handed out
    // stay valid. Objects are not given back one by one.
    T &nou()
    {
        if (m_folosite == kBloc) {
            m_blocuri.push_back(std::make_unique<T[]>(kBloc));
            m_folosite = 0;
        }
        ++m_numar;
        return m_blocuri.back()[m_folosite++];
    }
    // Counts the objects ever made, those since detached from the tree included.
    std::size_t size() const { return m_numar; }

private:
    static constexpr std::size_t kBloc = 1024;
    std::vector<std::unique_ptr<T[]>> m_blocuri;
    // Starts as if a block were full, so the first call of nou makes one.
    std::size_t m_folosite = kBloc;
    std::size_t m_numar = 0;
};

// All the storage of one document, released together. Nodes point back to it, so it must stay at
// one address; Document holds it by pointer.
struct Date {
    Bazin<Nod> noduri;
    Bazin<Atribut> atribute;
    Bazin<Spatiu> spatii;
    Bazin<Declaratie> declaratii;
    Texte texte;
    // The keys view the copies in `texte`, not the caller's bytes, which may be gone after the
    // call.
    std::unordered_map<std::string_view, const char *> nume; ///< one text per name
    struct Adresa {
        const char *ceruta = nullptr;
        const char *text = nullptr;
    };
    std::array<Adresa, 256> dupaAdresa{}; ///< the names last asked for, by the address asked with
    std::vector<Nod *> document;          ///< the document's own children (the root among them)
    Nod *radacina = nullptr;
    std::string versiune;
    bool cuVersiune = false;
    // 0 and 1 are written as "no" and "yes"; for other values toBytes leaves the attribute out.
    int standalone = -1;
    const Spatiu *spatiulXml = nullptr;

    /// The document's text of `name`, made when `creeaza` (else null for a name it never had).
    const char *text(const char *name, bool creeaza)
    {
        const auto a = reinterpret_cast<std::uintptr_t>(name);
        Adresa &c = dupaAdresa[(a ^ (a >> 8)) % dupaAdresa.size()];
        // The address alone proves nothing, because its memory may since hold another name
        // (libxml2's names are freed after parsing), so the text is compared too. An unused entry
        // has a null address and does not reach strcmp.
        if (c.ceruta == name && std::strcmp(c.text, name) == 0)
            return c.text;
        const std::string_view n(name);
        const char *t = nullptr;
        if (const auto it = nume.find(n); it != nume.end()) {
            t = it->second;
        } else if (creeaza) {
            t = texte.copiaza(n, true);
            nume.emplace(std::string_view(t, n.size()), t);
        } else {
            return nullptr;
        }
        // Two addresses may fall on the same entry; the later one replaces the earlier, which
        // costs the other a search in `nume` and nothing more.
        c = {name, t};
        return t;
    }

    // The node is not in the tree yet: the caller links it with adaugaCopil or puts it in
    // `document`.
    Nod *nod(Fel fel)
    {
        Nod &n = noduri.nou();
        n.fel = fel;
        n.date = this;
        return &n;
    }

    // Makes a new record on each call; Conversie::spatiu keeps a map so that one libxml2 namespace
    // gets one record.
    const Spatiu *spatiu(const char *prefix, const char *href)
    {
        Spatiu &s = spatii.nou();
        s.prefix = prefix ? text(prefix, true) : nullptr;
        s.href = href ? texte.copiaza(href, true) : nullptr;
        return &s;
    }
};

namespace {

// The child must already be detached, since its old neighbours are not told; reorder calls
// desprinde first for this reason.
void adaugaCopil(Nod *parinte, Nod *copil)
{
    copil->parinte = parinte;
    copil->urmator = nullptr;
    copil->precedent = parinte->ultimul;
    if (parinte->ultimul)
        parinte->ultimul->urmator = copil;
    else
        parinte->primul = copil;
    parinte->ultimul = copil;
}

// Joins the neighbours to each other, or moves the parent's first or last pointer when there is
// none on that side. A node without a parent is left alone.
void desprinde(Nod *copil)
{
    Nod *p = copil->parinte;
    if (!p)
        return;
    if (copil->precedent)
        copil->precedent->urmator = copil->urmator;
    else
        p->primul = copil->urmator;
    if (copil->urmator)
        copil->urmator->precedent = copil->precedent;
    else
        p->ultimul = copil->precedent;
    copil->parinte = copil->urmator = copil->precedent = nullptr;
}

// Does not look for an attribute of the same name, which Element::set does beforehand. `nume` must
// come from Date::text, or later lookups by pointer would miss it.
void adaugaAtribut(Nod *e, const char *nume, const Spatiu *spatiu, std::string_view valoare)
{
    Atribut &a = e->date->atribute.nou();
    a.nume = nume;
    a.spatiu = spatiu;
    a.valoare = e->date->texte.copiaza(valoare);
    a.lungime = std::uint32_t(valoare.size());
    if (e->ultimulAtribut)
        e->ultimulAtribut->urmator = &a;
    else
        e->atribute = &a;
    e->ultimulAtribut = &a;
}

void schimba(Atribut *a, std::string_view valoare, Date *d)
{
    a->valoare = d->texte.copiaza(valoare); // the old bytes stay as they were for whoever read them
    a->lungime = std::uint32_t(valoare.size());
}

/// The first attribute of the element of that name, in any namespace when `oriceSpatiu`, else
/// an unqualified one.
const Atribut *atribut(const Nod *e, const char *name, bool oriceSpatiu)
{
    if (!e || e->fel != Fel::Element)
        return nullptr;
    // A name the document never stored cannot be on an element, so the search ends here, and
    // asking for it does not add it.
    const char *t = e->date->text(name, false);
    if (!t)
        return nullptr;
    for (const Atribut *a = e->atribute; a; a = a->urmator)
        if (a->nume == t && (oriceSpatiu || !a->spatiu))
            return a;
    return nullptr;
}

/// The namespace of that prefix declared on the element or above it.
const Spatiu *spatiulPrefixului(const Nod *e, std::string_view prefix)
{
    // This prefix is bound by the XML standard itself and needs no declaration.
    if (prefix == "xml")
        return e->date->spatiulXml;
    // Goes from the element outwards, so the nearest declaration of a prefix hides those above it.
    for (; e; e = e->parinte)
        for (const Declaratie *d = e->declaratii; d; d = d->urmator)
            if (d->spatiu->prefix && prefix == d->spatiu->prefix)
                return d->spatiu;
    return nullptr;
}

// ---- from libxml2's tree

/// The text libxml2 writes for a node other than an element (UTF-8, unindented).
std::string textulNodului(xmlNodePtr n)
{
    std::string out;
    xmlBufferPtr buf = xmlBufferCreate();
    if (!buf)
        return out;
    // Closing the save context flushes it, so the buffer is read only after that.
    if (xmlSaveCtxtPtr s = xmlSaveToBuffer(buf, "UTF-8", 0)) {
        xmlSaveTree(s, n);
        xmlSaveClose(s);
        out.assign(reinterpret_cast<const char *>(xmlBufferContent(buf)), std::size_t(xmlBufferLength(buf)));
    }
    xmlBufferFree(buf);
    return out;
}

// Copies a libxml2 tree into a Date. The map is keyed by libxml2's own pointers, so the object is
// of use only while that tree exists.
class Conversie {
public:
    explicit Conversie(Date *d) : m_d(d) {}

    const Spatiu *spatiu(xmlNsPtr ns)
    {
        if (!ns)
            return nullptr;
        if (const auto it = m_spatii.find(ns); it != m_spatii.end())
            return it->second;
        const Spatiu *s = m_d->spatiu(reinterpret_cast<const char *>(ns->prefix), reinterpret_cast<const char *>(ns->href));
        m_spatii.emplace(ns, s);
        return s;
    }

    /// The node and what is under it, or null for a node the document does not keep.
    Nod *nod(xmlNodePtr n)
    {
        // Node kinds not listed give null and are left out by the callers. A DTD is kept as its
        // written text.
        switch (n->type) {
        case XML_ELEMENT_NODE:
            return element(n);
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
        case XML_ENTITY_REF_NODE:
            return brut(n, Fel::Text);
        case XML_COMMENT_NODE:
        case XML_PI_NODE:
        case XML_DTD_NODE:
            return brut(n, Fel::Altul);
        default:
            return nullptr;
        }
    }

private:
    Nod *brut(xmlNodePtr n, Fel fel)
    {
        Nod *r = m_d->nod(fel);
        const std::string t = textulNodului(n);
        r->brut = std::string_view(m_d->texte.copiaza(t), t.size());
        return r;
    }

    Nod *element(xmlNodePtr n)
    {
        Nod *e = m_d->nod(Fel::Element);
        e->nume = m_d->text(reinterpret_cast<const char *>(n->name), true);
        Declaratie *ultima = nullptr;
        // Goes through the same map as the element's own namespace below, so both share one
        // record.
        for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next) {
            Declaratie &d = m_d->declaratii.nou();
            d.spatiu = spatiu(ns);
            (ultima ? ultima->urmator : e->declaratii) = &d;
            ultima = &d;
        }
        e->spatiu = spatiu(n->ns);
        for (xmlAttrPtr a = n->properties; a; a = a->next) {
            const char *nume = m_d->text(reinterpret_cast<const char *>(a->name), true);
            // The usual attribute has no child (an empty value) or a single text child, whose
            // content is copied directly. One with several parts, such as entity references, is
            // put together by xmlNodeGetContent, whose result must be freed.
            if (const xmlNode *t = a->children; !t || (t->type == XML_TEXT_NODE && !t->next)) {
                const char *c = t && t->content ? reinterpret_cast<const char *>(t->content) : "";
                adaugaAtribut(e, nume, spatiu(a->ns), c);
            } else {
                xmlChar *v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
                adaugaAtribut(e, nume, spatiu(a->ns), v ? reinterpret_cast<const char *>(v) : "");
                xmlFree(v);
            }
        }
        for (xmlNodePtr c = n->children; c; c = c->next)
            if (Nod *copil = nod(c))
                adaugaCopil(e, copil);
        return e;
    }

    Date *m_d;
    std::unordered_map<xmlNsPtr, const Spatiu *> m_spatii;
};

// ---- the text, as libxml2 writes it

class Scriere {
public:
    explicit Scriere(std::string &out) : m_out(out) {}

    // An element r holding an element a with the text "t" is written as r's opening tag, a line
    // break, two spaces, a on one line, a line break and r's closing tag. The caller writes the
    // break after the node, which is why nothing is added after the closing tag here.
    void nod(const Nod *n, int nivel, bool formatat)
    {
        if (n->fel != Fel::Element) {
            if (n->fel == Fel::Altul && formatat && nivel > 0)
                indent(nivel);
            m_out.append(n->brut);
            return;
        }
        if (formatat && nivel > 0)
            indent(nivel);
        m_out.push_back('<');
        numeElement(n);
        for (const Declaratie *d = n->declaratii; d; d = d->urmator)
            declaratie(d->spatiu);
        for (const Atribut *a = n->atribute; a; a = a->urmator) {
            m_out.push_back(' ');
            if (a->spatiu && a->spatiu->prefix) {
                m_out.append(a->spatiu->prefix);
                m_out.push_back(':');
            }
            m_out.append(a->nume);
            m_out.append("=\"", 2);
            valoare(a->valoare, a->lungime);
            m_out.push_back('"');
        }
        if (!n->primul) {
            m_out.append("/>", 2);
            return;
        }
        bool interior = formatat;
        // A single text child turns off breaks and indentation for everything under the element,
        // since added white space would become part of its text. The setting is passed down, so
        // deeper levels do not turn it on again.
        for (const Nod *c = n->primul; c && interior; c = c->urmator)
            if (c->fel == Fel::Text)
                interior = false;
        m_out.push_back('>');
        if (interior)
            m_out.push_back('\n');
        for (const Nod *c = n->primul; c; c = c->urmator) {
            nod(c, nivel + 1, interior);
            if (interior)
                m_out.push_back('\n');
        }
        if (interior)
            indent(nivel);
        m_out.append("</", 2);
        numeElement(n);
        m_out.push_back('>');
    }

    /// The text between quotes, as libxml2 quotes a namespace's name or the version.
    void citat(const char *t)
    {
        // A text with a double quote goes between single ones; the quote is escaped only when the
        // text holds both kinds.
        if (!std::strchr(t, '"')) {
            m_out.push_back('"');
            m_out.append(t);
            m_out.push_back('"');
        } else if (!std::strchr(t, '\'')) {
            m_out.push_back('\'');
            m_out.append(t);
            m_out.push_back('\'');
        } else {
            m_out.push_back('"');
            for (const char *c = t; *c; ++c)
                if (*c == '"')
                    m_out.append("&quot;");
                else
                    m_out.push_back(*c);
            m_out.push_back('"');
        }
    }

private:
    void indent(int nivel)
    {
        static constexpr int kMaxim = 30; // libxml2's 60 characters of indentation, two a level
        // Level 3 gives 6 spaces; level 30 and those below it give 60.
        m_out.append(std::size_t(2 * (nivel > kMaxim ? kMaxim : nivel)), ' ');
    }

    void numeElement(const Nod *n)
    {
        if (n->spatiu && n->spatiu->prefix) {
            m_out.append(n->spatiu->prefix);
            m_out.push_back(':');
        }
        m_out.append(n->nume);
    }

    void declaratie(const Spatiu *s)
    {
        // The xml prefix is predefined, so it is not declared in the text.
        if (!s->href || (s->prefix && std::strcmp(s->prefix, "xml") == 0))
            return;
        m_out.append(" xmlns", 6);
        if (s->prefix) {
            m_out.push_back(':');
            m_out.append(s->prefix);
        }
        m_out.push_back('=');
        citat(s->href);
    }

    void valoare(const char *v, std::size_t n)
    {
        // `inceput` is where the bytes not yet written begin, so plain stretches are copied in one
        // piece. For a<b the "a" goes out at i = 1, then the escape, and the "b" after the loop.
        // Bytes of 0x80 and above pass unchanged, which keeps UTF-8 whole.
        std::size_t inceput = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const char *inlocuire = nullptr;
            switch (v[i]) {
            case '\n': inlocuire = "&#10;"; break;
            case '\r': inlocuire = "&#13;"; break;
            case '\t': inlocuire = "&#9;"; break;
            case '"': inlocuire = "&quot;"; break;
            case '<': inlocuire = "&lt;"; break;
            case '>': inlocuire = "&gt;"; break;
            case '&': inlocuire = "&amp;"; break;
            case 0: // libxml2's text ends at the first zero byte
                m_out.append(v + inceput, i - inceput);
                return;
            default: continue;
            }
            m_out.append(v + inceput, i - inceput);
            m_out.append(inlocuire);
            inceput = i + 1;
        }
        m_out.append(v + inceput, n - inceput);
    }

    std::string &m_out;
};

} // namespace
} // namespace xml

namespace {

std::runtime_error failure(const QString &text) { return std::runtime_error(text.toStdString()); }

QString fromUtf8(const char *s, std::size_t n) { return QString::fromUtf8(s, qsizetype(n)); }

} // namespace

using xml::Atribut;
using xml::Fel;
using xml::Nod;

QString Element::name() const { return m_node ? QString::fromUtf8(m_node->nume) : QString(); }

bool Element::isNamed(const char *name) const { return m_node && std::strcmp(m_node->nume, name) == 0; }

// The child joins the end of the list and takes its parent's namespace, so it is written with the
// same prefix and needs no declaration. The handle must not be empty.
Element Element::append(const char *name)
{
    Nod *c = m_node->date->nod(Fel::Element);
    c->nume = m_node->date->text(name, true);
    c->spatiu = m_node->spatiu;
    xml::adaugaCopil(m_node, c);
    return Element(c);
}

// Compares the local name in any namespace; an empty handle or no such child gives an empty
// Element.
Element Element::firstChild(const char *name) const
{
    if (!m_node)
        return {};
    const char *t = m_node->date->text(name, false);
    if (!t)
        return {};
    for (Nod *c = m_node->primul; c; c = c->urmator)
        if (c->fel == Fel::Element && c->nume == t)
            return Element(c);
    return {};
}

// The list is a copy, so children may be removed or reordered while a caller goes through it.
std::vector<Element> Element::children() const
{
    std::vector<Element> out;
    for (Nod *c = m_node ? m_node->primul : nullptr; c; c = c->urmator)
        if (c->fel == Fel::Element)
            out.emplace_back(c);
    return out;
}

// Does nothing unless `child` is a direct child of this element. The node's memory stays, so other
// handles on it can still be read.
void Element::remove(Element child)
{
    if (!child.m_node || !m_node || child.m_node->parinte != m_node)
        return;
    xml::desprinde(child.m_node);
}

// The root gives an empty Element too, because the document's top nodes are not linked to a
// parent.
Element Element::parent() const
{
    if (!m_node || !m_node->parinte)
        return {};
    return Element(m_node->parinte);
}

// Children not listed keep their order and end up first: a b c d with the order d, b gives a c d
// b. List a child no more than once, because linking the same node twice would break the chain.
void Element::reorder(const std::vector<Element> &order)
{
    for (const Element &e : order)
        xml::desprinde(e.m_node);
    for (const Element &e : order)
        xml::adaugaCopil(m_node, e.m_node);
}

void Element::set(const char *name, const QString &value)
{
    // a short ASCII text (codes, names without diacritics, dates) without a UTF-8 copy made for it
    const qsizetype n = value.size();
    // Goes through a buffer on the stack when all of up to 64 characters are ASCII. A longer text,
    // or one with a diacritic, takes the toUtf8 route, with the same result for ASCII.
    if (n <= 64) {
        char ascii[64];
        const ushort *u = value.utf16();
        qsizetype i = 0;
        for (; i < n && u[i] < 0x80; ++i)
            ascii[i] = char(u[i]);
        if (i == n)
            return set(name, std::string_view(ascii, std::size_t(n)));
    }
    set(name, std::string_view(value.toUtf8()));
}

// A byte of 0x80 or above makes the whole text count as Latin-1, so UTF-8 passed here would be
// encoded twice; such bytes belong in the string_view overload.
void Element::set(const char *name, const char *value)
{
    const std::string_view v(value);
    for (const char b : v)
        if (static_cast<unsigned char>(b) >= 0x80)
            return set(name, QString::fromLatin1(value)); // a Latin-1 text
    set(name, v);
}

// The digits live in a temporary that lasts until the call returns, which is enough because set
// copies them.
void Element::set(const char *name, qint64 value) { set(name, TextIntreg(value).view()); }

// The other overloads end here. An existing attribute keeps its place and gets the new value; a
// new one goes last. The check comes before any change, so an exception leaves the element as it
// was. Tabs and line breaks are refused as well.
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
    xml::Date *d = m_node->date;
    // A qualified name takes the namespace its prefix has here; one whose prefix is declared
    // nowhere is a plain name with a colon, as libxml2 sets it.
    if (const char *doua = std::strchr(name, ':')) {
        if (const xml::Spatiu *s = xml::spatiulPrefixului(m_node, std::string_view(name, std::size_t(doua - name)))) {
            const char *local = d->text(doua + 1, true);
            // Compares the namespace's name, not its record or prefix, so an attribute written
            // with another prefix of the same namespace is replaced, not doubled, and takes the
            // prefix used now.
            for (Atribut *a = m_node->atribute; a; a = a->urmator)
                if (a->nume == local && a->spatiu && a->spatiu->href && s->href && std::strcmp(a->spatiu->href, s->href) == 0) {
                    a->spatiu = s;
                    return xml::schimba(a, utf8, d);
                }
            return xml::adaugaAtribut(m_node, local, s, utf8);
        }
    }
    // Here the name is unqualified or has an undeclared prefix, and is stored whole, colon
    // included. An attribute of the same local name that has a namespace is left untouched.
    const char *t = d->text(name, true);
    for (Atribut *a = m_node->atribute; a; a = a->urmator)
        if (a->nume == t && !a->spatiu)
            return xml::schimba(a, utf8, d);
    xml::adaugaAtribut(m_node, t, nullptr, utf8);
}

// Finds an attribute in any namespace by its local name, as attr, optionalAttr and attrUtf8 do.
bool Element::has(const char *name) const { return xml::atribut(m_node, name, true) != nullptr; }

// A missing attribute and an empty one look the same here; optionalAttr tells them apart.
QString Element::attr(const char *name) const { return optionalAttr(name).value_or(QString()); }

std::optional<QString> Element::optionalAttr(const char *name) const
{
    if (const Atribut *a = xml::atribut(m_node, name, true))
        return fromUtf8(a->valoare, a->lungime);
    return std::nullopt;
}

// The view points into the document's storage. After a later set it stays readable but still shows
// the old value.
std::optional<std::string_view> Element::attrUtf8(const char *name) const
{
    if (const Atribut *a = xml::atribut(m_node, name, true))
        return std::string_view(a->valoare, a->lungime);
    return std::nullopt;
}

// Local names without their prefixes, in the order toBytes writes the attributes.
std::vector<QString> Element::attributeNames() const
{
    std::vector<QString> out;
    for (const Atribut *a = m_node ? m_node->atribute : nullptr; a; a = a->urmator)
        out.push_back(QString::fromUtf8(a->nume));
    return out;
}

// A quick filter, not a test of numbers: it keeps an attribute whose first byte after white space
// is '-' or not ASCII. " -5" and a lone "-" are kept, "12" and an empty value are not, so the
// caller still has to read the values kept.
std::vector<QString> Element::attributeNamesMaybeNegative() const
{
    std::vector<QString> out;
    for (const Atribut *a = m_node ? m_node->atribute : nullptr; a; a = a->urmator) {
        std::size_t i = 0;
        while (i < a->lungime && (a->valoare[i] == ' ' || (a->valoare[i] >= '\t' && a->valoare[i] <= '\r')))
            ++i;
        if (i == a->lungime || (a->valoare[i] != '-' && static_cast<unsigned char>(a->valoare[i]) < 0x80))
            continue;
        out.push_back(QString::fromUtf8(a->nume));
    }
    return out;
}

// Defined here, where Date is a complete type, as destroying what m_date owns requires. A move
// hands over the pointer and leaves the Date where it is, so Elements taken before it go on
// working with the new Document.
Document::Document() = default;
Document::~Document() = default;
Document::Document(Document &&other) noexcept = default;
Document &Document::operator=(Document &&other) noexcept = default;

// The size of the file is limited by the bounded read. The parser's message is replaced by one
// that names the file.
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
    // The encoding given here overrides the one the text declares. White space between elements is
    // dropped; kept, it would become text nodes and stop toBytes from indenting the elements that
    // hold it.
    xmlDocPtr doc = xmlReadMemory(text.constData(), int(text.size()), nullptr, "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc || !xmlDocGetRootElement(doc)) {
        if (doc)
            xmlFreeDoc(doc);
        throw failure(QStringLiteral("Documentul nu este XML corect"));
    }
    Document out;
    out.m_date = std::make_unique<xml::Date>();
    xml::Date *d = out.m_date.get();
    d->spatiulXml = d->spatiu("xml", "http://www.w3.org/XML/1998/namespace");
    d->cuVersiune = doc->version != nullptr;
    if (doc->version)
        d->versiune = reinterpret_cast<const char *>(doc->version);
    d->standalone = doc->standalone;
    xml::Conversie conversie(d);
    const xmlNodePtr radacina = xmlDocGetRootElement(doc);
    // Comments and processing instructions before and after the root are kept in their places, not
    // just the root.
    for (xmlNodePtr c = doc->children; c; c = c->next)
        if (Nod *n = conversie.nod(c)) {
            d->document.push_back(n);
            if (c == radacina)
                d->radacina = n;
        }
    // Possible because the conversion has copied the names, values and raw texts; nothing that is
    // read later points into libxml2's tree.
    xmlFreeDoc(doc);
    return out;
}

// Empty for a Document that was never loaded or has been moved from.
Element Document::root() const { return Element(m_date ? m_date->radacina : nullptr); }

QByteArray Document::toBytes() const
{
    if (!m_date)
        return {};
    std::string out;
    // An estimate that saves regrowth, not a limit: 10 nodes with 100 attributes reserve 1600 +
    // 480 + 64 = 2144 bytes, and the text may grow past that.
    out.reserve(std::size_t(m_date->atribute.size()) * 16 + std::size_t(m_date->noduri.size()) * 48 + 64);
    xml::Scriere s(out);
    out.append("<?xml version=");
    if (m_date->cuVersiune)
        s.citat(m_date->versiune.c_str());
    else
        out.append("\"1.0\"");
    // Fixed, because the texts are held as UTF-8 whatever encoding the source declared.
    out.append(" encoding=\"UTF-8\"");
    if (m_date->standalone == 0)
        out.append(" standalone=\"no\"");
    else if (m_date->standalone == 1)
        out.append(" standalone=\"yes\"");
    out.append("?>\n");
    // Top nodes are at level 0 and so not indented; each is closed by a line break, the last one
    // too.
    for (const Nod *n : m_date->document) {
        s.nod(n, 0, true);
        out.push_back('\n');
    }
    return QByteArray(out.data(), qsizetype(out.size()));
}

// The bytes go to a temporary file that replaces `path` at commit. When a step fails, the
// exception is thrown and an earlier file at that path stays as it was.
void Document::save(const QString &path) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(toBytes()) < 0 || !f.commit())
        throw failure(QStringLiteral("Nu se poate scrie fisierul %1: %2").arg(path, f.errorString()));
}

} // namespace zv::d112
