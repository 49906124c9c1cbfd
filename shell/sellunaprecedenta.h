#pragma once

// The picker of another period of the current company (the same tax code).

#include <pgconnection.h>

#include <QDialog>

class QTableWidget;

namespace zv::shell {

struct Session;

class TfSelLunaPrecedenta : public QDialog {
    Q_OBJECT
public:
    explicit TfSelLunaPrecedenta(Session &session, QWidget *parent = nullptr);
    /// Set by the caller: true lists the later periods.
    bool luniUlterioare = false;
    QTableWidget *dbg;
    /// The rows listed; after OK the chosen one is `chosen()`.
    zv::db::PgResult qManevra2;
    int chosen() const;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    Session &m_session;
};

} // namespace zv::shell
