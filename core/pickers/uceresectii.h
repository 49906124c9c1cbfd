#pragma once

#include <QDialog>
#include <QList>

#include <optional>

class CheckList;
class QLabel;

/// The section check-list: every section (`toateSectiile`) or those whose `tip` is not 0.
///
/// On every showing each section's `selectat` is cleared; whenever the form closes (OK or not)
/// the checked sections get `selectat` true. The caller reads either the check marks (item k is
/// the k-th listed section in table order) or `selectat` of `dm->tSectii`.
class TfCereSectii : public QDialog {
    Q_OBJECT
public:
    explicit TfCereSectii(QWidget *parent = nullptr);

    bool toateSectiile = false;
    CheckList *jclb;
    QLabel *Label1;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    bool listed() const;
};

extern TfCereSectii *fCereSectii;

/// Shows `fCereSectii` over the sections whose `tip` is not 0: the checked sections' ids in table
/// order; nullopt on Cancel or without the form.
std::optional<QList<qlonglong>> cereSectiiBifate();
