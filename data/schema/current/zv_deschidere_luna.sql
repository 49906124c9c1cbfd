-- zv_deschidere_luna: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0079-deschidere-proprietar.sql, line 38
-- The closing month `p_luna`/`p_anul` (as anul * 12 + luna) of the caller's month opening, or a
-- refusal: the transaction holds the mark 'deschidere' of that month (of any month only where the
-- owner does not read the company list, whose mark has none).
create or replace function :schema.zv_deschidere_luna(p_luna integer, p_anul integer) returns integer language plpgsql
security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    v_marca record;
begin
    if not coalesce((select r.rolsuper from pg_catalog.pg_roles r where r.rolname = session_user), false)
       and (pg_catalog.to_regrole('norvalemodificare') is null
            or not pg_catalog.pg_has_role(session_user, 'norvalemodificare', 'member')) then
        raise exception 'Nu aveti drepturi pentru a accesa aceasta prelucrare !' using errcode = '42501';
    end if;
    select m.luna_firmei into v_marca from :schema.zv_luna_inchisa_marci m
     where m.tranzactie = pg_catalog.pg_current_xact_id() and m.motiv = 'deschidere';
    if not found or p_luna is null or p_anul is null or p_luna not between 1 and 12
       or v_marca.luna_firmei <> p_anul * 12 + p_luna then
        raise exception 'Sumele salarizarii lunii noi se scriu numai in deschiderea lunii.' using errcode = '42501';
    end if;
    return p_anul * 12 + p_luna;
end
$$;
