#pragma once

#include <dataset.h>

#include <QVariant>

namespace zv::reports {

/// Puts a query back as it found it when it leaves scope: its text, its parameters' values and
/// whether it was open (closed when it was closed; reopened on its old parameters otherwise).
/// A failure while putting it back is swallowed: the error that ended the work goes on.
class QueryPastrata {
public:
    explicit QueryPastrata(zv::data::Query &q) : m_q(q), m_sql(q.sql()), m_params(q.params()), m_activ(q.isActive()) {}
    ~QueryPastrata()
    {
        try {
            m_q.close();
            if (m_q.sql() != m_sql)
                m_q.setSql(m_sql);
            for (const zv::data::Param &p : m_params)
                m_q.setParam(p.name(), p.value());
            if (m_activ)
                m_q.open();
        } catch (...) {
        }
    }
    QueryPastrata(const QueryPastrata &) = delete;
    QueryPastrata &operator=(const QueryPastrata &) = delete;

private:
    zv::data::Query &m_q;
    QString m_sql;
    QList<zv::data::Param> m_params;
    bool m_activ;
};

/// Closes a dataset when it leaves scope (a failure while closing is swallowed).
class InchisaLaIesire {
public:
    explicit InchisaLaIesire(zv::data::DataSet &ds) : m_ds(ds) {}
    ~InchisaLaIesire()
    {
        try {
            m_ds.close();
        } catch (...) {
        }
    }
    InchisaLaIesire(const InchisaLaIesire &) = delete;
    InchisaLaIesire &operator=(const InchisaLaIesire &) = delete;

private:
    zv::data::DataSet &m_ds;
};

/// Puts a dataset back on the row it stood on.
class PozitiePastrata {
public:
    explicit PozitiePastrata(zv::data::DataSet &ds) : m_ds(ds), m_bookmark(ds.isActive() ? ds.bookmark() : -1) {}
    ~PozitiePastrata()
    {
        try {
            if (m_bookmark >= 0 && m_ds.isActive())
                m_ds.gotoBookmark(m_bookmark);
        } catch (...) {
        }
    }
    PozitiePastrata(const PozitiePastrata &) = delete;
    PozitiePastrata &operator=(const PozitiePastrata &) = delete;

private:
    zv::data::DataSet &m_ds;
    int m_bookmark;
};

/// Sets a dataset's filter for a while and puts back the filter it found, and whether it was on.
class FiltruPastrat {
public:
    FiltruPastrat(zv::data::DataSet &ds, const QString &filter) : m_ds(ds), m_text(ds.filter()), m_on(ds.filtered())
    {
        m_ds.setFilter(filter);
        m_ds.setFiltered(true);
    }
    ~FiltruPastrat()
    {
        try {
            m_ds.setFiltered(false);
            m_ds.setFilter(m_text);
            m_ds.setFiltered(m_on);
        } catch (...) {
        }
    }
    FiltruPastrat(const FiltruPastrat &) = delete;
    FiltruPastrat &operator=(const FiltruPastrat &) = delete;

private:
    zv::data::DataSet &m_ds;
    QString m_text;
    bool m_on;
};

} // namespace zv::reports
