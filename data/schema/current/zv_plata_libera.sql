-- zv_plata_libera: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0086-deschidere-o-data.sql, line 23
-- Whether the session is the payroll side's (or the server's administrator's): the condition of
-- the triggers zv_plata_paza, evaluated once as each statement starts.
create or replace function :schema.zv_plata_libera() returns boolean language sql immutable as $$
    select pg_catalog.to_regrole('norvalesalarizare') is null
           or pg_catalog.pg_has_role(session_user, 'norvalesalarizare', 'member')
$$;
