-- The rule of the closed months judged once for each statement over the rows it wrote, rather than
-- once for each row: the month opening writes some 65,000 rows of open months, and reading the
-- company's month for each of them was most of what the rule cost.
--
-- Each table of the month (every table with `luna` and `anul` but `rectificari`) has:
--   zv_luna_firmei      before each statement: the company's month (public.scheme_zovirav),
--                       read once, into the transaction's setting zovirav.luna_firmei_<schema>
--                       (0 while no month is set, or for the server's administrator with
--                       zovirav.luna_inchisa_permisa = 'da');
--   zv_luna_deschisa_adaugare_rand, _modificare_rand, _stergere_rand
--                       before each row, only for a row not known to be of a month at or after
--                       that one: the rule of the row as before (zv_luna_deschisa; its refusal
--                       comes before any other check of the row, a unique key's among them);
--   zv_luna_deschisa_adaugare, _modificare, _stergere
--                       after each statement that wrote rows: the same rule over every row the
--                       statement inserted, changed (each old row with its new one, in the order
--                       the server keeps both transition tables) or deleted, against the company's
--                       month read again under its share lock. This is the rule's own check: the
--                       setting only spares the rows of open months the call of the row's
--                       function, and a client that sets it otherwise is refused all the same.
-- The first write of a transaction still takes the share lock of the company's row (ZV002 while a
-- month opening or an upgrade holds it); a statement that writes no row takes none.

create or replace function :schema.zv_luna_firmei_instructiune() returns trigger language plpgsql as $$
declare
    v_luna pg_catalog.int4;
begin
    if not (coalesce(pg_catalog.current_setting('zovirav.luna_inchisa_permisa', true), '') = 'da'
            and coalesce((select r.rolsuper from pg_catalog.pg_roles r where r.rolname = session_user), false))
       and pg_catalog.to_regclass('public.scheme_zovirav') is not null then
        select s.anul * 12 + s.luna into v_luna from public.scheme_zovirav s where s.nume = tg_table_schema;
    end if;
    perform pg_catalog.set_config('zovirav.luna_firmei_' || tg_table_schema, coalesce(v_luna, 0)::pg_catalog.text, true);
    return null;
end
$$;

create or replace function :schema.zv_luna_deschisa_instructiune() returns trigger language plpgsql as $$
declare
    v_luna pg_catalog.int4;
    v_cheie constant pg_catalog.text := 'zovirav.firma_blocata_' || tg_table_schema;
    v_refuz boolean;
begin
    if pg_catalog.current_setting('zovirav.luna_inchisa_permisa', true) = 'da'
       and coalesce((select r.rolsuper from pg_catalog.pg_roles r where r.rolname = session_user), false) then
        return null;
    end if;
    if pg_catalog.to_regclass('public.scheme_zovirav') is null then
        return null;
    end if;
    -- a statement that wrote nothing is judged as no row was
    if tg_op = 'DELETE' then
        if not exists (select from zv_vechi) then
            return null;
        end if;
    elsif not exists (select from zv_noi) then
        return null;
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
        return null;
    end if;
    -- A row is of an open month when its month is known and not before the company's; every other
    -- row needs one of the row's exemptions (see zv_luna_deschisa).
    if tg_op = 'INSERT' then
        v_refuz := exists (
            select from zv_noi n
             where not coalesce(n.anul * 12 + n.luna >= v_luna, false)
               and not exists (select 1 from :schema.zv_luna_inchisa_marci m
                               where m.tranzactie = pg_catalog.pg_current_xact_id()
                                 and (m.motiv in ('deschidere', 'preluare')
                                      or (m.motiv = 'fise_fiscale' and (m.anul is null or n.anul = m.anul)))));
    elsif tg_op = 'DELETE' then
        v_refuz := exists (
            select from zv_vechi o
             where not coalesce(o.anul * 12 + o.luna >= v_luna, false)
               and not (pg_catalog.to_jsonb(o) ? 'idpers'
                        and not exists (select 1 from :schema.personal p
                                        where p.id = (pg_catalog.to_jsonb(o) ->> 'idpers')::pg_catalog.int8))
               and not exists (select 1 from :schema.zv_luna_inchisa_marci m
                               where m.tranzactie = pg_catalog.pg_current_xact_id()
                                 and (m.motiv in ('deschidere', 'preluare')
                                      or (m.motiv = 'duplicate' and tg_table_name = 'salarizare')
                                      or (m.motiv = 'fise_fiscale' and (m.anul is null or o.anul = m.anul)))));
    else
        if not exists (select from zv_vechi o where not coalesce(o.anul * 12 + o.luna >= v_luna, false))
           and not exists (select from zv_noi n where not coalesce(n.anul * 12 + n.luna >= v_luna, false)) then
            return null;
        end if;
        v_refuz := exists (
            select from (select pg_catalog.row_number() over () as nr, o.anul, o.anul * 12 + o.luna as luna,
                                pg_catalog.to_jsonb(o) as rand from zv_vechi o) o
              join (select pg_catalog.row_number() over () as nr, n.anul, n.anul * 12 + n.luna as luna,
                           pg_catalog.to_jsonb(n) as rand from zv_noi n) n on n.nr = o.nr
             where not (coalesce(o.luna >= v_luna, false) and coalesce(n.luna >= v_luna, false))
               and not (tg_table_name = 'concediimedicale'
                        and n.rand - 'rectificare' - 'tipm' = o.rand - 'rectificare' - 'tipm')
               and not exists (select 1 from :schema.zv_luna_inchisa_marci m
                               where m.tranzactie = pg_catalog.pg_current_xact_id()
                                 and (m.motiv in ('deschidere', 'preluare')
                                      or (m.motiv = 'salarii_baza' and tg_table_name = 'salarizare'
                                          and n.rand - 'salbaza' = o.rand - 'salbaza')
                                      or (m.motiv = 'fise_fiscale' and (m.anul is null
                                          or (o.anul = m.anul and n.anul = m.anul))))));
    end if;
    if v_refuz then
        raise exception 'Luna a fost inchisa de pe alt post de lucru; redeschideti firma.' using errcode = 'ZV001';
    end if;
    return null;
end
$$;

do $$
declare
    t record;
    v_luna constant pg_catalog.text := 'coalesce(nullif(pg_catalog.current_setting(''zovirav.luna_firmei_'
                                       || ':schema'', true), '''')::pg_catalog.int4, 0)';
begin
    for t in select c.relname from pg_catalog.pg_class c
             where c.relnamespace = ':schema'::regnamespace and c.relkind = 'r' and c.relname <> 'rectificari'
               and exists (select from pg_catalog.pg_attribute a where a.attrelid = c.oid and a.attname = 'luna'
                           and a.attnum > 0 and not a.attisdropped)
               and exists (select from pg_catalog.pg_attribute a where a.attrelid = c.oid and a.attname = 'anul'
                           and a.attnum > 0 and not a.attisdropped) loop
        execute pg_catalog.format('drop trigger if exists zv_luna_deschisa on :schema.%I', t.relname);
        execute pg_catalog.format('create trigger zv_luna_firmei before insert or update or delete on :schema.%I '
                                  'for each statement execute function :schema.zv_luna_firmei_instructiune()', t.relname);
        execute pg_catalog.format('create trigger zv_luna_deschisa_adaugare_rand before insert on :schema.%I for each row '
                                  'when (not coalesce(new.anul * 12 + new.luna >= %s, false)) '
                                  'execute function :schema.zv_luna_deschisa()', t.relname, v_luna);
        execute pg_catalog.format('create trigger zv_luna_deschisa_modificare_rand before update on :schema.%I for each row '
                                  'when (not (coalesce(old.anul * 12 + old.luna >= %s, false) '
                                  'and coalesce(new.anul * 12 + new.luna >= %s, false))) '
                                  'execute function :schema.zv_luna_deschisa()', t.relname, v_luna, v_luna);
        execute pg_catalog.format('create trigger zv_luna_deschisa_stergere_rand before delete on :schema.%I for each row '
                                  'when (not coalesce(old.anul * 12 + old.luna >= %s, false)) '
                                  'execute function :schema.zv_luna_deschisa()', t.relname, v_luna);
        execute pg_catalog.format('create trigger zv_luna_deschisa_adaugare after insert on :schema.%I '
                                  'referencing new table as zv_noi for each statement '
                                  'execute function :schema.zv_luna_deschisa_instructiune()', t.relname);
        execute pg_catalog.format('create trigger zv_luna_deschisa_modificare after update on :schema.%I '
                                  'referencing old table as zv_vechi new table as zv_noi for each statement '
                                  'execute function :schema.zv_luna_deschisa_instructiune()', t.relname);
        execute pg_catalog.format('create trigger zv_luna_deschisa_stergere after delete on :schema.%I '
                                  'referencing old table as zv_vechi for each statement '
                                  'execute function :schema.zv_luna_deschisa_instructiune()', t.relname);
    end loop;
end
$$;
