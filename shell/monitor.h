#pragma once

// Company selection: the list of companies, a new company, deletion, and the opening of one.

#include "dialogs.h"
#include "session.h"
#include "substitution.h"

#include <QList>

class QTableWidget;
class QLabel;

namespace zv::shell {

class TfMonitor : public LookDialog {
    Q_OBJECT
public:
    /// `modules` gives the data modules whose datasets an opening points at the company.
    TfMonitor(Session &session, std::function<QList<DataModule>()> modules, QWidget *parent = nullptr);

    QTableWidget *dbg;
    VextorButton *j1, *j2, *j3, *j4;
    QLabel *JvLabel1;

    /// The rows listed, in `nume` order; the current row is the selected company.
    const QList<CompanyRow> &rows() const { return m_rows; }
    int currentRow() const;
    void setCurrentRow(int row);

    void FormShow();
    void j1Click();
    void j2Click();
    void j3Click();
    void j4Click();

    /// The two questions before a company is deleted, naming it.
    static QString deleteQuestion(const CompanyRow &c);
    static QString deleteConfirmation(const CompanyRow &c);
    /// The warning before a company is opened in a session of a superuser, naming the risk; the
    /// opening goes on only when answered Yes. True for any other session.
    static bool confirmServerAdministrator(zv::db::PgConnection &db);
    static QString superuserWarning(const QString &user);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void reload(qint64 keepId = 0);

    Session &m_session;
    std::function<QList<DataModule>()> m_modules;
    QList<CompanyRow> m_rows;
};

} // namespace zv::shell
