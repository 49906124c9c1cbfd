#pragma once

#include <tqrstagiucotizare.h>

#include <QDialog>

#include <functional>
#include <optional>

class QListWidget;

/// "Luna start stagiu...": the months to start a contribution record from, one to choose.
class TfSelectezaluna : public QDialog {
    Q_OBJECT
public:
    explicit TfSelectezaluna(QWidget *parent = nullptr);
    QListWidget *lb;
};

/// What printing the record needs of the window: the month picker (the index chosen among the
/// items, nothing on Cancel) and the preview.
struct StagiuServices {
    std::function<std::optional<int>(const QStringList &items)> chooseMonth;
    std::function<void(TqrStagiuCotizare &report)> show;
    QString numefirma;
    std::array<QString, 13> monthNames;
};

/// "Listeaza stagiu de cotizare" for the certificate being edited (the current row of
/// `certificate`, stored or not; nothing is posted): an initial certificate's record runs over the
/// employee's stored months; a continuation's from the month before its initial certificate's,
/// or, without a stored one, from the month chosen among the three before the company's month.
/// The stored base never changes. False when the month picker was cancelled (nothing printed).
bool listeazaStagiuCotizare(const zv::core::Company &company, const zv::data::DataSet &certificate,
                            const StagiuServices &services);
