#pragma once

// The rich-text window: a filled document retouched before it prints.

#include <lookdialog.h>

class QPushButton;
class QTextEdit;

namespace zv::documents {

/// Fills the screen's work area: the editor over the window, "&De acord" and "Re&nunta" below.
class TfFisa : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    explicit TfFisa(QWidget *parent = nullptr);

    QTextEdit *fisa;
    QPushButton *JvXPButton1, *JvXPButton2;

    /// Loads the RTF file at `path`, shows the window modally and, on "&De acord", writes the
    /// edited text back over the file. True when the user accepted. DocumentError (naming the
    /// file) when the file cannot be read or written back.
    bool editeaza(const QString &path);

    void JvXPButton1Click() { done(mrOk); }
    void JvXPButton2Click() { done(mrCancel); }

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace zv::documents
