#pragma once

// "Preluari": the import wizard. Eighteen painted buttons pressed by their keys (digits on both
// keyboards; no 'I' and nothing after 'J'), a progress bar under the top band and a label at
// the bottom for the operations that show their progress; Esc closes it. It computes nothing
// itself: each key runs what the program gives it.

#include <meniunumerotat.h>

#include <QChar>

#include <functional>
#include <map>
#include <vector>

class QLabel;
class QProgressBar;

namespace zv::imports {

/// The keys of the wizard in their grid order with their captions.
struct WizardKey {
    char key;
    const char *name;
    const char *caption;
    int row, column;
};
const std::vector<WizardKey> &wizardKeys();

/// The keys whose buttons have no action.
bool wizardKeyWithoutAction(char key);

class TfModulPreluari : public zv::controls::MeniuNumerotat {
    Q_OBJECT
public:
    using Actions = std::map<QChar, std::function<void(QWidget *wizard)>>;

    /// `actions`: what the keys run, by key; a key with an action that has none says that the
    /// operation comes in a later version.
    TfModulPreluari(Actions actions, std::function<void(const QString &)> banner, std::function<void(QLabel *)> loadBackground,
                    std::function<void(const QString &)> message, QWidget *parent = nullptr);

    QProgressBar *pb;
    QLabel *nume;

    zv::controls::VextorButton *button(char key) const;
    void press(const QString &numar) override;

    /// The message of a key whose operation is not in this version.
    static QString laterMessage(const QString &caption);

private:
    Actions m_actions;
    std::function<void(const QString &)> m_message;
};

} // namespace zv::imports
