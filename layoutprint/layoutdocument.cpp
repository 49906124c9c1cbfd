/*
 * Turns layout XML into a tree of elements in one streaming pass, with a stack of open elements
 * deciding where each new one is attached. Loading from a path only adds a size-limited read
 * before the same parse, and every failure comes back as null.
 */
#include "layoutdocument.h"

#include <boundedfile.h>

#include <xmldepth.h>

#include <QFile>
#include <QXmlStreamReader>

namespace zv::layoutprint {

bool LayoutElement::present(const QString &attribute) const
{
    const auto it = attributes.constFind(attribute);
    if (it == attributes.cend())
        return false;
    for (QChar c : *it)
        if (c.unicode() > 32)
            return true;
    return false;
}

std::unique_ptr<LayoutElement> parseLayout(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    std::unique_ptr<LayoutElement> root;
    // Non-owning path from the root to the current element. The pointers survive growth of a
    // children vector, which moves the unique_ptrs and not the elements.
    std::vector<LayoutElement *> open;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            auto element = std::make_unique<LayoutElement>();
            // The element name loses its namespace prefix while attribute keys keep theirs: <a:b
            // c:d="1"> gives name "b" and key "c:d".
            element->name = reader.name().toString();
            for (const QXmlStreamAttribute &a : reader.attributes())
                element->attributes.insert(a.qualifiedName().toString(), a.value().toString());
            // A layout nested deeper than any payslip needs is refused (its tree would take the stack).
            if (open.size() >= std::size_t(zv::rtl::kMaxXmlDepth))
                return nullptr;
            LayoutElement *raw = element.get();
            if (open.empty())
                root = std::move(element);
            else
                open.back()->children.push_back(std::move(element));
            open.push_back(raw);
        } else if (token == QXmlStreamReader::EndElement) {
            open.pop_back();
        }
    }
    // The loop also ends on a syntax error, so a partly built tree is dropped here.
    if (reader.hasError() || !root)
        return nullptr;
    return root;
}

std::unique_ptr<LayoutElement> loadLayoutFile(const QString &path)
{
    const zv::rtl::FileRead file = zv::rtl::readBoundedFile(path, zv::rtl::kMaxTextFileBytes);
    if (!file.ok())
        return nullptr;
    return parseLayout(file.bytes);
}

} // namespace zv::layoutprint
