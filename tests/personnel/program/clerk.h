#pragma once

// A clerk of the running program: the main data module on a connection of its own, on the
// company of January 2011, with the personnel events attached and no form in front.
//
// The program keeps one clerk per process (the data modules and the company opening's
// substitution record are the process's own), so two clerks at once are two processes
// (clerkprocess.cpp), never two threads.

#include "../core/data/companyschema.h"

#include <personnelevents.h>

#include <udm.h>

#include <dataset.h>
#include <pgconnection.h>

#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>
#include <stdexcept>

namespace zv::test {

class Clerk {
public:
    explicit Clerk(const zv::db::ConnectionSettings &settings)
    {
        dm = std::make_unique<Tdm>(dir.path());
        if (!dm->db.open(settings))
            throw std::runtime_error("no connection");
        dm->schema = QStringLiteral("zovirav0001.");
        dm->anul = 2011;
        dm->luna = 1;
        substituteAndOpen(dm->substitution, {dm.get()}, QStringLiteral("zovirav0001"), 2011, 1);
        events = std::make_unique<zv::personnel::PersonnelEvents>(*dm, [this] { return dm->company(); }, forms,
                                                                  dm->formHooks);
        events->attach();
    }
    ~Clerk()
    {
        events.reset();
        dm.reset();
    }
    Clerk(const Clerk &) = delete;
    Clerk &operator=(const Clerk &) = delete;

    zv::data::Table &personal() { return dm->tPersonal; }

    // Adds an employee through the record's dataset, as the forms do; returns his key.
    qlonglong add(qlonglong section, const QString &nume, const QVariantMap &values = {})
    {
        personal().append();
        personal()["idsectie"].setValue(section);
        personal()["nume"].setValue(nume);
        for (auto it = values.begin(); it != values.end(); ++it)
            personal()[it.key()].setValue(it.value());
        personal().post();
        return personal()["id"].asLargeInt();
    }

    QTemporaryDir dir;
    zv::personnel::FormContext forms;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<zv::personnel::PersonnelEvents> events;
};

} // namespace zv::test
