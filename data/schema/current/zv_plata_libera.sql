-- zv_plata_libera: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0075-plata-salarizare.sql, line 30
-- Whether the session is the payroll side's (or the server's administrator's): the triggers'
-- condition, so that the payroll's writes (a month opening's tens of thousands of rows) cost no
-- call of the rule (a plain SQL expression, which the server inlines: no setting of its own).
create or replace function :schema.zv_plata_libera() returns boolean language sql stable as $$
    select pg_catalog.to_regrole('norvalesalarizare') is null
           or pg_catalog.pg_has_role(session_user, 'norvalesalarizare', 'member')
$$;
