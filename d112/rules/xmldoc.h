#pragma once

// The declaration document: a light tree of our own. A file or text is parsed by libxml2 and
// turned into it; elements and attributes live in the document's own stores, attributes keep the
// order in which they were first set, their names are the document's own texts (one per name) and
// their values plain UTF-8 bytes. New elements go into the namespace of their parent (the
// template's default namespace); attributes are unqualified. The text written is the one libxml2
// writes for the same tree (its declaration, indentation, quoting and escaping).

#include "textascii.h"

#include <QString>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace zv::d112 {

namespace xml {
struct Nod;
struct Date;
} // namespace xml

/// One element of a document; a plain handle, valid while its document lives and the element
/// has not been removed.
class Element {
public:
    Element() = default;
    explicit Element(xml::Nod *node) : m_node(node) {}

    bool isNull() const { return m_node == nullptr; }
    explicit operator bool() const { return m_node != nullptr; }
    bool operator==(const Element &other) const { return m_node == other.m_node; }

    QString name() const;
    /// Whether the element's name is `name`.
    bool isNamed(const char *name) const;
    /// Appends a new element as the last child.
    Element append(const char *name);
    /// The first child element of that name, or a null element.
    Element firstChild(const char *name) const;
    /// The child elements in document order.
    std::vector<Element> children() const;
    /// Unlinks `child` (it is no longer written nor found).
    void remove(Element child);
    Element parent() const;
    /// Puts the child elements in the order given (every child element, each once).
    void reorder(const std::vector<Element> &order);

    /// Sets the attribute, replacing an existing value in place.
    void set(const char *name, const QString &value);
    /// The same with the value's UTF-8 bytes.
    void set(const char *name, std::string_view utf8);
    void set(const char *name, const char *value);
    void set(const char *name, const TextIntreg &value) { set(name, value.view()); }
    void set(const char *name, qint64 value);
    void set(const char *name, int value) { set(name, qint64(value)); }
    bool has(const char *name) const;
    /// The attribute's text; empty when absent.
    QString attr(const char *name) const;
    std::optional<QString> optionalAttr(const char *name) const;
    /// The attribute's UTF-8 bytes, no copy (valid while the document lives); nothing when it is
    /// absent.
    std::optional<std::string_view> attrUtf8(const char *name) const;
    /// The attribute names in their order.
    std::vector<QString> attributeNames() const;
    /// The names, in their order, of the attributes whose value may start with '-' once the
    /// spaces before it are left out: every one but those whose text shows it does not (a first
    /// character other than a space, an ASCII one, and not '-').
    std::vector<QString> attributeNamesMaybeNegative() const;

private:
    xml::Nod *m_node = nullptr;
};

/// A whole document, owned.
class Document {
public:
    Document();
    ~Document();
    Document(Document &&other) noexcept;
    Document &operator=(Document &&other) noexcept;
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    /// Throws std::runtime_error (Romanian message naming the file) when the file is missing or
    /// not well-formed.
    static Document load(const QString &path);
    static Document parse(const QByteArray &text);

    Element root() const;
    /// The document as UTF-8 text with its declaration, indented.
    QByteArray toBytes() const;
    /// Writes the file; throws std::runtime_error naming the file on failure.
    void save(const QString &path) const;

private:
    std::unique_ptr<xml::Date> m_date;
};

} // namespace zv::d112
