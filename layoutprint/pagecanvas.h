#pragma once

#include <QList>
#include <QRect>
#include <QString>

namespace zv::layoutprint {

/// How a text is placed in its box (the values of the Windows DrawText flags the layouts were
/// made for).
enum TextFlag : unsigned {
    TextLeft = 0x0, TextCenter = 0x1, TextRight = 0x2,
    TextTop = 0x0, TextBottom = 0x8,
    TextWordBreak = 0x10, TextNoPrefix = 0x800,
};

/// A typeface and a character height in tenths of a millimetre; a negative height asks for the
/// character height without the internal leading, as the layouts write it.
struct CanvasFont {
    QString name;
    int height = 0;
    bool operator==(const CanvasFont &) const = default;
};

/// One page to draw on, in tenths of a millimetre from the top-left corner of the printable area,
/// y growing downwards. Text is broken between words to fit the box's width, starts at its top,
/// is clipped to the box and has no background.
class PageCanvas {
public:
    virtual ~PageCanvas() = default;
    virtual CanvasFont font() const = 0;
    virtual void setFont(const CanvasFont &font) = 0;
    virtual void drawText(const QRect &box, const QString &text, unsigned flags) = 0;
};

/// A print job of one page. `begin` and `end` raise std::exception when the job cannot start or end.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    /// Lets the user choose the printer; false when the user cancels.
    virtual bool choosePrinter() { return true; }
    virtual void begin(const QString &title) = 0;
    virtual PageCanvas &canvas() = 0;
    virtual void end() = 0;
};

/// Records what a print draws (tests, checks without a printer).
class RecordingPrintJob : public PrintJob, public PageCanvas {
public:
    struct Drawn {
        QRect box;
        QString text;
        unsigned flags = 0;
        CanvasFont font;
    };
    struct Page {
        QString title;
        QList<Drawn> texts;
        bool ended = false;
    };

    bool choosePrinter() override { ++dialogs; return dialogAnswer; }
    void begin(const QString &title) override { pages.append({title, {}, false}); }
    PageCanvas &canvas() override { return *this; }
    void end() override { if (!pages.isEmpty()) pages.last().ended = true; }

    CanvasFont font() const override { return m_font; }
    void setFont(const CanvasFont &font) override { m_font = font; }
    void drawText(const QRect &box, const QString &text, unsigned flags) override
    {
        if (!pages.isEmpty())
            pages.last().texts.append({box, text, flags, m_font});
    }

    /// The texts of the last page.
    QStringList texts() const
    {
        QStringList out;
        if (!pages.isEmpty())
            for (const Drawn &d : pages.last().texts)
                out << d.text;
        return out;
    }

    QList<Page> pages;
    int dialogs = 0;
    bool dialogAnswer = true;

private:
    CanvasFont m_font{QStringLiteral("Arial"), -30};
};

} // namespace zv::layoutprint
