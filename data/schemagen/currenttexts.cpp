#include "currenttexts.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QRegularExpression>

namespace zv::schema {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// One top-level statement of a step: from just after the previous ';' to its own ';'.
struct Statement {
    int begin = 0;
    int end = 0;     // one past the ';' (or the end of the text)
    QString blanked; // the statement with comments, quoted strings and dollar-quoted bodies as spaces
};

// Splits a step into its statements, as psql does: a ';' inside a comment, a quoted string, a
// quoted name or a dollar-quoted body ends none.
QList<Statement> statements(const QString &sql)
{
    QList<Statement> out;
    QString blanked = sql;
    const int n = int(sql.size());
    auto blank = [&](int from, int to) {
        for (int k = from; k < to && k < n; ++k)
            if (blanked[k] != QLatin1Char('\n'))
                blanked[k] = QLatin1Char(' ');
    };
    int begin = 0;
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            int e = int(sql.indexOf(QLatin1Char('\n'), i));
            e = e < 0 ? n : e;
            blank(i, e);
            i = e;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            int depth = 1, k = i + 2;
            while (k < n && depth > 0) {
                if (sql[k] == QLatin1Char('/') && k + 1 < n && sql[k + 1] == QLatin1Char('*')) { ++depth; k += 2; }
                else if (sql[k] == QLatin1Char('*') && k + 1 < n && sql[k + 1] == QLatin1Char('/')) { --depth; k += 2; }
                else ++k;
            }
            blank(i, k);
            i = k;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const bool escapes = c == QLatin1Char('\'') && i > 0 && (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e'))
                                 && (i < 2 || !isWordChar(sql[i - 2]));
            int k = i + 1;
            while (k < n) {
                if (escapes && sql[k] == QLatin1Char('\\')) { k += 2; continue; }
                if (sql[k] == c) {
                    if (k + 1 < n && sql[k + 1] == c) { k += 2; continue; }
                    break;
                }
                ++k;
            }
            blank(i, k + 1);
            i = k + 1;
        } else if (c == QLatin1Char('$') && (i == 0 || !isWordChar(sql[i - 1]))
                   && (next == QLatin1Char('$') || next.isLetter() || next == QLatin1Char('_'))) {
            int k = i + 1;
            while (k < n && isWordChar(sql[k]))
                ++k;
            if (k < n && sql[k] == QLatin1Char('$')) {
                const QString tag = sql.mid(i, k - i + 1);
                int e = int(sql.indexOf(tag, k + 1));
                e = e < 0 ? n : e + int(tag.size());
                blank(i, e);
                i = e;
            } else {
                i = k;
            }
        } else if (c == QLatin1Char(';')) {
            out.append({begin, i + 1, blanked.mid(begin, i + 1 - begin)});
            begin = i + 1;
            ++i;
        } else {
            ++i;
        }
    }
    if (!blanked.mid(begin).trimmed().isEmpty())
        out.append({begin, n, blanked.mid(begin)});
    return out;
}

// Splits at the commas outside parentheses and brackets.
QStringList topLevelItems(const QString &text)
{
    QStringList items;
    int depth = 0, from = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('(') || c == QLatin1Char('[')) ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char(']')) --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            items.append(text.mid(from, i - from));
            from = i + 1;
        }
    }
    items.append(text.mid(from));
    return items;
}

// The index just past the parenthesis that closes the one at `open`.
int closingParenthesis(const QString &text, int open)
{
    int depth = 0;
    for (int i = open; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('(')) ++depth;
        else if (text[i] == QLatin1Char(')') && --depth == 0)
            return i + 1;
    }
    return int(text.size());
}

QString key(Definition::Kind kind, const QString &name, const QString &identity)
{
    return QString::number(int(kind)) + QLatin1Char('|') + name + QLatin1Char('|') + identity;
}

class Tracker {
public:
    void define(Definition d)
    {
        const QString k = key(d.kind, d.name, d.identity);
        drop(k);
        index_.insert(k, int(defs_.size()));
        defs_.append(std::move(d));
    }
    bool drop(const QString &k)
    {
        const auto it = index_.constFind(k);
        if (it == index_.constEnd())
            return false;
        defs_[*it].name.clear(); // left out of the result
        index_.erase(it);
        return true;
    }
    // Drops every definition matching `match`; returns how many went.
    template <typename Match>
    int dropWhere(Match match)
    {
        int dropped = 0;
        for (const Definition &d : std::as_const(defs_))
            if (!d.name.isEmpty() && match(d) && drop(key(d.kind, d.name, d.identity)))
                ++dropped;
        return dropped;
    }
    QList<Definition> result() const
    {
        QList<Definition> out;
        for (const Definition &d : defs_)
            if (!d.name.isEmpty())
                out.append(d);
        return out;
    }

private:
    QList<Definition> defs_;
    QHash<QString, int> index_;
};

const QRegularExpression::PatternOptions kOptions =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

} // namespace

QString argumentTypes(const QString &arguments)
{
    static const QRegularExpression defaults(QStringLiteral("\\s(default\\s|=).*$"), kOptions);
    static const QRegularExpression modifiers(QStringLiteral("\\s*\\([^)]*\\)"));
    static const QRegularExpression bracket(QStringLiteral("\\s+\\["));
    static const QStringList twoWordTypes = {QStringLiteral("double"), QStringLiteral("character"),
                                             QStringLiteral("bit"), QStringLiteral("timestamp"),
                                             QStringLiteral("time"), QStringLiteral("national")};
    static const QHash<QString, QString> aliases = {
        {QStringLiteral("int"), QStringLiteral("integer")},   {QStringLiteral("int4"), QStringLiteral("integer")},
        {QStringLiteral("int8"), QStringLiteral("bigint")},   {QStringLiteral("int2"), QStringLiteral("smallint")},
        {QStringLiteral("bool"), QStringLiteral("boolean")},  {QStringLiteral("decimal"), QStringLiteral("numeric")},
        {QStringLiteral("varchar"), QStringLiteral("character varying")},
        {QStringLiteral("float8"), QStringLiteral("double precision")},
        {QStringLiteral("float4"), QStringLiteral("real")},   {QStringLiteral("char"), QStringLiteral("character")},
        {QStringLiteral("timestamptz"), QStringLiteral("timestamp with time zone")}};
    QStringList types;
    for (QString item : topLevelItems(arguments)) {
        item = item.simplified().toLower();
        item.remove(defaults);
        item.remove(modifiers);
        item.replace(bracket, QStringLiteral("["));
        if (item.isEmpty())
            continue;
        QStringList words = item.split(QLatin1Char(' '));
        const QString mode = words.first();
        if (mode == QLatin1String("out"))
            continue; // not part of the function's identity
        if (mode == QLatin1String("in") || mode == QLatin1String("inout") || mode == QLatin1String("variadic"))
            words.removeFirst();
        if (words.size() >= 2 && !twoWordTypes.contains(words.first()))
            words.removeFirst(); // the argument's name
        QString type = words.join(QLatin1Char(' '));
        const int arrayAt = int(type.indexOf(QLatin1Char('[')));
        const QString base = arrayAt < 0 ? type : type.left(arrayAt);
        type = aliases.value(base, base) + (arrayAt < 0 ? QString() : type.mid(arrayAt));
        types.append(type);
    }
    return types.join(QStringLiteral(", "));
}

CurrentTexts currentTexts(const QList<StepText> &steps)
{
    static const QRegularExpression function(
        QStringLiteral("^create\\s+(?:or\\s+replace\\s+)?function\\s+(?::schema\\.)?(\\w+)\\s*\\("), kOptions);
    static const QRegularExpression view(
        QStringLiteral("^create\\s+(?:or\\s+replace\\s+)?(?:recursive\\s+)?(?:materialized\\s+)?view\\s+(?::schema\\.)?(\\w+)"),
        kOptions);
    static const QRegularExpression trigger(
        QStringLiteral("^create\\s+(?:or\\s+replace\\s+)?(?:constraint\\s+)?trigger\\s+(\\w+)\\s.*?\\son\\s+(?::schema\\.)?(\\w+)"),
        kOptions);
    static const QRegularExpression dropFunction(QStringLiteral("^drop\\s+function\\s+(if\\s+exists\\s+)?(.*?)\\s*;?$"), kOptions);
    static const QRegularExpression dropView(
        QStringLiteral("^drop\\s+(?:materialized\\s+)?view\\s+(if\\s+exists\\s+)?(.*?)\\s*;?$"), kOptions);
    static const QRegularExpression dropTrigger(
        QStringLiteral("^drop\\s+trigger\\s+(if\\s+exists\\s+)?(\\w+)\\s+on\\s+(?::schema\\.)?(\\w+)"), kOptions);
    static const QRegularExpression dropTable(QStringLiteral("^drop\\s+table\\s+(if\\s+exists\\s+)?(.*?)\\s*;?$"), kOptions);
    static const QRegularExpression doBlock(QStringLiteral("^do\\b"), kOptions);
    static const QRegularExpression blockTrigger(
        QStringLiteral("create\\s+(?:or\\s+replace\\s+)?(?:constraint\\s+)?trigger\\s+(\\w+)"), kOptions);
    static const QRegularExpression blockDropTrigger(
        QStringLiteral("drop\\s+trigger\\s+(?:if\\s+exists\\s+)?(\\w+)\\s+on\\b"), kOptions);
    static const QRegularExpression droppedName(QStringLiteral("^(?::schema\\.)?(\\w+)\\s*(\\(.*\\))?$"), kOptions);
    static const QRegularExpression dropOptions(QStringLiteral("\\s+(cascade|restrict)$"), kOptions);

    Tracker tracker;
    CurrentTexts result;
    for (const StepText &step : steps) {
        for (const Statement &s : statements(step.sql)) {
            int head = 0;
            while (head < s.blanked.size() && s.blanked[head].isSpace())
                ++head;
            const QString blanked = s.blanked.mid(head);
            if (blanked.isEmpty())
                continue;
            const int start = s.begin + head;
            // the comment lines right above the statement belong to it
            int from = start;
            const QString before = step.sql.mid(s.begin, start - s.begin);
            QStringList lines = before.split(QLatin1Char('\n'));
            lines.removeLast(); // the statement's own line, up to its first word
            int kept = 0;
            for (int k = int(lines.size()) - 1; k >= 0 && lines[k].trimmed().startsWith(QLatin1String("--")); --k)
                kept += int(lines[k].size()) + 1;
            if (kept > 0)
                from = int(step.sql.lastIndexOf(QLatin1Char('\n'), start - 1)) + 1 - kept;
            Definition d;
            d.step = step.file;
            d.line = int(step.sql.left(start).count(QLatin1Char('\n'))) + 1;
            d.text = step.sql.mid(from, s.end - from);
            auto error = [&](const QString &what) {
                result.errors.append(QStringLiteral("%1:%2: %3").arg(step.file).arg(d.line).arg(what));
            };

            if (const auto m = function.match(blanked); m.hasMatch()) {
                const int open = int(m.capturedEnd(0)) - 1;
                const int close = closingParenthesis(blanked, open);
                d.kind = Definition::Function;
                d.name = m.captured(1).toLower();
                d.identity = argumentTypes(blanked.mid(open + 1, close - open - 2));
                tracker.define(d);
            } else if (const auto m = view.match(blanked); m.hasMatch()) {
                d.kind = Definition::View;
                d.name = m.captured(1).toLower();
                tracker.define(d);
            } else if (const auto m = trigger.match(blanked); m.hasMatch()) {
                d.kind = Definition::Trigger;
                d.name = m.captured(1).toLower();
                d.identity = m.captured(2).toLower();
                tracker.define(d);
            } else if (const auto m = dropFunction.match(blanked); m.hasMatch()) {
                const bool ifExists = m.capturedLength(1) > 0;
                for (QString item : topLevelItems(QString(m.captured(2)).remove(dropOptions))) {
                    const auto n = droppedName.match(item.simplified());
                    if (!n.hasMatch()) {
                        error(QStringLiteral("cannot read the dropped function %1").arg(item.simplified()));
                        continue;
                    }
                    const QString name = n.captured(1).toLower();
                    int dropped = 0;
                    if (n.capturedLength(2) > 0) {
                        const QString args = n.captured(2).mid(1, n.capturedLength(2) - 2);
                        dropped = tracker.drop(key(Definition::Function, name, argumentTypes(args))) ? 1 : 0;
                    } else {
                        dropped = tracker.dropWhere([&](const Definition &o) {
                            return o.kind == Definition::Function && o.name == name;
                        });
                    }
                    if (dropped == 0 && !ifExists)
                        error(QStringLiteral("drops the function %1, which no earlier step defines").arg(item.simplified()));
                }
            } else if (const auto m = dropView.match(blanked); m.hasMatch()) {
                const bool ifExists = m.capturedLength(1) > 0;
                for (QString item : topLevelItems(QString(m.captured(2)).remove(dropOptions))) {
                    const auto n = droppedName.match(item.simplified());
                    const QString name = n.hasMatch() ? n.captured(1).toLower() : item.simplified();
                    if (!tracker.drop(key(Definition::View, name, QString())) && !ifExists)
                        error(QStringLiteral("drops the view %1, which no earlier step defines").arg(name));
                }
            } else if (const auto m = dropTrigger.match(blanked); m.hasMatch()) {
                const QString name = m.captured(2).toLower(), table = m.captured(3).toLower();
                const int dropped = tracker.dropWhere([&](const Definition &o) {
                    return o.kind == Definition::Trigger && o.name == name && (o.identity == table || o.identity == QLatin1String("*"));
                });
                if (dropped == 0 && m.capturedLength(1) == 0)
                    error(QStringLiteral("drops the trigger %1 on %2, which no earlier step defines").arg(name, table));
            } else if (const auto m = dropTable.match(blanked); m.hasMatch()) {
                for (QString item : topLevelItems(QString(m.captured(2)).remove(dropOptions))) {
                    const auto n = droppedName.match(item.simplified());
                    const QString table = n.hasMatch() ? n.captured(1).toLower() : item.simplified();
                    tracker.dropWhere([&](const Definition &o) { return o.kind == Definition::Trigger && o.identity == table; });
                }
            } else if (doBlock.match(blanked).hasMatch()) {
                // a block that puts a trigger on many tables is that trigger's definition; one
                // that takes a trigger off them drops it (before what the block puts on)
                const QString block = step.sql.mid(s.begin, s.end - s.begin);
                auto drops = blockDropTrigger.globalMatch(block);
                while (drops.hasNext()) {
                    const QString name = drops.next().captured(1).toLower();
                    tracker.dropWhere([&](const Definition &o) { return o.kind == Definition::Trigger && o.name == name; });
                }
                auto it = blockTrigger.globalMatch(block);
                QStringList names;
                while (it.hasNext()) {
                    const QString name = it.next().captured(1).toLower();
                    if (!names.contains(name))
                        names.append(name);
                }
                for (const QString &name : std::as_const(names)) {
                    tracker.dropWhere([&](const Definition &o) { return o.kind == Definition::Trigger && o.name == name; });
                    Definition t = d;
                    t.kind = Definition::Trigger;
                    t.name = name;
                    t.identity = QStringLiteral("*");
                    tracker.define(t);
                }
            }
        }
    }
    result.definitions = tracker.result();
    return result;
}

QMap<QString, QByteArray> CurrentTexts::files() const
{
    QMap<QString, QList<const Definition *>> byName;
    for (const Definition &d : definitions)
        byName[d.name].append(&d);
    QMap<QString, QByteArray> out;
    for (auto it = byName.begin(); it != byName.end(); ++it) {
        QList<const Definition *> defs = it.value();
        std::stable_sort(defs.begin(), defs.end(), [](const Definition *a, const Definition *b) { return a->kind < b->kind; });
        QString text = QStringLiteral("-- %1: the company schema's text after the last step of data/schema, written by\n"
                                      "-- schemagen; do not edit. Read it here; change it in a new step.\n")
                           .arg(it.key());
        for (const Definition *d : std::as_const(defs)) {
            text += QStringLiteral("\n-- step %1, line %2\n").arg(d->step).arg(d->line);
            text += d->text;
            text += QLatin1Char('\n');
        }
        out.insert(it.key() + QStringLiteral(".sql"), text.toUtf8());
    }
    return out;
}

QList<StepText> readSteps(const QString &folder)
{
    static const QRegularExpression name(QStringLiteral("^\\d{4}\\.\\d{4}-[A-Za-z0-9_.-]+\\.sql$"));
    QList<StepText> steps;
    const QDir dir(folder);
    for (const QString &file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        if (!name.match(file).hasMatch())
            continue;
        QFile f(dir.filePath(file));
        if (f.open(QIODevice::ReadOnly))
            steps.append({file, QString::fromUtf8(f.readAll())});
    }
    return steps;
}

QStringList differences(const QMap<QString, QByteArray> &files, const QString &folder)
{
    QStringList out;
    const QDir dir(folder);
    for (auto it = files.begin(); it != files.end(); ++it) {
        QFile f(dir.filePath(it.key()));
        if (!f.open(QIODevice::ReadOnly))
            out.append(QStringLiteral("missing: %1").arg(it.key()));
        else if (f.readAll() != it.value())
            out.append(QStringLiteral("out of date: %1").arg(it.key()));
    }
    for (const QString &file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        if (!files.contains(file))
            out.append(QStringLiteral("left over: %1").arg(file));
    return out;
}

bool writeFolder(const QMap<QString, QByteArray> &files, const QString &folder, QString *error)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        *error = QStringLiteral("cannot make %1").arg(folder);
        return false;
    }
    for (const QString &file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files))
        if (!files.contains(file) && !dir.remove(file)) {
            *error = QStringLiteral("cannot remove %1").arg(dir.filePath(file));
            return false;
        }
    for (auto it = files.begin(); it != files.end(); ++it) {
        QFile old(dir.filePath(it.key()));
        if (old.open(QIODevice::ReadOnly) && old.readAll() == it.value())
            continue; // unchanged: keep the timestamp
        old.close();
        QSaveFile f(dir.filePath(it.key()));
        if (!f.open(QIODevice::WriteOnly) || f.write(it.value()) != it.value().size() || !f.commit()) {
            *error = QStringLiteral("cannot write %1").arg(dir.filePath(it.key()));
            return false;
        }
    }
    return true;
}

} // namespace zv::schema
