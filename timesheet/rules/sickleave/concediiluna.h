#pragma once

// The month's sick-leave certificates as the summary reads them.

#include <company.h>

#include <QString>

/// The statement of the month's certificates with their employee and section, ordered by
/// section, with the parameters `:luna` and `:anul`.
QString concediiLuniiSql(const zv::core::Company &company);
