/*
 * Puts functions into ProgramParts that build this folder's windows on demand. They share one
 * Windows object, which remembers a default owner, creates a window at its first request and hands
 * back the same one afterwards. The personnel and nomenclature menus are extended by wrapping the
 * functions already registered for them, so registerContracts has to run after those are in place
 * and after `updateXml` is set. The ProgramParts object is kept by address and must outlive the
 * functions.
 */
#include "contractswiring.h"

#include <tfdda.h>
#include <tfgrila.h>
#include <tfmodulstatefunctii.h>
#include <tfsectiiconventii.h>

#include <forms/payrolleditors.h>
#include <forms/tfoperatiibancadate.h>
#include <forms/tfepersonal.h>
#include <programparts.h>

#include <asteptati.h>
#include <loadbackground.h>
#include <lookdialog.h>
#include <uceresectii.h>
#include <udm.h>
#include <uvextorpreview.h>
#include <textstat.h>
#include <workingfolder.h>

#include <dberror.h>
#include <messageboxes.h>

#include <QDir>
#include <QLabel>
#include <QPointer>

#include <memory>

namespace zv::documents {

namespace {

/// The windows of this folder, each made once.
struct Windows {
    explicit Windows(Tdm &d) : dm(d) {}
    Tdm &dm;
    // Fallback parent for requests that name no owner. QPointer turns null if the widget is
    // destroyed.
    QPointer<QWidget> owner;
    // The windows belong to their Qt parents. When a parent deletes one, its QPointer turns null
    // and the next request builds a new one.
    QPointer<Tfdda> dda;
    QPointer<TfSectiiConventii> sectii;
    QPointer<TfSelSectiiConventii> alegeSectia;
    QPointer<TfGrila> grila;
    QPointer<TfTrepteIerarhice> trepte;
    QPointer<TfModulStateFunctii> state;
    // Not owned. The pickers are looked up in it at each call, so they may be registered after
    // this wiring.
    const zv::core::ProgramParts *parts = nullptr;
    QString updateXml;

    // Returns a function, not a company: the windows ask again each time and get the company of
    // that moment, or none.
    std::function<std::optional<zv::core::Company>()> company() const
    {
        Tdm *d = &dm;
        return [d] { return d->company(); };
    }
    static void warn(const QString &text) { zv::ui::showMessage(text); }
    // The owner passed in wins; without one the remembered owner is used. The first owner seen is
    // remembered if the startup hook has set none, and the result is null when there is neither.
    QWidget *parentFor(QWidget *o)
    {
        if (!owner)
            owner = o;
        return o ? o : owner.data();
    }

    // `o` matters only when the window is created; later calls return the existing window under
    // its first parent.
    TfTrepteIerarhice *trepteIerarhice(QWidget *o)
    {
        if (!trepte)
            trepte = new TfTrepteIerarhice(dm, company(), &Windows::warn, parentFor(o));
        return trepte;
    }
    TfGrila *grilaSalarizare(QWidget *o)
    {
        if (!grila) {
            grila = new TfGrila(dm, company(), &Windows::warn, parentFor(o));
            // The steps window is made only when the grid first asks for a step, and then with the
            // grid as its parent.
            grila->selecteazaTreapta = [this](const QString &t) { return trepteIerarhice(grila)->Selecteaza(t); };
        }
        return grila;
    }
    TfSectiiConventii *sectiiConventii(QWidget *o)
    {
        if (!sectii)
            sectii = new TfSectiiConventii(dm, company(), &Windows::warn, parentFor(o));
        return sectii;
    }
    TfSelSectiiConventii *pickerSectii(QWidget *o)
    {
        if (!alegeSectia)
            alegeSectia = new TfSelSectiiConventii(dm, parentFor(o));
        return alegeSectia;
    }
    Tfdda *contracte(QWidget *o)
    {
        if (dda)
            return dda;
        QWidget *p = parentFor(o);
        DdaServices s;
        s.company = company();
        // Without the shared preview window the report is simply not shown.
        s.arata = [](zv::report::Report &r) {
            if (fVextorPreview)
                fVextorPreview->ArataRaport(&r);
        };
        // An empty result means the dialog was closed without OK, so the caller can tell
        // cancelling from a choice.
        s.alegeSectia = [this, p]() -> std::optional<qlonglong> {
            TfSelSectiiConventii *picker = pickerSectii(p);
            if (picker->exec() != TfSelSectiiConventii::mrOk)
                return std::nullopt;
            return picker->aleasa();
        };
        // With no picker registered the text comes back unchanged, so the field keeps what it had.
        s.selecteazaBanca = [this](const QString &t) {
            return parts && parts->selecteazaBanca ? parts->selecteazaBanca(t) : t;
        };
        s.selecteazaCasa = [this](const QString &t) {
            return parts && parts->selecteazaCasa ? parts->selecteazaCasa(t) : t;
        };
        s.banner = [](const QString &caption) { zv::widgets::showInBanner(caption); };
        s.programFolder = dm.folder();
        // Reads the file again at each call, from the working folder or, when none is set, from
        // the current directory.
        s.textStat = [this] {
            const QString folder = zv::core::workingFolder(dm).isEmpty() ? QDir::currentPath() : zv::core::workingFolder(dm);
            return zv::core::CitesteTextStat(QDir(folder).filePath(QStringLiteral("text_stat.txt")));
        };
        // Asks `dm` at each call, so a changed setting applies to a window that already exists.
        s.ordineServer = [this] { return dm.sortareListe != 0; };
        dda = new Tfdda(dm, std::move(s), p);
        return dda;
    }
    TfModulStateFunctii *stateFunctii(QWidget *o)
    {
        if (state)
            return state;
        StateFunctiiServices s;
        s.company = company();
        s.arata = [](zv::report::Report &r) {
            if (fVextorPreview)
                fVextorPreview->ArataRaport(&r);
        };
        // False both when the dialog is cancelled and when it does not exist.
        s.cereSectii = [] { return fCereSectii && fCereSectii->exec() == QDialog::Accepted; };
        s.updateXml = updateXml;
        s.banner = [](const QString &caption) { zv::widgets::showInBanner(caption); };
        // A database error only leaves the picture empty, so the window can still open; other
        // exceptions pass through.
        s.loadBackground = [this](QLabel *image) {
            try {
                LoadBackground(dm, image);
            } catch (const zv::db::DbError &) {
                image->clear();
            }
        };
        s.asteapta = [](const std::function<void()> &f) {
            // The scope object lives until `f` returns or throws, so waiting ends in both cases.
            zv::controls::WaitScope wait;
            f();
        };
        state = new TfModulStateFunctii(dm, std::move(s), parentFor(o));
        return state;
    }
};

} // namespace

// Call it once the menus and `updateXml` are filled: both are copied here, and later changes to
// them would not reach these windows.
void registerContracts(zv::core::ProgramParts &parts, Tdm &dm)
{
    // Every function below holds a share of this object, which lives as long as one of them does.
    auto w = std::make_shared<Windows>(dm);
    w->parts = &parts;
    w->updateXml = parts.updateXml;
    // The startup owner replaces any remembered earlier and becomes the default parent.
    parts.startupForms.push_back([w](QWidget *owner) { w->owner = owner; });

    // The modules menu opens these by name.
    parts.windows[QStringLiteral("fdda")] = [w](QWidget *owner) -> QWidget * { return w->contracte(owner); };
    parts.windows[QStringLiteral("fSectiiConventii")] = [w](QWidget *owner) -> QWidget * { return w->sectiiConventii(owner); };
    parts.windows[QStringLiteral("fSelSectiiConventii")] = [w](QWidget *owner) -> QWidget * { return w->pickerSectii(owner); };
    parts.windows[QStringLiteral("fGrila")] = [w](QWidget *owner) -> QWidget * { return w->grilaSalarizare(owner); };
    parts.windows[QStringLiteral("fTrepteIerarhice")] = [w](QWidget *owner) -> QWidget * { return w->trepteIerarhice(owner); };

    // The employee record's job lookup under salary types 1 and 2.
    parts.selecteazaGrila = [w](const QString &text) { return w->grilaSalarizare(nullptr)->Selecteaza(text); };

    // "Personal": "Stat functii".
    auto personalMenu = parts.menus[2];
    // The earlier function makes the menu and this one adds an entry. With no earlier function the
    // menu is null, the cast gives null and null is returned; a menu of another class passes
    // through unchanged.
    parts.menus[2] = [w, personalMenu](QWidget *owner) -> QDialog * {
        QDialog *menu = personalMenu ? personalMenu(owner) : nullptr;
        if (auto *p = qobject_cast<zv::personnel::TfEPersonal *>(menu)) {
            // The window is made when the menu is built, not when the entry is chosen, because the
            // entry keeps a plain pointer to it.
            TfModulStateFunctii *state = w->stateFunctii(owner);
            p->open.insert(zv::personnel::MenuTarget::StaffingTables, [state] { state->exec(); });
        }
        return menu;
    };
    // "Operatii banca date": "Grila salarizare".
    auto nomenclatureMenu = parts.menus[4];
    // Wrapped like the personnel menu, but the entry is the window itself instead of a function
    // that opens it.
    parts.menus[4] = [w, nomenclatureMenu](QWidget *owner) -> QDialog * {
        QDialog *menu = nomenclatureMenu ? nomenclatureMenu(owner) : nullptr;
        if (auto *n = qobject_cast<zv::personnel::TfOperatiiBancaDate *>(menu))
            n->forms[zv::personnel::MenuTarget::SalaryGrid] = w->grilaSalarizare(owner);
        return menu;
    };
}

} // namespace zv::documents
