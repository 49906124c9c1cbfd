/*
 * Prints one page from an XML layout onto the canvas of a print job. Print collects the datasets,
 * parses the layout again only if its name or bytes changed, and hands the tree to a Walk, which
 * draws the items of the default layout one after another. The walk carries state from item to
 * item: the canvas font and the values of the layout variables, so the order of the items in the
 * file matters. A WalkFailure or other standard exception ends the walk but not the job: the user
 * is told and the page is closed with what was drawn.
 */
#include "dadaduvadav.h"

#include <boundedfile.h>

#include "layoutdocument.h"
#include "layoutformula.h"
#include "pagecanvas.h"

#include <artformula.h>
#include <xmldepth.h>
#include <formulaexception.h>
#include <floatconv.h>
#include <messageboxes.h>

#include <QFile>
#include <QRect>

#include <cmath>
#include <stdexcept>

namespace zv::layoutprint {

namespace {

using zv::formula::TArtFormula;
using zv::formula::TCalcArray;

/// A failure that ends the walk of the layout.
struct WalkFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The readers below all go through here, so a missing attribute ends the walk just as a malformed
// one does. Optional attributes must be tested before they are read.
QString attribute(const LayoutElement &e, const QString &name)
{
    const auto it = e.attributes.constFind(name);
    if (it == e.attributes.cend())
        throw WalkFailure("missing attribute " + name.toStdString());
    return *it;
}

int integerOf(const LayoutElement &e, const QString &name)
{
    bool ok = false;
    const int v = attribute(e, name).trimmed().toInt(&ok, 10);
    if (!ok)
        throw WalkFailure("not an integer: " + name.toStdString());
    return v;
}

double numberOf(const LayoutElement &e, const QString &name)
{
    double v = 0;
    if (!zv::rtl::tryStrToFloat(attribute(e, name).trimmed(), v))
        throw WalkFailure("not a number: " + name.toStdString());
    return v;
}

// Takes "true" and "false" in any letter case, or a number, where anything but 0 is true.
bool booleanOf(const LayoutElement &e, const QString &name)
{
    const QString v = attribute(e, name).trimmed();
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    double x = 0;
    if (zv::rtl::tryStrToFloat(v, x))
        return x != 0;
    throw WalkFailure("not a boolean: " + name.toStdString());
}

// Both alignment attributes are required, but their values are not checked: anything other than
// "stanga" or "centru" aligns right, anything other than "sus" aligns at the bottom.
unsigned flagsOf(const LayoutElement &item)
{
    unsigned flags = TextWordBreak | TextNoPrefix;
    const QString h = attribute(item, QStringLiteral("aliniereorizontala")).toLower();
    flags |= h == QLatin1String("stanga") ? TextLeft : (h == QLatin1String("centru") ? TextCenter : TextRight);
    const QString v = attribute(item, QStringLiteral("aliniereverticala")).toLower();
    flags |= v == QLatin1String("sus") ? TextTop : TextBottom;
    return flags;
}

// One pass over a layout. A new Walk is made for each page, so the layout variables start from 0
// on every page; the datasets and the evaluator are only referenced and must outlive it.
class Walk {
public:
    Walk(PageCanvas &canvas, const QList<LayoutDataset *> &datasets, TArtFormula &evaluator)
        : m_canvas(canvas), m_datasets(datasets), m_evaluator(evaluator)
    {
    }

    void run(const LayoutElement &root)
    {
        // The first child marked `implicit` is the one printed. Without one nothing is drawn, and
        // this is not an error.
        const LayoutElement *layout = nullptr;
        for (const auto &child : root.children) {
            if (child->has(QStringLiteral("implicit")) && booleanOf(*child, QStringLiteral("implicit"))) {
                layout = child.get();
                break;
            }
        }
        if (!layout)
            return;
        for (const auto &group : layout->children)
            for (const auto &item : group->children)
                printItem(*item);
    }

private:
    // The name must match exactly, letter case included; null when there is no such dataset.
    LayoutDataset *dataset(const QString &name) const
    {
        for (LayoutDataset *d : m_datasets)
            if (d->name() == name)
                return d;
        return nullptr;
    }

    void printItem(const LayoutElement &item)
    {
        if (!item.has(QStringLiteral("tip")))
            return;
        const QString tip = item.attributes.value(QStringLiteral("tip")).toLower();
        if (tip != QLatin1String("static") && tip != QLatin1String("repetitiv"))
            return;
        const int x = integerOf(item, QStringLiteral("pozx"));
        const int y = integerOf(item, QStringLiteral("pozy"));
        const int w = integerOf(item, QStringLiteral("lungime"));
        const int h = integerOf(item, QStringLiteral("latime"));
        // Layout units become tenths, `lungime` being the width and `latime` the height: pozx 20
        // with lungime 50 runs from 200 to 700.
        QRect box(QPoint(10 * x, 10 * y), QPoint(10 * (x + w), 10 * (y + h)));

        // Starts from the font now on the canvas, so an item that names no font or size goes on
        // with those of the item before it.
        CanvasFont font = m_canvas.font();
        if (item.present(QStringLiteral("font")))
            font.name = item.attributes.value(QStringLiteral("font"));
        // The fraction is dropped before the sign is set: a size of 10 gives 37.5, so -37.
        if (item.present(QStringLiteral("marimefont")))
            font.height = -int(std::trunc(numberOf(item, QStringLiteral("marimefont")) * 3.75));
        m_canvas.setFont(font);

        if (item.present(QStringLiteral("db")) && item.present(QStringLiteral("campdb"))) {
            LayoutDataset *d = dataset(item.attributes.value(QStringLiteral("db")));
            // An unknown dataset drops the whole item, its text and formula included.
            if (!d)
                return;
            const QString field = item.attributes.value(QStringLiteral("campdb"));
            if (tip == QLatin1String("static")) {
                // A field that cannot be read costs only this field: the message is shown and the
                // walk goes on. In the repeated case below the exception ends the walk.
                try {
                    const unsigned flags = flagsOf(item);
                    draw(box, d->fieldText(field), flags);
                } catch (const std::exception &) {
                    zv::ui::showMessage(QStringLiteral("Campul ") + field + QStringLiteral(" nu exista."));
                }
            } else {
                // One row per record; the caller's record is current again afterwards.
                struct Keep {
                    // Restores the record in its destructor, so also when reading a field throws.
                    // The caller may be stepping through this same dataset, one page per record.
                    LayoutDataset *d;
                    int position;
                    ~Keep() { d->setPosition(position); }
                } keep{d, d->position()};
                for (d->first(); !d->eof(); d->next()) {
                    const unsigned flags = flagsOf(item);
                    draw(box, d->fieldText(field), flags);
                    // Moves down by the item's own height. The box stays moved after the loop, so
                    // a text or formula of the same item lands below the last record.
                    box.translate(0, 10 * h);
                }
            }
        }
        if (item.present(QStringLiteral("text")))
            draw(box, item.attributes.value(QStringLiteral("text")), flagsOf(item));
        if (item.present(QStringLiteral("formula"))) {
            const QString out = formulaOutput(item.attributes.value(QStringLiteral("formula")));
            draw(box, out, flagsOf(item));
        }
    }

    void draw(const QRect &box, const QString &text, unsigned flags) { m_canvas.drawText(box, text, flags); }

    // Computes a formula with the variables left by the earlier ones. It first tries the dataset
    // fields as named values, then as literals written into the text; if that does not compile
    // either, the returned text is an error message, which is printed in the box.
    QString formulaOutput(const QString &formula)
    {
        for (const QString &name : layoutVariableNames(formula)) {
            // A new variable starts at 0. `m_names` and `m_values` grow together, as they are
            // matched by index, and stop at 255 names.
            if (!m_names.contains(name) && m_names.size() < 255) {
                m_names << name;
                m_values.append(zv::formula::numberItem(0));
            }
        }
        // The field values as external values, so that the text and its code stay the same from
        // one record to the next; whatever does not compile so goes the way of the literals,
        // which gives the same result and the same message.
        FormulaWithValues withValues = referencesAsValues(formula, m_datasets);
        // The field names and the layout variables share the limit of 255, so the sum is checked
        // before the two lists are joined.
        if (withValues.usable && withValues.names.size() + m_names.size() <= 255
            && m_evaluator.Test(withValues.text, int(withValues.names.size()), withValues.names)) {
            // Names and values are joined in the same order, fields first, to keep each value at
            // the index of its name.
            QStringList names = withValues.names + m_names;
            TCalcArray values = withValues.values + m_values;
            const QString out = m_evaluator.ComputeStr(withValues.text, int(names.size()), names, values);
            keepVariables();
            return out;
        }
        const QString s = insertReferences(formula, m_datasets);
        if (!m_evaluator.Test(s, 0, {}))
            return QStringLiteral(" Formula << ") + s + QStringLiteral(" >> este grestita !!");
        const QString out = m_evaluator.ComputeStr(s, int(m_names.size()), m_names, m_values);
        keepVariables();
        return out;
    }

    /// The layout variables carry their values over to the next formula.
    void keepVariables()
    {
        // A variable the evaluator cannot give back keeps the value it had.
        for (qsizetype i = 0; i < m_names.size(); ++i) {
            try {
                m_values[i] = m_evaluator.GetVar(m_names.at(i));
            } catch (const zv::formula::FormulaException &) {
            }
        }
    }

    PageCanvas &m_canvas;
    const QList<LayoutDataset *> &m_datasets;
    TArtFormula &m_evaluator;
    QStringList m_names;
    TCalcArray m_values;
};

} // namespace

/// What a series of prints of one layout keeps: the parsed file, with its name and bytes, and
/// the formula component with the compiled formulas.
struct PrintRun {
    // Together with the bytes, the key that decides whether `root` can be used again.
    QString path;
    QByteArray bytes; ///< the file as it was parsed
    std::unique_ptr<LayoutElement> root;
    // Stays when the layout is parsed again, so it lasts as long as the run and not just one page.
    TArtFormula evaluator;
};

void DAdaduvadav::Print()
{
    if (!Job)
        throw std::logic_error("DAdaduvadav::Print without a print job");
    if (ShowPrinterDialog && !Job->choosePrinter())
        return;
    // Asked for anew at every print, because the data module may hand out fresh objects each time,
    // as TdmFluturas does.
    QList<LayoutDataset *> datasets;
    if (DataModule)
        for (LayoutDataset *d : DataModule->readOnlyQueries())
            if (d)
                datasets.append(d);
    // Created at the first print and kept by the printer object; copies of that object made
    // afterwards share it.
    if (!m_run)
        m_run = std::make_shared<PrintRun>();
    PrintRun &run = *m_run;
    // The file is read every time (a few kilobytes) but parsed again only when it changed.
    QByteArray bytes;
    zv::rtl::FileRead file;
    if (!XMLDataFile.isEmpty())
        file = zv::rtl::readBoundedFile(XMLDataFile, zv::rtl::kMaxTextFileBytes);
    const bool readable = !XMLDataFile.isEmpty() && file.ok();
    if (readable)
        bytes = file.bytes;
    if (!readable) {
        // Forgets the old layout, so a file that has disappeared is reported instead of being
        // printed from memory.
        run.root.reset();
    } else if (!run.root || run.path != XMLDataFile || run.bytes != bytes) {
        // A failed parse leaves `root` null, which makes the next print try again even if the file
        // is unchanged.
        run.root = parseLayout(bytes);
        run.path = XMLDataFile;
        run.bytes = run.root ? bytes : QByteArray();
    }
    // Comes before the job begins, so no page is started without a layout. A readable file that
    // does not parse ends here too, with the nesting message if there is one and otherwise the
    // same text as for a missing file.
    if (!run.root) {
        const QString deep = readable ? zv::rtl::xmlNestingError(bytes, XMLDataFile) : QString();
        zv::ui::showMessage(deep.isEmpty() ? QStringLiteral("Nu exista fisierul ") + XMLDataFile : deep);
        return;
    }
    Job->begin(QStringLiteral("Ruzivovuriz"));
    try {
        Walk walk(Job->canvas(), datasets, run.evaluator);
        walk.run(*run.root);
    } catch (const std::exception &) {
        zv::ui::showMessage(QStringLiteral("Documentul nu este tiparit in intregime"));
    }
    // Reached after a failed walk as well, so that each job begun is also ended.
    Job->end();
}

} // namespace zv::layoutprint
