-- zv_transfer_sectie_plata: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0075-plata-salarizare.sql, line 147
-- A section transfer: the pay sheet's results of the employee's pay row of the month are zeroed
-- (the payroll computes them again in the new section), for every user who writes the rows.
create or replace function :schema.zv_transfer_sectie_plata(p_idpers bigint, p_luna integer,
                                                            p_anul integer)
returns void language plpgsql security definer set search_path = pg_catalog, pg_temp as $$
begin
    if not coalesce((select r.rolsuper from pg_catalog.pg_roles r where r.rolname = session_user), false)
       and (pg_catalog.to_regrole('norvalemodificare') is null
            or not pg_catalog.pg_has_role(session_user, 'norvalemodificare', 'member')) then
        raise exception 'Nu aveti drepturi pentru a accesa aceasta prelucrare !' using errcode = '42501';
    end if;
    update :schema.salarizare set salbaza = 0, salbazalucrat = 0, salbrut = 0, tb = 0, salnet = 0, venitnet = 0,
           deducere = 0, venitdebaza = 0, impozit = 0, altededuceri = 0
     where idpers = p_idpers and luna = p_luna and anul = p_anul;
end
$$;
