-- The figures of the law that the update script last wrote into a month's payroll parameters,
-- one line per month and column. A column whose value still equals its line (or has no line)
-- was not changed by the clerk, so the script may bring it to the law of the month; a value
-- that differs is the clerk's own and is kept. The defaults of the parameters form and the
-- month opening write the columns afresh and remove the month's lines.

create table if not exists :schema.parametri_lege (
    anul integer not null,
    luna integer not null,
    coloana varchar(40) not null,
    valoare numeric,
    primary key (anul, luna, coloana)
);
