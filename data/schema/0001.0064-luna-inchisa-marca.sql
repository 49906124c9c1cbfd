-- A closed month stays closed for every table of the month: every table of the company with the
-- columns `luna` and `anul` (pay rows, bonuses, deductions, certificates, attendance, the month's
-- parameters, the card amounts, ...) refuses a row of a month before the company's month
-- (public.scheme_zovirav) to be inserted, changed or deleted, with SQLSTATE ZV001. Left out is
-- `rectificari`, whose month is the earlier month a later month's correction declares.
--
-- The rule is lifted only for a transaction that the owner's function zv_permite_luna_inchisa
-- has marked (a row of zv_luna_inchisa_marci under the transaction's id, which only the owner of
-- the company writes), and only as far as its reason reaches:
--   'deschidere'    the month opening: every closed month; at its commit the company must have
--                   left the month it had when the mark was given, else the commit is refused;
--   'preluare'      the takeover of an older program's history, for an administrator: every
--                   closed month;
--   'duplicate'     the data repair: deletions of pay rows;
--   'salarii_baza'  the rebuild of base salaries over chosen months: changes of `salbaza` alone
--                   on pay rows;
--   'fise_fiscale'  the corrections of the annual tax sheets: the rows of the year given, or of
--                   every year when none is given.
-- No setting of a user's session lifts it; a session of the server's administrator (who may
-- switch any trigger off) may still, with the setting zovirav.luna_inchisa_permisa = 'da'.
-- Still allowed as before: the deletion of the rows of an employee who is being deleted (his
-- personnel row gone first) and the correction marks of a certificate (`rectificare`, `tipm`).
--
-- The company's month is read for each row, and the first write of a transaction takes a share
-- lock of the company's row of the company list (kept in the transaction's setting
-- zovirav.firma_blocata_<schema>), which the month opening (and a company upgrade's step) holds
-- for update from its start to its commit: a save meanwhile is refused at once with ZV002.

create table if not exists :schema.zv_luna_inchisa_marci (
    tranzactie xid8 not null,
    motiv text not null,
    anul integer,
    luna_firmei integer,
    primary key (tranzactie, motiv));

-- Only the owner of the table (the company's, through its function) or the server's administrator
-- writes a mark, whatever the grants of the table.
create or replace function :schema.zv_luna_inchisa_marci_paza() returns trigger language plpgsql
set search_path = pg_catalog, pg_temp as $$
begin
    if not exists (select from pg_catalog.pg_class c join pg_catalog.pg_roles r on r.oid = c.relowner
                   where c.oid = tg_relid and r.rolname = current_user)
       and not coalesce((select r.rolsuper from pg_catalog.pg_roles r where r.rolname = current_user), false) then
        raise exception 'Semnul lunii inchise se da numai prin functia proprietarului firmei.' using errcode = '42501';
    end if;
    return case when tg_op = 'DELETE' then old else new end;
end
$$;
drop trigger if exists zv_luna_inchisa_marci_paza on :schema.zv_luna_inchisa_marci;
create trigger zv_luna_inchisa_marci_paza before insert or update or delete on :schema.zv_luna_inchisa_marci
    for each row execute function :schema.zv_luna_inchisa_marci_paza();

-- At the commit of a month opening's transaction: the company has left the month it was in.
create or replace function :schema.zv_luna_inchisa_marci_verifica() returns trigger language plpgsql
security definer set search_path = pg_catalog, pg_temp as $$
declare
    v_luna integer;
begin
    if new.motiv <> 'deschidere' or pg_catalog.to_regclass('public.scheme_zovirav') is null
       or not pg_catalog.has_table_privilege('public.scheme_zovirav', 'select') then
        return null;
    end if;
    select s.anul * 12 + s.luna into v_luna from public.scheme_zovirav s where s.nume = tg_table_schema;
    if v_luna is not null and v_luna <= new.luna_firmei then
        raise exception 'Deschiderea lunii nu a mutat firma in luna urmatoare: lunile inchise raman inchise.'
            using errcode = 'ZV001';
    end if;
    return null;
end
$$;
drop trigger if exists zv_luna_inchisa_marci_verifica on :schema.zv_luna_inchisa_marci;
create constraint trigger zv_luna_inchisa_marci_verifica after insert on :schema.zv_luna_inchisa_marci
    deferrable initially deferred for each row execute function :schema.zv_luna_inchisa_marci_verifica();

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

create or replace function :schema.zv_luna_deschisa() returns trigger language plpgsql as $$
declare
    v_rand record := case when tg_op = 'DELETE' then old else new end;
    v_luna pg_catalog.int4;
    v_cheie constant pg_catalog.text := 'zovirav.firma_blocata_' || tg_table_schema;
begin
    if pg_catalog.current_setting('zovirav.luna_inchisa_permisa', true) = 'da'
       and coalesce((select r.rolsuper from pg_catalog.pg_roles r where r.rolname = session_user), false) then
        return v_rand;
    end if;
    if pg_catalog.to_regclass('public.scheme_zovirav') is null then
        return v_rand;
    end if;
    if coalesce(pg_catalog.current_setting(v_cheie, true), '') <> 'da' then
        begin
            perform from public.scheme_zovirav s where s.nume = tg_table_schema for share nowait;
        exception when lock_not_available then
            raise exception using errcode = 'ZV002', message = 'Firma este ocupata chiar acum de pe alt post de '
                || 'lucru (deschiderea lunii sau actualizarea firmei); salvati din nou dupa ce aceasta se termina.';
        end;
        perform pg_catalog.set_config(v_cheie, 'da', true);
    end if;
    select s.anul * 12 + s.luna into v_luna from public.scheme_zovirav s where s.nume = tg_table_schema;
    if v_luna is null then
        return v_rand;
    end if;
    if not ((tg_op <> 'INSERT' and old.anul * 12 + old.luna < v_luna)
            or (tg_op <> 'DELETE' and new.anul * 12 + new.luna < v_luna)) then
        return v_rand;
    end if;
    if tg_op = 'DELETE' and pg_catalog.to_jsonb(old) ? 'idpers'
       and not exists (select 1 from :schema.personal p where p.id = (pg_catalog.to_jsonb(old) ->> 'idpers')::pg_catalog.int8) then
        return old;
    end if;
    -- a certificate of a closed month is still marked as corrected, or not, by a later one
    if tg_op = 'UPDATE' and tg_table_name = 'concediimedicale'
       and pg_catalog.to_jsonb(new) - 'rectificare' - 'tipm' = pg_catalog.to_jsonb(old) - 'rectificare' - 'tipm' then
        return new;
    end if;
    if exists (select 1 from :schema.zv_luna_inchisa_marci m
               where m.tranzactie = pg_catalog.pg_current_xact_id()
                 and (m.motiv in ('deschidere', 'preluare')
                      or (m.motiv = 'duplicate' and tg_table_name = 'salarizare' and tg_op = 'DELETE')
                      or (m.motiv = 'salarii_baza' and tg_table_name = 'salarizare' and tg_op = 'UPDATE'
                          and pg_catalog.to_jsonb(new) - 'salbaza' = pg_catalog.to_jsonb(old) - 'salbaza')
                      or (m.motiv = 'fise_fiscale' and (m.anul is null
                          or ((tg_op = 'INSERT' or old.anul = m.anul) and (tg_op = 'DELETE' or new.anul = m.anul)))))) then
        return v_rand;
    end if;
    raise exception 'Luna a fost inchisa de pe alt post de lucru; redeschideti firma.' using errcode = 'ZV001';
end
$$;

do $$
declare
    t record;
begin
    for t in select c.relname from pg_catalog.pg_class c
             where c.relnamespace = ':schema'::regnamespace and c.relkind = 'r' and c.relname <> 'rectificari'
               and exists (select from pg_catalog.pg_attribute a where a.attrelid = c.oid and a.attname = 'luna'
                           and a.attnum > 0 and not a.attisdropped)
               and exists (select from pg_catalog.pg_attribute a where a.attrelid = c.oid and a.attname = 'anul'
                           and a.attnum > 0 and not a.attisdropped) loop
        execute pg_catalog.format('drop trigger if exists zv_luna_deschisa on :schema.%I', t.relname);
        execute pg_catalog.format('create trigger zv_luna_deschisa before insert or update or delete on :schema.%I '
                                  'for each row execute function :schema.zv_luna_deschisa()', t.relname);
    end loop;
end
$$;
