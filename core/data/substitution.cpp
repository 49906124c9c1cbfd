/*
 * Replaces the schema, year and month placeholders in the texts of components and opens those
 * whose kind and tag call for it. SubstitutionRecord keeps the texts from before the replacement,
 * one list per kind, so that another period can be applied later. substitute() works through a
 * module and fills the record; resubstitute() and restoreOriginals() go by the recorded entries
 * alone. The entries point to the components, which must therefore stay alive until clear().
 */
#include "substitution.h"

#include "company.h"

#include <exception>
#include <stdexcept>

namespace zv::core {

Period companyPeriod(const QString &schemaName, int anul, int luna)
{
    // The schema name is pasted into SQL text and not bound as a parameter, so any other form of
    // name is refused here.
    if (!isCompanySchemaName(schemaName))
        throw std::invalid_argument("not a company schema name: " + schemaName.toStdString());
    // The dot is part of the value because the placeholder `:schema.` includes its own.
    return {schemaName + QLatin1Char('.'), anul, luna};
}

QString substituteText(const QString &text, const Period &period)
{
    // With schema `f1.`, year 2024 and month 3, `:schema.salarizare` becomes `f1.salarizare` and
    // `:luna_curenta` becomes `3`, without a leading zero. The replacement is plain text and also
    // reaches into quoted strings.
    QString out = text;
    out.replace(QLatin1String(":schema."), period.schema);
    out.replace(QLatin1String(":anul_curent"), QString::number(period.anul));
    out.replace(QLatin1String(":luna_curenta"), QString::number(period.luna));
    return out;
}

QString substituteTableName(const QString &name, const Period &period)
{
    QString out = name;
    out.replace(QLatin1String(":schema."), period.schema);
    return out;
}

bool opensAfterSubstitution(ComponentKind kind, int tag)
{
    // The same tag means different things by kind: 0 opens a table and a query but not a read-only
    // query, 1 opens a table and a read-only query, and 2 opens only a read-only query.
    switch (kind) {
    case ComponentKind::Table: return tag != 2;
    case ComponentKind::Query: return tag == 0;
    case ComponentKind::ReadOnlyQuery: return tag != 0;
    case ComponentKind::UpdateSql: return false;
    }
    return false;
}

namespace {

QStringList replaced(ComponentKind kind, const QStringList &texts, const Period &p)
{
    QStringList out;
    for (const QString &t : texts)
        out << (kind == ComponentKind::Table ? substituteTableName(t, p) : substituteText(t, p));
    return out;
}

bool hasText(const QStringList &texts)
{
    // Only the first entry of the list is looked at.
    return !texts.isEmpty() && !texts.first().trimmed().isEmpty();
}

} // namespace

QList<SubstitutionRecord::Entry> &SubstitutionRecord::entriesOf(ComponentKind kind)
{
    switch (kind) {
    case ComponentKind::Table: return originaleTabele;
    case ComponentKind::Query: return originaleQuery;
    case ComponentKind::ReadOnlyQuery: return originaleReadOnly;
    case ComponentKind::UpdateSql: return originaleUpdateSQL;
    }
    return originaleQuery;
}

SubstitutionRecord::Entry *SubstitutionRecord::find(SubstComponent *c)
{
    // Compares pointers, so two components of the same name stay apart here; original() goes by
    // name and gives the first match, tables before queries.
    for (Entry &e : entriesOf(c->kind()))
        if (e.component == c)
            return &e;
    return nullptr;
}

QStringList SubstitutionRecord::original(const QString &componentName) const
{
    for (const QList<Entry> *list : {&originaleTabele, &originaleQuery, &originaleReadOnly, &originaleUpdateSQL})
        for (const Entry &e : *list)
            if (e.component->name() == componentName)
                return e.original;
    return {};
}

void SubstitutionRecord::clear()
{
    originaleTabele.clear();
    originaleQuery.clear();
    originaleReadOnly.clear();
    originaleUpdateSQL.clear();
    originaleSalvate = false;
}

void SubstitutionRecord::substitute(const DataModule &module, const Period &period,
                                    const std::function<void()> &processEvents,
                                    const std::function<void(const QString &, const QString &)> &tableNotOpened)
{
    // Every text first, so that the largest table can be read in the background while the
    // other components open.
    QList<SubstComponent *> opening;
    for (SubstComponent *c : module.components) {
        Entry *entry = find(c);
        if (entry) {
            c->close();
            // A text already substituted has no placeholders left, so the recorded one is put back
            // before the new period is applied.
            c->setTexts(entry->original);
        } else if (!originaleSalvate) {
            // The text must be recorded before setTexts() below replaces it. Once
            // `originaleSalvate` is true, a component without an entry is still substituted but
            // not recorded.
            entriesOf(c->kind()).append({c, c->texts()});
        }
        const ComponentKind kind = c->kind();
        const QStringList texts = replaced(kind, c->texts(), period);
        c->setTexts(texts);
        // A table is listed even without a name; if it then fails to open, this is not reported,
        // as `named` is false below.
        if (opensAfterSubstitution(kind, c->tag()) && (kind == ComponentKind::Table || hasText(texts)))
            opening.append(c);
    }
    QList<SubstComponent *> ahead;
    if (module.readAheadTables || module.readAhead) {
        QList<SubstComponent *> tables;
        for (SubstComponent *c : std::as_const(opening))
            if (c->kind() == ComponentKind::Table && hasText(c->texts()))
                tables.append(c);
        // readAheadTables may start several tables and is preferred; readAhead picks at most one.
        if (!tables.isEmpty() && module.readAheadTables)
            ahead = module.readAheadTables(tables);
        else if (!tables.isEmpty())
            if (SubstComponent *one = module.readAhead(tables))
                ahead.append(one);
    }
    auto open = [&](SubstComponent *c) {
        if (c->kind() == ComponentKind::Table) {
            const bool named = hasText(c->texts());
            // A table that cannot be opened is reported and the work goes on, while a query that
            // fails ends it with a SubstitutionError naming the component.
            try {
                c->open();
            } catch (const std::exception &e) {
                // a table missing on the server stays closed
                if (tableNotOpened && named)
                    tableNotOpened(c->name(), QString::fromUtf8(e.what()));
            } catch (...) {
                if (tableNotOpened && named)
                    tableNotOpened(c->name(), QString());
            }
        } else {
            try {
                c->open();
            } catch (const std::exception &e) {
                throw SubstitutionError{c->name(), QString::fromUtf8(e.what())};
            }
        }
    };
    try {
        // Goes through all components and not just `opening`, so that processEvents runs once for
        // each, opened or not. The tables read ahead wait for the second loop.
        for (SubstComponent *c : module.components) {
            if (!ahead.contains(c) && opening.contains(c))
                open(c);
            if (processEvents)
                processEvents();
        }
        for (SubstComponent *c : module.components)
            if (ahead.contains(c))
                open(c);
    } catch (...) {
        // Reached by any exception, also one from processEvents. Components opened before it stay
        // open.
        for (SubstComponent *c : std::as_const(ahead))
            c->close(); // forgets what it read ahead
        throw;
    }
}

void SubstitutionRecord::restoreOriginals()
{
    for (ComponentKind kind : {ComponentKind::Table, ComponentKind::Query, ComponentKind::ReadOnlyQuery,
                               ComponentKind::UpdateSql})
        for (Entry &e : entriesOf(kind)) {
            // Datasets are closed before their text changes; an update object is never opened, so
            // it has nothing to close. The entries stay, so resubstitute() can follow.
            if (kind != ComponentKind::UpdateSql)
                e.component->close();
            e.component->setTexts(e.original);
        }
}

void SubstitutionRecord::resubstitute(const Period &period, const std::function<void(const QString &)> &report)
{
    for (ComponentKind kind : {ComponentKind::Table, ComponentKind::Query, ComponentKind::ReadOnlyQuery,
                               ComponentKind::UpdateSql})
        for (Entry &e : entriesOf(kind)) {
            SubstComponent *c = e.component;
            if (kind != ComponentKind::UpdateSql)
                c->close();
            // Starts from the recorded text and not the current one, so the result does not depend
            // on the period applied before.
            const QStringList texts = replaced(kind, e.original, period);
            c->setTexts(texts);
            // A dataset without a text (a work table a window names when it needs it) has nothing
            // to reopen, and nothing to tell the clerk about.
            if (!opensAfterSubstitution(kind, c->tag()) || !hasText(texts))
                continue;
            // Unlike in substitute(), a failure of any kind of dataset is only reported, as
            // `name="first text line"`, and the remaining ones are still opened.
            try {
                c->open();
            } catch (...) {
                if (report)
                    report(c->name() + QStringLiteral("=\"") + texts.value(0) + QStringLiteral("\""));
            }
        }
}

} // namespace zv::core
