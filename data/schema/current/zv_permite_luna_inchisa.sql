-- zv_permite_luna_inchisa: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0064-luna-inchisa-marca.sql, line 78
-- The mark of the caller's transaction. Who may have it: a user who writes the company's rows
-- (a session of the server's administrator always), for the month opening not the payroll user
-- of utilizatori (closed to it), for the takeover only an administrator.
create or replace function :schema.zv_permite_luna_inchisa(p_motiv text, p_anul integer default null)
returns void language plpgsql security definer set search_path = pg_catalog, pg_temp as $$
declare
    v_super boolean := coalesce((select r.rolsuper from pg_catalog.pg_roles r where r.rolname = session_user), false);
    v_rand record;
    v_luna integer;
begin
    if p_motiv is null or p_motiv not in ('deschidere', 'preluare', 'duplicate', 'salarii_baza', 'fise_fiscale') then
        raise exception 'Motiv necunoscut pentru scrierea unei luni inchise: %.', p_motiv;
    end if;
    if not v_super then
        if pg_catalog.to_regrole('norvalemodificare') is null
           or not pg_catalog.pg_has_role(session_user, 'norvalemodificare', 'member') then
            raise exception 'Nu aveti drepturi pentru a accesa aceasta prelucrare !' using errcode = '42501';
        end if;
        if pg_catalog.to_regclass('public.utilizatori') is not null then
            select coalesce(bool_or(u.administrare), false) as administrare, coalesce(bool_or(u.salarizare), false) as salarizare
              into v_rand from public.utilizatori u where u.nume = session_user;
        else
            select false as administrare, false as salarizare into v_rand;
        end if;
        if (p_motiv = 'deschidere' and v_rand.salarizare)
           or (p_motiv = 'preluare' and not (v_rand.administrare
                                             or (pg_catalog.to_regrole('norvaleadministrare') is not null
                                                 and pg_catalog.pg_has_role(session_user, 'norvaleadministrare', 'member')))) then
            raise exception 'Nu aveti drepturi pentru a accesa aceasta prelucrare !' using errcode = '42501';
        end if;
    end if;
    if pg_catalog.to_regclass('public.scheme_zovirav') is not null
       and pg_catalog.has_table_privilege('public.scheme_zovirav', 'select') then
        select s.anul * 12 + s.luna into v_luna from public.scheme_zovirav s where s.nume = ':schema';
    end if;
    -- the marks of the transactions that have ended
    delete from :schema.zv_luna_inchisa_marci m
     where m.tranzactie <> pg_catalog.pg_current_xact_id()
       and pg_catalog.pg_xact_status(m.tranzactie) is distinct from 'in progress';
    insert into :schema.zv_luna_inchisa_marci (tranzactie, motiv, anul, luna_firmei)
    values (pg_catalog.pg_current_xact_id(), p_motiv, p_anul, v_luna) on conflict do nothing;
end
$$;
