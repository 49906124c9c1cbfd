#pragma once

#include <lookdialog.h>

class Tdm;
class VextorGrid;

/// The disease-code picker over `dm->tCoduriBoli` (`cod`, `denumire`): `urgente` chooses the list
/// (true: the medical-surgical emergencies, `tip` true; false: the infectious diseases), filtered
/// when the window is shown. Enter in the grid closes it with OK (1), Esc with Cancel (2); the
/// chosen row stays current.
class TfSelCoduriBoli : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    TfSelCoduriBoli(Tdm &dm, QWidget *parent = nullptr);

    bool urgente = false;
    VextorGrid *dbg;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Tdm *m_dm;
};

extern TfSelCoduriBoli *fSelCoduriBoli;
